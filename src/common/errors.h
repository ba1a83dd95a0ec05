#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <string>

// The one error type of the program. It carries the exact text the user sees;
// an error raised while handling another keeps that one as its inner error, and
// the default error box shows the innermost message.
class QuillmarError : public std::exception {
public:
    explicit QuillmarError(QString message, std::shared_ptr<const QuillmarError> inner = {});
    const QString &message() const { return m_message; }
    const QuillmarError *inner() const { return m_inner.get(); }
    const QString &innermostMessage() const;
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::shared_ptr<const QuillmarError> m_inner;
    std::string m_utf8;
};

// The application title: task-bar text and caption of the default error box.
QString applicationTitle();
void setApplicationTitle(const QString &title);

// The text of the default error box: a full stop is appended when the last
// character's code is greater than that of ".".
QString errorBoxText(const QString &message);

// Shows the default error box (caption the application title, stop icon, "OK").
void showDefaultErrorBox(const QString &message);

// Runs a handler entered from Qt (slot, event, timer). No exception may unwind
// through Qt's frames, so everything is caught here and shown in the default
// error box; the program then goes on with whatever the handler had written.
void runGuarded(const std::function<void()> &handler);

// Connects a Qt signal to a handler that runs through the guard.
template <typename Sender, typename Signal, typename Handler>
auto connectGuarded(Sender *sender, Signal signal, QObject *context, Handler handler)
{
    return QObject::connect(sender, signal, context, [handler](auto &&...) { runGuarded(handler); });
}
