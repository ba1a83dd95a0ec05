#include "comms/terminal_window.h"

TMarvo_terminal *Marvo_terminal = nullptr;

TMarvo_terminal::TMarvo_terminal(QWidget *parent) : PlaceholderWindow(QStringLiteral("Marvo_terminal"), QStringLiteral("Marvo Terminal (COM Test)"), 856, 505, parent) {}
