"""One function per kind of portrait part, and the PARTS table of file names.

Every part is a full 256 x 320 layer, transparent around its shape, drawn over
one head geometry so that any silhouette takes any hair, eyes or mouth:

    head      ellipse centre (128, 134), 58 x 76, ears at x 70 / 186, y 142
    eyes      centres (104, 140) and (152, 140)
    brows     about y 120;  nose  y 140 to 172;  mouth  y 190
    shoulders from y 240 down to the bottom edge

Features are drawn in dark translucent lines with light translucent shading,
so they read on every skin tone.
"""

import numpy as np
from PIL import Image

from draw import H, W, Layer, Mask, bezier, intersect, rotate, subtract, union

HEAD = (128, 134, 58, 76)
EYES = ((104, 140), (152, 140))
LINE = (34, 20, 14)          # feature lines, used translucent
SHADE = (40, 22, 12)         # shading, used translucent


def head_mask():
    m = Mask().ellipse(*HEAD)
    return m


# ---------------------------------------------------------------- backgrounds

def gradient(top, bottom, radial=None):
    """Vertical gradient, or radial from `radial` = (cx, cy, r) when given."""
    if radial:
        cx, cy, r = radial
        yy, xx = np.mgrid[0:H, 0:W].astype(np.float64)
        t = np.clip(np.sqrt((xx - cx) ** 2 + (yy - cy) ** 2) / r, 0, 1)
    else:
        t = np.repeat((np.arange(H, dtype=np.float64) / (H - 1))[:, None], W, axis=1)
    a, b = np.array(top, np.float64), np.array(bottom, np.float64)
    rgb = a[None, None, :] * (1 - t[..., None]) + b[None, None, :] * t[..., None]
    # Quantised to steps of 4 so the ground packs small; the frame hides the edges.
    rgb = (np.floor(rgb / 4) * 4).astype(np.uint8)
    alpha = np.full((H, W, 1), 255, np.uint8)
    return Image.fromarray(np.concatenate([rgb, alpha], axis=2), "RGBA")


def rays(cx, cy, count, spread):
    m = Mask()
    for i in range(count):
        a = 360 * i / count
        tri = rotate([(cx, cy), (cx - spread, cy - 400), (cx + spread, cy - 400)], cx, cy, a)
        m.poly(tri)
    return m


def bg(alignment, design):
    if alignment == "good":
        if design == 1:
            ly = Layer(); ly.img = gradient((150, 200, 240), (230, 240, 250))
            ly.paint((255, 255, 230, 60), rays(128, 110, 16, 22))
        elif design == 2:
            ly = Layer(); ly.img = gradient((120, 170, 225), (200, 225, 245))
            m = Mask()
            for i in range(7):
                for j in range(8):
                    x, y = 20 + i * 36 + (j % 2) * 18, 16 + j * 40
                    star = [rotate([(x, y - 5)], x, y, k * 72)[0] for k in range(5)]
                    m.poly([star[0], star[2], star[4], star[1], star[3]])
            ly.paint((255, 255, 255, 110), m)
        else:
            ly = Layer(); ly.img = gradient((255, 244, 200), (190, 215, 160), radial=(128, 130, 230))
            ly.paint((255, 255, 255, 90), Mask().circle(128, 130, 110), blur=18)
    elif alignment == "evil":
        if design == 1:
            ly = Layer(); ly.img = gradient((120, 16, 20), (20, 4, 8))
            ly.paint((0, 0, 0, 70), rays(128, 120, 12, 28))
        elif design == 2:
            ly = Layer(); ly.img = gradient((60, 20, 70), (14, 6, 20))
            m = Mask()
            for i, (x, y, r) in enumerate([(40, 260, 60), (200, 280, 70), (130, 300, 50), (60, 60, 40), (210, 80, 46)]):
                m.circle(x, y, r)
            ly.paint((120, 60, 130, 70), m, blur=14)
        else:
            ly = Layer(); ly.img = gradient((40, 6, 6), (150, 30, 10))
            m = Mask()
            for i in range(9):
                x = 14 + i * 29
                m.poly([(x - 18, 320), (x, 210 + (i % 3) * 22), (x + 18, 320)])
            ly.paint((230, 110, 20, 110), m, blur=3)
    else:
        if design == 1:
            ly = Layer(); ly.img = gradient((205, 200, 188), (150, 146, 138))
        elif design == 2:
            ly = Layer(); ly.img = gradient((150, 170, 190), (110, 126, 146))
            m = Mask()
            for x in range(-320, 256, 28):
                m.poly([(x, 320), (x + 320, 0), (x + 334, 0), (x + 14, 320)])
            ly.paint((255, 255, 255, 28), m)
        else:
            ly = Layer(); ly.img = gradient((170, 170, 130), (120, 124, 92))
            m = Mask()
            for i in range(6):
                for j in range(7):
                    x, y = 24 + i * 42 + (j % 2) * 21, 20 + j * 48
                    m.poly([(x, y - 12), (x + 10, y), (x, y + 12), (x - 10, y)])
            ly.paint((255, 255, 240, 40), m)
    return ly


