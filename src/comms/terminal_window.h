#pragma once

#include <QElapsedTimer>
#include <QWidget>

class CaptureFile;
class CommLog;
class QAction;
class QProgressBar;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class SerialDeviceBox;
class SerialPort;
class UpDown;
class ZmodemReceiver;

// Two-channel serial terminal: each channel opens a port, shows what arrives,
// sends typed characters and a text line once or repeatedly, receives ZMODEM
// uploads and shows the port's status log.
class TMarvo_terminal : public QWidget
{
    Q_OBJECT
public:
    explicit TMarvo_terminal(QWidget *parent = nullptr);

    void chkActive1Click();
    void ChkActive2Click();
    void Button1Click();
    void Button2Click();
    void COM1ClearClick();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void nrDeviceBox1Change();
    void nrDeviceBox2Change();
    void btn1SendClick();
    void btn2SendClick();
    void Timer1Timer();
    void Timer2Timer();
    void ckbContinuous1Click();
    void ckbContinuous2Click();
    void btnBreak1Click();
    void btnBreak2Click();
    void Edit3Change();
    void Edit1Change();
    void FormShow();
    // Both receivers report here; the window shows the arriving file's
    // progress in that receiver's channel, a few times a second at most.
    void nrZModem1Progress(ZmodemReceiver *receiver = nullptr);
    void deviceChange();

    // The repeat timer's own state: enabled by the repeat switch, disabled by
    // "Break"; an interval of 0 (or below) gives no ticks while it stays enabled.
    bool repeatEnabled(int channel) const { return m_ch[channel - 1].repeatEnabled; }
    int repeatInterval(int channel) const { return m_ch[channel - 1].intervalMs; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Channel {
        QCheckBox *active = nullptr;
        SerialDeviceBox *deviceBox = nullptr;
        QPushButton *cfg = nullptr;
        QPushButton *clearReceive = nullptr;
        QPlainTextEdit *receive = nullptr;
        QPushButton *clearStatus = nullptr;
        QPlainTextEdit *status = nullptr;
        QLineEdit *sendText = nullptr;
        QPushButton *send = nullptr;
        QPushButton *stop = nullptr;
        QCheckBox *append = nullptr;
        QCheckBox *continuous = nullptr;
        QLineEdit *interval = nullptr;
        UpDown *spin = nullptr;
        QTimer *timer = nullptr;
        SerialPort *port = nullptr;
        ZmodemReceiver *zmodem = nullptr;
        CommLog *log = nullptr;
        // A ZMODEM file arriving: bar, progress line, cancel button.
        QWidget *transfer = nullptr;
        QProgressBar *transferBar = nullptr;
        QLabel *transferText = nullptr;
        QPushButton *transferCancel = nullptr;
        QElapsedTimer fileClock;  // since the file was announced
        QElapsedTimer shownClock; // since the progress was last shown
        // Receive area's menu: display options and capture.
        QAction *hexView = nullptr;
        QAction *timeStamps = nullptr;
        QAction *capture = nullptr;
        QAction *stopCaptureAction = nullptr;
        CaptureFile *captureFile = nullptr;
        bool repeatEnabled = false;
        int intervalMs = 500;
    };

    struct Names;
    QWidget *buildTop(Channel &c, const Names &n);
    QWidget *buildTransmit(Channel &c, const Names &n);
    void setOpenFromBox(Channel &c);
    void sendOnce(Channel &c);
    void continuousClicked(Channel &c, void (TMarvo_terminal::*breakHandler)());
    void breakRepeat(Channel &c);
    void intervalChanged(Channel &c);
    void updateTimer(Channel &c);
    void buildReceiveMenu(Channel &c, int number);
    void showTransfer(Channel &c, bool now);
    void transferEnded(Channel &c);
    void startCapture(Channel &c);
    void endCapture(Channel &c, const QString &entry, bool failed);
    Channel m_ch[2];
    bool m_shownOnce = false;
};

extern TMarvo_terminal *Marvo_terminal;
