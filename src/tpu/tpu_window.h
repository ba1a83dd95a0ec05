#pragma once

#include "common/window_support.h"

class TTPU_Calculator : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TTPU_Calculator(QWidget *parent = nullptr);
};

extern TTPU_Calculator *TPU_Calculator;
