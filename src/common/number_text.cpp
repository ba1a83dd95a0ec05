/*
 * Implements the program-wide number format and the text and number conversions built on it. A
 * lazily initialised NumberFormat taken from the default QLocale supplies the separators that the
 * readers and writers use. forceDecimalPoint and resetFormatToLocale overwrite it in place.
 * Readers scan the text by hand into ASCII and parse it with std::from_chars, so the C locale
 * plays no part. Writers start from a fixed-precision decimal expansion made by std::to_chars and
 * assemble the digits, separator and exponent themselves. The rounding helpers work in long
 * double.
 */
#include "common/number_text.h"

#include "common/errors.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace num {

namespace {

// The default locale is the user's unless the process sets another (tests do,
// so they need no system locale installed).
NumberFormat localeFormat()
{
    const QLocale locale;
    NumberFormat f;
    const QString dec = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // Only the first character of each locale separator is kept; an empty separator falls back to
    // '.' or ','.
    f.decimalSeparator = dec.isEmpty() ? QChar('.') : dec.at(0);
    f.thousandSeparator = group.isEmpty() ? QChar(',') : group.at(0);
    f.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    f.longTimeFormat = locale.timeFormat(QLocale::LongFormat);
    return f;
}

NumberFormat &mutableFormat()
{
    // Built from the locale on first use. Later resets assign into this same object, so the
    // reference that format() returns stays valid.
    static NumberFormat f = localeFormat();
    return f;
}

// Only the space character counts as blank, so a tab makes either reader fail.
bool isBlank(QChar c) { return c == QChar(' '); }

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

QString padLeft(const QString &s, int width)
{
    // Never truncates: a text longer than width comes back unchanged.
    return s.size() >= width ? s : QString(width - s.size(), QChar(' ')) + s;
}

QString nonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("Nan");
    return value > 0 ? QStringLiteral("+Inf") : QStringLiteral("-Inf");
}

// The value's decimal expansion to `precision` significant digits:
// digits "d1d2...dn" and the exponent of d1.
struct Decimal {
    std::string digits;
    int exponent = 0;
    bool negative = false;
};

Decimal decimalExpansion(double value, int precision)
{
    Decimal d;
    d.negative = std::signbit(value);
    std::array<char, 64> buf{};
    // Scientific notation with precision-1 fraction digits gives exactly precision significant
    // digits. For 1234.56 at precision 4 this yields "1.235e+03", that is, digits "1235" and
    // exponent 3. The sign is taken from signbit, so -0.0 counts as negative.
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                             std::chars_format::scientific, precision - 1);
    const std::string s(buf.data(), res.ptr);
    const auto e = s.find('e');
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            d.digits.push_back(s[i]);
    d.exponent = std::stoi(s.substr(e + 1));
    return d;
}

} // namespace

const NumberFormat &format() { return mutableFormat(); }

void forceDecimalPoint()
{
    NumberFormat f = localeFormat();
    f.decimalSeparator = QChar('.');
    mutableFormat() = f;
}

void resetFormatToLocale() { mutableFormat() = localeFormat(); }

QString intErrorMessage(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

QString realErrorMessage(const QString &text)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

bool tryReadInt(const QString &text, int32_t &value)
{
    int i = 0;
    const int n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QChar('+') || text[i] == QChar('-'))) {
        negative = text[i] == QChar('-');
        ++i;
    }
    bool hex = false;
    // A lone '$', 'x' or 'X', or a leading "0x" or "0X", switches to hex. A sign may come before
    // it, so "-$10" reads as -16.
    if (i < n && (text[i] == QChar('$') || text[i] == QChar('x') || text[i] == QChar('X'))) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == QChar('0') && (text[i + 1] == QChar('x') || text[i + 1] == QChar('X'))) {
        hex = true;
        i += 2;
    }
    // Fails on an empty text, on blanks and sign only, or on a prefix with no digits after it.
    // Trailing blanks also fail later, because a blank is not a digit.
    if (i >= n)
        return false;
    uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int digit = hex ? hexDigit(text[i]) : (text[i].unicode() >= '0' && text[i].unicode() <= '9' ? text[i].unicode() - '0' : -1);
        if (digit < 0)
            return false;
        magnitude = magnitude * (hex ? 16 : 10) + digit;
        // Stops as soon as the value passes 32 bits, so the next multiply-add can never overflow
        // the 64-bit accumulator.
        if (magnitude > 0xFFFFFFFFull)
            return false;
    }
    if (hex) {
        // Hex texts name a 32-bit pattern: "$FFFFFFFF" is -1.
        const auto bits = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
        // Negation happens in uint32. "-$80000000" wraps to INT32_MIN, and "-$FFFFFFFF" gives 1.
        value = negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(bits)) : bits;
        return true;
    }
    // The negative side allows one more: "-2147483648" reads, while "2147483648" fails.
    const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    if (magnitude > limit)
        return false;
    // Negation goes through int64, so 2147483648 negates without overflowing int32.
    value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
    return true;
}

