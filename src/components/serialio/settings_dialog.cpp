/*
 * Builds a form of five pick lists for one port's line settings. Each entry carries its
 * QSerialPort value as item data and is pre-selected from the given settings. settings() reads the
 * picked data back into a SerialSettings, and edit() runs the dialog modally and hands the result
 * to the port only on OK.
 */
#include "components/serialio/settings_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace
{

// The entry whose data equals current is selected. An unlisted value falls back to the first
// entry, so unknown data bits, for example, show as "5" and unknown parity as "None".
QComboBox *makeCombo(QWidget *parent, const QString &name, const QList<std::pair<QString, int>> &items, int current)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    for (const auto &[text, value] : items)
        box->addItem(text, value);
    const int index = box->findData(current);
    box->setCurrentIndex(index >= 0 ? index : 0);
    return box;
}

} // namespace

SerialSettingsDialog::SerialSettingsDialog(const QString &portName, const SerialSettings &s, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SerialSettingsDialog"));
    setWindowTitle(QStringLiteral("%1 Properties").arg(portName));
    QList<std::pair<QString, int>> bauds;
    // Each rate is both the entry's text and its data.
    for (int b : {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200, 128000, 230400, 256000,
                  460800, 921600})
        bauds.append({QString::number(b), b});
    m_baud = makeCombo(this, QStringLiteral("cboBaudRate"), bauds, s.baudRate);
    // A rate outside the list, for example 250000, is appended and selected, so pressing OK keeps
    // it instead of turning it into 110.
    if (m_baud->findData(s.baudRate) < 0) {
        m_baud->addItem(QString::number(s.baudRate), s.baudRate);
        m_baud->setCurrentIndex(m_baud->count() - 1);
    }
    m_dataBits = makeCombo(this, QStringLiteral("cboDataBits"),
                           {{QStringLiteral("5"), QSerialPort::Data5},
                            {QStringLiteral("6"), QSerialPort::Data6},
                            {QStringLiteral("7"), QSerialPort::Data7},
                            {QStringLiteral("8"), QSerialPort::Data8}},
                           s.dataBits);
    m_parity = makeCombo(this, QStringLiteral("cboParity"),
                         {{QStringLiteral("None"), QSerialPort::NoParity},
                          {QStringLiteral("Even"), QSerialPort::EvenParity},
                          {QStringLiteral("Odd"), QSerialPort::OddParity},
                          {QStringLiteral("Mark"), QSerialPort::MarkParity},
                          {QStringLiteral("Space"), QSerialPort::SpaceParity}},
                         s.parity);
    m_stopBits = makeCombo(this, QStringLiteral("cboStopBits"),
                           {{QStringLiteral("1"), QSerialPort::OneStop},
                            {QStringLiteral("1.5"), QSerialPort::OneAndHalfStop},
                            {QStringLiteral("2"), QSerialPort::TwoStop}},
                           s.stopBits);
    m_flow = makeCombo(this, QStringLiteral("cboFlowControl"),
                       {{QStringLiteral("None"), QSerialPort::NoFlowControl},
                        {QStringLiteral("Hardware"), QSerialPort::HardwareControl},
                        {QStringLiteral("Xon / Xoff"), QSerialPort::SoftwareControl}},
                       s.flowControl);

    // The rows appear in the order they are added, with the OK and Cancel buttons last.
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Bits per second:"), m_baud);
    form->addRow(QStringLiteral("Data bits:"), m_dataBits);
    form->addRow(QStringLiteral("Parity:"), m_parity);
    form->addRow(QStringLiteral("Stop bits:"), m_stopBits);
    form->addRow(QStringLiteral("Flow control:"), m_flow);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

SerialSettings SerialSettingsDialog::settings() const
{
    SerialSettings s;
    // Each value is the data of the current entry cast back to its enum; an entry's text plays no
    // part here.
    s.baudRate = m_baud->currentData().toInt();
    s.dataBits = QSerialPort::DataBits(m_dataBits->currentData().toInt());
    s.parity = QSerialPort::Parity(m_parity->currentData().toInt());
    s.stopBits = QSerialPort::StopBits(m_stopBits->currentData().toInt());
    s.flowControl = QSerialPort::FlowControl(m_flow->currentData().toInt());
    return s;
}

bool SerialSettingsDialog::edit(SerialPort *port, QWidget *parent)
{
    // The dialog lives on the stack for one modal run. Cancel, or closing the window, leaves the
    // port's settings untouched.
    SerialSettingsDialog dialog(port->portName(), port->settings(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // setSettings applies the values at once to an open port, otherwise at its next open.
    port->setSettings(dialog.settings());
    return true;
}
