// The unit conversion window driven as a user drives it: opened from the menu,
// tabs and types clicked, values typed, the result list read.
#include "app/startup.h"
#include "common/number_text.h"
#include "components/updown/updown.h"
#include "support/test_support.h"
#include "utilities/conv_registry.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

// Drives the conversion window the way a user would: init opens it from the main window's menu,
// and each test clicks tabs and list rows, types or pastes values, and compares the text lines of
// the result list. The private helpers look up the four widgets by object name on every call, so
// they always act on the window that init found. resultFor picks one result line by its trailing
// type name. The main window and the fake dialogs are created once, in initTestCase. cleanup
// closes the window and fails the test if any error or message dialog was recorded. Tests that
// change the default locale or the conversion registry restore it before comparing, because a
// failing comparison returns at once.
class TestConversionWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaults();
    void temperatureAtOne();
    void groupedWithLocale_data();
    void groupedWithLocale();
    void valueTexts_data();
    void valueTexts();
    void emptyFamily();
    void typeChosenByKeys();
    void spinButton();
    void baseStaysSelected();
    void rebuiltOnEveryShow();
    void resizing();
    void randomText();

private:
    QTabWidget *tabs() { return mustFind<QTabWidget>(m_window, QStringLiteral("ConvFamilies")); }
    QListWidget *types() { return mustFind<QListWidget>(m_window, QStringLiteral("ConvTypes")); }
    QListWidget *results() { return mustFind<QListWidget>(m_window, QStringLiteral("ConvResults")); }
    QLineEdit *value() { return mustFind<QLineEdit>(m_window, QStringLiteral("ConvValue")); }
    // Collects the tab captions in index order, so a caption's position in the list is the index
    // to pass to the tab bar.
    QStringList tabNames()
    {
        QStringList out;
        for (int i = 0; i < tabs()->count(); ++i)
            out << tabs()->tabText(i);
        return out;
    }
    // Returns the item texts in row order, which is the order the tests compare against.
    static QStringList lines(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Clicks the centre of the named tab's rectangle instead of setting the index, so the window
    // reacts as it does to a real click. It then confirms that the click actually switched tabs.
    void chooseTab(const QString &name)
    {
        const int index = tabNames().indexOf(name);
        QVERIFY2(index >= 0, qPrintable(name));
        QTabBar *bar = tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QCOMPARE(tabs()->currentIndex(), index);
    }
    // The name must match exactly one row. The row is scrolled into view first, because
    // visualItemRect only yields a clickable point for an item that is visible in the viewport.
    void chooseType(const QString &name)
    {
        const QList<QListWidgetItem *> found = types()->findItems(name, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name));
        types()->scrollToItem(found.first());
        QTest::mouseClick(types()->viewport(), Qt::LeftButton, {}, types()->visualItemRect(found.first()).center());
        QCOMPARE(types()->currentItem()->text(), name);
    }
    // Matches on a space followed by the name, so asking for "Meters" does not return the
    // "Millimeters" line. It returns the first match, or an empty string, so a missing line shows
    // up as a plain mismatch in the comparison.
    QString resultFor(const QString &typeName)
    {
        for (const QString &line : lines(results()))
            if (line.endsWith(QChar(' ') + typeName))
                return line;
        return {};
    }

    FakeDialogs *m_dialogs = nullptr;
    QWidget *m_main = nullptr;
    QWidget *m_window = nullptr;
};

void TestConversionWindow::initTestCase()
{
    // The fake dialogs are installed before the main window is started, and the same recorder is
    // kept for every test.
    m_dialogs = installFakeDialogs();
    m_main = startUp();
    m_main->show();
}

