#include "coverage/coverage_window.h"

TV2IdazuCoverage *V2IdazuCoverage = nullptr;

TV2IdazuCoverage::TV2IdazuCoverage(QWidget *parent) : PlaceholderWindow(QStringLiteral("V2IdazuCoverage"), QStringLiteral("Coverage Vevar Sonars/Ping"), 1172, 721, parent) {}
