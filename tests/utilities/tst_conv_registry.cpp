// The conversion registry: the standard set as start-up registers it, every
// operation and error, calendar dates against independent sources, factors
// against GNU units, and use from several threads at once.
#include "utilities/conv_registry.h"

#include <QHash>
#include <QProcess>
#include <QTest>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace
{

// Every test slot shares this one process-wide registry, so anything a slot adds or uses up stays
// visible to the later slots. That is why addRemoveAndGrowth removes what it adds, and why
// removedAtExit runs last.
ConvRegistry &registry()
{
    return ConvRegistry::instance();
}

TConvFamily familyNamed(const QString &name)
{
    // Compares names with exact QString equality. qFatal aborts the whole test run rather than
    // failing one slot, because no later lookup could work without the family.
    for (const TConvFamily f : registry().ListConvFamilies())
        if (registry().ConvFamilyName(f) == name)
            return f;
    qFatal("no family %s", qPrintable(name));
}

TConvType typeNamed(const QString &name)
{
    // Families are searched in listed order and the first match wins. So if a name exists in two
    // families, the earlier family's type is returned: "Fathoms" still finds Distance's type even
    // while addRemoveAndGrowth's Depth family also has one.
    for (const TConvFamily f : registry().ListConvFamilies())
        for (const TConvType t : registry().ListConvTypes(f))
            if (registry().ConvTypeName(t) == name)
                return t;
    qFatal("no type %s", qPrintable(name));
}

double convert(double value, const char *from, const char *to)
{
    // Each call repeats both name searches over every family, which is fine for single checks but
    // costly inside tight loops.
    return registry().ConvertValue(value, typeNamed(QString::fromLatin1(from)), typeNamed(QString::fromLatin1(to)));
}

// The message of the error `action` raises, or "" when it raises none; `kind`
// tells which error type it was.
template <class Action> QString failure(Action action, QString *kind = nullptr)
{
    // The handlers are tried in order, so an EZeroDivide is matched before the EConversionError
    // handler; any other exception type passes straight out of the slot.
    try {
        action();
    } catch (const EZeroDivide &e) {
        if (kind)
            *kind = QStringLiteral("EZeroDivide");
        return e.message();
    } catch (const EConversionError &e) {
        if (kind)
            *kind = QStringLiteral("EConversionError");
        return e.message();
    }
    // When nothing is thrown, the result is an empty QString and *kind is left untouched, so a
    // case that expects an error fails on its message comparison.
    return {};
}

// Relative agreement; `absolute` allows for results that should be 0.
bool closeTo(double actual, double expected, double relative, double absolute = 0)
{
    // The allowed error is relative*|expected| + absolute. For expected 212 and relative 1e-12
    // that is about 2.1e-10. For an expected 0 with absolute 0, only an exact 0 passes, which is
    // why the temperature checks add 1e-12.
    return std::fabs(actual - expected) <= relative * std::fabs(expected) + absolute;
}

double toDays(int y, int m, int d, double timeOfDay = 0)
{
    // Counts days from 1899-12-30, so that date is 0. For example, toDays(1970, 1, 1) gives 25569
    // and toDays(1899, 12, 31, 0.5) gives 1.5. daysTo is negative for earlier dates, so toDays(1,
    // 1, 1) gives -693593.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(y, m, d))) + timeOfDay;
}

// Runs GNU units once on "have / want" pairs; one number per pair.
QList<double> unitsAnswers(const QList<QPair<QString, QString>> &queries)
{
    QByteArray input;
    // Each query becomes two lines, the value to convert and the unit wanted, which is the pair
    // units reads from standard input.
    for (const auto &[have, want] : queries)
        input += have.toUtf8() + '\n' + want.toUtf8() + '\n';
    QProcess units;
    // -t asks for terse output, just the number for each conversion. -o %.17g prints enough digits
    // for a double to read back unchanged.
    units.start(QStringLiteral("units"), {"-t", "-o", "%.17g"});
    // If units can't be started, the run is aborted instead of the comparisons being skipped.
    if (!units.waitForStarted(5000))
        qFatal("GNU units is not installed (make test installs it)");
    units.write(input);
    // Closing the write channel ends units' input so that it exits. The result of waitForFinished
    // is not checked, so a timeout shows up as too few answers, which every caller detects by
    // comparing list sizes.
    units.closeWriteChannel();
    units.waitForFinished(30000);
    QList<double> out;
    for (const QByteArray &line : units.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            out << line.trimmed().toDouble();
    return out;
}

} // namespace

// QTest runs the private slots in declaration order. Several slots rely on that order, because
// earlier slots leave their state in the shared registry.
class TestConvRegistry : public QObject
{
    Q_OBJECT
private slots:
    // Registers the standard set once, before any slot runs; standardSet registers it a second
    // time to check that this is idempotent.
    void initTestCase() { registerStandardConversions(); }

    void standardSet();
    void examples_data();
    void examples();
    void errors();
    void names();
    void addRemoveAndGrowth();
    void julianDatesPublished_data();
    void julianDatesPublished();
    void julianDatesAgainstPython();
    void unrepresentableDates_data();
    void unrepresentableDates();
    void factorsAgreeWithGnuUnits();
    void unitsDefinedDifferently();
    void temperaturesAgreeWithGnuUnits();
    void lockIsReentrant();
    void concurrentReadersAndWriter();
    void removedAtExit(); // last: it empties the registry
};

void TestConvRegistry::standardSet()
{
    // The seven family identifiers come out as 1..7 only because nothing has been registered yet
    // in this process.
    const TConvFamilyArray families = registry().ListConvFamilies();
    QCOMPARE(families, (TConvFamilyArray{1, 2, 3, 4, 5, 6, 7}));
    QStringList names;
    QList<int> counts;
    for (const TConvFamily f : families) {
        names << registry().ConvFamilyName(f);
        counts << registry().ListConvTypes(f).size();
    }
    QCOMPARE(names, (QStringList{"Distance", "Area", "Volume", "Mass", "Temperature", "Time", "Sorry Not Valid1"}));
    // The counts add up to 132: 31+16+48+17+5+15+0. The seventh family has a name but no types.
    QCOMPARE(counts, (QList<int>{31, 16, 48, 17, 5, 15, 0}));
    // Identifiers 1..132 in registration order, family by family.
    TConvType expected = 1;
    for (const TConvFamily f : families)
        for (const TConvType t : registry().ListConvTypes(f))
            QCOMPARE(t, expected++);
    // Type 1 is the first Distance type and 132 is the last Time type, which fixes both ends of
    // the identifier run checked above.
    QCOMPARE(registry().ConvTypeName(1), QStringLiteral("Micromicrons"));
    QCOMPARE(registry().ConvTypeName(132), QStringLiteral("ModifiedJulianDate"));
    // The year multiples are products, exact in binary.
    QCOMPARE(convert(1, "Decades", "Days"), 3652.5);
    QCOMPARE(convert(1, "Centuries", "Days"), 36525.0);
    QCOMPARE(convert(1, "Millennia", "Days"), 365250.0);
    // One millisecond is 1/86400000 of a day, the reciprocal of 86400 seconds times 1000.
    QCOMPARE(convert(1, "MilliSeconds", "Days"), 1.0 / 86400000);
    // Registering again (a second start-up in one process) changes nothing.
    registerStandardConversions();
    // Only the family list is compared after registering again; the type lists are covered by the
    // identifier loop that ran before.
    QCOMPARE(registry().ListConvFamilies(), families);
}

void TestConvRegistry::examples_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<double>("expected");
    // A foot is 0.3048 m, so one metre is 1/0.3048 ft, about 3.2808 ft.
    QTest::newRow("metre in feet") << 1.0 << "Meters"
                                   << "Feet" << 1 / 0.3048;
    QTest::newRow("nautical mile") << 1.0 << "NauticalMiles"
                                   << "Meters" << 1852.0;
    QTest::newRow("boiling point") << 100.0 << "Celsius"
                                   << "Fahrenheit" << 212.0;
    QTest::newRow("absolute zero") << 0.0 << "Kelvin"
                                   << "Celsius" << -273.15;
    QTest::newRow("freezing in Rankine") << 0.0 << "Celsius"
                                         << "Rankine" << 491.67;
    QTest::newRow("Reaumur boiling") << 80.0 << "Reaumur"
                                     << "Celsius" << 100.0;
    QTest::newRow("fahrenheit to kelvin") << -40.0 << "Fahrenheit"
                                          << "Kelvin" << 233.15;
    QTest::newRow("year in days") << 1.0 << "Years"
                                  << "Days" << 365.25;
    QTest::newRow("millennium in years") << 1.0 << "Millennia"
                                         << "Years" << 1000.0;
    // DateTime 0 is 1899-12-30, whose Julian Date is 2415018.5. Its Modified Julian Date is that
    // value minus 2400000.5, which is 15018.
    QTest::newRow("epoch as Julian Date") << 0.0 << "DateTime"
                                          << "JulianDate" << 2415018.5;
    QTest::newRow("epoch as modified JD") << 0.0 << "DateTime"
                                          << "ModifiedJulianDate" << 15018.0;
    QTest::newRow("modified JD zero") << 0.0 << "ModifiedJulianDate"
                                      << "JulianDate" << 2400000.5;
    QTest::newRow("acre in square feet") << 1.0 << "Acres"
                                         << "SquareFeet" << 43560.0;
    QTest::newRow("UK gallon in pints") << 1.0 << "UKGallons"
                                        << "UKPints" << 8.0;
}

