#pragma once

#include "common/window_support.h"

class TMarvo_terminal : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TMarvo_terminal(QWidget *parent = nullptr);
};

extern TMarvo_terminal *Marvo_terminal;
