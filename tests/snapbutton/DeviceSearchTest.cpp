#include "snapbutton/DeviceSearch.h"

#include "snapbutton/FakeDeviceAccess.h"

#include <gtest/gtest.h>

using snapvek::DeviceCategory;
using snapvek::DeviceSearch;

namespace {

class DeviceSearchTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Whatever the search looked at has been released; only returned filters live on.
        EXPECT_EQ(access.liveObjects, 0);
    }

    FakeDeviceAccess access;
    DeviceSearch search{access};
};

TEST_F(DeviceSearchTest, WantedNameMatchesAsCaseSignificantPrefix) {
    struct Case {
        const char* wanted;
        bool found;
    };
    const Case cases[] = {
        {"", true},
        {"USB", true},
        {"USB 2861", true},
        {"USB 2861 Device", true},
        {"USB 2861 Device ", false},
        {"USB 2861 Device 2", false},
        {"usb 2861", false},
        {"USB 2861 device", false},
        {"2861", false},
    };
    access.videoInputs = {namedDevice("USB 2861 Device")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        EXPECT_EQ(search.FindInCategory(DeviceCategory::VideoInput, c.wanted) != nullptr, c.found);
    }
}

TEST_F(DeviceSearchTest, EmptyNameTakesFirstVideoInputThatBinds) {
    FakeDevice unnamed;
    FakeDevice unbindable = namedDevice("Camera A");
    unbindable.binds = false;
    access.videoInputs = {unnamed, unbindable, namedDevice("Camera B"), namedDevice("Camera C")};
    access.receivers = {namedDevice("Tuner")};

    EXPECT_NE(search.FindByName(""), nullptr);
    EXPECT_EQ(access.bound, std::vector<std::string>{"Camera B"});
    // An entry without a readable name is never bound, not even for the empty name.
    EXPECT_EQ(std::count(access.log.begin(), access.log.end(), "bind video (unnamed)"), 0);
}

TEST_F(DeviceSearchTest, ReceiverCategoryIsSearchedAfterWholeVideoCategory) {
    access.videoInputs = {namedDevice("Camera A"), namedDevice("Camera B")};
    access.receivers = {namedDevice("Tuner"), namedDevice("USB 2861 Device")};

    EXPECT_NE(search.FindByName("USB 2861"), nullptr);
    const std::vector<std::string> expected = {
        "enumerate video", "name video Camera A",      "name video Camera B",      "enumerate bda",
        "name bda Tuner",  "name bda USB 2861 Device", "bind bda USB 2861 Device",
    };
    EXPECT_EQ(access.log, expected);
}

TEST_F(DeviceSearchTest, NullWantedNameFindsNothing) {
    access.videoInputs = {namedDevice("USB 2861 Device")};
    EXPECT_EQ(search.FindByName(nullptr), nullptr);
    EXPECT_TRUE(access.bound.empty());
}

TEST_F(DeviceSearchTest, OverlongFriendlyNameIsComparedOnlyWithinItsBuffer) {
    const std::string longName = "Camera " + std::string(400, 'x');
    access.videoInputs = {namedDevice(longName)};

    EXPECT_NE(search.FindByName(longName.substr(0, 200).c_str()), nullptr);
    // The buffer holds 259 characters and its terminator; what lies beyond was never read.
    EXPECT_NE(search.FindByName(longName.substr(0, 259).c_str()), nullptr);
    EXPECT_EQ(search.FindByName(longName.c_str()), nullptr);
}

TEST_F(DeviceSearchTest, FallbackTriesNamesInTheirOrderBothCategoriesEach) {
    const auto& names = DeviceSearch::FallbackNames;
    const std::vector<std::string> order = {
        "USB 2800 Device", "USB 2801 Device", "USB 2840 Device", "USB 2841 Device",
        "USB 2820 Device", "USB 2821 Device", "USB 2860 Device", "USB 2861 Device",
        "USB 2862 Device", "USB 2863 Device", "USB 2880 Device", "USB 2881 Device",
        "USB 2882 Device", "USB 2883 Device", "USB 2870 Device", "USB 2873 Device",
        "USB 2901 Device",
    };
    ASSERT_EQ(names.size(), order.size());
    // Name k sits among the receivers, the later names come first among the video inputs:
    // name k still wins.
    for (std::size_t k = 0; k < order.size(); ++k) {
        SCOPED_TRACE(order[k]);
        access.videoInputs.clear();
        for (std::size_t later = order.size(); later-- > k + 1;)
            access.videoInputs.push_back(namedDevice(order[later] + " (rev. B)"));
        access.receivers = {namedDevice(order[k] + " (rev. B)")};
        access.bound.clear();

        EXPECT_NE(search.FindFallback(), nullptr);
        EXPECT_EQ(access.bound, std::vector<std::string>{order[k] + " (rev. B)"});
    }
}

TEST_F(DeviceSearchTest, FallbackFindsNothingWithoutBridges) {
    access.videoInputs = {namedDevice("Camera A")};
    EXPECT_EQ(search.FindFallback(), nullptr);
    EXPECT_EQ(access.enumerations(), 34);
}

} // namespace
