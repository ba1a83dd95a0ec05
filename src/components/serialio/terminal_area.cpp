#include "components/serialio/terminal_area.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTime>

namespace
{
// Received text beyond this many lines is dropped from the top, so a device
// that streams for days cannot exhaust memory.
constexpr int MaxLines = 5000;
// A device that never sends a line end would grow one line without bound, and
// the area lays out a whole line again on every insertion; longer lines are
// continued on the next one.
constexpr int MaxLineLength = 1024;
} // namespace

TerminalArea::TerminalArea(QObject *parent) : QObject(parent) {}

void TerminalArea::setArea(QPlainTextEdit *area)
{
    if (m_area) {
        m_area->removeEventFilter(this);
        disconnect(m_area->document(), nullptr, this, nullptr);
    }
    m_area = area;
    if (m_area) {
        m_area->installEventFilter(this);
        // The area keeps no undo history: it would hold every byte ever shown.
        m_area->setUndoRedoEnabled(false);
        // Lines typed as local echo are trimmed once the key has been handled.
        connect(m_area->document(), &QTextDocument::blockCountChanged, this, &TerminalArea::trimLines,
                Qt::QueuedConnection);
    }
}

void TerminalArea::trimLines()
{
    // The document's own block limit moves a cursor over every block it drops,
    // laying each one out first; at the cap that doubled the cost of showing a
    // chunk. Selecting by position lays out nothing.
    if (!m_area)
        return;
    QTextDocument *document = m_area->document();
    const int excess = document->blockCount() - MaxLines;
    if (excess <= 0)
        return;
    QTextCursor cursor(document);
    cursor.setPosition(document->findBlockByNumber(excess).position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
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
    queueReceived(bytes);
    flushReceived();
}

void TerminalArea::queueReceived(const QByteArray &bytes)
{
    if (!m_area || bytes.isEmpty())
        return;
    if (m_hexView) {
        showHex(bytes);
        return;
    }
    m_stamp.clear();
    if (m_queued.isEmpty()) {
        // Characters already on the caret's line, including those after the caret.
        m_column = m_area->textCursor().block().length() - 1;
    }
    auto newLine = [this] {
        m_queued += QLatin1Char('\n');
        m_column = 0;
    };
    auto character = [this, &newLine](uchar b) {
        if (m_column >= MaxLineLength)
            newLine();
        if (m_timeStamps && m_column == 0) {
            m_queued += stamp();
            m_column += m_stamp.size();
        }
        m_queued += QChar(b);
        ++m_column;
    };
    if (bytes.size() == 1) {
        const auto b = uchar(bytes[0]);
        const bool wasCr = m_lastWasCr;
        m_lastWasCr = b == '\r';
        switch (b) {
        case '\b': {
            flushReceived();
            QTextCursor cursor = m_area->textCursor();
            cursor.deletePreviousChar();
            m_area->setTextCursor(cursor);
            break;
        }
        case '\r':
            newLine();
            break;
        case '\n':
            // CR LF arriving byte by byte makes one line break.
            if (!wasCr)
                newLine();
            break;
        case 0:
            break;
        default:
            character(b);
        }
        return;
    }
    // CR LF, a lone CR and a lone LF each end one line; zero bytes are not shown.
    m_queued.reserve(m_queued.size() + bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char b = bytes[i];
        if (b == '\0')
            continue;
        if (b == '\r') {
            newLine();
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else if (b == '\n' && i == 0 && m_lastWasCr) {
            continue;
        } else if (b == '\n') {
            newLine();
        } else {
            character(uchar(b));
        }
    }
    m_lastWasCr = bytes.endsWith('\r');
}

void TerminalArea::flushReceived()
{
    if (!m_area || m_queued.isEmpty()) {
        m_queued.clear();
        return;
    }
    QTextCursor cursor = m_area->textCursor();
    cursor.insertText(std::exchange(m_queued, {}));
    m_area->setTextCursor(cursor);
    trimLines();
}

QString TerminalArea::stamp()
{
    // One reading of the clock for all the lines of one chunk.
    if (m_stamp.isEmpty())
        m_stamp = QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz "));
    return m_stamp;
}

void TerminalArea::setTimeStamps(bool on)
{
    flushReceived();
    m_timeStamps = on;
}

void TerminalArea::setHexView(bool on)
{
    if (on == m_hexView || !m_area)
        return;
    flushReceived();
    m_hexView = on;
    m_hexLine.clear();
    QTextCursor cursor = m_area->textCursor();
    cursor.movePosition(QTextCursor::End);
    // Each view starts on a line of its own; nothing shown so far changes.
    if (!cursor.block().text().isEmpty())
        cursor.insertText(QStringLiteral("\n"));
    m_area->setTextCursor(cursor);
    m_lastWasCr = false;
    if (on) {
        m_textFont = m_area->font();
        m_textWrap = m_area->lineWrapMode();
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPixelSize(m_textFont.pixelSize() > 0 ? m_textFont.pixelSize() - 2 : 12);
        m_area->setFont(fixed);
        // A hex line is never broken: its columns stay in line.
        m_area->setLineWrapMode(QPlainTextEdit::NoWrap);
    } else {
        m_area->setFont(m_textFont);
        m_area->setLineWrapMode(m_textWrap);
    }
}

void TerminalArea::showHex(const QByteArray &bytes)
{
    // Eight bytes a line fit half a terminal window with time stamps.
    constexpr int PerLine = 8;
    static const char Digits[] = "0123456789ABCDEF";
    m_stamp.clear();
    auto lineText = [](const QByteArray &line, const QString &lineStamp) {
        QString text = lineStamp;
        text.reserve(lineStamp.size() + PerLine * 4 + 2);
        for (qsizetype i = 0; i < PerLine; ++i) {
            if (i < line.size()) {
                const auto b = uchar(line[i]);
                text += QLatin1Char(Digits[b >> 4]);
                text += QLatin1Char(Digits[b & 15]);
            } else {
                text += QStringLiteral("  ");
            }
            text += QLatin1Char(' ');
        }
        text += QLatin1Char(' ');
        for (const char c : line)
            text += (uchar(c) >= 32 && uchar(c) < 127) ? QLatin1Char(c) : QLatin1Char('.');
        return text;
    };
    QTextCursor cursor = m_area->textCursor();
    cursor.movePosition(QTextCursor::End);
    // The unfinished line shown last is written again with the new bytes.
    if (!m_hexLine.isEmpty()) {
        cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    QString text;
    text.reserve((bytes.size() / PerLine + 2) * (PerLine * 4 + 16));
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (m_hexLine.isEmpty())
            m_hexLineStamp = m_timeStamps ? stamp() : QString();
        const qsizetype take = std::min<qsizetype>(PerLine - m_hexLine.size(), bytes.size() - at);
        m_hexLine.append(bytes.constData() + at, take);
        at += take;
        text += lineText(m_hexLine, m_hexLineStamp);
        if (m_hexLine.size() == PerLine) {
            text += QLatin1Char('\n');
            m_hexLine.clear();
        }
    }
    cursor.insertText(text);
    m_area->setTextCursor(cursor);
    trimLines();
}