# ---------------------------------------------------------------- frames

def frame_ring(width, radius=10):
    m = Mask().rect(0, 0, W, H)
    inner = Mask().rect(width, width, W - width, H - width, radius=radius)
    return subtract(m.small(), inner.small())


def frame(alignment, design):
    ly = Layer()
    if alignment == "prison":
        ring = frame_ring(14, 4)
        ly.paint((96, 100, 108), ring)
        bars = Mask()
        for x in (62, 106, 150, 194):
            bars.rect(x - 5, 0, x + 5, H)
        bars.rect(0, 40, W, 50).rect(0, 262, W, 272)
        ly.paint((84, 88, 96), bars)
        shine = Mask()
        for x in (62, 106, 150, 194):
            shine.rect(x - 3, 0, x - 1, H)
        ly.paint((200, 205, 215, 150), shine)
        ly.paint((20, 20, 24, 140), subtract(frame_ring(16, 4), frame_ring(14, 4)))
        return ly
    colours = {
        ("good", 1): ((214, 176, 58), (255, 240, 170)),
        ("good", 2): ((236, 232, 214), (70, 120, 200)),
        ("neutral", 1): ((112, 76, 46), (170, 128, 86)),
        ("neutral", 2): ((120, 126, 136), (190, 196, 204)),
        ("evil", 1): ((26, 14, 18), (170, 24, 34)),
        ("evil", 2): ((44, 16, 52), (130, 60, 150)),
    }
    outer, inner = colours[(alignment, design)]
    ly.paint(outer, frame_ring(15))
    ly.paint(inner, subtract(frame_ring(11), frame_ring(8)))
    ly.paint((0, 0, 0, 90), subtract(frame_ring(17), frame_ring(15)), blur=1)
    deco = Mask()
    corners = [(15, 15), (W - 15, 15), (15, H - 15), (W - 15, H - 15)]
    if alignment == "good":
        for x, y in corners:
            star = [rotate([(x, y - 11)], x, y, k * 72)[0] for k in range(5)]
            deco.poly([star[0], star[2], star[4], star[1], star[3]])
        if design == 2:  # laurel leaves along the bottom
            for i in range(6):
                x = 70 + i * 23
                deco.ellipse(x, H - 8, 7, 3)
        ly.paint(inner if design == 1 else (212, 176, 58), deco)
    elif alignment == "evil":
        for x, y in corners:
            deco.poly([(x - 9, y), (x, y - 14), (x + 9, y), (x, y + 14)])
            deco.poly([(x - 14, y), (x, y - 9), (x + 14, y), (x, y + 9)])
        if design == 2:  # thorns along the sides
            for j in range(8):
                y = 40 + j * 34
                deco.poly([(15, y - 5), (24, y), (15, y + 5)])
                deco.poly([(W - 15, y - 5), (W - 24, y), (W - 15, y + 5)])
        ly.paint(inner, deco)
    else:
        for x, y in corners:
            deco.circle(x, y, 6)
        ly.paint(inner, deco)
    return ly


# ---------------------------------------------------------------- silhouettes

SKIN = {
    ("caucasian", 1): (238, 204, 178), ("caucasian", 2): (222, 180, 150),
    ("black", 1): (124, 82, 56), ("black", 2): (92, 58, 38),
    ("asian", 1): (236, 206, 164), ("asian", 2): (218, 184, 138),
    ("hispanic", 1): (204, 154, 112), ("hispanic", 2): (180, 130, 92),
}


