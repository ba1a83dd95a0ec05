#pragma once

#include "common/window_support.h"

class TConversion_tester : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TConversion_tester(QWidget *parent = nullptr);
};

extern TConversion_tester *Conversion_tester;
