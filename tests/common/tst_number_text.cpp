/*
 * Table-driven checks of the number text helpers: reading integers and reals from typed text,
 * writing fixed, general and grouped text, rounding half to even, and truncating to 64-bit
 * integers. Each _data function fills rows that QtTest feeds one at a time, through QFETCH, to the
 * test of the same name. The decimal point is forced once before any test, so '.' and ',' in the
 * rows mean the same wherever the tests run. Reading failures are expected as thrown errors whose
 * message quotes the input text.
 */
#include "common/errors.h"
#include "common/number_text.h"
#include "support/test_support.h"

#include <cmath>
#include <limits>

class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { num::forceDecimalPoint(); }

    void readInt_data();
    void readInt();
    void readReal_data();
    void readReal();
    void fixed_data();
    void fixed();
    void general_data();
    void general();
    void grouped();
    void roundHalfEven_data();
    void roundHalfEven();
    void truncation();
};

// Blanks are accepted before the number but not after it. Hex comes with '$', '0x' or 'x', and a
// sign may precede the prefix. Hex text fills all 32 bits: $FFFFFFFF is 4294967295, whose pattern
// as a signed int is -1, while decimal 2147483648, one above the maximum, is an error.
void TestNumberText::readInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "12" << true << 12;
    QTest::newRow("leading blank") << " 12" << true << 12;
    QTest::newRow("trailing blank") << "12 " << false << 0;
    QTest::newRow("negative") << "-30" << true << -30;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("dollar hex") << "$1F" << true << 31;
    QTest::newRow("0x hex") << "0x1f" << true << 31;
    QTest::newRow("x hex") << "x1F" << true << 31;
    QTest::newRow("negative hex") << "-$10" << true << -16;
    QTest::newRow("hex pattern") << "$FFFFFFFF" << true << -1;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blank only") << " " << false << 0;
    QTest::newRow("sign only") << "+" << false << 0;
    QTest::newRow("dollar only") << "$" << false << 0;
    QTest::newRow("decimal") << "1.5" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("max") << "2147483647" << true << 2147483647;
    // The literal 2147483648 does not fit an int, so the negation is a long long; the cast turns
    // it into the lowest int.
    QTest::newRow("min") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("overflow") << "2147483648" << false << 0;
    QTest::newRow("leading zeros") << "007" << true << 7;
}

void TestNumberText::readInt()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    try {
        const int v = num::readInt(text);
        QVERIFY2(ok, qPrintable(QStringLiteral("read %1").arg(v)));
        QCOMPARE(v, value);
    } catch (const QuillmarError &e) {
        QVERIFY(!ok);
        QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

// Unlike readInt, blanks are allowed on both sides. ',' is neither a decimal nor a thousands sign,
// and 'inf', 'nan' and hex floats are refused as text, yet a value out of range becomes an
// infinity or a zero rather than an error.
void TestNumberText::readReal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "1.5" << true << 1.5;
    QTest::newRow("comma") << "1,5" << false << 0.0;
    QTest::newRow("blanks around") << "  2.25  " << true << 2.25;
    QTest::newRow("leading dot") << ".5" << true << 0.5;
    QTest::newRow("trailing dot") << "5." << true << 5.0;
    QTest::newRow("exponent") << "1.5E20" << true << 1.5e20;
    QTest::newRow("small exponent") << "1e-6" << true << 1e-6;
    QTest::newRow("signed exponent") << "-2.5e+2" << true << -250.0;
    QTest::newRow("exponent without digits") << "1e" << false << 0.0;
    QTest::newRow("sign only") << "+" << false << 0.0;
    QTest::newRow("dot only") << "." << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("hex float") << "0x1p3" << false << 0.0;
    QTest::newRow("thousands") << "1,000.5" << false << 0.0;
    QTest::newRow("huge") << "1e999" << true << std::numeric_limits<double>::infinity();
    // Beyond a double's range the digits, not only the exponent's sign, decide
    // between an infinity and a zero.
    const QString zeros(400, QChar('0'));
    QTest::newRow("tiny") << "1e-999" << true << 0.0;
    // '0.' with 400 zeros and a 1 is 1e-401, below the smallest double, so it reads as 0; the next
    // row is still about 1e-396 after its e5 and keeps its sign as -0.0. A 1 with 400 zeros is
    // 1e400, still 1e390 after e-10, so both give an infinity.
    QTest::newRow("tiny in fixed notation") << "0." + zeros + "1" << true << 0.0;
    QTest::newRow("tiny, positive exponent") << "-0." + zeros + "1e5" << true << -0.0;
    QTest::newRow("huge in fixed notation") << "1" + zeros << true << std::numeric_limits<double>::infinity();
    QTest::newRow("huge, negative exponent") << "1" + zeros + "e-10" << true << std::numeric_limits<double>::infinity();
    QTest::newRow("huge exponent digits")
        << "1e99999999999999999999999" << true << std::numeric_limits<double>::infinity();
}

