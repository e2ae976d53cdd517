// The built libsnapvek.so, loaded the way the program loads it.
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using OpenFunction = std::int32_t (*)(const char*);
using PollFunction = std::int32_t (*)();
using CloseFunction = std::int32_t (*)();

class SnapvekLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* stage = std::getenv("TAVORIN_STAGE_DIR");
        ASSERT_NE(stage, nullptr);
        const std::string path = std::string(stage) + "/libsnapvek.so";
        library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
    }
    void TearDown() override {
        if (library)
            dlclose(library);
    }

    void* library = nullptr;
};

bool hasCaptureHardware() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
        if (entry.path().filename().string().rfind("video", 0) == 0)
            return true;
    }
    return std::filesystem::exists("/dev/dvb", error);
}

TEST_F(SnapvekLoadTest, ExportsAnswerZeroWithoutDevices) {
    auto open = reinterpret_cast<OpenFunction>(dlsym(library, "wurtihblsyrix123"));
    auto poll = reinterpret_cast<PollFunction>(dlsym(library, "fduwhgowhsdjfi"));
    auto close = reinterpret_cast<CloseFunction>(dlsym(library, "owughbsvowhgnl2"));
    ASSERT_NE(open, nullptr);
    ASSERT_NE(poll, nullptr);
    ASSERT_NE(close, nullptr);

    EXPECT_EQ(poll(), 0);
    EXPECT_EQ(close(), 0);
    EXPECT_EQ(open(nullptr), 0);
    if (hasCaptureHardware()) {
        // Real hardware may answer; only the calling order is checked then.
        open("");
        poll();
        EXPECT_EQ(close(), 0);
        GTEST_SKIP() << "capture hardware present; results depend on it";
    }
    EXPECT_EQ(open(""), 0);
    EXPECT_EQ(open("USB 2861 Device"), 0);
    EXPECT_EQ(poll(), 0);
    EXPECT_EQ(close(), 0);
}

} // namespace
