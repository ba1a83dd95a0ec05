/*
 * Builds the main window: a fixed 686 by 499 client area holding the seabed picture, the emblem
 * and three centred labels, under a menu bar whose commands open the tool and document windows.
 * buildMenu nests menus with addSubMenu and attaches each command with addItem, which wires the
 * action's triggered signal through connectGuarded with the main window as context. Most commands
 * come from opensNew, which passes the global pointer of one window kind to createWindow each time
 * it fires. The first show centres the window once, and closing it quits the whole application.
 */
#include "app/main_window.h"

#include "app/about_box.h"
#include "app/application.h"
#include "app/document_windows.h"
#include "app/version.h"
#include "common/errors.h"
#include "common/window_support.h"
#include "comms/network_window.h"
#include "comms/terminal_window.h"
#include "coverage/coverage_window.h"
#include "iho/iho_window.h"
#include "planner/surveyplan_window.h"
#include "tpu/tpu_window.h"
#include "utilities/conversion_window.h"
#include "utilities/gyro_window.h"
#include "utilities/pressure_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSvgRenderer>
#include <QSvgWidget>

// Global pointer to the main window, passed by reference to createWindow in startUp.
Tutility_main *utility_main = nullptr;

namespace {
// A menu command that opens one more window of its kind, from its defaults.
template <class T>
std::function<void()> opensNew(T *&reference)
{
    // The lambda captures the pointer variable itself, not its value, so it sees whatever the
    // variable holds when the item is triggered. The variable must outlive the menu, which the
    // extern globals passed here do.
    return [&reference] { createWindow(reference)->show(); };
}

// Builds one centred title label in a pixel-sized Tahoma font, with its colour set through the
// palette's WindowText role. The translucent background lets the seabed picture show through
// around the text.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QRect geometry, int pixelSize,
                  bool bold, const QColor &colour)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAlignment(Qt::AlignCenter);
    // Never clip: a face wider than the designed one grows the label about its centre.
    const int needed = label->sizeHint().width();
    if (needed > geometry.width())
        label->setGeometry(geometry.center().x() - needed / 2, geometry.y(), needed, geometry.height());
    return label;
}
} // namespace

// The menu bar is created in the initialiser list and built before the client widget, so the bar's
// size hint is known when the fixed size is set at the end.
Tutility_main::Tutility_main(QWidget *parent) : QMainWindow(parent), m_menu(new QMenuBar(this))
{
    setObjectName(QStringLiteral("utility_main"));
    setWindowTitle(QStringLiteral("Quillmar"));
    m_menu->setObjectName(QStringLiteral("TessavikMain"));
    setMenuBar(m_menu);
    buildMenu();

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(686, 499);
    setCentralWidget(client);

    // Created first among the client's children, so the emblem and labels made after it are
    // stacked above it.
    auto *background = new QLabel(client);
    background->setObjectName(QStringLiteral("Image2"));
    background->setGeometry(0, 0, 686, 499);
    background->setPixmap(QPixmap(QStringLiteral(":/pictures/seabed.png")));
    background->setScaledContents(true);

    makeLabel(client, "Label1", QStringLiteral("Quillmar"), QRect(104, 54, 471, 77), 64, true, QColor(0, 0, 128));

    auto *emblem = new QSvgWidget(QStringLiteral(":/pictures/emblem.svg"), client);
    emblem->setObjectName(QStringLiteral("Image1"));
    emblem->setGeometry(112, 162, 449, 185);
    // Keeps the SVG's proportions inside the 449 by 185 box instead of stretching it to fill.
    emblem->renderer()->setAspectRatioMode(Qt::KeepAspectRatio);

    makeLabel(client, "Label2", QStringLiteral("Survey Utilities"), QRect(200, 376, 280, 45), 37, true,
              QColor(0, 255, 255));
    makeLabel(client, "Version_No", QStringLiteral("Version " QUILLMAR_VERSION_TEXT), QRect(277, 481, 108, 18), 15,
              false, QColor(255, 255, 0));

    // The menu bar sits above the central widget, so its hinted height is added to the 499 pixels.
    // For example, a 22-pixel bar gives 686 by 521.
    setFixedClientSize(this, 686, 499 + m_menu->sizeHint().height());
}

