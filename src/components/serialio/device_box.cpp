/*
 * Lists the serial ports the system reports in a combo box, and keeps it on the device that the
 * attached SerialPort uses. A user's pick switches that port and emits portSwitched().
 * SerialDeviceWatch is a single shared object that emits devicesChanged() when tty devices are
 * added or removed. It listens to udev when the udev daemon runs, and otherwise compares the port
 * list every two seconds.
 */
#include "components/serialio/device_box.h"

#include "common/errors.h"
#include "components/serialio/serial_port.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QSocketNotifier>
#include <QTimer>

#ifdef QUILLMAR_HAVE_UDEV
#include <libudev.h>
#endif

SerialDeviceBox::SerialDeviceBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    // activated fires only on a user's choice, not on setCurrentIndex(), so selectCurrent() never
    // switches the port.
    connect(this, &QComboBox::activated, this, [this](int index) { runGuarded([this, index] { picked(index); }); });
}

void SerialDeviceBox::setPort(SerialPort *port)
{
    m_port = port;
    // Selection follows the port as it opens and closes.
    connect(port, &SerialPort::openChanged, this, &SerialDeviceBox::selectCurrent);
}

void SerialDeviceBox::reload()
{
    clear();
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        QString text = info.portName();
        if (!info.description().isEmpty())
            text += QStringLiteral(" (%1)").arg(info.description());
        addItem(text, info.systemLocation());
    }
    selectCurrent();
}

void SerialDeviceBox::selectCurrent()
{
    // Canonical paths let a symbolic link to a device match its listed location. A missing port or
    // device leaves the box with no selection.
    const QString current = m_port ? QFileInfo(m_port->devicePath()).canonicalFilePath() : QString();
    int selected = -1;
    for (int i = 0; i < count() && !current.isEmpty(); ++i)
        if (QFileInfo(itemData(i).toString()).canonicalFilePath() == current)
            selected = i;
    setCurrentIndex(selected);
}

void SerialDeviceBox::picked(int index)
{
    if (!m_port || index < 0)
        return;
    m_port->switchPort(itemData(index).toString());
    emit portSwitched();
}

SerialDeviceWatch &SerialDeviceWatch::instance()
{
    // Its parent is the application object.
    static SerialDeviceWatch *watch = new SerialDeviceWatch; // lives until the program ends
    return *watch;
}

SerialDeviceWatch::SerialDeviceWatch() : QObject(QCoreApplication::instance())
{
#ifdef QUILLMAR_HAVE_UDEV
    // Without a running udev daemon the monitor would never hear anything.
    if (QFileInfo::exists(QStringLiteral("/run/udev/control"))) {
        if (udev *u = udev_new()) {
            if (udev_monitor *monitor = udev_monitor_new_from_netlink(u, "udev")) {
                udev_monitor_filter_add_match_subsystem_devtype(monitor, "tty", nullptr);
                if (udev_monitor_enable_receiving(monitor) >= 0) {
                    auto *notifier = new QSocketNotifier(udev_monitor_get_fd(monitor), QSocketNotifier::Read, this);
                    connect(notifier, &QSocketNotifier::activated, this, [this, monitor] {
                        bool changed = false;
                        // All queued events are drained on each notification. Only add and remove
                        // count as changes; other actions are ignored.
                        while (udev_device *dev = udev_monitor_receive_device(monitor)) {
                            const char *action = udev_device_get_action(dev);
                            changed =
                                changed || (action && (qstrcmp(action, "add") == 0 || qstrcmp(action, "remove") == 0));
                            udev_device_unref(dev);
                        }
                        if (changed)
                            emit devicesChanged();
                    });
                    // On success no polling is set up.
                    return; // monitor and context stay alive with the program
                }
                udev_monitor_unref(monitor);
            }
            udev_unref(u);
        }
    }
#endif
    // Seeds the known list so that the first poll reports only real changes.
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        m_known << info.systemLocation();
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &SerialDeviceWatch::poll);
    timer->start(2000);
}

void SerialDeviceWatch::poll()
{
    QStringList now;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        now << info.systemLocation();
    // The comparison is order-sensitive, so a reordered list also emits.
    if (now != m_known) {
        m_known = now;
        emit devicesChanged();
    }
}
