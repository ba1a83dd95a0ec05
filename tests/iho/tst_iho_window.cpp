// The IHO calculator driven as a surveyor drives it: opened from the menu, an
// order clicked, a depth typed, the overview scrolled, its fields read.
#include "app/startup.h"
#include "components/linechart/line_chart.h"
#include "components/updown/updown.h"
#include "iho/iho_window.h"
#include "support/test_support.h"

#include "common/number_text.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>

#include <cmath>

namespace
{
// The exact text the fake dialogs must record for an unreadable depth, spelling and trailing blank
// included. Slots compare it with QCOMPARE, so the window's message and this string must change
// together.
const QString depthMessage = QStringLiteral("Invallid argument for Depth\nUse positive Integers ");
// Object names of the four logo widgets; visibleLogos() reports the visible ones in this order.
const QStringList logos{"iho_logo", "FSIS_logo", "linz_logo", "NL_Logo"};
} // namespace

// Drives a real IHO window opened through the main menu. init() opens a fresh window for every
// slot and cleanup() closes it, while the main window and the fake dialogs live for the whole run.
class TestIhoWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUpWindowIsLight();
    void defaults();
    void orderResults_data();
    void orderResults();
    void listItemsWithoutResults_data();
    void listItemsWithoutResults();
    void unreadableDepth_data();
    void unreadableDepth();
    void windowsShareLastReadableDepth();
    void spinButtonPastThousand();
    void overviewCharts();
    void scrollBarsStayEqual();
    void backgroundClickRedraws();
    void definitions();
    void orderSheets();
    void randomTextInDepth();

private:
    // Every helper finds its widget by object name through mustFind, so the names used in the
    // slots must match the window's object names exactly.
    QLineEdit *edit(const char *name) { return mustFind<QLineEdit>(m_window, QString::fromLatin1(name)); }
    QString text(const char *name) { return edit(name)->text(); }
    QString label(const char *name) { return mustFind<QLabel>(m_window, QString::fromLatin1(name))->text(); }
    LineChart *chart(const char *name) { return mustFind<LineChart>(m_window, QString::fromLatin1(name)); }
    QScrollBar *scrollBar(const char *name) { return mustFind<QScrollBar>(m_window, QString::fromLatin1(name)); }
    QTabWidget *IHOPage() { return mustFind<QTabWidget>(m_window, QStringLiteral("IHOPage")); }
    int page() { return IHOPage()->currentIndex(); }
    void clickRadio(const QString &name)
    {
        auto *button = mustFind<QRadioButton>(m_window, name);
        // Clicks 8 pixels in from the left edge at half height, so the click lands at the button's
        // left end whatever the width of its text.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    // Order buttons are named IHOGroup_ plus the list index 0 to 9. The same index selects the
    // ihoOrders() row and the tab page, as orderResults checks.
    void clickOrder(int index) { clickRadio(QStringLiteral("IHOGroup_%1").arg(index)); }
    QStringList visibleLogos()
    {
        QStringList out;
        for (const QString &name : logos)
            if (mustFind<QWidget>(m_window, name)->isVisible())
                out << name;
        return out;
    }
    // Each menu choice opens another IHOForm, and the newest is taken as the last one found. The
    // first one found stays the hidden window made at start-up, which startUpWindowIsLight relies
    // on.
    QWidget *openWindow()
    {
        chooseMenu(m_main, QStringLiteral("IHOCalculator1"));
        return windowsNamed(QStringLiteral("IHOForm")).last();
    }

    FakeDialogs *m_dialogs = nullptr;
    QWidget *m_main = nullptr;
    QWidget *m_window = nullptr;
};

void TestIhoWindow::initTestCase()
{
    // The fake dialogs are installed before startUp, so anything the start-up path reports is
    // recorded too.
    m_dialogs = installFakeDialogs();
    m_main = startUp();
    m_main->show();
}

void TestIhoWindow::init()
{
    // Messages left from an earlier slot would break the exact QStringList comparisons below.
    m_dialogs->clear();
    m_window = openWindow();
    QVERIFY(m_window->isVisible());
}