void TestConvRegistry::examples()
{
    QFETCH(double, value);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(double, expected);
    // The check below uses a relative tolerance only; none of the expected values is 0, so no
    // absolute term is needed.
    const double actual = registry().ConvertValue(value, typeNamed(from), typeNamed(to));
    QVERIFY2(closeTo(actual, expected, 1e-12), qPrintable(QString::number(actual, 'g', 17)));
}

void TestConvRegistry::errors()
{
    // The state is recorded before any failing call, so the checks at the end can show that a
    // rejected call registered nothing.
    const TConvFamily distance = familyNamed(QStringLiteral("Distance"));
    const TConvFamilyArray familiesBefore = registry().ListConvFamilies();
    const TConvTypeArray typesBefore = registry().ListConvTypes(distance);
    // Identity conversion used as both procedures; these calls fail before the procedures could
    // matter.
    auto noop = [](double v) { return v; };
    struct Case {
        const char *what;
        std::function<void()> action;
        const char *kind;
        const char *message;
    };
    // Names are matched ignoring case ("dISTANCE", "FEET", "meters"), and each message repeats the
    // spelling that was rejected. Unknown identifiers print as "[$" plus eight hex digits, so 300
    // shows as 0000012C. "Feet" with factor 0 gives EZeroDivide even though Feet already exists,
    // which proves the factor is checked before the name. -0.0 compares equal to zero. Julian Date
    // 1 lies before year 1.
    const Case cases[] = {
        {"family again, other case", [] { registry().AddConvFamily(QStringLiteral("dISTANCE")); }, "EConversionError",
         "Conversion family (dISTANCE) already registered"},
        {"type for a missing family", [] { registry().AddConvTypeFactor(300, QStringLiteral("Leagues"), 4828); },
         "EConversionError", "Unknown conversion family [$0000012C]"},
        {"procedures for family 0", [noop] { registry().AddConvTypeProcs(0, QStringLiteral("Odd"), noop, noop); },
         "EConversionError", "Unknown conversion family [$00000000]"},
        // The family is checked before the factor, the factor before the name.
        {"zero factor, missing family", [] { registry().AddConvTypeFactor(300, QStringLiteral("Feet"), 0); },
         "EConversionError", "Unknown conversion family [$0000012C]"},
        {"zero factor", [distance] { registry().AddConvTypeFactor(distance, QStringLiteral("Feet"), 0); },
         "EZeroDivide", "Feet has a factor of zero"},
        {"negative zero factor", [distance] { registry().AddConvTypeFactor(distance, QStringLiteral("Nil"), -0.0); },
         "EZeroDivide", "Nil has a factor of zero"},
        {"type again, other case", [distance] { registry().AddConvTypeFactor(distance, QStringLiteral("FEET"), 2); },
         "EConversionError", "Conversion type (FEET) already registered in Distance"},
        {"procedures named like a type",
         [distance, noop] { registry().AddConvTypeProcs(distance, QStringLiteral("meters"), noop, noop); },
         "EConversionError", "Conversion type (meters) already registered in Distance"},
        {"different families", [] { convert(1, "Meters", "Grams"); }, "EConversionError",
         "Incompatible conversion types [Meters, Grams]"},
        {"unregistered type", [] { registry().ConvertValue(1, typeNamed(QStringLiteral("Meters")), 300); },
         "EConversionError", "Incompatible conversion types [Meters, [$0000012C]]"},
        {"illegal type", [] { registry().ConvertValue(1, 0, typeNamed(QStringLiteral("Meters"))); }, "EConversionError",
         "Incompatible conversion types [Illegal type, Meters]"},
        {"Julian Date 1", [] { convert(1, "JulianDate", "Days"); }, "EConversionError",
         "1.00 Julian cannot be represented as a DateTime"},
    };
    // Both the exception class and the exact message must match. On failure the case label and the
    // actual message are printed.
    for (const Case &c : cases) {
        QString kind;
        const QString message = failure(c.action, &kind);
        QVERIFY2(message == QLatin1String(c.message), qPrintable(QStringLiteral("%1: %2").arg(c.what, message)));
        QVERIFY2(kind == QLatin1String(c.kind), c.what);
    }
    // Nothing was registered and no identifier was used up.
    QCOMPARE(registry().ListConvFamilies(), familiesBefore);
    // The Distance type list also equals its earlier copy, so no failed AddConvType call left a
    // partial entry behind.
    QCOMPARE(registry().ListConvTypes(distance), typesBefore);
}

