#!/usr/bin/env python3
"""Draws the document windows' sheets and drawings and turns them into PDF.

Every page is our own: hand-written SVG made by this script, converted with
rsvg-convert (Debian package librsvg2-bin).  The figures are the ones the
program's calculators use: frequencies, beam widths, sector, beam angle and
altitude of the coverage presets, range settings and ping rate of the line
planner presets, and the motion and heading accuracies of the TPU window's
inertial-unit presets.  Change them here when a preset changes; the document
window test reads the presets and looks for them in the PDFs.

    python3 make_documents.py OUTDIR [RSVG_CONVERT]

writes OUTDIR/<name>.svg and OUTDIR/<name>.pdf for each document.
"""

import math
import os
import subprocess
import sys
from xml.sax.saxutils import escape

NAVY = "#14305e"
TEAL = "#0b6e6e"
GREY = "#5a6270"
LIGHT = "#eef2f7"
RED = "#b0202a"
FONT = "Liberation Sans, DejaVu Sans, sans-serif"
DEG = "\u00b0"


class Page:
    """One SVG page laid out in points, y downwards."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.parts = []

    def add(self, markup):
        self.parts.append(markup)

    def line(self, x1, y1, x2, y2, width=0.8, colour="#000", dash=None):
        extra = f' stroke-dasharray="{dash}"' if dash else ""
        self.add(f'<line x1="{x1:.2f}" y1="{y1:.2f}" x2="{x2:.2f}" y2="{y2:.2f}" '
                 f'stroke="{colour}" stroke-width="{width}"{extra}/>')

    def rect(self, x, y, w, h, width=0.8, colour="#000", fill="none", rx=0):
        self.add(f'<rect x="{x:.2f}" y="{y:.2f}" width="{w:.2f}" height="{h:.2f}" rx="{rx}" '
                 f'stroke="{colour}" stroke-width="{width}" fill="{fill}"/>')

    def circle(self, cx, cy, r, width=0.8, colour="#000", fill="none"):
        self.add(f'<circle cx="{cx:.2f}" cy="{cy:.2f}" r="{r:.2f}" stroke="{colour}" '
                 f'stroke-width="{width}" fill="{fill}"/>')

    def polygon(self, points, fill="#000"):
        pts = " ".join(f"{x:.2f},{y:.2f}" for x, y in points)
        self.add(f'<polygon points="{pts}" fill="{fill}"/>')

    def text(self, x, y, content, size=10, bold=False, anchor="start", colour="#000", rotate=0):
        weight = "bold" if bold else "normal"
        turn = f' transform="rotate({rotate} {x:.2f} {y:.2f})"' if rotate else ""
        self.add(f'<text x="{x:.2f}" y="{y:.2f}" font-family="{FONT}" font-size="{size}" '
                 f'font-weight="{weight}" text-anchor="{anchor}" fill="{colour}"{turn}>'
                 f'{escape(content)}</text>')

    def arrow_head(self, x, y, dx, dy, size=6, colour="#000"):
        """A filled arrow head with its tip at (x, y), pointing along (dx, dy)."""
        length = math.hypot(dx, dy)
        ux, uy = dx / length, dy / length
        bx, by = x - ux * size, y - uy * size
        nx, ny = -uy * size * 0.35, ux * size * 0.35
        self.polygon([(x, y), (bx + nx, by + ny), (bx - nx, by - ny)], colour)

    def arrow(self, x1, y1, x2, y2, width=0.8, colour="#000"):
        self.line(x1, y1, x2, y2, width, colour)
        self.arrow_head(x2, y2, x2 - x1, y2 - y1, colour=colour)

    def dimension(self, x1, y1, x2, y2, label, offset, size=8.5):
        """A dimension between two points: extension lines, a line with an
        arrow head at both ends `offset` points to the left of the direction
        from the first point to the second, and the label above its middle."""
        length = math.hypot(x2 - x1, y2 - y1)
        ux, uy = (x2 - x1) / length, (y2 - y1) / length
        nx, ny = uy, -ux
        ax, ay = x1 + nx * offset, y1 + ny * offset
        bx, by = x2 + nx * offset, y2 + ny * offset
        gap, over = 2.0, 4.0
        sign = 1 if offset >= 0 else -1
        for px, py, qx, qy in ((x1, y1, ax, ay), (x2, y2, bx, by)):
            self.line(px + nx * gap * sign, py + ny * gap * sign, qx + nx * over * sign, qy + ny * over * sign, 0.4)
        self.line(ax, ay, bx, by, 0.5)
        self.arrow_head(ax, ay, ax - bx, ay - by, 5)
        self.arrow_head(bx, by, bx - ax, by - ay, 5)
        mx, my = (ax + bx) / 2, (ay + by) / 2
        angle = math.degrees(math.atan2(by - ay, bx - ax))
        # Labels read from below or from the right, as on a drawing.
        if angle >= 89.9:
            angle -= 180
        elif angle < -90.1:
            angle += 180
        # The label sits on the side of the line away from the part.
        tx, ty = mx + nx * 3 * sign, my + ny * 3 * sign
        if abs(angle) < 1:
            ty = my - 3 if sign * ny <= 0 else my + size + 2
        elif abs(abs(angle) - 90) < 1:
            tx = mx - 3 if sign * nx <= 0 else mx + size + 1
        self.text(tx, ty, label, size, anchor="middle", rotate=angle)

    def centre_mark(self, x, y, r=7, colour=RED):
        """The centre symbol: a circle with quartered fill and a cross."""
        self.circle(x, y, r, 0.9, colour)
        self.add(f'<path d="M{x:.2f},{y:.2f} L{x + r:.2f},{y:.2f} A{r},{r} 0 0,1 {x:.2f},{y + r:.2f} Z '
                 f'M{x:.2f},{y:.2f} L{x - r:.2f},{y:.2f} A{r},{r} 0 0,1 {x:.2f},{y - r:.2f} Z" fill="{colour}"/>')
        self.line(x - r * 1.7, y, x + r * 1.7, y, 0.6, colour)
        self.line(x, y - r * 1.7, x, y + r * 1.7, 0.6, colour)

    def reference_mark(self, x, y, size=7):
        """The mounting reference point: an open triangle standing on the point."""
        self.add(f'<polygon points="{x:.2f},{y:.2f} {x - size:.2f},{y + size * 1.4:.2f} '
                 f'{x + size:.2f},{y + size * 1.4:.2f}" fill="none" stroke="{NAVY}" stroke-width="1"/>')
        self.circle(x, y, 1.6, 0.5, NAVY, NAVY)

    def svg(self):
        body = "\n".join(self.parts)
        return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
                f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}pt" height="{self.height}pt" '
                f'viewBox="0 0 {self.width} {self.height}">\n'
                f'<rect width="{self.width}" height="{self.height}" fill="#fff"/>\n{body}\n</svg>\n')


# The sonar heads.  Figures from the coverage presets (frequencies in kHz,
# along and across beam widths in degrees at 400 kHz, maximum sector, maximum
# beam angle, maximum altitude in metres) and the line planner presets (range
# setting in metres, ping rate in pings per second).  The UHR rows are the 700
# kHz variants; the Duziv 2026 has a 90/100 kHz low-frequency variant instead.
SONARS = {
    "2020": dict(name="Zirur 2020", fmin=200, fmax=400, along=2.0, across=2.0, sector=130, beam=65,
                 altitude=200, range=200, ping=60,
                 variant=("UHR option, 700 kHz", 700, 1.0, 1.0, 60, 30, 50, 50),
                 rx=(420, 96, 64), tx=(300, 80), height=148, ac=(0, 0, 118)),
    "2022": dict(name="Zedav 2022", fmin=170, fmax=450, along=1.0, across=1.0, sector=160, beam=80,
                 altitude=500, range=500, ping=60,
                 variant=("UHR option, 700 kHz", 700, 0.6, 0.6, 70, 35, 50, 100),
                 rx=(480, 104, 70), tx=(420, 86), height=162, ac=(0, 0, 131)),
    "2024": dict(name="Vadid 2024", fmin=170, fmax=450, along=1.0, across=0.5, sector=160, beam=80,
                 altitude=500, range=500, ping=60,
                 variant=("UHR option, 700 kHz", 700, 0.6, 0.3, 70, 35, 50, 100),
                 rx=(620, 104, 70), tx=(420, 86), height=162, ac=(0, 0, 131)),
    "2026": dict(name="Duziv 2026", fmin=170, fmax=450, along=0.5, across=0.5, sector=160, beam=80,
                 altitude=1200, range=500, ping=60,
                 variant=("Low-frequency option, 90/100 kHz", 100, 2.0, 2.0, 160, 80, 1200, 1200),
                 rx=(880, 118, 76), tx=(760, 94), height=176, ac=(0, 0, 142)),
}

# The inertial unit types.  Roll and pitch accuracy with RTK and with DGNSS
# aiding (degrees, one standard deviation), heave (metres) and heading with a
# 2 m and a 4 m antenna separation (degrees): the TPU window's presets.
V2OZ = {
    "I": dict(rtk=0.01, dgnss=0.02, heave=0.05, heading2=0.02, heading4=0.01, rate=200, drift="0.5"),
    "II": dict(rtk=0.02, dgnss=0.03, heave=0.05, heading2=0.03, heading4=0.015, rate=200, drift="1"),
    "III": dict(rtk=0.03, dgnss=0.04, heave=0.05, heading2=0.08, heading4=0.06, rate=100, drift="2"),
}


def fmt(value):
    """A figure as a surveyor writes it: no trailing zeros beyond one decimal."""
    text = f"{value:.3f}".rstrip("0")
    return text + "0" if text.endswith(".") else text


def sheet_frame(page, heading, subtitle, number):
    w, h = page.width, page.height
    page.rect(0, 0, w, 14, 0, fill=NAVY)
    page.text(40, 44, "QUILLMAR SURVEY UTILITIES  \u00b7  EQUIPMENT DATA", 8, True, colour=GREY)
    page.text(40, 82, heading, 30, True, colour=NAVY)
    page.text(40, 104, subtitle, 13, colour=TEAL)
    page.line(40, 118, w - 40, 118, 1.2, NAVY)
    page.line(40, h - 52, w - 40, h - 52, 0.6, GREY)
    page.text(40, h - 38, f"Data sheet {number}  \u00b7  figures as used by the survey calculators", 7.5, colour=GREY)
    page.text(w - 40, h - 38, "Page 1 of 1", 7.5, anchor="end", colour=GREY)


def paragraph(page, x, y, lines, size=9.5, leading=13.5):
    for i, line in enumerate(lines):
        page.text(x, y + i * leading, line, size, colour="#222")
    return y + len(lines) * leading


def table(page, x, y, width, rows, title):
    page.text(x, y, title, 11, True, colour=NAVY)
    y += 8
    row_h = 19
    split = x + width * 0.56
    for i, (label, value) in enumerate(rows):
        top = y + i * row_h
        if label is None:  # a group heading across the table
            page.rect(x, top, width, row_h, 0, fill="#d9e2ee")
            page.text(x + 6, top + 13, value, 9.5, True, colour=NAVY)
            continue
        if i % 2:
            page.rect(x, top, width, row_h, 0, fill=LIGHT)
        page.text(x + 6, top + 13, label, 9.5, colour="#222")
        page.text(split + 6, top + 13, value, 9.5, True)
    bottom = y + len(rows) * row_h
    page.rect(x, y, width, bottom - y, 0.8, NAVY)
    page.line(split, y, split, bottom, 0.4, GREY)
    return bottom


def sonar_sketch(page, x, y, w, h, sonar):
    """A small isometric-free view from below: receive bar across, transmit bar
    along, the acoustic centre where their axes cross."""
    page.rect(x, y, w, h, 0.6, GREY, "#fbfcfe")
    cx, cy = x + w / 2, y + h / 2 + 6
    rx_len, rx_w, _ = sonar["rx"]
    tx_len, tx_w = sonar["tx"]
    scale = (w - 40) / max(rx_len, tx_len * 1.4)
    rl, rw = rx_len * scale, rx_w * scale
    tl, tw = tx_len * scale * 0.55, tx_w * scale
    page.rect(cx - tw / 2, cy - tl - rw / 2, tw, tl, 1, NAVY, "#c9d6ea", 2)
    page.rect(cx - rl / 2, cy - rw / 2, rl, rw, 1, NAVY, "#c9d6ea", 2)
    page.centre_mark(cx, cy, 5)
    page.text(x + 8, y + 14, "View from below", 8, True, colour=GREY)
    page.text(x + w - 8, y + h - 8, "\u2295 acoustic centre", 7.5, anchor="end", colour=RED)


def sonar_sheet(key):
    s = SONARS[key]
    page = Page(595, 842)
    sheet_frame(page, s["name"], "Multibeam echosounder head", f"QSU-DS-{key}")
    page.text(40, 142, "Overview", 11, True, colour=NAVY)
    paragraph(page, 40, 160, [
        f"The {s['name']} is a multibeam head for shallow and",
        "medium-depth survey. It forms a fan of receive beams",
        "across the track and steers its coverage within the",
        "sector below. Beam widths are nominal at 400 kHz and",
        "narrow in proportion to 400 / f at higher frequencies.",
        f"Operating frequencies {s['fmin']} to {s['fmax']} kHz, chosen per",
        "survey line to suit depth and the wanted detail.",
    ])
    sonar_sketch(page, 350, 132, 205, 118, s)
    rows = [
        (None, "Standard head"),
        ("Frequency range", f"{s['fmin']} to {s['fmax']} kHz"),
        ("Nominal frequency", "400 kHz"),
        ("Beam width along track", f"{fmt(s['along'])}{DEG} at 400 kHz"),
        ("Beam width across track", f"{fmt(s['across'])}{DEG} at 400 kHz"),
        ("Maximum swath sector", f"{s['sector']}{DEG}"),
        ("Maximum beam angle", f"{s['beam']}{DEG} from nadir"),
        ("Maximum altitude", f"{s['altitude']} m"),
        ("Range setting", f"up to {s['range']} m"),
        ("Ping rate", f"up to {s['ping']} pings/s"),
    ]
    title, freq, along, across, sector, beam, altitude, rng = s["variant"]
    rows += [
        (None, title),
        ("Frequency", f"{freq} kHz"),
        ("Beam width along track", f"{fmt(along)}{DEG}"),
        ("Beam width across track", f"{fmt(across)}{DEG}"),
        ("Maximum swath sector", f"{sector}{DEG}"),
        ("Maximum beam angle", f"{beam}{DEG} from nadir"),
        ("Maximum altitude", f"{altitude} m"),
        ("Range setting", f"up to {rng} m"),
    ]
    rx_len, rx_w, rx_h = s["rx"]
    tx_len, tx_w = s["tx"]
    rows += [
        (None, "Head"),
        ("Receive array (L x W x H)", f"{rx_len} x {rx_w} x {rx_h} mm"),
        ("Transmit array (L x W)", f"{tx_len} x {tx_w} mm"),
        ("Sound speed for planning", "1500 m/s"),
    ]
    bottom = table(page, 40, 278, 515, rows, "Figures")
    paragraph(page, 40, bottom + 22, [
        "Coverage on the seafloor is limited by the sector, the maximum beam angle and the range setting,",
        "whichever is reached first. The acoustic-centre drawing gives the offsets for the vessel survey.",
    ], 8.5, 12)
    return page


def imu_sketch(page, x, y, w, h):
    page.rect(x, y, w, h, 0.6, GREY, "#fbfcfe")
    bx, by, bw, bh, d = x + 40, y + 44, 92, 52, 22
    page.add(f'<polygon points="{bx},{by} {bx + d},{by - d * 0.6} {bx + bw + d},{by - d * 0.6} {bx + bw},{by}" '
             f'fill="#dde6f2" stroke="{NAVY}" stroke-width="1"/>')
    page.add(f'<polygon points="{bx + bw},{by} {bx + bw + d},{by - d * 0.6} {bx + bw + d},{by + bh - d * 0.6} '
             f'{bx + bw},{by + bh}" fill="#b9c9e0" stroke="{NAVY}" stroke-width="1"/>')
    page.rect(bx, by, bw, bh, 1, NAVY, "#c9d6ea")
    page.centre_mark(bx + bw / 2, by + bh / 2, 5)
    page.arrow(bx + bw / 2, by + bh / 2, bx + bw / 2 + 70, by + bh / 2, 0.8, GREY)
    page.text(bx + bw / 2 + 74, by + bh / 2 + 3, "X", 8, True, colour=GREY)
    page.arrow(bx + bw / 2, by + bh / 2, bx + bw / 2, by + bh / 2 + 36, 0.8, GREY)
    page.text(bx + bw / 2 + 5, by + bh / 2 + 35, "Z", 8, True, colour=GREY)
    page.text(x + 8, y + 14, "Inertial measurement unit", 8, True, colour=GREY)
    page.text(x + w - 8, y + h - 8, "\u2295 measurement centre", 7.5, anchor="end", colour=RED)


def v2oz_sheet(kind):
    v = V2OZ[kind]
    page = Page(595, 842)
    sheet_frame(page, f"V2OZ - Type {kind}", "Inertial navigation system, GNSS aided", f"QSU-DS-V2OZ-{kind}")
    page.text(40, 142, "Overview", 11, True, colour=NAVY)
    paragraph(page, 40, 160, [
        f"The V2OZ Type {kind} combines an inertial measurement",
        "unit with a two-antenna GNSS receiver. It gives roll,",
        "pitch, heave and true heading for the multibeam head",
        "and positions for the survey. The accuracies below are",
        "one standard deviation, as the TPU calculator uses them.",
        "Heading accuracy improves with a longer antenna baseline.",
    ])
    imu_sketch(page, 350, 132, 205, 118)
    rows = [
        (None, "Attitude"),
        ("Roll accuracy, RTK aided", f"{fmt(v['rtk'])}{DEG}"),
        ("Pitch accuracy, RTK aided", f"{fmt(v['rtk'])}{DEG}"),
        ("Roll and pitch accuracy, DGNSS aided", f"{fmt(v['dgnss'])}{DEG}"),
        ("Heave accuracy", f"{fmt(v['heave'])} m or 5 % of the heave"),
        (None, "Heading"),
        ("Heading accuracy, 2 m antenna separation", f"{fmt(v['heading2'])}{DEG}"),
        ("Heading accuracy, 4 m antenna separation", f"{fmt(v['heading4'])}{DEG}"),
        ("Heading drift without GNSS", f"{v['drift']}{DEG} per hour"),
        (None, "Unit"),
        ("Output rate", f"up to {v['rate']} Hz"),
        ("Position aiding", "RTK or DGNSS"),
        ("Measurement centre", "marked on the housing lid"),
    ]
    bottom = table(page, 40, 278, 515, rows, "Figures")
    paragraph(page, 40, bottom + 22, [
        "Mount the unit close to the sonar head on a rigid plate, its X axis forward. The dimension drawing",
        "gives the housing and the measurement centre for the lever arms of the vessel survey.",
    ], 8.5, 12)
    return page


def title_block(page, lines, number):
    w, h = page.width, page.height
    bw, bh = 236, 58
    x, y = w - 24 - bw, h - 24 - bh
    page.rect(x, y, bw, bh, 1, NAVY, "#fff")
    page.line(x, y + 20, x + bw, y + 20, 0.5, NAVY)
    page.text(x + 6, y + 14, lines[0], 9.5, True, colour=NAVY)
    page.text(x + 6, y + 33, lines[1], 7.5, colour="#222")
    page.text(x + 6, y + 46, f"Drawing {number}  \u00b7  dimensions in mm  \u00b7  not to scale", 7.5, colour="#222")


def legend(page, x, y):
    page.centre_mark(x + 7, y, 5)
    page.text(x + 20, y + 3, "Acoustic centre", 8.5)
    page.reference_mark(x + 7, y + 14, 5)
    page.text(x + 20, y + 22, "Mounting reference point", 8.5)


def acoustic_drawing(key, width, height):
    s = SONARS[key]
    page = Page(width, height)
    page.rect(12, 12, width - 24, height - 24, 1.2, NAVY)
    page.text(30, 44, f"{s['name']} \u2013 acoustic centre", 17, True, colour=NAVY)
    rx_len, rx_w, rx_h = s["rx"]
    tx_len, tx_w = s["tx"]
    ac_x, ac_y, ac_z = s["ac"]
    # View from below on the left part of the page, the side view and the
    # offsets on the right part.
    split = width * (0.55 if width < 700 else 0.58)
    avail = split - 94
    ox = 84 + avail / 2
    scale = avail / rx_len
    oy = 150 + tx_len * scale * 0.5
    rl, rw = rx_len * scale, rx_w * scale
    tl, tw = tx_len * scale, tx_w * scale
    page.text(ox, 82, "VIEW FROM BELOW", 9, True, "middle", GREY)
    page.rect(ox - tw / 2, oy - tl / 2, tw, tl, 1.2, NAVY, "#dbe4f1", 3)
    page.rect(ox - rl / 2, oy - rw / 2, rl, rw, 1.2, NAVY, "#c3d2e8", 3)
    page.line(ox - rl / 2 - 14, oy, ox + rl / 2 + 14, oy, 0.4, GREY, "8,3,2,3")
    page.line(ox, oy - tl / 2 - 14, ox, oy + tl / 2 + 14, 0.4, GREY, "8,3,2,3")
    page.centre_mark(ox, oy)
    page.text(ox + 12, oy - 10, "AC", 8.5, True, colour=RED)
    page.text(ox - rl / 2 + 6, oy + rw / 2 - 5, "Receive array", 7.5, colour=NAVY)
    page.text(ox + tw / 2 + 4, oy - tl / 2 + 12, "Transmit array", 7.5, colour=NAVY)
    page.dimension(ox - rl / 2, oy + rw / 2, ox + rl / 2, oy + rw / 2, f"{rx_len}", -(tl / 2 - rw / 2 + 22))
    page.dimension(ox + rl / 2, oy - rw / 2, ox + rl / 2, oy + rw / 2, f"{rx_w}", 22)
    page.dimension(ox - tw / 2, oy - tl / 2, ox - tw / 2, oy + tl / 2, f"{tx_len}", -(rl / 2 - tw / 2 + 24))
    page.dimension(ox - tw / 2, oy - tl / 2, ox + tw / 2, oy - tl / 2, f"{tx_w}", 16)
    # Axes of the head's frame.
    axx, axy = 34, 130
    page.arrow(axx, axy, axx, axy - 34, 0.9)
    page.text(axx + 4, axy - 30, "X fwd", 7.5)
    page.arrow(axx, axy, axx + 34, axy, 0.9)
    page.text(axx + 30, axy + 11, "Y stbd", 7.5)

    # Side view: mounting plate on top, the head body, the transducer faces at
    # the bottom; the acoustic centre lies on the receive face's centre line.
    right = width - split
    sx, sy = split + (right - 30) / 2, 150
    sscale = min(scale, (right - 120) / rx_len)
    body_w = rx_len * sscale
    body_h = s["height"] * sscale
    plate_w, plate_h = body_w * 0.62, 10
    page.text(sx, sy - 44, "SIDE VIEW, LOOKING FORWARD", 9, True, "middle", GREY)
    top = sy
    page.rect(sx - plate_w / 2, top - plate_h, plate_w, plate_h, 1, NAVY, "#9fb3d1")
    page.rect(sx - body_w / 2, top, body_w, body_h, 1.2, NAVY, "#e4eaf4", 2)
    face = top + body_h
    page.rect(sx - body_w / 2, face - rx_h * sscale * 0.35, body_w, rx_h * sscale * 0.35, 0.8, NAVY, "#c3d2e8")
    page.reference_mark(sx, top - plate_h)
    page.text(sx + 10, top - plate_h - 4, "RP", 8.5, True, colour=NAVY)
    ac_py = top - plate_h + ac_z * sscale
    page.centre_mark(sx, ac_py)
    page.line(sx - body_w / 2 - 12, ac_py, sx + body_w / 2 + 12, ac_py, 0.4, GREY, "8,3,2,3")
    page.dimension(sx + body_w / 2, top - plate_h, sx + body_w / 2, ac_py, f"{ac_z}", 26)
    page.dimension(sx - body_w / 2, top, sx - body_w / 2, face, f"{s['height']}", -26)
    page.dimension(sx - body_w / 2, face, sx + body_w / 2, face, f"{rx_len}", -24)

    # Offsets and beam figures.
    nx, ny = split + 36, face + 70
    page.text(nx, ny, "Acoustic centre (AC) from reference point (RP)", 9, True, colour=NAVY)
    for i, (axis, value, note) in enumerate((("X", ac_x, "forward"), ("Y", ac_y, "starboard"),
                                             ("Z", ac_z, "down"))):
        page.text(nx + 8, ny + 16 + i * 13, f"{axis} = {value} mm", 8.5)
        page.text(nx + 80, ny + 16 + i * 13, f"positive {note}", 8.5, colour=GREY)
    for i, note in enumerate((f"Frequencies {s['fmin']} to {s['fmax']} kHz",
                              f"Beams {fmt(s['along'])}{DEG} along x {fmt(s['across'])}{DEG} across at 400 kHz",
                              f"Maximum sector {s['sector']}{DEG}, maximum altitude {s['altitude']} m")):
        page.text(nx, ny + 66 + i * 12, note, 8, colour="#222")
    legend(page, 30, height - 66)
    title_block(page, (f"{s['name']} acoustic centre", "Multibeam head, receive and transmit arrays"),
                f"QSU-AC-{key}")
    return page


def imu_drawing(width, height):
    page = Page(width, height)
    page.rect(12, 12, width - 24, height - 24, 1.2, NAVY)
    page.text(30, 44, "V2OZ IMU \u2013 dimensions and measurement centre", 17, True, colour=NAVY)
    L, W, H = 204, 184, 152  # housing, mm
    mc = (88, 0, 64)  # measurement centre from the housing's rear face, centre line, lid
    scale = 1.25
    # Top view.
    tx0, ty0 = 90, 150
    tl, tw = L * scale, W * scale
    page.text(tx0 + tl / 2, 84, "TOP VIEW", 9, True, "middle", GREY)
    page.rect(tx0, ty0, tl, tw, 1.2, NAVY, "#e4eaf4", 6)
    for hx, hy in ((12, 12), (L - 12, 12), (12, W - 12), (L - 12, W - 12)):
        page.circle(tx0 + hx * scale, ty0 + hy * scale, 5, 0.8, NAVY, "#fff")
    page.rect(tx0 + tl - 14, ty0 + tw / 2 - 16, 14, 32, 0.8, NAVY, "#9fb3d1")
    page.text(tx0 + tl + 6, ty0 + tw / 2 + 30, "connector", 7.5, colour=NAVY)
    mx, my = tx0 + mc[0] * scale, ty0 + tw / 2
    page.centre_mark(mx, my)
    page.text(mx + 12, my - 10, "MC", 8.5, True, colour=RED)
    page.line(tx0 - 10, my, tx0 + tl + 10, my, 0.4, GREY, "8,3,2,3")
    page.line(mx, ty0 - 10, mx, ty0 + tw + 10, 0.4, GREY, "8,3,2,3")
    page.dimension(tx0, ty0, tx0 + tl, ty0, f"{L}", 26)
    page.dimension(tx0, ty0, tx0, ty0 + tw, f"{W}", -26)
    page.dimension(tx0, ty0 + tw, mx, ty0 + tw, f"{mc[0]}", -22)
    page.dimension(tx0 + 12 * scale, ty0 + tw, tx0 + (L - 12) * scale, ty0 + tw, f"{L - 24}", -44)
    page.arrow(mx, my, mx + 60, my, 1, NAVY)
    page.text(mx + 50, my + 14, "X fwd", 7.5, colour=NAVY)
    page.arrow(mx, my, mx, my + 60, 1, NAVY)
    page.text(mx + 4, my + 70, "Y stbd", 7.5, colour=NAVY)
    # Side view.
    sx0, sy0 = 90 + tl + 90, 150 + tw - H * scale
    page.text(sx0 + tl / 2, 84, "SIDE VIEW", 9, True, "middle", GREY)
    page.rect(sx0, sy0, tl, H * scale, 1.2, NAVY, "#e4eaf4", 4)
    page.rect(sx0 - 8, sy0 + H * scale - 8, tl + 16, 8, 0.9, NAVY, "#9fb3d1")
    page.text(sx0 + tl / 2, sy0 + H * scale + 14, "base plate", 7.5, anchor="middle", colour=NAVY)
    smx, smy = sx0 + mc[0] * scale, sy0 + mc[2] * scale
    page.centre_mark(smx, smy)
    page.line(sx0 - 10, smy, sx0 + tl + 10, smy, 0.4, GREY, "8,3,2,3")
    page.dimension(sx0 + tl, sy0, sx0 + tl, sy0 + H * scale, f"{H}", 30)
    page.dimension(sx0, sy0, sx0, smy, f"{mc[2]}", -26)
    page.dimension(sx0, sy0, smx, sy0, f"{mc[0]}", 22)
    page.arrow(smx, smy, smx, smy + 50, 1, NAVY)
    page.text(smx + 4, smy + 58, "Z down", 7.5, colour=NAVY)
    # Notes.
    ny = 150 + tw + 90
    page.text(30, ny, "Measurement centre (MC) from the housing's rear face and lid", 9.5, True, colour=NAVY)
    page.text(38, ny + 17, f"X = {mc[0]} mm forward of the rear face, Y = {mc[1]} mm (on the centre line), "
                           f"Z = {mc[2]} mm below the lid", 9)
    page.text(38, ny + 31, "Four M8 mounting holes, 12 mm from each edge; mass 4.5 kg", 9)
    page.text(38, ny + 45, f"Types I, II and III share the housing: roll and pitch accuracy {fmt(V2OZ['I']['rtk'])}"
                           f"{DEG}, {fmt(V2OZ['II']['rtk'])}{DEG} and {fmt(V2OZ['III']['rtk'])}{DEG} with RTK aiding",
              9)
    page.centre_mark(37, height - 66, 5)
    page.text(50, height - 63, "Measurement centre", 8.5)
    page.reference_mark(37, height - 52, 5)
    page.text(50, height - 44, "Housing reference (rear face, lid)", 8.5)
    title_block(page, ("V2OZ IMU dimensions", "Inertial measurement unit housing"), "QSU-IMU-01")
    return page


# File name and page of every document; the program embeds them by these names.
DOCUMENTS = {
    "Zirur_2020_specification": lambda: sonar_sheet("2020"),
    "Zedav_2022_specification": lambda: sonar_sheet("2022"),
    "Vadid_2024_specification": lambda: sonar_sheet("2024"),
    "Duziv_2026_specification": lambda: sonar_sheet("2026"),
    "V2OZ_Type_I_specification": lambda: v2oz_sheet("I"),
    "V2OZ_Type_II_specification": lambda: v2oz_sheet("II"),
    "V2OZ_Type_III_specification": lambda: v2oz_sheet("III"),
    # Page sizes fit the windows that show them unscaled.
    "Zirur_2020_acoustic_centre": lambda: acoustic_drawing("2020", 600, 490),
    "Zedav_2022_acoustic_centre": lambda: acoustic_drawing("2022", 760, 600),
    "Vadid_2024_acoustic_centre": lambda: acoustic_drawing("2024", 760, 600),
    "Duziv_2026_acoustic_centre": lambda: acoustic_drawing("2026", 842, 595),
    "V2OZ_IMU_dimensions": lambda: imu_drawing(760, 600),
}


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    rsvg = sys.argv[2] if len(sys.argv) > 2 else "rsvg-convert"
    os.makedirs(out, exist_ok=True)
    for name, make in DOCUMENTS.items():
        svg_path = os.path.join(out, name + ".svg")
        pdf_path = os.path.join(out, name + ".pdf")
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(make().svg())
        subprocess.run([rsvg, "-f", "pdf", "-o", pdf_path, svg_path], check=True)


if __name__ == "__main__":
    main()
