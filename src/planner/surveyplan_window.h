#pragma once

#include "common/window_support.h"

class Tsurveyplan : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit Tsurveyplan(QWidget *parent = nullptr);
};

extern Tsurveyplan *surveyplan;
