"""A supersampled RGBA canvas painted with signed distance shapes, and PNG I/O.

The canvas holds premultiplied floats at SS x SS samples per output pixel. Each
paint turns a shape's distance into coverage with a one-sample ramp, so edges
are smooth before the box downscale averages them again. Colours are sRGB
triples in 0..1.
"""

import struct
import zlib

SIZE = 128
SS = 4


def clamp01(v):
    return 0.0 if v < 0.0 else (1.0 if v > 1.0 else v)


def smoothstep(e0, e1, v):
    t = clamp01((v - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def scale(c, k):
    return tuple(clamp01(x * k) for x in c)


def hexrgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


class Canvas:
    def __init__(self, size=SIZE, ss=SS):
        self.size, self.ss = size, ss
        self.n = size * ss
        count = self.n * self.n
        self.r = [0.0] * count
        self.g = [0.0] * count
        self.b = [0.0] * count
        self.a = [0.0] * count
        # Sample centres in output pixels.
        self.coords = [(i + 0.5) / ss for i in range(self.n)]

    def _span(self, lo, hi):
        i0 = max(0, int(lo * self.ss) - 1)
        i1 = min(self.n, int(hi * self.ss) + 2)
        return i0, i1

    def field(self, shape, margin=12.0):
        """Distances of the shape at every sample of its box grown by `margin`
        (None elsewhere): the part of the canvas any paint of it can touch."""
        x0, y0, x1, y1 = shape.bbox
        ix0, ix1 = self._span(x0 - margin, x1 + margin)
        iy0, iy1 = self._span(y0 - margin, y1 + margin)
        rows = {}
        cs = self.coords
        for iy in range(iy0, iy1):
            y = cs[iy]
            rows[iy] = [shape.dist(cs[ix], y) for ix in range(ix0, ix1)]
        return Field(ix0, ix1, iy0, iy1, rows)

    def paint(self, fld, colour, grow=0.0, soft=0.0, alpha=1.0, offset=(0.0, 0.0), falloff=0.0):
        """Composites `colour` (a triple, or a function of (x, y) giving one) over
        the canvas where the shape, grown by `grow` and moved by `offset`, covers it.
        soft > 0 blurs the edge over +-soft pixels; falloff > 0 paints a glow that
        fades from the edge outward over that many pixels instead."""
        ss = self.ss
        ox = int(round(offset[0] * ss))
        oy = int(round(offset[1] * ss))
        cs = self.coords
        solid = not callable(colour)
        n = self.n
        R, G, B, A = self.r, self.g, self.b, self.a
        for iy in range(max(0, fld.iy0 + oy), min(n, fld.iy1 + oy)):
            row = fld.rows[iy - oy]
            y = cs[iy]
            base = iy * n
            for ix in range(max(0, fld.ix0 + ox), min(n, fld.ix1 + ox)):
                d = row[ix - ox - fld.ix0] - grow
                if falloff > 0.0:
                    if d >= falloff:
                        continue
                    t = 1.0 - d / falloff if d > 0.0 else 1.0
                    cov = t * t
                elif soft > 0.0:
                    if d >= soft:
                        continue
                    cov = 1.0 - smoothstep(-soft, soft, d)
                else:
                    cov = 0.5 - d * ss
                    if cov <= 0.0:
                        continue
                    if cov > 1.0:
                        cov = 1.0
                cov *= alpha
                if cov <= 0.0:
                    continue
                cr, cg, cb = colour if solid else colour(cs[ix], y)
                k = base + ix
                inv = 1.0 - cov
                R[k] = cr * cov + R[k] * inv
                G[k] = cg * cov + G[k] * inv
                B[k] = cb * cov + B[k] * inv
                A[k] = cov + A[k] * inv

    def pixels(self):
        """Box-downscaled 8-bit straight-alpha RGBA rows."""
        ss, n, size = self.ss, self.n, self.size
        area = float(ss * ss)
        out = []
        for py in range(size):
            row = bytearray()
            for px in range(size):
                sr = sg = sb = sa = 0.0
                for sy in range(py * ss, py * ss + ss):
                    base = sy * n + px * ss
                    for k in range(base, base + ss):
                        sr += self.r[k]
                        sg += self.g[k]
                        sb += self.b[k]
                        sa += self.a[k]
                a = sa / area
                a8 = int(a * 255.0 + 0.5)
                if a8 == 0:
                    row += b"\0\0\0\0"
                    continue
                row += bytes((int(clamp01(sr / sa) * 255.0 + 0.5), int(clamp01(sg / sa) * 255.0 + 0.5),
                              int(clamp01(sb / sa) * 255.0 + 0.5), a8))
            out.append(bytes(row))
        return out


class Field:
    def __init__(self, ix0, ix1, iy0, iy1, rows):
        self.ix0, self.ix1, self.iy0, self.iy1, self.rows = ix0, ix1, iy0, iy1, rows


# --- PNG ---------------------------------------------------------------------------


def _chunk(tag, data):
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filter_row(kind, row, prev, bpp):
    out = bytearray(len(row))
    for i, x in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        if kind == 0:
            p = 0
        elif kind == 1:
            p = a
        elif kind == 2:
            p = b
        elif kind == 3:
            p = (a + b) >> 1
        else:
            p = _paeth(a, b, c)
        out[i] = (x - p) & 0xFF
    return out


def encode_png(rows, width, height):
    """RGBA8 rows to PNG bytes. Each row takes the filter with the smallest sum of
    signed residuals, a fixed rule, so the same pixels always give the same bytes."""
    bpp = 4
    prev = bytes(width * bpp)
    raw = bytearray()
    for row in rows:
        best = None
        for kind in range(5):
            f = _filter_row(kind, row, prev, bpp)
            cost = sum(v if v < 128 else 256 - v for v in f)
            if best is None or cost < best[0]:
                best = (cost, kind, f)
        raw.append(best[1])
        raw += best[2]
        prev = row
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", ihdr) + _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + _chunk(b"IEND", b""))


def decode_png(data):
    """Reads back the PNGs this tool writes (8-bit RGBA or RGB, not interlaced)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat = 8, bytearray()
    width = height = ctype = None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise ValueError("unsupported PNG layout")
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(bytes(idat))
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            p = (0, a, b, (a + b) >> 1, _paeth(a, b, c))[kind]
            line[i] = (line[i] + p) & 0xFF
        prev = line
        if bpp == 3:
            line = bytearray(v for i in range(width) for v in (*line[i * 3:i * 3 + 3], 255))
        rows.append(bytes(line))
    return width, height, rows
