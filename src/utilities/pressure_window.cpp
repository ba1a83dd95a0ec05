#include "utilities/pressure_window.h"

TPressureConvert *PressureConvert = nullptr;

TPressureConvert::TPressureConvert(QWidget *parent) : PlaceholderWindow(QStringLiteral("PressureConvert"), QStringLiteral("PressureConvert"), 400, 200, parent) {}