int32_t readInt(const QString &text)
{
    int32_t v = 0;
    if (!tryReadInt(text, v))
        throw QuillmarError(intErrorMessage(text));
    return v;
}

namespace {

// The power of ten of the first significant digit of an unsigned decimal text
// "ddd.ddde-dd" with at least one non-zero digit; the exponent saturates.
long long decimalMagnitude(const char *text)
{
    const char *p = text;
    long long integerDigits = 0;
    long long leadingFractionZeros = 0;
    // Example: "0.00123e-5" has no integer digits, two fraction zeros and exponent -5, giving
    // -(2+1)-5 = -8, which is 1.23e-8. "123.4e2" gives 2+2 = 4.
    while (*p == '0')
        ++p;
    while (*p >= '0' && *p <= '9') {
        ++integerDigits;
        ++p;
    }
    if (*p == '.') {
        ++p;
        if (integerDigits == 0)
            while (*p == '0') {
                ++leadingFractionZeros;
                ++p;
            }
        while (*p >= '0' && *p <= '9')
            ++p;
    }
    long long exponent = 0;
    if (*p == 'e') {
        ++p;
        const bool negative = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        for (; *p >= '0' && *p <= '9'; ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), 1'000'000'000'000LL);
        if (negative)
            exponent = -exponent;
    }
    return (integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1)) + exponent;
}

} // namespace

