#pragma once

class QWidget;

// Start-up steps 1 to 3 on the existing application: floating-point exceptions
// masked, the application title set, and every start-up window created hidden
// in the fixed order. Returns the main window, not shown.
QWidget *startUp();