void TestIhoWindow::cleanup()
{
    // The window is only closed; the next init() opens another one from the menu.
    m_window->close();
}

void TestIhoWindow::startUpWindowIsLight()
{
    // The window start-up made stays hidden with none of its controls built.
    auto *first = qobject_cast<TIHOForm *>(windowsNamed(QStringLiteral("IHOForm")).first());
    // The start-up window comes before the one init() opened, so the two must differ.
    QVERIFY(first && first != m_window);
    QVERIFY(!first->isVisible());
    QVERIFY(!first->isBuilt());
    QVERIFY(!first->findChild<QLineEdit *>());
    QVERIFY(!first->findChild<LineChart *>());
    QVERIFY(!first->findChild<QTextBrowser *>());
    // Only the window opened from the menu has its controls built.
    QVERIFY(static_cast<TIHOForm *>(m_window)->isBuilt());
}

void TestIhoWindow::defaults()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Quillmar IHO Calculator"));
    QCOMPARE(m_window->size(), QSize(754, 652));
    // The window must be centred on the main window, allowing a Manhattan distance of 2 pixels for
    // rounding; the failure message prints the offset.
    const QPoint offCentre = m_window->frameGeometry().center() - m_main->frameGeometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    QVERIFY(mustFind<QRadioButton>(m_window, QStringLiteral("IHOGroup_0"))->isChecked());
    QCOMPARE(text("Depth"), QStringLiteral("1"));
    // Before any change the TVU field shows placeholder text with a leading blank, while the THU
    // field already shows Special Order's 2.0 m.
    QCOMPARE(text("MaxVerterror"), QStringLiteral(" xx.x m"));
    QCOMPARE(text("MaxHorerror"), QStringLiteral(" 2.0 m"));
    QCOMPARE(page(), 0);
    QCOMPARE(visibleLogos(), QStringList{"iho_logo"});
    // The spin box runs from 1 to 15000 in steps of 5. The model test's deepest row uses the same
    // 15000.
    auto *spin = mustFind<UpDown>(m_window, QStringLiteral("UpDown1"));
    QCOMPARE(spin->minimum(), 1);
    QCOMPARE(spin->maximum(), 15000);
    QCOMPARE(spin->increment(), 5);
}

void TestIhoWindow::orderResults_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("depth"); // typed after the click; empty: the click's own "10"
    QTest::addColumn<QString>("tvu");
    QTest::addColumn<QString>("thu");
    QTest::addColumn<QString>("logo");
    QTest::addColumn<QString>("formula"); // the visible THU formula label, if any
    // Rows are kept as plain C strings for one line each and converted below, because the data
    // columns are QString.
    struct Row {
        const char *name;
        int order;
        const char *depth, *tvu, *thu, *logo, *formula;
    };
    // Worked examples. Order 1a's THU of 5 m plus 5% of depth gives 5.5 at 10 and 10.0 at 100, and
    // Order 2's 20 m plus 10% gives 21 and 30. Its TVU sqrt(a² + (b·d)²) with a 0.25 and b 0.0075
    // gives sqrt(0.625) ≈ 0.79 at 100. The decimals shown differ per order.
    const Row rows[] = {
        {"Special 10", 0, "", "±0.26 m", "± 2.0 m", "iho_logo", ""},
        {"1a 10", 1, "", "±0.5 m", "±5.5 m", "iho_logo", "lbl_IHOCalc_1"},
        {"1b 10", 2, "", "±0.5 m", "±5.5 m", "iho_logo", "lbl_IHOCalc_1"},
        {"2 10", 3, "", "±1.0 m", "± 21 m", "iho_logo", "lbl_IHOCalc_2"},
        {"FSIS 10", 4, "", "±0.16 m", "± 2.0 m", "FSIS_logo", ""},
        {"LINZ 10", 5, "", "±0.26 m", "± 2.0 m", "linz_logo", ""},
        {"NL A 10", 6, "", "±0.13 m", "± 0.4 m", "NL_Logo", ""},
        {"NL B 10", 7, "", "±0.2 m", "± 0.4 m", "NL_Logo", ""},
        {"Special 100", 0, "100", "±0.79 m", "± 2.0 m", "iho_logo", ""},
        {"1a 100", 1, "100", "±1.4 m", "±10.0 m", "iho_logo", "lbl_IHOCalc_1"},
        {"1b 100", 2, "100", "±1.4 m", "±10.0 m", "iho_logo", "lbl_IHOCalc_1"},
        {"2 100", 3, "100", "±2.5 m", "± 30 m", "iho_logo", "lbl_IHOCalc_2"},
        {"FSIS 100", 4, "100", "±0.43 m", "± 2.0 m", "FSIS_logo", ""},
        {"LINZ 100", 5, "100", "±0.79 m", "± 2.0 m", "linz_logo", ""},
        {"NL A 100", 6, "100", "±0.76 m", "± 0.4 m", "NL_Logo", ""},
        {"NL B 100", 7, "100", "±0.8 m", "± 0.4 m", "NL_Logo", ""},
        // No sign or range test of its own: a negative depth is its magnitude for
        // the TVU, and the THU rule runs on.
        {"Order 2 at -100", 3, "-100", "±2.5 m", "± 10 m", "iho_logo", "lbl_IHOCalc_2"},
        {"hex depth", 1, "$64", "±1.4 m", "±10.0 m", "iho_logo", "lbl_IHOCalc_1"},
    };
    // Each row becomes one data tag under its name, in the column order declared above.
    for (const Row &r : rows)
        QTest::newRow(r.name) << r.order << QString::fromUtf8(r.depth) << QString::fromUtf8(r.tvu)
                              << QString::fromUtf8(r.thu) << QString::fromLatin1(r.logo)
                              << QString::fromLatin1(r.formula);
}

