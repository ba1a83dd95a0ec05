// The gyro speed-error window driven as a navigator drives it: opened from the
// menu, typed into, its spin buttons clicked, its labels read.
#include "app/startup.h"
#include "common/number_text.h"
#include "components/updown/updown.h"
#include "support/test_support.h"
#include "utilities/gyro_model.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QToolButton>

class TestGyroWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithoutResults();
    void calculateAtDefaults();
    void typedExamples_data();
    void typedExamples();
    void spinButtons_data();
    void spinButtons();
    void unreadableFieldKeepsOutputs_data();
    void unreadableFieldKeepsOutputs();
    void messageWhileTyping();
    void randomText();
    void exitHides();

private:
    QLineEdit *edit(const char *name) { return mustFind<QLineEdit>(m_window, QString::fromLatin1(name)); }
    QString label(const char *name) { return mustFind<QLabel>(m_window, QString::fromLatin1(name))->text(); }
    // The error and the eleven offsets as shown, one text per label.
    QStringList outputs()
    {
        QStringList out{label("Error")};
        for (const GyroRange &range : gyroRanges)
            out << label(range.name);
        return out;
    }
    // Replaces a field's text in one go, as a paste does.
    void paste(QLineEdit *e, const QString &text)
    {
        e->selectAll();
        e->insert(text);
    }
    void enter(const QString &latitude, const QString &speed, const QString &course)
    {
        paste(edit("Positioninput"), latitude);
        paste(edit("Speedinput"), speed);
        paste(edit("Courseinput"), course);
    }

    FakeDialogs *m_dialogs = nullptr;
    QWidget *m_main = nullptr;
    QWidget *m_window = nullptr;
};

// The fake dialogs are installed before start-up so that every error or message raised from then
// on goes into m_dialogs, which the cases read back.
void TestGyroWindow::initTestCase()
{
    m_dialogs = installFakeDialogs();
    // The main window is started once for the whole run; each case opens its gyro window from this
    // window's menu.
    m_main = startUp();
    m_main->show();
}

// Cases rely on this running before each one: dialog records are emptied, a gyro window is opened
// through the menu and the case finds it in m_window.
void TestGyroWindow::init()
{
    m_dialogs->clear();
    chooseMenu(m_main, QStringLiteral("Calculategyroerror"));
    // windowsNamed can still list windows from earlier cases, because Exit and close only hide
    // them (exitHides checks this); last() takes the one the menu choice just made.
    m_window = windowsNamed(QStringLiteral("Gyrospeederror")).last();
    QVERIFY(m_window->isVisible());
}

void TestGyroWindow::cleanup()
{
    // Every case closes its window, so the next init opens another through the menu instead of
    // reusing a visible one.
    m_window->close();
}

