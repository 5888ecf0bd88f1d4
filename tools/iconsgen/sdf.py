"""Signed distance shapes in icon pixels (128 x 128, origin top-left, y down).

A shape answers `dist(x, y)`: negative inside, positive outside, in pixels, and
gives a bounding box `bbox` = (x0, y0, x1, y1) outside of which it is never
negative. Outlines, shadows and glows are all read off the same distance, so
each shape is evaluated once per sample.

Only +, -, *, / and sqrt run per sample (all correctly rounded in IEEE
arithmetic); the trigonometry that places star points runs once and is rounded
to 1e-9, so the output does not depend on the platform's maths library.
"""

import math

INF = 1.0e9


def q(v):
    """Rounds a derived coordinate so that libm differences cannot reach the pixels."""
    return round(v, 9)


def polar(cx, cy, r, degrees):
    """Point at `degrees` clockwise from straight up around (cx, cy)."""
    a = math.radians(degrees)
    return (q(cx + r * math.sin(a)), q(cy - r * math.cos(a)))


class Shape:
    bbox = (-INF, -INF, INF, INF)

    def dist(self, x, y):
        raise NotImplementedError

    def __or__(self, other):
        return Union(self, other)

    def __and__(self, other):
        return Intersect(self, other)

    def __sub__(self, other):
        return Subtract(self, other)


