// The order table and its result texts on their own.
#include "iho/iho_model.h"
#include "support/test_support.h"

#include <climits>
#include <cmath>

// Checks the order table and its text functions with no window; every slot indexes ihoOrders()
// directly, with rows 0 to 7 holding figures and rows 8 and 9 holding list entries only.
class TestIhoModel : public QObject
{
    Q_OBJECT
private slots:
    void squaresAsListed();
    void texts_data();
    void texts();
    void overviewCurvesFollowTheirOrders();
};

void TestIhoModel::squaresAsListed()
{
    // The squares the table holds, not a² computed: 0.15² is not 0.0225 in binary.
    const double squares[8] = {0.0625, 0.25, 0.25, 1, 0.0225, 0.0625, 0.01, 0.0225};
    // At depth zero the TVU must equal the square root of the stored square exactly. The exact
    // double comparison holds because both sides take sqrt of the same stored value.
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(ihoOrders()[i].aSquared, squares[i]);
        QCOMPARE(allowedTvu(ihoOrders()[i], 0), std::sqrt(squares[i]));
    }
    // These two rows carry no figures, so only their list text is checked.
    QCOMPARE(ihoOrders()[8].listText, "Definitions");
    QCOMPARE(ihoOrders()[9].listText, "Graph Overview");
}

void TestIhoModel::texts_data()
{
    // Each row gives an index into ihoOrders(), a depth in whole metres, and the exact TVU and THU
    // texts. That includes the blank after ± that some orders put in their THU.
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("tvu");
    QTest::addColumn<QString>("thu");
    QTest::newRow("negative depth, TVU of its magnitude") << 0 << -100 << "±0.79 m"
                                                          << "± 2.0 m";
    QTest::newRow("negative THU runs on") << 1 << -200 << "±2.6 m"
                                          << "±-5.0 m";
    QTest::newRow("deepest spin position, never cut") << 3 << 15000 << "±345.0 m"
                                                      << "±1520 m";
    // INT_MAX must come out as large positive texts. A wrapped or negative value here would show
    // up as a mismatch.
    QTest::newRow("largest whole number, no overflow") << 2 << INT_MAX << "±27917287.4 m"
                                                       << "±107374187.4 m";
    // sqrt(0.0225) is the double just below 0.15: one decimal gives 0.1.
    QTest::newRow("zero") << 7 << 0 << "±0.1 m"
                          << "± 0.4 m";
}

void TestIhoModel::texts()
{
    QFETCH(int, order);
    QFETCH(int, depth);
    QFETCH(QString, tvu);
    QFETCH(QString, thu);
    // Both texts come from the same row and depth, so the TVU and THU rules are checked against
    // one input.
    QCOMPARE(tvuText(ihoOrders()[order], depth), tvu);
    QCOMPARE(thuText(ihoOrders()[order], depth), thu);
}

void TestIhoModel::overviewCurvesFollowTheirOrders()
{
    // Each of the six overview curves points at a table row through its order field. This checks
    // that the curve order matches these list texts.
    const char *lists[6] = {"Special Order", "Order 1a", "Order 2", "FSIS-44", "NL Order A", "NL Order B"};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(ihoOrders()[ihoOverviewCurves()[i].order].listText, lists[i]);
    // Cell texts always carry two decimals: 0.4 gives "0.40" and 21 gives "21.00".
    QCOMPARE(overviewCellText(0.4), QStringLiteral("0.40"));
    QCOMPARE(overviewCellText(21), QStringLiteral("21.00"));
}

QUILLMAR_TEST_MAIN(TestIhoModel)
#include "tst_iho_model.moc"
