"""Contact sheet of the generated icons, for looking them over (not an asset).

Per icon: 128 px on a dark and a light ground, then the 32 px mip (a 4 x 4 box
average, what a small on-screen icon samples) on dark, light and the four map
colours it floats over: corrupted, democratic, lost and sea. Below, the tint
variants multiplied by the colours the game applies at run time, the star with
a stand-in rank number, and a 3x close-up of every 32 px icon.
"""

from pathlib import Path

from canvas import decode_png, encode_png, hexrgb

DARK = hexrgb("#1E2226")
LIGHT = hexrgb("#E8E4DA")
GROUNDS = [DARK, LIGHT, hexrgb("#8C2E1F"), hexrgb("#2E732E"), hexrgb("#333B38"), hexrgb("#1B3A5C")]
SHEET_BG = hexrgb("#4A4F55")

SUSPICIOUS_ORANGE = hexrgb("#FF8C1A")
SUSPICIOUS_MID = hexrgb("#F25926")
SUSPICIOUS_RED = hexrgb("#D91A1A")
GOLD = (1.0, 0.84, 0.0)
BRIGHT_FONT = hexrgb("#F0E0B8")


class Image:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [list(bg) for _ in range(w * h)]

    def put(self, icon, x0, y0, ground=None, tint=(1.0, 1.0, 1.0), zoom=1):
        """Draws an RGBA float icon at (x0, y0), over `ground` when given."""
        for y in range(icon.h * zoom):
            for x in range(icon.w * zoom):
                r, g, b, a = icon.at(x // zoom, y // zoom)
                k = (y0 + y) * self.w + x0 + x
                dst = list(ground) if ground is not None else self.px[k]
                col = (r * tint[0], g * tint[1], b * tint[2])
                self.px[k] = [c * a + d * (1.0 - a) for c, d in zip(col, dst)]

    def rows(self):
        out = []
        for y in range(self.h):
            row = bytearray()
            for x in range(self.w):
                row += bytes(int(max(0.0, min(1.0, c)) * 255 + 0.5) for c in self.px[y * self.w + x])
                row.append(255)
            out.append(bytes(row))
        return out


class Icon:
    """Straight-alpha float RGBA."""

    def __init__(self, w, h, data):
        self.w, self.h, self.data = w, h, data

    @staticmethod
    def load(path):
        w, h, rows = decode_png(Path(path).read_bytes())
        data = []
        for row in rows:
            for x in range(w):
                data.append(tuple(v / 255.0 for v in row[x * 4:x * 4 + 4]))
        return Icon(w, h, data)

    def at(self, x, y):
        return self.data[y * self.w + x]

    def mip(self, factor=4):
        w, h = self.w // factor, self.h // factor
        data = []
        for y in range(h):
            for x in range(w):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(factor):
                    for sx in range(factor):
                        r, g, b, a = self.at(x * factor + sx, y * factor + sy)
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                a = acc[3] / (factor * factor)
                data.append((acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], a) if acc[3] > 0 else (0, 0, 0, 0))
        return Icon(w, h, data)

    def tinted(self, tint):
        return Icon(self.w, self.h, [(r * tint[0], g * tint[1], b * tint[2], a) for r, g, b, a in self.data])

    def with_text(self, text, colour, cx, cy, cell=3):
        """Stamps digits from a 3 x 5 font, centred at (cx, cy); a stand-in for the
        rank number that the interface draws over the star."""
        data = list(self.data)
        width = len(text) * 4 * cell - cell
        x0, y0 = cx - width // 2, cy - 5 * cell // 2
        for i, ch in enumerate(text):
            for gy, line in enumerate(DIGITS[ch]):
                for gx, bit in enumerate(line):
                    if bit != "#":
                        continue
                    for yy in range(cell):
                        for xx in range(cell):
                            x = x0 + i * 4 * cell + gx * cell + xx
                            y = y0 + gy * cell + yy
                            data[y * self.w + x] = (*colour, 1.0)
        return Icon(self.w, self.h, data)


DIGITS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
}


def star_colour(rank):
    t = max(0.0, min(1.0, (rank - 8) / 12.0))
    if t < 0.5:
        return tuple(a + (b - a) * 2 * t for a, b in zip(SUSPICIOUS_RED, SUSPICIOUS_MID))
    return tuple(a + (b - a) * (2 * t - 1) for a, b in zip(SUSPICIOUS_MID, GOLD))


def write(folder, out_path):
    folder = Path(folder)
    names = sorted(p.stem for p in folder.glob("*.png"))
    icons = {n: Icon.load(folder / (n + ".png")) for n in names}

    cols, cell_w, cell_h, pad = 4, 2 * 128 + 8, 128 + 8 + 32, 12
    grid_rows = (len(names) + cols - 1) // cols
    tint_tiles = []
    for base, tints in [("suspicious_tint", [SUSPICIOUS_ORANGE, SUSPICIOUS_MID, SUSPICIOUS_RED]),
                        ("suspicious_pulse_tint", [SUSPICIOUS_ORANGE, SUSPICIOUS_RED]),
                        ("super_democracy_tint", [SUSPICIOUS_MID, SUSPICIOUS_RED])]:
        if base in icons:
            tint_tiles += [icons[base].tinted(t) for t in tints]
    if "super_corrupted_tint" in icons:
        star = icons["super_corrupted_tint"]
        for rank in (8, 11, 14, 20):
            tint_tiles.append(star.tinted(star_colour(rank)).with_text(str(rank), BRIGHT_FONT, 64, 67))
    tint_cols = 7
    tint_rows = (len(tint_tiles) + tint_cols - 1) // tint_cols
    zoom_cols = 10
    zoom_rows = (len(names) + zoom_cols - 1) // zoom_cols

    width = pad + cols * (cell_w + pad)
    height = (pad + grid_rows * (cell_h + pad) + tint_rows * (128 + 32 + 2 * pad)
              + zoom_rows * (96 + pad) + pad)
    img = Image(width, height, SHEET_BG)

    for i, n in enumerate(names):
        x = pad + (i % cols) * (cell_w + pad)
        y = pad + (i // cols) * (cell_h + pad)
        img.put(icons[n], x, y, DARK)
        img.put(icons[n], x + 136, y, LIGHT)
        small = icons[n].mip()
        for j, ground in enumerate(GROUNDS):
            img.put(small, x + j * 44, y + 136, ground)

    y = pad + grid_rows * (cell_h + pad)
    for i, tile in enumerate(tint_tiles):
        x = pad + (i % tint_cols) * (128 + 16)
        yy = y + (i // tint_cols) * (128 + 32 + 2 * pad)
        img.put(tile, x, yy, DARK)
        img.put(tile.mip(), x, yy + 128 + 4, DARK)
        img.put(tile.mip(), x + 40, yy + 128 + 4, GROUNDS[2])
        img.put(tile.mip(), x + 80, yy + 128 + 4, GROUNDS[3])

    y += tint_rows * (128 + 32 + 2 * pad)
    for i, n in enumerate(names):
        x = pad + (i % zoom_cols) * (96 + 12)
        img.put(icons[n].mip(), x, y + (i // zoom_cols) * (96 + pad), GROUNDS[4], zoom=3)

    Path(out_path).write_bytes(encode_png(img.rows(), width, height))
