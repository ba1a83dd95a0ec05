/*
 * Drives a serial terminal window end to end through pseudo-terminal pairs. Each test opens a new
 * window from the main window's menu, points one channel's SerialPort at one end of a PtyPair, and
 * ticks its Active box as a user would. It then writes to or reads from the other end and checks
 * the receive and status areas, the recorded dialogs and the files written. Fake dialogs,
 * installed once, record error messages and answer save-file requests from the queued saveNames,
 * and they are cleared before every test. External programs such as sz, stty, cat, sh and python3
 * play the instrument on the far end. Closing a window leaves its port open, so many tests end by
 * closing the port themselves.
 */
#include "comms/pty_pair.h"
#include "support/test_support.h"

#include "app/startup.h"
#include "comms/terminal_window.h"
#include "components/serialio/comm_log.h"
#include "components/serialio/device_box.h"
#include "components/serialio/serial_port.h"
#include "components/serialio/settings_dialog.h"
#include "components/serialio/zmodem_core.h"
#include "components/serialio/zmodem_receiver.h"
#include "components/updown/updown.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QTextBlock>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <thread>

// Test fixture; the fake dialogs and the main window are created once in initTestCase and shared
// by every test.
class TestTerminalWindow : public QObject
{
    Q_OBJECT

    FakeDialogs *m_dialogs = nullptr;
    // Main window returned by startUp; its menu is the only way the tests open terminal windows.
    QWidget *m_main = nullptr;

    // Clicks a check box on its box, as a user does (the widget may be wider
    // than its caption).
    static void click(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2)); }

    // Opens a terminal window through the menu entry and returns the last window of that name,
    // which the tests take to be the one just opened.
    TMarvo_terminal *openWindow()
    {
        chooseMenu(m_main, QStringLiteral("MarvoterminalSerialCOMTEST1"));
        auto *w = qobject_cast<TMarvo_terminal *>(windowsNamed(QStringLiteral("Marvo_terminal")).last());
        Q_ASSERT(w);
        return w;
    }
    // Points the channel at the pty end and ticks "Active" as a user would.
    void activate(TMarvo_terminal *w, int channel, const QString &device)
    {
        // Channel 1 uses nrComm1 and chkActive1, channel 2 uses nrComm2 and ChkActive2 (capital C,
        // as the form names it); any other number picks channel 2.
        auto *port = mustFind<SerialPort>(w, channel == 1 ? "nrComm1" : "nrComm2");
        // The name is set before the tick so that the open triggered by ticking uses the pty
        // device and not the default COM name.
        port->setPortName(device);
        click(mustFind<QCheckBox>(w, channel == 1 ? "chkActive1" : "ChkActive2"));
    }

