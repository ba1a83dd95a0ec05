/*
 * A two-channel serial terminal window: each channel has its own CommLog, SerialPort,
 * ZmodemReceiver and repeat timer plus the widgets of one column, all kept together in a Channel
 * in m_ch. The per-channel handlers only pick their Channel and pass it to shared helpers; repeat
 * sending is driven by repeatEnabled and intervalMs through updateTimer. ZMODEM progress fills a
 * transfer row below the receive area, and a context menu on that area switches hex view and time
 * stamps and starts or stops capturing received bytes to a file. Ports are listed and watched only
 * from the first time the window is shown.
 */
#include "comms/terminal_window.h"

#include "common/ansi_text_file.h"
#include "common/dialogs.h"
#include "common/errors.h"
#include "common/field_write.h"
#include "common/number_text.h"
#include "common/window_support.h"
#include "components/serialio/capture_file.h"
#include "components/serialio/comm_log.h"
#include "components/serialio/device_box.h"
#include "components/serialio/serial_port.h"
#include "components/serialio/settings_dialog.h"
#include "components/serialio/terminal_area.h"
#include "components/serialio/zmodem_receiver.h"
#include "components/updown/updown.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextOption>
#include <QTimer>
#include <QVBoxLayout>

TMarvo_terminal *Marvo_terminal = nullptr;

// Object names and captions for one channel's widgets and parts, looked up from the two-entry
// table in the constructor.
struct TMarvo_terminal::Names {
    const char *number, *numberText, *active, *activeText, *deviceBox, *cfg, *receiving, *clearReceive, *receive,
        *statusLabel, *clearStatus, *status, *transmitting, *transmittingText, *hint, *prompt, *sendText, *send, *stop,
        *append, *continuous, *continuousText, *intervalLabel, *interval, *spin, *timer, *port, *zmodem, *log;
};

namespace
{

QLabel *heading(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(pixelFont(QStringLiteral("Tahoma"), 13, true));
    label->setStyleSheet(QStringLiteral("color: navy"));
    return label;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TMarvo_terminal::TMarvo_terminal(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Marvo_terminal"));
    setWindowTitle(QStringLiteral("Marvo Terminal (COM Test)"));
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 10));

    // Entry 0 is channel 1 and entry 1 is channel 2; the captions of each channel come from here
    // as written.
    static const Names names[2] = {
        {
            .number = "Label5",
            .numberText = "1",
            .active = "chkActive1",
            .activeText = "Active",
            .deviceBox = "nrDeviceBox1",
            .cfg = "Button1",
            .receiving = "Label1",
            .clearReceive = "COM1Clear",
            .receive = "Memo1",
            .statusLabel = "Label3",
            .clearStatus = "Button4",
            .status = "Memo2",
            .transmitting = "Label10",
            .transmittingText = "Transmitting",
            .hint = "Label12",
            .prompt = "Label15",
            .sendText = "edt1Send",
            .send = "btn1Send",
            .stop = "btnBreak1",
            .append = "ckbAppend1",
            .continuous = "ckbContinuous1",
            .continuousText = "Continuosly transmitting",
            .intervalLabel = "Label7",
            .interval = "Edit3",
            .spin = "UpDown1",
            .timer = "Timer1",
            .port = "nrComm1",
            .zmodem = "nrZModem1",
            .log = "nrLogFile1",
        },
        {
            .number = "Label6",
            .numberText = "2",
            .active = "ChkActive2",
            .activeText = "Active",
            .deviceBox = "nrDeviceBox2",
            .cfg = "Button2",
            .receiving = "Label2",
            .clearReceive = "Button3",
            .receive = "Memo3",
            .statusLabel = "Label4",
            .clearStatus = "Button5",
            .status = "Memo4",
            .transmitting = "Label11",
            .transmittingText = "transmitting",
            .hint = "Label13",
            .prompt = "Label9",
            .sendText = "edt2Send",
            .send = "btn2Send",
            .stop = "btnBreak2",
            .append = "ckbAppend2",
            .continuous = "ckbContinuous2",
            .continuousText = "Continously transmitting",
            .intervalLabel = "Label8",
            .interval = "Edit1",
            .spin = "UpDown2",
            .timer = "Timer2",
            .port = "nrComm2",
            .zmodem = "nrZModem2",
            .log = "nrLogFile2",
        },
    };

