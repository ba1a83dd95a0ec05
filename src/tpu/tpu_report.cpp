#include "tpu/tpu_window.h"

// One-page PDF report of the current calculation.
void TTPU_Calculator::btn_Print_PDFClick() {}
