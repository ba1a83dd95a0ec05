#pragma once

#include "components/serialio/comm_log.h"
#include "components/serialio/zmodem_core.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

// Receives files pushed by a ZMODEM sender on a port: always armed, it claims
// the line from the sender's "rz\r" to the end of the session. Files go into
// one folder, named after the announced name without its path, never
// overwriting: data.txt arriving again becomes data0.txt, then data1.txt.
// While a file is arriving it is written under "<final name>.part"; it gets
// its name only when complete, and an aborted file is removed.
class ZmodemReceiver : public QObject, private zmodem::Host
{
    Q_OBJECT
public:
    explicit ZmodemReceiver(QObject *parent = nullptr);
    ~ZmodemReceiver() override;

    // ~/QuillmarReceived
    static QString defaultFolder();
    void setFolder(const QString &folder) { m_folder = folder; }
    QString folder() const { return m_folder; }

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeout() const { return m_timeoutMs; }
    void setRetries(int retries) { m_core.setRetryLimit(retries); }
    void setErrorLimit(int errors) { m_core.setErrorLimit(errors); }

    void setLog(CommLog *log) { m_log = log; }
    void setSender(std::function<void(const QByteArray &)> sender) { m_sender = std::move(sender); }

    // Bytes from the line; those not belonging to a transfer are appended to rest.
    void filter(const QByteArray &bytes, QByteArray *rest);
    void lineLost();
    bool active() const { return m_core.active(); }
    int errors() const { return m_core.errors(); }

signals:
    void progress(qint64 bytes);
    void fileReceived(const QString &path);

private:
    void send(const QByteArray &bytes) override;
    bool openFile(const QByteArray &announcedName, qint64 size) override;
    bool writeFile(const char *data, qsizetype size) override;
    void closeFile(bool complete) override;
    void report(const QString &entry) override;
    void armTimer();
    void timerFired();
    int currentTimeout() const;
    bool nameTaken(const QString &name) const;

    zmodem::Receiver m_core;
    QTimer m_timer;
    QElapsedTimer m_quiet; // since the last byte arrived
    int m_timeoutMs = 10000;
    QString m_folder;
    QPointer<CommLog> m_log;
    std::function<void(const QByteArray &)> m_sender;
    QFile m_file;
    QString m_finalName;
};
