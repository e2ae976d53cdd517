#include "snapbutton/SnapButton.h"

#include "snapbutton/FakeDeviceAccess.h"

#include <gtest/gtest.h>

using snapvek::ButtonDevice;
using snapvek::SnapButton;

namespace {

class SnapButtonTest : public ::testing::Test {
protected:
    void TearDown() override {
        button.close();
        EXPECT_EQ(access.initialised, 0) << "initialise and uninitialise are not balanced";
        EXPECT_EQ(access.liveObjects, 0) << "something taken was not released";
    }

    // A bridge with the chip interface under the first fallback-list name but one.
    FakeBridge& addBridge(const char* name = "USB 2861 Device") {
        access.videoInputs.push_back(namedDevice(name));
        return *access.videoInputs.back().bridge;
    }

    FakeDeviceAccess access;
    SnapButton button{access};
};

TEST_F(SnapButtonTest, PollAndCloseBeforeOpenDoNothing) {
    addBridge();
    EXPECT_EQ(button.poll(), 0);
    EXPECT_EQ(button.close(), 0);
    EXPECT_EQ(access.initialiseCalls, 0);
    EXPECT_EQ(access.uninitialiseCalls, 0);
    EXPECT_TRUE(access.log.empty());
}

TEST_F(SnapButtonTest, RepeatedOpensAlternate) {
    FakeBridge& bridge = addBridge();
    bridge.registers[12] = 0x20;

    EXPECT_EQ(button.open("USB 2861"), 1);
    EXPECT_EQ(access.initialised, 1);
    EXPECT_EQ(button.open("USB 2861"), 0);
    EXPECT_EQ(access.initialised, 0);
    EXPECT_EQ(button.poll(), 0);
    EXPECT_EQ(button.open("USB 2861"), 1);
    EXPECT_EQ(access.initialiseCalls, 2);
    EXPECT_EQ(button.poll(), 1);
}

TEST_F(SnapButtonTest, CloseTwiceUninitialisesOnce) {
    addBridge();
    ASSERT_EQ(button.open(""), 1);
    EXPECT_EQ(button.close(), 0);
    EXPECT_EQ(button.close(), 0);
    EXPECT_EQ(access.uninitialiseCalls, 1);
    EXPECT_FALSE(button.isOpen());
}

TEST_F(SnapButtonTest, NoDeviceLeavesNothingOpen) {
    access.videoInputs = {namedDevice("Camera A")};
    EXPECT_EQ(button.open("Microscope"), 0);
    EXPECT_FALSE(button.isOpen());
    EXPECT_EQ(access.initialiseCalls, 1);
    EXPECT_EQ(access.uninitialiseCalls, 1);
    // The wanted name, then the 17 bridge names, each in both categories.
    EXPECT_EQ(access.enumerations(), 36);
}

TEST_F(SnapButtonTest, NullNameOpensNothing) {
    addBridge();
    EXPECT_EQ(button.open(nullptr), 0);
    EXPECT_FALSE(button.isOpen());
    EXPECT_EQ(access.initialiseCalls, 0);
}

TEST_F(SnapButtonTest, UnknownNameFallsBackToBridgeNames) {
    addBridge("USB 2883 Device");
    EXPECT_EQ(button.open("Microscope"), 1);
    EXPECT_EQ(access.bound, std::vector<std::string>{"USB 2883 Device"});
}

TEST_F(SnapButtonTest, NameMatchWithoutInterfaceEndsTheOpen) {
    FakeDevice plain = namedDevice("Microscope Camera");
    plain.hasChip = false;
    access.videoInputs = {plain};
    addBridge("USB 2861 Device");

    EXPECT_EQ(button.open("Microscope"), 0);
    EXPECT_FALSE(button.isOpen());
    EXPECT_EQ(access.bound, std::vector<std::string>{"Microscope Camera"});
    EXPECT_EQ(access.uninitialiseCalls, 1);
}

TEST_F(SnapButtonTest, OpenReadsIdentificationAndIgnoresItsFailures) {
    FakeBridge& bridge = addBridge();
    bridge.failIdentification = true;
    EXPECT_EQ(button.open("USB"), 1);
    const std::vector<std::string> expected = {"get 4155", "get 4135", "get 4136", "get 4124"};
    EXPECT_EQ(bridge.calls, expected);
}

TEST_F(SnapButtonTest, LatchedPressIsReportedOnceAndClearedInTheChip) {
    FakeBridge& bridge = addBridge();
    bridge.registers[12] = 0x25;
    ASSERT_EQ(button.open("USB 2861 Device"), 1);
    bridge.calls.clear();

    EXPECT_EQ(button.poll(), 1);
    EXPECT_EQ(bridge.registers[12], 0x05u) << "only the latch bit is cleared";
    const std::vector<std::string> press = {"set 4101 3073", "get 4102", "set 4101 3073",
                                            "set 4102 5"};
    EXPECT_EQ(bridge.calls, press);

    bridge.calls.clear();
    EXPECT_EQ(button.poll(), 0);
    const std::vector<std::string> idle = {"set 4101 3073", "get 4102"};
    EXPECT_EQ(bridge.calls, idle);
}

TEST_F(SnapButtonTest, FailedReadResetsSelectAndKeepsLatchForLaterPoll) {
    FakeBridge& bridge = addBridge();
    bridge.registers[12] = 0x20;
    ASSERT_EQ(button.open("USB"), 1);
    bridge.calls.clear();

    bridge.failingDataReads = 1;
    EXPECT_EQ(button.poll(), 0);
    const std::vector<std::string> failedRead = {"set 4101 3073", "get 4102", "set 4101 0"};
    EXPECT_EQ(bridge.calls, failedRead);
    EXPECT_EQ(bridge.registers[12], 0x20u);

    bridge.calls.clear();
    bridge.failingSelects = 1;
    EXPECT_EQ(button.poll(), 0);
    const std::vector<std::string> failedSelect = {"set 4101 3073", "set 4101 0"};
    EXPECT_EQ(bridge.calls, failedSelect);

    EXPECT_EQ(button.poll(), 1);
    EXPECT_EQ(bridge.registers[12], 0u);
}

TEST_F(SnapButtonTest, FailedWriteBackStillReportsThePress) {
    FakeBridge& bridge = addBridge();
    bridge.registers[12] = 0x20;
    ASSERT_EQ(button.open("USB"), 1);

    bridge.failingDataWrites = 1;
    EXPECT_EQ(button.poll(), 1);
    EXPECT_EQ(bridge.address, 0u) << "a failed write resets the select";
    // The latch stayed set in the chip, so the next poll sees it again.
    EXPECT_EQ(button.poll(), 1);
    EXPECT_EQ(button.poll(), 0);
}

TEST(ButtonDeviceTest, ChipFlagFollowsLowByteOfFourthIdentification) {
    struct Case {
        std::uint32_t value;
        std::uint32_t lowByte;
        std::uint32_t flag;
    };
    const Case cases[] = {
        {'2', '2', 1}, {'4', '4', 1},  {0x1234, 0x34, 1}, {0x3332, 0x32, 1},
        {'3', '3', 0}, {0x3200, 0, 0}, {0, 0, 0},
    };
    FakeDeviceAccess access;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        FakeDevice device = namedDevice("USB");
        device.bridge->properties[ButtonDevice::Identification4] = c.value;
        access.videoInputs = {device};
        ButtonDevice record;
        record.chip = access.enumerate(snapvek::DeviceCategory::VideoInput)
                          ->next()
                          ->bindToFilter()
                          ->queryChipInterface();
        record.readIdentification();
        EXPECT_EQ(record.identification4, c.lowByte);
        EXPECT_EQ(record.chipFlag, c.flag);
    }
}

} // namespace
