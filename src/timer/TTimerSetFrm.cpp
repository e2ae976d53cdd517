#include "timer/TTimerSetFrm.h"

#include "i18n/Langchoice.h"
#include "platform/ErrorReporter.h"
#include "timer/LedLabel.h"
#include "timer/TimerSetTexts.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <optional>
#include <stdexcept>

namespace {

// "h:mm:ss" as the masked time edit gives it (blanks left out): each field one or two digits,
// the hour below 24, minutes and seconds below 60.
std::optional<QTime> parseTimeOfDay(const QString& text) {
    const QStringList fields = text.split(u':');
    if (fields.size() != 3)
        return std::nullopt;
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QString field = fields[i].trimmed();
        bool ok = false;
        values[i] = field.toInt(&ok);
        if (!ok || field.isEmpty() || field.size() > 2 || !field.front().isDigit())
            return std::nullopt;
    }
    if (values[0] > 23 || values[1] > 59 || values[2] > 59)
        return std::nullopt;
    return QTime(values[0], values[1], values[2]);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QSpinBox* makeNumberEdit(QWidget* parent, const char* name, int maximum, int maxLength) {
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setRange(1, maximum);
    edit->setValue(10);
    edit->setAccelerated(true);
    edit->findChild<QLineEdit*>()->setMaxLength(maxLength);
    return edit;
}

QTimer* makeTimer(QObject* owner, const char* name) {
    auto* timer = new QTimer(owner);
    timer->setObjectName(QLatin1String(name));
    // Each tick arms the next one for exactly the time left; a coarse timer may be 5 % late.
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

} // namespace

TTimerSetFrm::TTimerSetFrm(TimedSeries::PhotoCommand photo, TimedSeries::Clock clock,
                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , clock_(clock)
    , Series(std::move(clock), std::move(photo)) {
    setObjectName(QStringLiteral("TimerSetFrm"));
    setWindowTitle(QStringLiteral("Timer"));
    // Modal to the main window only: a device's own window (the demo's) stays usable.
    setWindowModality(Qt::WindowModal);
    buildControls();
    connectControls();
    FormCreate();
}

void TTimerSetFrm::buildControls() {
    lableStartTime = makeLabel(this, "lableStartTime", QStringLiteral("StartTime"));
    DateEdit = new QDateEdit(this);
    DateEdit->setObjectName(QStringLiteral("DateEdit"));
    DateEdit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    DateEdit->setCalendarPopup(true);
    DateEdit->calendarWidget()->setFirstDayOfWeek(Qt::Sunday);
    TimeEdit = new QLineEdit(this);
    TimeEdit->setObjectName(QStringLiteral("TimeEdit"));
    // The first digit of the hour may stay blank; the blank is a space.
    TimeEdit->setInputMask(QStringLiteral("09:99:99; "));
    TimeEdit->setMaxLength(8);
    TimeEdit->setText(QStringLiteral("00:00:00"));

    lableInterval = makeLabel(this, "lableInterval", QStringLiteral("Interval"));
    IntervalEdit = makeNumberEdit(this, "IntervalEdit", 60000, 5);
    lableSeconds = makeLabel(this, "lableSeconds", QStringLiteral("Seconds"));
    lableCapture = makeLabel(this, "lableCapture", QStringLiteral("Capture"));
    CaptureEdit = makeNumberEdit(this, "CaptureEdit", 600000, 6);
    lableFrames = makeLabel(this, "lableFrames", QStringLiteral("Frames"));

    Led = new LedLabel(3, this);
    Led->setObjectName(QStringLiteral("Led"));
    Led->setMinimumSize(120, 44);

    StartBtn = new QPushButton(QStringLiteral("Start"), this);
    StartBtn->setObjectName(QStringLiteral("StartBtn"));
    StartBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    // A caption's ampersand marks the access key of the edit beside it.
    lableStartTime->setBuddy(DateEdit);
    lableInterval->setBuddy(IntervalEdit);
    lableSeconds->setBuddy(IntervalEdit);
    lableCapture->setBuddy(CaptureEdit);
    lableFrames->setBuddy(CaptureEdit);

    Message = new QMessageBox(QMessageBox::Warning, QString(), QString(), QMessageBox::Ok, this);
    Message->setObjectName(QStringLiteral("Message"));
    Message->setWindowModality(Qt::WindowModal);

    Timer1 = makeTimer(this, "Timer1");
    Timer1->setInterval(TimedSeries::WaitTickMs);
    Timer2 = makeTimer(this, "Timer2");

    auto* grid = new QGridLayout(this);
    grid->addWidget(lableStartTime, 0, 0);
    grid->addWidget(DateEdit, 0, 1);
    grid->addWidget(TimeEdit, 0, 2);
    grid->addWidget(lableInterval, 1, 0);
    grid->addWidget(IntervalEdit, 1, 1);
    grid->addWidget(lableSeconds, 1, 2);
    grid->addWidget(lableCapture, 2, 0);
    grid->addWidget(CaptureEdit, 2, 1);
    grid->addWidget(lableFrames, 2, 2);
    grid->addWidget(Led, 0, 3, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(StartBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 3, 0, 1, 4);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void TTimerSetFrm::connectControls() {
    connect(StartBtn, &QPushButton::clicked, this,
            [this] { ErrorReporter::guard([this] { StartBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(Timer1, &QTimer::timeout, this, &TTimerSetFrm::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TTimerSetFrm::Timer2Timer);
    connect(&Series, &TimedSeries::shotCountChanged, Led, &LedLabel::showNumber);
}

void TTimerSetFrm::FormCreate() {
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock_());
    DateEdit->setDate(now.date());
    TimeEdit->setText(QLocale::c().toString(now.time(), QStringLiteral("HH:mm:ss")));
    Led->showNumber(0);
    if (LngTable.size() >= LanguageKeyCount)
        WindowTexts::apply(this, TimerSetTexts::rows());
}

void TTimerSetFrm::StartBtnClick() {
    const TimerSetTexts::StartButton texts = TimerSetTexts::startButton();
    if (Series.Running()) {
        Series.stop();
        showRunning(texts.startCaption);
        return;
    }
    IntervalEdit->interpretText();
    CaptureEdit->interpretText();
    const qint64 intervalMs = IntervalEdit->value() * qint64(1000);
    if (!Series.start(startMoment(), intervalMs, CaptureEdit->value())) {
        warn(texts.warning);
        return;
    }
    Timer2->setInterval(static_cast<int>(intervalMs));
    showRunning(texts.stopCaption);
}

void TTimerSetFrm::Timer1Timer() {
    Series.waitTick();
    armTimers();
}

void TTimerSetFrm::Timer2Timer() {
    if (Series.intervalTick()) {
        armTimers();
        return;
    }
    Timer2->stop();
    StartBtnClick();
    if (Series.failedShots() > 0)
        warn(TimerSetTexts::failedShots(Series.failedShots(), Series.frames()));
    done(QDialog::Accepted);
}

qint64 TTimerSetFrm::startMoment() const {
    const std::optional<QTime> time = parseTimeOfDay(TimeEdit->text());
    if (!time)
        throw std::runtime_error(
            QStringLiteral("'%1' is not a valid time").arg(TimeEdit->text()).toStdString());
    return QDateTime(DateEdit->date(), *time).toMSecsSinceEpoch();
}

void TTimerSetFrm::showRunning(const QString& caption) {
    StartBtn->setText(caption);
    const bool idle = Series.Running() == 0;
    for (QWidget* edit :
         std::initializer_list<QWidget*>{DateEdit, TimeEdit, IntervalEdit, CaptureEdit})
        edit->setEnabled(idle);
    armTimers();
}

void TTimerSetFrm::armTimers() {
    switch (Series.state()) {
    case TimedSeries::State::Idle:
        Timer1->stop();
        Timer2->stop();
        break;
    case TimedSeries::State::Waiting:
        Timer2->stop();
        Timer1->start(Series.msToNextTick());
        break;
    case TimedSeries::State::Shooting:
        Timer1->stop();
        Timer2->start(Series.msToNextTick());
        break;
    }
}

void TTimerSetFrm::warn(const QString& text) {
    Message->setWindowTitle(windowTitle());
    Message->setText(text);
    Message->exec();
}