void TestConvRegistry::names()
{
    // Identifier 0 has fixed names for both type and family. Any other unregistered identifier is
    // shown in hex, for example 0xFFFF as [$0000FFFF].
    QCOMPARE(registry().ConvTypeName(0), QStringLiteral("Illegal type"));
    QCOMPARE(registry().ConvTypeName(300), QStringLiteral("[$0000012C]"));
    QCOMPARE(registry().ConvTypeName(0xFFFF), QStringLiteral("[$0000FFFF]"));
    QCOMPARE(registry().ConvTypeName(8), QStringLiteral("Meters"));
    QCOMPARE(registry().ConvFamilyName(0), QStringLiteral("Illegal family"));
    QCOMPARE(registry().ConvFamilyName(7), QStringLiteral("Sorry Not Valid1"));
    QCOMPARE(registry().ConvFamilyName(300), QStringLiteral("[$0000012C]"));
    // Listing the types of an empty, unknown or zero family returns an empty array rather than
    // throwing.
    QCOMPARE(registry().ListConvTypes(7), TConvTypeArray());
    QCOMPARE(registry().ListConvTypes(300), TConvTypeArray());
    QCOMPARE(registry().ListConvTypes(0), TConvTypeArray());
}

void TestConvRegistry::addRemoveAndGrowth()
{
    const TConvType lastStandard = 132;
    // Depth gets identifier 8 only if no family was added since start-up; errors() has already
    // checked that its failed calls registered none.
    const TConvFamily depth = registry().AddConvFamily(QStringLiteral("Depth"));
    QCOMPARE(depth, TConvFamily(8));
    // Metres becomes type 133 and Fathoms 134, continuing straight after the standard 132.
    const TConvType metres = registry().AddConvTypeFactor(depth, QStringLiteral("Metres"), 1);
    const TConvType fathoms = registry().AddConvTypeFactor(depth, QStringLiteral("Fathoms"), 1.8288);
    QCOMPARE(metres, TConvType(lastStandard + 1));
    QCOMPARE(fathoms, TConvType(lastStandard + 2));
    // With factors 1.8288 and 1, ten fathoms come out as 18.288 metres.
    QCOMPARE(registry().ConvertValue(10, fathoms, metres), 18.288);
    // A type named like one of another family is fine.
    QCOMPARE(registry().ConvTypeName(fathoms), QStringLiteral("Fathoms"));

    // Many entries: the lists grow as identifiers pass their length.
    for (int i = 0; i < 300; ++i)
        registry().AddConvTypeFactor(depth, QStringLiteral("Step%1").arg(i), i + 1);
    // Step0..Step299 have factors 1..300 and identifiers 135..434. So the list holds 302 types,
    // and the last one, with factor 300, converts 1 into 300 metres.
    const TConvTypeArray types = registry().ListConvTypes(depth);
    QCOMPARE(types.size(), 302);
    QCOMPARE(types.last(), TConvType(lastStandard + 302));
    QCOMPARE(registry().ConvertValue(1, types.last(), metres), 300.0);

    // Removing the family also removes its types. Their identifiers, 133 (hex 85) and 134 (hex
    // 86), are then printed as unknown ones.
    registry().RemoveConvFamily(depth);
    QVERIFY(!registry().ListConvFamilies().contains(depth));
    QCOMPARE(registry().ListConvTypes(depth), TConvTypeArray());
    QCOMPARE(registry().ConvFamilyName(depth), QStringLiteral("[$00000008]"));
    QCOMPARE(registry().ConvTypeName(metres), QStringLiteral("[$00000085]"));
    // A conversion between removed types reports both types by hex identifier, no longer by their
    // old names.
    QCOMPARE(failure([&] { registry().ConvertValue(1, fathoms, metres); }),
             QStringLiteral("Incompatible conversion types [[$00000086], [$00000085]]"));
    QCOMPARE(failure([&] { registry().AddConvTypeFactor(depth, QStringLiteral("Metres"), 1); }),
             QStringLiteral("Unknown conversion family [$00000008]"));
    // Other families are untouched; removing an unknown family does nothing.
    registry().RemoveConvFamily(depth);
    registry().RemoveConvFamily(300);
    QCOMPARE(registry().ListConvFamilies(), (TConvFamilyArray{1, 2, 3, 4, 5, 6, 7}));
    // A standard conversion still gives its exact result after the removal.
    QCOMPARE(convert(1, "NauticalMiles", "Meters"), 1852.0);

    // Identifiers are never reused.
    const TConvFamily again = registry().AddConvFamily(QStringLiteral("Depth"));
    // Family 8 is not handed out again. The next type is 435, counted past all 302 removed Depth
    // types.
    QCOMPARE(again, TConvFamily(9));
    QCOMPARE(registry().AddConvTypeFactor(again, QStringLiteral("Metres"), 1), TConvType(lastStandard + 303));
    // Removed so that later slots see only the seven standard families; concurrentReadersAndWriter
    // checks for exactly seven.
    registry().RemoveConvFamily(again);
}

