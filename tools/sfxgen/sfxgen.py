#!/usr/bin/env python3
"""Generates the game's sound effects and music into assets/.

    python3 tools/sfxgen/sfxgen.py                 # everything
    python3 tools/sfxgen/sfxgen.py --sfx building  # some effects only
    python3 tools/sfxgen/sfxgen.py --music game_dead_drop --no-sfx

Effects go to assets/sfx/<key>.wav (16-bit PCM mono, 22050 Hz); music to
assets/music/<label>/<track>.ogg, encoded with oggenc (or sox) when one of
them is installed, else written as WAV. The output is the same on every run:
each sound draws from its own generator seeded by its name.
"""

import argparse
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

sys.dont_write_bytecode = True  # keep the tool's folder free of caches
sys.path.insert(0, str(Path(__file__).resolve().parent))

import compose  # noqa: E402
import synth  # noqa: E402
from effects import EFFECTS  # noqa: E402
from music import THEMES  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
SEED = 20240601
OGG_QUALITY = "3"


def make_effect(key, out_dir):
    fn, loudness_db, loop = EFFECTS[key]
    rng = random.Random(SEED ^ zlib.crc32(key.encode()))
    sig = fn(rng)
    if loop:
        sig = synth.remove_dc(sig)  # a loop must stay periodic: no filter tail
    else:
        sig = synth.dc_block(sig)
        sig = synth.trim_tail(sig)
        sig = synth.fade_edges(sig, 0.001, 0.02)
    sig = synth.level_to(sig, loudness_db, peak_cap_db=-3.0)
    path = out_dir / (key + ".wav")
    synth.write_wav(path, sig)
    return key, len(sig) / synth.RATE, 20 * math.log10(synth.peak(sig))


def encoder():
    if shutil.which("oggenc"):
        return "oggenc"
    if shutil.which("sox"):
        probe = subprocess.run(["sox", "-h"], capture_output=True, text=True).stdout
        if " vorbis" in probe or " ogg" in probe:
            return "sox"
    return None


def make_track(label, track, out_dir):
    sig = compose.render(track)
    dest = out_dir / label
    dest.mkdir(parents=True, exist_ok=True)
    enc = encoder()
    if enc is None:
        synth.write_wav(dest / (track.name + ".wav"), sig)
    else:
        with tempfile.TemporaryDirectory() as tmp:
            wav = Path(tmp) / (track.name + ".wav")
            synth.write_wav(wav, sig)
            ogg = dest / (track.name + ".ogg")
            if enc == "oggenc":
                # A fixed stream serial keeps the files identical run to run.
                cmd = ["oggenc", "-Q", "-q", OGG_QUALITY, "--serial",
                       str(zlib.crc32(track.name.encode()) & 0x7FFFFFFF), "-o", str(ogg), str(wav)]
            else:
                cmd = ["sox", str(wav), "-C", OGG_QUALITY, str(ogg)]
            subprocess.run(cmd, check=True)
    return label + "/" + track.name, len(sig) / synth.RATE, 20 * math.log10(synth.peak(sig))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", type=Path, default=ROOT / "assets")
    ap.add_argument("--sfx", nargs="*", help="only these effect keys")
    ap.add_argument("--music", nargs="*", help="only these track names")
    ap.add_argument("--no-sfx", action="store_true")
    ap.add_argument("--no-music", action="store_true")
    ap.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1)
    args = ap.parse_args()

    sfx_dir, music_dir = args.out / "sfx", args.out / "music"
    jobs = []
    if not args.no_sfx:
        sfx_dir.mkdir(parents=True, exist_ok=True)
        keys = args.sfx or sorted(EFFECTS)
        unknown = [k for k in keys if k not in EFFECTS]
        if unknown:
            ap.error("unknown effect key(s): " + ", ".join(unknown))
        jobs += [(make_effect, (k, sfx_dir)) for k in keys]
    if not args.no_music:
        for label, tracks in THEMES.items():
            for t in tracks:
                if args.music is None or t.name in args.music:
                    jobs.append((make_track, (label, t, music_dir)))
        if encoder() is None:
            print("note: neither oggenc nor sox with Vorbis found; writing music as WAV",
                  file=sys.stderr)

    with ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = [pool.submit(fn, *a) for fn, a in jobs]
        rows = [f.result() for f in futures]
    print("| sound | seconds | peak dBFS |")
    print("|---|---:|---:|")
    for name, secs, pk in rows:
        print("| %s | %.2f | %.1f |" % (name, secs, pk))


if __name__ == "__main__":
    main()