def clothes(ly, sex, design):
    body = Mask().ellipse(128, 336, 122, 92)
    if sex == "male":
        suit = (48, 54, 70) if design == 1 else (46, 62, 52)
        ly.paint(suit, body)
        shirt = Mask().poly([(100, 244), (156, 244), (128, 320)])
        ly.paint((236, 236, 232), shirt)
        if design == 1:
            ly.paint((160, 30, 40), Mask().poly([(122, 252), (134, 252), (138, 300), (128, 314), (118, 300)]))
        else:
            ly.paint((46, 62, 52), Mask().poly([(100, 244), (128, 276), (156, 244), (156, 236), (100, 236)]))
            buttons = Mask()
            for y in (284, 304):
                buttons.circle(128, y, 3.2)
            ly.paint((214, 176, 58), buttons)
        lapels = Mask().line([(100, 246), (118, 300)], 2.2).line([(156, 246), (138, 300)], 2.2)
        ly.paint((0, 0, 0, 90), lapels)
    else:
        cloth = (40, 120, 130) if design == 1 else (120, 34, 54)
        ly.paint(cloth, body)
        ly.paint((0, 0, 0, 80), Mask().line(bezier((96, 252), (128, 240), (160, 252)), 2), blur=0.8)
        if design == 2:
            pearls = Mask()
            for i in range(11):
                x = 104 + i * 4.8
                y = 250 + 10 * (1 - ((i - 5) / 5) ** 2)
                pearls.circle(x, y, 2.2)
            ly.paint((246, 244, 236), pearls)
        else:
            ly.paint((255, 255, 255, 40), Mask().line(bezier((70, 270), (128, 296), (186, 270)), 2))


def silhouette(sex, ethnicity, design):
    skin = SKIN[(ethnicity, design)]
    ly = Layer()
    neck = Mask().rect(106, 190, 150, 262, radius=10)
    ly.paint(skin, neck)
    if sex == "female":
        ly.paint(skin, Mask().ellipse(128, 262, 40, 14))
    clothes(ly, sex, design)
    ears = Mask().ellipse(72, 144, 10, 17).ellipse(184, 144, 10, 17)
    ly.paint(skin, ears)
    ly.paint(SHADE + (70,), Mask().ellipse(73, 146, 4, 9).ellipse(183, 146, 4, 9), blur=1)
    head = head_mask()
    ly.paint(skin, head)
    # Jaw shadow on the neck, cheek contour, forehead light: the same on every tone.
    ly.paint(SHADE + (45,), Mask().ellipse(128, 200, 34, 12), blur=4, clip=subtract(neck.small(), head.small()))
    ly.paint(SHADE + (40,), subtract(head.small(), Mask().ellipse(132, 128, 52, 72).small()), blur=3)
    ly.paint((255, 255, 255, 34), Mask().ellipse(118, 96, 30, 16), blur=6)
    ly.paint(LINE + (110,), subtract(Mask().ellipse(128, 134, 59.5, 77.5).small(), head.small()))
    return ly


# ---------------------------------------------------------------- hair

HAIR = {
    "darkbrown": (58, 38, 26), "brown": (110, 72, 42), "blonde": (214, 178, 110),
    "red": (168, 72, 36), "grey": (156, 156, 156), "auburn": (124, 48, 30), "white": (232, 230, 224),
}


def hair_cap(top=46, hairline=92, side=150, width=68):
    cap = Mask().ellipse(128, top + 82, width, 82).small()
    face = Mask().ellipse(128, hairline + 80, 60, 80).small()
    below = Mask().rect(0, side, W, H).small()
    return subtract(subtract(cap, face), below)


def hair_strands(ly, colour, m, count=7, top=52):
    dark = tuple(max(0, c - 40) for c in colour) + (110,)
    light = tuple(min(255, c + 60) for c in colour) + (70,)
    s = Mask()
    for i in range(count):
        x = 84 + i * (88 / max(1, count - 1))
        s.line(bezier((x, top + 6), (x + 10, top + 24), (x + 4, top + 44)), 1.6)
    ly.paint(dark, s, clip=m)
    ly.paint(light, Mask().line(bezier((92, top + 18), (120, top + 2), (156, top + 14)), 4), blur=2, clip=m)