class Circle(Shape):
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r
        self.bbox = (cx - r, cy - r, cx + r, cy + r)

    def dist(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        return math.sqrt(dx * dx + dy * dy) - self.r


class Ring(Shape):
    """Annulus of centre radius r and half width w."""

    def __init__(self, cx, cy, r, w):
        self.cx, self.cy, self.r, self.w = cx, cy, r, w
        o = r + w
        self.bbox = (cx - o, cy - o, cx + o, cy + o)

    def dist(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        return abs(math.sqrt(dx * dx + dy * dy) - self.r) - self.w


class Box(Shape):
    """Axis-aligned box, centre (cx, cy), half sizes (hw, hh), corner radius rad."""

    def __init__(self, cx, cy, hw, hh, rad=0.0):
        self.cx, self.cy, self.hw, self.hh, self.rad = cx, cy, hw, hh, rad
        self.bbox = (cx - hw, cy - hh, cx + hw, cy + hh)

    def dist(self, x, y):
        qx = abs(x - self.cx) - self.hw + self.rad
        qy = abs(y - self.cy) - self.hh + self.rad
        ox, oy = max(qx, 0.0), max(qy, 0.0)
        return math.sqrt(ox * ox + oy * oy) + min(max(qx, qy), 0.0) - self.rad


class Capsule(Shape):
    """Segment a-b with round ends, radius r."""

    def __init__(self, ax, ay, bx, by, r):
        self.ax, self.ay, self.r = ax, ay, r
        self.ex, self.ey = bx - ax, by - ay
        self.ee = self.ex * self.ex + self.ey * self.ey
        self.bbox = (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r)

    def dist(self, x, y):
        wx, wy = x - self.ax, y - self.ay
        h = (wx * self.ex + wy * self.ey) / self.ee if self.ee > 0 else 0.0
        h = 0.0 if h < 0.0 else (1.0 if h > 1.0 else h)
        dx, dy = wx - self.ex * h, wy - self.ey * h
        return math.sqrt(dx * dx + dy * dy) - self.r


class Polygon(Shape):
    """Simple polygon (any winding), exact distance; `rad` rounds it outward."""

    def __init__(self, pts, rad=0.0):
        self.pts = [(float(x), float(y)) for x, y in pts]
        self.rad = rad
        n = len(self.pts)
        self.edges = []
        for i in range(n):
            x0, y0 = self.pts[i]
            x1, y1 = self.pts[(i + 1) % n]
            ex, ey = x1 - x0, y1 - y0
            self.edges.append((x0, y0, y1, ex, ey, ex * ex + ey * ey))
        xs = [p[0] for p in self.pts]
        ys = [p[1] for p in self.pts]
        self.bbox = (min(xs) - rad, min(ys) - rad, max(xs) + rad, max(ys) + rad)

    def dist(self, x, y):
        d = INF
        inside = False
        for x0, y0, y1, ex, ey, ee in self.edges:
            wx, wy = x - x0, y - y0
            h = (wx * ex + wy * ey) / ee
            h = 0.0 if h < 0.0 else (1.0 if h > 1.0 else h)
            bx, by = wx - ex * h, wy - ey * h
            dd = bx * bx + by * by
            if dd < d:
                d = dd
            a = y >= y0
            b = y < y1
            c = ex * wy > ey * wx
            if (a and b and c) or not (a or b or c):
                inside = not inside
        s = math.sqrt(d)
        return (-s if inside else s) - self.rad


class Arc(Shape):
    """Round-capped arc of radius r and half width w around (cx, cy), from angle a0
    to a1 in degrees clockwise from straight up (a0 < a1, span under 180)."""

    def __init__(self, cx, cy, r, a0, a1, w):
        self.cx, self.cy, self.r, self.w = cx, cy, r, w
        self.p0 = polar(cx, cy, r, a0)
        self.p1 = polar(cx, cy, r, a1)
        # Unit directions of the two ends, as seen from the centre.
        self.d0 = ((self.p0[0] - cx) / r, (self.p0[1] - cy) / r)
        self.d1 = ((self.p1[0] - cx) / r, (self.p1[1] - cy) / r)
        xs = [self.p0[0], self.p1[0]]
        ys = [self.p0[1], self.p1[1]]
        for a in (0, 90, 180, 270, 360, 450):
            if a0 <= a <= a1:
                px, py = polar(cx, cy, r, a)
                xs.append(px)
                ys.append(py)
        self.bbox = (min(xs) - w, min(ys) - w, max(xs) + w, max(ys) + w)

    def dist(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        # Within the wedge when clockwise of the start and anticlockwise of the end
        # (y points down, so clockwise on screen is a positive cross product).
        c0 = self.d0[0] * dy - self.d0[1] * dx
        c1 = self.d1[0] * dy - self.d1[1] * dx
        if c0 >= 0.0 and c1 <= 0.0:
            return abs(math.sqrt(dx * dx + dy * dy) - self.r) - self.w
        ax, ay = x - self.p0[0], y - self.p0[1]
        bx, by = x - self.p1[0], y - self.p1[1]
        return math.sqrt(min(ax * ax + ay * ay, bx * bx + by * by)) - self.w


class Union(Shape):
    def __init__(self, *parts):
        self.parts = parts
        self.bbox = (min(p.bbox[0] for p in parts), min(p.bbox[1] for p in parts),
                     max(p.bbox[2] for p in parts), max(p.bbox[3] for p in parts))

    def dist(self, x, y):
        return min(p.dist(x, y) for p in self.parts)


class Intersect(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b
        self.bbox = (max(a.bbox[0], b.bbox[0]), max(a.bbox[1], b.bbox[1]),
                     min(a.bbox[2], b.bbox[2]), min(a.bbox[3], b.bbox[3]))

    def dist(self, x, y):
        return max(self.a.dist(x, y), self.b.dist(x, y))


class Subtract(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b
        self.bbox = a.bbox

    def dist(self, x, y):
        return max(self.a.dist(x, y), -self.b.dist(x, y))


class Grow(Shape):
    """The shape offset outward by `by` pixels (inward when negative)."""

    def __init__(self, shape, by):
        self.shape, self.by = shape, by
        x0, y0, x1, y1 = shape.bbox
        self.bbox = (x0 - by, y0 - by, x1 + by, y1 + by)

    def dist(self, x, y):
        return self.shape.dist(x, y) - self.by


def star_points(cx, cy, r_out, r_in, points=5, rotate=0.0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        pts.append(polar(cx, cy, r, rotate + i * 180.0 / points))
    return pts
