// Pressure units and their lookup by name.
#include "support/test_support.h"
#include "utilities/pressure_model.h"

class TestPressureModel : public QObject
{
    Q_OBJECT
private slots:
    void unitTable();
    void factorByName_data();
    void factorByName();
    void unmatchedNameKeepsFactor();
    void resultText_data();
    void resultText();
};

void TestPressureModel::unitTable()
{
    // Units per psi, in the lists' order, each the double nearest to the
    // decimal the gauges print.
    const std::pair<const char *, const char *> expected[] = {
        {"psi", "1"},
        {"kPa", "6.894757"},
        {"hPa", "68.94757"},
        {"Pa", "6894.757"},
        {"bar", "0.06894757"},
        {"millibar", "68.94757"},
        {"mmHg", "51.71493"},
        {"atmos", "0.06804596"},
        {"mWater", "0.7030696"},
        {"cmWater", "70.30696"},
        {"g/cm2", "70.30696"},
        {"Kg/m2", "703.0696"},
        {"dyne/cm2", "68947.57"},
    };
    // The table must hold exactly these thirteen units in this order, the same order the window's
    // lists show.
    QCOMPARE(pressureUnits.size(), std::size(expected));
    for (size_t i = 0; i < pressureUnits.size(); ++i) {
        QCOMPARE(pressureUnits[i].name, expected[i].first);
        // Factors are units per psi, so a value converts from A to B by dividing by A's factor and
        // multiplying by B's.
        QCOMPARE(pressureUnits[i].perPsi, std::strtod(expected[i].second, nullptr));
    }
}

void TestPressureModel::factorByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("factor");
    QTest::newRow("psi") << "psi" << 1.0;
    QTest::newRow("dyne/cm2") << "dyne/cm2" << 68947.57;
    // MPa is found by name although it is not in the table, with a factor one thousandth of kPa's.
    QTest::newRow("megapascals") << "MPa" << 0.006894757;
    // Names match exactly, case and blanks included.
    QTest::newRow("upper case") << "PSI" << 0.0;
    QTest::newRow("lower case") << "kpa" << 0.0;
    QTest::newRow("millipascal spelling") << "mPa" << 0.0;
    QTest::newRow("trailing blank") << "bar " << 0.0;
    QTest::newRow("prefix only") << "milli" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void TestPressureModel::factorByName()
{
    QFETCH(QString, name);
    QFETCH(double, factor);
    QCOMPARE(pressureFactor(name), factor);
}

void TestPressureModel::unmatchedNameKeepsFactor()
{
    PressureConversion c;
    c.value = 2;
    // With an unknown from-name, no units count as set.
    c.setUnits(QStringLiteral("nothing"), QStringLiteral("kPa"));
    QVERIFY(!c.hasUnits());
    // Once the from side is set, an unknown to-name keeps the to factor already in place, here
    // kPa's from the first call.
    c.setUnits(QStringLiteral("bar"), QStringLiteral("nothing"));
    QVERIFY(c.hasUnits());
    QCOMPARE(c.fromFactor, 0.06894757);
    QCOMPARE(c.toFactor, 6.894757);
    // 2 bar is 2 / 0.06894757 × 6.894757 = 200 kPa, written with six decimals.
    QCOMPARE(pressureResultText(c.result()), QStringLiteral("200.000000"));
}

void TestPressureModel::resultText_data()
{
    QTest::addColumn<double>("result");
    QTest::addColumn<QString>("text");
    // Results get six decimals and are padded on the left to ten characters; longer texts are kept
    // whole, and infinity is written +Inf.
    QTest::newRow("short") << 6.894757 << "  6.894757";
    QTest::newRow("longer than the field") << 68947.57 << "68947.570000";
    QTest::newRow("infinite") << 1 / 0.0 << "      +Inf";
}

void TestPressureModel::resultText()
{
    QFETCH(double, result);
    QFETCH(QString, text);
    QCOMPARE(pressureResultText(result), text);
}

QTEST_MAIN(TestPressureModel)
#include "tst_pressure_model.moc"
