#pragma once

#include "i18n/WindowTexts.h"

#include <QString>
#include <vector>

// The timed-capture dialog's texts from the language table.
namespace TimerSetTexts {

// Applied when the dialog is created.
const std::vector<WindowTexts::Row>& rows();

// Read on every press of the start button, as one group: all three from the language table
// when its warning entry is set, otherwise all three built in.
struct StartButton {
    QString warning;
    QString startCaption;
    QString stopCaption;
};
StartButton startButton();

// The note shown when shots of a completed series produced no file.
QString failedShots(int failed, int frames);

} // namespace TimerSetTexts