    // The non-widget parts come first, the log before the port and the receiver because both are
    // given it, and the receiver before the port is told to use it.
    for (int i = 0; i < 2; ++i) {
        Channel &c = m_ch[i];
        const Names &n = names[i];
        c.log = new CommLog(this);
        c.log->setObjectName(QString::fromLatin1(n.log));
        c.log->setShownLevel(CommLog::Detail);
        c.log->setFileLimit(2048);
        c.port = new SerialPort(this);
        c.port->setObjectName(QString::fromLatin1(n.port));
        c.port->setPortName(i == 0 ? QStringLiteral("COM1") : QStringLiteral("COM2"));
        c.port->setLog(c.log);
        c.zmodem = new ZmodemReceiver(this);
        c.zmodem->setObjectName(QString::fromLatin1(n.zmodem));
        c.zmodem->setLog(c.log);
        c.port->setZmodem(c.zmodem);
        c.timer = new QTimer(this);
        c.timer->setObjectName(QString::fromLatin1(n.timer));
        // The timer stays stopped until continuous sending is switched on; updateTimer then sets
        // the interval actually used.
        c.timer->setInterval(500);
    }

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(buildTop(m_ch[i], names[i]), 0, i);
        grid->addWidget(buildTransmit(m_ch[i], names[i]), 1, i);
    }
    // Only the top row takes extra height; the transmit panels have a fixed height.
    grid->setRowStretch(0, 1);

    // Done after building, because the receive area, status area and device box exist only once
    // buildTop has run.
    for (int i = 0; i < 2; ++i) {
        Channel &c = m_ch[i];
        c.port->setTerminal(c.receive);
        c.log->setOutput(c.status);
        c.deviceBox->setPort(c.port);
    }

    auto &a = m_ch[0];
    auto &b = m_ch[1];
    field::onChange(a.active, [this] { chkActive1Click(); });
    field::onChange(b.active, [this] { ChkActive2Click(); });
    connectGuarded(a.cfg, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(b.cfg, &QPushButton::clicked, this, [this] { Button2Click(); });
    connectGuarded(a.clearReceive, &QPushButton::clicked, this, [this] { COM1ClearClick(); });
    connectGuarded(b.clearReceive, &QPushButton::clicked, this, [this] { Button3Click(); });
    connectGuarded(a.clearStatus, &QPushButton::clicked, this, [this] { Button4Click(); });
    connectGuarded(b.clearStatus, &QPushButton::clicked, this, [this] { Button5Click(); });
    connectGuarded(a.deviceBox, &SerialDeviceBox::portSwitched, this, [this] { nrDeviceBox1Change(); });
    connectGuarded(b.deviceBox, &SerialDeviceBox::portSwitched, this, [this] { nrDeviceBox2Change(); });
    connectGuarded(a.send, &QPushButton::clicked, this, [this] { btn1SendClick(); });
    connectGuarded(b.send, &QPushButton::clicked, this, [this] { btn2SendClick(); });
    connectGuarded(a.timer, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connectGuarded(b.timer, &QTimer::timeout, this, [this] { Timer2Timer(); });
    field::onChange(a.continuous, [this] { ckbContinuous1Click(); });
    field::onChange(b.continuous, [this] { ckbContinuous2Click(); });
    connectGuarded(a.stop, &QPushButton::clicked, this, [this] { btnBreak1Click(); });
    connectGuarded(b.stop, &QPushButton::clicked, this, [this] { btnBreak2Click(); });
    field::onChange(a.interval, [this] { Edit3Change(); });
    field::onChange(b.interval, [this] { Edit1Change(); });
    for (int i = 0; i < 2; ++i) {
        Channel &c = m_ch[i];
        ZmodemReceiver *z = c.zmodem;
        // The receiver is passed along so one handler can find the channel it belongs to.
        connectGuarded(z, &ZmodemReceiver::progress, this, [this, z] { nrZModem1Progress(z); });
        connectGuarded(z, &ZmodemReceiver::fileStarted, this, [this, &c] {
            // Restarts the elapsed time shown for the new file, and shows the row at once without
            // waiting for the throttle.
            c.fileClock.start();
            showTransfer(c, true);
        });
        connectGuarded(z, &ZmodemReceiver::sessionEnded, this, [this, &c] { transferEnded(c); });
        connectGuarded(c.transferCancel, &QPushButton::clicked, this, [z] { z->cancel(); });
        // Run after the port has its receive area, because the menu's view switches act on the
        // port's terminal.
        buildReceiveMenu(c, i + 1);
    }

    resize(856, 505);
    centreOn(this, nullptr);
}

// One column: a header row, the receive area taking the spare height, the hidden transfer row,
// then the status heading and the status area.
QWidget *TMarvo_terminal::buildTop(Channel &c, const Names &n)
{
    auto *column = new QWidget(this);
    auto *v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);

    auto *row = new QHBoxLayout;
    auto *number = new QLabel(QString::fromLatin1(n.numberText), column);
    number->setObjectName(QString::fromLatin1(n.number));
    number->setFont(pixelFont(QStringLiteral("Tahoma"), 21, true));
    number->setStyleSheet(QStringLiteral("color: blue"));
    row->addWidget(number);
    c.active = new QCheckBox(QString::fromLatin1(n.activeText), column);
    c.active->setObjectName(QString::fromLatin1(n.active));
    row->addWidget(c.active);
    c.deviceBox = new SerialDeviceBox(column);
    c.deviceBox->setObjectName(QString::fromLatin1(n.deviceBox));
    // The device box takes the spare width of the header row.
    row->addWidget(c.deviceBox, 1);
    c.cfg = button(QString::fromLatin1(n.cfg), QStringLiteral("Cfg"), column);
    c.cfg->setFixedWidth(40);
    row->addWidget(c.cfg);
    row->addSpacing(6);
    row->addWidget(heading(QString::fromLatin1(n.receiving), QStringLiteral("Receiving"), column));
    c.clearReceive = button(QString::fromLatin1(n.clearReceive), QStringLiteral("COM Clear"), column);
    row->addWidget(c.clearReceive);
    v->addLayout(row);

    c.receive = new QPlainTextEdit(column);
    c.receive->setObjectName(QString::fromLatin1(n.receive));
    c.receive->setFont(pixelFont(QStringLiteral("Tahoma"), 15));
    v->addWidget(c.receive, 1);

    // Shown only while a ZMODEM file arrives, and then with the outcome.
    c.transfer = new QWidget(column);
    c.transfer->setObjectName(QStringLiteral("Transfer") + QString::fromLatin1(n.numberText));
    auto *transferRow = new QHBoxLayout(c.transfer);
    transferRow->setContentsMargins(0, 0, 0, 0);
    c.transferBar = new QProgressBar(c.transfer);
    c.transferBar->setObjectName(QStringLiteral("TransferBar") + QString::fromLatin1(n.numberText));
    // Progress is kept in thousandths of the file so large files fit the bar's int range.
    c.transferBar->setRange(0, 1000);
    c.transferBar->setTextVisible(false);
    c.transferBar->setFixedSize(80, 14);
    transferRow->addWidget(c.transferBar);
    c.transferText = new QLabel(c.transfer);
    c.transferText->setObjectName(QStringLiteral("TransferText") + QString::fromLatin1(n.numberText));
    // A long name must not widen the column.
    c.transferText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    transferRow->addWidget(c.transferText, 1);
    c.transferCancel = button(QStringLiteral("TransferCancel") + QString::fromLatin1(n.numberText),
                              QStringLiteral("Cancel"), c.transfer);
    transferRow->addWidget(c.transferCancel);
    // Stays hidden until a file starts; afterwards it remains shown with the last outcome.
    c.transfer->hide();
    v->addWidget(c.transfer);

    auto *strip = new QHBoxLayout;
    strip->addWidget(heading(QString::fromLatin1(n.statusLabel), QStringLiteral("COM Port Status"), column));
    strip->addStretch(1);
    c.clearStatus = button(QString::fromLatin1(n.clearStatus), QStringLiteral("Status Clear"), column);
    strip->addWidget(c.clearStatus);
    v->addLayout(strip);

    c.status = new QPlainTextEdit(column);
    c.status->setObjectName(QString::fromLatin1(n.status));
    c.status->setReadOnly(true);
    // Only the newest 1000 lines of status are kept.
    c.status->setMaximumBlockCount(1000);
    c.status->setFixedHeight(86);
    QTextOption centred = c.status->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    c.status->document()->setDefaultTextOption(centred);
    QPalette menu = c.status->palette();
    // The status area takes the button colour as its background instead of the usual edit colour.
    menu.setColor(QPalette::Base, menu.color(QPalette::Button));
    c.status->setPalette(menu);
    v->addWidget(c.status);
    return column;
}

