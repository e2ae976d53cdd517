#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

TEST(SharedLibrary, MissingLibraryAndExportGiveNothing) {
    SharedLibrary missing;
    EXPECT_FALSE(missing.load("libno-such-library-here.so"));
    EXPECT_EQ(missing.resolve("anything"), nullptr);

    SharedLibrary libm;
    ASSERT_TRUE(libm.load("libm.so.6"));
    EXPECT_NE(libm.resolve("cos"), nullptr);
    EXPECT_EQ(libm.resolve("no_such_export_123"), nullptr);
    libm.unload();
    EXPECT_EQ(libm.resolve("cos"), nullptr);
}
