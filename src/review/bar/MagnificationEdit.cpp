/*
 * Lets any whole number be typed and brings it into range only when the text is turned into a
 * value.
 */
#include "review/bar/MagnificationEdit.h"

#include <QKeyEvent>
#include <QWheelEvent>

MagnificationEdit::MagnificationEdit(QWidget* parent)
    : QSpinBox(parent) {
    setRange(1, 600);
    setSingleStep(1);
    setValue(1);
    setKeyboardTracking(true);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
}

// The range is not checked here: "900" is Acceptable, so that valueFromText can make it 600. Empty
// text is Intermediate, so the field can be cleared before typing a new number.
QValidator::State MagnificationEdit::validate(QString& text, int&) const {
    if (text.isEmpty())
        return QValidator::Intermediate;
    bool number = false;
    text.toLongLong(&number);
    return number ? QValidator::Acceptable : QValidator::Invalid;
}

int MagnificationEdit::valueFromText(const QString& text) const {
    bool number = false;
    const qlonglong v = text.toLongLong(&number);
    if (!number)
        return value();
    // The clamp runs in 64 bits, before the cast, so a number too large for int still ends at the
    // maximum.
    return int(std::clamp<qlonglong>(v, minimum(), maximum()));
}

void MagnificationEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        event->ignore();
        return;
    default:
        QSpinBox::keyPressEvent(event);
    }
}

void MagnificationEdit::wheelEvent(QWheelEvent* event) {
    // The wheel belongs to the page; it does not change the number.
    event->ignore();
}
