#!/usr/bin/env python3
"""Draws the status icons into assets/icons/status/ and the interface's own icons
(--set ui) into assets/icons/ui/.

    python3 tools/iconsgen/iconsgen.py                    # every icon
    python3 tools/iconsgen/iconsgen.py --set ui           # the message folder
    python3 tools/iconsgen/iconsgen.py --set meter        # the corruption meter's houses
    python3 tools/iconsgen/iconsgen.py --only wanted minerals
    python3 tools/iconsgen/iconsgen.py --sheet /tmp/status_icons.png
    python3 tools/iconsgen/iconsgen.py --check            # committed files up to date?

Each icon is 128 x 128 RGBA with a transparent background, drawn at 4 x 4
samples per pixel and box-filtered down. The output is the same bytes on every
run: nothing is random and the PNG encoder's choices are fixed.
"""

import argparse
import sys
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

sys.dont_write_bytecode = True  # keep the tool's folder free of caches
sys.path.insert(0, str(Path(__file__).resolve().parent))

from canvas import SIZE, encode_png  # noqa: E402
from icons import ICONS, METER_ICONS, UI_ICONS  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
SETS = {"status": (ICONS, ROOT / "assets" / "icons" / "status"), "ui": (UI_ICONS, ROOT / "assets" / "icons" / "ui"),
        "meter": (METER_ICONS, ROOT / "assets" / "icons" / "meter")}
OUT = SETS["status"][1]


def render(job):
    table, name = job
    rows = SETS[table][0][name]().pixels()
    return name, encode_png(rows, SIZE, SIZE)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--only", nargs="+", metavar="NAME", help="draw only these icons")
    ap.add_argument("--set", choices=sorted(SETS), default="status",
                    help="which icons: the status icons over the leaders or the interface's own (default: status)")
    ap.add_argument("--out", type=Path, default=None, help="output folder (default: the set's folder under assets/icons)")
    ap.add_argument("--sheet", type=Path, help="also write a contact sheet of the output folder here")
    ap.add_argument("--check", action="store_true",
                    help="write nothing; exit 1 when a file in the output folder differs from what the tool draws")
    ap.add_argument("--jobs", type=int, default=None, help="worker processes (default: one per core)")
    args = ap.parse_args()

    table, default_out = SETS[args.set]
    if args.out is None:
        args.out = default_out
    names = args.only or list(table)
    unknown = [n for n in names if n not in table]
    if unknown:
        ap.error("unknown icon(s): " + ", ".join(unknown) + "; known: " + ", ".join(table))
    if not args.check:
        args.out.mkdir(parents=True, exist_ok=True)
    stale = []
    with ProcessPoolExecutor(max_workers=args.jobs) as pool:
        for name, data in pool.map(render, [(args.set, n) for n in names]):
            path = args.out / (name + ".png")
            if args.check:
                if not path.is_file() or path.read_bytes() != data:
                    stale.append(name)
                continue
            # Written beside and renamed over, so an interrupted run never leaves half a file.
            tmp = path.with_suffix(".png.tmp")
            tmp.write_bytes(data)
            tmp.replace(path)
            print(f"{path.relative_to(ROOT) if path.is_relative_to(ROOT) else path}  {len(data)} bytes")
    if args.check:
        if stale:
            print("out of date: " + ", ".join(stale))
            sys.exit(1)
        print(f"all {len(names)} icons up to date")
        return
    if args.sheet:
        import sheet
        sheet.write(args.out, args.sheet)
        print(f"contact sheet: {args.sheet}")


if __name__ == "__main__":
    main()