void TestConvRegistry::julianDatesPublished_data()
{
    QTest::addColumn<double>("dateTime");
    QTest::addColumn<double>("julianDate");
    // Published Julian Dates of well-known instants.
    QTest::newRow("J2000.0, 2000-01-01 12:00") << toDays(2000, 1, 1, 0.5) << 2451545.0;
    QTest::newRow("MJD epoch, 1858-11-17") << toDays(1858, 11, 17) << 2400000.5;
    QTest::newRow("Unix epoch, 1970-01-01") << toDays(1970, 1, 1) << 2440587.5;
    QTest::newRow("first Gregorian day, 1582-10-15") << toDays(1582, 10, 15) << 2299160.5;
    QTest::newRow("J1900.0, 1900-01-00 12:00") << toDays(1899, 12, 31, 0.5) << 2415020.0;
    QTest::newRow("B1950.0 day, 1950-01-01") << toDays(1950, 1, 1) << 2433282.5;
    QTest::newRow("0001-01-01") << toDays(1, 1, 1) << 1721425.5;
    QTest::newRow("9999-12-31 18:00") << toDays(9999, 12, 31, 0.75) << 5373484.25;
    QTest::newRow("a leap day, 2024-02-29 06:00") << toDays(2024, 2, 29, 0.25) << 2460369.75;
}

void TestConvRegistry::julianDatesPublished()
{
    QFETCH(double, dateTime);
    QFETCH(double, julianDate);
    // Each row is checked in both directions, for Julian Dates and for Modified Julian Dates,
    // which are 2400000.5 lower.
    QCOMPARE(DateTimeToJulianDate(dateTime), julianDate);
    QCOMPARE(JulianDateToDateTime(julianDate), dateTime);
    QCOMPARE(DateTimeToModifiedJulianDate(dateTime), julianDate - 2400000.5);
    QCOMPARE(ModifiedJulianDateToDateTime(julianDate - 2400000.5), dateTime);
}

