#pragma once

#include "common/window_support.h"

// The document viewer windows: specification sheets and drawings of the sonar
// heads and the inertial unit.
class TSpec2020 : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TSpec2020(QWidget *parent = nullptr);
};
extern TSpec2020 *Spec2020;

class TSpec2022 : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TSpec2022(QWidget *parent = nullptr);
};
extern TSpec2022 *Spec2022;

class TSpec2024 : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TSpec2024(QWidget *parent = nullptr);
};
extern TSpec2024 *Spec2024;

class TSpec2026 : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TSpec2026(QWidget *parent = nullptr);
};
extern TSpec2026 *Spec2026;

class TSpecV2OZ_I : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TSpecV2OZ_I(QWidget *parent = nullptr);
};
extern TSpecV2OZ_I *SpecV2OZ_I;

class TSpecV2OZ_II : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TSpecV2OZ_II(QWidget *parent = nullptr);
};
extern TSpecV2OZ_II *SpecV2OZ_II;

class TSpecV2OZ_III : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TSpecV2OZ_III(QWidget *parent = nullptr);
};
extern TSpecV2OZ_III *SpecV2OZ_III;

class TDraw2020 : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TDraw2020(QWidget *parent = nullptr);
};
extern TDraw2020 *Draw2020;

class TDraw2022 : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TDraw2022(QWidget *parent = nullptr);
};
extern TDraw2022 *Draw2022;

class TDraw2024 : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TDraw2024(QWidget *parent = nullptr);
};
extern TDraw2024 *Draw2024;

class TDraw2026 : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TDraw2026(QWidget *parent = nullptr);
};
extern TDraw2026 *Draw2026;

class TDrawV2OZ : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit TDrawV2OZ(QWidget *parent = nullptr);
};
extern TDrawV2OZ *DrawV2OZ;