// A fixed-height panel with the text to send, Send and Break, the line-end option and the repeat
// settings.
QWidget *TMarvo_terminal::buildTransmit(Channel &c, const Names &n)
{
    auto *panel = new QWidget(this);
    panel->setFixedHeight(149);
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(4, 2, 4, 2);
    v->setSpacing(3);

    auto *head = new QHBoxLayout;
    head->addWidget(heading(QString::fromLatin1(n.transmitting), QString::fromLatin1(n.transmittingText), panel));
    auto *hint = new QLabel(QStringLiteral("(Send an ascii text string)"), panel);
    hint->setObjectName(QString::fromLatin1(n.hint));
    head->addWidget(hint);
    head->addStretch(1);
    v->addLayout(head);

    auto *prompt = new QLabel(QStringLiteral("Type in the text:"), panel);
    prompt->setObjectName(QString::fromLatin1(n.prompt));
    v->addWidget(prompt);

    auto *sendRow = new QHBoxLayout;
    c.sendText = new QLineEdit(panel);
    c.sendText->setObjectName(QString::fromLatin1(n.sendText));
    sendRow->addWidget(c.sendText, 1);
    c.send = button(QString::fromLatin1(n.send), QStringLiteral("Send"), panel);
    sendRow->addWidget(c.send);
    c.stop = button(QString::fromLatin1(n.stop), QStringLiteral("Break"), panel);
    // Break is enabled only while continuous sending is switched on.
    c.stop->setEnabled(false);
    sendRow->addWidget(c.stop);
    v->addLayout(sendRow);

    c.append = new QCheckBox(QStringLiteral("Append <LF><CR>"), panel);
    c.append->setObjectName(QString::fromLatin1(n.append));
    // Line end is added by default.
    c.append->setChecked(true);
    v->addWidget(c.append);

    auto *repeatRow = new QHBoxLayout;
    c.continuous = new QCheckBox(QString::fromLatin1(n.continuousText), panel);
    c.continuous->setObjectName(QString::fromLatin1(n.continuous));
    repeatRow->addWidget(c.continuous);
    repeatRow->addStretch(1);
    auto *intervalLabel = new QLabel(QStringLiteral("Transmission interval (ms)"), panel);
    intervalLabel->setObjectName(QString::fromLatin1(n.intervalLabel));
    repeatRow->addWidget(intervalLabel);
    c.interval = new QLineEdit(QStringLiteral("500"), panel);
    c.interval->setObjectName(QString::fromLatin1(n.interval));
    c.interval->setFixedWidth(64);
    repeatRow->addWidget(c.interval);
    repeatRow->addSpacing(18);
    v->addLayout(repeatRow);
    v->addStretch(1);

    c.spin = new UpDown(panel);
    c.spin->setObjectName(QString::fromLatin1(n.spin));
    // The spinner works on the interval field: 0 to 2000 in steps of 50, starting at 500 like the
    // field's text.
    c.spin->setAssociate(c.interval);
    c.spin->setRange(0, 2000);
    c.spin->setIncrement(50);
    c.spin->setPosition(500);
    return panel;
}

