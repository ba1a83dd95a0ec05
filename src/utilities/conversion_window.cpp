#include "utilities/conversion_window.h"

TConversion_tester *Conversion_tester = nullptr;

TConversion_tester::TConversion_tester(QWidget *parent) : PlaceholderWindow(QStringLiteral("Conversion_tester"), QStringLiteral("CONVERSIONS  "), 700, 500, parent) {}
