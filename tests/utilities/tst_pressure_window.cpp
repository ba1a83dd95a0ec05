// The pressure converter driven as a user drives it: opened from the menu, unit
// names typed or picked from the lists, the value typed, the result read.
#include "app/startup.h"
#include "common/number_text.h"
#include "support/test_support.h"
#include "utilities/pressure_model.h"
#include "utilities/pressure_window.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QRandomGenerator>

namespace
{
// The converter's message for a value it cannot read; every case that expects it compares it
// exactly.
const QString invalidValueMessage =
    QStringLiteral("Invallid input value\nUse positive numbers\nUse points as decimal separator");
}

class TestPressureWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithoutResult();
    void examples_data();
    void examples();
    void pastedValues_data();
    void pastedValues();
    void typedMinusResets();
    void pickFromList();
    void unreadableValue_data();
    void unreadableValue();
    void unknownUnitBeforeAnyConversion();
    void unknownUnitKeepsFactor();
    void factorsSharedByWindows();
    void randomText();

private:
    QComboBox *list(QWidget *w, const char *name) { return mustFind<QComboBox>(w, QString::fromLatin1(name)); }
    QLineEdit *edit(QWidget *w, const char *name) { return mustFind<QLineEdit>(w, QString::fromLatin1(name)); }
    QString result(QWidget *w) { return edit(w, "Pressureresult")->text(); }
    QWidget *openWindow()
    {
        // Each call chooses the menu item again and takes the last window of that name, which is
        // the one just opened.
        chooseMenu(m_main, QStringLiteral("PressureConversion1"));
        return windowsNamed(QStringLiteral("PressureConvert")).last();
    }

    FakeDialogs *m_dialogs = nullptr;
    QWidget *m_main = nullptr;
    QWidget *m_window = nullptr;
};

void TestPressureWindow::initTestCase()
{
    // The fake dialogs are installed before start-up, so messages and errors raised by any window
    // are recorded in m_dialogs.
    m_dialogs = installFakeDialogs();
    m_main = startUp();
    m_main->show();
}

void TestPressureWindow::init()
{
    // Every case starts as the program does: no conversion has run yet.
    resetSharedPressureConversion();
    // The shared conversion is reset above, and the dialog records are cleared here, so each case
    // counts only its own messages.
    m_dialogs->clear();
    m_window = openWindow();
    QVERIFY(m_window->isVisible());
}

void TestPressureWindow::cleanup()
{
    m_window->close();
}

void TestPressureWindow::opensWithoutResult()
{
    // The window made hidden at start-up and one from the menu start alike.
    const QList<QWidget *> windows = windowsNamed(QStringLiteral("PressureConvert"));
    // At least two windows of this name exist: the one made hidden at start-up, which stays first,
    // and the one init opened.
    QVERIFY(windows.size() >= 2);
    QVERIFY(!windows.first()->isVisible());
    for (QWidget *w : {windows.first(), m_window}) {
        QCOMPARE(w->windowTitle(), QStringLiteral("PressureConvert"));
        QCOMPARE(w->size(), QSize(315, 116));
        for (const char *name : {"From_Pressure", "To_Pressure"}) {
            QComboBox *units = list(w, name);
            // Both unit lists are editable, so names can be typed as well as picked; both start on
            // psi.
            QVERIFY(units->isEditable());
            QCOMPARE(units->currentText(), QStringLiteral("psi"));
            QStringList items;
            for (int i = 0; i < units->count(); ++i)
                items << units->itemText(i);
            QCOMPARE(items, (QStringList{"psi", "kPa", "hPa", "Pa", "bar", "millibar", "mmHg", "atmos", "mWater",
                                         "cmWater", "g/cm2", "Kg/m2", "dyne/cm2"}));
        }
        // The value starts at 1, and the result field stays empty and read-only until a conversion
        // runs.
        QCOMPARE(edit(w, "Multiply")->text(), QStringLiteral("1"));
        QCOMPARE(result(w), QString());
        QVERIFY(edit(w, "Pressureresult")->isReadOnly());
    }
    const auto labels = m_window->findChildren<QLabel *>();
    QStringList texts;
    for (QLabel *l : labels)
        texts << l->text();
    // findChildren gives the labels in creation order.
    QCOMPARE(texts, (QStringList{"From", "To", "Quillmar"}));
    const QPoint offCentre = m_window->frameGeometry().center() - m_main->frameGeometry().center();
    // The window must open centred over the main window, within two pixels of summed x and y
    // difference.
    QVERIFY(offCentre.manhattanLength() <= 2);
}

