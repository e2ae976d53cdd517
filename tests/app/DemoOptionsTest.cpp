#include "app/demo/DemoOptions.h"

#include <gtest/gtest.h>

TEST(DemoOptions, FormatsAreReadAndImpossibleOnesRefused) {
    struct Case {
        const char* formats;
        const char* error; // empty when the list is taken
        int count;
    };
    const Case cases[] = {
        {"640x480@30,1280x1024@15", "", 2},
        {"2592x1944", "", 1},     // 30 frames a second
        {"8192x8192@240", "", 1}, // the largest claim
        {"640x480@0", "Not a frame rate: 640x480@0", 0},
        {"640x480@241", "Not a frame rate: 640x480@241", 0},
        {"8193x480", "Not a frame size: 8193x480", 0},
        {"99999999999x480", "Not a frame size: 99999999999x480", 0},
        {"0x480", "Not a frame size: 0x480", 0},
        {"640*480", "Not a frame size: 640*480", 0},
        {",", "No frame sizes given", 0},
    };
    for (const Case& c : cases) {
        const DemoOptions options =
            DemoOptions::parse({"tavorin-demo", "--formats", QString::fromLatin1(c.formats)});
        EXPECT_EQ(options.error, QString::fromLatin1(c.error)) << c.formats;
        if (!*c.error) {
            EXPECT_EQ(options.device.formats.size(), c.count) << c.formats;
        }
    }
}
