#include "app/application.h"

#include "app/app_style.h"

#include "common/errors.h"
#include "utilities/conv_registry.h"

#include <QFont>
#include <QWidget>

#include <csignal>

namespace {
QList<QPointer<QWidget>> &ownedWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}
} // namespace

static void initResources() { Q_INIT_RESOURCE(resources); }

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // The pictures live in the static library; its resources need registering.
    initResources();
    // The windows were laid out for these faces; Liberation Sans has Arial's
    // metrics and is close to the others' widths, so texts fit their places.
    const QStringList narrowSans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), narrowSans);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), narrowSans);
    QFont::insertSubstitutions(QStringLiteral("Arial"), narrowSans);
    // Line edits' panels drawn from kept pictures (see AppStyle).
    setStyle(new AppStyle());
    // Closing a tool window only hides it; the main window ends the program.
    setQuitOnLastWindowClosed(false);
    // The installed desktop entry, by which a Wayland desktop finds the icon.
    setDesktopFileName(QStringLiteral("quillmar"));
    // A pipe whose reader has gone (a capture into a named pipe) fails the
    // write with EPIPE, reported where it happens, instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);
}

Application::~Application()
{
    const QList<QPointer<QWidget>> windows = std::exchange(ownedWindows(), {});
    for (const QPointer<QWidget> &w : windows)
        delete w.data();
    unregisterStandardConversions();
}

void Application::adopt(QWidget *window)
{
    static int created = 0;
    window->setProperty("creationOrder", ++created);
    ownedWindows().append(window);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const QuillmarError &e) {
        showDefaultErrorBox(e.innermostMessage());
    } catch (const std::exception &e) {
        showDefaultErrorBox(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
