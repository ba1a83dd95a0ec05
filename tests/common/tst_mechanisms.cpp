// The shared mechanisms every window stands on: the handler guard and the
// default error box, writes from code that fire change handlers, spin buttons,
// and the safe ANSI text-file writer.
#include "common/ansi_text_file.h"
#include "common/errors.h"
#include "common/field_write.h"
#include "common/number_text.h"
#include "components/updown/updown.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QFile>
#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <QTimer>

// QtTest calls init before each test function, so every test works with dialogs from a fresh
// installFakeDialogs call and reads m_dialogs->errors for the texts that would have been shown in
// message boxes.
class TestMechanisms : public QObject {
    Q_OBJECT
private slots:
    void init() { m_dialogs = installFakeDialogs(); }

    void fullStopRule_data();
    void fullStopRule();
    void realErrorBoxFromTypedText();
    void nestedFailureEndsOuterHandler();
    void sameTextFiresNothing();
    void settlingWriteBack();
    void checkBoxWriteFiresHandler();
    void upDownSteps();
    void upDownArrowKeysAndLimits();
    void upDownFocusEnteredOnlyByTheUser();
    void textFileBytes();
    void failedSaveKeepsOldFile();
    void readLinesBounded();

private:
    FakeDialogs *m_dialogs = nullptr;
};

// The rows fit one rule: a full stop is added when the last character sorts after '.' (U+002E).
// '/' is U+002F and gains one; ',' (U+002C), ')', '"', '!', space and line break all sort below it
// and are left alone, as is a text already ending in '.'.
void TestMechanisms::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "'abc' is not a valid integer value" << "'abc' is not a valid integer value.";
    QTest::newRow("digit") << "I/O error 5" << "I/O error 5.";
    QTest::newRow("full stop") << "Done." << "Done.";
    QTest::newRow("exclamation") << "Open Error !!!" << "Open Error !!!";
    QTest::newRow("parenthesis") << "List index out of bounds (10)" << "List index out of bounds (10)";
    QTest::newRow("quote") << "Cannot create \"x\"" << "Cannot create \"x\"";
    QTest::newRow("space") << "ends in space " << "ends in space ";
    QTest::newRow("line break") << "two\nlines\n" << "two\nlines\n";
    QTest::newRow("slash sorts after dot") << "a/b" << "a/b.";
    QTest::newRow("comma sorts before dot") << "a," << "a,";
}

void TestMechanisms::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    // runGuarded is expected to catch the thrown error and show its message; comparing the whole
    // list also fails on a missing or repeated message.
    runGuarded([&] { throw QuillmarError(message); });
    QCOMPARE(m_dialogs->errors, QStringList{shown});
}

// The real message box: caption, icon, single OK, text; the program goes on.
void TestMechanisms::realErrorBoxFromTypedText()
{
    // With no fake dialogs the real QMessageBox appears; the next test's init installs fakes
    // again, so the change stays inside this test.
    setDialogs(nullptr);
    setApplicationTitle(QStringLiteral("Quillmar UTILITY"));
    QLineEdit edit;
    bool after = false;
    field::onChange(&edit, [&] {
        num::readInt(edit.text());
        after = true;
    });
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    // The box runs its own modal event loop and setText is not expected to return while it is
    // open, so a zero-delay timer is the way to inspect it and press OK from inside; without that
    // click the test would hang.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->buttons().size();
        box->button(QMessageBox::Ok)->click();
    });
    edit.setText(QStringLiteral("abc"));
    QCOMPARE(caption, QStringLiteral("Quillmar UTILITY"));
    QCOMPARE(text, QStringLiteral("'abc' is not a valid integer value."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, 1);
    // after stays false because the thrown error ends the handler at readInt, and the typed text
    // stays in the field.
    QVERIFY(!after);
    QCOMPARE(edit.text(), QStringLiteral("abc"));
}

