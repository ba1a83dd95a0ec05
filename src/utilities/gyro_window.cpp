#include "utilities/gyro_window.h"

TGyrospeederror *Gyrospeederror = nullptr;

TGyrospeederror::TGyrospeederror(QWidget *parent) : PlaceholderWindow(QStringLiteral("Gyrospeederror"), QStringLiteral("Gyro Speed Error"), 600, 450, parent) {}
