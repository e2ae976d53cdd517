#include "app/demo/DemoOptions.h"

#include <QCoreApplication>
#include <cstdint>

// Any bytes as the demo's command line, one argument per zero byte: options or a message, never
// a crash; what is accepted describes a device the virtual microscope can play.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "tavorin-demo";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv); // the help text names the program
    QStringList arguments{QStringLiteral("tavorin-demo")};
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& argument : bytes.split('\0'))
        arguments << QString::fromLocal8Bit(argument);
    const DemoOptions options = DemoOptions::parse(arguments);
    if (options.error.isEmpty())
        for (const auto& format : options.device.formats)
            if (format.maxWidth <= 0 || format.maxHeight <= 0)
                __builtin_trap();
    return 0;
}
