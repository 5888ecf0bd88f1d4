#!/usr/bin/env python3
"""Draws the employer's portrait frames into assets/art_evilboss/.

    python3 tools/bossgen/bossgen.py            # every frame
    python3 tools/bossgen/bossgen.py --check    # committed files up to date?

A heavy-set man in a dark suit sits behind his desk, his face in shadow. The idle
frame "bosswithoutlight" has the desk lamp off; the flash frames light him:
"bosswithlight" the lamp, "bosswithlight_2" the lamp and a red alarm,
"bosswithlight_3" a gold glow of money, "bosswithlight_4" a white flash. Each
frame is 256 x 256 RGBA, drawn on the status icons' canvas (signed distance
shapes, supersampled, box-filtered) and written by its PNG encoder, so the same
bytes come out on every run.
"""

import argparse
import sys
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "iconsgen"))

from canvas import Canvas, encode_png, hexrgb, mix  # noqa: E402
from icons import vgrad  # noqa: E402
from sdf import Box, Capsule, Circle, Polygon, Union  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "art_evilboss"
SIZE = 256
SS = 2

LAMP = (40.0, 150.0)  # the bulb, under the shade, on the left of the desk


def lit(base, light, lx, ly, reach, strength):
    """A colour function: `base` brightened towards `light` near (lx, ly)."""
    def f(x, y):
        dx, dy = x - lx, y - ly
        d2 = (dx * dx + dy * dy) / (reach * reach)
        t = strength / (1.0 + 4.0 * d2)
        return mix(base, light, t if t < 1.0 else 1.0)
    return f


def glow(cv, shape, colour, reach, alpha):
    """A light that fades from the shape's edge over `reach` pixels."""
    cv.paint(cv.field(shape, margin=reach + 2), colour, falloff=reach, alpha=alpha)


