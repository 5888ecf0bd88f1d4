"""The status icons: one function per image, and the ICONS table of file names.

Every icon is a glyph with a dark outline and a soft drop shadow, so it reads
over any map colour, filled with a light-to-dark vertical gradient. Each
meaning keeps one colour family:

    super democracy    democratic green     columns of a parliament
    minerals           teal                 a cut gem
    low discipline     orange to red        warning triangle, more alarm rays per tier
    lost, locked       slate grey + steel   the same glyphs greyed, with a padlock
    planted leader     purple               a figure with a sprout on its head
    assassinating      crimson              a rifle scope's crosshair
    wanted             steel blue           a police badge with a star
    suspicious         amber                a narrowed eye under a slanted brow
    super corrupted    gold                 a bevelled star with a dark centre plate

Icons that the game recolours at run time (the renderer colour multiplies the
texture) also come as "<name>_tint": the same shape with every coloured part
in grey, lit faces near white and shading and outlines darker, so the run-time
colour shows as itself instead of being mixed with a baked hue.
"""

from canvas import Canvas, hexrgb, mix
from sdf import (Arc, Box, Capsule, Circle, Grow, Polygon, Ring, Union, polar, star_points)

OUTLINE = 5.0
BLACK = (0.0, 0.0, 0.0)


class Paint:
    """Picks the baked colour, or the neutral grey of the tint variant."""

    def __init__(self, tint):
        self.tint = tint

    def __call__(self, colour, grey_level):
        if self.tint:
            return (grey_level, grey_level, grey_level)
        return hexrgb(colour) if isinstance(colour, str) else colour


def vgrad(top, bottom, y0, y1):
    def f(_x, y):
        t = (y - y0) / (y1 - y0)
        t = 0.0 if t < 0.0 else (1.0 if t > 1.0 else t)
        return mix(top, bottom, t)
    return f


def glyph(cv, shape, fill, outline, width=OUTLINE, shadow=True):
    """Shadow, outline and fill of one shape; gives its field for further paints."""
    fld = cv.field(shape, margin=width + 10.0)
    if shadow:
        cv.paint(fld, BLACK, grow=width, soft=3.0, alpha=0.45, offset=(0.0, 3.0))
    cv.paint(fld, outline, grow=width)
    if fill is not None:
        cv.paint(fld, fill)
    return fld


def fill(cv, shape, colour):
    cv.paint(cv.field(shape, margin=2.0), colour)


# --- super democracy ---------------------------------------------------------------


def super_democracy(tint):
    p = Paint(tint)
    cv = Canvas()
    top, bottom = p("#7CD66B", 1.0), p("#2E8B3A", 0.78)
    ink = p("#0E2A12", 0.16)
    roof = Polygon([(64, 14), (114, 44), (14, 44)], rad=2.0)
    beam = Box(64, 50, 47, 5, 1.5)
    wall = Box(64, 76, 40, 22)
    step1 = Box(64, 101, 47, 5, 1.5)
    step2 = Box(64, 112, 53, 5, 1.5)
    glyph(cv, Union(roof, beam, wall, step1, step2), None, ink)
    grad = vgrad(top, bottom, 14, 117)
    for part in (roof, beam, step1, step2):
        fill(cv, part, grad)
    for x in (38, 64, 90):
        fill(cv, Box(x, 76, 8, 21), grad)
    fill(cv, Polygon(star_points(64, 33.5, 9.5, 4.2)), p("#F6F3DF", 0.35))
    return cv


# --- minerals ------------------------------------------------------------------------


def minerals(tint):
    p = Paint(tint)
    cv = Canvas()
    outline = [(38, 22), (90, 22), (116, 50), (64, 114), (12, 50)]
    glyph(cv, Polygon(outline, rad=1.5), None, p("#05302D", 0.15))
    light, mid, dark, deep = p("#A6F7EC", 1.0), p("#35CDBB", 0.75), p("#179087", 0.55), p("#0C625C", 0.4)
    facets = [
        ([(38, 22), (12, 50), (44, 50)], mid),
        ([(38, 22), (90, 22), (84, 50), (44, 50)], light),
        ([(90, 22), (116, 50), (84, 50)], dark),
        ([(12, 50), (44, 50), (64, 114)], dark),
        ([(44, 50), (84, 50), (64, 114)], mid),
        ([(84, 50), (116, 50), (64, 114)], deep),
    ]
    for pts, colour in facets:
        fill(cv, Polygon(pts), colour)
    seam = p("#0A4A46", 0.3)
    for a, b in [((12, 50), (116, 50)), ((38, 22), (44, 50)), ((90, 22), (84, 50)),
                 ((44, 50), (64, 114)), ((84, 50), (64, 114))]:
        fill(cv, Capsule(a[0], a[1], b[0], b[1], 1.3), seam)
    # A glint on the table facet.
    spark = p("#FFFFFF", 1.0)
    fill(cv, Polygon([(56, 27), (59, 34), (66, 37), (59, 40), (56, 47), (53, 40), (46, 37), (53, 34)]), spark)
    return cv


