#include "platform/devices/HardwareIdentity.h"
#include "platform/devices/VideoNodeRecord.h"

#include <fuzzer/FuzzedDataProvider.h>

// Whatever udev and sysfs say about video nodes (attributes, model, driver and card names of any
// bytes): the identities and imaging devices made from them, never a crash; one device per
// parent at most, each from a capture node.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const auto text = [&] {
        return QString::fromUtf8(in.ConsumeRandomLengthString(64));
    };
    (void)HardwareIdentity::usb(text(), text(), text());
    (void)HardwareIdentity::pci(text(), text(), text(), text(), text());
    (void)HardwareIdentity::root(text());
    QList<VideoNodeRecord> nodes;
    while (in.remaining_bytes() > 0 && nodes.size() < 16) {
        VideoNodeRecord node;
        node.devnode = text();
        node.capture = in.ConsumeBool();
        node.cardName = text();
        node.bus = VideoNodeRecord::Bus(in.ConsumeIntegralInRange(0, 2));
        node.parentPath = text();
        for (int n = in.ConsumeIntegralInRange(0, 6); n > 0; --n) {
            const QString key = text();
            node.attributes.insert(key, text());
        }
        node.model = text();
        node.driver = text();
        (void)imagingDeviceOf(node);
        nodes.append(node);
    }
    int captureNodes = 0;
    for (const VideoNodeRecord& node : nodes)
        captureNodes += node.capture;
    if (imagingDevicesOf(nodes).size() > captureNodes)
        __builtin_trap();
    return 0;
}
