#include "timer/TimerSetTexts.h"

#include "i18n/Langchoice.h"

namespace TimerSetTexts {

namespace {

constexpr int WarningKey = 55;
constexpr int StartKey = 56;
constexpr int StopKey = 57;
constexpr int FailedShotsKey = 75;

} // namespace

const std::vector<WindowTexts::Row>& rows() {
    using WindowTexts::Property;
    constexpr Property C = Property::Caption;
    static const std::vector<WindowTexts::Row> table = {
        {StartKey, "StartBtn", C}, {62, "CancelBtn", C},    {59, "lableStartTime", C},
        {58, "lableInterval", C},  {60, "lableSeconds", C}, {16, "lableCapture", C},
        {61, "lableFrames", C},    {54, nullptr, C},
    };
    return table;
}

StartButton startButton() {
    if (const QString warning = LngText(WarningKey); !warning.isEmpty())
        return {warning, LngText(StartKey), LngText(StopKey)};
    return {QStringLiteral("The time of your setting must be should be a future time"),
            QStringLiteral("Start"), QStringLiteral("Stop")};
}

QString failedShots(int failed, int frames) {
    QString text = LngText(FailedShotsKey);
    if (text.isEmpty())
        text = QStringLiteral("%1 of %2 photos could not be taken.");
    return text.arg(QString::number(failed), QString::number(frames));
}

} // namespace TimerSetTexts
