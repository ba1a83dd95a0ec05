#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

// Text <-> number rules shared by every tool window: the readings accept exactly
// the grammar surveyors' fields have always accepted, and the writings reproduce
// the program's established result texts digit for digit.
namespace num {

// The program-wide number format. It starts as the user's locale; the line
// planner's creation forces the decimal separator to a point.
struct NumberFormat {
    QChar decimalSeparator;
    QChar thousandSeparator;
    QString shortDateFormat;
    QString longTimeFormat;
};

const NumberFormat &format();
// Re-reads the user's locale, then forces "." as the decimal separator.
void forceDecimalPoint();
// Back to the plain user locale (tests only).
void resetFormatToLocale();

// Whole-number reading: leading blanks, optional sign, decimal digits or hex digits
// after "$", "x" or "0x"; nothing after. Throws "'%s' is not a valid integer value".
int32_t readInt(const QString &text);
bool tryReadInt(const QString &text, int32_t &value);

// Real reading: blanks, sign, digits with at most one decimal separator, optional
// exponent, blanks. Throws "'%s' is not a valid floating point value".
double readReal(const QString &text);
bool tryReadReal(const QString &text, double &value);

QString intErrorMessage(const QString &text);
QString realErrorMessage(const QString &text);

// Fixed decimals ("text n.d"): 18 significant digits, then halves away from zero
// at d decimals, padded on the left to width, never cut; "+Inf", "-Inf", "Nan".
QString fixed(double value, int width, int decimals);
// General writing: 15 significant digits, shortest text, "E" exponent outside
// [1E-5, 1E15).
QString general(double value);
// Grouped writing ("%n"): 2 decimals with the program-wide thousands separator.
QString grouped(double value);
// Whole number as plain digits (spin buttons, counters).
QString integer(int64_t value);
// Short date of the program-wide format.
QString shortDate(const QDate &date);

// Half-even rounding to d decimals (0..20) in extended precision.
double roundHalfEven(double value, int decimals);
// Half-even rounding to an integer; non-finite or out of range gives INT64_MIN.
int64_t roundToInt(double value);
// Truncation toward zero; non-finite or out of range gives INT64_MIN.
int64_t truncate(double value);

} // namespace num
