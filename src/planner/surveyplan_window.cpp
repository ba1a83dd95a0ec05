#include "planner/surveyplan_window.h"

#include "common/number_text.h"

Tsurveyplan *surveyplan = nullptr;

Tsurveyplan::Tsurveyplan(QWidget *parent) : PlaceholderWindow(QStringLiteral("surveyplan"), QStringLiteral("Survey Line Planner"), 805, 673, parent)
{
    // FormCreate: from here on the whole program reads and writes numbers with a point.
    num::forceDecimalPoint();
}
