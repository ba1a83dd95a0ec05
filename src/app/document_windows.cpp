#include "app/document_windows.h"

TSpec2020 *Spec2020 = nullptr;
TSpec2022 *Spec2022 = nullptr;
TSpec2024 *Spec2024 = nullptr;
TSpec2026 *Spec2026 = nullptr;
TSpecV2OZ_I *SpecV2OZ_I = nullptr;
TSpecV2OZ_II *SpecV2OZ_II = nullptr;
TSpecV2OZ_III *SpecV2OZ_III = nullptr;
TDraw2020 *Draw2020 = nullptr;
TDraw2022 *Draw2022 = nullptr;
TDraw2024 *Draw2024 = nullptr;
TDraw2026 *Draw2026 = nullptr;
TDrawV2OZ *DrawV2OZ = nullptr;

TSpec2020::TSpec2020(QWidget *parent) : PlaceholderWindow(QStringLiteral("Spec2020"), QStringLiteral("Zirur 2020 Specifications"), 800, 750, parent) {}
TSpec2022::TSpec2022(QWidget *parent) : PlaceholderWindow(QStringLiteral("Spec2022"), QStringLiteral("Zedav 2022 Specifications"), 800, 750, parent) {}
TSpec2024::TSpec2024(QWidget *parent) : PlaceholderWindow(QStringLiteral("Spec2024"), QStringLiteral("Vadid 2024 Specifications"), 800, 750, parent) {}
TSpec2026::TSpec2026(QWidget *parent) : PlaceholderWindow(QStringLiteral("Spec2026"), QStringLiteral("Duziv 2026 Specifications"), 800, 750, parent) {}
TSpecV2OZ_I::TSpecV2OZ_I(QWidget *parent) : PlaceholderWindow(QStringLiteral("SpecV2OZ_I"), QStringLiteral("V2OZ Type I Specification"), 800, 750, parent) {}
TSpecV2OZ_II::TSpecV2OZ_II(QWidget *parent) : PlaceholderWindow(QStringLiteral("SpecV2OZ_II"), QStringLiteral("V2OZ Type II Specification"), 800, 750, parent) {}
TSpecV2OZ_III::TSpecV2OZ_III(QWidget *parent) : PlaceholderWindow(QStringLiteral("SpecV2OZ_III"), QStringLiteral("V2OZ Type III Specifications"), 800, 750, parent) {}
TDraw2020::TDraw2020(QWidget *parent) : PlaceholderWindow(QStringLiteral("Draw2020"), QStringLiteral("Zirur 2020 - Acoustic Centre"), 800, 750, parent) {}
TDraw2022::TDraw2022(QWidget *parent) : PlaceholderWindow(QStringLiteral("Draw2022"), QStringLiteral("Zedav 2022 - Acoustic Centre"), 800, 750, parent) {}
TDraw2024::TDraw2024(QWidget *parent) : PlaceholderWindow(QStringLiteral("Draw2024"), QStringLiteral("Vadid 2024 - Acoustic Centre"), 800, 750, parent) {}
TDraw2026::TDraw2026(QWidget *parent) : PlaceholderWindow(QStringLiteral("Draw2026"), QStringLiteral("Duziv 2026 Acoustic Centre"), 800, 750, parent) {}
TDrawV2OZ::TDrawV2OZ(QWidget *parent) : PlaceholderWindow(QStringLiteral("DrawV2OZ"), QStringLiteral("V2OZ IMU dimensions and centre"), 800, 750, parent) {}
