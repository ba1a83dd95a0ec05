#pragma once

#include <QObject>
#include <QPointer>
#include <QSerialPort>
#include <QString>

#include "components/serialio/comm_log.h"
#include "components/serialio/zmodem_receiver.h"

class QPlainTextEdit;
class TerminalArea;

// Line settings of a serial port; the defaults are 9600 8N1 without flow control.
struct SerialSettings {
    qint32 baudRate = 9600;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    QSerialPort::FlowControl flowControl = QSerialPort::NoFlowControl;
    bool operator==(const SerialSettings &) const = default;
};

// A serial port opened and closed by its open state. Received bytes pass the
// ZMODEM receiver first; what it does not claim goes to the terminal area. All
// delivery happens on the thread that owns the port (the user-interface thread).
class SerialPort : public QObject
{
    Q_OBJECT
public:
    // Driver queue size.
    static constexpr qint64 QueueSize = 4096;

    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    // "COM1"/"COM2" (the first and second serial device the system lists),
    // a device name such as "ttyUSB0", or a full device path.
    void setPortName(const QString &name);
    QString portName() const { return m_name; }
    // The device path the name stands for (empty when COMn has no device).
    QString devicePath() const;
    static QString devicePathOf(const QString &name);

    // Opening failures throw QuillmarError "Device "<name>" Open Error !!!" CR
    // and the system's reason, after a fatal log entry.
    void setOpen(bool open);
    bool isOpen() const;
    // Closes an open port, changes the name, and opens the new one.
    void switchPort(const QString &name);

    SerialSettings settings() const { return m_settings; }
    void setSettings(const SerialSettings &settings);

    // Nothing when closed or empty.
    void send(const QByteArray &bytes);

    void setTerminal(QPlainTextEdit *area);
    TerminalArea *terminal() const { return m_terminal; }
    void setLog(CommLog *log);
    CommLog *log() const;
    void setZmodem(ZmodemReceiver *receiver);

signals:
    void openChanged(bool open);
    // Bytes that reached the terminal (not claimed by ZMODEM).
    void received(const QByteArray &bytes);

private:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    void applySettings();
    void closePort(const QString &entry);

    QSerialPort *m_port;
    QString m_name;
    QString m_openPath;
    SerialSettings m_settings;
    QPointer<CommLog> m_log;
    QPointer<ZmodemReceiver> m_zmodem;
    TerminalArea *m_terminal;
};