void TestIhoWindow::orderResults()
{
    QFETCH(int, order);
    QFETCH(QString, depth);
    QFETCH(QString, tvu);
    QFETCH(QString, thu);
    QFETCH(QString, logo);
    QFETCH(QString, formula);
    // Away first, so the click on the order is a change; the depth typed before
    // the click does not survive it.
    clickOrder(order == 0 ? 1 : 0);
    // Something other than 10 is typed, so the check below shows the click replaced it.
    typeInto(edit("Depth"), QStringLiteral("4321"));
    clickOrder(order);
    // An order click always sets the depth to 10.
    QCOMPARE(text("Depth"), QStringLiteral("10"));
    if (!depth.isEmpty()) {
        // Pasted: typed a keystroke at a time, "-" alone would not read.
        edit("Depth")->selectAll();
        edit("Depth")->insert(depth);
    }
    QCOMPARE(text("MaxVerterror"), tvu);
    QCOMPARE(text("MaxHorerror"), thu);
    QCOMPARE(page(), order);
    QCOMPARE(visibleLogos(), QStringList{logo});
    // Of these four labels only the row's formula label may be visible. The scroll hint and arrow
    // are never shown on an order page.
    for (const char *name : {"lbl_IHOCalc_1", "lbl_IHOCalc_2", "lbl_scroll", "im_arrow"})
        QCOMPARE(mustFind<QLabel>(m_window, QString::fromLatin1(name))->isVisible(), formula == QLatin1String(name));
    // No row, not even the negative or the "$64" depth, raises a message or an error.
    QCOMPARE(m_dialogs->messages, QStringList());
    QCOMPARE(m_dialogs->errors, QStringList());
}

void TestIhoWindow::listItemsWithoutResults_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("scrollHint");
    // Index 8 is Definitions and 9 is Graph Overview. Only the overview shows the scroll hint and
    // arrow.
    QTest::newRow("Definitions") << 8 << false;
    QTest::newRow("Graph Overview") << 9 << true;
}