bool tryReadReal(const QString &text, double &value)
{
    // Only the program-wide separator is accepted. With the point forced, "1,5" fails.
    const QChar sep = format().decimalSeparator;
    int i = 0;
    const int n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    std::string ascii;
    if (i < n && (text[i] == QChar('+') || text[i] == QChar('-'))) {
        ascii.push_back(static_cast<char>(text[i].unicode()));
        ++i;
    }
    auto isDigit = [&](int k) { return k < n && text[k].unicode() >= '0' && text[k].unicode() <= '9'; };
    int mantissaDigits = 0;
    while (isDigit(i)) {
        ascii.push_back(static_cast<char>(text[i].unicode()));
        ++i;
        ++mantissaDigits;
    }
    if (i < n && text[i] == sep) {
        ascii.push_back('.');
        ++i;
        while (isDigit(i)) {
            ascii.push_back(static_cast<char>(text[i].unicode()));
            ++i;
            ++mantissaDigits;
        }
    }
    // The integer part or the fraction may be empty, but not both: ".5" and "5." read, while "."
    // and "-" fail.
    if (mantissaDigits == 0)
        return false;
    if (i < n && (text[i] == QChar('e') || text[i] == QChar('E'))) {
        ascii.push_back('e');
        ++i;
        if (i < n && (text[i] == QChar('+') || text[i] == QChar('-'))) {
            ascii.push_back(static_cast<char>(text[i].unicode()));
            ++i;
        }
        // An 'e' needs at least one digit after its optional sign, so "1e" and "1e+" fail.
        if (!isDigit(i))
            return false;
        while (isDigit(i)) {
            ascii.push_back(static_cast<char>(text[i].unicode()));
            ++i;
        }
    }
    // Trailing blanks are accepted here, unlike in tryReadInt.
    while (i < n && isBlank(text[i]))
        ++i;
    if (i != n)
        return false;
    // from_chars takes no leading "+" and is locale-independent.
    const char *first = ascii.data();
    bool negative = false;
    if (*first == '+' || *first == '-') {
        negative = *first == '-';
        ++first;
    }
    double v = 0;
    auto res = std::from_chars(first, ascii.data() + ascii.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large for a double becomes an infinity, too small a zero; the
        // power of ten of the first significant digit tells which, whether the
        // digits or the exponent carry it ("0.000...1", "1000...e-10").
        v = decimalMagnitude(first) < 0 ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (res.ec != std::errc()) {
        return false;
    }
    // The sign is applied after parsing, so "-0" gives negative zero.
    value = negative ? -v : v;
    return true;
}

double readReal(const QString &text)
{
    double v = 0;
    if (!tryReadReal(text, v))
        throw QuillmarError(realErrorMessage(text));
    return v;
}

QString fixed(double value, int width, int decimals)
{
    if (!std::isfinite(value))
        return padLeft(nonFinite(value), width);
    // A negative decimal count is treated as zero.
    decimals = std::max(0, decimals);
    const QChar sep = format().decimalSeparator;
    Decimal d = decimalExpansion(value, 18);
    // Zero is laid down as 18 zeros at exponent 0. The negative flag of -0.0 survives, but the
    // zero check below keeps the minus off.
    if (value == 0)
        d.exponent = 0, d.digits = std::string(18, '0');

    // With 18 significant digits and three decimals, 1e20 is written as '1', the separator,
    // seventeen zeros and "E+020". The exponent is zero-padded to the decimal count.
    if (d.exponent >= 18) {
        // Too many integer digits for 18 significant ones: scientific notation.
        QString s = d.negative ? QStringLiteral("-") : QString();
        s += QChar(d.digits[0]);
        s += sep;
        s += QString::fromStdString(d.digits.substr(1));
        s += QStringLiteral("E+") + QString::number(d.exponent).rightJustified(std::max(decimals, 1), QChar('0'));
        return padLeft(s, width);
    }

    // Integer digits of the scaled value value * 10^decimals, from the 18 digits.
    const int keep = d.exponent + 1 + decimals; // digits of the expansion that survive
    std::string scaled;                          // value * 10^decimals as digits
    if (keep <= 0) {
        scaled = "0";
        // keep 0 means the first digit lies just past the last decimal. 0.006 with 2 decimals
        // rounds to "1", later "0.01", while 0.004 gives "0.00". A negative keep is always zero.
        if (keep == 0 && d.digits[0] >= '5')
            scaled = "1";
    } else {
        for (int k = 0; k < keep; ++k)
            scaled.push_back(k < 18 ? d.digits[k] : '0');
        if (keep < 18 && d.digits[keep] >= '5') {
            int k = keep - 1;
            // The carry runs through nines: 99.5 with 0 decimals turns "99" into "100".
            while (k >= 0 && scaled[k] == '9')
                scaled[k--] = '0';
            if (k < 0)
                scaled.insert(scaled.begin(), '1');
            else
                ++scaled[k];
        }
    }
    // Pads so at least one integer digit precedes the decimals: "1" with 2 decimals becomes "001",
    // written "0.01".
    while (static_cast<int>(scaled.size()) < decimals + 1)
        scaled.insert(scaled.begin(), '0');
    while (scaled.size() > static_cast<size_t>(decimals + 1) && scaled[0] == '0')
        scaled.erase(scaled.begin());

    // A negative value that rounds to zero prints without a minus: -0.001 with 2 decimals gives
    // "0.00".
    const bool zero = scaled.find_first_not_of('0') == std::string::npos;
    QString s = (d.negative && !zero) ? QStringLiteral("-") : QString();
    const size_t intLen = scaled.size() - decimals;
    s += QString::fromLatin1(scaled.data(), static_cast<qsizetype>(intLen));
    if (decimals > 0) {
        s += sep;
        s += QString::fromLatin1(scaled.data() + intLen, decimals);
    }
    return padLeft(s, width);
}

QString general(double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    if (value == 0)
        return QStringLiteral("0");
    const QChar sep = format().decimalSeparator;
    // Trailing zeros of the 15 digits are trimmed. 0.1 becomes digits "1" at exponent -1 and is
    // written "0.1". 1.5e-6 falls below the range and becomes "1.5E-6". 1e15 becomes "1E15".
    Decimal d = decimalExpansion(value, 15);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    const int ndig = static_cast<int>(d.digits.size());
    QString s = d.negative ? QStringLiteral("-") : QString();
    if (d.exponent < 15 && d.exponent >= -5) {
        if (d.exponent >= 0) {
            // Integer positions past the kept digits are filled with zeros: 1200 has digits "12",
            // exponent 3, and is written "1200".
            for (int k = 0; k <= d.exponent; ++k)
                s += QChar(k < ndig ? d.digits[k] : '0');
            if (ndig > d.exponent + 1) {
                s += sep;
                s += QString::fromLatin1(d.digits.data() + d.exponent + 1, ndig - d.exponent - 1);
            }
        } else {
            s += QChar('0');
            s += sep;
            s += QString(-d.exponent - 1, QChar('0'));
            s += QString::fromStdString(d.digits);
        }
        return s;
    }
    s += QChar(d.digits[0]);
    if (ndig > 1) {
        s += sep;
        s += QString::fromLatin1(d.digits.data() + 1, ndig - 1);
    }
    s += QChar('E');
    s += QString::number(d.exponent);
    return s;
}

QString grouped(double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    // fixed with 2 decimals always ends in a one-character separator and two digits, so the last
    // three characters are cut off as separator and fraction.
    QString plain = fixed(value, 0, 2);
    // Beyond 18 integer digits the fixed writing turns scientific; it has no
    // groups to separate.
    if (plain.contains(QChar('E')))
        return plain;
    const bool negative = plain.startsWith(QChar('-'));
    if (negative)
        plain.remove(0, 1);
    const qsizetype sepPos = plain.size() - 3;
    QString intPart = plain.left(sepPos);
    const QString frac = plain.mid(sepPos + 1);
    QString out;
    const QChar group = format().thousandSeparator;
    for (qsizetype k = 0; k < intPart.size(); ++k) {
        // A group separator goes before each digit whose remaining count is a multiple of three.
        // -1234567.891 becomes "-1", separator, "234", separator, "567", then the decimal
        // separator and "89".
        if (k > 0 && (intPart.size() - k) % 3 == 0)
            out += group;
        out += intPart[k];
    }
    return (negative ? QStringLiteral("-") : QString()) + out + format().decimalSeparator + frac;
}

QString integer(int64_t value) { return QString::number(value); }

// Uses the short date pattern captured when the format was last built.
QString shortDate(const QDate &date) { return date.toString(format().shortDateFormat); }

double roundHalfEven(double value, int decimals)
{
    // Powers of ten for 0..20 decimals and their reciprocals, built once in long double.
    static const auto powers = [] {
        std::array<long double, 21> up{}, down{};
        long double p = 1.0L;
        for (int k = 0; k <= 20; ++k) {
            up[k] = p;
            down[k] = 1.0L / p;
            p *= 10.0L;
        }
        return std::pair{up, down};
    }();
    // Out-of-range counts are clamped, so 25 acts as 20 and -1 acts as 0. Infinities and NaN pass
    // through unchanged.
    decimals = std::clamp(decimals, 0, 20);
    if (!std::isfinite(value))
        return value;
    // Example: 0.125 with 2 decimals scales to 12.5, which rounds to even 12, giving 0.12. 2.5
    // with 0 decimals gives 2.
    const long double scaled = static_cast<long double>(value) * powers.first[decimals];
    // nearbyintl rounds halves to even under the default rounding mode.
    const long double rounded = std::nearbyintl(scaled);
    return static_cast<double>(rounded * powers.second[decimals]);
}

namespace {
bool fitsInt64(long double v)
{
    // -2^63 is included, but 2^63 is excluded because it does not fit in int64.
    return std::isfinite(v) && v >= -9223372036854775808.0L && v < 9223372036854775808.0L;
}
} // namespace

int64_t roundToInt(double value)
{
    const long double r = std::nearbyintl(static_cast<long double>(value));
    // Halves go to even, so 2.5 gives 2 and 3.5 gives 4. NaN, infinities and values out of range
    // all return INT64_MIN, which cannot be told apart from -2^63 itself.
    if (!fitsInt64(r))
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

int64_t truncate(double value)
{
    // Truncates toward zero: -2.7 gives -2. The same INT64_MIN result applies to values outside
    // int64.
    const long double t = std::truncl(static_cast<long double>(value));
    if (!fitsInt64(t))
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(t);
}

} // namespace num
