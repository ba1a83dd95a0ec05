#include "comms/network_window.h"

TMarvo_network *Marvo_network = nullptr;

TMarvo_network::TMarvo_network(QWidget *parent) : PlaceholderWindow(QStringLiteral("Marvo_network"), QStringLiteral("Marvonetwork (TCP/IP UDP testing)"), 856, 535, parent) {}