void TestIhoWindow::listItemsWithoutResults()
{
    QFETCH(int, item);
    QFETCH(bool, scrollHint);
    clickOrder(3);
    typeInto(edit("Depth"), QStringLiteral("250"));
    clickOrder(item);
    // A list item without results resets the depth to 1, not 10, and blanks both result fields.
    QCOMPARE(text("Depth"), QStringLiteral("1"));
    QCOMPARE(text("MaxVerterror"), QString());
    QCOMPARE(text("MaxHorerror"), QString());
    QCOMPARE(page(), item);
    QCOMPARE(visibleLogos(), QStringList());
    QCOMPARE(mustFind<QLabel>(m_window, QStringLiteral("lbl_scroll"))->isVisible(), scrollHint);
    QCOMPARE(mustFind<QLabel>(m_window, QStringLiteral("im_arrow"))->isVisible(), scrollHint);
    QVERIFY(!mustFind<QLabel>(m_window, QStringLiteral("lbl_IHOCalc_2"))->isVisible());
    // A depth typed now changes nothing shown.
    typeInto(edit("Depth"), QStringLiteral("30"));
    QCOMPARE(text("MaxVerterror"), QString());
    QCOMPARE(m_dialogs->messages, QStringList());
}

void TestIhoWindow::unreadableDepth_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("tvu"); // Order 1a at the last readable depth
    // "±1.4 m" is Order 1a at the 100 typed before, so the results keep the last readable depth.
    QTest::newRow("emptied") << "" << false << "±1.4 m";
    QTest::newRow("letter") << "x" << false << "±1.4 m";
    // "1" and "12" read as they are typed; the failing keystroke comes last.
    QTest::newRow("trailing blank") << "12 " << false << "±0.5 m";
    QTest::newRow("exponent") << "1e" << false << "±0.5 m";
    QTest::newRow("decimal pasted") << "1.5" << true << "±1.4 m";
    // Eleven digits lie beyond the 32-bit integer range, so the paste does not read.
    QTest::newRow("beyond 32 bits pasted") << "99999999999" << true << "±1.4 m";
}

void TestIhoWindow::unreadableDepth()
{
    QFETCH(QString, entered);
    QFETCH(bool, pasted);
    QFETCH(QString, tvu);
    clickOrder(1);
    typeInto(edit("Depth"), QStringLiteral("100"));
    m_dialogs->clear();
    if (pasted) {
        edit("Depth")->selectAll();
        edit("Depth")->insert(entered);
    } else {
        typeInto(edit("Depth"), entered);
    }
    // Exactly one message per failure, even when a keystroke sequence passes through several
    // states.
    QCOMPARE(m_dialogs->messages, QStringList{depthMessage});
    // The field is emptied rather than left holding the text that failed.
    QCOMPARE(text("Depth"), QString());
    QCOMPARE(text("MaxVerterror"), tvu);
    QCOMPARE(m_dialogs->errors, QStringList());
}

void TestIhoWindow::windowsShareLastReadableDepth()
{
    // Typed in the first window only; the second window never sees 100 typed.
    typeInto(edit("Depth"), QStringLiteral("100"));
    QWidget *first = m_window;
    m_window = openWindow();
    typeInto(edit("Depth"), QStringLiteral("q"));
    QCOMPARE(m_dialogs->messages, QStringList{depthMessage});
    // "±0.79 m" is Special Order at 100, the first window's depth. An unreadable entry in one
    // window therefore falls back to the last depth read in any window.
    QCOMPARE(text("MaxVerterror"), QStringLiteral("±0.79 m"));
    first->close();
}

void TestIhoWindow::spinButtonPastThousand()
{
    // 996 plus one step of 5 gives 1001, crossing 1000 with no thousands separator. Special Order
    // then gives sqrt(0.0625 + 7.5075²) ≈ 7.51.
    typeInto(edit("Depth"), QStringLiteral("996"));
    auto *up = mustFind<QToolButton>(mustFind<UpDown>(m_window, QStringLiteral("UpDown1")), QStringLiteral("up"));
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(text("Depth"), QStringLiteral("1001"));
    QCOMPARE(text("MaxVerterror"), QStringLiteral("±7.51 m"));
    QCOMPARE(m_dialogs->messages, QStringList());
}

