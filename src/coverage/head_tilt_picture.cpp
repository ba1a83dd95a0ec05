#include "coverage/head_tilt_picture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace
{

constexpr double degToRad = 0.017453292519943295769;
constexpr double halfPi = 1.5707963267948966192;
constexpr int headLine = 480;
constexpr int floorLine = 645;
constexpr int leftWall = 385;
constexpr int rightWall = 885;

// Whole pixels by truncation; far-off points (edges almost parallel to the
// floor) are held where they can still be drawn.
int px(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -1e6, 1e6)));
}

} // namespace

HeadTiltPicture::HeadTiltPicture(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgHeadTilt"));
    setGeometry(area);
    setToolTip(QStringLiteral("Just to visualize the head-tilt position NOT the swath!!"));
}

void HeadTiltPicture::setView(const HeadTiltView &view)
{
    if (view.dualHead == m_view.dualHead && view.mountAngle == m_view.mountAngle && view.sector == m_view.sector &&
        view.rotation == m_view.rotation)
        return;
    m_view = view;
    update();
}

QPolygon HeadTiltPicture::headOutline(int cx, int mountAngle, bool mirrored)
{
    const double m = std::fabs(static_cast<double>(mountAngle)) * degToRad;
    const double s = mirrored ? -1.0 : 1.0;
    const double cy = headLine;
    QPolygon poly;
    poly << QPoint(px(cx + s * 20 * std::cos(m)), px(cy - 20 * std::sin(m)))
         << QPoint(px(cx + s * 22.4 * std::cos(m + 0.46)), px(cy - 22.4 * std::sin(m + 0.46)))
         << QPoint(px(cx - s * 22.4 * std::cos(m - 0.46)), px(cy + 22.4 * std::sin(m - 0.46)))
         << QPoint(px(cx - s * 20 * std::cos(m)), px(cy + 20 * std::sin(m)));
    return poly;
}

QPolygon HeadTiltPicture::fanOutline(int cx, double leftAngle, double rightAngle, int kLeft, int kRight)
{
    const int leftX = px(cx - std::trunc(160 * std::tan(leftAngle)));
    const int rightX = px(cx + std::trunc(160 * std::tan(rightAngle)));
    QPoint leftEnd(leftX, floorLine), bottomLeft = leftEnd;
    QPoint rightEnd(rightX, floorLine), bottomRight = rightEnd;
    // An edge that would reach the floor beyond a wall ends on the wall instead.
    if (leftX <= leftWall) {
        bottomLeft = QPoint(leftWall, floorLine);
        leftEnd = QPoint(leftWall, std::max(headLine, px(headLine + kLeft * std::tan(halfPi - leftAngle))));
    }
    if (rightX >= rightWall) {
        bottomRight = QPoint(rightWall, floorLine);
        rightEnd = QPoint(rightWall, std::max(headLine, px(headLine + kRight * std::tan(halfPi - rightAngle))));
    }
    QPolygon poly;
    poly << QPoint(cx, headLine) << leftEnd << bottomLeft << bottomRight << rightEnd;
    return poly;
}

void HeadTiltPicture::paint(QPainter &p, const HeadTiltView &v)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 0));
    // Water in the light blue-grey of an inactive caption's gradient, then the floor.
    p.setBrush(QColor(215, 228, 242));
    // A 1-pixel outline of QRect(x, y, w, h) covers w + 1 by h + 1 pixels: the water
    // spans x 385 to 885 and y 460 to 644, the floor y 645 to 659.
    p.drawRect(QRect(385, 460, 500, 184));
    p.setBrush(QColor(192, 220, 192));
    p.drawRect(QRect(385, 645, 500, 14));

    const double h = static_cast<double>(v.sector) * degToRad / 2;
    const double t = (static_cast<double>(v.mountAngle) + (v.dualHead ? 0 : v.rotation)) * degToRad;
    const double limit = halfPi - 0.01;
    const double eL = std::min(h - t, limit);
    const double eR = std::min(h + t, limit);
    const bool positive = v.mountAngle >= 0;

    const QBrush red(Qt::red, Qt::BDiagPattern);
    const QBrush green(QColor(0, 128, 0), Qt::FDiagPattern);
    if (!v.dualHead) {
        p.setBrush(red);
        p.drawPolygon(fanOutline(635, eL, eR, 250, 250));
        p.setBrush(Qt::black);
        p.drawPolygon(headOutline(635, v.mountAngle, !positive));
    } else {
        // Positive angles turn the two heads towards each other.
        p.setBrush(red);
        p.drawPolygon(fanOutline(585, eL, eR, 200, 300));
        p.setBrush(green);
        p.drawPolygon(fanOutline(685, eR, eL, 300, 200));
        p.setBrush(Qt::black);
        p.drawPolygon(headOutline(585, v.mountAngle, !positive));
        p.drawPolygon(headOutline(685, v.mountAngle, positive));
    }
    p.restore();
}

void HeadTiltPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.translate(-area.topLeft());
    paint(p, m_view);
}
