#pragma once

#include <QFont>
#include <QLabel>
#include <memory>

class LabelGlyphs;

// A label whose text changes at every tick of a clock (a playing video's time and frame). A
// plain text on one line is set from its font's glyph table instead of being shaped at every
// paint, and looks exactly as QLabel paints it; any other text, and a disabled label, QLabel
// paints itself.
class PositionLabel : public QLabel {
    Q_OBJECT
public:
    explicit PositionLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool setFromGlyphs(const QString& text) const;

    QFont glyphFont_;
    std::shared_ptr<LabelGlyphs> glyphs_;
};
