// Coverage window: one keystroke in the altitude field to all results shown
// (model, field writes, chart refill; painting happens afterwards, untimed),
// and the same with the chart's layout and repaint timed too.
#include "bench_support.h"
#include "components/linechart/line_chart.h"
#include "coverage/coverage_window.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace
{

// Alternately types "5" after the altitude and deletes it again: every
// keystroke changes the altitude and recomputes everything.
double typeIntoAltitude(const char *label, QWidget *window, bool paintChart = false)
{
    auto *chart = window->findChild<LineChart *>(QStringLiteral("Coverage"));
    auto *altitude = window->findChild<QLineEdit *>(QStringLiteral("edtAltitude"));
    altitude->setFocus();
    altitude->end(false);
    return benchMedianMs(
        label, 400,
        [&](int i) {
            if (i % 2 == 0)
                sendKey(altitude, Qt::Key_5, QStringLiteral("5"));
            else
                sendKey(altitude, Qt::Key_Backspace, QString());
            if (paintChart) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                chart->repaint();
            }
        },
        [] { QCoreApplication::processEvents(); }); // painting, untimed
}

} // namespace

int main(int argc, char **argv)
{
    BenchProgram program(argc, argv);
    auto *window = new TV2IdazuCoverage();
    Application::adopt(window);
    window->show();
    QCoreApplication::processEvents();

    const double defaults = typeIntoAltitude("coverage keystroke, defaults (100 points)", window);

    // The widest case a spin button reaches: range 500, two heads, tilted.
    window->findChild<QLineEdit *>(QStringLiteral("edtRange_select"))->setText(QStringLiteral("500"));
    window->findChild<QRadioButton *>(QStringLiteral("rbnDual_h"))->click();
    window->findChild<QLineEdit *>(QStringLiteral("edtmount_ang"))->setText(QStringLiteral("15"));
    QCoreApplication::processEvents();
    const double widest = typeIntoAltitude("coverage keystroke, dual head, 500 points", window);
    const double painted = typeIntoAltitude("the same, with chart repaint", window, true);

    std::printf("%s\n", defaults < 2.0 && widest < 2.0 && painted < 2.0 ? "within 2 ms" : "OVER 2 ms");
    return 0;
}