// The outer handler's write fires the inner handler at once; the inner failure is expected to end
// both handlers, so neither 'done' entry is traced and one error is shown.
void TestMechanisms::nestedFailureEndsOuterHandler()
{
    QLineEdit outer, inner;
    QStringList trace;
    field::onChange(&inner, [&] {
        trace << "inner";
        num::readReal(inner.text());
        trace << "inner done";
    });
    field::onChange(&outer, [&] {
        trace << "outer";
        field::write(&inner, QStringLiteral("x1"));
        trace << "outer done";
    });
    typeInto(&outer, QStringLiteral("7"));
    QCOMPARE(trace, (QStringList{"outer", "inner"}));
    QCOMPARE(m_dialogs->errors, QStringList{"'x1' is not a valid floating point value."});
    QCOMPARE(inner.text(), QStringLiteral("x1"));
}

void TestMechanisms::sameTextFiresNothing()
{
    QLineEdit edit;
    edit.setText(QStringLiteral("10"));
    int runs = 0;
    field::onChange(&edit, [&] { ++runs; });
    field::write(&edit, QStringLiteral("10"));
    QCOMPARE(runs, 0);
    field::write(&edit, QStringLiteral("11"));
    QCOMPARE(runs, 1);
}

// A normalised value written back recomputes once more and then settles.
void TestMechanisms::settlingWriteBack()
{
    // Trace: typing '5' runs the handler (runs 1), 5 < 10 writes '10', which runs it again (runs
    // 2); 10 is not below 10, so there is no further write and the chain ends.
    QLineEdit sector;
    int runs = 0;
    field::onChange(&sector, [&] {
        ++runs;
        if (num::readInt(sector.text()) < 10)
            field::write(&sector, QStringLiteral("10"));
    });
    typeInto(&sector, QStringLiteral("5"));
    QCOMPARE(sector.text(), QStringLiteral("10"));
    QCOMPARE(runs, 2);
    QVERIFY(m_dialogs->errors.isEmpty());
}

// Only the first setChecked(true) changes the state, so one run; the user's click unticks the box
// and fires the handler again.
void TestMechanisms::checkBoxWriteFiresHandler()
{
    QCheckBox box;
    int runs = 0;
    field::onChange(&box, [&] { ++runs; });
    field::setChecked(&box, true);
    field::setChecked(&box, true);
    QCOMPARE(runs, 1);
    box.click();
    QCOMPARE(runs, 2);
}

// Trace: from 140 with step 10 and top 160, the steps give 150 and 160, and the third, at the
// limit, reports nothing. From a typed 33 one step down gives 23, so steps add to the text's
// value, not to a multiple of the increment. From -29 in -30..30 the second step down stays at
// -30.
void TestMechanisms::upDownSteps()
{
    QWidget host;
    auto *edit = new QLineEdit(QStringLiteral("140"), &host);
    auto *spin = new UpDown(&host);
    spin->setRange(10, 160);
    spin->setIncrement(10);
    spin->setAssociate(edit);
    QStringList seen;
    field::onChange(edit, [&] { seen << edit->text(); });
    spin->step(+1);
    spin->step(+1);
    spin->step(+1);
    QCOMPARE(seen, (QStringList{"150", "160"}));
    // Typing before seen.clear() keeps the handler run caused by typing out of the list.
    typeInto(edit, QStringLiteral("33"));
    seen.clear();
    spin->step(-1);
    QCOMPARE(seen, QStringList{"23"});
    spin->setRange(-30, 30);
    spin->setIncrement(1);
    typeInto(edit, QStringLiteral("-29"));
    seen.clear();
    spin->step(-1);
    spin->step(-1);
    QCOMPARE(seen, QStringList{"-30"});
}

