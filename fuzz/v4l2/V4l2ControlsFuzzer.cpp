#include "ScriptedDriver.h"
#include "platform/capture/CaptureControlDialog.h"
#include "platform/capture/v4l2/V4l2ControlSource.h"

#include <QApplication>
#include <memory>
#include <optional>

namespace {
std::optional<FuzzedDataProvider> provider;
} // namespace

FuzzedDataProvider& ScriptedDriver::bytes() {
    return *provider;
}

void ScriptedDriver::reset(const std::uint8_t* data, std::size_t size) {
    provider.emplace(data, size);
}

// Controls and menus as any driver may report them, names of every byte and ranges of every
// order: the control source reads them and the settings dialog is built from them, never a
// crash and never a loop that does not end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_v4l2_controls";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    ScriptedDriver::reset(data, size);
    auto source = std::make_unique<V4l2ControlSource>(
        V4l2Handle::open(QStringLiteral("/dev/video0")), QStringLiteral("Fuzzed camera"));
    const QList<CaptureControl> controls = source->controls();
    if (controls.size() > 1024)
        __builtin_trap();
    CaptureControlDialog dialog(std::move(source));
    dialog.refresh();
    return 0;
}
