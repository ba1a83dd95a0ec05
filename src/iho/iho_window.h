#pragma once

#include "common/window_support.h"

class TIHOForm : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TIHOForm(QWidget *parent = nullptr);
};

extern TIHOForm *IHOForm;
