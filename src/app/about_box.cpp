/*
 * Builds the modeless About dialog at a fixed client size from widgets placed by hand: a contact
 * memo filled from the publisher's lines, a raised bevel with the logo over it, the version and
 * notice labels, and an OK button that closes the dialog. On its first show the dialog is centred
 * on the main window; later shows leave it where it was.
 */
#include "app/about_box.h"

#include "app/version.h"
#include "common/errors.h"
#include "common/publisher.h"
#include "common/window_support.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TAboutBox *AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setModal(false);
    setFixedClientSize(this, 317, 211, true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(3, 7, 307, 163);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto *contact = new QPlainTextEdit(panel);
    contact->setObjectName(QStringLiteral("Memo1"));
    contact->setGeometry(12, 18, 131, 87);
    // One contact line per row. Wrapping and both scroll bars are off, so a line wider than the
    // 131 px memo is cut off rather than wrapped.
    contact->setPlainText(publisher::contactLines().join(QChar('\n')));
    contact->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette pal = contact->palette();
    pal.setColor(QPalette::Base, QColor(204, 255, 204));
    contact->setPalette(pal);
    QFont small = font;
    small.setPixelSize(10);
    contact->setFont(small);
    contact->document()->setDocumentMargin(2);
    contact->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contact->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *bevel = new QFrame(panel);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setGeometry(154, 18, 137, 87);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);

    auto *logo = new QLabel(panel);
    logo->setObjectName(QStringLiteral("ProgramIcon"));
    // The logo starts 7 px left of the bevel (147 against 154), is 7 px wider and has the same
    // top, height and right edge. It is created after the bevel, so the scaled picture covers the
    // bevel completely.
    logo->setGeometry(147, 18, 144, 87);
    logo->setPixmap(QPixmap(QStringLiteral(":/pictures/logo.jpg")));
    logo->setScaledContents(true);

    auto *version = new QLabel(QStringLiteral("Version " QUILLMAR_LONG_VERSION_TEXT), panel);
    version->setObjectName(QStringLiteral("Version"));
    version->move(12, 144);
    // adjustSize() fits the label to its text, so only its position is fixed.
    version->adjustSize();

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(39, 179, 75, 25);
    ok->setDefault(true);
    connectGuarded(ok, &QPushButton::clicked, this, [this] { OKButtonClick(); });

    auto *notice = new QLabel(QString::fromLatin1(publisher::notice()), this);
    notice->setObjectName(QStringLiteral("Notice"));
    QFont tiny = notice->font();
    tiny.setPixelSize(9);
    notice->setFont(tiny);
    notice->move(150, 191);
    // Sized to its text like the version label, at 9 px.
    notice->adjustSize();
}

void TAboutBox::OKButtonClick() { close(); }

void TAboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flag limits centring to the first show, so a dialog the user has moved stays where it
    // was left when shown again.
    if (!m_placed) {
        m_placed = true;
        centreOn(this, mainWindowReference());
    }
}
