// Line planner: one keystroke in a field to all results written (runs, field writes,
// diagram geometry), in the real window offscreen. The event loop never runs between
// keystrokes, so painting is not timed.
#include "app/application.h"
#include "bench_support.h"
#include "planner/surveyplan_window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <cfenv>
#include <cstdio>

namespace
{

// Alternately takes the last digit away and types it again: every keystroke is one run.
std::function<void(int)> retype(QLineEdit *edit)
{
    edit->setFocus();
    edit->end(false);
    const QString last = edit->text().right(1);
    return [edit, last](int i) {
        if (i % 2 == 0)
            sendKey(edit, Qt::Key_Backspace, QString());
        else
            sendKey(edit, Qt::Key_0 + last.at(0).digitValue(), last);
    };
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    fedisableexcept(FE_ALL_EXCEPT);
    Application app(argc, argv);
    auto *window = new Tsurveyplan();
    window->show();
    QCoreApplication::processEvents();

    // The keystrokes do reach the field and run the planner.
    auto *altitude = window->findChild<QLineEdit *>(QStringLiteral("edtAltitude"));
    const auto altitudeStep = retype(altitude);
    altitudeStep(0);
    std::printf("after one backspace: edtAltitude '%s', No_5 '%s'\n", qPrintable(altitude->text()),
                qPrintable(window->findChild<QLineEdit *>(QStringLiteral("No_5"))->text()));
    altitudeStep(1);
    const double depth = benchMedianMs("keystroke in edtAltitude to results", 1000, altitudeStep);
    const double spacing = benchMedianMs("keystroke in edtLinespace to results", 1000,
                                         retype(window->findChild<QLineEdit *>(QStringLiteral("edtLinespace"))));
    std::printf("last results: No_5 '%s', Max_linespacing '%s', diagram p %d\n",
                qPrintable(window->findChild<QLineEdit *>(QStringLiteral("No_5"))->text()),
                qPrintable(window->findChild<QLineEdit *>(QStringLiteral("Max_linespacing"))->text()),
                window->diagram().p);
    delete window;
    return std::max(depth, spacing) < 2.0 ? 0 : 1;
}
