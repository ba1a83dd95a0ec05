// TPU calculator: keystroke and depth-slider step to results (model, field
// writes and the refill of both charts' 28 series; not painting), on the real
// window offscreen.
#include "app/application.h"
#include "app/startup.h"
#include "bench_support.h"
#include "tpu/tpu_model.h"
#include "tpu/tpu_window.h"

#include <QLineEdit>
#include <QSlider>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    QWidget *main = startUp();
    main->show();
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
    if (!roll || !slider || !depth)
        return 1;

    // A keystroke in SD roll changes the two TVU curves.
    const double key = benchMedianMs("keystroke (SD roll) to results", 500, [&](int i) {
        roll->setText(i % 2 ? QStringLiteral("0.03") : QStringLiteral("0.02"));
    });
    // A slider step changes every curve and limit line of both charts.
    const double step = benchMedianMs("slider step to results", 500, [&](int i) { slider->setValue(i % 2 ? 11 : 10); });
    const double typed = benchMedianMs("depth typed to results", 500, [&](int i) {
        depth->setText(i % 2 ? QStringLiteral("12") : QStringLiteral("10"));
    });
    std::printf("%s\n", key < 2.0 && step < 2.0 && typed < 2.0 ? "all under 2 ms" : "OVER 2 ms");
    std::fflush(stdout);
    return 0;
}
