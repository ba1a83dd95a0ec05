#pragma once

#include <QByteArray>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>

#include <functional>

class QPlainTextEdit;

// Makes a multi-line text field a byte terminal in both directions: typed
// characters go out as single bytes (low 8 bits of the character code, Enter as
// CR alone) and stay visible as local echo; received bytes are shown as the
// characters with the same codes. Received text is never sent back.
class TerminalArea : public QObject
{
    Q_OBJECT
public:
    using Sender = std::function<void(const QByteArray &)>;

    explicit TerminalArea(QObject *parent = nullptr);

    void setArea(QPlainTextEdit *area);
    QPlainTextEdit *area() const { return m_area; }
    void setSender(Sender sender) { m_sender = std::move(sender); }

    // Call on the area's thread. One byte acts as if typed (a backspace deletes, a CR starts a new line);
    // longer chunks are inserted at the caret, zero bytes left out.
    void showReceived(const QByteArray &bytes);
    // The same for a burst of chunks: their text is gathered and inserted in
    // one edit by flushReceived(), as if each had been shown in turn.
    void queueReceived(const QByteArray &bytes);
    void flushReceived();
    // Characters gathered and not yet inserted.
    qsizetype queuedLength() const { return m_queued.size(); }

    // Display options, both off by default; they change only what is shown.
    // Hex view: 8 bytes a line as two hex digits each, then the printable
    // characters ("." for the others). Time stamps: each received line begins
    // with the local time to the millisecond.
    void setHexView(bool on);
    bool hexView() const { return m_hexView; }
    void setTimeStamps(bool on);
    bool timeStamps() const { return m_timeStamps; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showHex(const QByteArray &bytes);
    // Drops the oldest lines beyond the cap.
    void trimLines();
    QString stamp();

    QPointer<QPlainTextEdit> m_area;
    Sender m_sender;
    bool m_lastWasCr = false;
    QString m_queued;
    // Characters on the line the queued text ends on.
    qsizetype m_column = 0;
    bool m_hexView = false;
    bool m_timeStamps = false;
    QByteArray m_hexLine;   // bytes of the hex line shown last, while it is not full
    QString m_hexLineStamp; // the time stamp that line began with
    QFont m_textFont;       // the area's font and wrapping outside hex view
    QPlainTextEdit::LineWrapMode m_textWrap = QPlainTextEdit::WidgetWidth;
    QString m_stamp; // the time stamp of the chunk being queued
};
