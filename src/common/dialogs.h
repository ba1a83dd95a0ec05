#pragma once

#include <QMessageBox>
#include <QString>

#include <memory>

class QWidget;

struct SaveDialogOptions {
    QString title;
    QString initialName;
    QString defaultSuffix; // without the dot
    QString filter;        // "Description|*.ext|Description|*.ext2", empty: all files
    QString startFolder;   // empty: the user's documents folder
    bool overwritePrompt = true;
    bool createPrompt = false;
};

struct OpenDialogOptions {
    QString title;
    QString defaultSuffix;
    QString filter;
    QString startFolder;
};

// Every message box, file dialog and hand-over to the desktop goes through this
// service, so tests can answer them without a real modal window.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The default error box: caption the application title, stop icon, one "OK".
    virtual void errorBox(const QString &text);
    // A plain notice: caption the application title, no icon, one "OK".
    virtual void showMessage(const QString &text);
    // A question or warning with the given buttons; returns the button pressed.
    virtual QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString &text,
                                            QMessageBox::StandardButtons buttons);
    // Returns the chosen path, or an empty text when the user cancels.
    virtual QString saveFileName(QWidget *parent, const SaveDialogOptions &options);
    virtual QString openFileName(QWidget *parent, const OpenDialogOptions &options);
    // Opens a file with the desktop's default application.
    virtual bool openWithDesktop(const QString &path);
};

Dialogs &dialogs();
// Replaces the service; returns the previous one (tests).
std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> replacement);

// "Text files|*.txt|All|*.*" -> "Text files (*.txt);;All (*.*)".
QString qtFileFilter(const QString &pipeFilter);