void TestConversionWindow::init()
{
    // Empties the recorded dialogs, so cleanup only sees the dialogs raised during this test.
    m_dialogs->clear();
    chooseMenu(m_main, QStringLiteral("Conversiontester"));
    // Takes the last window with this name, in case more than one exists, and waits for it to be
    // exposed before any clicks are sent to it.
    m_window = windowsNamed(QStringLiteral("Conversion_tester")).last();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestConversionWindow::cleanup()
{
    m_window->close();
    // Any error or message dialog raised while the test ran fails the test here, even if all of
    // its own checks passed.
    QCOMPARE(m_dialogs->errors, QStringList());
    QCOMPARE(m_dialogs->messages, QStringList());
}

void TestConversionWindow::defaults()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("CONVERSIONS  "));
    QCOMPARE(m_window->size(), QSize(695, 428));
    // Unequal minimum and maximum sizes mean the window can be resized, which the resizing test
    // relies on.
    QVERIFY(m_window->minimumSize() != m_window->maximumSize());
    const QPoint offCentre = m_window->frameGeometry().center() - m_main->frameGeometry().center();
    // Allows a rounding difference of up to two pixels, summed over x and y, between the centres
    // of the two frames.
    QVERIFY(offCentre.manhattanLength() <= 2);
    QCOMPARE(tabNames(),
             (QStringList{"Area", "Distance", "Mass", "Sorry Not Valid1", "Temperature", "Time", "Volume"}));
    QCOMPARE(tabs()->currentIndex(), 0);
    QCOMPARE(value()->text(), QStringLiteral("1"));
    QCOMPARE(types()->count(), 16);
    QCOMPARE(types()->currentRow(), 0);
    QCOMPARE(types()->currentItem()->text(), QStringLiteral("Acres"));
    const QStringList shown = lines(results());
    QCOMPARE(shown.size(), 16);
    // One acre is about 4,046.86 square metres. That gives 40.47 ares at 100 square metres each,
    // and shows the comma grouping with two decimals.
    QCOMPARE(shown.mid(0, 4), (QStringList{"1.00 Acres", "40.47 Ares", "4,046.86 Centares", "0.40 Hectares"}));
    // 4,046.8564224 square metres times one million gives the grouped figure, with every group
    // printed.
    QCOMPARE(resultFor(QStringLiteral("SquareMillimeters")), QStringLiteral("4,046,856,422.40 SquareMillimeters"));
    QCOMPARE(results()->focusPolicy(), Qt::ClickFocus);
    QCOMPARE(mustFind<QLabel>(m_window, QStringLiteral("Label1"))->text(), QStringLiteral("Quillmar"));
    QCOMPARE(mustFind<QStatusBar>(m_window, QStringLiteral("StatusBar1"))->currentMessage(), QString());
}

void TestConversionWindow::temperatureAtOne()
{
    chooseTab(QStringLiteral("Temperature"));
    QCOMPARE(lines(types()), (QStringList{"Celsius", "Fahrenheit", "Kelvin", "Rankine", "Reaumur"}));
    QCOMPARE(types()->currentItem()->text(), QStringLiteral("Celsius"));
    // From 1 Celsius: Fahrenheit is 1 × 1.8 + 32 = 33.80, Kelvin is 1 + 273.15 = 274.15, Rankine
    // is 274.15 × 1.8 = 493.47, and Réaumur is 1 × 0.8 = 0.80.
    QCOMPARE(lines(results()),
             (QStringList{"1.00 Celsius", "33.80 Fahrenheit", "274.15 Kelvin", "493.47 Rankine", "0.80 Reaumur"}));
    // Another base, and the list follows it.
    chooseType(QStringLiteral("Kelvin"));
    // One kelvin is -272.15 Celsius, and Fahrenheit follows as -272.15 × 1.8 + 32 = -457.87.
    QCOMPARE(lines(results()),
             (QStringList{"-272.15 Celsius", "-457.87 Fahrenheit", "1.00 Kelvin", "1.80 Rankine", "-217.72 Reaumur"}));
}

void TestConversionWindow::groupedWithLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("meters");
    QTest::addColumn<QString>("millimeters");
    // One kilometre gives 1,000 metres and 1,000,000 millimetres.
    QTest::newRow("comma separator") << QLocale(QLocale::English, QLocale::UnitedStates) << "1,000.00 Meters"
                                     << "1,000,000.00 Millimeters";
    // The decimal separator stays a point whatever the locale says.
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "1.000.00 Meters"
                           << "1.000.000.00 Millimeters";
}

void TestConversionWindow::groupedWithLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, meters);
    QFETCH(QString, millimeters);
    // The window is driven after the default locale changes, so the grouping separator it shows
    // comes from that locale.
    QLocale::setDefault(locale);
    num::forceDecimalPoint();
    chooseTab(QStringLiteral("Distance"));
    chooseType(QStringLiteral("Kilometers"));
    const QString metersShown = resultFor(QStringLiteral("Meters"));
    const QString millimetersShown = resultFor(QStringLiteral("Millimeters"));
    // The default locale is put back before the comparisons, because a failing QCOMPARE returns
    // from the test and would otherwise leave the German locale in place for every later test.
    QLocale::setDefault(QLocale::system());
    num::forceDecimalPoint();
    QCOMPARE(metersShown, meters);
    QCOMPARE(millimetersShown, millimeters);
}

