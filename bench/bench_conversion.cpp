// Unit conversion window: one keystroke in the value field to the result list
// redrawn (parsing, every conversion of the family, the grouped writings, the
// list refill and its repaint, forced inside the timed part).
#include "bench_support.h"
#include "utilities/conversion_window.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    BenchProgram program(argc, argv);
    // Showing the window and processing events once lets the window lay out and paint before any
    // timing starts.
    auto *window = createWindow(Conversion_tester);
    window->show();
    QCoreApplication::processEvents();

    auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("ConvFamilies"));
    auto *value = window->findChild<QLineEdit *>(QStringLiteral("ConvValue"));
    auto *results = window->findChild<QListWidget *>(QStringLiteral("ConvResults"));
    double worst = 0;
    // Each family's tab is picked by its text; if no tab matches, the current tab stays selected,
    // but the label still names the family.
    for (const char *family : {"Temperature", "Volume"}) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QLatin1String(family))
                tabs->setCurrentIndex(i);
        // The tab change is processed first, so the result list is already filled when its count
        // goes into the label.
        QCoreApplication::processEvents();
        value->setFocus();
        // With the cursor at the end and nothing selected, the typed "5" is appended and Backspace
        // takes it away again.
        value->end(false);
        const QString label = QStringLiteral("conversion keystroke, %1 (%2 lines)").arg(family).arg(results->count());
        worst = std::max(worst, benchMedianMs(
                                    qPrintable(label), 400,
                                    [&](int i) {
                                        // Even steps type "5" and odd steps delete it, so the
                                        // value changes on every one of the 400 steps.
                                        if (i % 2 == 0)
                                            sendKey(value, Qt::Key_5, QStringLiteral("5"));
                                        else
                                            sendKey(value, Qt::Key_Backspace, QString());
                                        // Repainting here forces the list's painting into the
                                        // timed part.
                                        results->repaint();
                                    },
                                    [] { QCoreApplication::processEvents(); }));
    }
    // Only the worse of the two medians is judged, and the program returns 0 either way.
    std::printf("%s\n", worst < 1.0 ? "within 1 ms" : "OVER 1 ms");
    return 0;
}
