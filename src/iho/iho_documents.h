#pragma once

#include <QString>
#include <QStringList>

// The texts the IHO calculator shows on its pages: each order's specification
// sheet and the standard's fundamental definitions.

// The sheet of an order (index 0..7 of ihoOrders()) as rich text.
QString ihoOrderSheet(int order);

// The items of the "Fundamental Definitions" list and, for each, the lines of
// its text box.
const QStringList &ihoDefinitionItems();
const QStringList &ihoDefinitionLines(int item);