void TestPressureWindow::examples_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("shown");
    // Six decimals, right-aligned in ten characters, never cut.
    QTest::newRow("psi to psi") << "psi"
                                << "1"
                                << "psi"
                                << "  1.000000";
    QTest::newRow("psi to kPa") << "psi"
                                << "1"
                                << "kPa"
                                << "  6.894757";
    // 14.7 × 0.06804596 = 1.0002756, which rounds to 1.000276 at six decimals.
    QTest::newRow("14.7 psi to atmos") << "psi"
                                       << "14.7"
                                       << "atmos"
                                       << "  1.000276";
    // hPa and millibar share one factor, so the value comes through unchanged.
    QTest::newRow("hPa to millibar, one factor") << "hPa"
                                                 << "1013.25"
                                                 << "millibar"
                                                 << "1013.250000";
    // 1013.25 / 68.94757 gives 14.695949, which is nine characters and so gets one leading blank.
    QTest::newRow("millibar to psi") << "millibar"
                                     << "1013.25"
                                     << "psi"
                                     << " 14.695949";
    QTest::newRow("bar to kPa") << "bar"
                                << "1"
                                << "kPa"
                                << "100.000000";
    // 68947.570000 is twelve characters, longer than the ten-character field, and is kept whole.
    QTest::newRow("psi to dyne/cm2") << "psi"
                                     << "1"
                                     << "dyne/cm2"
                                     << "68947.570000";
    // A name absent from the lists still converts when the lookup knows it: 1 / 0.006894757 ×
    // 0.06894757 = 10 bar.
    QTest::newRow("megapascals typed") << "MPa"
                                       << "1"
                                       << "bar"
                                       << " 10.000000";
}

void TestPressureWindow::examples()
{
    QFETCH(QString, from);
    QFETCH(QString, value);
    QFETCH(QString, to);
    QFETCH(QString, shown);
    // The unit texts are typed before the value, so the value's last keystroke produces the result
    // that is compared.
    typeInto(list(m_window, "From_Pressure")->lineEdit(), from);
    typeInto(list(m_window, "To_Pressure")->lineEdit(), to);
    typeInto(edit(m_window, "Multiply"), value);
    QCOMPARE(result(m_window), shown);
    QCOMPARE(m_dialogs->errors, QStringList());
    QCOMPARE(m_dialogs->messages, QStringList());
}

void TestPressureWindow::pastedValues_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    // A negative value converts when pasted whole; only a lone minus, typed before any digit, is
    // refused.
    QTest::newRow("negative") << "-2"
                              << "-13.789514";
    QTest::newRow("blanks and exponent") << " 2e0 "
                                         << " 13.789514";
    // 1e400 reads as infinity and 1e-400 as zero, and neither raises the message.
    QTest::newRow("overflowing") << "1e400"
                                 << "      +Inf";
    QTest::newRow("underflowing") << "1e-400"
                                  << "  0.000000";
}

void TestPressureWindow::pastedValues()
{
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    // From stays at psi and To becomes kPa, so 2 gives 2 × 6.894757 = 13.789514.
    typeInto(list(m_window, "To_Pressure")->lineEdit(), QStringLiteral("kPa"));
    edit(m_window, "Multiply")->selectAll();
    edit(m_window, "Multiply")->insert(pasted);
    QCOMPARE(result(m_window), shown);
    QCOMPARE(m_dialogs->messages, QStringList());
}

void TestPressureWindow::typedMinusResets()
{
    // Each keystroke is read: a lone minus is no number, so the field goes
    // back to "1" at once and the next digit follows it.
    typeInto(edit(m_window, "Multiply"), QStringLiteral("-2"));
    // The lone minus is refused and the field is reset to 1; the 2 typed next is appended, giving
    // 12 psi, which converts to psi unchanged.
    QCOMPARE(m_dialogs->messages, QStringList{invalidValueMessage});
    QCOMPARE(edit(m_window, "Multiply")->text(), QStringLiteral("12"));
    QCOMPARE(result(m_window), QStringLiteral(" 12.000000"));
}

void TestPressureWindow::pickFromList()
{
    // A pick from the drop-down list converts at once, with the value in the field.
    QComboBox *to = list(m_window, "To_Pressure");
    // The popup is shown and awaited, then row 1, kPa, is clicked at its centre; the value 1
    // already in the field is converted.
    to->showPopup();
    QAbstractItemView *view = to->view();
    QTRY_VERIFY(view->isVisible());
    const QModelIndex kPa = view->model()->index(1, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(kPa).center());
    QCOMPARE(to->currentText(), QStringLiteral("kPa"));
    QCOMPARE(result(m_window), QStringLiteral("  6.894757"));
}

void TestPressureWindow::unreadableValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("letter") << "a";
    QTest::newRow("decimal comma") << "1,5";
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << " ";
}

void TestPressureWindow::unreadableValue()
{
    QFETCH(QString, typed);
    typeInto(list(m_window, "To_Pressure")->lineEdit(), QStringLiteral("kPa"));
    typeInto(edit(m_window, "Multiply"), QStringLiteral("3"));
    // 3 psi is 20.684271 kPa, a result that the bad text below must replace.
    QCOMPARE(result(m_window), QStringLiteral(" 20.684271"));
    m_dialogs->clear();
    // Pasted whole, so the first unreadable text is the one given.
    edit(m_window, "Multiply")->selectAll();
    edit(m_window, "Multiply")->insert(typed);
    // An unreadable value gets the message and is reset to 1, and the conversion then runs on 1,
    // giving 6.894757 and not keeping 20.684271.
    QCOMPARE(edit(m_window, "Multiply")->text(), QStringLiteral("1"));
    QCOMPARE(m_dialogs->messages, QStringList{invalidValueMessage});
    QCOMPARE(m_dialogs->errors, QStringList());
    QCOMPARE(result(m_window), QStringLiteral("  6.894757"));
}