def hair(sex, style, colour_name):
    colour = HAIR[colour_name]
    ly = Layer()
    if sex == "male":
        if style == "crop":
            m = hair_cap(top=50, hairline=92, side=146, width=64)
        elif style == "part":
            m = union(hair_cap(top=42, hairline=94, side=150, width=66), Mask().ellipse(104, 66, 36, 20).small())
        elif style == "receding":
            m = subtract(hair_cap(top=54, hairline=80, side=156, width=64), Mask().ellipse(128, 60, 40, 30).small())
        elif style == "slick":  # combed back, a widow's peak, high temples
            m = union(hair_cap(top=44, hairline=86, side=142, width=66),
                      Mask().poly([(108, 88), (128, 106), (148, 88), (128, 70)]).small())
            m = intersect(m, Mask().ellipse(128, 126, 68, 82).small())
            m = subtract(m, Mask().ellipse(84, 104, 12, 14).ellipse(172, 104, 12, 14).small())
        else:  # "wave": neat, full, with a shine
            m = union(hair_cap(top=40, hairline=92, side=148, width=68),
                      Mask().ellipse(100, 68, 40, 22).ellipse(150, 62, 36, 22).small())
            m = subtract(m, Mask().ellipse(128, 176, 58, 84).small())
    else:
        locks = Mask().poly([(58, 100), (78, 96), (80, 250), (54, 268), (48, 200)]) \
                      .poly([(198, 100), (178, 96), (176, 250), (202, 268), (208, 200)])
        if style == "long":
            m = union(hair_cap(top=42, hairline=90, side=160, width=70), locks.small())
        elif style == "bob":
            bob = Mask().poly([(58, 100), (80, 96), (82, 200), (62, 206)]).poly([(198, 100), (176, 96), (174, 200), (194, 206)])
            m = union(hair_cap(top=42, hairline=92, side=160, width=70), bob.small())
        elif style == "bun":
            m = union(hair_cap(top=48, hairline=88, side=150, width=66), Mask().circle(128, 44, 22).small())
        elif style == "sharp":  # angular bob with a streak
            sharp = Mask().poly([(56, 96), (82, 96), (84, 212), (50, 196)]).poly([(200, 96), (174, 96), (172, 212), (206, 196)])
            m = union(hair_cap(top=40, hairline=96, side=160, width=72), sharp.small())
        else:  # "crown": braided crown
            m = hair_cap(top=46, hairline=90, side=146, width=66)
            m = union(m, Mask().line(bezier((70, 100), (128, 40), (186, 100)), 14).small())
    ly.paint(colour, m)
    hair_strands(ly, colour, m)
    if style == "sharp":
        ly.paint((236, 236, 236), Mask().poly([(60, 98), (72, 96), (78, 206), (64, 200)]).small(), clip=m)
    if style == "crown":
        beads = Mask()
        for i in range(9):
            p = bezier((70, 100), (128, 40), (186, 100), n=8)[i]
            beads.circle(p[0], p[1], 4)
        ly.paint(tuple(max(0, c - 50) for c in colour) + (140,), beads, clip=m)
    ly.paint(LINE + (80,), subtract(_outline(m), m))
    return ly


def _outline(m):
    from PIL import ImageFilter
    return m.filter(ImageFilter.MaxFilter(3))


# ---------------------------------------------------------------- facial hair

