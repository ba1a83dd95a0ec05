#pragma once

#include "common/window_support.h"

class TPressureConvert : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TPressureConvert(QWidget *parent = nullptr);
};

extern TPressureConvert *PressureConvert;