# --- low discipline and its lost, locked form --------------------------------------

TRIANGLE = [(64, 22), (108, 102), (20, 102)]
TRIANGLE_ROUND = 7.0
# Alarm rays per tier, as angles clockwise from straight up (each mirrored).
RAYS = {1: [], 2: [50], 3: [35, 72], 4: [28, 58, 88], 5: [28, 58, 88]}
TIER_COLOURS = {
    1: ("#FFB347", "#F07A12"),
    2: ("#FFA040", "#EA5F14"),
    3: ("#FF8A3C", "#DC4516"),
    4: ("#FF6A3A", "#CC2A16"),
    5: ("#FF4A3A", "#B3120F"),
}


def exclamation(cv, colour, cx=64):
    fill(cv, Capsule(cx, 46, cx, 72, 6.5), colour)
    fill(cv, Circle(cx, 88, 7.0), colour)


def padlock(cv, p, cx=94, cy=98):
    body = Box(cx, cy, 20, 15, 4.5)
    shackle = Union(Arc(cx, cy - 17, 11.5, -89, 89, 4.2),
                    Capsule(cx - 11.5, cy - 17, cx - 11.5, cy - 8, 4.2),
                    Capsule(cx + 11.5, cy - 17, cx + 11.5, cy - 8, 4.2))
    ink = p("#151A1D", 0.12)
    glyph(cv, Union(body, shackle), None, ink, width=4.0)
    fill(cv, shackle, vgrad(p("#E6ECEF", 0.95), p("#9AA5AB", 0.65), cy - 33, cy - 8))
    fill(cv, body, vgrad(p("#DDE3E7", 0.95), p("#8A959C", 0.62), cy - 15, cy + 15))
    fill(cv, Circle(cx, cy - 3, 4.2) | Box(cx, cy + 4, 2.0, 6, 1.0), ink)


def low_discipline(tier):
    def make(tint):
        p = Paint(tint)
        cv = Canvas()
        top, bottom = (p(c, g) for c, g in zip(TIER_COLOURS[tier], (1.0, 0.75)))
        ink = p("#2B0A04", 0.14)
        if tier == 5:
            # The last month: the whole sign glows.
            halo = cv.field(Polygon(TRIANGLE, rad=TRIANGLE_ROUND), margin=28.0)
            cv.paint(halo, p("#FF3020", 1.0), falloff=22.0, alpha=0.55)
        rays = []
        for a in RAYS[tier]:
            for s in (1, -1):
                x0, y0 = polar(64, 60, 44, s * a)
                x1, y1 = polar(64, 60, 55, s * a)
                rays.append(Capsule(x0, y0, x1, y1, 3.6))
        if rays:
            glyph(cv, Union(*rays), top, ink, width=3.5)
        tri = Polygon(TRIANGLE, rad=TRIANGLE_ROUND)
        glyph(cv, tri, vgrad(top, bottom, 15, 109), ink)
        exclamation(cv, ink)
        return cv
    return make


def lost_discipline_locked(tint):
    p = Paint(tint)
    cv = Canvas()
    ink = p("#14191A", 0.12)
    tri = Polygon(TRIANGLE, rad=TRIANGLE_ROUND)
    # A crack breaks the left corner off the sign.
    crack = Union(Capsule(30, 60, 44, 72, 2.0), Capsule(44, 72, 36, 86, 2.0),
                  Capsule(36, 86, 50, 112, 2.0))
    glyph(cv, tri - crack, vgrad(p("#A3ADA9", 0.85), p("#5E6965", 0.55), 15, 109), ink)
    exclamation(cv, ink)
    padlock(cv, p)
    return cv


# --- lost population, locked -------------------------------------------------------