// Arrow keys pressed in the associated edit step by the increment: 995 + 5 = 1000, then 995 and
// 990, and position() follows the text.
void TestMechanisms::upDownArrowKeysAndLimits()
{
    QWidget host;
    auto *edit = new QLineEdit(QStringLiteral("995"), &host);
    auto *spin = new UpDown(&host);
    spin->setRange(1, 1200);
    spin->setIncrement(5);
    spin->setAssociate(edit);
    host.show();
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(edit->text(), QStringLiteral("1000")); // plain digits, no separator
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(edit->text(), QStringLiteral("990"));
    QCOMPARE(spin->position(), 990);
}

// A message box shown from a focus handler hands the focus back when it closes;
// that must not count as entering the control again, or the box comes back forever.
void TestMechanisms::upDownFocusEnteredOnlyByTheUser()
{
    QWidget host;
    auto *edit = new QLineEdit(QStringLiteral("0"), &host);
    auto *spin = new UpDown(&host);
    spin->setAssociate(edit);
    int entered = 0;
    connect(spin, &UpDown::focusEntered, [&] { ++entered; });
    host.show();
    QFocusEvent byTab(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(spin, &byTab);
    QFocusEvent byMouse(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(spin, &byMouse);
    QCOMPARE(entered, 2);
    // ActiveWindowFocusReason is the reason Qt gives when focus returns with a window becoming
    // active again, as after a modal box closes; this third event must leave the count at 2.
    QFocusEvent windowBack(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(spin, &windowBack);
    QCOMPARE(entered, 2);
}

void TestMechanisms::textFileBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    // Expected bytes: every line, the last included, ends in CR LF; an empty string gives an empty
    // line; each character becomes one byte (0xB0 for the degree sign, 0x80 for the euro sign);
    // the CR LF inside one entry becomes two spaces, so an entry never splits into two lines.
    // decode maps the bytes back.
    ansi::writeLines(path, {QStringLiteral("Angle: 1.0 \u00B0"), QString(), QStringLiteral("\u20AC end"),
                            QStringLiteral("pasted\r\ntwo lines")});
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("Angle: 1.0 \xB0\r\n\r\n\x80 end\r\npasted  two lines\r\n"));
    QCOMPARE(ansi::decode(QByteArray("\xB0\x80")), QStringLiteral("\u00B0\u20AC"));
}

void TestMechanisms::failedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    ansi::writeLines(path, {QStringLiteral("OLD")});
    // A file-size limit makes the write fail part-way, for root too.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    // 'OLD' plus CR LF is 5 bytes, while 50 lines of 24 characters plus CR LF need 1300, so the
    // second save fails well past the limit.
    tight.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tight);
    QString message;
    try {
        ansi::writeLines(path, QStringList(50, QStringLiteral("a line that will not fit")));
    } catch (const QuillmarError &e) {
        message = e.message();
    }
    // The old limit is put back before any QCOMPARE: a failing comparison returns from the
    // function and would leave later tests limited.
    setrlimit(RLIMIT_FSIZE, &old);
    QCOMPARE(message, QStringLiteral("Disk full"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("OLD\r\n"));
    // Besides the old contents, the folder must hold only report.txt, so nothing written on the
    // way is left behind after the failure.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.txt"});
}

void TestMechanisms::readLinesBounded()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("a\r\nb\nc\rd");
    f.close();
    // The file mixes CR LF, LF and lone CR endings and ends without one. The limit of 4 fits a
    // byte count: the first four bytes, 'a\r\nb', hold the lines a and b.
    QCOMPARE(ansi::readLines(path), (QStringList{"a", "b", "c", "d"}));
    QCOMPARE(ansi::readLines(path, 4), (QStringList{"a", "b"}));
    try {
        // A missing file is expected to throw with 'File not found'; QFAIL catches a call that
        // returns instead.
        ansi::readLines(dir.filePath(QStringLiteral("missing.txt")));
        QFAIL("no error");
    } catch (const QuillmarError &e) {
        QCOMPARE(e.message(), QStringLiteral("File not found"));
    }
}

QUILLMAR_TEST_MAIN(TestMechanisms)
#include "tst_mechanisms.moc"