// ---- handlers --------------------------------------------------------------

void TMarvo_terminal::setOpenFromBox(Channel &c)
{
    // The port follows the check box: checked opens it, unchecked closes it.
    c.port->setOpen(c.active->isChecked());
}
void TMarvo_terminal::chkActive1Click()
{
    setOpenFromBox(m_ch[0]);
}
void TMarvo_terminal::ChkActive2Click()
{
    setOpenFromBox(m_ch[1]);
}

void TMarvo_terminal::Button1Click()
{
    SerialSettingsDialog::edit(m_ch[0].port, this);
}
void TMarvo_terminal::Button2Click()
{
    SerialSettingsDialog::edit(m_ch[1].port, this);
}

void TMarvo_terminal::COM1ClearClick()
{
    m_ch[0].receive->clear();
}
void TMarvo_terminal::Button3Click()
{
    m_ch[1].receive->clear();
}
void TMarvo_terminal::Button4Click()
{
    m_ch[0].status->clear();
}
void TMarvo_terminal::Button5Click()
{
    m_ch[1].status->clear();
}

void TMarvo_terminal::nrDeviceBox1Change()
{
    // Picking another device clears what the previous one left in both areas.
    m_ch[0].receive->clear();
    m_ch[0].status->clear();
}

void TMarvo_terminal::nrDeviceBox2Change()
{
    m_ch[1].receive->clear();
    m_ch[1].status->clear();
}

