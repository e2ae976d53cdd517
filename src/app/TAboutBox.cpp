#include "app/TAboutBox.h"

#include "app/AboutLayout.h"
#include "app/EditionProfile.h"
#include "app/ProgramIcon.h"
#include "i18n/Langchoice.h"

#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

TAboutBox::TAboutBox(const EditionProfile& profile, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(programIcon(32));
    Image1->setGeometry(0, 8, 32, 32);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setTextFormat(Qt::PlainText);
    auto* shadow = new QGraphicsDropShadowEffect(Label1);
    shadow->setColor(Qt::black);
    shadow->setOffset(2, 2);
    shadow->setBlurRadius(0);
    Label1->setGraphicsEffect(shadow);
    Label1->move(38, 0);

    okBtn = new QPushButton(QStringLiteral("OK"), this);
    okBtn->setObjectName(QStringLiteral("okBtn"));
    okBtn->setDefault(true);
    okBtn->resize(okBtn->sizeHint().expandedTo(QSize(75, 25)));
    connect(okBtn, &QPushButton::clicked, this, &QDialog::accept);

    FormCreate(profile);
}

void TAboutBox::FormCreate(const EditionProfile& profile) {
    Label1->setText(profile.AboutText);
    setWindowTitle(LngEntry(20));
    Label1->adjustSize();
    const AboutLayout l = AboutLayout::compute(Label1->pos(), Label1->size(), okBtn->size());
    okBtn->move(l.button);
    setFixedSize(l.window);
    okBtn->setText(LngEntry(3));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}
