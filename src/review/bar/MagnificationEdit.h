#pragma once

#include <QSpinBox>

// The magnification: whole numbers from 1 to 600, starting at 1. A typed number outside takes
// the nearest bound, text that is no number leaves the value as it was, the value follows every
// change of the text, and the up and down keys do not step.
class MagnificationEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit MagnificationEdit(QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