// The parent is either the menu bar or a QMenu: anything that is not a QMenuBar is cast to QMenu
// unchecked. Both the menu and its menu action carry the item name, so either can be found by
// object name.
QMenu *Tutility_main::addSubMenu(QWidget *parent, const QString &caption, const QString &itemName)
{
    QMenu *menu = nullptr;
    if (auto *bar = qobject_cast<QMenuBar *>(parent))
        menu = bar->addMenu(caption);
    else
        menu = static_cast<QMenu *>(parent)->addMenu(caption);
    menu->setObjectName(itemName);
    menu->menuAction()->setObjectName(itemName);
    return menu;
}

// The action is parented to the menu and dies with it. An empty onClick leaves the action
// unconnected, as the Help item does.
QAction *Tutility_main::addItem(QWidget *menu, const QString &caption, const QString &itemName,
                                std::function<void()> onClick)
{
    auto *action = new QAction(caption, menu);
    action->setObjectName(itemName);
    menu->addAction(action);
    if (onClick)
        connectGuarded(action, &QAction::triggered, this, std::move(onClick));
    return action;
}

void Tutility_main::buildMenu()
{
    QMenu *calc = addSubMenu(m_menu, QStringLiteral("V2 Calculations"), QStringLiteral("N81111"));
    addItem(calc, QStringLiteral("V2 Coverage Calculation"), QStringLiteral("V2CoverageCalculation1"),
            opensNew(V2IdazuCoverage));
    addItem(calc, QStringLiteral("V2 Line Planner"), QStringLiteral("LineSpaceCalculator1"), opensNew(surveyplan));
    addItem(calc, QStringLiteral("V2 TPU Calculator"), QStringLiteral("Vex"), [] {
        // Always the one instance made at start-up: typed values survive closing it.
        if (TPU_Calculator && !TPU_Calculator->isVisible())
            TPU_Calculator->show();
    });
    addItem(calc, QStringLiteral("IHO Calculator"), QStringLiteral("IHOCalculator1"), opensNew(IHOForm));

    QMenu *specs = addSubMenu(m_menu, QStringLiteral("V2 Specifications"), QStringLiteral("V2Idazu1"));
    QMenu *m2020 = addSubMenu(specs, QStringLiteral("Zirur 2020"), QStringLiteral("Zirur20201"));
    addItem(m2020, QStringLiteral("2020 Specification"), QStringLiteral("N2020Specification1"), opensNew(Spec2020));
    addItem(m2020, QStringLiteral("2020 Acoustic Centre"), QStringLiteral("N2020AcousticCentre1"), opensNew(Draw2020));
    QMenu *m2022 = addSubMenu(specs, QStringLiteral("Zedav 2022"), QStringLiteral("ZEDAV20221"));
    addItem(m2022, QStringLiteral("2022 Specification"), QStringLiteral("S1"), opensNew(Spec2022));
    addItem(m2022, QStringLiteral("2022 Acoustic Centre"), QStringLiteral("N2022AcousticCentre1"), opensNew(Draw2022));
    QMenu *m2024 = addSubMenu(specs, QStringLiteral("Vadid 2024"), QStringLiteral("VADID20241"));
    addItem(m2024, QStringLiteral("2024 Specification"), QStringLiteral("N2024Specification1"), opensNew(Spec2024));
    addItem(m2024, QStringLiteral("2024 Acoustic Centre"), QStringLiteral("N2024AcousticCentre1"), opensNew(Draw2024));
    QMenu *m2026 = addSubMenu(specs, QStringLiteral("Duziv 2026"), QStringLiteral("Duziv20261"));
    addItem(m2026, QStringLiteral("2026 Specification"), QStringLiteral("N2026Specification1"), opensNew(Spec2026));
    addItem(m2026, QStringLiteral("2026 Acoustic Centre"), QStringLiteral("N2026AcousticCentre1"), opensNew(Draw2026));
    QMenu *v2oz = addSubMenu(specs, QStringLiteral("V2OZ"), QStringLiteral("V2OZ1"));
    QAction *typeI = addItem(v2oz, QStringLiteral("V2OZ - Type I"), QStringLiteral("V2OZTypeI2"), opensNew(SpecV2OZ_I));
    // The check mark is part of the item's look; no command sets or clears it.
    typeI->setCheckable(true);
    typeI->setChecked(true);
    // Clicking the checked item unchecks it and emits toggled. The lambda checks it again, which
    // emits toggled once more; the next setChecked(true) changes nothing and emits nothing, so the
    // loop stops.
    connect(typeI, &QAction::toggled, typeI, [typeI] { typeI->setChecked(true); });
    addItem(v2oz, QStringLiteral("V2OZ - Type II"), QStringLiteral("V2OZTypeII3"), opensNew(SpecV2OZ_II));
    addItem(v2oz, QStringLiteral("V2OZ - Type III"), QStringLiteral("V2OZTypeIII1"), opensNew(SpecV2OZ_III));
    addItem(v2oz, QStringLiteral("V2OZ/IMU dimensions"), QStringLiteral("V2OZIMUdimensions1"), opensNew(DrawV2OZ));

    QMenu *motion = addSubMenu(m_menu, QStringLiteral("Motionsensors"), QStringLiteral("Motionsensors1"));
    QMenu *v2i = addSubMenu(motion, QStringLiteral("V2Idazu "), QStringLiteral("V2Idazu2"));
    addItem(v2i, QStringLiteral("V2OZ Type I"), QStringLiteral("V2OZTypeI1"), opensNew(SpecV2OZ_I));
    addItem(v2i, QStringLiteral("V2OZ Type II"), QStringLiteral("V2OZTypeII1"), opensNew(SpecV2OZ_II));
    addItem(v2i, QStringLiteral("V2OZ Type III"), QStringLiteral("V2OZTypeII2"), opensNew(SpecV2OZ_III));

    QMenu *gyro = addSubMenu(m_menu, QStringLiteral("Gyro\u00B4s"), QStringLiteral("Gyrostuff"));
    addItem(gyro, QStringLiteral("Gyro Error Calculation"), QStringLiteral("Calculategyroerror"),
            opensNew(Gyrospeederror));

    QMenu *conv = addSubMenu(m_menu, QStringLiteral("Conversions"), QStringLiteral("Various"));
    addItem(conv, QStringLiteral("Unit Conversion"), QStringLiteral("Conversiontester"), opensNew(Conversion_tester));
    addItem(conv, QStringLiteral("Pressure Conversion"), QStringLiteral("PressureConversion1"),
            opensNew(PressureConvert));

    QMenu *com = addSubMenu(m_menu, QStringLiteral("COM testing"), QStringLiteral("N81601"));
    addItem(com, QStringLiteral("Marvoterminal (Serial COM TEST)"), QStringLiteral("MarvoterminalSerialCOMTEST1"),
            opensNew(Marvo_terminal));
    addItem(com, QStringLiteral("Marvonetwork (TCP/IP UDP Testing)"), QStringLiteral("H1"), opensNew(Marvo_network));

    QMenu *help = addSubMenu(m_menu, QStringLiteral("Help"), QStringLiteral("Help1"));
    // Passing an empty function leaves Help without a handler, and disabling it makes the item
    // visibly inert.
    addItem(help, QStringLiteral("Help"), QStringLiteral("Help"), {})->setEnabled(false);
    addItem(help, QStringLiteral("About"), QStringLiteral("About1"), opensNew(AboutBox));

    // "E&xit" is a command on the bar itself, reached with Alt+X.
    QAction *exitAction = addItem(m_menu, QStringLiteral("E&xit"), QStringLiteral("Exit1"), [] { QApplication::quit(); });
    Q_UNUSED(exitAction);
}

void Tutility_main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The window is centred only on its first show; later shows keep wherever the user moved it.
    if (!m_placed) {
        m_placed = true;
        centreOn(this, nullptr);
    }
}

void Tutility_main::closeEvent(QCloseEvent *event)
{
    // Quits the application even when tool windows are still open.
    event->accept();
    QApplication::quit();
}
