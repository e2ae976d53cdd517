#pragma once

#include "platform/capture/CaptureControlSource.h"

#include <QDialog>
#include <QHash>
#include <memory>

class QWidget;

// A dialog of a device's settings in the manner of the usual V4L2 control tools: one page per
// control class, a row per control (slider with a number box, check box, list, button), each
// change applied at once. After every change all rows are read back, since one control can move
// or lock others. A control's widget has the object name "control-<id>".
class CaptureControlDialog : public QDialog {
    Q_OBJECT

public:
    explicit CaptureControlDialog(std::unique_ptr<CaptureControlSource> source,
                                  QWidget* parent = nullptr);
    ~CaptureControlDialog() override;

    // Reads every control back into its row.
    void refresh();

private:
    void build();
    void apply(quint32 id, qint64 value);

    std::unique_ptr<CaptureControlSource> source_;
    QHash<quint32, QWidget*> widgets_;
    bool refreshing_ = false;
};