def bust(cx, head_y, head_r, shoulder_w, shoulder_h, bottom):
    head = Circle(cx, head_y, head_r)
    body = Box(cx, bottom - shoulder_h, shoulder_w, shoulder_h, min(shoulder_w, shoulder_h) * 0.9)
    return head, body


def lost_population_locked(tint):
    p = Paint(tint)
    cv = Canvas()
    ink = p("#14191A", 0.12)
    back = vgrad(p("#8A9490", 0.7), p("#515B57", 0.48), 30, 108)
    front = vgrad(p("#B4BDB9", 0.92), p("#65706B", 0.6), 22, 108)
    for cx in (28, 86):
        head, body = bust(cx, 46, 13, 21, 18, 102)
        glyph(cv, head, back, ink)
        glyph(cv, body, back, ink)
    head, body = bust(57, 38, 16, 27, 23, 110)
    glyph(cv, body, front, ink)
    glyph(cv, head, front, ink)
    padlock(cv, p)
    return cv


# --- planted leader ----------------------------------------------------------------


def leaf(cx, cy, dx, dy, length, width):
    """Pointed leaf centred at (cx, cy) along the unit direction (dx, dy)."""
    half_l, half_w = length / 2.0, width / 2.0
    # Two circles through both tips whose overlap is the leaf.
    r = (half_l * half_l + half_w * half_w) / (2.0 * half_w)
    k = r - half_w
    nx, ny = -dy, dx
    return Circle(cx + nx * k, cy + ny * k, r) & Circle(cx - nx * k, cy - ny * k, r)


def planted_leader(tint):
    p = Paint(tint)
    cv = Canvas()
    ink = p("#200C36", 0.14)
    body_fill = vgrad(p("#C49AF0", 1.0), p("#6E37AE", 0.62), 40, 118)
    head = Circle(64, 60, 18)
    body = Circle(64, 134, 50) & Box(64, 102, 52, 16)
    stem = Capsule(64, 40, 64, 24, 3.0)
    left = leaf(50, 20, -0.8, -0.6, 26, 13)
    right = leaf(78, 18, 0.8, -0.6, 26, 13)
    glyph(cv, Union(stem, left, right), None, ink, width=4.0)
    sprout = vgrad(p("#EBD9FF", 1.0), p("#A97BE0", 0.78), 8, 44)
    for part in (stem, left, right):
        fill(cv, part, sprout)
    glyph(cv, body, body_fill, ink)
    glyph(cv, head, body_fill, ink)
    return cv


# --- assassinating -----------------------------------------------------------------


def assassinating(tint):
    p = Paint(tint)
    cv = Canvas()
    ink = p("#2A0505", 0.12)
    ring = Ring(64, 64, 37, 5.0)
    ticks = [Capsule(64, 14, 64, 40, 4.8), Capsule(64, 88, 64, 114, 4.8),
             Capsule(14, 64, 40, 64, 4.8), Capsule(88, 64, 114, 64, 4.8)]
    dot = Circle(64, 64, 7.5)
    shape = Union(ring, dot, *ticks)
    glyph(cv, shape, vgrad(p("#FF5A4C", 1.0), p("#B0101A", 0.6), 6, 122), ink)
    return cv


# --- wanted ------------------------------------------------------------------------

SHIELD = [(64, 10), (84, 17), (106, 20), (106, 58), (101, 78), (90, 95), (76, 107), (64, 116),
          (52, 107), (38, 95), (27, 78), (22, 58), (22, 20), (44, 17)]


def wanted(tint):
    p = Paint(tint)
    cv = Canvas()
    ink = p("#0A1730", 0.12)
    shield = Polygon(SHIELD, rad=2.5)
    glyph(cv, shield, vgrad(p("#7FB0F0", 1.0), p("#2B569C", 0.55), 10, 116), ink)
    rim = Grow(shield, -7.0) - Grow(shield, -10.0)
    fill(cv, rim, p("#C4DBF7", 0.95))
    star = Polygon(star_points(64, 64, 27, 11), rad=1.0)
    glyph(cv, star, p("#F2F6FC", 1.0), ink, width=3.5, shadow=False)
    return cv


# --- suspicious --------------------------------------------------------------------

EYE = Circle(64, 110, 60) & Circle(64, 32, 60)   # almond, x 18..110, y 50..92


