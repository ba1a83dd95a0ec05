/*
 * Implements the error type with its inner-error chain, a process-wide application title, and the
 * guard that turns exceptions escaping Qt-entered handlers into the default error box.
 */
#include "common/errors.h"

#include "common/dialogs.h"


// m_utf8 is declared after m_message, so it is built from the already moved-in message and backs
// what().
QuillmarError::QuillmarError(QString message, std::shared_ptr<const QuillmarError> inner)
    : m_message(std::move(message)), m_inner(std::move(inner)), m_utf8(m_message.toStdString())
{
}

const QString &QuillmarError::innermostMessage() const
{
    const QuillmarError *e = this;
    // Walks the inner chain to its end; an error with no inner error yields its own message.
    while (e->m_inner)
        e = e->m_inner.get();
    return e->m_message;
}

namespace {
QString &titleStore()
{
    static QString title;
    return title;
}
} // namespace

// Kept apart from QGuiApplication::applicationDisplayName, which X11 appends to
// every window caption.
QString applicationTitle() { return titleStore(); }

void setApplicationTitle(const QString &title) { titleStore() = title; }

QString errorBoxText(const QString &message)
{
    // "Disk full" ends in 'l', which is above '.', and becomes "Disk full."; "Saved." is left as
    // is, and an empty message stays empty.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QChar('.');
    return message;
}

void showDefaultErrorBox(const QString &message) { dialogs().errorBox(errorBoxText(message)); }

void runGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const QuillmarError &e) {
        showDefaultErrorBox(e.innermostMessage());
    } catch (const std::exception &e) {
        showDefaultErrorBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showDefaultErrorBox(QStringLiteral("Unknown error"));
    }
}
