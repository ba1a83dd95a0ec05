// IHO calculator on the real window offscreen: a depth keystroke to results,
// and an overview scroll-bar step at depth 200 (two charts of six series of 200
// points refilled), each with the repaint of what changed inside the timed part.
#include "bench_support.h"
#include "components/linechart/line_chart.h"
#include "iho/iho_window.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <cstdio>

int main(int argc, char **argv)
{
    BenchProgram program(argc, argv);
    IHOForm->show();
    QCoreApplication::processEvents();

    auto *depth = IHOForm->findChild<QLineEdit *>(QStringLiteral("Depth"));
    auto *tvu = IHOForm->findChild<QLineEdit *>(QStringLiteral("MaxVerterror"));
    auto *thu = IHOForm->findChild<QLineEdit *>(QStringLiteral("MaxHorerror"));
    auto *order1a = IHOForm->findChild<QRadioButton *>(QStringLiteral("IHOGroup_1"));
    auto *overview = IHOForm->findChild<QRadioButton *>(QStringLiteral("IHOGroup_9"));
    auto *bar = IHOForm->findChild<QScrollBar *>(QStringLiteral("ScrollBar1"));
    auto *vertical = IHOForm->findChild<LineChart *>(QStringLiteral("Survey_Order_Chart"));
    auto *horizontal = IHOForm->findChild<LineChart *>(QStringLiteral("Survey_order_Chart2"));
    if (!depth || !tvu || !thu || !order1a || !overview || !bar || !vertical || !horizontal)
        return 1;

    // Order 1a: both results change with the depth. The keystroke turns "10"
    // into "100" or back.
    order1a->click();
    depth->setFocus();
    depth->end(false);
    QCoreApplication::processEvents();
    const double key = benchMedianMs("depth keystroke to results (repainted)", 500, [&](int i) {
        if (i % 2)
            sendKey(depth, Qt::Key_Backspace);
        else
            sendKey(depth, Qt::Key_0, QStringLiteral("0"));
        tvu->repaint();
        thu->repaint();
        depth->repaint();
    });

    // Graph Overview, then steps of the scroll bar between 199 and 200.
    overview->click();
    bar->setValue(200);
    QCoreApplication::processEvents();
    // Both charts painted at once, with whatever else of the window changed.
    const QList<QWidget *> charts{vertical, horizontal};
    const double step = benchMedianMs(
        "overview scroll step at 200 (repainted)", 300,
        [&](int i) {
            bar->setValue(i % 2 ? 200 : 199);
            paintNow(charts);
        },
        [] { QCoreApplication::processEvents(); });
    std::printf("%s\n", key < 1.0 && step < 1.0 ? "all under 1 ms" : "OVER 1 ms");
    std::fflush(stdout);
    return 0;
}
