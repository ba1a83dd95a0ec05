#pragma once

#include "common/window_support.h"

class TMarvo_network : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TMarvo_network(QWidget *parent = nullptr);
};

extern TMarvo_network *Marvo_network;
