#pragma once

#include <QProxyStyle>

// The platform's style with the line edits' panels (background and frame)
// drawn from pixmaps: the style builds a rounded, antialiased outline on every
// paint, and result fields are repainted on every keystroke and slider step.
// A panel is drawn as before once per look (size, state, colours, frame) and
// kept; it looks exactly as drawn directly.
class AppStyle : public QProxyStyle
{
public:
    explicit AppStyle(QStyle *base = nullptr);
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};
