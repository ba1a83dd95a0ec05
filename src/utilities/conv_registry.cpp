/*
 * Keeps a process-wide registry of unit families and their conversion types, together with the
 * date and temperature procedures and the standard set of units that start-up registers. Families
 * and types each sit in a vector indexed by identifier, and each vector has its own reentrant
 * reader-writer lock. The registry's methods nest these locks: the family lock is taken before the
 * type lock, and public list and lookup calls are made while a lock is already held. Any
 * conversion goes through the family's common unit, so ConvertValue needs two types of the same
 * family. registerStandardConversions fills the registry once, and unregisterStandardConversions
 * removes those families again.
 */
#include "utilities/conv_registry.h"

#include "common/number_text.h"

#include <QDate>

#include <cmath>
#include <limits>

// ---------------------------------------------------------------- the lock

void ReentrantReadWriteLock::lockForRead()
{
    // The mutex only guards the bookkeeping; it is released during the wait, and no caller holds
    // it once this returns.
    std::unique_lock lock(m_mutex);
    const auto self = std::this_thread::get_id();
    auto reader = m_readers.find(self);
    // A thread already counted as a reader just deepens its count and never waits, not even behind
    // a queued writer, so a nested read cannot block on a writer that is itself waiting for this
    // thread to finish reading.
    if (reader != m_readers.end()) {
        ++reader->second;
        return;
    }
    // A read taken inside the caller's own write skips the wait, which could never succeed because
    // m_writeDepth stays above zero until that same thread unlocks. Otherwise a new reader waits
    // both for the active writer and for queued writers, so writers are not starved.
    if (m_writer != self)
        m_changed.wait(lock, [this] { return m_writeDepth == 0 && m_waitingWriters == 0; });
    // Read inside write still records a reader entry, so unlockRead balances it the same way as
    // any other read.
    m_readers.emplace(self, 1);
}

void ReentrantReadWriteLock::unlockRead()
{
    std::lock_guard lock(m_mutex);
    auto reader = m_readers.find(std::this_thread::get_id());
    // An unlock from a thread that holds no read lock is ignored.
    if (reader == m_readers.end())
        return;
    // Waiters are woken only when this thread's outermost read ends, because only then can a
    // writer's condition change.
    if (--reader->second == 0) {
        m_readers.erase(reader);
        m_changed.notify_all();
    }
}

void ReentrantReadWriteLock::lockForWrite()
{
    std::unique_lock lock(m_mutex);
    const auto self = std::this_thread::get_id();
    // Write inside write only deepens the count; the caller must unlock as many times as it
    // locked.
    if (m_writer == self) {
        ++m_writeDepth;
        return;
    }
    // While this count is above zero, threads that are not yet reading are held back in
    // lockForRead.
    ++m_waitingWriters;
    // A writer needs every reader gone, including any read entry of its own thread.
    m_changed.wait(lock, [this] { return m_writeDepth == 0 && m_readers.empty(); });
    --m_waitingWriters;
    m_writer = self;
    m_writeDepth = 1;
}

void ReentrantReadWriteLock::unlockWrite()
{
    std::lock_guard lock(m_mutex);
    if (m_writer != std::this_thread::get_id())
        return;
    if (--m_writeDepth == 0) {
        // A default-constructed thread id matches no running thread, so after this, m_writer !=
        // self holds for every caller.
        m_writer = {};
        m_changed.notify_all();
    }
}

