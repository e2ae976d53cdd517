#include "timer/TTimerSetFrm.h"

#include "i18n/Langchoice.h"
#include "platform/ErrorReporter.h"
#include "platform/capture/QStringPrinter.h"
#include "timer/LedLabel.h"
#include "timer/TimerSetTexts.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace {

QString stageFolder() {
    return qEnvironmentVariable("TAVORIN_STAGE_DIR") + "/";
}

// Answers the dialog's message box as soon as it shows, noting its text.
class MessageAnswerer : public QObject {
public:
    explicit MessageAnswerer(QMessageBox* box)
        : QObject(box) {
        box->installEventFilter(this);
    }
    QStringList texts;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* box = static_cast<QMessageBox*>(watched);
            texts << box->text();
            QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Ok)->click(); });
        }
        return false;
    }
};

// The dialog on a clock of the test's own, with a photo command that notes when each photo was
// taken; the two timers are played by runTimers() on that clock.
struct DialogRig {
    qint64 now = QDateTime(QDate(2024, 6, 12), QTime(9, 30, 0, 250)).toMSecsSinceEpoch();
    qint64 photoTakesMs = 0;
    std::function<bool(int shot)> photoWorks = [](int) {
        return true;
    };
    std::vector<qint64> shots;
    QStringList errors;
    ErrorReporter::Handler savedHandler;
    std::unique_ptr<TTimerSetFrm> dialog;
    MessageAnswerer* messages = nullptr;

    explicit DialogRig(const QString& language = "English",
                       const QString& programFolder = stageFolder()) {
        savedHandler = ErrorReporter::setHandler([this](const QString& m) { errors << m; });
        LoadLngFile(programFolder, language);
        dialog = std::make_unique<TTimerSetFrm>(
            [this] {
                shots.push_back(now);
                now += photoTakesMs;
                return photoWorks(static_cast<int>(shots.size()));
            },
            [this] { return now; });
        messages = new MessageAnswerer(dialog->Message);
    }
    ~DialogRig() { ErrorReporter::setHandler(savedHandler); }

    qint64 at(const QTime& time) const {
        return QDateTime(QDate(2024, 6, 12), time).toMSecsSinceEpoch();
    }
    // Sets the edits and presses start.
    void start(const QString& time, int interval, int frames) {
        dialog->TimeEdit->setText(time);
        dialog->IntervalEdit->setValue(interval);
        dialog->CaptureEdit->setValue(frames);
        dialog->StartBtn->click();
    }
    // Each armed timer fires when it falls due, latencyMs late, until none is armed or until()
    // holds.
    void runTimers(qint64 latencyMs = 0, const std::function<bool()>& until = {}) {
        TTimerSetFrm& d = *dialog;
        while (!(until && until())) {
            QTimer* timer =
                d.Timer1->isActive() ? d.Timer1 : (d.Timer2->isActive() ? d.Timer2 : nullptr);
            if (!timer)
                return;
            now += timer->interval() + latencyMs;
            if (timer == d.Timer1)
                d.Timer1Timer();
            else
                d.Timer2Timer();
        }
    }
    bool editsEnabled() const {
        const TTimerSetFrm& d = *dialog;
        return d.DateEdit->isEnabled() && d.TimeEdit->isEnabled() && d.IntervalEdit->isEnabled() &&
               d.CaptureEdit->isEnabled();
    }
};

// A program folder of its own with one language file of the given keys.
struct LanguageFolder {
    QTemporaryDir dir;
    explicit LanguageFolder(const std::map<int, QString>& keys) {
        QDir(dir.path()).mkdir("Language");
        QFile f(dir.path() + "/Language/Test.ini");
        f.open(QIODevice::WriteOnly);
        QString text = "[Resource]\n";
        for (const auto& [k, v] : keys)
            text += QString::number(k) + "=" + v + "\n";
        f.write(text.toUtf8());
    }
    QString folder() const { return dir.path() + "/"; }
};

} // namespace

