#!/usr/bin/env python3
"""Regenerates the program's own pictures from scratch.

Everything here is original artwork made by code: the seabed point cloud is a
synthetic terrain rendered dot by dot, and the emblem, icon, arrow and header
logo are hand-written SVG.  Nothing is downloaded.

Needs Python 3 (standard library only), ImageMagick's `convert` and
`rsvg-convert` (Debian package librsvg2-bin) for turning SVG into PNG.

    python3 scripts/make_pictures.py            # writes every picture
    python3 scripts/make_pictures.py seabed     # only the named ones

Outputs:
    resources/seabed.png      main window background (693 x 428)
    resources/emblem.svg      publisher emblem (sextant over waves)
    resources/logo.jpg        About box logo (510 x 376)
    resources/arrow.png       "Start Here" pointer (40 x 24)
    resources/sonar_logo.png  coverage window header (260 x 60)
    resources/gyrosphere.svg  gyro speed-error window, the gyrosphere (132 x 288)
    resources/course_error.svg  gyro speed-error window, the offset at a range (530 x 128)
    resources/roadworks.png   network tester's road-works sign (40 x 38)
    packaging/quillmar.svg    program icon (the build renders its PNG sizes)
"""

import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "resources")
PKG = os.path.join(ROOT, "packaging")

NAVY = "#14305e"
NAVY_DARK = "#0c1f40"
BRASS = "#c99a2e"
BRASS_LIGHT = "#f0cf6e"
SEA_BLUE = "#1f74d0"
INK = "#101418"

# Keeps PNG files free of timestamps so regenerating gives identical bytes.
PNG_CLEAN = ["-strip", "-define", "png:exclude-chunks=date,time,tEXt,zTXt,iTXt"]


# --------------------------------------------------------------------------
# tools


def run(*cmd):
    subprocess.run(list(cmd), check=True)


def need(tool, package):
    if shutil.which(tool) is None:
        sys.exit(f"make_pictures: '{tool}' is missing (Debian package {package})")


def svg_to_png(svg_text, png_path, width, height):
    """Renders SVG text to a PNG of the given size, keeping transparency."""
    need("rsvg-convert", "librsvg2-bin")
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.svg")
        raw = os.path.join(tmp, "raw.png")
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg_text)
        run("rsvg-convert", "-w", str(width), "-h", str(height), "-o", raw, src)
        run("convert", raw, *PNG_CLEAN, png_path)


