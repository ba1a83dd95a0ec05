#include "tpu/tpu_window.h"

// Settings file: "Save Setting" and "Load Setting" on the settings panel.
void TTPU_Calculator::Button6Click() {}

void TTPU_Calculator::Button7Click() {}
