#pragma once

#include <QPolygon>
#include <QWidget>

class QPainter;

// What the head-tilt sketch shows: one head or a pair, the mounting angle and the
// sector with its tilt (mounting angle plus rotation for one head).
struct HeadTiltView {
    bool dualHead = false;
    int mountAngle = 0; // degrees
    int sector = 140;   // degrees
    int rotation = 0;   // degrees, single head only
};

// The sketch of the head(s) and their sector fans in the water column. It is
// drawn in the coordinates of the coverage window's surface; the widget covers
// exactly its area there. Not to scale: only the tilt is meant to be read off it.
class HeadTiltPicture : public QWidget
{
    Q_OBJECT
public:
    // Water from y 460 to 645, sea floor to 660, heads on y = 480.
    static constexpr QRect area{385, 460, 501, 200};

    explicit HeadTiltPicture(QWidget *parent = nullptr);
    void setView(const HeadTiltView &view);
    const HeadTiltView &view() const { return m_view; }

    // Draws the whole picture in window coordinates.
    static void paint(QPainter &painter, const HeadTiltView &view);
    // The head outline around (cx, 480), turned by |a|; mirrored: x offsets negated.
    static QPolygon headOutline(int cx, int mountAngle, bool mirrored);
    // The five points of a sector fan from a head at cx; k is the head's distance
    // to the left and right walls.
    static QPolygon fanOutline(int cx, double leftAngle, double rightAngle, int kLeft, int kRight);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    HeadTiltView m_view;
};