void TMarvo_terminal::sendOnce(Channel &c)
{
    // CR then LF, whatever the order the box's caption shows.
    QString text = c.sendText->text();
    if (c.append->isChecked())
        text += QStringLiteral("\r\n");
    // The line-end text is added before encoding, so it goes out with the same single send.
    c.port->send(ansi::encode(text));
}

void TMarvo_terminal::btn1SendClick()
{
    sendOnce(m_ch[0]);
}
void TMarvo_terminal::btn2SendClick()
{
    sendOnce(m_ch[1]);
}
void TMarvo_terminal::Timer1Timer()
{
    sendOnce(m_ch[0]);
}
void TMarvo_terminal::Timer2Timer()
{
    sendOnce(m_ch[1]);
}

void TMarvo_terminal::updateTimer(Channel &c)
{
    // A zero or negative interval stops the timer even while repeating is on; repeatEnabled stays
    // set, so a later positive interval starts it again.
    if (c.repeatEnabled && c.intervalMs > 0) {
        // Restarted only when stopped or when the interval differs; e.g. 500 changed to 750
        // restarts at 750, while writing 500 again leaves the running timer untouched.
        if (!c.timer->isActive() || c.timer->interval() != c.intervalMs)
            c.timer->start(c.intervalMs);
    } else {
        c.timer->stop();
    }
}

void TMarvo_terminal::breakRepeat(Channel &c)
{
    c.repeatEnabled = false;
    updateTimer(c);
}

void TMarvo_terminal::btnBreak1Click()
{
    breakRepeat(m_ch[0]);
}
void TMarvo_terminal::btnBreak2Click()
{
    breakRepeat(m_ch[1]);
}

void TMarvo_terminal::continuousClicked(Channel &c, void (TMarvo_terminal::*breakHandler)())
{
    // Checking starts the repeat at the current interval and enables Break; unchecking stops it
    // and disables Break.
    if (c.continuous->isChecked()) {
        c.repeatEnabled = true;
        updateTimer(c);
        c.stop->setEnabled(true);
    } else {
        (this->*breakHandler)();
        breakRepeat(c);
        c.stop->setEnabled(false);
    }
}