void TestConvRegistry::julianDatesAgainstPython()
{
    QProcess python;
    // QUILLMAR_TEST_DATA is joined to the script path by string-literal concatenation at compile
    // time.
    python.start(QStringLiteral("python3"), {QStringLiteral(QUILLMAR_TEST_DATA "/julian_dates.py")});
    QVERIFY2(python.waitForFinished(30000), "python3 did not run");
    // The script must exit successfully; its output is expected as lines of "serial julian"
    // separated by one space.
    QCOMPARE(python.exitCode(), 0);
    const QList<QByteArray> lines = python.readAllStandardOutput().split('\n');
    int checked = 0;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        // Lines without exactly two fields are skipped, including the empty string left after the
        // final newline.
        if (fields.size() != 2)
            continue;
        const double serial = fields[0].toDouble();
        const double julian = fields[1].toDouble();
        // About a millisecond: both sides hold the time of day in a double.
        QVERIFY2(std::fabs(convert(serial, "DateTime", "JulianDate") - julian) < 1e-8, line.constData());
        QVERIFY2(std::fabs(convert(julian, "JulianDate", "DateTime") - serial) < 1e-8, line.constData());
        ++checked;
    }
    // Requiring more than 100 checked lines means a script that prints little or nothing fails
    // instead of passing vacuously.
    QVERIFY(checked > 100);
}

void TestConvRegistry::unrepresentableDates_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("message");
    // JD 1721425.5 is 0001-01-01 (see the published rows), so 1721425.4999 lies just before it;
    // two-decimal formatting rounds it to "1721425.50" in the message.
    QTest::newRow("before year 1") << "JulianDate" << 1721425.4999
                                   << "1721425.50 Julian cannot be represented as a DateTime";
    // 9999-12-31 18:00 is 5373484.25, so 5373484.5 is the following midnight, in year 10000.
    QTest::newRow("year 10000") << "JulianDate" << 5373484.5 << "5373484.50 Julian cannot be represented as a DateTime";
    QTest::newRow("negative") << "JulianDate" << -3.0 << "-3.00 Julian cannot be represented as a DateTime";
    QTest::newRow("far future") << "JulianDate" << 1e7 << "10000000.00 Julian cannot be represented as a DateTime";
    QTest::newRow("huge") << "JulianDate" << 1e300
                          << "1.00000000000000005E+300 Julian cannot be represented as a DateTime";
    QTest::newRow("not a number") << "JulianDate" << std::nan("") << "Nan Julian cannot be represented as a DateTime";
    QTest::newRow("infinite") << "JulianDate" << HUGE_VAL << "+Inf Julian cannot be represented as a DateTime";
    // MJD -678576 plus 2400000.5 gives JD 1721424.5, one day before year 1. The message reports
    // the Julian Date, not the value passed in.
    QTest::newRow("modified, year 0") << "ModifiedJulianDate" << -678576.0
                                      << "1721424.50 Julian cannot be represented as a DateTime";
    QTest::newRow("date-time before year 1")
        << "DateTime" << -693594.0 << "-693594.00 DateTime cannot be represented as a Julian Date";
    QTest::newRow("date-time after 9999")
        << "DateTime" << 2958466.0 << "2958466.00 DateTime cannot be represented as a Julian Date";
    QTest::newRow("date-time NaN") << "DateTime" << std::nan("")
                                   << "Nan DateTime cannot be represented as a Julian Date";
}

void TestConvRegistry::unrepresentableDates()
{
    QFETCH(QString, from);
    QFETCH(double, value);
    QFETCH(QString, message);
    // Out to Days goes through the type's ToCommon; in from Days through FromCommon.
    const TConvType type = typeNamed(from);
    const TConvType days = typeNamed(QStringLiteral("Days"));
    // DateTime rows pass the value as Days into JulianDate, so the JulianDate type rejects it on
    // the way in. The other rows convert out of the type being tested.
    if (from == QLatin1String("DateTime"))
        QCOMPARE(failure([&] { registry().ConvertValue(value, days, typeNamed(QStringLiteral("JulianDate"))); }),
                 message);
    else
        QCOMPARE(failure([&] { registry().ConvertValue(value, type, days); }), message);
}