def facial(kind, colour_name):
    ly = Layer()
    colour = HAIR.get(colour_name, (60, 40, 28))
    mouth_hole = Mask().ellipse(128, 190, 18, 8).small()
    jaw = subtract(Mask().ellipse(128, 150, 60, 76).small(), Mask().rect(0, 0, W, 160).small())
    if kind == "beard":
        m = subtract(union(jaw, Mask().ellipse(128, 214, 40, 26).small()), mouth_hole)
        ly.paint(colour + (230,), m)
        hair_strands(ly, colour, m, count=9, top=168)
    elif kind == "moustache":
        ly.paint(colour + (235,), Mask().poly([(104, 186), (116, 176), (128, 180), (140, 176), (152, 186), (128, 184)]))
    elif kind == "goatee":
        ly.paint(colour + (230,), Mask().poly([(112, 184), (128, 178), (144, 184), (146, 192), (138, 186), (118, 186), (110, 192)]))
        ly.paint(colour + (230,), Mask().ellipse(128, 210, 13, 14))
    elif kind == "stubble":
        ly.paint(colour + (70,), subtract(union(jaw, Mask().ellipse(128, 184, 30, 12).small()), mouth_hole), blur=1.5)
    elif kind == "handlebar":
        ly.paint(colour + (240,), Mask().line(bezier((96, 176), (100, 190), (128, 180)), 5)
                 .line(bezier((160, 176), (156, 190), (128, 180)), 5))
    elif kind == "chops":
        ly.paint(colour + (225,), Mask().poly([(72, 140), (86, 140), (92, 196), (74, 186)])
                 .poly([(184, 140), (170, 140), (164, 196), (182, 186)]))
    elif kind == "blush":
        ly.paint((220, 60, 80, 60), Mask().ellipse(92, 170, 14, 8).ellipse(164, 170, 14, 8), blur=4)
    elif kind == "mole":
        ly.paint((60, 30, 24, 200), Mask().circle(150, 182, 2.4))
        ly.paint((220, 60, 80, 36), Mask().ellipse(92, 170, 12, 7).ellipse(164, 170, 12, 7), blur=4)
    elif kind == "dimple":
        ly.paint(LINE + (60,), Mask().line(bezier((122, 214), (128, 218), (134, 214)), 1.4))
    else:  # "cheeks": a faint contour
        ly.paint(LINE + (40,), Mask().line(bezier((86, 176), (92, 190), (102, 196)), 1.4)
                 .line(bezier((170, 176), (164, 190), (154, 196)), 1.4))
    return ly


# ---------------------------------------------------------------- nose

def nose(design):
    ly = Layer()
    shapes = {
        1: ([(124, 140), (122, 160), (118, 170)], 10),
        2: ([(126, 138), (120, 162), (116, 172)], 12),
        3: ([(124, 142), (124, 158), (120, 168)], 9),
        4: ([(122, 140), (116, 164), (114, 172)], 13),
        5: ([(126, 142), (126, 160), (122, 168)], 8),
    }
    bridge, width = shapes[design]
    ly.paint(SHADE + (50,), Mask().line(bridge, 4), blur=2)
    ly.paint(LINE + (120,), Mask().line(bezier(*bridge), 1.6))
    tip_y = bridge[-1][1]
    nostrils = Mask().line(bezier((128 - width, tip_y - 2), (128 - width - 2, tip_y + 4), (124, tip_y + 4)), 1.8) \
                     .line(bezier((128 + width, tip_y - 2), (128 + width + 2, tip_y + 4), (132, tip_y + 4)), 1.8)
    ly.paint(LINE + (150,), nostrils)
    ly.paint((255, 255, 255, 40), Mask().ellipse(130, tip_y - 6, 4, 3), blur=1.5)
    return ly


# ---------------------------------------------------------------- eyes

IRIS = {
    "darkbrown": (64, 38, 22), "brown": (116, 70, 36), "hazel": (140, 112, 52),
    "blue": (64, 120, 190), "green": (70, 140, 80), "grey": (128, 140, 150),
}


def eye_shape(cx, cy, mood, design, side):
    """Coverage of one open eye for a mood; closed eyes are drawn inside it."""
    rx = 12 + (design % 3)
    ry = 6.5 + (design % 2) * 1.5
    m = Mask().ellipse(cx, cy, rx, ry).small()
    inner = 1 if side == 0 else -1  # towards the nose
    if mood == "happy":
        m = subtract(m, Mask().ellipse(cx, cy + ry + 4, rx + 4, 6).small())
    elif mood == "angry":
        ix = cx + inner * rx
        m = subtract(m, Mask().poly([(ix + inner * 4, cy - ry - 6), (ix + inner * 4, cy - 1), (cx - inner * rx, cy - ry - 2),
                                     (cx - inner * rx, cy - ry - 10)]).small())
    return m, rx, ry