void TestNumberText::readReal()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    try {
        const double v = num::readReal(text);
        QVERIFY2(ok, qPrintable(QStringLiteral("read %1").arg(v)));
        QCOMPARE(v, value);
    } catch (const QuillmarError &e) {
        QVERIFY(!ok);
        QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid floating point value").arg(text));
    }
}

// width is a minimum, filled with leading spaces and never cutting digits: 123.6 in width 2 gives
// '124'. Rounding follows the stored double: 0.25 is exact and its half goes up to 0.3, while the
// double nearest 0.15 lies just below it and gives 0.1. A result that rounds to zero loses its
// sign, and infinities and NaN are padded like digits.
void TestNumberText::fixed_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("5.25 4.1") << 5.25 << 4 << 1 << " 5.3";
    QTest::newRow("214.451 4.0") << 214.451 << 4 << 0 << " 214";
    QTest::newRow("123.6 never cut") << 123.6 << 2 << 0 << "124";
    QTest::newRow("0.25 half up") << 0.25 << 0 << 1 << "0.3";
    QTest::newRow("0.15 below half") << 0.15 << 0 << 1 << "0.1";
    QTest::newRow("negative") << -2.345 << 0 << 2 << "-2.35";
    QTest::newRow("negative half") << -0.5 << 0 << 0 << "-1";
    QTest::newRow("rounds to zero") << -0.04 << 0 << 1 << "0.0";
    QTest::newRow("carry") << 9.96 << 4 << 1 << "10.0";
    QTest::newRow("zero") << 0.0 << 4 << 2 << "0.00";
    QTest::newRow("beam width") << 1.0 << 4 << 1 << " 1.0";
    QTest::newRow("ping rate") << 6.64 << 2 << 1 << "6.6";
    QTest::newRow("tiny") << 0.0004 << 0 << 2 << "0.00";
    QTest::newRow("half of smallest place") << 0.005 << 0 << 2 << "0.01";
    QTest::newRow("plus inf") << std::numeric_limits<double>::infinity() << 10 << 6 << "      +Inf";
    QTest::newRow("minus inf") << -std::numeric_limits<double>::infinity() << 0 << 2 << "-Inf";
    QTest::newRow("nan") << std::nan("") << 5 << 2 << "  Nan";
    QTest::newRow("large") << 123456789012.345 << 0 << 2 << "123456789012.35";
}

void TestNumberText::fixed()
{
    QFETCH(double, value);
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(num::fixed(value, width, decimals), text);
}