void TMarvo_terminal::ckbContinuous1Click()
{
    continuousClicked(m_ch[0], &TMarvo_terminal::btnBreak1Click);
}
void TMarvo_terminal::ckbContinuous2Click()
{
    continuousClicked(m_ch[1], &TMarvo_terminal::btnBreak2Click);
}

void TMarvo_terminal::intervalChanged(Channel &c)
{
    // The field's text is read again on every edit and the timer follows it at once.
    c.intervalMs = num::readInt(c.interval->text());
    updateTimer(c);
}

void TMarvo_terminal::Edit3Change()
{
    intervalChanged(m_ch[0]);
}
void TMarvo_terminal::Edit1Change()
{
    intervalChanged(m_ch[1]);
}

void TMarvo_terminal::FormShow()
{
    // Only the first show lists the ports and subscribes to device changes; later shows only sync
    // the first channel's check box.
    if (!m_shownOnce) {
        // Hidden windows made at start-up never touch the system's ports; the
        // first show lists them and starts listening for devices coming and going.
        m_shownOnce = true;
        m_ch[0].deviceBox->reload();
        m_ch[1].deviceBox->reload();
        connectGuarded(&SerialDeviceWatch::instance(), &SerialDeviceWatch::devicesChanged, this,
                       [this] { deviceChange(); });
    }
    // Brings channel 1's Active box in line with whether its port is really open.
    field::setChecked(m_ch[0].active, m_ch[0].port->isOpen());
}

void TMarvo_terminal::nrZModem1Progress(ZmodemReceiver *receiver)
{
    // Only the channel owning this receiver is updated.
    for (Channel &c : m_ch)
        if (c.zmodem == receiver)
            showTransfer(c, false);
}

void TMarvo_terminal::showTransfer(Channel &c, bool now)
{
    // Progress comes with every chunk; the line is written a few times a second.
    constexpr int ShowEveryMs = 250;
    // Nothing is shown unless a file is arriving; a later progress report is dropped if the last
    // display is under 250 ms old, unless now is set or the clock is invalid.
    if (!c.zmodem->receivingFile() || (!now && c.shownClock.isValid() && c.shownClock.elapsed() < ShowEveryMs))
        return;
    c.shownClock.start();
    const qint64 at = c.zmodem->position();
    const qint64 size = c.zmodem->fileSize();
    if (size > 0) {
        c.transferBar->setRange(0, 1000);
        // Position is capped at the size; e.g. 512 of 2048 bytes gives 250 of 1000.
        c.transferBar->setValue(int(std::min<qint64>(at, size) * 1000 / size));
    } else {
        // A size of zero keeps a 0–1000 bar; a negative size gives the 0–0 range that Qt draws as
        // busy.
        c.transferBar->setRange(0, size == 0 ? 1000 : 0); // unknown size: busy
    }
    c.transferText->setText(transferProgressText(c.zmodem->fileName(), at, size, c.fileClock.elapsed()));
    // The tooltip is used only for the outcome, so any left from a previous file is cleared.
    c.transferText->setToolTip(QString());
    c.transferBar->show();
    c.transferCancel->show();
    c.transfer->show();
}

void TMarvo_terminal::transferEnded(Channel &c)
{
    const QString outcome = c.zmodem->outcome();
    // Invalidated so the first progress of the next file is shown at once.
    c.shownClock.invalidate();
    c.transferBar->hide();
    c.transferCancel->hide();
    c.transferText->setText(outcome);
    c.transferText->setToolTip(outcome);
    // The row stays visible showing only the outcome; the tooltip holds it in full, since the
    // label's Ignored width can cut it short.
    c.transfer->show();
}