def eyes(colour_name, design, mood):
    ly = Layer()
    iris_c = IRIS[colour_name]
    for side, (cx, cy) in enumerate(EYES):
        m, rx, ry = eye_shape(cx, cy, mood, design, side)
        ly.paint((244, 242, 236), m)
        ly.paint(iris_c, Mask().circle(cx, cy, 6.4), clip=m)
        ly.paint(tuple(max(0, c - 50) for c in iris_c), subtract(Mask().circle(cx, cy, 6.4).small(), Mask().circle(cx, cy, 5.2).small()), clip=m)
        ly.paint((16, 12, 12), Mask().circle(cx, cy, 2.8), clip=m)
        ly.paint((255, 255, 255, 230), Mask().circle(cx + 2.2, cy - 2.2, 1.4), clip=m)
        ly.paint(SHADE + (60,), Mask().ellipse(cx, cy - ry, rx + 2, 3), blur=1, clip=m)
        edge = subtract(_outline(_outline(m)), m)
        lower = Mask().rect(0, cy + 1, W, H).small()
        ly.paint(LINE + (235,), subtract(edge, lower))
        ly.paint(LINE + (110,), intersect(edge, lower))
        lash = Mask().line([(cx - (1 if side == 0 else -1) * rx, cy), (cx - (1 if side == 0 else -1) * (rx + 4), cy - 3)], 1.6)
        ly.paint(LINE + (200,), lash)
        if mood == "happy":
            ly.paint(LINE + (70,), Mask().line(bezier((cx - rx + 2, cy + ry + 6), (cx, cy + ry + 2), (cx + rx - 2, cy + ry + 6)), 1.2))
    return ly


def eyes_closed(colour_name, design, mood):
    ly = Layer()
    for side, (cx, cy) in enumerate(EYES):
        m, rx, ry = eye_shape(cx, cy, mood, design, side)
        lid = Mask().rect(0, 0, W, cy + 1.5).small()
        ly.paint(SHADE + (45,), intersect(m, lid))
        ly.paint(LINE + (220,), Mask().line(bezier((cx - rx + 1, cy), (cx, cy + 4), (cx + rx - 1, cy)), 1.8), clip=m)
        lashes = Mask()
        for k in (-6, 0, 6):
            lashes.line([(cx + k, cy + 2.6), (cx + k * 1.2, cy + 5)], 1)
        ly.paint(LINE + (150,), lashes, clip=_outline(m))
    return ly


# ---------------------------------------------------------------- brows

BROW_COLOUR = {1: (48, 32, 22), 2: (86, 58, 36), 3: (120, 112, 104), 4: (34, 24, 20)}


def brows(design, mood):
    ly = Layer()
    width = {1: 4.2, 2: 3.0, 3: 5.0, 4: 3.6}[design]
    arch = {1: 4, 2: 7, 3: 2, 4: 5}[design]
    m = Mask()
    for side, (cx, _) in enumerate(EYES):
        inner = 1 if side == 0 else -1
        y = 122
        ix, ox = cx + inner * 15, cx - inner * 15
        if mood == "happy":
            pts = bezier((ox, y - 1), (cx, y - 6 - arch), (ix, y - 3))
        elif mood == "angry":
            pts = bezier((ox, y - 7), (cx, y - 6 - arch / 2), (ix, y + 4))
        else:
            pts = bezier((ox, y), (cx, y - 3 - arch), (ix, y - 1))
        m.line(pts, width)
    ly.paint(BROW_COLOUR[design] + (235,), m)
    return ly


# ---------------------------------------------------------------- mouth

def mouth(design, mood):
    ly = Layer()
    half = {1: 18, 2: 20, 3: 16, 4: 21}[design]
    lip = {1: (150, 70, 70), 2: (170, 80, 84), 3: (140, 84, 74), 4: (160, 60, 70)}[design]
    y = 190
    if mood == "happy":
        line = bezier((128 - half, y - 4), (128, y + 10), (128 + half, y - 4))
    elif mood == "angry":
        line = bezier((128 - half + 2, y + 5), (128, y - 4), (128 + half - 2, y + 5))
    else:
        line = bezier((128 - half, y), (128, y + 2), (128 + half, y))
    if design in (2, 4):  # full lips: a translucent fill around the line
        upper = [(x, yy - 3.5) for x, yy in line]
        lower = [(x, yy + 4.5) for x, yy in reversed(line)]
        ly.paint(lip + (150,), Mask().poly(upper + lower), blur=0.6)
    if mood == "happy" and design in (2, 3):  # an open smile
        top = [(x, yy - 1) for x, yy in line[4:-4]]
        ly.paint((60, 20, 20, 230), Mask().poly(top + [(x, yy + 5) for x, yy in reversed(line[4:-4])]))
        ly.paint((246, 244, 236), Mask().poly(top + [(x, yy + 2) for x, yy in reversed(line[4:-4])]))
    ly.paint(LINE + (210,), Mask().line(line, 2.0))
    ly.paint(SHADE + (50,), Mask().ellipse(128, y + 10, 10, 3), blur=1.5)
    return ly