// Up to 15 significant digits a value is written plainly; with more it turns scientific at 15
// digits, so 1234567890123456 gives 1.23456789012346E15, with no '+' and no leading zeros in the
// exponent. 0.00001 stays plain while 1e-6 does not. 0.1 + 0.2 is 0.30000000000000004 as a double,
// and 15 digits round it to 0.3.
void TestNumberText::general_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << 182.0 << "182";
    QTest::newRow("4.9") << 4.9 << "4.9";
    QTest::newRow("0.2") << 0.2 << "0.2";
    QTest::newRow("1000") << 1000.0 << "1000";
    QTest::newRow("1E-6") << 1e-6 << "1E-6";
    QTest::newRow("1.5E20") << 1.5e20 << "1.5E20";
    QTest::newRow("0.00001 fixed") << 0.00001 << "0.00001";
    QTest::newRow("15 digits fixed") << 123456789012345.0 << "123456789012345";
    QTest::newRow("16 digits scientific") << 1234567890123456.0 << "1.23456789012346E15";
    QTest::newRow("negative") << -0.125 << "-0.125";
    QTest::newRow("one third") << 1.0 / 3.0 << "0.333333333333333";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("inf") << std::numeric_limits<double>::infinity() << "+Inf";
}

void TestNumberText::general()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(num::general(value), text);
}

void TestNumberText::grouped()
{
    // The separator is read from num::format(), so the expectations hold whatever separator is
    // set.
    const QChar sep = num::format().thousandSeparator;
    QCOMPARE(num::grouped(1000), QStringLiteral("1") + sep + QStringLiteral("000.00"));
    // Two decimals always; -1234567.125 ends in an exact half and gives .13.
    QCOMPARE(num::grouped(-1234567.125), QStringLiteral("-1") + sep + QStringLiteral("234") + sep + QStringLiteral("567.13"));
    QCOMPARE(num::grouped(12.5), QStringLiteral("12.50"));
    // The nearest double to -123456789012345678 has 18 significant digits.
    QCOMPARE(num::grouped(-123456789012345678.0),
             QStringList({"-123", "456", "789", "012", "345", "680.00"}).join(sep));
    // Too many digits for the fixed writing: its scientific text, not cut into groups.
    QCOMPARE(num::grouped(1e20), QStringLiteral("1.00000000000000000E+20"));
    QCOMPARE(num::grouped(-1e18), QStringLiteral("-1.00000000000000000E+18"));
}

// Ties go to the even neighbour: 82.5 to 82, 83.5 to 84, -2.5 to -2. 2.675 is stored just below
// the half and gives 2.67, where a decimal tie would give the even 2.68; 1.005 is likewise stored
// below 1.005 and gives 1.0.
void TestNumberText::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("rounded");
    QTest::newRow("82.5") << 82.5 << 0 << 82.0;
    QTest::newRow("83.5") << 83.5 << 0 << 84.0;
    QTest::newRow("4.94 to 1") << 4.94 << 1 << 4.9;
    QTest::newRow("2.675 to 2") << 2.675 << 2 << 2.67;
    QTest::newRow("negative half") << -2.5 << 0 << -2.0;
    QTest::newRow("1.005 to 2") << 1.005 << 2 << 1.0;
}

void TestNumberText::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, rounded);
    QCOMPARE(num::roundHalfEven(value, decimals), rounded);
    // The rounded 4.94 must be the double nearest 4.9, whose general text is exactly '4.9' with no
    // trailing binary digits.
    if (decimals == 1 && value == 4.94)
        QCOMPARE(num::general(num::roundHalfEven(value, decimals)), QStringLiteral("4.9"));
}

// truncate cuts toward zero, and roundToInt sends 82.5 to the even 82. Infinity, NaN and values
// beyond the int64 range such as 1e30 all come back as the lowest int64.
void TestNumberText::truncation()
{
    QCOMPARE(num::truncate(2.9), int64_t(2));
    QCOMPARE(num::truncate(-2.9), int64_t(-2));
    QCOMPARE(num::truncate(std::numeric_limits<double>::infinity()), std::numeric_limits<int64_t>::min());
    QCOMPARE(num::truncate(std::nan("")), std::numeric_limits<int64_t>::min());
    QCOMPARE(num::roundToInt(82.5), int64_t(82));
    QCOMPARE(num::roundToInt(-std::numeric_limits<double>::infinity()), std::numeric_limits<int64_t>::min());
    QCOMPARE(num::roundToInt(1e30), std::numeric_limits<int64_t>::min());
}

QUILLMAR_TEST_MAIN(TestNumberText)
#include "tst_number_text.moc"
