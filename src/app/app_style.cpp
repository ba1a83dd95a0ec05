/*
 * A proxy style that draws each line-edit panel once into a pixmap, keeps it in QPixmapCache and
 * then copies that pixmap onto the widget. Every other primitive, and any panel that fails the
 * cacheability test, goes straight to the base style. The cache key holds everything the drawing
 * depends on, so panels share a pixmap only when they would be drawn alike.
 */
#include "app/app_style.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionFrame>
#include <QWidget>

AppStyle::AppStyle(QStyle *base) : QProxyStyle(base) {}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    // Null for an option that is not a frame option, which makes the panel uncacheable.
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    // Only where a pixmap is the same picture: whole pixels in an unscaled
    // painter, a plain background colour, and not an editor that a spin box
    // or a combo box draws its own panel for.
    const bool cacheable = element == PE_PanelLineEdit && frame && painter->device() &&
                           painter->transform().type() <= QTransform::TxTranslate && option->rect.isValid() &&
                           option->rect.width() * option->rect.height() <= 200 * 1000 &&
                           option->palette.base().style() == Qt::SolidPattern &&
                           !(widget && (qobject_cast<const QComboBox *>(widget->parentWidget()) ||
                                        qobject_cast<const QAbstractSpinBox *>(widget->parentWidget())));
    // The area limit of 200,000 logical pixels keeps very large panels out of the cache; a rotated
    // or scaled painter also falls through to direct drawing.
    if (!cacheable) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatioF();
    // The key holds size, state, palette cache key, line widths, frame features, direction and
    // device pixel ratio; any change in one of these draws and stores a new pixmap.
    const QString key =
        QString::asprintf("qm_panel_le_%dx%d_%x_%llx_%d_%d_%x_%d_%g", option->rect.width(), option->rect.height(),
                          uint(option->state), (unsigned long long)option->palette.cacheKey(), frame->lineWidth,
                          frame->midLineWidth, uint(frame->features), int(option->direction), ratio);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // Sized in device pixels. For example, a 120×20 panel at ratio 1.5 becomes 180×30, and
        // with the ratio set it still draws at 120×20.
        pixmap = QPixmap((QSizeF(option->rect.size()) * ratio).toSize());
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHints(painter->renderHints());
        QStyleOptionFrame at(*frame);
        at.rect.moveTo(0, 0);
        QProxyStyle::drawPrimitive(element, &at, &p, widget);
        p.end();
        QPixmapCache::insert(key, pixmap);
    }
    painter->drawPixmap(option->rect.topLeft(), pixmap);
}
