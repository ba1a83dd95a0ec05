/*
 * Small helpers for building and placing the program's top-level windows: fixed-size title-bar
 * setup, pixel-sized fonts, labels placed by rectangle, centring on a visible window or on the
 * primary screen, and an application-wide handle to the main window. The main-window handle lives
 * in a function-local static QPointer, so it turns null by itself once that window is destroyed.
 */
#include "common/window_support.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <QPointer>

void setFixedClientSize(QWidget *window, int width, int height, bool dialogStyle)
{
    window->setFixedSize(width, height);
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    // Dialogs replace the window flags instead of adding to them, so they get only close; normal
    // windows also get minimise.
    if (dialogStyle)
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    else
        flags |= Qt::WindowMinimizeButtonHint;
    window->setWindowFlags(flags);
}

QFont pixelFont(const QString &family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel *makeLabel(QWidget *parent, const QString &text, QRect geometry, const char *name)
{
    auto *label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

void centreOn(QWidget *window, const QWidget *reference)
{
    QRect area;
    // A hidden reference is skipped because its frame geometry does not show where it appears on
    // screen.
    if (reference && reference->isVisible())
        area = reference->frameGeometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    else
        return;
    // Before a window is first shown its frame can be smaller than its client size, so the larger
    // of the two is used; e.g. a 200×100 window on an area centred at (500,400) moves to
    // (400,350).
    const QSize size = window->frameGeometry().size().expandedTo(window->size());
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

namespace {
QPointer<QWidget> &mainRef()
{
    static QPointer<QWidget> ref;
    return ref;
}
} // namespace

QWidget *mainWindowReference() { return mainRef().data(); }
void setMainWindowReference(QWidget *window) { mainRef() = window; }

