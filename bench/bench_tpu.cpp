// TPU calculator: keystroke and depth-slider step to results (model, field
// writes and the refill of both charts' 28 series), on the real window
// offscreen; the "with repaint" figures also include the charts' deferred
// layout and the repaint of both charts.
#include "bench_support.h"
#include "components/linechart/line_chart.h"
#include "tpu/tpu_model.h"
#include "tpu/tpu_window.h"

#include <QLineEdit>
#include <QSlider>

#include <cstdio>

int main(int argc, char **argv)
{
    BenchProgram program(argc, argv);
    TPU_Calculator->show();
    QCoreApplication::processEvents();

    volatile double sink = 0;
    benchMedianMs("model only (66 beam angles)", 2000, [&](int i) {
        TPU_Inputs in;
        in.sdRoll = i % 2 ? 0.03 : 0.02;
        sink = sink + CalculateTPU(in).maxTVU;
    });

    auto *roll = TPU_Calculator->findChild<QLineEdit *>(QStringLiteral("edt_SD_Roll"));
    auto *slider = TPU_Calculator->findChild<QSlider *>(QStringLiteral("TrackBar1"));
    auto *depth = TPU_Calculator->findChild<QLineEdit *>(QStringLiteral("edt_Depth_main"));
    const QList<LineChart *> charts = TPU_Calculator->findChildren<LineChart *>();
    if (!roll || !slider || !depth || charts.size() != 2)
        return 1;
    // The charts' deferred layout runs first, as it would before the next paint;
    // the charts are painted with whatever else of the window changed.
    const QList<QWidget *> chartWidgets{charts[0], charts[1]};
    const auto paintCharts = [&] { paintNow(chartWidgets); };
    const auto settle = [] { QCoreApplication::processEvents(); };

    // A keystroke in SD roll changes the two TVU curves.
    const double key = benchMedianMs("keystroke (SD roll) to results", 500, [&](int i) {
        roll->setText(i % 2 ? QStringLiteral("0.03") : QStringLiteral("0.02"));
    });
    // A slider step changes every curve and limit line of both charts.
    const double step = benchMedianMs("slider step to results", 500, [&](int i) { slider->setValue(i % 2 ? 11 : 10); });
    benchMedianMs("slider step 10 <-> 200 to results", 500, [&](int i) { slider->setValue(i % 2 ? 200 : 10); });
    const double typed = benchMedianMs("depth typed to results", 500, [&](int i) {
        depth->setText(i % 2 ? QStringLiteral("12") : QStringLiteral("10"));
    });
    std::printf("%s\n", key < 2.0 && step < 2.0 && typed < 2.0 ? "all under 2 ms" : "OVER 2 ms");

    // What the user waits for: results and both charts painted anew.
    const double keyPainted = benchMedianMs(
        "keystroke (SD roll), with repaint", 300,
        [&](int i) {
            roll->setText(i % 2 ? QStringLiteral("0.03") : QStringLiteral("0.02"));
            paintCharts();
        },
        settle);
    const double smallPainted = benchMedianMs(
        "slider step 10 <-> 11, with repaint", 300,
        [&](int i) {
            slider->setValue(i % 2 ? 11 : 10);
            paintCharts();
        },
        settle);
    // Each step changes the rounded bounds of both axes of both charts.
    const double widePainted = benchMedianMs(
        "slider step 10 <-> 200, with repaint", 300,
        [&](int i) {
            slider->setValue(i % 2 ? 200 : 10);
            paintCharts();
        },
        settle);
    const double dragPainted = benchMedianMs(
        "slider dragged 10 .. 200 by 1, with repaint", 380,
        [&](int i) {
            slider->setValue(i / 190 % 2 ? 200 - i % 190 : 10 + i % 190);
            paintCharts();
        },
        settle);
    std::printf("%s\n", keyPainted < 1.0 && smallPainted < 1.0 && widePainted < 1.0 && dragPainted < 1.0
                            ? "with repaint: all under 1 ms"
                            : "with repaint: OVER 1 ms");
    std::fflush(stdout);
    return 0;
}