void TMarvo_terminal::buildReceiveMenu(Channel &c, int number)
{
    const QString n = QString::number(number);
    // Each action gets its channel number after its name, so both channels' actions have distinct
    // object names.
    auto action = [this, &n](const char *name, const QString &text, bool checkable) {
        auto *a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name) + n);
        a->setCheckable(checkable);
        return a;
    };
    c.hexView = action("actHexView", QStringLiteral("Hex view"), true);
    c.timeStamps = action("actTimeStamps", QStringLiteral("Time stamps"), true);
    c.capture = action("actCapture", QStringLiteral("Capture to file\u2026"), false);
    c.stopCaptureAction = action("actStopCapture", QStringLiteral("Stop capture"), false);
    // Stop capture is enabled only while a capture runs.
    c.stopCaptureAction->setEnabled(false);
    c.captureFile = new CaptureFile(this);

    TerminalArea *area = c.port->terminal();
    // The toggle handlers read the action's own state and pass it straight to the terminal area.
    connectGuarded(c.hexView, &QAction::toggled, this, [area, &c] { area->setHexView(c.hexView->isChecked()); });
    connectGuarded(c.timeStamps, &QAction::toggled, this,
                   [area, &c] { area->setTimeStamps(c.timeStamps->isChecked()); });
    connectGuarded(c.capture, &QAction::triggered, this, [this, &c] { startCapture(c); });
    connectGuarded(c.stopCaptureAction, &QAction::triggered, this, [this, &c] {
        endCapture(c, QStringLiteral("Capture to %1 stopped").arg(c.captureFile->path()), false);
    });
    // Only what reaches the terminal: bytes of a ZMODEM transfer are not captured.
    connect(c.port, &SerialPort::received, c.captureFile, &CaptureFile::append);
    // A write failure ends the capture the same way as Stop, but logs the entry as fatal with the
    // file's reason.
    connectGuarded(c.captureFile, &CaptureFile::failed, this, [this, &c] {
        endCapture(c,
                   QStringLiteral("Capture to %1 stopped: %2").arg(c.captureFile->path(), c.captureFile->errorString()),
                   true);
    });

    // The standard context menu is replaced by one built on each request.
    c.receive->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(c.receive, &QWidget::customContextMenuRequested, this, [&c](const QPoint &at) {
        runGuarded([&c, at] {
            // The menu is made fresh for each request and deleted when exec returns; the actions
            // belong to the window, so they outlive it.
            std::unique_ptr<QMenu> menu(c.receive->createStandardContextMenu());
            menu->addSeparator();
            menu->addActions({c.hexView, c.timeStamps});
            menu->addSeparator();
            menu->addActions({c.capture, c.stopCaptureAction});
            menu->exec(c.receive->mapToGlobal(at));
        });
    });
}

void TMarvo_terminal::startCapture(Channel &c)
{
    SaveDialogOptions options;
    options.title = QStringLiteral("Capture to file");
    options.initialName = QStringLiteral("capture.bin");
    options.filter = QStringLiteral("All files|*.*");
    // The capture is appended to a file that exists.
    options.overwritePrompt = false;
    const QString path = dialogs().saveFileName(this, options);
    // An empty path means the dialog was cancelled; nothing changes.
    if (path.isEmpty())
        return;
    QString reason;
    // On failure the menu stays as it was, so another capture can be tried.
    if (!c.captureFile->start(path, &reason)) {
        c.log->fatal(QStringLiteral("Cannot capture to %1: %2").arg(path, reason));
        return;
    }
    c.log->simple(QStringLiteral("Capture to %1 started").arg(path));
    c.capture->setEnabled(false);
    c.stopCaptureAction->setEnabled(true);
}

void TMarvo_terminal::endCapture(Channel &c, const QString &entry, bool failed)
{
    // Stopped first, so the log entry comes after the file is closed, and the menu then offers a
    // new capture again.
    c.captureFile->stop();
    if (failed)
        c.log->fatal(entry);
    else
        c.log->simple(entry);
    c.capture->setEnabled(true);
    c.stopCaptureAction->setEnabled(false);
}

void TMarvo_terminal::deviceChange()
{
    // Any change in the system's devices reloads both lists.
    m_ch[0].deviceBox->reload();
    m_ch[1].deviceBox->reload();
}

void TMarvo_terminal::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs on every show; FormShow itself limits the port listing to the first.
    runGuarded([this] { FormShow(); });
}