def f2(v):
    """A coordinate for SVG, short and stable."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def lerp(a, b, t):
    return a + (b - a) * t


def smoothstep(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


# --------------------------------------------------------------------------
# seabed.png: a synthetic multibeam survey of a shelf edge cut by canyons

SB_W, SB_H = 693, 428
SS = 2  # supersampling factor of the dot renderer


class ValueNoise:
    """Smooth 2-D value noise with a fixed seed (repeatable output)."""

    def __init__(self, seed, size=256):
        rnd = random.Random(seed)
        self.size = size
        self.grid = [[rnd.random() * 2 - 1 for _ in range(size)] for _ in range(size)]

    def __call__(self, x, y):
        n = self.size
        ix, iy = math.floor(x), math.floor(y)
        fx, fy = x - ix, y - iy
        ix %= n
        iy %= n
        jx, jy = (ix + 1) % n, (iy + 1) % n
        g = self.grid
        sx = fx * fx * (3 - 2 * fx)
        sy = fy * fy * (3 - 2 * fy)
        a = g[iy][ix] + (g[iy][jx] - g[iy][ix]) * sx
        b = g[jy][ix] + (g[jy][jx] - g[jy][ix]) * sx
        return a + (b - a) * sy

    def fbm(self, x, y, octaves, gain=0.5):
        amp, tot, norm = 1.0, 0.0, 0.0
        for i in range(octaves):
            tot += amp * self(x, y)
            norm += amp
            x, y = x * 2.03 + 17.1 * i, y * 2.03 - 9.7 * i
            amp *= gain
        return tot / norm


def seabed_depth_grid():
    """Depth in metres (positive down) for every pixel of the picture."""
    n1 = ValueNoise(11)
    n2 = ValueNoise(23)
    n3 = ValueNoise(37)
    rnd = random.Random(5)
    # Canyons and gullies: a centre line x(v) meanders down the slope.
    # (x at top, meander amplitude, phase, depth, width, head v)
    canyons = [
        (62, 20, 0.3, 150, 17, 0.16),
        (200, 26, 1.9, 120, 14, 0.20),
        (338, 16, 4.1, 175, 19, 0.15),
        (478, 24, 2.6, 135, 15, 0.19),
        (618, 22, 5.2, 160, 18, 0.17),
    ]
    for _ in range(14):
        canyons.append((rnd.uniform(0, SB_W), rnd.uniform(6, 14), rnd.uniform(0, 6.3),
                        rnd.uniform(35, 70), rnd.uniform(5, 8), rnd.uniform(0.26, 0.42)))
    seamounts = [(612, 372, 34, 190), (96, 396, 26, 120), (300, 410, 14, 55)]  # x, y, radius, height
    pocks = [(rnd.uniform(20, SB_W - 20), rnd.uniform(SB_H * 0.78, SB_H - 5), rnd.uniform(2.5, 5))
             for _ in range(30)]
    grid = []
    for y in range(SB_H):
        v = y / SB_H
        row = []
        for x in range(SB_W):
            u = x / SB_W
            warp = 0.07 * n1.fbm(u * 3.0, v * 3.0 + 5, 3)
            vv = v + warp
            # shelf (20 m) - slope - basin (~520 m)
            d = 18 + 60 * vv + 440 * smoothstep(0.28, 0.95, vv) ** 1.15
            down = smoothstep(0.18, 0.62, vv)
            for cx, amp, ph, depth, wid, head in canyons:
                xc = cx + amp * math.sin(ph + v * 7.0) + 10 * n2(v * 4 + cx, 3.3)
                w = wid * (0.55 + 0.9 * v)
                t = (x - xc) / w
                if -3.5 < t < 3.5:
                    k = smoothstep(head, head + 0.3, vv) * (1.0 - 0.35 * v)
                    if k > 0:
                        # V-shaped floor, rounded at the thalweg
                        d += depth * k * math.exp(-abs(t) ** 1.4)
                        d -= 0.08 * depth * k * math.exp(-((abs(t) - 1.9) ** 2) * 2.5)
            # rough terrain, rougher on the slope
            d += (4 + 36 * down) * n3.fbm(u * 13, v * 9, 6, 0.58)
            # ridged noise gives sharp spurs between the gullies
            r = 1.0 - abs(n2.fbm(u * 6 + 3, v * 5, 4))
            d -= 26 * down * (1.0 - down * 0.4) * r ** 3
            # rock outcrops and sand waves on the shelf
            shelf = 1.0 - smoothstep(0.14, 0.32, vv)
            if shelf > 0:
                ph = (x * 0.55 + y * 0.3) / 6.0 + 2.5 * n1(u * 6, v * 6)
                d += shelf * 2.4 * (0.5 + 0.5 * n3(u * 4, v * 4)) * math.sin(ph)
                o = n1.fbm(u * 14 + 40, v * 10, 3)
                if o > 0.18:
                    d -= shelf * 14 * (o - 0.18) * (1.2 + n3(u * 40, v * 30))
            row.append(d)
        grid.append(row)
    for px, py, r, h in seamounts:
        for y in range(max(0, int(py - 3 * r)), min(SB_H, int(py + 3 * r) + 1)):
            row = grid[y]
            for x in range(max(0, int(px - 3 * r)), min(SB_W, int(px + 3 * r) + 1)):
                q = math.hypot(x - px, y - py) / r
                ang = math.atan2(y - py, x - px)
                rough = 1.0 + 0.18 * n3(math.cos(ang) * 2 + px, math.sin(ang) * 2 + q)
                row[x] -= h * math.exp(-(q * rough) ** 2 * 1.1)
    for px, py, r in pocks:  # pockmarks in the basin
        for y in range(max(0, int(py - 3 * r)), min(SB_H, int(py + 3 * r) + 1)):
            for x in range(max(0, int(px - 3 * r)), min(SB_W, int(px + 3 * r) + 1)):
                q = ((x - px) ** 2 + (y - py) ** 2) / (r * r)
                grid[y][x] += 7 * math.exp(-q)
    return grid


DEPTH_STOPS = [  # (0 shallow .. 1 deep, colour)
    (0.00, (255, 236, 70)),
    (0.16, (200, 228, 52)),
    (0.33, (78, 200, 88)),
    (0.50, (36, 196, 180)),
    (0.68, (34, 138, 226)),
    (0.85, (30, 72, 200)),
    (1.00, (26, 34, 142)),
]


def depth_colour(t):
    t = min(1.0, max(0.0, t))
    for (t0, c0), (t1, c1) in zip(DEPTH_STOPS, DEPTH_STOPS[1:]):
        if t <= t1:
            k = (t - t0) / (t1 - t0)
            return tuple(lerp(a, b, k) for a, b in zip(c0, c1))
    return DEPTH_STOPS[-1][1]


def make_seabed(out):
    grid = seabed_depth_grid()

    def depth_at(x, y):
        x = min(SB_W - 1.001, max(0.0, x))
        y = min(SB_H - 1.001, max(0.0, y))
        ix, iy = int(x), int(y)
        fx, fy = x - ix, y - iy
        r0, r1 = grid[iy], grid[iy + 1]
        a = r0[ix] + (r0[ix + 1] - r0[ix]) * fx
        b = r1[ix] + (r1[ix + 1] - r1[ix]) * fx
        return a + (b - a) * fy

    # hill shading, light from the north-west, strong vertical exaggeration
    lx, ly, lz = -0.55, -0.55, 0.63
    ln = math.sqrt(lx * lx + ly * ly + lz * lz)
    lx, ly, lz = lx / ln, ly / ln, lz / ln

    def shade_at(x, y):
        e = 0.30  # metres of depth per pixel are exaggerated by 1/e
        gx = (depth_at(x + 1, y) - depth_at(x - 1, y)) * 0.5 * e
        gy = (depth_at(x, y + 1) - depth_at(x, y - 1)) * 0.5 * e
        # surface is height = -depth, so its normal is (gx, gy, 1)
        nl = math.sqrt(gx * gx + gy * gy + 1)
        lam = (gx * lx + gy * ly + lz) / nl
        return max(0.0, lam)

    # readability: the title, emblem and subtitle sit over the picture
    def calm(x, y):
        """0 outside, up to 1 inside the areas that text and emblem cover."""
        def box(x0, y0, x1, y1, soft):
            dx = max(x0 - x, 0, x - x1)
            dy = max(y0 - y, 0, y - y1)
            return 1.0 - smoothstep(0, soft, math.hypot(dx, dy))
        return max(box(120, 58, 570, 108, 35), box(200, 150, 490, 262, 60) * 0.85)

    W, H = SB_W * SS, SB_H * SS
    bg = []
    for y in range(H):
        v = y / H
        top = (10, 18, 34)
        bot = (4, 8, 20)
        bg.append([lerp(a, b, v) for a, b in zip(top, bot)])
    img = [[list(bg[y]) for _ in range(W)] for y in range(H)]

    def dot(cx, cy, col, radius, alpha):
        """Antialiased round dot, coordinates in supersampled pixels."""
        x0, x1 = int(cx - radius - 1), int(cx + radius + 1)
        y0, y1 = int(cy - radius - 1), int(cy + radius + 1)
        for yy in range(max(0, y0), min(H, y1 + 1)):
            row = img[yy]
            dy = yy + 0.5 - cy
            for xx in range(max(0, x0), min(W, x1 + 1)):
                dx = xx + 0.5 - cx
                cov = radius + 0.5 - math.sqrt(dx * dx + dy * dy)
                if cov <= 0:
                    continue
                a = alpha * min(1.0, cov)
                p = row[xx]
                p[0] += (col[0] - p[0]) * a
                p[1] += (col[1] - p[1]) * a
                p[2] += (col[2] - p[2]) * a

    rnd = random.Random(2024)
    noise = ValueNoise(71)
    # Survey lines run along the slope (left-right), one swath each, in
    # equidistant beam mode.  Swath width grows with depth as a multibeam's
    # footprint does, so the deep part is sparser and shows its dots.
    lines = []  # (centre y, half swath width, heading)
    yc = -4.0
    while yc < SB_H + 40:
        d = depth_at(SB_W / 2, min(SB_H - 1, max(0, yc)))
        half = 15 + 0.085 * d
        lines.append((yc, half, rnd.uniform(-0.012, 0.012)))
        yc += half * 1.6

    def track(li, x):
        if li < 0:
            return -1e9
        if li >= len(lines):
            return 1e9
        yc, _, heading = lines[li]
        return yc + heading * (x - SB_W / 2) + 3.0 * noise(x / 110.0, li * 7.3)

    for li, (yc, half, heading) in enumerate(lines):
        x_start = rnd.uniform(-4, 26) if li % 3 else rnd.uniform(-4, 6)
        x_end = SB_W - (rnd.uniform(-4, 30) if li % 4 else rnd.uniform(-4, 6))
        spacing = 1.15 + 0.02 * half
        x = x_start
        while x < x_end:
            ty = track(li, x)
            # processed mosaic: each swath is trimmed where its neighbour's
            # track is nearer, along a slightly ragged seam
            lo = (ty + track(li - 1, x)) / 2 + 1.2 * noise(x / 9.0, li * 11.0)
            hi = (ty + track(li + 1, x)) / 2 + 1.2 * noise(x / 9.0, li * 11.0 + 11.0)
            yaw = 0.06 * noise(x / 30.0, li * 3.1 + 50)
            hw = half * 1.25
            beams = int(2 * hw / spacing)
            for b in range(beams):
                q = -1.0 + 2.0 * (b + 0.5 + rnd.uniform(-0.22, 0.22)) / beams
                off = hw * q
                py = ty + off * math.cos(yaw)
                if py < lo or py > hi or py < -2 or py > SB_H + 2:
                    continue
                px = x + off * math.sin(yaw) + spacing * rnd.uniform(-0.18, 0.18)
                if px < -2 or px > SB_W + 2:
                    continue
                outer = min(1.0, abs(q))
                dep = depth_at(px, py) + rnd.gauss(0, 0.3 + 0.04 * half * outer ** 3)
                t = min(1.0, max(0.0, (dep - 15) / 560.0)) ** 0.85
                col = depth_colour(t)
                sh = shade_at(px, py)
                c = calm(px, py)
                # flatter shading and a pale wash where text goes
                s = lerp(0.30 + 1.05 * sh, 0.66 + 0.5 * sh, c)
                wash = 0.36 * c
                col = tuple(min(255.0, lerp(ch * s * 1.12, 240, wash)) for ch in col)
                dot(px * SS, py * SS, col, 0.49 * spacing * SS, 0.95)
            x += spacing * (0.93 + rnd.random() * 0.14)
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, "seabed.ppm")
        with open(ppm, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (W, H))
            buf = bytearray()
            for row in img:
                for p in row:
                    buf += bytes((int(p[0] + 0.5), int(p[1] + 0.5), int(p[2] + 0.5)))
            f.write(buf)
        # a 256-colour palette keeps the file small; the dots hide banding
        run("convert", ppm, "-filter", "Box", "-resize", f"{SB_W}x{SB_H}!",
            "-dither", "None", "-colors", "256", *PNG_CLEAN, "png8:" + out)


# --------------------------------------------------------------------------
# emblem.svg: a sextant above blue and black waves


def polar(cx, cy, r, deg):
    """Point at angle deg measured from straight down, positive to the right."""
    a = math.radians(deg)
    return cx + r * math.sin(a), cy + r * math.cos(a)


def annulus_sector(cx, cy, r0, r1, a0, a1):
    p0 = polar(cx, cy, r1, a0)
    p1 = polar(cx, cy, r1, a1)
    p2 = polar(cx, cy, r0, a1)
    p3 = polar(cx, cy, r0, a0)
    return (f"M{f2(p0[0])} {f2(p0[1])}A{f2(r1)} {f2(r1)} 0 0 0 {f2(p1[0])} {f2(p1[1])}"
            f"L{f2(p2[0])} {f2(p2[1])}A{f2(r0)} {f2(r0)} 0 0 1 {f2(p3[0])} {f2(p3[1])}Z")


def wave_path(x0, x1, y0, amp, wavelength, thick, phase=0.0, step=2.0):
    """A wave band that is thick in the middle and tapers to points."""
    top, bot = [], []
    n = int((x1 - x0) / step)
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        s = (x - x0) / (x1 - x0)
        t = thick * math.sin(math.pi * s) ** 0.7
        # a wave with sharper crests than troughs
        th = 2 * math.pi * (x - x0) / wavelength + phase
        y = y0 - amp * (math.sin(th) + 0.22 * math.sin(2 * th - 1.2))
        top.append((x, y - t / 2))
        bot.append((x, y + t / 2))
    pts = top + bot[::-1]
    d = "M" + " L".join(f"{f2(x)} {f2(y)}" for x, y in pts) + "Z"
    return d


def sextant_svg(cx, cy, R, index_deg=11.0, defs_id="e"):
    """SVG elements of a sextant whose pivot is at (cx, cy), arc radius R."""
    half = 31.0  # the frame spans 62 degrees
    out = []
    limb_in, limb_out = R * 0.84, R
    # frame: two arms, a brace arc and a centre spoke, drawn as strokes
    la = polar(cx, cy, limb_in + 2, -half)
    ra = polar(cx, cy, limb_in + 2, half)
    brace_r = R * 0.52
    b0 = polar(cx, cy, brace_r, -half)
    b1 = polar(cx, cy, brace_r, half)
    sp0 = polar(cx, cy, brace_r, 0)
    sp1 = polar(cx, cy, limb_in, 0)
    # decorative lattice between brace and limb
    lat = []
    for a in (-half * 0.5, half * 0.5):
        q0 = polar(cx, cy, brace_r, a * 2)
        q1 = polar(cx, cy, limb_in, a * 0.0)
        q2 = polar(cx, cy, limb_in, a * 2)
        q3 = polar(cx, cy, brace_r, 0)
        lat.append(f"M{f2(q0[0])} {f2(q0[1])}L{f2(q1[0])} {f2(q1[1])}")
        lat.append(f"M{f2(q3[0])} {f2(q3[1])}L{f2(q2[0])} {f2(q2[1])}")
    out.append(f'<g fill="none" stroke="{NAVY}" stroke-linecap="round" stroke-linejoin="round">')
    out.append(f'<path d="M{f2(la[0])} {f2(la[1])}L{f2(cx)} {f2(cy)}L{f2(ra[0])} {f2(ra[1])}" stroke-width="7"/>')
    out.append(f'<path d="M{f2(b0[0])} {f2(b0[1])}A{f2(brace_r)} {f2(brace_r)} 0 0 0 {f2(b1[0])} {f2(b1[1])}" stroke-width="4.2"/>')
    out.append(f'<path d="{"".join(lat)}" stroke-width="2.6"/>')
    out.append(f'<path d="M{f2(sp0[0])} {f2(sp0[1])}L{f2(sp1[0])} {f2(sp1[1])}" stroke-width="3"/>')
    out.append("</g>")
    # the limb: a brass band with a navy rim and a graduated scale
    out.append(f'<path d="{annulus_sector(cx, cy, limb_in, limb_out, -half - 1.5, half + 1.5)}" '
               f'fill="url(#{defs_id}brass)" stroke="{NAVY}" stroke-width="2.2" stroke-linejoin="round"/>')
    ticks = []
    for i in range(0, 121):
        # the scale reads 0..120 over 60 degrees of arc, 0 at the right
        deg = half - 1.0 - (2 * half - 2.0) * i / 120.0
        if i % 10 == 0:
            r0 = limb_in + (limb_out - limb_in) * 0.2
        elif i % 5 == 0:
            r0 = limb_in + (limb_out - limb_in) * 0.45
        else:
            r0 = limb_in + (limb_out - limb_in) * 0.62
        p0 = polar(cx, cy, r0, deg)
        p1 = polar(cx, cy, limb_out - 1.2, deg)
        ticks.append(f"M{f2(p0[0])} {f2(p0[1])}L{f2(p1[0])} {f2(p1[1])}")
    out.append(f'<path d="{"".join(ticks)}" stroke="{NAVY_DARK}" stroke-width="0.7" fill="none"/>')
    # index arm: a tapered bar from the pivot past the limb
    a = math.radians(index_deg)
    ux, uy = math.sin(a), math.cos(a)  # along the arm
    nx, ny = uy, -ux  # across the arm
    L = R + 7
    w0, w1 = 5.0, 3.2
    arm = [(cx + nx * w0, cy + ny * w0), (cx + ux * L + nx * w1, cy + uy * L + ny * w1),
           (cx + ux * L - nx * w1, cy + uy * L - ny * w1), (cx - nx * w0, cy - ny * w0)]
    out.append('<path d="M' + " L".join(f"{f2(x)} {f2(y)}" for x, y in arm) +
               f'Z" fill="{NAVY}" stroke="{NAVY_DARK}" stroke-width="1" stroke-linejoin="round"/>')
    # vernier window on the limb, and the micrometer drum beside it
    vx, vy = cx + ux * (limb_in + (limb_out - limb_in) / 2), cy + uy * (limb_in + (limb_out - limb_in) / 2)
    out.append(f'<g transform="translate({f2(vx)} {f2(vy)}) rotate({f2(-index_deg)})">'
               f'<rect x="-9" y="-7.5" width="18" height="15" rx="2" fill="{NAVY}"/>'
               f'<rect x="-5.5" y="-4.5" width="11" height="6" rx="1" fill="{BRASS_LIGHT}"/>'
               '</g>')
    # micrometer drum on a short stalk beside the end of the arm
    ex, ey = cx + ux * (L - 1) - nx * 9.5, cy + uy * (L - 1) - ny * 9.5
    cl0 = (cx + ux * (L - 3), cy + uy * (L - 3))
    out.append(f'<path d="M{f2(cl0[0])} {f2(cl0[1])}L{f2(ex)} {f2(ey)}" stroke="{NAVY}" stroke-width="3.4" stroke-linecap="round"/>')
    out.append(f'<circle cx="{f2(ex)}" cy="{f2(ey)}" r="5.6" fill="{BRASS}" stroke="{NAVY_DARK}" stroke-width="1.5"/>')
    out.append(f'<circle cx="{f2(ex)}" cy="{f2(ey)}" r="2" fill="{NAVY}"/>')
    # index mirror standing on the pivot, turned with the arm
    out.append(f'<g transform="translate({f2(cx)} {f2(cy)}) rotate({f2(-index_deg)})">'
               f'<rect x="-8" y="-25" width="16" height="26" rx="1.6" fill="{NAVY}"/>'
               f'<rect x="-5" y="-22" width="10" height="19" rx="0.8" fill="url(#{defs_id}glass)"/>'
               f'<path d="M-3.2 -8L2.4 -19" stroke="#ffffff" stroke-width="1.3" stroke-linecap="round" opacity="0.85"/>'
               '</g>')
    out.append(f'<circle cx="{f2(cx)}" cy="{f2(cy)}" r="5" fill="{BRASS}" stroke="{NAVY_DARK}" stroke-width="1.6"/>')
    # horizon glass on the left arm: silvered half and clear half
    hg = polar(cx, cy, R * 0.40, -half)
    out.append(f'<g transform="translate({f2(hg[0] - 4)} {f2(hg[1])})">'
               f'<rect x="-8" y="-12" width="16" height="22" rx="1.6" fill="{NAVY}"/>'
               f'<rect x="-5.5" y="-9.5" width="5.5" height="17" fill="url(#{defs_id}glass)"/>'
               f'<rect x="0" y="-9.5" width="5.5" height="17" fill="#eef7fb" opacity="0.55"/>'
               '</g>')
    # telescope: a tube on the right arm aimed at the horizon glass
    ty = hg[1] - 1
    t0 = hg[0] + 9
    t1 = cx + 52
    out.append(f'<g stroke="{NAVY_DARK}" stroke-width="1.1" stroke-linejoin="round">'
               f'<rect x="{f2(t0)}" y="{f2(ty - 6.5)}" width="{f2(t1 - t0)}" height="13" rx="2" fill="url(#{defs_id}tube)"/>'
               f'<rect x="{f2(t0 - 2)}" y="{f2(ty - 8)}" width="7" height="16" rx="1.5" fill="{NAVY}"/>'
               f'<rect x="{f2(t1 - 3)}" y="{f2(ty - 5)}" width="14" height="10" rx="1.5" fill="{NAVY}"/>'
               f'<rect x="{f2(t1 + 11)}" y="{f2(ty - 6.5)}" width="4" height="13" rx="1.2" fill="{BRASS}"/>'
               '</g>')
    # telescope bracket down to the right arm
    br = polar(cx, cy, R * 0.40, half)
    out.append(f'<path d="M{f2(br[0] - 3)} {f2(br[1])}L{f2(br[0] - 3)} {f2(ty + 6)}M{f2(br[0] + 6)} {f2(br[1] + 4)}L{f2(br[0] + 6)} {f2(ty + 6)}" '
               f'stroke="{NAVY}" stroke-width="3" stroke-linecap="round"/>')
    out.append(f'<path d="M{f2(t0 + 12)} {f2(ty - 3.5)}L{f2(t1 - 8)} {f2(ty - 3.5)}" stroke="#ffffff" '
               'stroke-width="1.2" stroke-linecap="round" opacity="0.5"/>')
    return "\n".join(out)


def svg_defs(p="e"):
    return (f'<defs>'
            f'<linearGradient id="{p}brass" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{BRASS_LIGHT}"/><stop offset="1" stop-color="{BRASS}"/></linearGradient>'
            f'<linearGradient id="{p}glass" x1="0" y1="0" x2="1" y2="1">'
            f'<stop offset="0" stop-color="#dff3ff"/><stop offset="0.55" stop-color="#8fc4ea"/>'
            f'<stop offset="1" stop-color="#3f7fb8"/></linearGradient>'
            f'<linearGradient id="{p}tube" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#3f67a3"/><stop offset="0.45" stop-color="{NAVY}"/>'
            f'<stop offset="1" stop-color="{NAVY_DARK}"/></linearGradient>'
            f'</defs>')


def waves_svg(x0, x1, y, scale=1.0):
    w = []
    w.append(f'<path d="{wave_path(x0, x1, y, 5.5 * scale, 68 * scale, 6.0 * scale, 0.6)}" fill="{SEA_BLUE}"/>')
    w.append(f'<path d="{wave_path(x0 + 28 * scale, x1 - 28 * scale, y + 11 * scale, 4.5 * scale, 68 * scale, 4.6 * scale, 1.5)}" fill="{INK}"/>')
    w.append(f'<path d="{wave_path(x0 + 70 * scale, x1 - 70 * scale, y + 20.5 * scale, 3.5 * scale, 68 * scale, 3.2 * scale, 2.4)}" fill="#4aa3e8"/>')
    return "\n".join(w)


def emblem_svg():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="449" height="185" viewBox="0 0 449 185">\n'
            '<title>Quillmar emblem</title>\n'
            + svg_defs("e") + "\n"
            + sextant_svg(224.5, 28, 104) + "\n"
            + waves_svg(22, 427, 157) + "\n</svg>\n")


def make_emblem(out):
    with open(out, "w", encoding="utf-8") as f:
        f.write(emblem_svg())


# --------------------------------------------------------------------------
# logo.jpg: emblem and name on a light card


def make_logo(out):
    W, H = 510, 376
    svg = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
           + svg_defs("l") +
           '<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#e4eef7"/></linearGradient></defs>\n'
           f'<rect width="{W}" height="{H}" fill="url(#bg)"/>\n'
           # the sextant a little larger than in the emblem, the waves wider
           '<g transform="translate(258 16) scale(1.3) translate(-224.5 -3)">\n'
           + sextant_svg(224.5, 28, 104, defs_id="l") + "\n</g>\n"
           + waves_svg(38, 472, 222, 1.05) + "\n"
           f'<text x="{W / 2}" y="318" text-anchor="middle" font-family="DejaVu Serif" font-weight="bold" '
           f'font-size="62" letter-spacing="3" fill="{NAVY}">Quillmar</text>\n'
           f'<path d="M120 340H390" stroke="{BRASS}" stroke-width="2"/>\n'
           '</svg>\n')
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "logo.png")
        svg_to_png(svg, png, W, H)
        run("convert", png, "-background", "white", "-flatten", "-strip",
            "-quality", "92", "-sampling-factor", "1x1", out)


# --------------------------------------------------------------------------
# quillmar.svg / quillmar.png: program icon, a swath fan under a survey boat


def icon_svg():
    cx, cy = 128, 86  # transducer under the hull
    beams = []
    n = 11
    half = 41
    seabed_y = lambda x: 200 + 10 * math.sin((x - 30) / 34.0) + 4 * math.sin(x / 11.0)
    hits = []
    for i in range(n):
        a = -half + 2 * half * i / (n - 1)
        ux, uy = math.sin(math.radians(a)), math.cos(math.radians(a))
        # march down the beam to where it meets the seabed
        t = 0.0
        while cy + uy * t < seabed_y(cx + ux * t):
            t += 0.5
        hits.append((cx + ux * t, cy + uy * t))
    fan = "M{} {}".format(cx, cy) + "".join(f"L{f2(x)} {f2(y)}" for x, y in hits) + "Z"
    for x, y in hits:
        beams.append(f"M{cx} {cy}L{f2(x)} {f2(y)}")
    # seabed profile as a band coloured by depth
    sb = []
    for x in range(24, 233, 4):
        sb.append((x, seabed_y(x)))
    prof = "M" + " L".join(f"{f2(x)} {f2(y)}" for x, y in sb)
    dots = []
    for (x, y) in hits:
        dots.append(f'<circle cx="{f2(x)}" cy="{f2(y)}" r="5" fill="#fff6a8" stroke="#0b1c3a" stroke-width="1.5"/>')
    wave = wave_path(26, 230, 80, 4.0, 52, 7.0, 0.9)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
            '<title>Quillmar Survey Utilities</title>\n'
            '<defs>\n'
            '<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#2a6fc0"/><stop offset="0.32" stop-color="#15427f"/>'
            '<stop offset="1" stop-color="#0a1d3f"/></linearGradient>\n'
            '<linearGradient id="fan" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#b4f6ff" stop-opacity="0.85"/>'
            '<stop offset="1" stop-color="#38c6e8" stop-opacity="0.3"/></linearGradient>\n'
            '<linearGradient id="depth" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#ffe75a"/><stop offset="0.35" stop-color="#5fd05a"/>'
            '<stop offset="0.65" stop-color="#27c4d0"/><stop offset="1" stop-color="#3f7bf0"/></linearGradient>\n'
            '</defs>\n'
            '<rect x="8" y="8" width="240" height="240" rx="44" fill="url(#bg)"/>\n'
            '<rect x="8.75" y="8.75" width="238.5" height="238.5" rx="43.25" fill="none" stroke="#ffffff" stroke-opacity="0.22" stroke-width="1.5"/>\n'
            f'<path d="{fan}" fill="url(#fan)"/>\n'
            f'<path d="{"".join(beams)}" stroke="#d8fbff" stroke-width="1.6" stroke-opacity="0.8" fill="none"/>\n'
            f'<path d="{prof}" stroke="url(#depth)" stroke-width="9" fill="none" stroke-linecap="round" stroke-linejoin="round"/>\n'
            + "\n".join(dots) + "\n"
            f'<path d="{wave}" fill="#bfe9ff"/>\n'
            # survey boat: hull and wheelhouse
            '<path d="M92 72H166L156 88H102Z" fill="#ffffff" stroke="#0b1c3a" stroke-width="2.5" stroke-linejoin="round"/>\n'
            '<path d="M108 72V56H140L148 72" fill="#ffffff" stroke="#0b1c3a" stroke-width="2.5" stroke-linejoin="round"/>\n'
            '<rect x="113" y="60" width="9" height="7" rx="1" fill="#2a6fc0"/>\n'
            '<rect x="126" y="60" width="9" height="7" rx="1" fill="#2a6fc0"/>\n'
            '<path d="M124 56V40" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>\n'
            '<path d="M117 41A7 7 0 0 1 131 41Z" fill="#ffffff" stroke="#0b1c3a" stroke-width="2" stroke-linejoin="round"/>\n'
            '<path d="M94 78H164" stroke="#e0a526" stroke-width="3"/>\n'
            f'<circle cx="{cx}" cy="{cy + 1}" r="4" fill="#e0a526" stroke="#0b1c3a" stroke-width="1.5"/>\n'
            '</svg>\n')


def make_icon(svg_out):
    with open(svg_out, "w", encoding="utf-8") as f:
        f.write(icon_svg())


# --------------------------------------------------------------------------
# arrow.png: the "Start Here" pointer


def make_arrow(out):
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="40" height="24" viewBox="0 0 40 24">'
           '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#8ef06a"/><stop offset="0.5" stop-color="#3cc23a"/>'
           '<stop offset="1" stop-color="#1f8a2a"/></linearGradient></defs>'
           '<path d="M2.5 8.2H22.5V2.6L37.6 12L22.5 21.4V15.8H2.5Z" fill="url(#g)" '
           'stroke="#145a1d" stroke-width="1.5" stroke-linejoin="round"/>'
           '<path d="M4.5 10H24V6.5" stroke="#ffffff" stroke-opacity="0.55" stroke-width="1.1" fill="none" '
           'stroke-linecap="round" stroke-linejoin="round"/>'
           '</svg>')
    svg_to_png(svg, out, 40, 24)


# --------------------------------------------------------------------------
# sonar_logo.png: coverage window header


def make_sonar_logo(out):
    W, H = 260, 60
    cx, cy = 35, 9
    n = 9
    half = 38
    hits = []
    for i in range(n):
        a = math.radians(-half + 2 * half * i / (n - 1))
        depth = 38 + 3 * math.sin(i * 0.9)
        hits.append((cx + depth * math.tan(a), cy + depth))
    fan = f"M{cx} {cy}" + "".join(f"L{f2(x)} {f2(y)}" for x, y in hits) + "Z"
    rays = "".join(f"M{cx} {cy}L{f2(x)} {f2(y)}" for x, y in hits)
    cols = ["#ffd83a", "#b8dc3c", "#62cc4e", "#2fc48e", "#25bcc8", "#2b9ee0", "#2f78e0", "#2e55c8", "#263a9e"]
    dots = "".join(f'<circle cx="{f2(x)}" cy="{f2(y)}" r="2.6" fill="{c}" stroke="{NAVY_DARK}" stroke-width="0.7"/>'
                   for (x, y), c in zip(hits, cols))
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
           '<defs><linearGradient id="f" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#2f8fe0" stop-opacity="0.55"/>'
           '<stop offset="1" stop-color="#2f8fe0" stop-opacity="0.08"/></linearGradient></defs>'
           f'<path d="{fan}" fill="url(#f)"/>'
           f'<path d="{rays}" stroke="{NAVY}" stroke-width="1" stroke-opacity="0.75" fill="none"/>'
           f'{dots}'
           f'<path d="M{cx - 10} {cy - 3}H{cx + 10}L{cx + 6} {cy + 2}H{cx - 6}Z" fill="{NAVY}"/>'
           f'<text x="77" y="43" font-family="DejaVu Sans" font-weight="bold" font-size="35" '
           f'fill="{NAVY}">V2Idazu</text>'
           '</svg>')
    svg_to_png(svg, out, W, H)


# --------------------------------------------------------------------------
# gyrosphere.svg and course_error.svg: the gyro speed-error window


def gyrosphere_svg():
    """A gyrosphere floating in its bowl, hung from the binnacle's bracket."""
    W, H = 132, 288
    cx, cy, r = 66, 132, 42
    meridians = "".join(
        f'<ellipse cx="{cx}" cy="{cy}" rx="{f2(r * abs(math.cos(math.radians(a))))}" ry="{r}" '
        'fill="none" stroke="#5d6b7a" stroke-width="0.8" stroke-opacity="0.7"/>'
        for a in (20, 55))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
            '<defs>'
            '<radialGradient id="metal" cx="0.36" cy="0.32" r="0.75">'
            '<stop offset="0" stop-color="#ffffff"/><stop offset="0.35" stop-color="#d4dbe3"/>'
            '<stop offset="0.8" stop-color="#8795a5"/><stop offset="1" stop-color="#4b5866"/></radialGradient>'
            '<linearGradient id="bowl" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#9fc8ea" stop-opacity="0.75"/>'
            '<stop offset="0.45" stop-color="#e8f4fd" stop-opacity="0.45"/>'
            '<stop offset="1" stop-color="#6fa3d2" stop-opacity="0.8"/></linearGradient>'
            f'<linearGradient id="brass" x1="0" y1="0" x2="1" y2="0">'
            f'<stop offset="0" stop-color="#8a6418"/><stop offset="0.45" stop-color="{BRASS_LIGHT}"/>'
            f'<stop offset="1" stop-color="{BRASS}"/></linearGradient>'
            '</defs>\n'
            # bracket and suspension rod
            f'<rect x="20" y="6" width="92" height="14" rx="3" fill="{NAVY}"/>\n'
            f'<rect x="62" y="20" width="8" height="40" fill="url(#brass)"/>\n'
            # the bowl of supporting liquid
            f'<path d="M14 52H118V206A18 18 0 0 1 100 224H32A18 18 0 0 1 14 206Z" fill="url(#bowl)" '
            f'stroke="{NAVY_DARK}" stroke-width="2"/>\n'
            f'<rect x="10" y="46" width="112" height="10" rx="3" fill="url(#brass)" stroke="{NAVY_DARK}" '
            'stroke-width="1"/>\n'
            '<path d="M18 96H114" stroke="#ffffff" stroke-opacity="0.7" stroke-width="1.5"/>\n'
            # the sphere: meridians, equatorial band, poles
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#metal)" stroke="#33404d" stroke-width="1.5"/>\n'
            f'{meridians}\n'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{r}" ry="9" fill="none" stroke="{BRASS}" stroke-width="5"/>\n'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{r}" ry="9" fill="none" stroke="{NAVY_DARK}" stroke-width="0.8"/>\n'
            f'<circle cx="{cx}" cy="{cy - r}" r="4" fill="url(#brass)" stroke="{NAVY_DARK}" stroke-width="1"/>\n'
            f'<circle cx="{cx}" cy="{cy + r}" r="4" fill="url(#brass)" stroke="{NAVY_DARK}" stroke-width="1"/>\n'
            # pedestal
            f'<path d="M44 224H88L98 262H34Z" fill="{NAVY}"/>\n'
            f'<rect x="22" y="262" width="88" height="14" rx="3" fill="url(#brass)" stroke="{NAVY_DARK}" '
            'stroke-width="1"/>\n'
            '</svg>\n')


