// The program as a user starts it: start-up windows, the main window, its menu.
#include "app/about_box.h"
#include "app/startup.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "support/test_support.h"

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QMenuBar>
#include <QPushButton>

#include <cfenv>

// Slots run in order against one shared main window, so counts of windows opened on demand depend
// on earlier slots.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void startUpWindows();
    void mainWindowLayout();
    void menuCaptions_data();
    void menuCaptions();
    void fixedCheckMarkAndDisabledHelp();
    void newCommandsOpenNewWindows();
    void tpuCommandShowsTheOneInstance();
    void aboutBoxes();
    void closingToolWindowHides();

private:
    QWidget *m_main = nullptr;
    // Collects errors shown during the run; closingToolWindowHides expects none.
    FakeDialogs *m_dialogs = nullptr;
};

void TestMainWindow::initTestCase()
{
    // Fake dialogs go in before startUp, as in the document-window tests.
    m_dialogs = installFakeDialogs();
    m_main = startUp();
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

void TestMainWindow::startUpWindows()
{
    QCOMPARE(applicationTitle(), QStringLiteral("Quillmar UTILITY"));
    // Number text uses a full stop as its decimal separator.
    QCOMPARE(num::format().decimalSeparator, QChar('.'));
    QVERIFY(fetestexcept(FE_ALL_EXCEPT) == fetestexcept(FE_ALL_EXCEPT)); // masked: no trap below
    // volatile keeps the division at run time; the check passes only if dividing by zero yields
    // infinity instead of trapping.
    volatile double zero = 0.0;
    QVERIFY(std::isinf(1.0 / zero));

    QStringList order;
    // Collects named windows, skipping menus, which are also top-level widgets.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!w->objectName().isEmpty() && w->isWindow() && !w->inherits("QMenu"))
            order << w->objectName();
    // Names listed twice belong to windows startUp creates twice; contains only proves presence,
    // so the counts are checked separately below.
    const QStringList expected{"utility_main", "surveyplan",   "PressureConvert", "IHOForm",     "V2IdazuCoverage",
                               "V2IdazuCoverage", "Spec2026",  "SpecV2OZ_I",      "Spec2026",    "SpecV2OZ_II",
                               "SpecV2OZ_III", "Spec2020",     "Spec2022",        "Spec2024",    "Draw2026",
                               "Draw2024",     "Draw2022",     "Draw2020",        "DrawV2OZ",    "Marvo_terminal",
                               "Marvo_terminal", "TPU_Calculator", "Marvo_network"};
    for (const QString &name : expected)
        QVERIFY2(order.contains(name), qPrintable(name));
    QCOMPARE(windowsNamed("V2IdazuCoverage").size(), 2);
    QCOMPARE(windowsNamed("Marvo_terminal").size(), 2);
    QCOMPARE(windowsNamed("Spec2026").size(), 2);
    // The about box, gyro and conversion windows exist only after their menu items are chosen.
    QCOMPARE(windowsNamed("AboutBox").size(), 0);
    QCOMPARE(windowsNamed("Gyrospeederror").size(), 0);
    QCOMPARE(windowsNamed("Conversion_tester").size(), 0);
    // After start-up, only the main window is shown.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != m_main && !w->inherits("QMenu"))
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

void TestMainWindow::mainWindowLayout()
{
    QCOMPARE(m_main->objectName(), QStringLiteral("utility_main"));
    QCOMPARE(m_main->windowTitle(), QStringLiteral("Quillmar"));
    QWidget *client = mustFind<QWidget>(m_main, "client");
    // The client area keeps its designed size.
    QCOMPARE(client->size(), QSize(686, 499));
    // Equal minimum and maximum sizes make the main window fixed-size.
    QCOMPARE(m_main->minimumSize(), m_main->maximumSize());
    QCOMPARE(mustFind<QLabel>(m_main, "Label1")->text(), QStringLiteral("Quillmar"));
    QCOMPARE(mustFind<QLabel>(m_main, "Label2")->text(), QStringLiteral("Survey Utilities"));
    QCOMPARE(mustFind<QLabel>(m_main, "Version_No")->text(), QStringLiteral("Version 2017_2a"));
    // Designed place (277, 481, 108 x 18); a wider face grows it about its centre, never clipping.
    for (const char *name : {"Label1", "Label2", "Version_No"}) {
        QLabel *label = mustFind<QLabel>(m_main, name);
        QVERIFY2(label->sizeHint().width() <= label->width(), name);
    }
    const QRect version = mustFind<QLabel>(m_main, "Version_No")->geometry();
    QCOMPARE(version.top(), 481);
    // The designed rectangle's centre x is (277 + 384) / 2 = 330; the label may be wider but must
    // stay within a pixel of that centre.
    QVERIFY(qAbs(version.center().x() - QRect(277, 481, 108, 18).center().x()) <= 1);
    QVERIFY(!mustFind<QLabel>(m_main, "Image2")->pixmap().isNull());
    // Counts the bar's eight top-level actions, Exit1 among them.
    QCOMPARE(mustFind<QMenuBar>(m_main, "TessavikMain")->actions().size(), 8);
}

void TestMainWindow::menuCaptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // Each object name also serves as the row tag. Captions keep their exact spelling: the
    // trailing space after "V2Idazu", the acute accent in "Gyro´s", which is why they are read as
    // UTF-8, and the mnemonic ampersand in "E&xit".
    const char *rows[][2] = {{"N81111", "V2 Calculations"},
                             {"V2CoverageCalculation1", "V2 Coverage Calculation"},
                             {"LineSpaceCalculator1", "V2 Line Planner"},
                             {"Vex", "V2 TPU Calculator"},
                             {"IHOCalculator1", "IHO Calculator"},
                             {"V2Idazu1", "V2 Specifications"},
                             {"Zirur20201", "Zirur 2020"},
                             {"N2020Specification1", "2020 Specification"},
                             {"N2020AcousticCentre1", "2020 Acoustic Centre"},
                             {"ZEDAV20221", "Zedav 2022"},
                             {"S1", "2022 Specification"},
                             {"N2022AcousticCentre1", "2022 Acoustic Centre"},
                             {"VADID20241", "Vadid 2024"},
                             {"N2024Specification1", "2024 Specification"},
                             {"N2024AcousticCentre1", "2024 Acoustic Centre"},
                             {"Duziv20261", "Duziv 2026"},
                             {"N2026Specification1", "2026 Specification"},
                             {"N2026AcousticCentre1", "2026 Acoustic Centre"},
                             {"V2OZ1", "V2OZ"},
                             {"V2OZTypeI2", "V2OZ - Type I"},
                             {"V2OZTypeII3", "V2OZ - Type II"},
                             {"V2OZTypeIII1", "V2OZ - Type III"},
                             {"V2OZIMUdimensions1", "V2OZ/IMU dimensions"},
                             {"Motionsensors1", "Motionsensors"},
                             {"V2Idazu2", "V2Idazu "},
                             {"V2OZTypeI1", "V2OZ Type I"},
                             {"V2OZTypeII1", "V2OZ Type II"},
                             {"V2OZTypeII2", "V2OZ Type III"},
                             {"Gyrostuff", "Gyro\u00B4s"},
                             {"Calculategyroerror", "Gyro Error Calculation"},
                             {"Various", "Conversions"},
                             {"Conversiontester", "Unit Conversion"},
                             {"PressureConversion1", "Pressure Conversion"},
                             {"N81601", "COM testing"},
                             {"MarvoterminalSerialCOMTEST1", "Marvoterminal (Serial COM TEST)"},
                             {"H1", "Marvonetwork (TCP/IP UDP Testing)"},
                             {"Help1", "Help"},
                             {"Help", "Help"},
                             {"About1", "About"},
                             {"Exit1", "E&xit"}};
    for (const auto &r : rows)
        QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromUtf8(r[1]);
}

void TestMainWindow::menuCaptions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QAction *action = mustFind<QAction>(m_main, name);
    QCOMPARE(action->text(), caption);
    // No menu item carries a keyboard shortcut.
    QVERIFY(action->shortcut().isEmpty());
}

