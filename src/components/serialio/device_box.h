#pragma once

#include <QComboBox>
#include <QPointer>

class SerialPort;

// Pick-only list of the system's serial ports, each "name (description)",
// linked to a port: the entry of the port's device is selected, and picking
// another entry moves the port there (closing and reopening it when open).
class SerialDeviceBox : public QComboBox
{
    Q_OBJECT
public:
    explicit SerialDeviceBox(QWidget *parent = nullptr);

    void setPort(SerialPort *port);
    void reload();
    // Marks the entry of the port's device (none when it is not listed).
    void selectCurrent();

signals:
    // After the port was switched by the user's pick.
    void portSwitched();

private:
    void picked(int index);

    QPointer<SerialPort> m_port;
};

// Tells when serial devices come or go: a udev monitor on the tty subsystem
// where udev runs, otherwise a periodic comparison of the port list.
class SerialDeviceWatch : public QObject
{
    Q_OBJECT
public:
    static SerialDeviceWatch &instance();

signals:
    void devicesChanged();

private:
    SerialDeviceWatch();
    void poll();
    QStringList m_known;
};