void TestConversionWindow::valueTexts_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected"); // the first lines, or all of them when short
    // A value that cannot be read as a number, empty or lettered, is converted as 0 rather than
    // reported as an error.
    QTest::newRow("empty converts 0") << "Temperature"
                                      << "Celsius"
                                      << "" << QStringList{"0.00 Celsius", "32.00 Fahrenheit", "273.15 Kelvin"};
    QTest::newRow("letters convert 0") << "Distance"
                                       << "Feet"
                                       << "abc" << QStringList{"0.00 Angstroms", "0.00 AstronomicalUnits"};
    QTest::newRow("comma is no decimal separator") << "Mass"
                                                   << "Kilograms"
                                                   << "1,5" << QStringList{"0.00 Centigrams"};
    // 1.5e3 kilograms is 1,500 kg. At 100,000 centigrams per kilogram that is 150,000,000.
    QTest::newRow("decimals and exponent") << "Mass"
                                           << "Kilograms"
                                           << "1.5e3" << QStringList{"150,000,000.00 Centigrams"};
    QTest::newRow("negative") << "Temperature"
                              << "Fahrenheit"
                              << "-40" << QStringList{"-40.00 Celsius", "-40.00 Fahrenheit"};
    QTest::newRow("Julian Date 1") << "Time"
                                   << "JulianDate"
                                   << "1" << QStringList{"Cannot parse value"};
    // Days as a date-time beyond the year 9999: the lines before the Julian
    // Date stay, then the failure ends the list.
    QTest::newRow("fails part way") << "Time"
                                    << "Days"
                                    << "10000000" << QStringList{"273.79 Centuries",      "10,000,000.00 DateTime",
                                                                 "10,000,000.00 Days",    "2,737.85 Decades",
                                                                 "714,285.71 Fortnights", "240,000,000.00 Hours",
                                                                 "Cannot parse value"};
    // A date-time of 0 lands on Julian Date 2,415,018.5. The "typeChosenByKeys" test builds on the
    // same point.
    QTest::newRow("epoch as Julian Date")
        << "Time"
        << "DateTime"
        << "0"
        << QStringList{"0.00 Centuries", "0.00 DateTime",          "0.00 Days", "0.00 Decades", "0.00 Fortnights",
                       "0.00 Hours",     "2,415,018.50 JulianDate"};
}

void TestConversionWindow::valueTexts()
{
    QFETCH(QString, tab);
    QFETCH(QString, base);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    chooseTab(tab);
    chooseType(base);
    typeInto(value(), typed);
    // Checks that the text arrived exactly as typed, so that the results reflect this input and
    // not an altered one.
    QCOMPARE(value()->text(), typed);
    // Only the first expected.size() lines are compared, so long families need only list their
    // leading lines.
    QCOMPARE(lines(results()).mid(0, expected.size()), expected);
    // When the expected lines end in the failure message, the count must match as well, which
    // proves that nothing follows that message.
    if (expected.last() == QLatin1String("Cannot parse value"))
        QCOMPARE(results()->count(), expected.size());
}

void TestConversionWindow::emptyFamily()
{
    chooseTab(QStringLiteral("Sorry Not Valid1"));
    QCOMPARE(types()->count(), 0);
    QCOMPARE(lines(results()), QStringList{"No base type"});
    // Typing a value does not bring back results while the family has no types.
    typeInto(value(), QStringLiteral("12"));
    QCOMPARE(lines(results()), QStringList{"No base type"});
    // Back on a family with types, its first type is the base again.
    chooseTab(QStringLiteral("Mass"));
    // The typed 12 is still in the value box, so the new base shows 12.00 of itself.
    QCOMPARE(types()->currentItem()->text(), QStringLiteral("Centigrams"));
    QCOMPARE(lines(results()).first(), QStringLiteral("12.00 Centigrams"));
}

