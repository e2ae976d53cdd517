#include "platform/capture/CaptureControlDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// A device with a few controls; turning "Auto" on locks "Exposure", as cameras do.
class FixtureControls : public CaptureControlSource {
public:
    QList<CaptureControl> list;
    QList<QPair<quint32, qint64>> writes;

    FixtureControls() {
        auto add = [this](quint32 id, const char* name, CaptureControl::Type type, qint64 lo,
                          qint64 hi, qint64 value) {
            CaptureControl c;
            c.id = id;
            c.name = name;
            c.type = type;
            c.minimum = lo;
            c.maximum = hi;
            c.value = value;
            list.append(c);
            return &list.last();
        };
        add(1, "User Controls", CaptureControl::Type::Class, 0, 0, 0);
        add(2, "Brightness", CaptureControl::Type::Integer, -64, 64, 10);
        add(3, "Auto", CaptureControl::Type::Boolean, 0, 1, 0);
        add(4, "Exposure", CaptureControl::Type::Integer, 1, 5000, 300);
        auto* menu = add(5, "Power Line Frequency", CaptureControl::Type::Menu, 0, 2, 2);
        menu->menuItems = {{0, "Disabled"}, {2, "60 Hz"}}; // entry 1 is a hole
        add(6, "Camera Controls", CaptureControl::Type::Class, 0, 0, 0);
        add(7, "Reset Pan/Tilt", CaptureControl::Type::Button, 0, 0, 0);
        auto* locked = add(8, "Pixel Rate", CaptureControl::Type::Integer, 0, 100, 50);
        locked->readOnly = true;
    }

    QList<CaptureControl> controls() override { return list; }
    bool setValue(quint32 id, qint64 value) override {
        writes.append({id, value});
        for (CaptureControl& c : list) {
            if (c.id == id)
                c.value = value;
        }
        list[3].inactive = list[2].value != 0;
        return true;
    }
};

template <typename T> T* control(QDialog& dialog, quint32 id) {
    return dialog.findChild<T*>(QStringLiteral("control-%1").arg(id));
}

} // namespace

TEST(CaptureControlDialog, ShowsEachKindOfControlOnItsClassPage) {
    auto source = std::make_unique<FixtureControls>();
    CaptureControlDialog dialog(std::move(source));
    auto* tabs = dialog.findChild<QTabWidget*>();
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "User Controls");
    EXPECT_EQ(tabs->tabText(1), "Camera Controls");

    auto* brightness = control<QWidget>(dialog, 2);
    ASSERT_TRUE(brightness);
    EXPECT_EQ(brightness->findChild<QSlider*>()->value(), 10);
    EXPECT_EQ(brightness->findChild<QSpinBox*>()->minimum(), -64);
    EXPECT_FALSE(control<QCheckBox>(dialog, 3)->isChecked());
    auto* menu = control<QComboBox>(dialog, 5);
    ASSERT_EQ(menu->count(), 2);
    EXPECT_EQ(menu->currentText(), "60 Hz");
    EXPECT_TRUE(control<QPushButton>(dialog, 7));
    EXPECT_FALSE(control<QWidget>(dialog, 8)->isEnabled()) << "read-only";
}

TEST(CaptureControlDialog, AppliesChangesAtOnceAndReadsLockedControlsBack) {
    auto source = std::make_unique<FixtureControls>();
    FixtureControls* device = source.get();
    CaptureControlDialog dialog(std::move(source));

    control<QWidget>(dialog, 2)->findChild<QSpinBox*>()->setValue(-20);
    control<QCheckBox>(dialog, 3)->click();
    auto* menu = control<QComboBox>(dialog, 5);
    menu->setCurrentIndex(0);
    emit menu->activated(0);
    control<QPushButton>(dialog, 7)->click();

    const QList<QPair<quint32, qint64>> expected = {{2, -20}, {3, 1}, {5, 0}, {7, 0}};
    EXPECT_EQ(device->writes, expected);
    EXPECT_EQ(control<QWidget>(dialog, 2)->findChild<QSlider*>()->value(), -20);
    EXPECT_FALSE(control<QWidget>(dialog, 4)->isEnabled()) << "locked by Auto";
    control<QCheckBox>(dialog, 3)->click();
    EXPECT_TRUE(control<QWidget>(dialog, 4)->isEnabled());
}