void TestIhoWindow::overviewCharts()
{
    clickOrder(9);
    // Legend names and colours are listed in series order 0 to 5, the same order as the overview
    // curves.
    const QStringList legends{"IHO Special", "IHO 1", "IHO 2", "FSIS Exclusive", "NL-A", "NL-B"};
    const QList<QColor> colours{Qt::red,           Qt::blue, QColor(0, 255, 0), QColor(64, 0, 64), QColor(255, 255, 0),
                                QColor(128, 64, 0)};
    const char *names[2] = {"Survey_Order_Chart", "Survey_order_Chart2"};
    const QString titles[2] = {QStringLiteral("Vertical Tolerance"), QStringLiteral("Horizontal Tolerance")};
    for (int c = 0; c < 2; ++c) {
        LineChart *ch = chart(names[c]);
        QCOMPARE(ch->title(), titles[c]);
        QCOMPARE(ch->titlePlace(), LineChart::TitlePlace::Left);
        QCOMPARE(ch->bottomAxisTitle(), QString());
        QCOMPARE(ch->leftAxisTitle(), QString());
        QCOMPARE(ch->legendSeries(), (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(ch->seriesCount(), 6);
        for (int s = 0; s < 6; ++s) {
            QCOMPARE(ch->seriesName(s), legends[s]);
            QCOMPARE(ch->seriesColour(s), colours[s]);
            // Only series 3 on the horizontal chart is dotted; every other line is solid.
            QCOMPARE(ch->seriesPenStyle(s), c == 1 && s == 3 ? Qt::DotLine : Qt::SolidLine);
            // At the default scroll value of 10, each series has one point per metre, from x 1 to
            // x 10.
            QCOMPARE(ch->seriesPoints(s).size(), 10);
            QCOMPARE(ch->seriesPoints(s).first().x(), 1.0);
            QCOMPARE(ch->seriesPoints(s).last().x(), 10.0);
        }
    }
    // Order 1a's TVU at 10 metres: a² 0.25 plus (0.013 × 10)².
    QCOMPARE(chart("Survey_Order_Chart")->seriesPoints(1).last().y(), std::sqrt(0.25 + 0.13 * 0.13));
    // Order 2's THU at 10 metres: 20 plus 10% of 10, that is 21.
    QCOMPARE(chart("Survey_order_Chart2")->seriesPoints(2).last().y(), 21.0);
    QCOMPARE(label("lblDepth"), QStringLiteral("10 metres"));
    const QStringList tvuCells{"lblIHO_Sv", "lblIHO_1v", "lblIHO_2v", "lblFSIS_v", "lblNL_A_v", "lblNL_B_v"};
    const QStringList thuCells{"lblIHO_Sh", "lblIHO_1h", "lblIHO_2h", "lblFSIS_h", "lblNL_A_h", "lblNL_B_h"};
    QStringList tvu, thu;
    for (int i = 0; i < 6; ++i) {
        tvu << label(tvuCells[i].toLatin1().constData());
        thu << label(thuCells[i].toLatin1().constData());
    }
    // Cells show two decimals: sqrt(0.2669) ≈ 0.5166 shows as "0.52".
    QCOMPARE(tvu, (QStringList{"0.26", "0.52", "1.03", "0.16", "0.13", "0.17"}));
    QCOMPARE(thu, (QStringList{"2.00", "5.50", "21.00", "2.00", "0.40", "0.40"}));
    // Grabbing the chart checks that it paints to a non-null pixmap.
    QVERIFY(!chart(names[0])->grab().isNull());
}

void TestIhoWindow::scrollBarsStayEqual()
{
    clickOrder(9);
    struct Step {
        const char *bar;
        int value;
    };
    // Values are set on either bar in turn, so each bar is shown to pull the other along.
    for (const Step &s : {Step{"ScrollBar1", 1}, Step{"ScrollBar2", 200}, Step{"ScrollBar1", 37}}) {
        scrollBar(s.bar)->setValue(s.value);
        QCOMPARE(scrollBar("ScrollBar1")->value(), s.value);
        QCOMPARE(scrollBar("ScrollBar2")->value(), s.value);
        for (const char *name : {"Survey_Order_Chart", "Survey_order_Chart2"})
            for (int i = 0; i < 6; ++i)
                QCOMPARE(chart(name)->seriesPoints(i).size(), s.value);
        QCOMPARE(label("lblDepth"), QString::number(s.value) + QStringLiteral(" metres"));
        if (s.value == 1) {
            // At depth 1, Special's TVU sqrt(0.0625 + 0.0075²) ≈ 0.2501 shows as "0.25", and Order
            // 2's THU of 20 + 0.1 shows as "20.10".
            QCOMPARE(label("lblIHO_Sv"), QStringLiteral("0.25"));
            QCOMPARE(label("lblIHO_2h"), QStringLiteral("20.10"));
        }
    }
    // A step of the arrow moves both.
    scrollBar("ScrollBar2")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(scrollBar("ScrollBar1")->value(), 38);
    QCOMPARE(chart("Survey_Order_Chart")->seriesPoints(0).size(), 38);
    // Graph Overview again: back to 10 even from 10's neighbours.
    clickOrder(0);
    clickOrder(9);
    QCOMPARE(scrollBar("ScrollBar2")->value(), 10);
    QCOMPARE(chart("Survey_order_Chart2")->seriesPoints(5).size(), 10);
    QCOMPARE(m_dialogs->errors, QStringList());
}

void TestIhoWindow::backgroundClickRedraws()
{
    // The charts stay empty until something draws them; a click on the
    // window's background does.
    QCOMPARE(chart("Survey_Order_Chart")->seriesPoints(0).size(), 0);
    // Clicks that a label, the order list or a page pass on are not on the background.
    clickOrder(8);
    // Each click goes 4 pixels in from the widget's bottom-right corner, so it falls inside that
    // widget.
    for (const char *name : {"lblNote", "IHOGroup", "Definitions"}) {
        auto *w = mustFind<QWidget>(m_window, QString::fromLatin1(name));
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() - 4, w->height() - 4));
    }
    QTest::mouseClick(IHOPage(), Qt::LeftButton, {}, QPoint(200, 600));
    QCOMPARE(chart("Survey_Order_Chart")->seriesPoints(0).size(), 0);
    QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(302, 300));
    // After the background click the charts hold the default ten points and the cells are filled.
    QCOMPARE(chart("Survey_Order_Chart")->seriesPoints(0).size(), 10);
    QCOMPARE(label("lblNL_B_h"), QStringLiteral("0.40"));
}