# ---------------------------------------------------------------- accessories

def glasses(design, mood):
    ly = Layer()
    dy = {"neutral": 0, "happy": -2, "angry": 1}[mood]
    lens_tint = {"neutral": (200, 220, 240, 50), "happy": (200, 230, 255, 40), "angry": (30, 30, 40, 150)}[mood]
    rims, lenses = Mask(), Mask()
    for cx, cy in EYES:
        cy += dy
        if design == 1:
            lenses.circle(cx, cy, 15)
        else:
            lenses.rect(cx - 18, cy - 12, cx + 18, cy + 11, radius=4)
    ring = subtract(_outline(_outline(_outline(lenses.small()))), lenses.small()) if design == 2 else \
        subtract(_outline(_outline(lenses.small())), lenses.small())
    ly.paint(lens_tint, lenses)
    rims.line(bezier((119, 138 + dy), (128, 133 + dy), (137, 138 + dy)), 2.2 if design == 1 else 3.4)
    rims.line([(88 if design == 1 else 86, 138 + dy), (70, 134 + dy)], 2.4)
    rims.line([(168 if design == 1 else 170, 138 + dy), (186, 134 + dy)], 2.4)
    colour = (170, 140, 70) if design == 1 else (24, 22, 26)
    ly.paint(colour, union(ring, rims.small()))
    if mood == "happy":
        ly.paint((255, 255, 255, 160), Mask().line([(96, 132), (100, 128)], 1.6).line([(144, 132), (148, 128)], 1.6))
    return ly


def hat(design, mood):
    ly = Layer()
    tilt = {"neutral": 0, "happy": -7, "angry": 5}[mood]
    dy = {"neutral": 0, "happy": -2, "angry": 6}[mood]
    if design == 1:  # top hat
        crown = [(92, 78 + dy), (94, 8 + dy), (162, 8 + dy), (164, 78 + dy)]
        brim = [(62, 74 + dy), (194, 74 + dy), (190, 88 + dy), (66, 88 + dy)]
        band = [(93, 62 + dy), (163, 62 + dy), (163, 74 + dy), (93, 74 + dy)]
        colours = ((26, 24, 30), (26, 24, 30), (150, 30, 40))
        parts = (crown, brim, band)
    else:  # peaked cap
        crown = [(70, 86 + dy), (66, 48 + dy), (128, 30 + dy), (190, 48 + dy), (186, 86 + dy)]
        band = [(72, 72 + dy), (184, 72 + dy), (186, 88 + dy), (70, 88 + dy)]
        brim = [(76, 86 + dy), (180, 86 + dy), (170, 102 + dy), (86, 102 + dy)]
        colours = ((70, 84, 56), (40, 40, 34), (22, 22, 20))
        parts = (crown, band, brim)
    for pts, c in zip(parts, colours):
        ly.paint(c, Mask().poly(rotate(pts, 128, 90, tilt)))
    if design == 2:
        ly.paint((214, 176, 58), Mask().poly(rotate([(128, 52 + dy), (136, 62 + dy), (128, 72 + dy), (120, 62 + dy)], 128, 90, tilt)))
    ly.paint((255, 255, 255, 36), Mask().poly(rotate([p for p in parts[0][:2]] + [(parts[0][1][0] + 10, parts[0][1][1]), (parts[0][0][0] + 10, parts[0][0][1])], 128, 90, tilt)))
    return ly


def medal(mood):
    ly = Layer()
    count = {"neutral": 1, "happy": 2, "angry": 1}[mood]
    for i in range(count):
        x = 88 - i * 24
        ly.paint((40, 70, 150), Mask().poly([(x - 7, 262), (x + 7, 262), (x + 5, 282), (x - 5, 282)]))
        ly.paint((200, 40, 40), Mask().rect(x - 2, 262, x + 2, 282))
        if mood == "angry":
            star = [rotate([(x, 280)], x, 292, k * 72)[0] for k in range(5)]
            ly.paint((214, 176, 58), Mask().poly([star[0], star[2], star[4], star[1], star[3]]))
        else:
            ly.paint((214, 176, 58), Mask().circle(x, 292, 10))
            ly.paint((255, 240, 170), Mask().circle(x, 292, 6))
    return ly