void TestPressureWindow::unknownUnitBeforeAnyConversion()
{
    // No unit has ever been recognised on the "to" side: no number can mean
    // anything, so none is shown until one is.
    QLineEdit *to = list(m_window, "To_Pressure")->lineEdit();
    // mPa is not found, so the to side has no factor and the result stays empty, even after the
    // value changes.
    typeInto(to, QStringLiteral("mPa"));
    QCOMPARE(result(m_window), QString());
    typeInto(edit(m_window, "Multiply"), QStringLiteral("2"));
    QCOMPARE(result(m_window), QString());
    // Bar differs in case from bar and is not found, so From converts from psi; once Pa is found
    // the result is 2 × 6894.757.
    typeInto(list(m_window, "From_Pressure")->lineEdit(), QStringLiteral("Bar"));
    QCOMPARE(result(m_window), QString());
    typeInto(to, QStringLiteral("Pa"));
    QCOMPARE(result(m_window), QStringLiteral("13789.514000"));
    QCOMPARE(m_dialogs->errors, QStringList());
    QCOMPARE(m_dialogs->messages, QStringList());
}

void TestPressureWindow::unknownUnitKeepsFactor()
{
    typeInto(list(m_window, "To_Pressure")->lineEdit(), QStringLiteral("kPa"));
    QCOMPARE(result(m_window), QStringLiteral("  6.894757"));
    // Names match with case; a wrong one leaves the last unit of that side.
    typeInto(list(m_window, "To_Pressure")->lineEdit(), QStringLiteral("KPA"));
    QCOMPARE(result(m_window), QStringLiteral("  6.894757"));
    typeInto(edit(m_window, "Multiply"), QStringLiteral("2"));
    QCOMPARE(result(m_window), QStringLiteral(" 13.789514"));
}

void TestPressureWindow::factorsSharedByWindows()
{
    typeInto(list(m_window, "To_Pressure")->lineEdit(), QStringLiteral("bar"));
    QCOMPARE(result(m_window), QStringLiteral("  0.068948"));
    // A second window starts from its own texts but the shared factors: an
    // unknown "to" unit there goes on converting into bars.
    QWidget *second = openWindow();
    QVERIFY(second != m_window);
    // The new window shows no result until one of its own fields changes.
    QCOMPARE(result(second), QString());
    typeInto(list(second, "To_Pressure")->lineEdit(), QStringLiteral("?"));
    // "?" is no unit, yet the second window converts its value of 1 from psi with the bar factor
    // chosen in the first window.
    QCOMPARE(result(second), QStringLiteral("  0.068948"));
    // Edits in the second window leave the first window's result untouched.
    QCOMPARE(result(m_window), QStringLiteral("  0.068948"));
    second->close();
}

void TestPressureWindow::randomText()
{
    // Typed key by key and pasted whole into the value and both unit texts:
    // nothing but the converter's own message appears, the value field always
    // holds a number and the result is empty or a number text.
    const QString alphabet = QStringLiteral("0123456789+-.eE ,/PaskmbrgHKdyn\t\u00B0\u00E9\u4E2D\U0001F600");
    QRandomGenerator random(315116);
    // Allowed results are an empty text, a six-decimal number with optional minus and leading
    // blanks, an infinity, or Nan.
    const QRegularExpression resultText(QStringLiteral("^(| *-?[0-9]+\\.[0-9]{6}| *[+-]Inf| *Nan)$"));
    for (int round = 0; round < 150; ++round) {
        QLineEdit *target = nullptr;
        switch (random.bounded(3)) {
        case 0:
            target = edit(m_window, "Multiply");
            break;
        case 1:
            target = list(m_window, "From_Pressure")->lineEdit();
            break;
        default:
            target = list(m_window, "To_Pressure")->lineEdit();
        }
        QString text;
        const int length = random.bounded(10);
        for (int i = 0; i < length; ++i)
            text += alphabet.mid(random.bounded(alphabet.size()), 1);
        m_dialogs->clear();
        target->setFocus();
        target->selectAll();
        // Both ways start with focus given and everything selected; odd rounds type key by key,
        // and even rounds replace the whole text at once.
        if (round % 2) {
            for (const QChar c : text)
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        } else {
            target->insert(text);
        }
        QCOMPARE(m_dialogs->errors, QStringList());
        for (const QString &shown : m_dialogs->messages)
            QCOMPARE(shown, invalidValueMessage);
        double value = 0;
        // The value field always ends readable, because any unreadable value is reset to 1.
        QVERIFY(num::tryReadReal(edit(m_window, "Multiply")->text(), value));
        QVERIFY2(resultText.match(result(m_window)).hasMatch(), qPrintable(result(m_window)));
    }
}

QUILLMAR_TEST_MAIN(TestPressureWindow)
#include "tst_pressure_window.moc"
