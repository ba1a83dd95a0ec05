/*
 * Drives one serial device through QSerialPort. A port name is turned into a device path, checked
 * against a process-wide list of devices already held, set up with the stored line settings and
 * opened, and each open, close and failure goes to the optional log. Reading runs from readyRead:
 * each chunk goes to the ZMODEM receiver when one is set, and the bytes it leaves go to the
 * terminal area and out through received. Typed bytes and the receiver's replies both leave
 * through send. Driver errors are logged, and a lost device closes the port through the same path
 * as a user close.
 */
#include "components/serialio/serial_port.h"

#include "common/errors.h"
#include "components/serialio/comm_log.h"
#include "components/serialio/terminal_area.h"
#include "components/serialio/zmodem_receiver.h"

#include <QCollator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSet>

#include <algorithm>

namespace
{

// Devices this program holds open. The driver's exclusive mode does not stop
// a privileged process from opening a port twice, so we keep our own list.
QSet<QString> &devicesInUse()
{
    // One set is shared by every SerialPort in the process. It holds canonical paths, inserted on
    // a successful open and removed on each close and in the destructor.
    static QSet<QString> set;
    return set;
}

// Resolves links to the device they point to, so two names of one device collide in the set. A
// path that does not exist gives an empty canonical path and is kept as written.
QString canonical(const QString &path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? path : c;
}

} // namespace

SerialPort::SerialPort(QObject *parent)
    : QObject(parent), m_port(new QSerialPort(this)), m_terminal(new TerminalArea(this))
{
    // Qt reads at most 32 KiB per notification and every notification is drained
    // at once, so its buffer stays bounded without a further limit.
    m_port->setReadBufferSize(0);
    // Keys typed into the terminal area leave through send, so its closed-port and queue checks
    // apply to them.
    m_terminal->setSender([this](const QByteArray &bytes) { send(bytes); });
    connect(m_port, &QSerialPort::readyRead, this, [this] { runGuarded([this] { onReadyRead(); }); });
    connect(m_port, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError e) { runGuarded([this, e] { onError(e); }); });
}

SerialPort::~SerialPort()
{
    // Only the device list is updated here: there is no log entry and no openChanged signal,
    // unlike closePort.
    if (m_port->isOpen()) {
        devicesInUse().remove(m_openPath);
        m_port->close();
    }
}

void SerialPort::setPortName(const QString &name)
{
    // The name is only stored, so an open port stays on its old device until it is closed and
    // opened again; switchPort does both.
    m_name = name;
}

QString SerialPort::devicePathOf(const QString &name)
{
    // COMn counts from 1 and matches in any case, so "com2" works. COM0 does not match and is
    // treated as a device name.
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto match = com.match(name);
    if (match.hasMatch()) {
        QStringList paths;
        for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
            paths << info.systemLocation();
        // ttyS9 before ttyS10, ttyUSB0 before ttyUSB1.
        QCollator order;
        order.setNumericMode(true);
        // Example: the listed /dev/ttyS10, /dev/ttyUSB0, /dev/ttyS0 and /dev/ttyS9 sort to ttyS0,
        // ttyS9, ttyS10, ttyUSB0. COM3 is then /dev/ttyS10, and COM5, beyond the four, gives an
        // empty path.
        std::sort(paths.begin(), paths.end(), order);
        const int n = match.captured(1).toInt();
        return n <= paths.size() ? paths[n - 1] : QString();
    }
    // Example: "ttyUSB0" becomes /dev/ttyUSB0, while "/dev/pts/3" is kept as given.
    if (name.startsWith(QLatin1Char('/')))
        return name;
    return QStringLiteral("/dev/") + name;
}

QString SerialPort::devicePath() const
{
    return devicePathOf(m_name);
}

bool SerialPort::isOpen() const
{
    return m_port->isOpen();
}

void SerialPort::setOpen(bool open)
{
    if (open == isOpen())
        return;
    if (!open) {
        closePort(QStringLiteral("Port %1 closed").arg(m_name));
        return;
    }
    const QString path = devicePath();
    QString reason;
    if (path.isEmpty()) {
        reason = QStringLiteral("No such device");
    } else if (devicesInUse().contains(canonical(path))) {
        reason = QStringLiteral("Device or resource busy");
    } else {
        m_port->setPortName(path);
        // The settings go to the port before opening and again once it is open.
        applySettings();
        if (m_port->open(QIODevice::ReadWrite)) {
            m_openPath = canonical(path);
            devicesInUse().insert(m_openPath);
            applySettings();
            m_port->clearError();
            if (m_log)
                m_log->simple(path == m_name ? QStringLiteral("Port %1 opened").arg(m_name)
                                             : QStringLiteral("Port %1 opened (%2)").arg(m_name, path));
            emit openChanged(true);
            return;
        }
        reason = m_port->errorString();
    }
    // All three failures (no device, busy, or the driver's refusal) end here: the message is
    // logged as fatal and then thrown.
    const QString message = QStringLiteral("Device \"%1\" Open Error !!!").arg(m_name) + QLatin1Char('\r') + reason;
    if (m_log)
        m_log->fatal(message);
    throw QuillmarError(message);
}

