// The gyro speed-error computation against worked examples.
#include "common/number_text.h"
#include "support/test_support.h"
#include "utilities/gyro_model.h"

#include <limits>

namespace
{
// The error and the eleven offsets as the window writes them, blank-separated.
QString written(const GyroResults &r)
{
    QStringList parts{num::general(r.error)};
    for (double h : r.offsets)
        parts << num::general(h);
    return parts.join(QChar(' '));
}
} // namespace

class TestGyroModel : public QObject
{
    Q_OBJECT
private slots:
    void examples_data();
    void examples();
    void latitudeCaps_data();
    void latitudeCaps();
};

void TestGyroModel::examples_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("course");
    QTest::addColumn<QString>("expected"); // E, then the offsets from 10 m to 10000 m
    QTest::newRow("58.5 N, 9.5 kn, north")
        << 58.5 << 9.5 << 0.0 << "1.16 0.2 0.4 0.61 1.01 2.02 4.05 6.07 10.1 20.2 101.2 202.4";
    // A course across east-west: E rounds to -0.02 and is used rounded.
    QTest::newRow("58.5 N, 9.5 kn, 091") << 58.5 << 9.5 << 91.0
                                         << "-0.02 0 -0.01 -0.01 -0.02 -0.03 -0.07 -0.1 -0.2 -0.3 -1.7 -3.5";
    QTest::newRow("defaults") << 0.0 << 0.0 << 0.0 << "0 0 0 0 0 0 0 0 0 0 0 0";
    // Zero speed on a southerly course: no negative zero anywhere.
    QTest::newRow("zero speed, south") << 0.0 << 0.0 << 180.0 << "0 0 0 0 0 0 0 0 0 0 0 0";
    QTest::newRow("southern latitude, southerly course")
        << -58.5 << 9.5 << 180.0 << "-1.16 -0.2 -0.4 -0.61 -1.01 -2.02 -4.05 -6.07 -10.1 -20.2 -101.2 -202.4";
    // The offsets come from the rounded E (0.06), not from 0.0637.
    QTest::newRow("equator, 1 kn") << 0.0 << 1.0 << 0.0 << "0.06 0.01 0.02 0.03 0.05 0.1 0.21 0.31 0.5 1 5.2 10.5";
}

void TestGyroModel::examples()
{
    QFETCH(double, latitude);
    QFETCH(double, speed);
    QFETCH(double, course);
    QFETCH(QString, expected);
    QCOMPARE(written(computeGyroError({latitude, speed, course})), expected);
}

void TestGyroModel::latitudeCaps_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("used");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("95 north is 89") << 95.0 << 89.0;
    QTest::newRow("89 north") << 89.0 << 89.0;
    QTest::newRow("89.5 south stays") << -89.5 << -89.5;
    // At the south pole and beyond the secant has no meaning: mirror of the cap.
    QTest::newRow("south pole") << -90.0 << -89.0;
    QTest::newRow("beyond the south pole") << -120.0 << -89.0;
    QTest::newRow("infinitely north") << inf << 89.0;
    QTest::newRow("infinitely south") << -inf << -89.0;
}

void TestGyroModel::latitudeCaps()
{
    QFETCH(double, latitude);
    QFETCH(double, used);
    const GyroResults r = computeGyroError({latitude, 9.5, 0});
    QCOMPARE(r.latitude, used);
    QCOMPARE(written(r), written(computeGyroError({used, 9.5, 0})));
    // Any latitude gives an error of the speed's sign on a northerly course.
    QVERIFY(r.error > 0);
}

QTEST_MAIN(TestGyroModel)
#include "tst_gyro_model.moc"