namespace
{

// Scoped read hold; the destructor releases it even when the registry throws an EConversionError
// while the lock is held.
class ReadLocker
{
public:
    explicit ReadLocker(ReentrantReadWriteLock &lock) : m_lock(lock) { m_lock.lockForRead(); }
    ~ReadLocker() { m_lock.unlockRead(); }
    ReadLocker(const ReadLocker &) = delete;
    ReadLocker &operator=(const ReadLocker &) = delete;

private:
    ReentrantReadWriteLock &m_lock;
};

class WriteLocker
{
public:
    explicit WriteLocker(ReentrantReadWriteLock &lock) : m_lock(lock) { m_lock.lockForWrite(); }
    ~WriteLocker() { m_lock.unlockWrite(); }
    WriteLocker(const WriteLocker &) = delete;
    WriteLocker &operator=(const WriteLocker &) = delete;

private:
    ReentrantReadWriteLock &m_lock;
};

// "[$0000012C]": an identifier with no entry behind it.
QString identifierText(unsigned identifier)
{
    return QStringLiteral("[$%1]").arg(identifier, 8, 16, QChar('0')).toUpper();
}

bool sameDescription(const QString &a, const QString &b)
{
    // Descriptions count as duplicates regardless of case: "meters" clashes with "Meters".
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Stores an entry at its identifier; when the identifier reaches the list's
// length the list grows to the identifier plus 16 slots.
template <class Entry>
void store(std::vector<std::unique_ptr<Entry>> &list, unsigned identifier, std::unique_ptr<Entry> entry)
{
    // Example: an empty list given identifier 1 grows to 17 slots, so identifiers 2 to 16 need no
    // further resize.
    if (identifier >= list.size())
        list.resize(identifier + 16);
    list[identifier] = std::move(entry);
}

template <class Entry> Entry *entryAt(const std::vector<std::unique_ptr<Entry>> &list, unsigned identifier)
{
    // Identifier 0 and identifiers past the end give null, and so does a removed entry's empty
    // slot.
    return identifier != 0 && identifier < list.size() ? list[identifier].get() : nullptr;
}

} // namespace

// ---------------------------------------------------------------- the registry

ConvRegistry &ConvRegistry::instance()
{
    // A function-local static is built once, on first use, and its initialisation is thread-safe
    // in C++11 and later.
    static ConvRegistry registry;
    return registry;
}

const TConvFamilyInfo *ConvRegistry::family(TConvFamily family) const
{
    // The lock is reentrant, so registry methods that already hold the family lock can call this.
    ReadLocker lock(m_familyLock);
    return entryAt(m_families, family);
}

const TConvTypeInfo *ConvRegistry::type(TConvType type) const
{
    ReadLocker lock(m_typeLock);
    return entryAt(m_types, type);
}

TConvFamily ConvRegistry::AddConvFamily(const QString &description)
{
    WriteLocker lock(m_familyLock);
    // ListConvFamilies takes a read lock inside this write lock, which the lock allows for the
    // same thread.
    for (const TConvFamily existing : ListConvFamilies())
        if (sameDescription(m_families[existing]->Description(), description))
            throw EConversionError(QStringLiteral("Conversion family (%1) already registered").arg(description));
    // Identifiers only ever increase and a removed family's identifier is not handed out again, so
    // after 65535 families in total no more can be added.
    if (m_lastFamily == std::numeric_limits<TConvFamily>::max())
        throw EConversionError(QStringLiteral("No conversion family identifier left for %1").arg(description));
    // The identifier is taken only after both checks pass, so a rejected description uses up no
    // identifier.
    const TConvFamily id = ++m_lastFamily;
    store(m_families, id, std::make_unique<TConvFamilyInfo>(id, description));
    return id;
}

TConvType ConvRegistry::AddConvTypeFactor(TConvFamily family, const QString &description, double factor)
{
    // The factor's address marks this as a factor type, so registerType can reject zero, which
    // FromCommon would divide by.
    return registerType(std::make_unique<TConvTypeFactor>(family, description, factor), &factor);
}

TConvType ConvRegistry::AddConvTypeProcs(TConvFamily family, const QString &description, TConversionProc toCommon,
                                         TConversionProc fromCommon)
{
    // A null factor skips the zero check, because procedure types have no factor.
    return registerType(std::make_unique<TConvTypeProcs>(family, description, toCommon, fromCommon), nullptr);
}

// Checks in this order: the family, the factor, the description.
TConvType ConvRegistry::registerType(std::unique_ptr<TConvTypeInfo> info, const double *factor)
{
    // The family lock comes first and stays held, so the family cannot go away
    // between the check and the store.
    ReadLocker families(m_familyLock);
    // Every type must name an existing family; family 0 and removed families are refused.
    const TConvFamilyInfo *owner = family(info->ConvFamily());
    if (!owner)
        throw EConversionError(QStringLiteral("Unknown conversion family %1").arg(identifierText(info->ConvFamily())));
    // On any throw the unique_ptr destroys the new entry, and both lock guards release.
    if (factor && *factor == 0)
        throw EZeroDivide(QStringLiteral("%1 has a factor of zero").arg(info->Description()));
    // The type write lock is taken only while the family lock is held, which follows the
    // family-then-type order that RemoveConvFamily also uses.
    WriteLocker types(m_typeLock);
    // Only types of the same family are compared, so two families may each have a type with the
    // same description.
    for (const TConvType existing : ListConvTypes(owner->ConvFamily()))
        if (sameDescription(m_types[existing]->Description(), info->Description()))
            throw EConversionError(QStringLiteral("Conversion type (%1) already registered in %2")
                                       .arg(info->Description(), owner->Description()));
    if (m_lastType == std::numeric_limits<TConvType>::max())
        throw EConversionError(QStringLiteral("No conversion type identifier left for %1").arg(info->Description()));
    // Type identifiers are shared across all families, so a family's types need not have
    // consecutive identifiers.
    const TConvType id = ++m_lastType;
    // The identifier can only be known once all checks pass, so it is written here through the
    // friend access, after construction.
    info->FConvType = id;
    store(m_types, id, std::move(info));
    return id;
}

void ConvRegistry::RemoveConvFamily(TConvFamily family)
{
    // Holding the family write lock keeps out any registerType, which needs the family read lock,
    // so no type can be added to this family while it is being removed.
    WriteLocker families(m_familyLock);
    if (!this->family(family))
        return;
    {
        // The family's types are cleared first, so no type is left pointing at a missing family.
        WriteLocker types(m_typeLock);
        for (const TConvType t : ListConvTypes(family))
            m_types[t].reset();
    }
    // Removing a family that is already gone returns early above, so repeated removal does
    // nothing.
    m_families[family].reset();
}

double ConvRegistry::ConvertValue(double value, TConvType from, TConvType to) const
{
    // This read lock is held for the whole conversion, so neither type can be removed while its
    // ToCommon or FromCommon runs.
    ReadLocker lock(m_typeLock);
    const TConvTypeInfo *source = type(from);
    const TConvTypeInfo *target = type(to);
    // Identifier 0, an unknown or removed identifier, and types from different families all raise
    // the same error. The message shows each type by name, as "[$…]" or "Illegal type".
    if (!source || !target || source->ConvFamily() != target->ConvFamily())
        throw EConversionError(
            QStringLiteral("Incompatible conversion types [%1, %2]").arg(ConvTypeName(from), ConvTypeName(to)));
    // Example: 1 Miles to Kilometers gives ToCommon 1 × 1609.344 = 1609.344 metres, then
    // FromCommon 1609.344 / 1000 = 1.609344.
    return target->FromCommon(source->ToCommon(value));
}

TConvFamilyArray ConvRegistry::ListConvFamilies() const
{
    ReadLocker lock(m_familyLock);
    TConvFamilyArray out;
    // The scan starts at 1 because slot 0 is never used, skips empty slots, and so returns
    // identifiers in ascending order, which is registration order.
    for (size_t id = 1; id < m_families.size(); ++id)
        if (m_families[id])
            out.append(static_cast<TConvFamily>(id));
    return out;
}

TConvTypeArray ConvRegistry::ListConvTypes(TConvFamily family) const
{
    ReadLocker lock(m_typeLock);
    TConvTypeArray out;
    // No registered type has family 0, so ListConvTypes(0) returns an empty list.
    for (size_t id = 1; id < m_types.size(); ++id)
        if (m_types[id] && m_types[id]->ConvFamily() == family)
            out.append(static_cast<TConvType>(id));
    return out;
}

QString ConvRegistry::ConvTypeName(TConvType type) const
{
    // Zero is named before any lock is taken; other unknown identifiers get their bracketed hex
    // form.
    if (type == 0)
        return QStringLiteral("Illegal type");
    ReadLocker lock(m_typeLock);
    const TConvTypeInfo *info = this->type(type);
    return info ? info->Description() : identifierText(type);
}

QString ConvRegistry::ConvFamilyName(TConvFamily family) const
{
    if (family == 0)
        return QStringLiteral("Illegal family");
    ReadLocker lock(m_familyLock);
    const TConvFamilyInfo *info = this->family(family);
    return info ? info->Description() : identifierText(family);
}

// ---------------------------------------------------------------- calendar dates

namespace
{

const QDate &serialEpoch()
{
    // Day 0 of the date-time serial; whole days are added to it and counted back from it.
    static const QDate epoch(1899, 12, 30);
    return epoch;
}

// The platform's date-times run from 1 January 1 to 31 December 9999.
constexpr double firstSerialDay = -693593;    // 0001-01-01
constexpr double lastSerialDay = 2958465;     // 9999-12-31
constexpr double firstJulianDate = 1721425.5; // 0001-01-01 00:00
constexpr double endJulianDate = 5373484.5;   // 10000-01-01 00:00
// Example: Julian Date 2451544.5 becomes Modified Julian Date 51544.
constexpr double modifiedJulianOffset = 2400000.5;

// Fliegel and Van Flandern's day number of a Gregorian date: the Julian Date at
// noon of that day. Integer division truncates, as the formula requires.
int64_t julianDayNumber(int64_t y, int64_t m, int64_t d)
{
    // Worked example: 2000-01-01 gives (m − 14) / 12 = −1, then 2483334 + 336 − 51 + 1 − 32075 =
    // 2451545.
    return (1461 * (y + 4800 + (m - 14) / 12)) / 4 + (367 * (m - 2 - 12 * ((m - 14) / 12))) / 12 -
           (3 * ((y + 4900 + (m - 14) / 12) / 100)) / 4 + d - 32075;
}

// The inverse: the Gregorian date of a day number (valid for day numbers >= 0).
QDate dateOfDayNumber(int64_t jdn)
{
    // Every division here is integer division on non-negative values, so truncating is the same as
    // flooring.
    int64_t l = jdn + 68569;
    const int64_t n = 4 * l / 146097;
    l = l - (146097 * n + 3) / 4;
    const int64_t i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const int64_t j = 80 * l / 2447;
    const int64_t day = l - 2447 * j / 80;
    l = j / 11;
    const int64_t month = j + 2 - 12 * l;
    const int64_t year = 100 * (n - 49) + i + l;
    return QDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

double kelvinToCelsius(double k)
{
    return k - 273.15;
}
double celsiusToKelvin(double c)
{
    return c + 273.15;
}
double fahrenheitToCelsius(double f)
{
    return (f - 32) * 5 / 9;
}
double celsiusToFahrenheit(double c)
{
    return c * 9 / 5 + 32;
}
double rankineToCelsius(double r)
{
    // Rankine is first shifted to Fahrenheit and then scaled to Celsius: 491.67 °R gives 32 °F,
    // which gives 0 °C.
    return ((r - 459.67) - 32) * 5 / 9;
}
double celsiusToRankine(double c)
{
    return (c * 9 / 5 + 32) + 459.67;
}
double reaumurToCelsius(double re)
{
    // The +32 and −32 cancel, so this reduces to re × 5 / 4: 80 °Ré gives 100 °C.
    return ((re * 9 / 4 + 32) - 32) * 5 / 9;
}
double celsiusToReaumur(double c)
{
    return ((c * 9 / 5 + 32) - 32) * 4 / 9;
}

} // namespace

double DateTimeToJulianDate(double dateTime)
{
    // The whole day and the time of day are handled apart; flooring keeps a negative serial's
    // fraction positive, so −0.25 is day −1 plus 0.75.
    const double day = std::floor(dateTime);
    // The comparison is written negated, so NaN, which fails both tests, is rejected too.
    if (!(day >= firstSerialDay && day <= lastSerialDay))
        throw EConversionError(
            QStringLiteral("%1 DateTime cannot be represented as a Julian Date").arg(num::fixed(dateTime, 0, 2)));
    // Example: serial 36526 is 2000-01-01, which has day number 2451545. Serial 36526.5 then gives
    // 2451545 − 0.5 + 0.5 = 2451545.0.
    const QDate date = serialEpoch().addDays(static_cast<qint64>(day));
    // The day number counts from noon; the date-time's day starts at midnight.
    return static_cast<double>(julianDayNumber(date.year(), date.month(), date.day())) - 0.5 + (dateTime - day);
}

double JulianDateToDateTime(double julianDate)
{
    // The range check keeps dayNumber at 1721426 or more, well inside the non-negative range that
    // dateOfDayNumber needs.
    if (!(julianDate >= firstJulianDate && julianDate < endJulianDate))
        throw EConversionError(
            QStringLiteral("%1 Julian cannot be represented as a DateTime").arg(num::fixed(julianDate, 0, 2)));
    // Example: 2451545.0 plus 0.5 gives 2451545.5, whose floor, 2451545, is 2000-01-01, that is
    // serial 36526, with 0.5 of the day left over, giving 36526.5.
    const double fromMidnight = julianDate + 0.5;
    const double dayNumber = std::floor(fromMidnight);
    const QDate date = dateOfDayNumber(static_cast<int64_t>(dayNumber));
    return static_cast<double>(serialEpoch().daysTo(date)) + (fromMidnight - dayNumber);
}

double DateTimeToModifiedJulianDate(double dateTime)
{
    // The range checks and errors of the Julian form apply unchanged.
    return DateTimeToJulianDate(dateTime) - modifiedJulianOffset;
}

double ModifiedJulianDateToDateTime(double modifiedJulianDate)
{
    return JulianDateToDateTime(modifiedJulianDate + modifiedJulianOffset);
}

// ---------------------------------------------------------------- the standard set

namespace
{

struct FactorType {
    const char *name;
    double factor;
};

// Holds, in order, the identifiers of the standard families added so far; their presence is what
// marks the standard set as registered.
QList<TConvFamily> &standardFamilies()
{
    static QList<TConvFamily> families;
    return families;
}

TConvFamily addFamily(ConvRegistry &registry, const char *name, std::initializer_list<FactorType> types)
{
    // An identifier is recorded as soon as its family exists, so unregisterStandardConversions
    // also removes it if a later type registration throws.
    const TConvFamily family = registry.AddConvFamily(QString::fromLatin1(name));
    standardFamilies().append(family);
    for (const FactorType &t : types)
        registry.AddConvTypeFactor(family, QString::fromLatin1(t.name), t.factor);
    return family;
}

} // namespace

void registerStandardConversions()
{
    // Makes repeated calls do nothing until unregisterStandardConversions empties the list.
    if (!standardFamilies().isEmpty())
        return;
    ConvRegistry &r = ConvRegistry::instance();
    // Common unit: metres.
    addFamily(r, "Distance",
              {{"Micromicrons", 1e-12},
               {"Angstroms", 1e-10},
               {"Millimicrons", 1e-9},
               {"Microns", 1e-6},
               {"Millimeters", 0.001},
               {"Centimeters", 0.01},
               {"Decimeters", 0.1},
               {"Meters", 1},
               {"Decameters", 10},
               {"Hectometers", 100},
               {"Kilometers", 1000},
               {"Megameters", 1e6},
               {"Gigameters", 1e9},
               {"Inches", 0.0254},
               {"Feet", 0.3048},
               {"Yards", 0.9144},
               {"Miles", 1609.344},
               {"NauticalMiles", 1852},
               {"AstronomicalUnits", 1.49598e11},
               {"LightYears", 9460528404879358},
               {"Parsecs", 3.0856802484953068e16},
               {"Cubits", 0.4572},
               {"Fathoms", 1.8288},
               {"Furlongs", 201.168},
               {"Hands", 0.1016},
               {"Paces", 0.762},
               {"Rods", 5.0292},
               {"Chains", 20.1168},
               {"Links", 0.201168},
               {"Picas", 0.0042175176},
               {"Points", 0.0003514598}});
    // Common unit: square metres.
    addFamily(r, "Area",
              {{"SquareMillimeters", 1e-6},
               {"SquareCentimeters", 0.0001},
               {"SquareDecimeters", 0.01},
               {"SquareMeters", 1},
               {"SquareDecameters", 100},
               {"SquareHectometers", 10000},
               {"SquareKilometers", 1e6},
               {"SquareInches", 0.00064516},
               {"SquareFeet", 0.09290304},
               {"SquareYards", 0.83612736},
               {"SquareMiles", 2589988.110336},
               {"Acres", 4046.8564224},
               {"Centares", 1},
               {"Ares", 100},
               {"Hectares", 10000},
               {"SquareRods", 25.29285264}});
    // Common unit: cubic metres.
    addFamily(r, "Volume",
              {{"CubicMillimeters", 1e-9},
               {"CubicCentimeters", 1e-6},
               {"CubicDecimeters", 0.001},
               {"CubicMeters", 1},
               {"CubicDecameters", 1000},
               {"CubicHectometers", 1e6},
               {"CubicKilometers", 1e9},
               {"CubicInches", 1.6387064e-5},
               {"CubicFeet", 0.028316846592},
               {"CubicYards", 0.764554857984},
               {"CubicMiles", 4168181825.4405794},
               {"MilliLiters", 1e-6},
               {"CentiLiters", 1e-5},
               {"DeciLiters", 0.0001},
               {"Liters", 0.001},
               {"DecaLiters", 0.01},
               {"HectoLiters", 0.1},
               {"KiloLiters", 1},
               {"AcreFeet", 1233.48183754752},
               {"AcreInches", 102.79015312896},
               {"Cords", 3.624556363776},
               {"CordFeet", 0.453069545472},
               {"Decisteres", 0.1},
               {"Steres", 1},
               {"Decasteres", 10},
               {"FluidGallons", 0.003785411784},
               {"FluidQuarts", 0.000946352946},
               {"FluidPints", 0.000473176473},
               {"FluidCups", 0.0002365882365},
               {"FluidGills", 0.00011829411825},
               {"FluidOunces", 2.95735295625e-5},
               {"FluidTablespoons", 1.478676478125e-5},
               {"FluidTeaspoons", 4.92892159375e-6},
               {"DryGallons", 0.00440488377086},
               {"DryQuarts", 0.001101220942715},
               {"DryPints", 0.0005506104713575},
               {"DryPecks", 0.00880976754172},
               {"DryBuckets", 0.01761953508344},
               {"DryBushels", 0.03523907016688},
               {"UKGallons", 0.00454609},
               {"UKPottle", 0.002273045},
               {"UKQuarts", 0.0011365225},
               {"UKPints", 0.00056826125},
               {"UKGill", 0.0001420653125},
               {"UKOunces", 2.84130625e-5},
               {"UKPecks", 0.00909218},
               {"UKBuckets", 0.01818436},
               {"UKBushels", 0.03636872}});
    // Common unit: grams.
    addFamily(r, "Mass",
              {{"Nanograms", 1e-9},
               {"Micrograms", 1e-6},
               {"Milligrams", 0.001},
               {"Centigrams", 0.01},
               {"Decigrams", 0.1},
               {"Grams", 1},
               {"Decagrams", 10},
               {"Hectograms", 100},
               {"Kilograms", 1000},
               {"MetricTons", 1e6},
               {"Drams", 1.7718451953125},
               {"Grains", 0.06479891},
               {"Tons", 907184.74},
               {"LongTons", 1016046.9088},
               {"Ounces", 28.349523125},
               {"Pounds", 453.59237},
               {"Stones", 6350.29318}});
    // Common unit: degrees Celsius.
    const TConvFamily temperature = addFamily(r, "Temperature", {{"Celsius", 1}});
    // Temperature procedures convert to and from Celsius, which is the family's factor-1 common
    // unit.
    r.AddConvTypeProcs(temperature, QStringLiteral("Kelvin"), kelvinToCelsius, celsiusToKelvin);
    r.AddConvTypeProcs(temperature, QStringLiteral("Fahrenheit"), fahrenheitToCelsius, celsiusToFahrenheit);
    r.AddConvTypeProcs(temperature, QStringLiteral("Rankine"), rankineToCelsius, celsiusToRankine);
    r.AddConvTypeProcs(temperature, QStringLiteral("Reaumur"), reaumurToCelsius, celsiusToReaumur);
    // Common unit: days. The multiples of a year are multiplied out here, once.
    const double year = 365.25;
    // Days are the common unit, so DateTime with factor 1 is the serial itself. Converting a
    // Julian Date to Days therefore gives the date-time serial.
    const TConvFamily time = addFamily(r, "Time",
                                       {{"MilliSeconds", 1.0 / 86400000},
                                        {"Seconds", 1.0 / 86400},
                                        {"Minutes", 1.0 / 1440},
                                        {"Hours", 1.0 / 24},
                                        {"Days", 1},
                                        {"Weeks", 7},
                                        {"Fortnights", 14},
                                        {"Months", 30.4375},
                                        {"Years", year},
                                        {"Decades", 10 * year},
                                        {"Centuries", 100 * year},
                                        {"Millennia", 1000 * year},
                                        {"DateTime", 1}});
    // The argument order is toCommon then fromCommon, so the Julian-to-DateTime procedure comes
    // first here.
    r.AddConvTypeProcs(time, QStringLiteral("JulianDate"), JulianDateToDateTime, DateTimeToJulianDate);
    r.AddConvTypeProcs(time, QStringLiteral("ModifiedJulianDate"), ModifiedJulianDateToDateTime,
                       DateTimeToModifiedJulianDate);
    // This family is registered with no types, so its tab lists nothing.
    addFamily(r, "Sorry Not Valid1", {});
}

void unregisterStandardConversions()
{
    // std::exchange empties the list before any removal, so a later registerStandardConversions
    // call registers the set again.
    for (const TConvFamily family : std::exchange(standardFamilies(), {}))
        ConvRegistry::instance().RemoveConvFamily(family);
}