void TestIhoWindow::definitions()
{
    clickOrder(8);
    // The item texts keep their trailing blanks and the unclosed bracket exactly as shown.
    const QStringList items{"Feature detection",
                            "Full sea floor search",
                            "Reduced depths ",
                            "Total horizontal uncertainty (THU) ",
                            "Total propagated uncertainty (TPU ",
                            "Total vertical uncertainty (TVU)"};
    QCOMPARE(mustFind<QGroupBox>(m_window, QStringLiteral("Definitions"))->title(),
             QStringLiteral("Fundamental Definitions"));
    // The boxes are visited in shuffled order, so each click must also hide the box shown before
    // it.
    for (int shown : {3, 0, 5, 2, 4, 1}) {
        auto *item = mustFind<QRadioButton>(m_window, QStringLiteral("Definitions_%1").arg(shown));
        QCOMPARE(item->text(), items[shown]);
        clickRadio(item->objectName());
        for (int box = 0; box < 6; ++box)
            QCOMPARE(mustFind<QPlainTextEdit>(m_window, QStringLiteral("Def_%1").arg(box))->isVisible(), box == shown);
    }
    auto lines = [this](int box) {
        // Each text ends in a newline, so the split yields a trailing empty string, as the lists
        // below expect.
        return mustFind<QPlainTextEdit>(m_window, QStringLiteral("Def_%1").arg(box))->toPlainText().split('\n');
    };
    QCOMPARE(lines(2),
             (QStringList{"Reduced depths: Observed depths including ", "all corrections related to the survey and ",
                          "post processing and reduction to the used ", "vertical datum. ", ""}));
    QCOMPARE(lines(5),
             (QStringList{"Total vertical uncertainty (TVU): The ", "component of total propagated uncertainty ",
                          "(TPU) calculated in the vertical dimension. ", "TVU is a 1 Dimensional quantity.", ""}));
    // Only a word is checked here, not the full text of box 3.
    QVERIFY(lines(3).join(' ').contains(QLatin1String("isotropic")));
}

