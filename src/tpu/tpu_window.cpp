#include "tpu/tpu_window.h"

TTPU_Calculator *TPU_Calculator = nullptr;

TTPU_Calculator::TTPU_Calculator(QWidget *parent) : PlaceholderWindow(QStringLiteral("TPU_Calculator"), QStringLiteral("TESSAVIK TPU Calculator"), 1334, 840, parent) {}