void TestGyroWindow::opensWithoutResults()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Gyro Speed Error"));
    // The window must open centred over the main window; a summed x and y difference of up to two
    // pixels allows for rounding.
    QCOMPARE(m_window->size(), QSize(688, 452));
    const QPoint offCentre = m_window->frameGeometry().center() - m_main->frameGeometry().center();
    QVERIFY(offCentre.manhattanLength() <= 2);

    QStringList start{QStringLiteral("Error")};
    // Before any calculation the Error label shows its own name and every range label reads 0.0 m,
    // unlike the 0 m that a calculation at the defaults writes.
    for (size_t i = 0; i < gyroRanges.size(); ++i)
        start << QStringLiteral("0.0 m");
    QCOMPARE(outputs(), start);

    struct Input {
        const char *name, *hint;
    };
    // Each input starts at 0 and carries its example as a tool tip, compared exactly with its
    // doubled blanks and quotes.
    for (const Input &in : {
             Input{"Positioninput", "Example:  58.5"},
             Input{"Speedinput", "Example \" 9.5 \""},
             Input{"Courseinput", "Example \" 91 \" or  \" 091 \""},
         }) {
        QCOMPARE(edit(in.name)->text(), QStringLiteral("0"));
        QCOMPARE(edit(in.name)->toolTip(), QString::fromLatin1(in.hint));
    }
    // Every fixed text on the window, in creation order.
    QStringList captions;
    // findChildren gives the labels in creation order; the output labels, Error and those named
    // error_ and a range, are skipped so that only fixed captions remain.
    for (QLabel *l : m_window->findChildren<QLabel *>())
        if (l->objectName() != QStringLiteral("Error") && !l->objectName().startsWith(QStringLiteral("error_")))
            captions << l->text();
    QCOMPARE(captions,
             (QStringList{"Input Latitude in degrees (max 89 )", "Input Vessel Speed in knots",
                          "Input Gyro Course in degrees", "Calculated Gyro Error ",
                          "Exampel Resulting Horizontal Error", "At Range (m)", "Horizontal Error (m)", "10 m", "20 m",
                          "30 m", "50 m", "100 m", "200 m", "300 m", "500 m", "1000 m", "5000 m", "10000 m"}));

    // The memo is compared line by line after splitting on newlines, with trailing blanks kept.
    QCOMPARE(mustFind<QPlainTextEdit>(m_window, QStringLiteral("Memo1"))->toPlainText().split(QChar('\n')),
             (QStringList{"Ref.:  ISO 8728  Quote  The Course ", "error in degrees for a gyrocompass ",
                          "aligned north-south is determined by ", "the ", "formula V / 5 pi  x the secant of the ",
                          "latitude, where V is the North ", "component ", "of the speed in knots  Unquote"}));
    QCOMPARE(mustFind<QPushButton>(m_window, QStringLiteral("Calculate_error"))->text(), QStringLiteral("Calculate"));
    QCOMPARE(mustFind<QPushButton>(m_window, QStringLiteral("Button1"))->text(), QStringLiteral("Exit"));
    // Both pictures are drawn, not empty boxes.
    for (const char *picture : {"Image1", "Image2"}) {
        const QImage image = mustFind<QWidget>(m_window, QString::fromLatin1(picture))->grab().toImage();
        // The centre pixel of each grabbed picture must differ from the window background colour,
        // which an empty picture would show there.
        QVERIFY(image.pixelColor(image.width() / 2, image.height() / 2) != m_window->palette().color(QPalette::Window));
    }
}

void TestGyroWindow::calculateAtDefaults()
{
    // Nothing typed yet: the button computes the defaults, a zero error with
    // no sign, and every offset zero.
    QTest::mouseClick(mustFind<QPushButton>(m_window, QStringLiteral("Calculate_error")), Qt::LeftButton);
    // With all three inputs at 0 the error is written without a minus sign, followed by the degree
    // sign.
    QStringList zero{QStringLiteral("0º")};
    for (size_t i = 0; i < gyroRanges.size(); ++i)
        zero << QStringLiteral("0 m");
    QCOMPARE(outputs(), zero);
    // The default texts of 0 read cleanly, so the click raises no error.
    QCOMPARE(m_dialogs->errors, QStringList());
}

void TestGyroWindow::typedExamples_data()
{
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("shown"); // the error and the eleven offsets, "|" between labels
    QTest::newRow("58.5 N, 9.5 kn, north")
        << "58.5"
        << "9.5"
        << "0"
        << "1.16º|0.2 m|0.4 m|0.61 m|1.01 m|2.02 m|4.05 m|6.07 m|10.1 m|20.2 m|101.2 m|202.4 m";
    // 091 reads as 91; the north part of the speed is 9.5 × cos 91° ≈ -0.166 kn, and -0.166 / (5π)
    // × sec 58.5° ≈ -0.0202 rounds to -0.02.
    QTest::newRow("course 091 written with its zero")
        << "58.5"
        << "9.5"
        << "091"
        << "-0.02º|0 m|-0.01 m|-0.01 m|-0.02 m|-0.03 m|-0.07 m|-0.1 m|-0.2 m|-0.3 m|-1.7 m|-3.5 m";
    // 95 is held at 89, where the secant is about 57.3, so 9.5 / (5π) ≈ 0.6048 times 57.3 gives
    // 34.65.
    QTest::newRow("95 N is 89 N") << "95"
                                  << "9.5"
                                  << "0"
                                  << "34.65º|5.69 m|11.37 m|17.06 m|28.43 m|56.86 m|113.71 m|170.57 m|284.3 m|568.6 m|"
                                     "2842.8 m|5685.6 m";
    // Surrounding blanks, an exponent and a leading plus are all read: " 5.85e1 " is 58.5 and
    // "+9.5" is 9.5, so this row shows the same results as the first.
    QTest::newRow("blanks and exponent") << " 5.85e1 "
                                         << "+9.5"
                                         << "0"
                                         << "1.16º|0.2 m|0.4 m|0.61 m|1.01 m|2.02 m|4.05 m|6.07 m|10.1 m|20.2 m|"
                                            "101.2 m|202.4 m";
    // -90 is held at -89, and the secant is the same on both sides of the equator, so a northerly
    // course gives the same positive 34.65 as 89 N.
    QTest::newRow("south pole as 89 S") << "-90"
                                        << "9.5"
                                        << "0"
                                        << "34.65º|5.69 m|11.37 m|17.06 m|28.43 m|56.86 m|113.71 m|170.57 m|284.3 m|"
                                           "568.6 m|2842.8 m|5685.6 m";
    // 1e400 is read as infinity and not refused: the error is written +Inf, every offset Nan, and
    // no error dialog appears.
    QTest::newRow("huge speed") << "0"
                                << "1e400"
                                << "0"
                                << "+Infº|Nan m|Nan m|Nan m|Nan m|Nan m|Nan m|Nan m|Nan m|Nan m|Nan m|Nan m";
}

