#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QDir>

QMessageBox::StandardButton FakeDialogs::ask(QMessageBox::Icon, const QString &text, QMessageBox::StandardButtons)
{
    questions << text;
    // With an empty queue the answer is Yes, so a test queues only the answers that differ.
    if (answers.empty())
        return QMessageBox::Yes;
    const auto a = answers.front();
    answers.pop_front();
    return a;
}

QString FakeDialogs::saveFileName(QWidget *, const SaveDialogOptions &options)
{
    saveOptions << options;
    // An empty name is what the program sees when a dialog is cancelled.
    if (saveNames.empty())
        return {};
    QString n = saveNames.front();
    saveNames.pop_front();
    return n;
}

QString FakeDialogs::openFileName(QWidget *, const OpenDialogOptions &options)
{
    openOptions << options;
    if (openNames.empty())
        return {};
    QString n = openNames.front();
    openNames.pop_front();
    return n;
}

FakeDialogs *installFakeDialogs()
{
    auto fake = std::make_unique<FakeDialogs>();
    FakeDialogs *raw = fake.get();
    // The service owns the object from here; the raw pointer lets the test queue answers and read
    // the records.
    setDialogs(std::move(fake));
    return raw;
}

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    // Select-all followed by typing replaces the old text; an empty text would type nothing, so
    // Delete clears the selection instead.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

void chooseMenu(QWidget *mainWindow, const QString &itemName)
{
    const auto actions = mainWindow->findChildren<QAction *>(itemName);
    // qFatal ends the whole test run, not just the current test.
    if (actions.isEmpty())
        qFatal("no menu item %s", qPrintable(itemName));
    actions.first()->trigger();
}

QList<QWidget *> windowsNamed(const QString &objectName)
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName)
            out << w;
    // Widgets lacking the creationOrder property read as 0 and sort first.
    std::sort(out.begin(), out.end(), [](QWidget *a, QWidget *b) {
        return a->property("creationOrder").toInt() < b->property("creationOrder").toInt();
    });
    return out;
}

void prepareTestEnvironment()
{
    // A platform chosen by the caller is kept; otherwise the tests run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never touch the real user's files: each test run gets its own home.
    QString base = qEnvironmentVariable("QUILLMAR_TEST_HOME");
    if (base.isEmpty())
        base = QDir::tempPath() + QStringLiteral("/quillmar-test");
    const QString home = base + QStringLiteral("/home");
    QDir().mkpath(home);
    qputenv("HOME", home.toLocal8Bit());
    // With these unset, data and configuration paths fall back to ones under the private HOME.
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
}