void TestConversionWindow::typeChosenByKeys()
{
    chooseTab(QStringLiteral("Time"));
    // Sorted by the list without regard to case.
    QCOMPARE(lines(types()),
             (QStringList{"Centuries", "DateTime", "Days", "Decades", "Fortnights", "Hours", "JulianDate", "Millennia",
                          "MilliSeconds", "Minutes", "ModifiedJulianDate", "Months", "Seconds", "Weeks", "Years"}));
    types()->setFocus();
    // Two Down presses move from Centuries through DateTime to Days. This shows that the keyboard
    // changes the base just as a click does.
    QTest::keyClick(types(), Qt::Key_Down);
    QTest::keyClick(types(), Qt::Key_Down);
    QCOMPARE(types()->currentItem()->text(), QStringLiteral("Days"));
    QCOMPARE(resultFor(QStringLiteral("Hours")), QStringLiteral("24.00 Hours"));
    QCOMPARE(resultFor(QStringLiteral("Seconds")), QStringLiteral("86,400.00 Seconds"));
    // One day as a date-time is Julian Date 2,415,018.5 + 1 = 2,415,019.5. Subtracting the usual
    // modified-Julian offset of 2,400,000.5 gives 15,019.
    QCOMPARE(resultFor(QStringLiteral("ModifiedJulianDate")), QStringLiteral("15,019.00 ModifiedJulianDate"));
}

void TestConversionWindow::spinButton()
{
    auto *spin = mustFind<UpDown>(m_window, QStringLiteral("ConvValueIncDec"));
    QCOMPARE(spin->minimum(), -32000);
    QCOMPARE(spin->maximum(), 32000);
    QCOMPARE(spin->increment(), 1);
    chooseTab(QStringLiteral("Distance"));
    chooseType(QStringLiteral("Kilometers"));
    // The button is found as the child named "up" of the spin control and is clicked directly.
    // This raises the value from 1 to 2.
    QTest::mouseClick(mustFind<QWidget>(spin, QStringLiteral("up")), Qt::LeftButton);
    QCOMPARE(value()->text(), QStringLiteral("2"));
    QCOMPARE(resultFor(QStringLiteral("Meters")), QStringLiteral("2,000.00 Meters"));
    typeInto(value(), QStringLiteral("31999"));
    // Two Up presses from 31,999 would reach 32,001, but the second is held at the maximum of
    // 32,000.
    QTest::keyClick(value(), Qt::Key_Up);
    QTest::keyClick(value(), Qt::Key_Up);
    // Plain digits, no thousands separator, held at the limit.
    QCOMPARE(value()->text(), QStringLiteral("32000"));
    QCOMPARE(resultFor(QStringLiteral("Meters")), QStringLiteral("32,000,000.00 Meters"));
    typeInto(value(), QStringLiteral("-31999"));
    QTest::keyClick(value(), Qt::Key_Down);
    QTest::keyClick(value(), Qt::Key_Down);
    QCOMPARE(value()->text(), QStringLiteral("-32000"));
}

void TestConversionWindow::baseStaysSelected()
{
    // The results are those of the highlighted base; control-click would take
    // the highlight off it and leave the results standing.
    chooseTab(QStringLiteral("Temperature"));
    chooseType(QStringLiteral("Kelvin"));
    const QStringList before = lines(results());
    QListWidgetItem *kelvin = types()->currentItem();
    // Control-clicking the highlighted base is the case that could deselect it, so the test uses
    // exactly that click.
    QTest::mouseClick(types()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      types()->visualItemRect(kelvin).center());
    QCOMPARE(types()->selectedItems(), QList<QListWidgetItem *>{kelvin});
    QCOMPARE(lines(results()), before);
}

void TestConversionWindow::rebuiltOnEveryShow()
{
    chooseTab(QStringLiteral("Volume"));
    // The family is added while the window is hidden. The following show is what should rebuild
    // the tabs.
    m_window->hide();
    ConvRegistry &registry = ConvRegistry::instance();
    const TConvFamily depth = registry.AddConvFamily(QStringLiteral("depth"));
    // The factor 1.8288 relative to metres at 1 is shown, rounded to two places, as "1.83 metres".
    registry.AddConvTypeFactor(depth, QStringLiteral("Fathoms"), 1.8288);
    registry.AddConvTypeFactor(depth, QStringLiteral("metres"), 1);
    m_window->show();
    const QStringList withDepth = tabNames();
    // Read right after the show, before any click, to check that rebuilding resets the tab to the
    // first one even though Volume was chosen before hiding.
    const int selected = tabs()->currentIndex();
    chooseTab(QStringLiteral("depth"));
    const QStringList depthLines = lines(results());
    // The family is removed before the comparisons, so a failure cannot leave it in the registry
    // for later tests.
    registry.RemoveConvFamily(depth);
    QCOMPARE(withDepth,
             (QStringList{"Area", "depth", "Distance", "Mass", "Sorry Not Valid1", "Temperature", "Time", "Volume"}));
    QCOMPARE(selected, 0);
    QCOMPARE(depthLines, (QStringList{"1.00 Fathoms", "1.83 metres"}));
    // The removed family's tab stays until the next showing; its types are gone.
    typeInto(value(), QStringLiteral("2"));
    QCOMPARE(lines(results()), QStringList{"Cannot parse value"});
    m_window->hide();
    m_window->show();
    // A second hide-and-show cycle drops the stale tab, leaving the seven built-in families.
    QCOMPARE(tabNames().size(), 7);
}

