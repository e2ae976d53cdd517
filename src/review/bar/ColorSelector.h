#pragma once

#include <QColor>
#include <QToolButton>

// A colour button whose menu offers "Automatic" (black), 40 colour cells and "More Colors..."
// (the platform's colour dialog). The button shows the chosen colour.
class ColorSelector : public QToolButton {
    Q_OBJECT
public:
    static constexpr int CellCount = 40;

    explicit ColorSelector(QWidget* parent = nullptr);

    QColor colour() const { return colour_; }
    void setColour(const QColor& colour);
    // The colour of cell i, row by row.
    static QColor cell(int i);

signals:
    void colorSelected(const QColor& colour);

private:
    void choose(const QColor& colour);
    void chooseMore();

    QColor colour_ = Qt::red;
};