private slots:
    // The fakes go in before startUp, so anything start-up would show already goes to them.
    void initTestCase()
    {
        m_dialogs = installFakeDialogs();
        m_main = startUp();
        m_main->show();
    }
    // Only the errors raised by the current test are counted in its checks.
    void init() { m_dialogs->clear(); }

    // Checks a new window's defaults: title, a size of 856x505 that can still grow, inactive
    // channels, Break disabled, the CR LF option on, and both repeat captions exactly as each
    // channel spells them.
    void freshWindow()
    {
        TMarvo_terminal *w = openWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Marvo Terminal (COM Test)"));
        QCOMPARE(w->size(), QSize(856, 505));
        QVERIFY(w->maximumWidth() > 856); // sizeable
        QVERIFY(!mustFind<QCheckBox>(w, "chkActive1")->isChecked());
        QVERIFY(!mustFind<QPushButton>(w, "btnBreak2")->isEnabled());
        QVERIFY(mustFind<QCheckBox>(w, "ckbAppend1")->isChecked());
        QCOMPARE(mustFind<QCheckBox>(w, "ckbContinuous1")->text(), QStringLiteral("Continuosly transmitting"));
        QCOMPARE(mustFind<QCheckBox>(w, "ckbContinuous2")->text(), QStringLiteral("Continously transmitting"));
        QCOMPARE(mustFind<QLineEdit>(w, "Edit1")->text(), QStringLiteral("500"));
        auto *spin = mustFind<UpDown>(w, "UpDown1");
        QCOMPARE(spin->maximum(), 2000);
        // One step up moves the interval from 500 to 550, so a step is 50. The new value shows in
        // Edit3, which is what repeatInterval(1) reads.
        spin->step(+1);
        QCOMPARE(mustFind<QLineEdit>(w, "Edit3")->text(), QStringLiteral("550"));
        QCOMPARE(w->repeatInterval(1), 550);
        QCOMPARE(mustFind<SerialPort>(w, "nrComm1")->portName(), QStringLiteral("COM1"));
        QCOMPARE(mustFind<SerialPort>(w, "nrComm2")->portName(), QStringLiteral("COM2"));
        QCOMPARE(mustFind<SerialPort>(w, "nrComm1")->settings(), SerialSettings{});
        QVERIFY(m_dialogs->errors.isEmpty());
        // Screenshot saved in the working directory for inspection; nothing checks it.
        w->grab().save(QStringLiteral("terminal_window.png"));
        w->close();
    }

    // Rows cover the CR LF option on and off, and an empty field, which sends nothing unless CR LF
    // is added. The degree sign comes out as the single byte 0xB0, one byte per character.
    void send_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("append");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ABC + CR LF") << "ABC" << true << QByteArray("ABC\r\n");
        QTest::newRow("ABC alone") << "ABC" << false << QByteArray("ABC");
        QTest::newRow("empty + CR LF") << "" << true << QByteArray("\r\n");
        QTest::newRow("empty alone") << "" << false << QByteArray();
        QTest::newRow("degree sign, one byte") << QStringLiteral("12\u00B0") << false << QByteArray("12\xB0");
    }
    void send()
    {
        QFETCH(QString, text);
        QFETCH(bool, append);
        QFETCH(QByteArray, bytes);
        PtyPair pty;
        // Gives up at once if the pty pair could not be set up, instead of failing later on a
        // missing device.
        QVERIFY(pty.ready());
        TMarvo_terminal *w = openWindow();
        pty.peer();
        // Channel 2 too: the channels are independent.
        activate(w, 2, pty.a);
        QVERIFY(mustFind<SerialPort>(w, "nrComm2")->isOpen());
        typeInto(mustFind<QLineEdit>(w, "edt2Send"), text);
        // The append box starts ticked, so one click turns CR LF off.
        if (!append)
            click(mustFind<QCheckBox>(w, "ckbAppend2"));
        QTest::mouseClick(mustFind<QPushButton>(w, "btn2Send"), Qt::LeftButton);
        // readFor collects what the peer end gets within 150 ms; for the "empty alone" row an
        // empty result shows that nothing was written at all.
        QCOMPARE(pty.readFor(150), bytes);
        QVERIFY(m_dialogs->errors.isEmpty());
        // The "Opened" entry shows, the per-send entry does not.
        const QString status = mustFind<QPlainTextEdit>(w, "Memo4")->toPlainText();
        QVERIFY2(status.contains(QStringLiteral("opened")), qPrintable(status));
        QVERIFY(!status.contains(QStringLiteral("Sent")));
        w->close();
    }

    // Channel 1 was never activated: the click must neither raise an error dialog nor write
    // anything to Memo2, channel 1's status area.
    void sendWhenClosedDoesNothing()
    {
        TMarvo_terminal *w = openWindow();
        typeInto(mustFind<QLineEdit>(w, "edt1Send"), QStringLiteral("x"));
        QTest::mouseClick(mustFind<QPushButton>(w, "btn1Send"), Qt::LeftButton);
        QVERIFY(m_dialogs->errors.isEmpty());
        QVERIFY(mustFind<QPlainTextEdit>(w, "Memo2")->toPlainText().isEmpty());
        w->close();
    }

    void repeatBreakAndZeroInterval()
    {
        PtyPair pty;
        TMarvo_terminal *w = openWindow();
        pty.peer();
        activate(w, 1, pty.a);
        typeInto(mustFind<QLineEdit>(w, "edt1Send"), QStringLiteral("R"));
        auto *repeat = mustFind<QCheckBox>(w, "ckbContinuous1");
        auto *stop = mustFind<QPushButton>(w, "btnBreak1");

        // Ticking the repeat box starts sending at the default 500 ms interval and enables Break.
        click(repeat);
        QVERIFY(stop->isEnabled());
        QByteArray got = pty.readFor(1250);                                         // ticks at 500 and 1000 ms
        QVERIFY2(got == "R\r\nR\r\n" || got == "R\r\nR\r\nR\r\n", got.constData()); // a loaded machine may lag

        // Closing the window keeps it repeating.
        w->close();
        // 600 ms is longer than one 500 ms interval, so at least one more 'R' must come even with
        // the window closed.
        QVERIFY(pty.readFor(600).count('R') >= 1);

        // Break stops the sending but leaves the box ticked and Break enabled; only
        // repeatEnabled(1) turns false, and the line stays silent.
        QTest::mouseClick(stop, Qt::LeftButton);
        QVERIFY(repeat->isChecked());
        QVERIFY(stop->isEnabled());
        QVERIFY(!w->repeatEnabled(1));
        QCOMPARE(pty.readFor(600), QByteArray());

        // Clearing and ticking resumes; the text is read at each tick.
        click(repeat);
        // Unticking is what disables Break again.
        QVERIFY(!stop->isEnabled());
        typeInto(mustFind<QLineEdit>(w, "Edit3"), QStringLiteral("100"));
        click(repeat);
        typeInto(mustFind<QLineEdit>(w, "edt1Send"), QStringLiteral("S"));
        // Turns CR LF off, so each tick now sends a bare 'S'.
        click(mustFind<QCheckBox>(w, "ckbAppend1"));
        // Drains bytes from before the change, so only the new ticks are counted.
        pty.readFor(20);
        const int ticks = pty.readFor(450).count('S');
        // 450 ms at 100 ms gives about four ticks; three to five allows for timer jitter.
        QVERIFY2(ticks >= 3 && ticks <= 5, qPrintable(QString::number(ticks)));

        // Interval 0: enabled but silent until a positive interval comes back.
        typeInto(mustFind<QLineEdit>(w, "Edit3"), QStringLiteral("0"));
        QVERIFY(w->repeatEnabled(1));
        // Drains anything sent before the interval became 0.
        pty.readFor(20);
        QCOMPARE(pty.readFor(400), QByteArray());
        typeInto(mustFind<QLineEdit>(w, "Edit3"), QStringLiteral("50"));
        // 300 ms at 50 ms gives about six ticks; at least three are required.
        QVERIFY(pty.readFor(300).count('S') >= 3);

        // An unreadable interval shows the conversion error and keeps 50.
        typeInto(mustFind<QLineEdit>(w, "Edit3"), QString());
        // The message is compared exactly, including the quoted empty text.
        QCOMPARE(m_dialogs->errors, QStringList{QStringLiteral("'' is not a valid integer value.")});
        QCOMPARE(w->repeatInterval(1), 50);
        click(repeat);
        // Waits a little longer than one 50 ms tick so that a tick already due is drained before
        // silence is checked.
        pty.readFor(60);
        QCOMPARE(pty.readFor(200), QByteArray());
    }

    // Memo1 is channel 1's receive area; the window is shown so that text layout really runs.
    void receivedBytesAndTyping()
    {
        PtyPair pty;
        TMarvo_terminal *w = openWindow();
        w->show();
        pty.peer();
        activate(w, 1, pty.a);
        auto *memo = mustFind<QPlainTextEdit>(w, "Memo1");
        pty.write("hello");
        QTRY_COMPARE(memo->toPlainText(), QStringLiteral("hello"));
        // Index -1: the pty path is not among the system's serial devices, so the picker selects
        // nothing.
        QCOMPARE(mustFind<SerialDeviceBox>(w, "nrDeviceBox1")->currentIndex(), -1); // a pty is not listed
        // A backspace arriving on its own erases the last character shown.
        pty.write("\b");
        QTRY_COMPARE(memo->toPlainText(), QStringLiteral("hell"));
        pty.write("\r");
        // Lets the lone CR arrive as a chunk of its own before the next bytes.
        QTest::qWait(50);
        pty.write(QByteArray("line2\r\nx\0y", 10));
        // The CR gives a new line, the CR LF pair gives just one more, and the NUL byte is
        // dropped, so "x\0y" shows as "xy".
        QTRY_COMPARE(memo->toPlainText(), QStringLiteral("hell\nline2\nxy"));
        pty.write(QByteArray("a\bb\xB0", 4));
        // Inside a chunk the backspace stays in the text as a character, and 0xB0 shows as the
        // degree sign.
        QTRY_COMPARE(memo->toPlainText(), QStringLiteral("hell\nline2\nxya\bb\u00B0"));
        // Nothing received is written back to the device.
        QCOMPARE(pty.readFor(100), QByteArray()); // never echoed back

        // Typing sends each character as one byte and shows it; Enter sends CR.
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("ok"));
        QTest::keyClick(memo, Qt::Key_Return);
        // Each typed character goes out as one byte, and Return sends a lone CR with no LF.
        QCOMPARE(pty.readFor(100), QByteArray("ok\r"));
        QVERIFY(memo->toPlainText().endsWith(QStringLiteral("ok\n")));

        w->grab().save(QStringLiteral("terminal_in_use.png"));
        // COM1Clear empties channel 1's receive area, and Button4 empties its status area Memo2.
        QTest::mouseClick(mustFind<QPushButton>(w, "COM1Clear"), Qt::LeftButton);
        QVERIFY(memo->toPlainText().isEmpty());
        QTest::mouseClick(mustFind<QPushButton>(w, "Button4"), Qt::LeftButton);
        QVERIFY(mustFind<QPlainTextEdit>(w, "Memo2")->toPlainText().isEmpty());
        w->close();
    }

    void openErrors()
    {
        TMarvo_terminal *w = openWindow();
        auto *port = mustFind<SerialPort>(w, "nrComm1");
        // A device name that does not exist, so the open fails with the system's "No such file"
        // reason.
        port->setPortName(QStringLiteral("ttyQM7"));
        auto *active = mustFind<QCheckBox>(w, "chkActive1");
        click(active);
        // The dialog text puts a CR between the program's message and the system's reason.
        QCOMPARE(m_dialogs->errors,
                 QStringList{QStringLiteral("Device \"ttyQM7\" Open Error !!!\rNo such file or directory.")});
        // The box stays ticked even though the port did not open.
        QVERIFY(active->isChecked());
        QVERIFY(!port->isOpen());
        const QString status = mustFind<QPlainTextEdit>(w, "Memo2")->toPlainText();
        // In the status area the CR is written out as the text "\0Dh".
        QVERIFY2(status.contains(QStringLiteral("Device \"ttyQM7\" Open Error !!!\\0DhNo such file or directory")),
                 qPrintable(status));
        // Clearing does nothing; ticking again tries again.
        click(active);
        // Unticking after a failed open raises no new error.
        QCOMPARE(m_dialogs->errors.size(), 1);
        click(active);
        QCOMPARE(m_dialogs->errors.size(), 2);

        // A port held by another terminal window.
        PtyPair pty;
        TMarvo_terminal *other = openWindow();
        activate(other, 1, pty.a);
        QVERIFY(mustFind<SerialPort>(other, "nrComm1")->isOpen());
        // Clears the errors so the next count covers only the second window's conflict.
        m_dialogs->clear();
        click(active); // clear
        port->setPortName(pty.a);
        click(active);
        QCOMPARE(m_dialogs->errors.size(), 1);
        // Only the prefix up to the CR is compared; the reason that follows is not checked.
        QVERIFY(m_dialogs->errors[0].startsWith(QStringLiteral("Device \"%1\" Open Error !!!\r").arg(pty.a)));
        QVERIFY(!port->isOpen());
        w->close();
        other->close();
        // Closing the other window left its port open; it is closed here by hand.
        mustFind<SerialPort>(other, "nrComm1")->setOpen(false);
    }

    void formShowReflectsPort()
    {
        PtyPair pty;
        TMarvo_terminal *w = openWindow();
        auto *port = mustFind<SerialPort>(w, "nrComm1");
        port->setPortName(pty.a);
        // Opens the port directly, not through the box, so the box is out of step until the window
        // is shown again.
        port->setOpen(true);
        w->hide();
        w->show();
        // Showing the window again sets the Active box from whether the port is open.
        QVERIFY(mustFind<QCheckBox>(w, "chkActive1")->isChecked());
        port->setOpen(false);
        w->hide();
        w->show();
        QVERIFY(!mustFind<QCheckBox>(w, "chkActive1")->isChecked());
        w->close();
    }

    void vanishingDeviceIsClosed()
    {
        // Held by a unique_ptr so the pty can be destroyed while the port still has it open.
        auto pty = std::make_unique<PtyPair>();
        TMarvo_terminal *w = openWindow();
        activate(w, 1, pty->a);
        auto *port = mustFind<SerialPort>(w, "nrComm1");
        QVERIFY(port->isOpen());
        pty.reset(); // socat ends: the pty disappears under the open port
        // The port notices the lost device and closes itself, and the status area says "device
        // lost".
        QTRY_VERIFY(!port->isOpen());
        QVERIFY(mustFind<QPlainTextEdit>(w, "Memo2")->toPlainText().contains(QStringLiteral("device lost")));
        // No spinning on a dead descriptor afterwards.
        rusage before{}, after{};
        // Measures user CPU time over half a second; more than 0.25 s would mean a loop still
        // polling the dead descriptor.
        getrusage(RUSAGE_SELF, &before);
        QTest::qWait(500);
        getrusage(RUSAGE_SELF, &after);
        // Whole seconds plus microseconds over 1e6; for example 0 s and 120000 µs gives 0.12.
        const double cpu =
            (after.ru_utime.tv_sec - before.ru_utime.tv_sec) + (after.ru_utime.tv_usec - before.ru_utime.tv_usec) / 1e6;
        QVERIFY2(cpu < 0.25, qPrintable(QString::number(cpu)));
        w->close();
    }

    void pickerSwitchesPortAndClears()
    {
        PtyPair one, two;
        TMarvo_terminal *w = openWindow();
        w->show();
        activate(w, 1, one.a);
        one.write("from one");
        auto *memo = mustFind<QPlainTextEdit>(w, "Memo1");
        QTRY_VERIFY(!memo->toPlainText().isEmpty());
        // The system lists no pseudo-terminals; offer the second pair as a device.
        auto *box = mustFind<SerialDeviceBox>(w, "nrDeviceBox1");
        // The pty path is stored as the item's data, which is what selecting the item hands to the
        // port.
        box->addItem(QStringLiteral("pty (test pair)"), two.a);
        box->setCurrentIndex(box->count() - 1);
        // setCurrentIndex does not emit activated in Qt, so the signal a user's choice would send
        // is emitted by hand.
        emit box->activated(box->count() - 1);
        auto *port = mustFind<SerialPort>(w, "nrComm1");
        QCOMPARE(port->portName(), two.a);
        QVERIFY(port->isOpen());
        // Switching devices clears both the receive area and the status area of the channel.
        QVERIFY(memo->toPlainText().isEmpty());
        QVERIFY(mustFind<QPlainTextEdit>(w, "Memo2")->toPlainText().isEmpty());
        QCOMPARE(box->currentIndex(), box->count() - 1);
        two.write("from two");
        QTRY_COMPARE(memo->toPlainText(), QStringLiteral("from two"));

        // A device coming or going reloads the list from the system.
        emit SerialDeviceWatch::instance().devicesChanged();
        // After the reload the list holds only the system's ports, so the test item is gone.
        QCOMPARE(box->count(), QSerialPortInfo::availablePorts().size());
        typeInto(mustFind<QLineEdit>(w, "edt1Send"), QStringLiteral("x"));
        QTest::mouseClick(mustFind<QPushButton>(w, "btn1Send"), Qt::LeftButton);
        // The port stays on the second pty after the reload; the send reaches two and nothing
        // reaches one.
        QCOMPARE(two.readFor(100), QByteArray("x\r\n"));
        QCOMPARE(one.readFor(50), QByteArray());
        w->close();
        // Closing the window left the port open; closed here by hand.
        port->setOpen(false);
    }

    void settingsDialogAppliesAtOnce()
    {
        PtyPair pty;
        TMarvo_terminal *w = openWindow();
        activate(w, 2, pty.a);
        bool answered = false;
        // The click below runs the modal dialog in its own event loop; this timer fires inside it,
        // edits the dialog and presses OK. A failed QCOMPARE here returns from the lambda only,
        // which the QVERIFY(answered) after the click catches.
        QTimer::singleShot(50, this, [&] {
            auto *dialog = qobject_cast<SerialSettingsDialog *>(QApplication::activeModalWidget());
            // If no settings dialog is up after 50 ms, answered stays false and the test fails
            // after the click.
            if (!dialog)
                return;
            auto *baud = mustFind<QComboBox>(dialog, "cboBaudRate");
            QCOMPARE(baud->currentText(), QStringLiteral("9600"));
            QCOMPARE(mustFind<QComboBox>(dialog, "cboParity")->currentText(), QStringLiteral("None"));
            baud->setCurrentIndex(baud->findText(QStringLiteral("19200")));
            auto *parity = mustFind<QComboBox>(dialog, "cboParity");
            parity->setCurrentIndex(parity->findText(QStringLiteral("Even")));
            answered = true;
            dialog->grab().save(QStringLiteral("settings_dialog.png"));
            // The dialog's button box is found with an empty object name.
            mustFind<QDialogButtonBox>(dialog, QString())->button(QDialogButtonBox::Ok)->click();
        });
        // Returns only after the modal dialog has closed, so answered and the settings can be
        // checked right away.
        QTest::mouseClick(mustFind<QPushButton>(w, "Button2"), Qt::LeftButton);
        QVERIFY(answered);
        const SerialSettings s = mustFind<SerialPort>(w, "nrComm2")->settings();
        QCOMPARE(s.baudRate, 19200);
        QCOMPARE(s.parity, QSerialPort::EvenParity);
        // Applied to the open line itself.
        QProcess stty;
        // stty -F prints the line modes of the pty itself, which proves the new speed reached the
        // open descriptor and not only the stored settings.
        stty.start(QStringLiteral("stty"), {QStringLiteral("-F"), pty.a});
        stty.waitForFinished();
        const QString modes = QString::fromLatin1(stty.readAllStandardOutput());
        QVERIFY2(modes.contains(QStringLiteral("speed 19200")), qPrintable(modes));
        w->close();
        mustFind<SerialPort>(w, "nrComm2")->setOpen(false);
    }

    // A device streaming at full speed: the user-interface thread keeps
    // running its events, and the receive area stays bounded whatever arrives.
    void floodKeepsWindowResponsive_data()
    {
        // Each row is a shell command whose output floods the peer end; timeout stops it after 0.7
        // s.
        QTest::addColumn<QString>("source");
        QTest::newRow("random bytes") << "cat /dev/urandom";
        QTest::newRow("no line ends") << "tr -d '\\r\\n' < /dev/urandom";
        QTest::newRow("zero bytes") << "cat /dev/zero";
        QTest::newRow("one letter") << "tr '\\0' A < /dev/zero";
        // A sender's start and request, again and again.
        QTest::newRow("ZMODEM starts") << "yes \"$(printf 'rz\\r**\\030B00000000000000\\r')\"";
    }
    void floodKeepsWindowResponsive()
    {
        QFETCH(QString, source);
        PtyPair pty;
        TMarvo_terminal *w = openWindow();
        w->show();
        activate(w, 1, pty.a);
        auto *memo = mustFind<QPlainTextEdit>(w, "Memo1");
        QProcess flood;
        // The flood writes straight into the pty's other end.
        flood.setStandardOutputFile(pty.b);
        flood.start(QStringLiteral("timeout"),
                    {QStringLiteral("0.7"), QStringLiteral("sh"), QStringLiteral("-c"), source});
        QVERIFY(flood.waitForStarted());
        QElapsedTimer clock;
        clock.start();
        // Its longest() is taken as the longest gap in the window's event handling and reported in
        // ms.
        StallWatch stall;
        qint64 received = 0;
        connect(mustFind<SerialPort>(w, "nrComm1"), &SerialPort::received, this,
                [&](const QByteArray &b) { received += b.size(); });
        // Waits in 20 ms slices so events keep running; five seconds at most in case the process
        // does not end.
        while (flood.state() != QProcess::NotRunning && clock.elapsed() < 5000)
            QTest::qWait(20);
        // Gives the window time to take in the last bytes before the area is measured.
        QTest::qWait(200);
        const qint64 chars = memo->document()->characterCount();
        int longestLine = 0;
        for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
            longestLine = std::max(longestLine, b.length());
        qInfo("%s: %lld bytes in %lld ms, longest stall %lld ms, %lld characters shown in %d lines up to %d long",
              qPrintable(source), received, clock.elapsed(), stall.longest(), chars, memo->blockCount(), longestLine);
        // Generous for a loaded machine; an area that lays out ever longer
        // lines stalls for seconds.
        QVERIFY2(stall.longest() < 800, qPrintable(QString::number(stall.longest())));
        QVERIFY(longestLine <= 1025);
        // The receive area has to stay at no more than 5000 lines however much arrives.
        QVERIFY(memo->blockCount() <= 5000);
        QVERIFY(m_dialogs->errors.isEmpty());
        w->close();
        mustFind<SerialPort>(w, "nrComm1")->setOpen(false);
    }

    void zmodemUploadIsNotShown()
    {
        PtyPair pty;
        TMarvo_terminal *w = openWindow();
        activate(w, 1, pty.a);
        const QString folder = ZmodemReceiver::defaultFolder();
        // Removes any earlier copy so that only this transfer can make the file appear.
        QDir(folder).removeRecursively();
        QFile src(QStringLiteral("upload.txt"));
        QVERIFY(src.open(QIODevice::WriteOnly));
        src.write("survey line 1\r\n");
        src.close();
        QProcess sz;
        // sz reads and writes the same pty end, talking to the window's ZMODEM receiver.
        sz.setStandardInputFile(pty.b);
        sz.setStandardOutputFile(pty.b);
        sz.start(QStringLiteral("sz"), {QStringLiteral("upload.txt")});
        QVERIFY(sz.waitForStarted());
        // A ten-second limit; an exit code of 0 means sz saw the transfer finish.
        QTRY_VERIFY_WITH_TIMEOUT(sz.state() == QProcess::NotRunning, 10000);
        QCOMPARE(sz.exitCode(), 0);
        QFile got(folder + QStringLiteral("/upload.txt"));
        QVERIFY(got.open(QIODevice::ReadOnly));
        QCOMPARE(got.readAll(), QByteArray("survey line 1\r\n"));
        const QString shown = mustFind<QPlainTextEdit>(w, "Memo1")->toPlainText();
        // The protocol bytes never show; at most the sender's "rz" and a line end remain.
        QVERIFY2(shown.size() <= 3, qPrintable(shown)); // at most the sender's "rz"
        const QString status = mustFind<QPlainTextEdit>(w, "Memo2")->toPlainText();
        QVERIFY2(status.contains(QStringLiteral("upload.txt received")), qPrintable(status));
        w->close();
        mustFind<SerialPort>(w, "nrComm1")->setOpen(false);
    }

    // ---- additions, all off in a new window --------------------------------

    // Hex view and time stamps from the receive area's menu, switched while
    // data flows: every byte is shown once, in the view that was on.
    void displayOptions_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks"); // "!hex", "!stamps" switch an option
        QTest::addColumn<QString>("shown");            // a pattern; "T" stands for a time stamp
        // Five bytes fill 14 columns and 11 spaces pad them to 25, where the text column starts;
        // non-printable bytes show as '.', so only 0x41 shows as 'A'.
        QTest::newRow("hex of 00 41 0D 0A FF") << QList<QByteArray>{"!hex", QByteArray("\x00\x41\x0D\x0A\xFF", 5)}
                                               << "00 41 0D 0A FF" + QString(11, QLatin1Char(' ')) + ".A...";
        // 18 bytes split into lines of 8, 8 and 2 bytes. A full line is 23 columns plus two
        // spaces, and "67 68" is 5 plus 20. Turning hex off puts "text" on a new line.
        QTest::newRow("hex across chunks and lines")
            << QList<QByteArray>{"!hex", "0123456789", "abcdefgh", "!hex", "text"}
            << "30 31 32 33 34 35 36 37  01234567\n38 39 61 62 63 64 65 66  89abcdef\n67 68" +
                   QString(20, QLatin1Char(' ')) + "gh\ntext";
        // Switching hex on or off in the middle of a line starts a new line, so 'C' gets its own
        // hex line.
        QTest::newRow("hex on and off mid-line")
            << QList<QByteArray>{"AB", "!hex", "C", "!hex", "D"} << "AB\n43" + QString(23, QLatin1Char(' ')) + "C\nD";
        // Each line gets one stamp even when it arrives in two chunks; once stamps are off, the
        // last line has none.
        QTest::newRow("time stamps per line")
            << QList<QByteArray>{"!stamps", "depth 12.5\r\ndepth", " 12.6\r\n", "!stamps", "depth 12.7"}
            << "T depth 12.5\nT depth 12.6\ndepth 12.7";
        // A stamp is put in front of hex lines too.
        QTest::newRow("time stamps in text and hex view")
            << QList<QByteArray>{"!stamps", "depth 12.5\r\n", "!hex", "AB"}
            << "T depth 12.5\nT 41 42" + QString(20, QLatin1Char(' ')) + "AB";
    }
    void displayOptions()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QString, shown);
        PtyPair pty;
        TMarvo_terminal *w = openWindow();
        pty.peer();
        activate(w, 2, pty.a);
        auto *memo = mustFind<QPlainTextEdit>(w, "Memo3");
        auto *hex = mustFind<QAction>(w, "actHexView2");
        auto *stamps = mustFind<QAction>(w, "actTimeStamps2");
        // Both options start off in a new window.
        QVERIFY(!hex->isChecked() && !stamps->isChecked());
        qint64 sent = 0;
        auto *port = mustFind<SerialPort>(w, "nrComm2");
        QByteArray captured;
        connect(port, &SerialPort::received, this, [&](const QByteArray &b) { captured += b; });
        // Each chunk waits until the port has reported all bytes so far, so every switch falls
        // between known bytes.
        for (const QByteArray &chunk : chunks) {
            if (chunk == "!hex") {
                hex->trigger();
            } else if (chunk == "!stamps") {
                stamps->trigger();
            } else {
                pty.write(chunk);
                sent += chunk.size();
                QTRY_COMPARE(captured.size(), sent);
            }
        }
        // escape leaves letters alone, so each capital T can then be replaced by a time of the
        // form 12:34:56.789.
        QString pattern = QRegularExpression::escape(shown);
        pattern.replace(QLatin1Char('T'), QStringLiteral("\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d"));
        const QRegularExpression re(QLatin1Char('^') + pattern + QLatin1Char('$'));
        QVERIFY2(re.match(memo->toPlainText()).hasMatch(), qPrintable(memo->toPlainText()));
        w->grab().save(QStringLiteral("terminal_display_options.png"));
        // What is sent and what arrives stays as it was.
        QCOMPARE(pty.readFor(50), QByteArray());
        w->close();
    }

    // Random bytes in random chunks while time stamps go on and off: the hex
    // view, read back, holds every byte in order.
    void hexViewFuzz()
    {
        PtyPair pty;
        TMarvo_terminal *w = openWindow();
        pty.peer();
        activate(w, 1, pty.a);
        // Memo1 is read back once all chunks are in; hex view is on before the first byte arrives.
        auto *memo = mustFind<QPlainTextEdit>(w, "Memo1");
        mustFind<QAction>(w, "actHexView1")->trigger();
        qint64 arrived = 0;
        connect(mustFind<SerialPort>(w, "nrComm1"), &SerialPort::received, this,
                [&](const QByteArray &b) { arrived += b.size(); });
        // Seed 17 makes the chunk sizes and bytes the same on every run.
        QRandomGenerator gen(17);
        QByteArray sent;
        while (sent.size() < 16000) {
            // Chunk sizes run from 1 to 699 bytes.
            QByteArray chunk(gen.bounded(1, 700), Qt::Uninitialized);
            for (char &c : chunk)
                c = char(gen.bounded(256));
            chunk.replace("rz\r", "rZ\r"); // no ZMODEM start
            // The ZMODEM start in the flood rows begins with "**", so '*' is kept out too.
            chunk.replace('*', '+');
            // About one chunk in four switches the time stamps.
            if (gen.bounded(4) == 0)
                mustFind<QAction>(w, "actTimeStamps1")->trigger();
            pty.write(chunk);
            sent += chunk;
            QTRY_COMPARE(arrived, qint64(sent.size()));
        }
        QByteArray shown;
        // An optional stamp, then one to eight "XX " pairs. The padding spaces end the match
        // before the text column, whose characters would be ambiguous.
        const QRegularExpression line(QStringLiteral("^(?:\\d\\d:\\d\\d:\\d\\d\\.\\d{3} )?((?:[0-9A-F]{2} ){1,8})"));
        const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &l : lines) {
            const auto m = line.match(l);
            QVERIFY2(m.hasMatch(), qPrintable(l));
            shown += QByteArray::fromHex(m.captured(1).toLatin1());
        }
        // Compared as hex text so that a mismatch prints readably.
        QCOMPARE(shown.toHex(), sent.toHex());
        w->close();
    }

    // A ZMODEM upload slowed down to a serial line's pace: the channel shows
    // the file's progress, then the outcome; or the user cancels it.
    void transferProgress_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("complete") << false;
        QTest::newRow("cancelled") << true;
    }
    void transferProgress()
    {
        QFETCH(bool, cancel);
        PtyPair pty;
        TMarvo_terminal *w = openWindow();
        w->show();
        pty.peer();
        activate(w, 1, pty.a);
        const QString folder = ZmodemReceiver::defaultFolder();
        QDir(folder).removeRecursively();
        // 2 << 20 is 2097152 bytes, the size the progress lines must name; fillRange fills it with
        // size / 4 random 32-bit words.
        QByteArray data(2 << 20, Qt::Uninitialized);
        QRandomGenerator(3).fillRange(reinterpret_cast<quint32 *>(data.data()), data.size() / 4);
        QFile src(QStringLiteral("profile.svp"));
        QVERIFY(src.open(QIODevice::WriteOnly));
        src.write(data);
        src.close();
        // Capturing meanwhile: the transfer's bytes are not captured.
        m_dialogs->saveNames.push_back(QDir::currentPath() + QStringLiteral("/during_transfer.cap"));
        QFile::remove(m_dialogs->saveNames.back());
        mustFind<QAction>(w, "actCapture1")->trigger();

        auto *row = mustFind<QWidget>(w, "Transfer1");
        auto *text = mustFind<QLabel>(w, "TransferText1");
        // The transfer row is hidden until a transfer starts.
        QVERIFY(!row->isVisible());
        QStringList lines;
        // Keeps each new text of the label once, on every progress signal.
        connect(mustFind<ZmodemReceiver>(w, "nrZModem1"), &ZmodemReceiver::progress, this, [&] {
            if (lines.isEmpty() || lines.last() != text->text())
                lines << text->text();
        });
        // sz's output paced to about 1 MB/s.
        QProcess sz;
        // sz reads the pty end, and python passes its output on 16384 bytes every 16 ms, about
        // 16384 / 0.016 = 1 024 000 bytes per second.
        sz.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("sz -q profile.svp < %1 | python3 -c \"import sys, time\n"
                                 "while True:\n"
                                 "  b = sys.stdin.buffer.read1(16384)\n"
                                 "  if not b: break\n"
                                 "  sys.stdout.buffer.write(b); sys.stdout.buffer.flush(); time.sleep(0.016)\" > %1")
                      .arg(pty.b)});
        QVERIFY(sz.waitForStarted());
        if (cancel) {
            // Cancels only after more than 400000 bytes, so the row is sure to be showing a
            // running transfer.
            QTRY_VERIFY_WITH_TIMEOUT(mustFind<ZmodemReceiver>(w, "nrZModem1")->position() > 400000, 10000);
            QVERIFY(row->isVisible());
            w->grab().save(QStringLiteral("terminal_transfer_running.png"));
            QTest::mouseClick(mustFind<QPushButton>(w, "TransferCancel1"), Qt::LeftButton);
        }
        QTRY_VERIFY_WITH_TIMEOUT(sz.state() == QProcess::NotRunning, 15000);
        // The receiver must also leave its active state once the sender has exited.
        QTRY_VERIFY(!mustFind<ZmodemReceiver>(w, "nrZModem1")->active());
        w->grab().save(QStringLiteral("terminal_transfer_end.png"));

        // Several updates, each with the name, a growing count and the size.
        QVERIFY2(lines.size() >= (cancel ? 1 : 3), qPrintable(lines.join('\n')));
        qint64 last = -1;
        // Name, a count that must grow, and the total, optionally followed by a rate and the time
        // left.
        const QRegularExpression progress(
            QStringLiteral("^profile\\.svp: (\\d+) of 2097152 bytes(, [\\d.]+ [KM]?B/s, .* left)?$"));
        for (const QString &line : std::as_const(lines)) {
            const auto m = progress.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            QVERIFY(m.captured(1).toLongLong() > last);
            last = m.captured(1).toLongLong();
        }
        // At the end the bar and the Cancel button are hidden, while the label keeps the outcome.
        QVERIFY(!mustFind<QProgressBar>(w, "TransferBar1")->isVisible());
        QVERIFY(!mustFind<QPushButton>(w, "TransferCancel1")->isVisible());
        if (cancel) {
            QCOMPARE(text->text(), QStringLiteral("Transfer aborted: cancelled by the user"));
            // A cancelled transfer leaves no partial file in the folder.
            QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
            // What the sender still had on the way never shows as text; the
            // terminal is usable again once the line is quiet.
            pty.write("after\r\n");
            QTRY_COMPARE(mustFind<QPlainTextEdit>(w, "Memo1")->toPlainText(), QStringLiteral("rz\nafter\n"));
        } else {
            QCOMPARE(text->text(), QStringLiteral("Stored as ") + folder + QStringLiteral("/profile.svp"));
            QFile got(folder + QStringLiteral("/profile.svp"));
            QVERIFY(got.open(QIODevice::ReadOnly));
            QVERIFY(got.readAll() == data);
        }
        mustFind<QAction>(w, "actStopCapture1")->trigger();
        QFile cap(QDir::currentPath() + QStringLiteral("/during_transfer.cap"));
        QVERIFY(cap.open(QIODevice::ReadOnly));
        const QByteArray capturedBytes = cap.readAll();
        // The capture holds the "rz" line, plus "after" when cancelled, and none of the transfer's
        // bytes.
        QCOMPARE(capturedBytes, cancel ? QByteArray("rz\rafter\r\n") : QByteArray("rz\r"));
        w->close();
        mustFind<SerialPort>(w, "nrComm1")->setOpen(false);
    }

    // 10 MB of random bytes from the peer into a capture file: the file holds
    // exactly what was sent, across a closed and reopened port, and the window
    // keeps running its events.
    void captureToFile()
    {
        PtyPair pty;
        TMarvo_terminal *w = openWindow();
        w->show();
        pty.peer();
        activate(w, 1, pty.a);
        const QString path = QDir::currentPath() + QStringLiteral("/capture.bin");
        QFile::remove(path);
        m_dialogs->saveNames.push_back(path);
        mustFind<QAction>(w, "actCapture1")->trigger();
        QVERIFY(!mustFind<QAction>(w, "actCapture1")->isEnabled());
        QVERIFY(mustFind<QPlainTextEdit>(w, "Memo2")->toPlainText().contains(QStringLiteral("Capture to ")));

        // 10 << 20 is 10485760 random bytes; the two halves below are 5242880 bytes each.
        QByteArray data(10 << 20, Qt::Uninitialized);
        QRandomGenerator(11).fillRange(reinterpret_cast<quint32 *>(data.data()), data.size() / 4);
        // Never a ZMODEM start, which would claim the bytes.
        data.replace("rz\r", "rZ\r");
        // 0x18 is the byte that follows "**" in the ZMODEM start of the flood rows.
        data.replace("\x18", "x");
        qint64 received = 0;
        connect(mustFind<SerialPort>(w, "nrComm1"), &SerialPort::received, this,
                [&](const QByteArray &b) { received += b.size(); });
        // The peer is another process, as an instrument is: the stall watch
        // sees only the window's own work.
        auto sendFromPeer = [&](const QByteArray &bytes) {
            QFile part(QStringLiteral("capture_part.bin"));
            QVERIFY(part.open(QIODevice::WriteOnly));
            part.write(bytes);
            part.close();
            QProcess cat;
            cat.setStandardInputFile(part.fileName());
            cat.setStandardOutputFile(pty.b);
            cat.start(QStringLiteral("cat"));
            QVERIFY(cat.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(cat.state() == QProcess::NotRunning, 20000);
        };
        const qsizetype half = data.size() / 2;
        StallWatch stall;
        sendFromPeer(data.left(half));
        QTRY_COMPARE_WITH_TIMEOUT(received, qint64(half), 20000);
        qint64 longest = stall.longest();
        // Flushed within a second while the capture runs.
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(path).size(), qint64(half), 2000);
        // Closing and reopening the port must not end the capture; the second half goes to the
        // same file.
        click(mustFind<QCheckBox>(w, "chkActive1"));
        QVERIFY(!mustFind<SerialPort>(w, "nrComm1")->isOpen());
        click(mustFind<QCheckBox>(w, "chkActive1"));
        StallWatch stall2;
        sendFromPeer(data.mid(half));
        QTRY_COMPARE_WITH_TIMEOUT(received, qint64(data.size()), 20000);
        longest = std::max(longest, stall2.longest());
        mustFind<QAction>(w, "actStopCapture1")->trigger();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Hashes are compared so that a failure does not print ten megabytes.
        QVERIFY(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) ==
                QCryptographicHash::hash(data, QCryptographicHash::Sha256));
        qInfo("capture of 10 MB: longest stall %lld ms", longest);
        // The hard bound of 50 ms is kept by bench_zmodem; here the machine is shared.
        QVERIFY2(longest < 500, qPrintable(QString::number(longest)));

        // A full disk: reported once, and the capture stops.
        m_dialogs->saveNames.push_back(QStringLiteral("/dev/full"));
        mustFind<QAction>(w, "actCapture1")->trigger();
        pty.write(QByteArray(100000, 'x'));
        // The capture stops on the failed write, which enables Capture again.
        QTRY_VERIFY(mustFind<QAction>(w, "actCapture1")->isEnabled());
        pty.write("more");
        // Longer than a one-second write interval, so a second report would have time to appear;
        // exactly one must.
        QTest::qWait(1200);
        const QString status = mustFind<QPlainTextEdit>(w, "Memo2")->toPlainText();
        QCOMPARE(status.count(QStringLiteral("Capture to /dev/full stopped: ")), 1);
        QVERIFY(!mustFind<QAction>(w, "actStopCapture1")->isEnabled());
        w->close();
        mustFind<SerialPort>(w, "nrComm1")->setOpen(false);
    }

    // A named pipe as the capture file: with nobody reading it yet the
    // capture is refused at once (the window never waits for a reader);
    // with a reader it gets the bytes until the reader leaves.
    void captureToPipe()
    {
        PtyPair pty;
        TMarvo_terminal *w = openWindow();
        pty.peer();
        activate(w, 1, pty.a);
        const QString path = QDir::currentPath() + QStringLiteral("/capture.fifo");
        QFile::remove(path);
        // 0600 gives the owner read and write only; mkfifo returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // Should the window wait for a reader, one comes after two seconds.
        std::thread reader([&] {
            QThread::msleep(2000);
            // A read open with O_NONBLOCK on a FIFO succeeds without a writer, so this reader
            // never blocks.
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
            QThread::msleep(200);
            ::close(fd);
        });
        m_dialogs->saveNames.push_back(path);
        QElapsedTimer clock;
        clock.start();
        mustFind<QAction>(w, "actCapture1")->trigger();
        const qint64 waited = clock.elapsed();
        // Joined before any check, since a QVERIFY that fails returns and destroying a joinable
        // std::thread would call std::terminate.
        reader.join();
        // Capture must be refused in under a second, long before the reader opens at two seconds.
        QVERIFY2(waited < 1000, qPrintable(QString::number(waited)));
        QVERIFY(mustFind<QAction>(w, "actCapture1")->isEnabled());
        QVERIFY(mustFind<QPlainTextEdit>(w, "Memo2")
                    ->toPlainText()
                    .contains(QStringLiteral("Cannot capture to %1: ").arg(path)));

        // Now a reader holds the FIFO open, so the capture can open it for writing.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        m_dialogs->saveNames.push_back(path);
        mustFind<QAction>(w, "actCapture1")->trigger();
        QVERIFY(mustFind<QAction>(w, "actStopCapture1")->isEnabled());
        pty.write("depth 12.5\r\n");
        QByteArray got;
        // The lambda is called again on every retry, reading whatever has reached the FIFO so far.
        QTRY_VERIFY([&] {
            char buffer[64];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                got.append(buffer, n);
            return got == "depth 12.5\r\n";
        }());
        // The reader goes away: the capture stops with the reason, and the
        // program goes on.
        ::close(fd);
        pty.write("depth 12.6\r\n");
        // After the reader closes, the next write fails, the capture stops and Capture is enabled
        // again.
        QTRY_VERIFY_WITH_TIMEOUT(mustFind<QAction>(w, "actCapture1")->isEnabled(), 3000);
        QVERIFY(mustFind<QPlainTextEdit>(w, "Memo2")
                    ->toPlainText()
                    .contains(QStringLiteral("Capture to %1 stopped: ").arg(path)));
        QFile::remove(path);
        w->close();
        mustFind<SerialPort>(w, "nrComm1")->setOpen(false);
    }

    // The program ends while a capture still holds bytes that cannot be
    // written (a full disk): the window's parts go one by one, and the last
    // write's failure reaches none of those already gone.
    void captureFailingAtClose()
    {
        PtyPair pty;
        TMarvo_terminal *w = openWindow();
        pty.peer();
        activate(w, 1, pty.a);
        m_dialogs->saveNames.push_back(QStringLiteral("/dev/full"));
        mustFind<QAction>(w, "actCapture1")->trigger();
        QVERIFY(mustFind<QAction>(w, "actStopCapture1")->isEnabled());
        qint64 received = 0;
        connect(mustFind<SerialPort>(w, "nrComm1"), &SerialPort::received, this,
                [&](const QByteArray &b) { received += b.size(); });
        pty.write("depth 12.5\r\n");
        // "depth 12.5\r\n" is 12 bytes.
        QTRY_COMPARE(received, qint64(12));
        // Still gathered, not yet written (a write goes out once a second).
        QVERIFY(!mustFind<QAction>(w, "actCapture1")->isEnabled());
        // Deleted as at the program's end, the failure still to come.
        delete w;
    }
};

QUILLMAR_TEST_MAIN(TestTerminalWindow)
#include "tst_terminal_window.moc"
