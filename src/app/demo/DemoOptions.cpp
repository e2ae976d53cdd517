#include "app/demo/DemoOptions.h"

#include <QCommandLineParser>
#include <QRegularExpression>

DemoOptions DemoOptions::parse(const QStringList& arguments) {
    DemoOptions options;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Tavorin with a virtual microscope. The device's snapshot button and USB plug are in the "
        "\"Virtual microscope\" window."));
    parser.addHelpOption();
    const QCommandLineOption name(QStringLiteral("name"),
                                  QStringLiteral("The device name the capture input list shows."),
                                  QStringLiteral("text"));
    const QCommandLineOption hardware(
        QStringLiteral("hardware-id"),
        QStringLiteral("The hardware identity, e.g. USB\\VID_0AC8&PID_3420&REV_0100."),
        QStringLiteral("id"));
    const QCommandLineOption description(QStringLiteral("description"),
                                         QStringLiteral("The device description."),
                                         QStringLiteral("text"));
    const QCommandLineOption formats(
        QStringLiteral("formats"),
        QStringLiteral("Frame sizes with their rates, e.g. 640x480@30,1280x1024@15."),
        QStringLiteral("list"));
    const QCommandLineOption still(
        QStringLiteral("still"),
        QStringLiteral("The device paints one frame and hands it over every time after."));
    parser.addOption(still);
    const QCommandLineOption inputs(
        QStringLiteral("inputs"),
        QStringLiteral(
            "Input sources, separated by commas, e.g. \"0: Camera,1: Video Composite In\"."),
        QStringLiteral("list"));
    const QCommandLineOption failing(QStringLiteral("connect-fails"),
                                     QStringLiteral("Every connection attempt fails."));
    const QCommandLineOption unreadableButton(
        QStringLiteral("button-unreadable"),
        QStringLiteral("The snapshot button cannot be read, as when its input device is not "
                       "accessible to the user."));
    parser.addOptions({name, hardware, description, formats, inputs, failing, unreadableButton});
    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        options.error = parser.helpText();
        return options;
    }
    VirtualDeviceDescription& d = options.device;
    if (parser.isSet(name))
        d.name = parser.value(name);
    d.still = parser.isSet(still);
    if (parser.isSet(hardware))
        d.hardwareId = parser.value(hardware);
    if (parser.isSet(description))
        d.description = parser.value(description);
    if (parser.isSet(inputs))
        d.inputSources = parser.value(inputs).split(u',', Qt::SkipEmptyParts);
    d.connectFails = parser.isSet(failing);
    d.buttonUnreadable = parser.isSet(unreadableButton);
    if (parser.isSet(formats)) {
        static const QRegularExpression size(QStringLiteral("^(\\d+)x(\\d+)(?:@(\\d+))?$"));
        d.formats.clear();
        for (const QString& item : parser.value(formats).split(u',', Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch m = size.match(item.trimmed());
            const int width = m.captured(1).toInt(), height = m.captured(2).toInt();
            if (!m.hasMatch() || width <= 0 || height <= 0 || width > MaximumSide ||
                height > MaximumSide) {
                options.error = QStringLiteral("Not a frame size: %1").arg(item);
                return options;
            }
            const int fps = m.captured(3).isEmpty() ? 30 : m.captured(3).toInt();
            if (fps <= 0 || fps > MaximumRate) {
                options.error = QStringLiteral("Not a frame rate: %1").arg(item);
                return options;
            }
            d.formats.append(
                VideoFormat::fixed(QStringLiteral("RGB24"), width, height, double(fps)));
        }
        if (d.formats.isEmpty())
            options.error = QStringLiteral("No frame sizes given");
    }
    return options;
}