def scene(frame):
    cv = Canvas(SIZE, SS)
    lamp_on = frame != "bosswithoutlight"
    warm = hexrgb("#FFD98A")
    room = Box(128, 128, 128, 128)
    cv.paint(cv.field(room, 0), vgrad(hexrgb("#1B1418"), hexrgb("#0B0809"), 0, 256))
    # A window behind him: faint city light through blinds.
    window = Box(170, 70, 62, 46, 3)
    cv.paint(cv.field(window), vgrad(hexrgb("#2A3140"), hexrgb("#1A1C26"), 24, 116))
    for i in range(6):
        cv.paint(cv.field(Box(170, 30 + i * 16, 62, 2.2)), hexrgb("#0E0F14"))

    # The man: wide shoulders, a heavy torso, a big round head low on them.
    suit = hexrgb("#15151C")
    suit_lit = hexrgb("#4A3A2C") if lamp_on else hexrgb("#22222A")
    torso = Union(Polygon([(52, 214), (62, 142), (96, 118), (160, 118), (194, 142), (204, 214)], 8),
                  Circle(128, 160, 62))
    cv.paint(cv.field(torso), lit(suit, suit_lit, LAMP[0], LAMP[1], 90, 0.9))
    # Shirt and tie in the opening of the jacket.
    cv.paint(cv.field(Polygon([(112, 122), (144, 122), (128, 168)])), hexrgb("#8E8A80") if lamp_on else hexrgb("#4A4844"))
    cv.paint(cv.field(Polygon([(124, 128), (132, 128), (135, 170), (128, 180), (121, 170)])), hexrgb("#7A1414"))
    # Lapels.
    cv.paint(cv.field(Polygon([(100, 120), (112, 122), (126, 170), (108, 150)])), hexrgb("#0D0D12"))
    cv.paint(cv.field(Polygon([(156, 120), (144, 122), (130, 170), (148, 150)])), hexrgb("#0D0D12"))
    # Neck and head: the face stays in shadow, only the lamp side catches a rim.
    cv.paint(cv.field(Box(128, 118, 20, 10, 6)), hexrgb("#1E1614"))
    head = Circle(128, 86, 34)
    cv.paint(cv.field(head), lit(hexrgb("#1A1210"), hexrgb("#8A5A3A"), 92, 104, 40, 0.9 if lamp_on else 0.15))
    cv.paint(cv.field(Box(128, 56, 30, 8, 8)), hexrgb("#0A0808"))  # slicked hair
    # Eyes: two glints, brighter with the light on.
    glint = hexrgb("#FFE9B0") if lamp_on else hexrgb("#6A5A48")
    for ex in (116, 140):
        cv.paint(cv.field(Circle(ex, 86, 2.2)), glint)
    # A cigar with its ember.
    cv.paint(cv.field(Capsule(140, 102, 162, 106, 2.6)), hexrgb("#5A3A22"))
    cv.paint(cv.field(Circle(163, 106, 2.6)), hexrgb("#FF6A1A"))
    glow(cv, Circle(163, 106, 2.6), hexrgb("#FF6A1A"), 6 if lamp_on else 3, 0.8)

    # The desk across the bottom, its top edge lit by the lamp.
    desk = Box(128, 232, 140, 34)
    cv.paint(cv.field(desk), lit(hexrgb("#2A170C"), hexrgb("#7A4A24"), LAMP[0], 198, 110, 1.0 if lamp_on else 0.2))
    cv.paint(cv.field(Box(128, 199, 140, 2)), hexrgb("#A0703A") if lamp_on else hexrgb("#3A2414"))
    # Papers and a stack of banknotes.
    cv.paint(cv.field(Polygon([(150, 206), (196, 204), (200, 222), (152, 224)])), hexrgb("#CFC6B0") if lamp_on else hexrgb("#4A463E"))
    cv.paint(cv.field(Box(212, 208, 16, 7, 2)), hexrgb("#3E6A34") if lamp_on else hexrgb("#1E2A1A"))

    # The desk lamp: base, arm, brass shade.
    cv.paint(cv.field(Box(30, 204, 16, 4, 3)), hexrgb("#3A2E1A"))
    cv.paint(cv.field(Capsule(30, 202, 24, 160, 2.5)), hexrgb("#5A4A2A"))
    shade = Polygon([(14, 150), (30, 128), (50, 128), (66, 150)], 2)
    cv.paint(cv.field(shade), hexrgb("#B08A3A") if lamp_on else hexrgb("#4A3C1E"))
    if lamp_on:
        # The bulb and the cone of light down on the desk.
        glow(cv, Circle(LAMP[0], LAMP[1] + 2, 6), warm, 34, 0.55)
        cone = Polygon([(18, 152), (62, 152), (110, 204), (-6, 204)])
        cv.paint(cv.field(cone), warm, soft=8, alpha=0.16)

    if frame == "bosswithlight_2":
        # A red alarm light from the top right washes the room.
        cv.paint(cv.field(Circle(236, 18, 10)), hexrgb("#FF2A1A"))
        glow(cv, Circle(236, 18, 10), hexrgb("#FF1A0A"), 160, 0.45)
    elif frame == "bosswithlight_3":
        # A gold glow round the man, from the money on the desk.
        glow(cv, Circle(128, 140, 60), hexrgb("#FFC23A"), 60, 0.35)
        glow(cv, Box(212, 208, 16, 7, 2), hexrgb("#FFD36A"), 30, 0.6)
    elif frame == "bosswithlight_4":
        # A white flash, as of a camera.
        cv.paint(cv.field(room, 0), hexrgb("#FFFFFF"), alpha=0.35)
        glow(cv, Circle(200, 40, 16), hexrgb("#FFFFFF"), 120, 0.7)
    return cv


FRAMES = ["bosswithoutlight", "bosswithlight", "bosswithlight_2", "bosswithlight_3", "bosswithlight_4"]


def render(name):
    return name, encode_png(scene(name).pixels(), SIZE, SIZE)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="exit 1 when a committed frame differs")
    args = ap.parse_args()
    with ProcessPoolExecutor(max_workers=min(5, len(FRAMES))) as pool:
        results = list(pool.map(render, FRAMES))
    stale = []
    for name, data in results:
        path = OUT / (name + ".png")
        if args.check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(path.name)
            continue
        OUT.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    if args.check:
        if stale:
            print("stale: " + ", ".join(stale))
            return 1
        print("art_evilboss is up to date")
    return 0


if __name__ == "__main__":
    sys.exit(main())