def arrow_head(x, y, deg, colour, size=7):
    """A filled arrow head with its tip at (x, y), pointing deg degrees (0 east, 90 south)."""
    a = math.radians(deg)
    back = [(x - size * math.cos(a + s * 0.4), y - size * math.sin(a + s * 0.4)) for s in (-1, 1)]
    pts = " ".join(f"{f2(px)} {f2(py)}" for px, py in [(x, y)] + back)
    return f'<path d="M{pts}Z" fill="{colour}"/>'


def course_error_svg():
    """The lateral offset h that a course error E makes at a range d."""
    W, H = 530, 128
    sx, sy = 64, 84           # the vessel
    tx = W - 40               # the target, on the true line
    e = math.radians(5)       # the error, exaggerated so it can be seen
    ex, ey = tx, sy - (tx - sx) * math.tan(e)
    arc_r = 220
    ax, ay = sx + arc_r * math.cos(e), sy - arc_r * math.sin(e)
    gx, gy = 20 + 38 * math.sin(e), 52 - 38 * math.cos(e)
    red = "#c62828"
    font = 'font-family="DejaVu Sans" font-size="11"'
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
            '<defs><linearGradient id="sea" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#e6f3fc"/><stop offset="1" stop-color="#b9dcf3"/></linearGradient></defs>\n'
            f'<rect x="1" y="1" width="{W - 2}" height="{H - 2}" rx="6" fill="url(#sea)" stroke="{NAVY}" '
            'stroke-width="1"/>\n'
            # north arrows: true, and as the gyro shows it
            f'<path d="M20 52V18" stroke="{NAVY}" stroke-width="2"/>{arrow_head(20, 12, -90, NAVY)}\n'
            f'<text x="27" y="20" {font} font-weight="bold" fill="{NAVY}">N</text>\n'
            f'<path d="M20 52L{f2(gx)} {f2(gy)}" stroke="{red}" stroke-width="1.5" stroke-dasharray="4 2"/>\n'
            # the true line and the line the error gives
            f'<path d="M{sx} {sy}H{tx}" stroke="{NAVY}" stroke-width="2"/>\n'
            f'<path d="M{sx} {sy}L{f2(ex)} {f2(ey)}" stroke="{red}" stroke-width="2" stroke-dasharray="6 3"/>\n'
            f'<circle cx="{tx}" cy="{sy}" r="4" fill="{NAVY}"/>\n'
            f'<circle cx="{f2(ex)}" cy="{f2(ey)}" r="4" fill="{red}"/>\n'
            # the angle E at the vessel
            f'<path d="M{sx + arc_r} {sy}A{arc_r} {arc_r} 0 0 0 {f2(ax)} {f2(ay)}" fill="none" stroke="{INK}" '
            'stroke-width="1.2"/>\n'
            f'<text x="{f2(sx + (arc_r + 5) * math.cos(e / 2))}" y="{f2(sy - (arc_r + 5) * math.sin(e / 2) + 4)}" '
            f'{font} font-style="italic" fill="{INK}">E</text>\n'
            # the offset h and the range d, with arrow heads at both ends
            f'<path d="M{tx + 16} {sy - 6}V{f2(ey + 6)}" stroke="{INK}" stroke-width="1"/>'
            f'{arrow_head(tx + 16, sy, 90, INK, 6)}{arrow_head(tx + 16, ey, -90, INK, 6)}\n'
            f'<text x="{tx + 21}" y="{f2((sy + ey) / 2 + 4)}" {font} font-style="italic" fill="{INK}">h</text>\n'
            f'<path d="M{sx + 6} {sy + 22}H{tx - 6}" stroke="{INK}" stroke-width="1"/>'
            f'{arrow_head(sx, sy + 22, 180, INK, 6)}{arrow_head(tx, sy + 22, 0, INK, 6)}\n'
            f'<text x="{(sx + tx) / 2 - 3}" y="{sy + 36}" {font} font-style="italic" fill="{INK}">d</text>\n'
            f'<text x="{W // 2 - 30}" y="26" {font} fill="{INK}">h = d \u00b7 sin E</text>\n'
            # the vessel seen from above, heading along the true line
            f'<path d="M{sx - 24} {sy - 7}H{sx + 2}Q{sx + 14} {sy} {sx + 2} {sy + 7}H{sx - 24}Z" fill="#ffffff" '
            f'stroke="{NAVY_DARK}" stroke-width="1.5" stroke-linejoin="round"/>\n'
            f'<rect x="{sx - 16}" y="{sy - 4}" width="10" height="8" rx="1.5" fill="{SEA_BLUE}"/>\n'
            '</svg>\n')


