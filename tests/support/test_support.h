#pragma once

#include "app/application.h"
#include "common/dialogs.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>

// Answers the program's dialogs in tests and records what they showed.
class FakeDialogs : public Dialogs {
public:
    QStringList errors;   // default error boxes, text as shown
    QStringList messages; // plain notices
    QStringList questions;
    std::deque<QMessageBox::StandardButton> answers; // for ask(); Yes when empty
    std::deque<QString> saveNames;                   // for saveFileName(); cancel when empty
    std::deque<QString> openNames;                   // for openFileName(); cancel when empty
    QList<SaveDialogOptions> saveOptions;
    QList<OpenDialogOptions> openOptions;
    QStringList opened; // files handed to the desktop

    void errorBox(const QString &text) override { errors << text; }
    void showMessage(const QString &text) override { messages << text; }
    QMessageBox::StandardButton ask(QMessageBox::Icon, const QString &text, QMessageBox::StandardButtons) override;
    QString saveFileName(QWidget *, const SaveDialogOptions &options) override;
    QString openFileName(QWidget *, const OpenDialogOptions &options) override;
    bool openWithDesktop(const QString &path) override
    {
        opened << path;
        return true;
    }
    void clear()
    {
        errors.clear();
        messages.clear();
        questions.clear();
    }
};

// Installs a fresh FakeDialogs as the dialogs service; the service owns it.
FakeDialogs *installFakeDialogs();

// The named child, failing the test when it is missing.
template <class T>
T *mustFind(QObject *parent, const QString &name)
{
    T *child = parent->findChild<T *>(name);
    if (!child)
        qFatal("missing child %s", qPrintable(name));
    return child;
}

// Replaces a field's text by typing, as a user would (select all, type).
void typeInto(QLineEdit *edit, const QString &text);

// Triggers a menu command of the main window by its item name.
void chooseMenu(QWidget *mainWindow, const QString &itemName);

// Top-level widgets with this object name, in creation order (windows made
// through createWindow).
QList<QWidget *> windowsNamed(const QString &objectName);

// The longest gap between two turns of the event loop while it lives, seen by
// a 5 ms timer: how long the user-interface thread stalled.
class StallWatch
{
public:
    StallWatch()
    {
        m_clock.start();
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_tick.start(5);
    }
    void stop() { m_tick.stop(); }
    qint64 longest() const { return m_longest; }

private:
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = 0, m_longest = 0;
};

// Prepares the environment: offscreen platform, a private HOME for the test.
void prepareTestEnvironment();

#define QUILLMAR_TEST_MAIN(TestObject)                                                                                 \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        prepareTestEnvironment();                                                                                      \
        Application app(argc, argv);                                                                                   \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