void TestGyroWindow::typedExamples()
{
    QFETCH(QString, latitude);
    QFETCH(QString, speed);
    QFETCH(QString, course);
    QFETCH(QString, shown);
    enter(latitude, speed, course);
    // No Calculate click is made, so these labels show that replacing a field recomputes on its
    // own.
    QCOMPARE(outputs().join(QChar('|')), shown);
    QCOMPARE(m_dialogs->errors, QStringList());
}

void TestGyroWindow::spinButtons_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("increment");
    QTest::newRow("latitude") << "UpDown1"
                              << "Positioninput" << -89 << 89 << 5;
    QTest::newRow("speed") << "UpDown2"
                           << "Speedinput" << 0 << 50 << 1;
    QTest::newRow("course") << "UpDown3"
                            << "Courseinput" << 0 << 360 << 5;
}

void TestGyroWindow::spinButtons()
{
    QFETCH(QString, spin);
    QFETCH(QString, field);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, increment);
    auto *updown = mustFind<UpDown>(m_window, spin);
    // The spin control must drive this very field, compared by pointer.
    QCOMPARE(updown->associate(), edit(field.toLatin1().constData()));
    QCOMPARE(updown->minimum(), minimum);
    QCOMPARE(updown->maximum(), maximum);
    QCOMPARE(updown->increment(), increment);

    // A click recomputes at once, with the stepped value.
    QTest::mouseClick(mustFind<QToolButton>(updown, QStringLiteral("up")), Qt::LeftButton);
    // Each field holds its starting 0 here, so one up click leaves exactly the increment as text.
    QCOMPARE(updown->associate()->text(), QString::number(increment));
    // The expected error comes from the model applied to the fields' current texts, so the label
    // must match the model's result for those texts.
    const GyroInputs in{num::readReal(edit("Positioninput")->text()), num::readReal(edit("Speedinput")->text()),
                        num::readReal(edit("Courseinput")->text())};
    QCOMPARE(label("Error"), num::general(computeGyroError(in).error) + QStringLiteral("º"));
    // Held at the limits.
    paste(updown->associate(), QString::number(maximum));
    QTest::mouseClick(mustFind<QToolButton>(updown, QStringLiteral("up")), Qt::LeftButton);
    QCOMPARE(updown->associate()->text(), QString::number(maximum));
    paste(updown->associate(), QString::number(minimum));
    QTest::mouseClick(mustFind<QToolButton>(updown, QStringLiteral("down")), Qt::LeftButton);
    QCOMPARE(updown->associate()->text(), QString::number(minimum));
    QCOMPARE(m_dialogs->errors, QStringList());
}

void TestGyroWindow::unreadableFieldKeepsOutputs_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    // Each message quotes the whole text that failed to read; a decimal comma and a spelled-out
    // infinity are refused, although 1e400 is read.
    QTest::newRow("lone minus") << "Positioninput"
                                << "-"
                                << "'-' is not a valid floating point value.";
    QTest::newRow("empty") << "Speedinput"
                           << ""
                           << "'' is not a valid floating point value.";
    QTest::newRow("decimal comma") << "Courseinput"
                                   << "1,5"
                                   << "'1,5' is not a valid floating point value.";
    QTest::newRow("infinity spelled") << "Speedinput"
                                      << "inf"
                                      << "'inf' is not a valid floating point value.";
}

