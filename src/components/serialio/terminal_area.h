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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QPlainTextEdit> m_area;
    Sender m_sender;
    bool m_lastWasCr = false;
    QString m_queued;
    // Characters on the line the queued text ends on.
    qsizetype m_column = 0;
};