void TestIhoWindow::orderSheets()
{
    // Each order's page carries its own figures, the same the results use.
    struct Sheet {
        int page;
        QStringList shows;
    };
    // Each page number equals the order's list index. The figures listed are the same a, b and THU
    // terms behind the results in orderResults.
    const Sheet sheets[] = {
        {0, {"Special Order", "a = 0.25 metres", "b = 0.0075", "2 metres", "Cubic features > 1 metre"}},
        {1, {"Order 1a", "5 metres + 5% of depth", "b = 0.013", "10% of depth beyond 40 metres"}},
        {2, {"Order 1b", "3 x average depth or 25 metres"}},
        {3, {"Order 2", "20 metres + 10% of depth", "a = 1 metre", "b = 0.023", "4 x average depth"}},
        {4, {"FSIS-44", "a = 0.15 metres", "b = 0.004"}},
        {5, {"LINZ", "a = 0.25 metres", "b = 0.0075"}},
        {6, {"NL Order A", "0.4 metres", "a = 0.1 metres"}},
        {7, {"NL Order B", "0.4 metres", "a = 0.15 metres"}},
    };
    for (const Sheet &s : sheets) {
        clickOrder(s.page);
        auto *sheet = mustFind<QTextBrowser>(m_window, QStringLiteral("Sheet_%1").arg(s.page));
        QVERIFY(sheet->isVisible());
        // The sheets are read-only text browsers.
        QVERIFY(sheet->isReadOnly());
        const QString plain = sheet->toPlainText();
        for (const QString &want : s.shows)
            QVERIFY2(plain.contains(want), qPrintable(QStringLiteral("page %1: %2").arg(s.page).arg(want)));
    }
}

void TestIhoWindow::randomTextInDepth()
{
    // Typed and pasted text of any kind: the only reaction to an unreadable
    // depth is the message, and the field holds a readable depth or nothing.
    clickOrder(2);
    // The fixed seed 44 makes all 300 rounds repeat the same inputs on every run.
    QRandomGenerator rng(44);
    // Digits, signs, hex letters and "$", separators, whitespace controls, non-ASCII letters and
    // quote characters.
    const QString alphabet = QStringLiteral("0123456789 -+$xXaAfF.,e\t\r\n\u00B1\u00E9\u4E00\\'\"%");
    QLineEdit *depth = edit("Depth");
    for (int round = 0; round < 300; ++round) {
        QString junk;
        // A length of 0 is possible, which tests an emptied field.
        const int length = rng.bounded(0, 14);
        for (int i = 0; i < length; ++i)
            junk += alphabet.at(rng.bounded(alphabet.size()));
        m_dialogs->clear();
        // Odd rounds paste the whole string at once; even rounds send it key by key.
        if (round % 2) {
            depth->selectAll();
            depth->insert(junk);
        } else {
            // Key by key, each with its text, as a keyboard of any layout sends them.
            depth->setFocus();
            depth->selectAll();
            for (const QChar ch : junk) {
                // Key code 0 with a text: the field gets the character whatever the keyboard
                // layout.
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
                QCoreApplication::sendEvent(depth, &press);
                QCoreApplication::sendEvent(depth, &release);
            }
        }
        // Any number of messages is allowed, but each one must be the depth message.
        for (const QString &m : m_dialogs->messages)
            QCOMPARE(m, depthMessage);
        QCOMPARE(m_dialogs->errors, QStringList());
        int32_t value = 0;
        // After every round the field is either empty or holds text that tryReadInt accepts.
        QVERIFY2(depth->text().isEmpty() || num::tryReadInt(depth->text(), value), qPrintable(depth->text()));
        // The TVU field always keeps a result, never a blank or a placeholder.
        QVERIFY(text("MaxVerterror").startsWith(QStringLiteral("±")));
    }
}

QUILLMAR_TEST_MAIN(TestIhoWindow)
#include "tst_iho_window.moc"