void TestGyroWindow::unreadableFieldKeepsOutputs()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, error);
    enter(QStringLiteral("58.5"), QStringLiteral("9.5"), QStringLiteral("0"));
    // These outputs come from a readable set of inputs, so any change caused by the bad text would
    // show up against them.
    const QStringList before = outputs();
    m_dialogs->clear();
    // Typed in one go, as a paste: only the whole text is unreadable.
    QLineEdit *e = edit(field.toLatin1().constData());
    e->selectAll();
    e->insert(typed);
    // A failed read raises exactly one error, and the labels keep the last good result instead of
    // being cleared.
    QCOMPARE(m_dialogs->errors, QStringList{error});
    QCOMPARE(outputs(), before);
    // The Calculate button reads the same field and stops the same way.
    QTest::mouseClick(mustFind<QPushButton>(m_window, QStringLiteral("Calculate_error")), Qt::LeftButton);
    // The click adds a second, identical error, so Calculate reads the field again and does not
    // reuse the last good values.
    QCOMPARE(m_dialogs->errors, (QStringList{error, error}));
    QCOMPARE(outputs(), before);
}

void TestGyroWindow::messageWhileTyping()
{
    // Every keystroke computes: the lone minus of a southern latitude is
    // unreadable for a moment, and says so.
    enter(QStringLiteral("0"), QStringLiteral("9.5"), QStringLiteral("0"));
    m_dialogs->clear();
    // typeInto sends one keystroke at a time; only the first text, a lone "-", fails to read,
    // while -5, -58, -58. and -58.5 all read.
    typeInto(edit("Positioninput"), QStringLiteral("-58.5"));
    QCOMPARE(m_dialogs->errors, QStringList{QStringLiteral("'-' is not a valid floating point value.")});
    // South of the equator the secant is unchanged, so -58.5 gives the same 1.16 and 202.4 m as
    // 58.5 N.
    QCOMPARE(label("Error"), QStringLiteral("1.16º"));
    QCOMPARE(label("error_10000m"), QStringLiteral("202.4 m"));
}

void TestGyroWindow::randomText()
{
    // Typed key by key and pasted whole: every text either computes or shows
    // the reading's message, and nothing else appears.
    const QString alphabet = QStringLiteral("0123456789+-.eE ,$x\t\u00BA\u00B0\u00E9\u4E2D\U0001F600");
    // A fixed seed makes the 150 rounds the same on every run, so a failing round can be repeated.
    QRandomGenerator random(20261212);
    for (int round = 0; round < 150; ++round) {
        const char *name = std::array{"Positioninput", "Speedinput", "Courseinput"}[random.bounded(3)];
        QString text;
        // Lengths run from 0 to 11, so an empty text is among the cases.
        const int length = random.bounded(12);
        for (int i = 0; i < length; ++i)
            text += alphabet.mid(random.bounded(alphabet.size()), 1);
        m_dialogs->clear();
        // Odd rounds select all and then type key by key, so the first key replaces the text; even
        // rounds paste the whole text in one go.
        if (round % 2) {
            edit(name)->setFocus();
            edit(name)->selectAll();
            for (const QChar c : text)
                QTest::sendKeyEvent(QTest::Click, edit(name), Qt::Key_unknown, QString(c), Qt::NoModifier);
        } else {
            paste(edit(name), text);
        }
        // Every error that appears must be the reading's message with the text in quotes.
        for (const QString &shown : m_dialogs->errors)
            QVERIFY2(shown.startsWith(QChar('\'')) &&
                         shown.endsWith(QStringLiteral("' is not a valid floating point value.")),
                     qPrintable(shown));
        // No other kind of message may appear in any round.
        QCOMPARE(m_dialogs->messages, QStringList());
        // The Error label either ends in the degree sign after a computation or still shows its
        // caption if no text so far has read.
        QVERIFY(label("Error").endsWith(QStringLiteral("º")) || label("Error") == QStringLiteral("Error"));
    }
}

void TestGyroWindow::exitHides()
{
    // Exit hides the window and does not destroy it: it stops being visible but is still listed by
    // name.
    QTest::mouseClick(mustFind<QPushButton>(m_window, QStringLiteral("Button1")), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    QVERIFY(windowsNamed(QStringLiteral("Gyrospeederror")).contains(m_window));
}

QUILLMAR_TEST_MAIN(TestGyroWindow)
#include "tst_gyro_window.moc"