// GNU units' name (or expression) for each factor type; 1 of the type in the
// family's common unit must agree to 1e-9 relative.
static const struct {
    // The registry's type name, as typeNamed looks it up.
    const char *type;
    // An expression given to units as the value to convert; products such as "18 inch" or "2
    // uspeck" are evaluated by units.
    const char *units;
} unitsNames[] = {
    {"Micromicrons", "micromicron"},
    {"Angstroms", "angstrom"},
    {"Millimicrons", "millimicron"},
    {"Microns", "micron"},
    {"Millimeters", "mm"},
    {"Centimeters", "cm"},
    {"Decimeters", "dm"},
    {"Meters", "m"},
    {"Decameters", "dam"},
    {"Hectometers", "hm"},
    {"Kilometers", "km"},
    {"Megameters", "Mm"},
    {"Gigameters", "Gm"},
    {"Inches", "inch"},
    {"Feet", "ft"},
    {"Yards", "yd"},
    {"Miles", "mile"},
    {"NauticalMiles", "nmi"},
    {"Cubits", "18 inch"}, // units knows only historical cubits; this is the common 18-inch one
    {"Fathoms", "fathom"},
    {"Furlongs", "furlong"},
    {"Hands", "hand"},
    {"Paces", "pace"},
    {"Rods", "rod"},
    {"Chains", "chain"},
    {"Links", "link"},
    {"SquareMillimeters", "mm^2"},
    {"SquareCentimeters", "cm^2"},
    {"SquareDecimeters", "dm^2"},
    {"SquareMeters", "m^2"},
    {"SquareDecameters", "dam^2"},
    {"SquareHectometers", "hm^2"},
    {"SquareKilometers", "km^2"},
    {"SquareInches", "inch^2"},
    {"SquareFeet", "ft^2"},
    {"SquareYards", "yd^2"},
    {"SquareMiles", "mile^2"},
    {"Acres", "acre"},
    {"Centares", "centiare"},
    {"Ares", "are"},
    {"Hectares", "hectare"},
    {"SquareRods", "rod^2"},
    {"CubicMillimeters", "mm^3"},
    {"CubicCentimeters", "cm^3"},
    {"CubicDecimeters", "dm^3"},
    {"CubicMeters", "m^3"},
    {"CubicDecameters", "dam^3"},
    {"CubicHectometers", "hm^3"},
    {"CubicKilometers", "km^3"},
    {"CubicInches", "inch^3"},
    {"CubicFeet", "ft^3"},
    {"CubicYards", "yd^3"},
    {"CubicMiles", "mile^3"},
    {"MilliLiters", "ml"},
    {"CentiLiters", "cl"},
    {"DeciLiters", "dl"},
    {"Liters", "l"},
    {"DecaLiters", "dal"},
    {"HectoLiters", "hl"},
    {"KiloLiters", "kl"},
    {"AcreFeet", "acrefoot"},
    {"AcreInches", "acre inch"},
    {"Cords", "cord"},
    {"CordFeet", "cordfoot"},
    {"Decisteres", "decistere"},
    {"Steres", "stere"},
    {"Decasteres", "decastere"},
    {"FluidGallons", "gallon"},
    {"FluidQuarts", "quart"},
    {"FluidPints", "pint"},
    {"FluidCups", "cup"},
    {"FluidGills", "gill"},
    {"FluidOunces", "floz"},
    {"FluidTablespoons", "tablespoon"},
    {"FluidTeaspoons", "teaspoon"},
    {"DryGallons", "drygallon"},
    {"DryQuarts", "dryquart"},
    {"DryPints", "drypint"},
    {"DryPecks", "uspeck"},
    {"DryBuckets", "2 uspeck"},
    {"DryBushels", "usbushel"},
    {"UKGallons", "brgallon"},
    {"UKPottle", "pottle"},
    {"UKQuarts", "brquart"},
    {"UKPints", "brpint"},
    {"UKGill", "brgill"},
    {"UKOunces", "brfloz"},
    {"UKPecks", "brpeck"},
    {"UKBuckets", "bucket"},
    {"UKBushels", "brbushel"},
    {"Nanograms", "ng"},
    {"Micrograms", "microgram"},
    {"Milligrams", "mg"},
    {"Centigrams", "cg"},
    {"Decigrams", "dg"},
    {"Grams", "g"},
    {"Decagrams", "dag"},
    {"Hectograms", "hectogram"},
    {"Kilograms", "kg"},
    {"MetricTons", "tonne"},
    {"Drams", "dram"},
    {"Grains", "grain"},
    {"Tons", "shortton"},
    {"LongTons", "longton"},
    {"Ounces", "ounce"},
    {"Pounds", "pound"},
    {"Stones", "stone"},
    {"Celsius", "K"}, // one degree step; the offsets are checked with the temperatures
    {"MilliSeconds", "ms"},
    {"Seconds", "s"},
    {"Minutes", "minute"},
    {"Hours", "hour"},
    {"Days", "day"},
    {"Weeks", "week"},
    {"Fortnights", "fortnight"},
    {"Years", "julianyear"},
    {"DateTime", "day"},
};

// Types whose unit GNU units defines differently; the registry keeps its own
// factor for each.
static const struct {
    // The registry's type name, as typeNamed looks it up.
    const char *type;
    // The unit name that units is asked about.
    const char *units;
    // The exact value the registry must give for 1 of the type in its family's common unit; it is
    // compared with ==.
    double factor;
    // Printed in the failure message when the registry's value differs from this factor.
    const char *reason;
} definedDifferently[] = {
    {"AstronomicalUnits", "au", 1.49598e11, "rounded to 6 digits; units uses the exact IAU 2012 149597870700 m"},
    {"LightYears", "lightyear", 9460528404879358, "a tropical year of light; units uses the Julian year"},
    {"Parsecs", "parsec", 3.0856802484953068e16, "built on the rounded astronomical unit"},
    {"Picas", "pica", 0.0042175176, "the printer's pica rounded to 8 digits"},
    {"Points", "printerspoint", 0.0003514598, "the printer's point (1/72.27 in) rounded to 7 digits"},
    {"Months", "month", 30.4375, "a twelfth of the Julian year; units uses the tropical year"},
    {"Decades", "decade", 3652.5, "Julian years; units uses tropical years"},
    {"Centuries", "century", 36525, "Julian years; units uses tropical years"},
    {"Millennia", "millennium", 365250, "Julian years; units uses tropical years"},
};

// The common unit of a type's family: the registry's type and units' name.
static std::pair<TConvType, QString> commonOf(TConvType type)
{
    // Maps a family name to its common type and units' name for it. Temperature pairs Celsius with
    // K because a Celsius degree and a kelvin are the same step. The seventh family has no entry,
    // but it has no types, so it is never looked up.
    static const QHash<QString, std::pair<QString, QString>> commons{
        {"Distance", {"Meters", "m"}}, {"Area", {"SquareMeters", "m^2"}}, {"Volume", {"CubicMeters", "m^3"}},
        {"Mass", {"Grams", "g"}},      {"Temperature", {"Celsius", "K"}}, {"Time", {"Days", "day"}},
    };
    for (const TConvFamily f : registry().ListConvFamilies())
        if (registry().ListConvTypes(f).contains(type)) {
            const auto &[common, unitsName] = commons.value(registry().ConvFamilyName(f));
            return {typeNamed(common), unitsName};
        }
    qFatal("type %u has no family", unsigned(type));
}

