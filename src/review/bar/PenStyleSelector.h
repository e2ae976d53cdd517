#pragma once

#include <QComboBox>

// The seven pen styles, each item drawn as a sample line beside its name; the first is chosen.
class PenStyleSelector : public QComboBox {
    Q_OBJECT
public:
    explicit PenStyleSelector(QWidget* parent = nullptr);

protected:
    // Closed, the selector shows the chosen sample alone; the list shows the names too.
    void paintEvent(QPaintEvent* event) override;

signals:
    // The user chose style (0 to 6).
    void penStyleSelected(int style);
};
