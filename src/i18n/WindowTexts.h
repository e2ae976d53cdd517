#pragma once

#include <QString>
#include <vector>

class QObject;
class QWidget;

// Which entry of the language table feeds which control of a window, and how.
namespace WindowTexts {

enum class Property { Caption, Hint };

enum class Kind {
    Always,   // set to the entry, also when it is empty
    IfSet,    // set only when the entry is not empty
    Fallback, // the entry, or the fixed text when the entry is empty
    Group,    // when entry testKey is set: the entry (even empty); otherwise the fixed text,
              // or nothing when the fixed text is null
};

struct Row {
    int key;
    const char* control; // object name; the window itself when null
    Property property;
    Kind kind = Kind::Always;
    int testKey = 0;
    const char* fixedText = nullptr;
    const char* suffix = nullptr; // appended to the entry (the skin items' digits)
};

// Applies the rows in order to the controls under root, found by object name. A menu gets its
// title, an action its text, a tab page its tab's text, a window its title, a label or button its
// text; the hint is the tool tip, shown without access keys. Screen readers follow: a caption
// names its control, a hint describes it and names a button that shows only its picture.
void apply(QWidget* root, const std::vector<Row>& rows);

// The text as shown where access keys mean nothing (hints, title bars): without its "&" markers,
// "&&" kept as one "&".
QString plainText(QString text);

// Sets one property of one control as apply() does.
void setProperty(QObject* control, Property property, const QString& text);

} // namespace WindowTexts
