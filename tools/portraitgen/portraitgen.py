#!/usr/bin/python3
"""Draws the leader portrait parts into assets/portraitpart/.

    /usr/bin/python3 tools/portraitgen/portraitgen.py                 # every part
    /usr/bin/python3 tools/portraitgen/portraitgen.py --check         # committed files up to date?
    /usr/bin/python3 tools/portraitgen/portraitgen.py --sheet /tmp/p.png

Every part is a 256 x 320 RGBA PNG named by the portrait part grammar (see
README.md). The output is the same bytes on every run: nothing is random and
the PNG encoder's settings are fixed.
"""

import argparse
import io
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # keep the tool's folder free of caches
sys.path.insert(0, str(Path(__file__).resolve().parent))

from parts import PARTS, draw  # noqa: E402
from sheet import write_sheet  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "portraitpart"


def encode(img):
    buf = io.BytesIO()
    img.save(buf, format="PNG", optimize=False, compress_level=9)
    return buf.getvalue()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", type=Path, default=OUT, help="output folder (default: %(default)s)")
    ap.add_argument("--sheet", type=Path, help="write a contact sheet of every part and some whole faces here")
    ap.add_argument("--check", action="store_true",
                    help="write nothing; exit 1 when the output folder differs from what the tool draws")
    args = ap.parse_args()

    images = {name: draw(name) for name in PARTS}
    if args.sheet:
        write_sheet(images, args.sheet)
        print(f"sheet: {args.sheet}")
        if not args.check and args.out == OUT and all((OUT / (n + ".png")).is_file() for n in PARTS):
            pass
    stale = []
    if not args.check:
        args.out.mkdir(parents=True, exist_ok=True)
    for name, img in images.items():
        data = encode(img)
        path = args.out / (name + ".png")
        if args.check:
            if not path.is_file() or path.read_bytes() != data:
                stale.append(name)
            continue
        if path.is_file() and path.read_bytes() == data:
            continue
        tmp = path.with_suffix(".png.tmp")  # renamed over, so a broken run never leaves half a file
        tmp.write_bytes(data)
        tmp.replace(path)
    extra = sorted(p.name for p in args.out.glob("*.png") if p.stem not in PARTS) if args.out.is_dir() else []
    if args.check:
        for name in stale:
            print(f"stale: {name}.png")
        for name in extra:
            print(f"not drawn by the tool: {name}")
        if stale or extra:
            sys.exit(1)
        print(f"{len(PARTS)} parts up to date")
    else:
        for name in extra:
            print(f"warning: {name} is not drawn by the tool", file=sys.stderr)
        print(f"{len(PARTS)} parts in {args.out}")


if __name__ == "__main__":
    main()