void TestConversionWindow::resizing()
{
    m_window->resize(900, 600);
    // Gives the layout a short wait to settle before any geometry is read.
    QTest::qWait(10);
    const QRect list = results()->geometry();
    const QRect label = mustFind<QLabel>(m_window, QStringLiteral("Label1"))->geometry();
    QCOMPARE(list.topLeft(), QPoint(203, 64));
    // QRect::right() is left + width − 1, so this puts the list's right edge 18 pixels inside the
    // 900-pixel width.
    QCOMPARE(list.right(), 900 - 18 - 1);
    QVERIFY(label.top() > list.bottom());
    QVERIFY(types()->geometry().bottom() > 500);
    QCOMPARE(types()->geometry().topLeft(), QPoint(18, 33));
    QCOMPARE(tabs()->geometry().top(), 0);
    QVERIFY(value()->geometry().right() > 800);
    // Puts back the size that the defaults test expects.
    m_window->resize(695, 428);
}

void TestConversionWindow::randomText()
{
    // Whatever is typed or pasted, the list shows conversions, "No base type" or
    // "Cannot parse value", and nothing else happens.
    static const QRegularExpression allowed(
        QStringLiteral("^((-?[0-9]{1,3}(,[0-9]{3})*\\.[0-9]{2}|-?[0-9]\\.[0-9]{17}E\\+[0-9]+|[+-]Inf|Nan) [A-Za-z]+"
                       "|Cannot parse value|No base type)$"));
    // Digits 0–5 appear twice and 9 three times, so digits are drawn more often than the other
    // characters. The accented, degree and CJK characters test non-ASCII input.
    const QString alphabet = QStringLiteral("0123456789012345.-+eE9 $x,;abc\u00B0\u00E9\u4E2D");
    // A fixed seed makes every run produce the same strings, so a failure can be reproduced.
    QRandomGenerator random(20261212);
    for (int tab = 0; tab < tabs()->count(); ++tab) {
        chooseTab(tabNames().at(tab));
        for (int round = 0; round < 40; ++round) {
            QString text;
            // bounded(12) is exclusive, giving lengths from 0 to 11, so the empty string is also
            // tried.
            const int length = random.bounded(12);
            for (int i = 0; i < length; ++i)
                text += alphabet.at(random.bounded(alphabet.size()));
            if (round % 2 == 0) {
                // Typed key by key, each key carrying its character.
                value()->setFocus();
                // Selecting everything and pressing Delete empties the box before the new text is
                // typed.
                value()->selectAll();
                QTest::keyClick(value(), Qt::Key_Delete);
                for (const QChar c : text) {
                    // Qt::Key_unknown with a text argument makes the line edit insert that exact
                    // character, which covers characters that have no key code.
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
                    QApplication::sendEvent(value(), &press);
                    QApplication::sendEvent(value(), &release);
                }
                QCOMPARE(value()->text(), text);
            } else {
                // Odd rounds paste over the selected text instead, so the whole value is replaced
                // in one edit.
                QGuiApplication::clipboard()->setText(text);
                value()->selectAll();
                value()->paste();
            }
            const QStringList shown = lines(results());
            // An empty result list also fails, since every outcome must show at least one line.
            QVERIFY(!shown.isEmpty());
            for (const QString &line : shown)
                QVERIFY2(allowed.match(line).hasMatch(), qPrintable(text + QStringLiteral(" -> ") + line));
        }
    }
}

QUILLMAR_TEST_MAIN(TestConversionWindow)
#include "tst_conversion_window.moc"