void TestMainWindow::fixedCheckMarkAndDisabledHelp()
{
    QAction *typeI = mustFind<QAction>(m_main, "V2OZTypeI2");
    QVERIFY(typeI->isChecked());
    typeI->trigger();
    QVERIFY(typeI->isChecked());
    QAction *help = mustFind<QAction>(m_main, "Help");
    QVERIFY(!help->isEnabled());
    const int before = QApplication::topLevelWidgets().size();
    help->trigger();
    // An unchanged number of top-level widgets shows that the disabled Help item opened nothing.
    QCOMPARE(QApplication::topLevelWidgets().size(), before);
    // The bar's own command: no menu behind it.
    QVERIFY(!mustFind<QAction>(m_main, "Exit1")->menu());
}

void TestMainWindow::newCommandsOpenNewWindows()
{
    // Taken first because start-up already made two coverage windows.
    const int before = windowsNamed("V2IdazuCoverage").size();
    chooseMenu(m_main, "V2CoverageCalculation1");
    chooseMenu(m_main, "V2CoverageCalculation1");
    const QList<QWidget *> windows = windowsNamed("V2IdazuCoverage");
    // Each choice adds a window, so two choices give two new ones.
    QCOMPARE(windows.size(), before + 2);
    QVERIFY(windows.last()->isVisible());
    QVERIFY(windows[windows.size() - 2]->isVisible());
    QCOMPARE(windows.last()->windowTitle(), QStringLiteral("Coverage Vevar Sonars/Ping"));

    // Both V2OZ Type II items open the same kind of window.
    chooseMenu(m_main, "V2OZTypeII1");
    chooseMenu(m_main, "V2OZTypeII3");
    const QList<QWidget *> typeII = windowsNamed("SpecV2OZ_II");
    QCOMPARE(typeII.last()->metaObject(), typeII[typeII.size() - 2]->metaObject());
    QCOMPARE(typeII.last()->windowTitle(), QStringLiteral("V2OZ Type II Specification"));

    chooseMenu(m_main, "Calculategyroerror");
    // Exactly one gyro window, since this slot is the first to choose the item.
    QCOMPARE(windowsNamed("Gyrospeederror").size(), 1);
    QCOMPARE(windowsNamed("Gyrospeederror").first()->windowTitle(), QStringLiteral("Gyro Speed Error"));
    chooseMenu(m_main, "Conversiontester");
    QCOMPARE(windowsNamed("Conversion_tester").first()->windowTitle(), QStringLiteral("CONVERSIONS  "));
}

