#pragma once

#include "common/window_support.h"

class TV2IdazuCoverage : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TV2IdazuCoverage(QWidget *parent = nullptr);
};

extern TV2IdazuCoverage *V2IdazuCoverage;
