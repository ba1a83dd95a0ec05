/*
 * Provides the program's replaceable dialog service and its default Qt-backed behaviour. A lazily
 * created Dialogs instance is reached through dialogs(), and setDialogs can swap it. Message boxes
 * take the application title as caption and the active window as parent. File dialogs turn the
 * pipe-separated filter into Qt's filter syntax. They fall back to the documents folder when the
 * start folder is unusable. Save dialogs can take the extension from the chosen filter and can ask
 * before returning a path that does not exist yet.
 */
#include "common/dialogs.h"

#include "common/errors.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace {
std::unique_ptr<Dialogs> &instance()
{
    // Created on first use. setDialogs swaps the pointer held here, so a reference taken from
    // dialogs() before a swap points at the object that setDialogs returns, and it lives only as
    // long as that caller keeps it.
    static std::unique_ptr<Dialogs> d = std::make_unique<Dialogs>();
    return d;
}

// May be null when no application window is active, in which case the box has no parent.
QWidget *activeParent() { return QApplication::activeWindow(); }

QString defaultFolder(const QString &folder)
{
    // An empty folder, a missing path or a path to a file all fall back to the user's writable
    // documents location.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
} // namespace

Dialogs &dialogs() { return *instance(); }

std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> replacement)
{
    std::unique_ptr<Dialogs> previous = std::move(instance());
    // A null replacement installs a fresh default service, so dialogs() always has an object to
    // dereference.
    instance() = replacement ? std::move(replacement) : std::make_unique<Dialogs>();
    return previous;
}

QString qtFileFilter(const QString &pipeFilter)
{
    const QStringList parts = pipeFilter.split(QChar('|'));
    QStringList filters;
    // Parts pair up as name, then patterns, and a trailing name without patterns is dropped. For
    // example "Text|*.txt;*.text|All|*.*" gives "Text (*.txt *.text);;All (*.*)". An empty input
    // gives an empty filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = parts[i + 1].split(QChar(';'), Qt::SkipEmptyParts).join(QChar(' '));
        // An empty description shows the patterns themselves, so "|*.csv" becomes "*.csv (*.csv)".
        const QString name = parts[i].isEmpty() ? patterns : parts[i];
        filters << QStringLiteral("%1 (%2)").arg(name, patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

void Dialogs::errorBox(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, activeParent());
    box.exec();
}

void Dialogs::showMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, activeParent());
    box.exec();
}

QMessageBox::StandardButton Dialogs::ask(QMessageBox::Icon icon, const QString &text,
                                         QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, applicationTitle(), text, buttons, activeParent());
    // exec returns the pressed standard button's value, which is cast back to the enum.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString Dialogs::saveFileName(QWidget *parent, const SaveDialogOptions &o)
{
    QFileDialog dlg(parent, o.title, defaultFolder(o.startFolder), qtFileFilter(o.filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // With overwritePrompt false, Qt's own overwrite confirmation is switched off.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !o.overwritePrompt);
    if (!o.defaultSuffix.isEmpty()) {
        dlg.setDefaultSuffix(o.defaultSuffix);
        // A name typed without an extension takes that of the chosen filter
        // ("drawing" under "SVG drawing (*.svg)" is saved as drawing.svg).
        QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString &filter) {
            // Captures the word characters after the first "(*." in the filter. "All (*.*)" does
            // not match, so the suffix set earlier stays.
            static const QRegularExpression firstExtension(QStringLiteral(R"(\(\*\.(\w+))"));
            const QRegularExpressionMatch m = firstExtension.match(filter);
            if (m.hasMatch())
                dlg.setDefaultSuffix(m.captured(1));
        });
    }
    if (!o.initialName.isEmpty())
        dlg.selectFile(o.initialName);
    // A cancel, or an accept with nothing selected, returns an empty string.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    const QString path = dlg.selectedFiles().constFirst();
    // Only a path that does not exist yet triggers the question. Any answer but Yes returns empty,
    // exactly like a cancel.
    if (o.createPrompt && !QFileInfo::exists(path)) {
        const QString text = QStringLiteral("%1\nThis file does not exist.\nDo you want to create it?")
                                 .arg(QFileInfo(path).fileName());
        if (ask(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return {};
    }
    return path;
}

QString Dialogs::openFileName(QWidget *parent, const OpenDialogOptions &o)
{
    QFileDialog dlg(parent, o.title, defaultFolder(o.startFolder), qtFileFilter(o.filter));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile restricts the choice to files already on disk.
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (!o.defaultSuffix.isEmpty())
        dlg.setDefaultSuffix(o.defaultSuffix);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

bool Dialogs::openWithDesktop(const QString &path)
{
    // A relative path is first resolved against the current directory. The result is the desktop
    // service's success flag.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}