def write_text(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


# --------------------------------------------------------------------------
# roadworks.png: a yellow diamond warning sign, a worker digging beside a heap


def make_roadworks(out):
    W, H = 40, 38
    cx, cy = W / 2, H / 2
    diamond = f"M{cx} 0.8L{W - 0.8} {cy}L{cx} {H - 0.8}L0.8 {cy}Z"
    inner = f"M{cx} 3.6L{W - 3.6} {cy}L{cx} {H - 3.6}L3.6 {cy}Z"
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
           f'<path d="{diamond}" fill="#1b1b1b" stroke="#1b1b1b" stroke-width="1.2" stroke-linejoin="round"/>'
           f'<path d="{inner}" fill="#f7c81e"/>'
           # the worker: head, bent body, legs, arms on the shovel
           f'<circle cx="17.2" cy="11.6" r="1.9" fill="{INK}"/>'
           f'<path d="M16.6 14.2L13.4 20.4" stroke="{INK}" stroke-width="2.6" stroke-linecap="round"/>'
           f'<path d="M13.4 20.4L11.6 25.6M13.4 20.4L16.4 25.4" stroke="{INK}" stroke-width="1.9" '
           'stroke-linecap="round" stroke-linejoin="round"/>'
           f'<path d="M15.8 15.6L20.2 18.6" stroke="{INK}" stroke-width="1.6" stroke-linecap="round"/>'
           f'<path d="M18.2 14.4L23.8 24.2" stroke="{INK}" stroke-width="1.1" stroke-linecap="round"/>'
           f'<path d="M22.6 23.6L25.4 22.8L25.8 25.4Z" fill="{INK}"/>'
           # the heap of earth
           f'<path d="M21.8 27.6Q25.6 21.6 29.4 27.6Z" fill="{INK}"/>'
           f'<path d="M9.6 27.4H30.4" stroke="{INK}" stroke-width="1.1"/>'
           '</svg>')
    svg_to_png(svg, out, W, H)