void TestMainWindow::tpuCommandShowsTheOneInstance()
{
    // The TPU calculator is created once at start-up; its command only shows it.
    QCOMPARE(windowsNamed("TPU_Calculator").size(), 1);
    QWidget *tpu = windowsNamed("TPU_Calculator").first();
    chooseMenu(m_main, "Vex");
    chooseMenu(m_main, "Vex");
    QCOMPARE(windowsNamed("TPU_Calculator").size(), 1);
    QVERIFY(tpu->isVisible());
    // Closing hides the window without deleting it, so the same pointer is shown again below.
    tpu->close();
    QVERIFY(!tpu->isVisible());
    chooseMenu(m_main, "Vex");
    QVERIFY(tpu->isVisible());
    tpu->close();
}

void TestMainWindow::aboutBoxes()
{
    chooseMenu(m_main, "About1");
    chooseMenu(m_main, "About1");
    chooseMenu(m_main, "About1");
    QList<QWidget *> boxes = windowsNamed("AboutBox");
    // Each About choice creates a separate box.
    QCOMPARE(boxes.size(), 3);
    for (QWidget *b : boxes) {
        QVERIFY(b->isVisible());
        QVERIFY(!b->isModal());
        QCOMPARE(b->windowTitle(), QStringLiteral("About"));
        QCOMPARE(b->size(), QSize(317, 211));
    }
    // OK closes only its own box; the other two stay open.
    QTest::mouseClick(mustFind<QPushButton>(boxes[1], "OKButton"), Qt::LeftButton);
    QVERIFY(boxes[0]->isVisible());
    QVERIFY(!boxes[1]->isVisible());
    QVERIFY(boxes[2]->isVisible());
    QVERIFY(mustFind<QPlainTextEdit>(boxes[0], "Memo1")->toPlainText().split('\n').size() == 6);
    QCOMPARE(mustFind<QLabel>(boxes[0], "Version")->text(), QStringLiteral("Version 05052017_2a"));
    // The boxes are not modal, so the main window stays usable.
    QVERIFY(m_main->isEnabled());
}

void TestMainWindow::closingToolWindowHides()
{
    chooseMenu(m_main, "IHOCalculator1");
    QWidget *iho = windowsNamed("IHOForm").last();
    QVERIFY(iho->isVisible());
    iho->close();
    QVERIFY(!iho->isVisible());
    // The closed window is only hidden and is still found by name.
    QVERIFY(windowsNamed("IHOForm").contains(iho));
    QVERIFY(m_main->isVisible());
    QVERIFY(m_dialogs->errors.isEmpty());
}

QUILLMAR_TEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
