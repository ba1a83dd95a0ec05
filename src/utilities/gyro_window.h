#pragma once

#include "common/window_support.h"

class TGyrospeederror : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TGyrospeederror(QWidget *parent = nullptr);
};

extern TGyrospeederror *Gyrospeederror;