# --------------------------------------------------------------------------


def main(argv):
    os.makedirs(RES, exist_ok=True)
    os.makedirs(PKG, exist_ok=True)
    need("convert", "imagemagick")
    jobs = {
        "seabed": lambda: make_seabed(os.path.join(RES, "seabed.png")),
        "emblem": lambda: make_emblem(os.path.join(RES, "emblem.svg")),
        "logo": lambda: make_logo(os.path.join(RES, "logo.jpg")),
        "icon": lambda: make_icon(os.path.join(PKG, "quillmar.svg")),
        "arrow": lambda: make_arrow(os.path.join(RES, "arrow.png")),
        "sonar_logo": lambda: make_sonar_logo(os.path.join(RES, "sonar_logo.png")),
        "gyrosphere": lambda: write_text(os.path.join(RES, "gyrosphere.svg"), gyrosphere_svg()),
        "course_error": lambda: write_text(os.path.join(RES, "course_error.svg"), course_error_svg()),
        "roadworks": lambda: make_roadworks(os.path.join(RES, "roadworks.png")),
    }
    names = argv or list(jobs)
    for name in names:
        if name not in jobs:
            sys.exit(f"make_pictures: unknown picture '{name}' (one of: {', '.join(jobs)})")
        print(f"making {name}", flush=True)
        jobs[name]()


if __name__ == "__main__":
    main(sys.argv[1:])