def suspicious(tint):
    p = Paint(tint)
    cv = Canvas()
    ink = p("#2E1A02", 0.14)
    lid = vgrad(p("#FFD36A", 1.0), p("#E09A12", 0.72), 28, 96)
    white = p("#FFF6DC", 1.0)
    glyph(cv, Grow(EYE, 2.0), white, ink)
    fill(cv, Circle(64, 73, 20) & EYE, p("#C27808", 0.5))
    fill(cv, Circle(64, 73, 9) & EYE, ink)
    fill(cv, Circle(57, 79, 4) & EYE, white)
    # The upper lid sinks over the iris: the narrowed look.
    fill(cv, Grow(EYE, 2.0) & Box(64, 50, 60, 14), lid)
    fill(cv, Grow(EYE, 2.0) & Box(64, 64.5, 60, 1.6), ink)
    glyph(cv, Arc(40, 154, 118, -10, 30, 5.5), lid, ink)
    return cv


def suspicious_pulse(tint):
    """The ring the pulse animation grows and fades behind the eye."""
    p = Paint(tint)
    cv = Canvas()
    ring = Ring(64, 64, 50, 4.0)
    fld = cv.field(ring, margin=14.0)
    glow = p("#FFC845", 1.0)
    cv.paint(fld, glow, falloff=10.0, alpha=0.55)
    cv.paint(fld, glow, soft=1.5)
    cv.paint(cv.field(Ring(64, 64, 50, 1.2), margin=2.0), p("#FFF3D0", 1.0))
    return cv


# --- super corrupted ---------------------------------------------------------------

STAR_C = (64, 67)


def super_corrupted(tint):
    p = Paint(tint)
    cv = Canvas()
    cx, cy = STAR_C
    pts = star_points(cx, cy, 57, 29)
    ink = p("#3A2200", 0.14)
    glyph(cv, Polygon(pts, rad=2.5), None, ink)
    light, dark = p("#FFE27A", 1.0), p("#E8A200", 0.74)
    for i in range(5):
        outer = pts[2 * i]
        before = pts[(2 * i - 1) % 10]
        after = pts[2 * i + 1]
        fill(cv, Polygon([(cx, cy), before, outer]), light)
        fill(cv, Polygon([(cx, cy), outer, after]), dark)
    # The plate the rank number is drawn on.
    fill(cv, Circle(cx, cy, 21.5), p("#FFF0B0", 1.0))
    fill(cv, Circle(cx, cy, 19.0), p("#2A1704", 0.1))
    return cv


# file name (without .png) -> function(tint) -> Canvas
ICONS = {
    "super_democracy": lambda: super_democracy(False),
    "super_democracy_tint": lambda: super_democracy(True),
    "minerals": lambda: minerals(False),
    **{f"low_discipline_{t}": (lambda t=t: low_discipline(t)(False)) for t in range(1, 6)},
    "lost_population_locked": lambda: lost_population_locked(False),
    "lost_discipline_locked": lambda: lost_discipline_locked(False),
    "planted_leader": lambda: planted_leader(False),
    "assassinating": lambda: assassinating(False),
    "wanted": lambda: wanted(False),
    "suspicious": lambda: suspicious(False),
    "suspicious_tint": lambda: suspicious(True),
    "suspicious_pulse": lambda: suspicious_pulse(False),
    "suspicious_pulse_tint": lambda: suspicious_pulse(True),
    "super_corrupted": lambda: super_corrupted(False),
    "super_corrupted_tint": lambda: super_corrupted(True),
}


# --- the interface: the message folder on the bottom toolbar --------------------------

def message_folder(tint):
    p = Paint(tint)
    cv = Canvas()
    ink = p("#2A140C", 0.12)
    back = Box(64, 70, 50, 36, rad=6.0) | Box(36, 32, 20, 8, rad=4.0)
    glyph(cv, back, vgrad(p("#D9A95A", 0.85), p("#9C6A26", 0.5), 24, 106), ink)
    fill(cv, Box(68, 58, 36, 24, rad=2.0), p("#F6F0DE", 1.0))
    for y in (46, 55, 64):
        fill(cv, Box(68, y, 26, 1.6), p("#8A7F6A", 0.45))
    front = Polygon([(12, 60), (116, 60), (108, 106), (20, 106)], rad=3.0)
    glyph(cv, front, vgrad(p("#F4D18A", 1.0), p("#C8923C", 0.62), 60, 106), ink, shadow=False)
    return cv


# The interface's own icons, written to assets/icons/ui/.
UI_ICONS = {
    "message_folder": lambda: message_folder(False),
}