void TestConvRegistry::factorsAgreeWithGnuUnits()
{
    QList<QPair<QString, QString>> queries;
    for (const auto &u : unitsNames)
        queries.append({QString::fromLatin1(u.units), commonOf(typeNamed(QString::fromLatin1(u.type))).second});
    // All queries go to a single run of units. The answers are matched by position, so the size
    // check matters: one missing line would shift every later comparison.
    const QList<double> answers = unitsAnswers(queries);
    QCOMPARE(answers.size(), queries.size());
    int i = 0;
    for (const auto &u : unitsNames) {
        const TConvType type = typeNamed(QString::fromLatin1(u.type));
        // 1 of the type in its common unit, for example Feet gives 0.3048 Meters. It is compared
        // with units' answer to 1e-9 relative.
        const double ours = registry().ConvertValue(1, type, commonOf(type).first);
        const double theirs = answers.at(i++);
        QVERIFY2(closeTo(ours, theirs, 1e-9), qPrintable(QStringLiteral("%1: %2 against units' %3")
                                                             .arg(QLatin1String(u.type), QString::number(ours, 'g', 17),
                                                                  QString::number(theirs, 'g', 17))));
    }
    // Every factor type is covered by one of the two lists.
    int factorTypes = 0;
    for (const TConvFamily f : registry().ListConvFamilies())
        factorTypes += registry().ListConvTypes(f).size();
    // The procedure types are four temperature scales (Kelvin, Fahrenheit, Rankine, Reaumur) and
    // the two Julian Date types. Celsius has a factor and is listed in unitsNames. So 132 - 6 =
    // 126 types must appear across the two tables.
    const int procedureTypes = 4 + 2;
    QCOMPARE(int(std::size(unitsNames) + std::size(definedDifferently)), factorTypes - procedureTypes);
}

void TestConvRegistry::unitsDefinedDifferently()
{
    QList<QPair<QString, QString>> queries;
    for (const auto &d : definedDifferently)
        queries.append({QString::fromLatin1(d.units), commonOf(typeNamed(QString::fromLatin1(d.type))).second});
    const QList<double> answers = unitsAnswers(queries);
    QCOMPARE(answers.size(), queries.size());
    int i = 0;
    for (const auto &d : definedDifferently) {
        const TConvType type = typeNamed(QString::fromLatin1(d.type));
        // The same 1-in-common-unit value as in factorsAgreeWithGnuUnits, now expected to differ
        // from units' answer.
        const double ours = registry().ConvertValue(1, type, commonOf(type).first);
        const double theirs = answers.at(i++);
        // Still a difference (else the type belongs in the list above)...
        QVERIFY2(!closeTo(ours, theirs, 1e-9), d.type);
        // ...and the registry uses its own factor, exactly.
        QVERIFY2(ours == d.factor,
                 qPrintable(QStringLiteral("%1 (%2): %3")
                                .arg(QLatin1String(d.type), QLatin1String(d.reason), QString::number(ours, 'g', 17))));
    }
}

void TestConvRegistry::temperaturesAgreeWithGnuUnits()
{
    static const struct {
        const char *type;
        const char *units;
    } scales[] = {{"Celsius", "tempC"},
                  {"Kelvin", "tempK"},
                  {"Fahrenheit", "tempF"},
                  {"Rankine", "tempR"},
                  {"Reaumur", "tempreaumur"}};
    // units defines absolute scales for non-negative values only.
    const double values[] = {0, 1, 37.5, 100, 491.67, 1000};
    // There are two queries for each value, the scale into Celsius and Celsius into the scale: 5
    // scales × 6 values × 2 = 60 answers.
    QList<QPair<QString, QString>> queries;
    for (const auto &s : scales)
        for (const double v : values) {
            // %.17g formatting lets units read exactly the double the registry converts.
            const QString x = QString::number(v, 'g', 17);
            queries.append({QStringLiteral("%1(%2)").arg(QLatin1String(s.units), x), QStringLiteral("tempC")});
            queries.append({QStringLiteral("tempC(%1)").arg(x), QLatin1String(s.units)});
        }
    const QList<double> answers = unitsAnswers(queries);
    QCOMPARE(answers.size(), queries.size());
    const TConvType celsius = typeNamed(QStringLiteral("Celsius"));
    int i = 0;
    // The loops repeat the order used to build the queries, so answers[i] is the conversion into
    // Celsius and answers[i + 1] the one out of it.
    for (const auto &s : scales)
        for (const double v : values) {
            const TConvType type = typeNamed(QString::fromLatin1(s.type));
            const double toC = registry().ConvertValue(v, type, celsius);
            const double fromC = registry().ConvertValue(v, celsius, type);
            // Some answers are 0, such as Rankine 491.67 or Celsius 0 into Celsius, which is why
            // the 1e-12 absolute term is added.
            QVERIFY2(closeTo(toC, answers.at(i), 1e-9, 1e-12),
                     qPrintable(QStringLiteral("%1(%2) in Celsius: %3 against %4")
                                    .arg(QLatin1String(s.type))
                                    .arg(v)
                                    .arg(toC)
                                    .arg(answers.at(i))));
            QVERIFY2(closeTo(fromC, answers.at(i + 1), 1e-9, 1e-12),
                     qPrintable(QStringLiteral("Celsius(%1) in %2: %3 against %4")
                                    .arg(v)
                                    .arg(QLatin1String(s.type))
                                    .arg(fromC)
                                    .arg(answers.at(i + 1))));
            // Moves on to the next pair of answers.
            i += 2;
        }
}

