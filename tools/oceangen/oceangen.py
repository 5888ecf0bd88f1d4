#!/usr/bin/python3
"""oceangen: the sea backgrounds, the cloud layer and the cloud-shadow cookie.

Every image tiles seamlessly: the noise is drawn on a lattice that wraps at the image
edge. Nothing is random at run time; a fixed seed per image makes the same bytes on
every run. Standard library only (our own PNG writer over zlib and struct).

    python3 tools/oceangen/oceangen.py            # write every image under assets/ocean/
    python3 tools/oceangen/oceangen.py --check    # exit 1 when a committed image is stale
"""
import argparse
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "ocean"))

SEA_SIZE = 256
CLOUD_SIZE = 256
COOKIE_SIZE = 128

# From the least corrupted world to the most: deep blue to murky red-brown.
SEA_TINTS = [
    ((0.035, 0.110, 0.250), (0.085, 0.215, 0.380)),
    ((0.060, 0.115, 0.215), (0.120, 0.205, 0.320)),
    ((0.095, 0.105, 0.165), (0.175, 0.180, 0.245)),
    ((0.135, 0.080, 0.085), (0.235, 0.140, 0.125)),
    ((0.165, 0.060, 0.045), (0.290, 0.120, 0.075)),
]


def write_png(path, width, height, rows):
    """rows: list of bytes objects, RGBA, top to bottom."""
    raw = b"".join(b"\x00" + r for r in rows)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    return png


class TileNoise:
    """Value noise on a lattice of `cells` x `cells` that wraps, smoothly interpolated."""

    def __init__(self, cells, seed):
        self.cells = cells
        state = seed & 0xFFFFFFFF
        self.values = []
        for _ in range(cells * cells):
            # xorshift32: the same lattice everywhere, whatever the platform.
            state ^= (state << 13) & 0xFFFFFFFF
            state ^= state >> 17
            state ^= (state << 5) & 0xFFFFFFFF
            self.values.append((state & 0xFFFF) / 65535.0)

    def at(self, u, v):
        """u, v in [0, 1): the noise at that point of the tile."""
        n = self.cells
        x, y = u * n, v * n
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        def val(i, j):
            return self.values[(j % n) * n + (i % n)]
        a = val(x0, y0) + (val(x0 + 1, y0) - val(x0, y0)) * sx
        b = val(x0, y0 + 1) + (val(x0 + 1, y0 + 1) - val(x0, y0 + 1)) * sx
        return a + (b - a) * sy


def fractal(size, base_cells, octaves, seed):
    layers = [TileNoise(base_cells << k, seed + 7919 * k) for k in range(octaves)]
    weights = [0.5 ** k for k in range(octaves)]
    total = sum(weights)
    out = []
    for y in range(size):
        v = y / size
        row = []
        for x in range(size):
            u = x / size
            row.append(sum(w * layer.at(u, v) for w, layer in zip(weights, layers)) / total)
        out.append(row)
    return out


def to_byte(v):
    return max(0, min(255, int(round(v * 255))))


def sea(index):
    dark, light = SEA_TINTS[index]
    field = fractal(SEA_SIZE, 4, 5, 1000 + index)
    # Long swells across the tile, whole periods so the tile still wraps.
    rows = []
    for y in range(SEA_SIZE):
        row = bytearray()
        for x in range(SEA_SIZE):
            swell = 0.5 + 0.5 * math.sin(2 * math.pi * (2 * x + 3 * y) / SEA_SIZE)
            t = max(0.0, min(1.0, 0.75 * field[y][x] + 0.25 * swell))
            t = t * t * (3 - 2 * t)
            row += bytes([to_byte(dark[c] + (light[c] - dark[c]) * t) for c in range(3)]) + b"\xff"
        rows.append(bytes(row))
    return SEA_SIZE, SEA_SIZE, rows


def clouds():
    """White clouds with soft edges in alpha; clear sky between them."""
    field = fractal(CLOUD_SIZE, 3, 5, 42)
    rows = []
    for y in range(CLOUD_SIZE):
        row = bytearray()
        for x in range(CLOUD_SIZE):
            v = field[y][x]
            a = max(0.0, min(1.0, (v - 0.52) / 0.16))
            a = a * a * (3 - 2 * a) * 0.85
            row += bytes([255, 255, 255, to_byte(a)])
        rows.append(bytes(row))
    return CLOUD_SIZE, CLOUD_SIZE, rows


def cookie():
    """The light passes where the cookie is bright: shadows are the darker blots."""
    field = fractal(COOKIE_SIZE, 3, 4, 77)
    rows = []
    for y in range(COOKIE_SIZE):
        row = bytearray()
        for x in range(COOKIE_SIZE):
            v = field[y][x]
            shade = max(0.0, min(1.0, (v - 0.5) / 0.18))
            shade = shade * shade * (3 - 2 * shade)
            light = 1.0 - 0.55 * shade
            b = to_byte(light)
            row += bytes([b, b, b, 255])
        rows.append(bytes(row))
    return COOKIE_SIZE, COOKIE_SIZE, rows


def images():
    for i in range(len(SEA_TINTS)):
        yield "sea_%d.png" % i, lambda i=i: sea(i)
    yield "clouds.png", clouds
    yield "cloud_cookie.png", cookie


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare with the committed images")
    parser.add_argument("--out", default=OUT)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    stale = []
    for name, make in images():
        data = write_png(name, *make())
        path = os.path.join(args.out, name)
        if args.check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(name)
            except OSError:
                stale.append(name)
            continue
        tmp = path + ".tmp"
        with open(tmp, "wb") as f:
            f.write(data)
        os.replace(tmp, path)
        print("wrote", os.path.relpath(path))
    if stale:
        print("stale:", ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
