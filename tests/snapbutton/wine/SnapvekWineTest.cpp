// Loads snapvek.dll by its bare name, as the program does, and drives it through the system
// device enumerator against the fake filters of test-filter.reg.
#include "TestEnvironment.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <windows.h>

namespace {

using OpenFunction = std::int32_t (*)(const char*);
using PollFunction = std::int32_t (*)();
using CloseFunction = std::int32_t (*)();

int failures = 0;

// Through void (*)(): the generic function pointer type that any entry point may pass through.
template <typename Function> Function entry(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

void check(bool ok, const char* what, int line) {
    if (!ok) {
        std::printf("FAILED (line %d): %s\n", line, what);
        ++failures;
    }
}

#define CHECK(condition) check((condition), #condition, __LINE__)

// True when the library left COM on this thread exactly as it found it.
bool comBalanced() {
    const HRESULT first = CoInitialize(nullptr);
    if (SUCCEEDED(first))
        CoUninitialize();
    return first == S_OK;
}

std::string created() {
    return testenv::get("SNAPVEK_TEST_CREATED");
}

std::string alive() {
    return testenv::get("SNAPVEK_TEST_OBJECTS");
}

} // namespace

int main() {
    HMODULE library = LoadLibraryA("snapvek.dll");
    CHECK(library != nullptr);
    if (!library)
        return 1;
    auto open = entry<OpenFunction>(library, "wurtihblsyrix123");
    auto poll = entry<PollFunction>(library, "fduwhgowhsdjfi");
    auto close = entry<CloseFunction>(library, "owughbsvowhgnl2");
    CHECK(open && poll && close);
    if (!open || !poll || !close)
        return 1;

    CHECK(poll() == 0);
    CHECK(close() == 0);
    CHECK(comBalanced());

    // The Unix side latched a press, with other bits of register 12 set, before the open.
    CHECK(testenv::get("SNAPVEK_TEST_REGISTER12") == "0x61");
    CHECK(open("Snapvek Test") == 1);
    CHECK(created() == "camera"); // the tuner matches too, but video inputs come first
    CHECK(alive() == "1");
    CHECK(poll() == 1);
    CHECK(testenv::get("SNAPVEK_TEST_WRITE") == "0C=00000041");
    CHECK(poll() == 0);
    CHECK(close() == 0);
    CHECK(alive() == "0");
    CHECK(comBalanced());

    // A failed read reports nothing, deselects the register and leaves the latch for later.
    testenv::set("SNAPVEK_TEST_REGISTER12", "0x20");
    CHECK(open("Snapvek Test Camera") == 1);
    testenv::set("SNAPVEK_TEST_FAIL_READS", "1");
    CHECK(poll() == 0);
    CHECK(testenv::get("SNAPVEK_TEST_SELECT") == "00000000");
    testenv::unset("SNAPVEK_TEST_FAIL_READS");
    CHECK(poll() == 1);
    CHECK(poll() == 0);
    CHECK(close() == 0);
    testenv::set("SNAPVEK_TEST_REGISTER12", "0");

    // Found among the receiver components, a category defined by hand in the library.
    CHECK(open("Snapvek Test Tuner") == 1);
    CHECK(created() == "tuner");
    CHECK(close() == 0);

    // Case significant; longer than the friendly name; and no bridge names registered.
    testenv::set("SNAPVEK_TEST_CREATED", "");
    CHECK(open("snapvek test") == 0);
    CHECK(open("Snapvek Test Camera 2") == 0);
    CHECK(created().empty());
    CHECK(comBalanced());

    // A name match without the chip interface ends the open; the filter is released.
    CHECK(open("Snapvek Plain") == 0);
    CHECK(created() == "plain");
    CHECK(alive() == "0");
    CHECK(comBalanced());

    // A friendly name longer than the conversion buffer is compared within the buffer.
    const std::string longName = "Snapvek Long Name Camera " + std::string(300, 'x');
    CHECK(open(longName.substr(0, 100).c_str()) == 1);
    CHECK(close() == 0);
    CHECK(open(longName.c_str()) == 0);
    CHECK(comBalanced());

    // Three opens in a row: 1, 0, 1.
    CHECK(open("Snapvek Test") == 1);
    CHECK(open("Snapvek Test") == 0);
    CHECK(alive() == "0");
    CHECK(poll() == 0);
    CHECK(comBalanced());
    CHECK(open("Snapvek Test") == 1);
    CHECK(close() == 0);
    CHECK(close() == 0);
    CHECK(comBalanced());

    CHECK(open(nullptr) == 0);
    CHECK(comBalanced());

    FreeLibrary(library);
    if (failures) {
        std::printf("%d check(s) failed\n", failures);
        return 1;
    }
    std::printf("all checks passed\n");
    return 0;
}
