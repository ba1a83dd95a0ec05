#pragma once

#include <QString>

class QWidget;

namespace tpu_report {

// Writes "TPU_Graph.bmp" (the chart page control as shown) and then
// "TPU_Report.pdf" into the folder, from the window's field texts as they
// stand, and hands the PDF to the desktop's viewer. `positioning` is the
// positioning description; the vessel rows and the tidal SD are printed in
// DGNSS mode only. Throws QuillmarError("Cannot create file ...").
void write(QWidget *window, const QString &positioning, bool dgnss, const QString &folder);

QString pictureName();
QString reportName();

} // namespace tpu_report