# --- the corruption meter: the house that grows with the corrupted share ---------------
# Drawn in greys, lit faces near white: the meter tints the picture with its house colour.

HOUSE_INK = (0.1, 0.1, 0.1)
WALL = (0.92, 0.92, 0.92)
SHADE = (0.62, 0.62, 0.62)
ROOF = (0.78, 0.78, 0.78)
DARK = (0.3, 0.3, 0.3)


def _walls(cv, shape, y0, y1):
    glyph(cv, shape, vgrad(WALL, SHADE, y0, y1), HOUSE_INK)


def _roof(cv, pts, y0, y1):
    glyph(cv, Polygon(pts, rad=1.5), vgrad(ROOF, DARK, y0, y1), HOUSE_INK, shadow=False)


def _window(cv, cx, cy, hw=6, hh=7):
    fill(cv, Box(cx, cy, hw, hh, rad=1.0), DARK)
    fill(cv, Box(cx, cy, 1.0, hh), SHADE)


def house(stage):
    cv = Canvas()
    if stage == 1:  # a leaning shack of planks
        _walls(cv, Box(60, 88, 30, 22, rad=1.0), 66, 110)
        _roof(cv, [(24, 68), (98, 60), (100, 68), (26, 76)], 60, 76)
        fill(cv, Box(66, 96, 8, 14), DARK)
        for x in (42, 54):
            fill(cv, Box(x, 88, 1.2, 20), SHADE)
    elif stage == 2:  # a cottage
        _walls(cv, Box(64, 86, 34, 24, rad=1.0), 62, 110)
        _roof(cv, [(22, 64), (64, 30), (106, 64)], 30, 64)
        fill(cv, Box(64, 98, 9, 12), DARK)
        _window(cv, 44, 82)
        _window(cv, 84, 82)
    elif stage == 3:  # a two-storey house with a chimney
        fill(cv, Box(88, 34, 6, 14), SHADE)
        _walls(cv, Box(64, 78, 38, 32, rad=1.0), 46, 110)
        _roof(cv, [(18, 50), (64, 18), (110, 50)], 18, 50)
        fill(cv, Box(64, 98, 9, 12), DARK)
        for x in (42, 86):
            _window(cv, x, 66)
            _window(cv, x, 94)
        _window(cv, 64, 66)
    elif stage == 4:  # a villa with wings and columns
        _walls(cv, Box(24, 86, 16, 22, rad=1.0), 64, 108)
        _walls(cv, Box(104, 86, 16, 22, rad=1.0), 64, 108)
        _walls(cv, Box(64, 76, 30, 32, rad=1.0), 44, 108)
        _roof(cv, [(30, 46), (64, 20), (98, 46)], 20, 46)
        _roof(cv, [(6, 66), (24, 54), (42, 66)], 54, 66)
        _roof(cv, [(86, 66), (104, 54), (122, 66)], 54, 66)
        for x in (44, 56, 72, 84):
            fill(cv, Box(x, 86, 2.5, 20), WALL)
        fill(cv, Box(64, 98, 7, 10), DARK)
        _window(cv, 64, 60)
        fill(cv, Box(64, 110, 44, 3), SHADE)
    else:  # a fortified villa: walls, towers with battlements, a flag
        fill(cv, Box(64, 14, 1.5, 14), DARK)
        fill(cv, Polygon([(66, 2), (84, 7), (66, 12)]), ROOF)
        _walls(cv, Box(64, 64, 26, 28, rad=1.0), 36, 92)
        _roof(cv, [(34, 38), (64, 16), (94, 38)], 16, 38)
        _window(cv, 56, 56)
        _window(cv, 72, 56)
        _walls(cv, Box(64, 100, 58, 14, rad=1.0), 86, 114)
        for x in (10, 118):
            _walls(cv, Box(x, 84, 10, 30, rad=1.0), 54, 114)
            for dx in (-6, 0, 6):
                fill(cv, Box(x + dx, 50, 2.2, 4), SHADE)
            fill(cv, Box(x, 74, 2, 5), DARK)
        for x in range(16, 114, 12):
            fill(cv, Box(x, 84, 3, 3), SHADE)
        fill(cv, Box(64, 104, 9, 10, rad=4.0), DARK)
    return cv


# The corruption meter's houses, written to assets/icons/meter/ (house_1 the least).
METER_ICONS = {f"house_{n}": (lambda n=n: house(n)) for n in range(1, 6)}
