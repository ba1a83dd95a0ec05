#include "components/serialio/terminal_area.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace
{
// Received text beyond this many lines is dropped from the top, so a device
// that streams for days cannot exhaust memory.
constexpr int MaxLines = 5000;
// A device that never sends a line end would grow one line without bound, and
// the area lays out a whole line again on every insertion; longer lines are
// continued on the next one.
constexpr int MaxLineLength = 1024;

QString latin1Text(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes)
        text += QChar(uchar(b));
    return text;
}
} // namespace

TerminalArea::TerminalArea(QObject *parent) : QObject(parent) {}

void TerminalArea::setArea(QPlainTextEdit *area)
{
    if (m_area)
        m_area->removeEventFilter(this);
    m_area = area;
    if (m_area) {
        m_area->installEventFilter(this);
        m_area->setMaximumBlockCount(MaxLines);
    }
}

bool TerminalArea::eventFilter(QObject *watched, QEvent *event)
{
    // The event type first: an area being destroyed still sends events, and is
    // no longer a text field then.
    if (event->type() != QEvent::KeyPress || watched != m_area || m_area->isReadOnly())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    QByteArray out;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        out = QByteArray(1, '\r');
    else if (key->key() == Qt::Key_Backspace)
        out = QByteArray(1, '\b');
    else if (key->key() == Qt::Key_Delete)
        out.clear(); // acts on the area only
    else
        for (QChar c : key->text())
            out.append(char(c.unicode() & 0xFF));
    if (!out.isEmpty() && m_sender)
        m_sender(out);
    return false; // the area handles the key itself: local echo
}

void TerminalArea::showReceived(const QByteArray &bytes)
{
    if (!m_area || bytes.isEmpty())
        return;
    QTextCursor cursor = m_area->textCursor();
    // Characters already on the caret's line, including those after the caret.
    qsizetype column = cursor.block().length() - 1;
    if (bytes.size() == 1) {
        const auto b = uchar(bytes[0]);
        const bool wasCr = m_lastWasCr;
        m_lastWasCr = b == '\r';
        switch (b) {
        case '\b':
            cursor.deletePreviousChar();
            break;
        case '\r':
            cursor.insertBlock();
            break;
        case '\n':
            // CR LF arriving byte by byte makes one line break.
            if (!wasCr)
                cursor.insertBlock();
            break;
        case 0:
            break;
        default:
            if (column >= MaxLineLength)
                cursor.insertBlock();
            cursor.insertText(QString(QChar(b)));
        }
        m_area->setTextCursor(cursor);
        return;
    }
    // CR LF, a lone CR and a lone LF each end one line; zero bytes are not shown.
    QByteArray text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char b = bytes[i];
        if (b == '\0')
            continue;
        if (b == '\r') {
            text.append('\n');
            column = 0;
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else if (b == '\n' && i == 0 && m_lastWasCr) {
            continue;
        } else if (b == '\n') {
            text.append(b);
            column = 0;
        } else {
            if (column >= MaxLineLength) {
                text.append('\n');
                column = 0;
            }
            text.append(b);
            ++column;
        }
    }
    m_lastWasCr = bytes.endsWith('\r');
    cursor.insertText(latin1Text(text));
    m_area->setTextCursor(cursor);
}