TEST(TimerSetDialog, OpensWithTheClocksTimeAndTheDesignSettings) {
    DialogRig rig;
    const TTimerSetFrm& d = *rig.dialog;
    EXPECT_EQ(d.DateEdit->date(), QDate(2024, 6, 12));
    EXPECT_EQ(d.DateEdit->text(), "2024/06/12");
    EXPECT_TRUE(d.DateEdit->calendarPopup());
    EXPECT_EQ(d.DateEdit->calendarWidget()->firstDayOfWeek(), Qt::Sunday);
    EXPECT_EQ(d.TimeEdit->text(), "09:30:00");
    EXPECT_EQ(d.TimeEdit->maxLength(), 8);
    EXPECT_EQ(d.Led->text(), "000");
    const struct {
        QSpinBox* edit;
        int maximum;
        int maxLength;
    } numbers[] = {{d.IntervalEdit, 60000, 5}, {d.CaptureEdit, 600000, 6}};
    for (const auto& n : numbers) {
        EXPECT_EQ(n.edit->value(), 10);
        EXPECT_EQ(n.edit->minimum(), 1);
        EXPECT_EQ(n.edit->maximum(), n.maximum);
        EXPECT_EQ(n.edit->findChild<QLineEdit*>()->maxLength(), n.maxLength);
        // They hold their values within range, however set.
        n.edit->setValue(0);
        EXPECT_EQ(n.edit->value(), 1);
        n.edit->setValue(n.maximum + 1);
        EXPECT_EQ(n.edit->value(), n.maximum);
        n.edit->clear();
        QTest::keyClicks(n.edit, "99999999");
        n.edit->interpretText();
        EXPECT_LE(n.edit->value(), n.maximum);
        EXPECT_GE(n.edit->value(), 1);
    }
    EXPECT_FALSE(d.Timer1->isActive());
    EXPECT_FALSE(d.Timer2->isActive());
    EXPECT_EQ(d.series().Running(), 0);
    EXPECT_EQ(d.series().ShotCount(), 0);
}