void SerialPort::closePort(const QString &entry)
{
    if (!m_port->isOpen())
        return;
    // The receiver is told the line is lost before the device closes.
    if (m_zmodem)
        m_zmodem->lineLost();
    devicesInUse().remove(m_openPath);
    m_openPath.clear();
    m_port->close();
    if (m_log)
        m_log->simple(entry);
    emit openChanged(false);
}

void SerialPort::switchPort(const QString &name)
{
    const bool wasOpen = isOpen();
    // If reopening throws, the port stays closed under the new name.
    setOpen(false);
    m_name = name;
    if (wasOpen)
        setOpen(true);
}

void SerialPort::setSettings(const SerialSettings &settings)
{
    m_settings = settings;
    // A closed port takes the settings when it is next opened.
    if (isOpen())
        applySettings();
}

void SerialPort::applySettings()
{
    m_port->setBaudRate(m_settings.baudRate);
    m_port->setDataBits(m_settings.dataBits);
    m_port->setParity(m_settings.parity);
    m_port->setStopBits(m_settings.stopBits);
    m_port->setFlowControl(m_settings.flowControl);
}

void SerialPort::send(const QByteArray &bytes)
{
    if (bytes.isEmpty() || !isOpen())
        return;
    // A device that stops taking data (flow control held) must not make us
    // queue without end: beyond the driver's queue the bytes are dropped.
    if (m_port->bytesToWrite() > 64 * QueueSize) {
        // The limit is 64 × 4096 = 262144 bytes already waiting. The new chunk is dropped whole,
        // never split, and only a detail log entry records it.
        if (m_log)
            m_log->detail(QStringLiteral("Port %1: send queue full, %2 bytes dropped").arg(m_name).arg(bytes.size()));
        return;
    }
    m_port->write(bytes);
    if (m_log && m_log->shows(CommLog::Debug))
        m_log->debug(QStringLiteral("Sent %1 bytes").arg(bytes.size()));
}

void SerialPort::setLog(CommLog *log)
{
    m_log = log;
}
CommLog *SerialPort::log() const
{
    return m_log;
}

void SerialPort::setTerminal(QPlainTextEdit *area)
{
    m_terminal->setArea(area);
}

void SerialPort::setZmodem(ZmodemReceiver *receiver)
{
    m_zmodem = receiver;
    // The receiver's replies share send with the terminal, so they are dropped too while the port
    // is closed or its queue is full.
    if (receiver)
        receiver->setSender([this](const QByteArray &bytes) { send(bytes); });
}

void SerialPort::onReadyRead()
{
    // isOpen is checked again each round because handling a chunk can close the port. readAll
    // takes everything buffered at that moment.
    while (m_port->isOpen() && m_port->bytesAvailable() > 0) {
        const QByteArray chunk = m_port->readAll();
        if (chunk.isEmpty())
            break;
        if (m_log && m_log->shows(CommLog::Debug))
            m_log->debug(QStringLiteral("Received %1 bytes").arg(chunk.size()));
        QByteArray rest;
        // With a receiver set, only the bytes it does not claim reach the terminal. An empty rest
        // shows and emits nothing.
        if (m_zmodem)
            m_zmodem->filter(chunk, &rest);
        else
            rest = chunk;
        if (!rest.isEmpty()) {
            m_terminal->showReceived(rest);
            emit received(rest);
        }
    }
}

void SerialPort::onError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError)
        return;
    if (!m_port->isOpen())
        return; // open failures are reported by setOpen
    const QString text = m_port->errorString();
    // The error is cleared after its text is taken, so the port's error state is NoError again.
    m_port->clearError();
    if (m_log)
        m_log->simple(QStringLiteral("Port %1: communication error %2: %3").arg(m_name).arg(int(error)).arg(text));
    // A device that vanished (adapter unplugged, pty peer closed) keeps
    // signalling; close it rather than spin on it.
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError)
        closePort(QStringLiteral("Port %1 closed: device lost").arg(m_name));
}
