/*
 * Prepares the process and every window before the event loop starts. Floating-point traps are
 * masked and the standard conversions are registered before any window exists. The main window is
 * made first and recorded with setMainWindowReference, then each tool and document window is made
 * through createWindow into its global pointer. main() shows the returned window and enters the
 * event loop.
 */
#include "app/startup.h"

#include "app/application.h"
#include "app/document_windows.h"
#include "app/main_window.h"
#include "common/errors.h"
#include "common/window_support.h"
#include "comms/network_window.h"
#include "comms/terminal_window.h"
#include "coverage/coverage_window.h"
#include "iho/iho_window.h"
#include "planner/surveyplan_window.h"
#include "tpu/tpu_window.h"
#include "utilities/conv_registry.h"
#include "utilities/pressure_window.h"

#include <cfenv>

QWidget *startUp()
{
    // Divisions by zero and invalid operations give infinities and NaN, which the
    // tools write as "+Inf", "-Inf" and "Nan"; nothing may trap.
    fedisableexcept(FE_ALL_EXCEPT);
    registerStandardConversions();

    setApplicationTitle(QStringLiteral("Quillmar UTILITY"));

    // Created before the tool windows so the main-window reference is set when they are made.
    auto *main = createWindow(utility_main);
    setMainWindowReference(main);
    createWindow(surveyplan);
    createWindow(PressureConvert);
    createWindow(IHOForm);
    createWindow(V2IdazuCoverage);
    createWindow(V2IdazuCoverage);
    createWindow(Spec2026);
    createWindow(SpecV2OZ_I);
    createWindow(Spec2026);
    createWindow(SpecV2OZ_II);
    createWindow(SpecV2OZ_III);
    createWindow(Spec2020);
    createWindow(Spec2022);
    createWindow(Spec2024);
    createWindow(Draw2026);
    createWindow(Draw2024);
    createWindow(Draw2022);
    createWindow(Draw2020);
    createWindow(DrawV2OZ);
    createWindow(Marvo_terminal);
    createWindow(Marvo_terminal);
    createWindow(TPU_Calculator);
    createWindow(Marvo_network);
    // Returned hidden; main() calls show on it.
    return main;
}