TEST(TimerSetDialog, IsAFixedModalWindowWithoutBorderIconsCentredOnItsOwner) {
    QWidget owner;
    owner.setGeometry(60, 40, 660, 500); // inside the offscreen screen's 800 × 600
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    qint64 now = QDateTime::currentMSecsSinceEpoch();
    TTimerSetFrm d([] { return true; }, [&] { return now; }, &owner);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.windowModality(), Qt::WindowModal);
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    const Qt::WindowFlags flags = d.windowFlags();
    for (const Qt::WindowType icon :
         {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
          Qt::WindowCloseButtonHint, Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(flags.testFlag(icon)) << icon;
    const QPoint offset = d.geometry().center() - owner.geometry().center();
    EXPECT_LE(offset.manhattanLength(), 2);
    d.CancelBtn->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
}

TEST(TimerSetDialog, TextsComeFromEveryLanguageFile) {
    for (const char* language : {"English", "Dutch", "French", "Japanese", "Korean", "Russian",
                                 "Spanish", "German", "polish", "turkish", "czech"}) {
        DialogRig rig(language);
        TTimerSetFrm& d = *rig.dialog;
        const std::pair<int, QString> shown[] = {
            {56, d.StartBtn->text()},       {62, d.CancelBtn->text()},
            {59, d.lableStartTime->text()}, {58, d.lableInterval->text()},
            {60, d.lableSeconds->text()},   {16, d.lableCapture->text()},
            {61, d.lableFrames->text()},    {54, d.windowTitle()},
        };
        for (const auto& [key, text] : shown) {
            EXPECT_FALSE(text.isEmpty()) << language << " key " << key;
            EXPECT_EQ(text, LngEntry(key)) << language << " key " << key;
        }
        rig.start("09:30:10", 1, 1);
        EXPECT_EQ(d.StartBtn->text(), LngEntry(57)) << language;
        d.StartBtn->click();
        EXPECT_EQ(d.StartBtn->text(), LngEntry(56)) << language;
        rig.start("09:29:00", 1, 1);
        EXPECT_EQ(rig.messages->texts, QStringList{LngEntry(55)}) << language;
        const QString failed = TimerSetTexts::failedShots(3, 12);
        EXPECT_TRUE(failed.contains("3") && failed.contains("12") && !failed.contains("%"))
            << language << ": " << qPrintable(failed);
    }
    // English is the design wording.
    DialogRig rig("English");
    const TTimerSetFrm& d = *rig.dialog;
    EXPECT_EQ(QStringList({d.windowTitle(), d.StartBtn->text(), d.CancelBtn->text(),
                           d.lableStartTime->text(), d.lableInterval->text(),
                           d.lableSeconds->text(), d.lableCapture->text(), d.lableFrames->text()}),
              QStringList({"Timer", "Start", "Cancel", "StartTime", "Interval", "Seconds",
                           "&Capture", "Frames"}));
    // The capture menu's text: its ampersand marks the access key to the count.
    EXPECT_EQ(d.lableCapture->buddy(), d.CaptureEdit);
    EXPECT_EQ(TimerSetTexts::failedShots(2, 7), "2 of 7 photos could not be taken.");
}

TEST(TimerSetDialog, StartTextsAreOneGroupTestedOnTheWarningEntry) {
    const QString builtIn = "The time of your setting must be should be a future time";
    const struct {
        std::map<int, QString> keys;
        const char* warning;
        const char* stopCaption;
        const char* startCaption;
    } cases[] = {
        {{{56, "Go"}, {57, "Halt"}}, nullptr, "Stop", "Start"},
        {{{55, "Later!"}, {56, "Go"}, {57, "Halt"}}, "Later!", "Halt", "Go"},
        {{{55, "Later!"}, {56, "Go"}}, "Later!", "", "Go"},
        {{}, nullptr, "Stop", "Start"},
    };
    for (const auto& c : cases) {
        const LanguageFolder folder(c.keys);
        DialogRig rig("Test", folder.folder());
        TTimerSetFrm& d = *rig.dialog;
        EXPECT_EQ(d.StartBtn->text(), c.keys.count(56) ? c.keys.at(56) : "");
        rig.start("09:00:00", 1, 1);
        EXPECT_EQ(rig.messages->texts, QStringList{c.warning ? c.warning : builtIn});
        EXPECT_EQ(d.StartBtn->text(), c.keys.count(56) ? c.keys.at(56) : "") << "idle: unchanged";
        rig.start("09:30:10", 1, 1);
        EXPECT_EQ(d.StartBtn->text(), c.stopCaption);
        d.StartBtn->click();
        EXPECT_EQ(d.StartBtn->text(), c.startCaption);
        // No note of its own: the built-in one.
        EXPECT_EQ(TimerSetTexts::failedShots(1, 2), "1 of 2 photos could not be taken.");
    }
}

TEST(TimerSetDialog, AStartThatCannotBeTakenLeavesTheDialogIdle) {
    const struct {
        const char* time; // null: press start at once
        bool error;       // else the warning
    } cases[] = {
        {nullptr, false},   {"09:29:59", false}, {"24:00:00", true}, {"23:60:00", true},
        {"23:59:60", true}, {"99:99:99", true},  {"", true},         {"12:3", true},
    };
    for (const auto& c : cases) {
        DialogRig rig;
        TTimerSetFrm& d = *rig.dialog;
        d.Led->showNumber(4);
        if (c.time)
            d.TimeEdit->setText(c.time);
        const QString shownTime = d.TimeEdit->text();
        d.StartBtn->click();
        const char* what = c.time ? c.time : "at once";
        if (c.error) {
            ASSERT_EQ(rig.errors.size(), 1) << what;
            EXPECT_EQ(rig.errors[0], "'" + shownTime + "' is not a valid time") << what;
            EXPECT_TRUE(rig.messages->texts.isEmpty()) << what;
        } else {
            EXPECT_TRUE(rig.errors.isEmpty()) << what;
            EXPECT_EQ(rig.messages->texts.size(), 1) << what;
        }
        EXPECT_EQ(d.series().Running(), 0) << what;
        EXPECT_FALSE(d.Timer1->isActive() || d.Timer2->isActive()) << what;
        EXPECT_TRUE(rig.editsEnabled()) << what;
        EXPECT_EQ(d.StartBtn->text(), "Start") << what;
        EXPECT_EQ(d.TimeEdit->text(), shownTime) << what;
        EXPECT_EQ(d.Led->text(), "004") << what;
        EXPECT_TRUE(rig.shots.empty()) << what;
    }
}

TEST(TimerSetDialog, WaitsThenShootsThroughTheStateTable) {
    DialogRig rig;
    TTimerSetFrm& d = *rig.dialog;
    rig.now = rig.at(QTime(9, 30, 0)); // a start moment equal to now is accepted
    rig.start("9:30:00", 60000, 2);
    EXPECT_EQ(d.series().state(), TimedSeries::State::Waiting);
    EXPECT_TRUE(d.Timer1->isActive());
    EXPECT_LE(d.Timer1->interval(), 1000);
    EXPECT_FALSE(d.Timer2->isActive());
    EXPECT_EQ(d.Timer2->interval(), 60'000'000);
    EXPECT_FALSE(rig.editsEnabled());
    EXPECT_EQ(d.StartBtn->text(), "Stop");

    rig.runTimers(0, [&] { return !rig.shots.empty(); });
    EXPECT_EQ(d.series().state(), TimedSeries::State::Shooting);
    EXPECT_FALSE(d.Timer1->isActive());
    EXPECT_TRUE(d.Timer2->isActive());
    EXPECT_EQ(d.Timer2->interval(), 60'000'000);
    EXPECT_EQ(d.Led->text(), "001");

    d.StartBtn->click();
    EXPECT_EQ(d.series().state(), TimedSeries::State::Idle);
    EXPECT_FALSE(d.Timer1->isActive() || d.Timer2->isActive());
    EXPECT_TRUE(rig.editsEnabled());
    EXPECT_EQ(d.StartBtn->text(), "Start");
    EXPECT_EQ(d.Led->text(), "001");
    EXPECT_EQ(d.series().ShotCount(), 1);
}

TEST(TimerSetDialog, SeriesEndOnTheirCount) {
    // N = 1: one photo at the start moment; the dialog closes one interval later.
    {
        DialogRig rig;
        rig.start("09:30:10", 5, 1);
        rig.runTimers();
        const qint64 start = rig.at(QTime(9, 30, 10));
        EXPECT_EQ(rig.shots, std::vector<qint64>{start});
        EXPECT_EQ(rig.now, start + 5000);
        EXPECT_EQ(rig.dialog->result(), QDialog::Accepted);
        EXPECT_EQ(rig.dialog->series().ShotCount(), 0);
        EXPECT_EQ(rig.dialog->Led->text(), "001");
        EXPECT_TRUE(rig.messages->texts.isEmpty());
    }
    // Stopped after 3 of 10 and started again: the LED goes on from 3, 7 more photos.
    {
        DialogRig rig;
        TTimerSetFrm& d = *rig.dialog;
        rig.start("09:30:10", 2, 10);
        rig.runTimers(0, [&] { return rig.shots.size() == 3; });
        d.StartBtn->click();
        EXPECT_EQ(d.Led->text(), "003");
        rig.start("09:31:00", 2, 10);
        rig.runTimers();
        ASSERT_EQ(rig.shots.size(), 10u);
        EXPECT_EQ(rig.shots[3], rig.at(QTime(9, 31, 0)));
        EXPECT_EQ(rig.shots[9], rig.at(QTime(9, 31, 12)));
        EXPECT_EQ(d.Led->text(), "010");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // Stopped after 5, the count lowered to 3: no photo at the start moment, the counter back to
    // 0, then photos 1 to 3 one interval apart from one interval after it.
    {
        DialogRig rig;
        TTimerSetFrm& d = *rig.dialog;
        rig.start("09:30:10", 2, 10);
        rig.runTimers(0, [&] { return rig.shots.size() == 5; });
        d.StartBtn->click();
        rig.start("09:31:00", 4, 3);
        rig.runTimers(0, [&] { return d.series().state() == TimedSeries::State::Shooting; });
        EXPECT_EQ(rig.shots.size(), 5u);
        EXPECT_EQ(d.series().ShotCount(), 0);
        rig.runTimers();
        const qint64 start = rig.at(QTime(9, 31, 0));
        EXPECT_EQ(std::vector<qint64>(rig.shots.begin() + 5, rig.shots.end()),
                  (std::vector<qint64>{start + 4000, start + 8000, start + 12000}));
        EXPECT_EQ(rig.now, start + 16000);
        EXPECT_EQ(d.Led->text(), "003");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
}

TEST(TimerSetDialog, AHundredShotsKeepTimeWhilePhotosTakeTime) {
    DialogRig rig;
    rig.photoTakesMs = 700;
    rig.start("09:31:00", 10, 100);
    rig.runTimers(20);
    ASSERT_EQ(rig.shots.size(), 100u);
    const qint64 start = rig.at(QTime(9, 31, 0));
    EXPECT_LE(std::abs(rig.shots.back() - (start + 99 * 10'000)), 1000);
    EXPECT_LE(std::abs(rig.now - (start + 100 * 10'000)), 1000);
    EXPECT_EQ(rig.dialog->result(), QDialog::Accepted);
}

TEST(TimerSetDialog, ShotsThatGaveNoFileAreToldBeforeTheDialogCloses) {
    DialogRig rig;
    rig.photoWorks = [](int shot) {
        return shot < 4 || shot > 6;
    }; // the device gone meanwhile
    bool closedAfterTheNote = false;
    QObject::connect(rig.dialog.get(), &QDialog::finished,
                     [&] { closedAfterTheNote = rig.messages->texts.size() == 1; });
    rig.start("09:30:10", 3, 10);
    rig.runTimers();
    EXPECT_EQ(rig.shots.size(), 10u);
    EXPECT_EQ(rig.now, rig.at(QTime(9, 30, 40))) << "on schedule";
    EXPECT_EQ(rig.messages->texts, QStringList{"3 of 10 photos could not be taken."});
    EXPECT_TRUE(closedAfterTheNote);
    EXPECT_EQ(rig.dialog->result(), QDialog::Accepted);
}