void TestConvRegistry::lockIsReentrant()
{
    // A fresh lock, separate from the registry, so this slot exercises only the lock itself.
    ReentrantReadWriteLock lock;
    // Read inside write, write inside write, read inside read.
    lock.lockForWrite();
    lock.lockForWrite();
    lock.lockForRead();
    lock.unlockRead();
    // Locks are released in reverse order; each unlock matches one earlier lock by the same
    // thread.
    lock.unlockWrite();
    lock.unlockWrite();

    // A reader re-entering while a writer waits must not wait behind it.
    lock.lockForRead();
    std::atomic<bool> writing{false};
    std::thread writer([&] {
        // This blocks while the main thread holds the read lock taken above.
        lock.lockForWrite();
        writing = true;
        lock.unlockWrite();
    });
    // Gives the writer thread time to block in lockForWrite, so that the re-entry below happens
    // while a writer is waiting.
    QTest::qWait(50);
    QVERIFY(!writing);
    // If new readers had to queue behind a waiting writer, this call would wait for a writer that
    // is itself waiting for the first read lock, and neither thread could go on.
    lock.lockForRead();
    lock.unlockRead();
    QVERIFY(!writing);
    // Releasing the outer read lock lets the writer in; after join, writing must be true.
    lock.unlockRead();
    writer.join();
    QVERIFY(writing);
}

void TestConvRegistry::concurrentReadersAndWriter()
{
    const TConvType metres = typeNamed(QStringLiteral("Meters"));
    const TConvType miles = typeNamed(QStringLiteral("NauticalMiles"));
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::atomic<long> reads{0};
    std::vector<std::thread> readers;
    // Four reader threads run for as long as the writer does; stop is set only after the writer
    // has joined.
    for (int r = 0; r < 4; ++r)
        readers.emplace_back([&] {
            while (!stop) {
                // 2 nautical miles is 2 × 1852 = 3704 m. This must stay exact while the writer
                // adds and removes families.
                if (registry().ConvertValue(2, miles, metres) != 3704)
                    ++wrong;
                // The writer's family comes and goes: its types either convert
                // or are reported incompatible, never half there.
                for (const TConvFamily f : registry().ListConvFamilies()) {
                    // The family may be removed between listing and naming; its name then prints
                    // in hex and the Soundings check below is skipped.
                    const QString family = registry().ConvFamilyName(f);
                    const TConvTypeArray types = registry().ListConvTypes(f);
                    // Standard families have more than two types, so only Soundings (seen with 0
                    // to 2 types) and the empty seventh family get past this test.
                    if (types.size() > 2) // a standard family
                        continue;
                    for (const TConvType t : types) {
                        try {
                            // Metres is added first, so once both types exist types.first() is
                            // Metres, and one Fathoms must come back as 1.8288.
                            const double back = registry().ConvertValue(1, t, types.first());
                            if (family == QLatin1String("Soundings") && registry().ConvTypeName(t) == "Fathoms" &&
                                back != 1.8288)
                                ++wrong;
                        } catch (const EConversionError &e) {
                            // Only EConversionError is caught. An incompatibility report is the
                            // one failure allowed when the family disappears mid-pass.
                            if (!e.message().startsWith(QLatin1String("Incompatible conversion types")))
                                ++wrong;
                        }
                    }
                }
                ++reads;
            }
        });
    std::thread writer([&] {
        for (int round = 0; round < 1000; ++round) {
            // Each round adds the family, gives it two types and removes it again, so readers can
            // see it empty, half built, complete or gone.
            const TConvFamily f = registry().AddConvFamily(QStringLiteral("Soundings"));
            registry().AddConvTypeFactor(f, QStringLiteral("Metres"), 1);
            registry().AddConvTypeFactor(f, QStringLiteral("Fathoms"), 1.8288);
            registry().RemoveConvFamily(f);
        }
    });
    writer.join();
    stop = true;
    for (std::thread &t : readers)
        t.join();
    QCOMPARE(wrong.load(), 0);
    // Shows that the readers completed at least one full pass while the writer was running.
    QVERIFY(reads.load() > 0);
    // Every Soundings family the writer added was removed again, leaving the seven standard
    // families.
    QCOMPARE(registry().ListConvFamilies().size(), 7);
}

void TestConvRegistry::removedAtExit()
{
    // After this every standard identifier is unknown, so any slot placed after this one would
    // fail its name lookups.
    unregisterStandardConversions();
    QCOMPARE(registry().ListConvFamilies(), TConvFamilyArray());
    QCOMPARE(registry().ListConvTypes(1), TConvTypeArray());
    // Type 8, Meters before the removal, now prints as unknown.
    QCOMPARE(registry().ConvTypeName(8), QStringLiteral("[$00000008]"));
    QCOMPARE(failure([] { registry().ConvertValue(1, 8, 8); }),
             QStringLiteral("Incompatible conversion types [[$00000008], [$00000008]]"));
}

// Creates a QCoreApplication without GUI support and runs the slots. The moc include supplies the
// meta-object code for a Q_OBJECT class defined in this .cpp file.
QTEST_GUILESS_MAIN(TestConvRegistry)
#include "tst_conv_registry.moc"