def cigar(mood):
    ly = Layer()
    angle = {"neutral": 0, "happy": -18, "angry": 14}[mood]
    body = rotate([(146, 188), (182, 186), (182, 194), (146, 194)], 146, 191, angle)
    tip = rotate([(180, 186), (186, 186), (186, 194), (180, 194)], 146, 191, angle)
    ly.paint((120, 74, 40), Mask().poly(body))
    ly.paint((200, 60, 20), Mask().poly(tip))
    ly.paint((0, 0, 0, 60), Mask().poly(rotate([(160, 186), (163, 186), (163, 194), (160, 194)], 146, 191, angle)))
    end = rotate([(188, 186)], 146, 191, angle)[0]
    ly.paint((220, 220, 220, 90), Mask().line(bezier(end, (end[0] + 12, end[1] - 16), (end[0] - 2, end[1] - 36)), 3), blur=2)
    return ly


# ---------------------------------------------------------------- the table

MOODS = ("neutral", "happy", "angry")
ETHNICITIES = ("caucasian", "black", "asian", "hispanic")
EYE_COLOURS = ("darkbrown", "brown", "hazel", "blue", "green", "grey")


def _table():
    t = {}
    for a in ("good", "neutral", "evil"):
        for d in (1, 2, 3):
            t[f"bg--{a}--{d}"] = (bg, a, d)
        for d in (1, 2):
            t[f"frame--{a}--{d}"] = (frame, a, d)
    t["frame--prison--1"] = (frame, "prison", 1)
    for sex in ("male", "female"):
        for e in ETHNICITIES:
            for d in (1, 2):
                t[f"silhouette--{sex}--{e}--{d}"] = (silhouette, sex, e, d)
    male = [("crop", "darkbrown"), ("part", "brown"), ("crop", "blonde"), ("part", "red"),
            ("receding", "grey"), ("crop", "auburn")]
    female = [("long", "darkbrown"), ("bob", "brown"), ("long", "blonde"), ("bun", "red"),
              ("bob", "grey"), ("long", "auburn")]
    for sex, styles, evil, good in (("male", male, "slick", "wave"), ("female", female, "sharp", "crown")):
        n = 0
        for style, colour in styles:
            n += 1
            t[f"hair--{sex}--{colour}--{n}"] = (hair, sex, style, colour)
        for colour in ("darkbrown", "white"):
            n += 1
            t[f"hair--{sex}--evil--{colour}--{n}"] = (hair, sex, evil, colour)
        n += 1
        t[f"hair--{sex}--good--blonde--{n}"] = (hair, sex, good, "blonde")
    for n, (kind, colour) in enumerate([("beard", "darkbrown"), ("moustache", "brown"), ("goatee", "darkbrown"),
                                        ("stubble", "darkbrown"), ("handlebar", "auburn"), ("chops", "grey")], 1):
        t[f"facial--male--{kind}--{colour}--{n}"] = (facial, kind, colour)
    t["facial--female--blush--7"] = (facial, "blush", "")
    t["facial--female--mole--8"] = (facial, "mole", "")
    t["facial--plain--dimple--9"] = (facial, "dimple", "")
    t["facial--plain--cheeks--10"] = (facial, "cheeks", "")
    for d in range(1, 6):
        t[f"nose--{d}"] = (nose, d)
    for d, colour in enumerate(EYE_COLOURS, 1):
        for m in MOODS:
            t[f"eyes--{m}--{colour}--{d}"] = (eyes, colour, d, m)
            t[f"eyes_closed--{m}--{colour}--{d}"] = (eyes_closed, colour, d, m)
    for d in range(1, 5):
        for m in MOODS:
            t[f"mouth--{m}--{d}"] = (mouth, d, m)
            t[f"brows--{m}--{d}"] = (brows, d, m)
    for m in MOODS:
        for d in (1, 2):
            t[f"accessory--glasses--{m}--{d}"] = (glasses, d, m)
            t[f"accessory--hat--{m}--{d}"] = (hat, d, m)
        t[f"accessory--medal--{m}--1"] = (medal, m)
        t[f"accessory--cigar--{m}--2"] = (cigar, m)
    return t


PARTS = _table()


def draw(name):
    fn, *args = PARTS[name]
    return fn(*args).img
