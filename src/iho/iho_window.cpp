#include "iho/iho_window.h"

TIHOForm *IHOForm = nullptr;

TIHOForm::TIHOForm(QWidget *parent) : PlaceholderWindow(QStringLiteral("IHOForm"), QStringLiteral("Quillmar IHO Calculator"), 800, 600, parent) {}
