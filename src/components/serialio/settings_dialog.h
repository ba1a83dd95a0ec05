#pragma once

#include "components/serialio/serial_port.h"

#include <QDialog>

class QComboBox;

// The port settings dialog: baud rate, data bits, parity, stop bits and flow
// control for one port, pre-filled with its current settings.
class SerialSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    SerialSettingsDialog(const QString &portName, const SerialSettings &settings, QWidget *parent = nullptr);
    SerialSettings settings() const;

    // Shows the dialog for a port; on OK the settings go to the port (applied at
    // once when it is open). Returns whether OK was pressed.
    static bool edit(SerialPort *port, QWidget *parent);

private:
    QComboBox *m_baud;
    QComboBox *m_dataBits;
    QComboBox *m_parity;
    QComboBox *m_stopBits;
    QComboBox *m_flow;
};
