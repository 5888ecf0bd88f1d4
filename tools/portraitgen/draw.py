"""Supersampled layer painting on top of PIL.

A Layer is a 256 x 320 RGBA image. Each paint call draws one shape as a coverage
mask at 4 x 4 samples per pixel, box-filters it down, optionally softens it and
clips it by another mask, and composites one colour through it. Every step is
integer or fixed PIL arithmetic, so the same calls give the same bytes.
"""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

W, H = 256, 320
SS = 4


def _s(points):
    return [(x * SS, y * SS) for x, y in points]


class Mask:
    """A coverage mask drawn at 4x and read at 1x."""

    def __init__(self):
        self.big = Image.new("L", (W * SS, H * SS), 0)
        self.d = ImageDraw.Draw(self.big)

    def ellipse(self, cx, cy, rx, ry, value=255):
        self.d.ellipse([(cx - rx) * SS, (cy - ry) * SS, (cx + rx) * SS, (cy + ry) * SS], fill=value)
        return self

    def circle(self, cx, cy, r, value=255):
        return self.ellipse(cx, cy, r, r, value)

    def poly(self, points, value=255):
        self.d.polygon(_s(points), fill=value)
        return self

    def rect(self, x0, y0, x1, y1, value=255, radius=0):
        if radius:
            self.d.rounded_rectangle([x0 * SS, y0 * SS, x1 * SS, y1 * SS], radius=radius * SS, fill=value)
        else:
            self.d.rectangle([x0 * SS, y0 * SS, x1 * SS, y1 * SS], fill=value)
        return self

    def line(self, points, width, value=255):
        pts = _s(points)
        self.d.line(pts, fill=value, width=max(1, int(round(width * SS))), joint="curve")
        r = width * SS / 2
        for x, y in (pts[0], pts[-1]):  # round caps
            self.d.ellipse([x - r, y - r, x + r, y + r], fill=value)
        return self

    def small(self):
        return self.big.resize((W, H), Image.BOX)


def bezier(p0, p1, p2, p3=None, n=24):
    """Points along a quadratic (or cubic, with p3) curve."""
    out = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        if p3 is None:
            x = u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0]
            y = u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]
        else:
            x = u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0]
            y = u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]
        out.append((round(x, 6), round(y, 6)))
    return out


def rotate(points, cx, cy, degrees):
    a = math.radians(degrees)
    c, s = round(math.cos(a), 9), round(math.sin(a), 9)
    return [(round(cx + (x - cx) * c - (y - cy) * s, 6), round(cy + (x - cx) * s + (y - cy) * c, 6)) for x, y in points]


def subtract(a, b):
    """Coverage of a outside b (1x masks)."""
    return ImageChops.multiply(a, ImageChops.invert(b))


def intersect(a, b):
    return ImageChops.multiply(a, b)


def union(a, b):
    return ImageChops.lighter(a, b)


class Layer:
    def __init__(self, fill=None):
        self.img = Image.new("RGBA", (W, H), fill if fill else (0, 0, 0, 0))

    def paint(self, color, mask, blur=0, clip=None):
        """Composites `color` (r, g, b[, a]) through a Mask or a 1x 'L' image."""
        m = mask.small() if isinstance(mask, Mask) else mask
        if blur:
            m = m.filter(ImageFilter.GaussianBlur(blur))
        if clip is not None:
            m = ImageChops.multiply(m, clip)
        a = color[3] if len(color) > 3 else 255
        if a != 255:
            m = m.point([v * a // 255 for v in range(256)])
        src = Image.new("RGBA", (W, H), tuple(color[:3]) + (255,))
        src.putalpha(m)
        self.img = Image.alpha_composite(self.img, src)
        return self

    def paste_rgba(self, rgba_image):
        self.img = Image.alpha_composite(self.img, rgba_image)
        return self

    def erase(self, mask):
        m = mask.small() if isinstance(mask, Mask) else mask
        r, g, b, a = self.img.split()
        a = ImageChops.multiply(a, ImageChops.invert(m))
        self.img = Image.merge("RGBA", (r, g, b, a))
        return self
