#include "app/TAboutBox.h"

#include "app/AboutLayout.h"
#include "app/EditionProfile.h"
#include "app/ProgramIcon.h"
#include "i18n/Langchoice.h"
#include "i18n/WindowTexts.h"
#include "platform/WindowFrame.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

// The shadow reaches 2 pixels right of and below the text; it is blurred and light enough that
// the text stays sharp on every skin.
constexpr int ShadowSize = 2;
constexpr QColor ShadowColour(0, 0, 0, 80);
constexpr qreal ShadowBlur = 4;

// Room in a title bar beside its text: the window's icon, its buttons and their margins.
constexpr int TitleBarDecorations = 128;

int titleWidth(const QString& title, const QFont& font) {
    QFont bold = font; // window systems mostly set titles in bold
    bold.setBold(true);
    return title.isEmpty() ? 0 : QFontMetrics(bold).horizontalAdvance(title) + TitleBarDecorations;
}

} // namespace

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
    shadow->setColor(ShadowColour);
    shadow->setOffset(ShadowSize, ShadowSize);
    shadow->setBlurRadius(ShadowBlur);
    Label1->setGraphicsEffect(shadow);
    Label1->move(38, 0);

    okBtn = new QPushButton(QStringLiteral("OK"), this);
    okBtn->setObjectName(QStringLiteral("okBtn"));
    okBtn->setDefault(true);
    connect(okBtn, &QPushButton::clicked, this, &QDialog::accept);

    FormCreate(profile);
}

void TAboutBox::FormCreate(const EditionProfile& profile) {
    ensurePolished(); // the skin decides the fonts and the button's size
    okBtn->resize(okBtn->sizeHint().expandedTo(QSize(75, 25)));
    Label1->setText(profile.AboutText);
    WindowTexts::setProperty(this, WindowTexts::Property::Caption, LngEntry(20));
    // Until the window system frames this window, its owner's frame is the best guess.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    layOut(owner ? WindowFrame::margins(owner) : QMargins());
    okBtn->setText(LngEntry(3));
}

void TAboutBox::layOut(const QMargins& frame) {
    laidOutFrame_ = frame;
    AboutLayout::Parts parts;
    parts.labelPos = Label1->pos();
    parts.textSize = Label1->sizeHint();
    parts.shadow = ShadowSize;
    parts.iconBottom = Image1->geometry().bottom() + 1;
    parts.titleWidth = titleWidth(windowTitle(), font());
    parts.buttonSize = okBtn->size();
    parts.frame = frame;
    const AboutLayout l = AboutLayout::compute(parts);
    Label1->resize(l.label);
    okBtn->move(l.button);
    setFixedSize(l.client);
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - l.window.width()) / 2,
             area.y() + (area.height() - l.window.height()) / 2);
    }
}

bool TAboutBox::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    // Laid out again, once, when the frame the window got differs from the one foreseen.
    if (event->type() == QEvent::Move && !framed_ && !WindowFrame::margins(this).isNull()) {
        framed_ = true;
        if (WindowFrame::margins(this) != laidOutFrame_)
            layOut(WindowFrame::margins(this));
    }
    return handled;
}
