#!/usr/bin/env python3
"""Checks the generated sounds: length, peak, DC offset, edges and loop seams.

    python3 tools/sfxgen/check.py [assets dir]

For every file it prints the length, the peak in dBFS, the DC offset and:
  - for one-shots, the first and last sample (both should be near silence);
  - for loops (the search loop and every music track), how sharp the seam
    from the last sample into the first is against the 50 ms around it.
Music is decoded with oggdec (or sox). Exits non-zero when a peak reaches
-1 dBFS, the DC offset exceeds 0.001, or a seam is twice as sharp as its
neighbourhood.
"""

import math
import shutil
import subprocess
import sys
import tempfile
import wave
from array import array
from pathlib import Path

sys.dont_write_bytecode = True  # keep the tool's folder free of caches
sys.path.insert(0, str(Path(__file__).resolve().parent))
from effects import EFFECTS  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]


def read_wav(path):
    with wave.open(str(path), "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise ValueError("%s: not 16-bit mono" % path)
        rate = w.getframerate()
        data = array("h")
        data.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    return rate, [x / 32768.0 for x in data]


def read_ogg(path):
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "decoded.wav"
        if shutil.which("oggdec"):
            subprocess.run(["oggdec", "-Q", "-o", str(wav), str(path)], check=True)
        else:
            subprocess.run(["sox", str(path), "-b", "16", str(wav)], check=True)
        return read_wav(wav)


def seam_ratio(sig, rate):
    """Sharpness of the seam against the 50 ms either side of it.

    The measure is the second difference |x[i-1] - 2 x[i] + x[i+1]| taken
    around the ring. A clean seam is no sharper than its neighbourhood
    (ratio about 1 or below, even on a drum hit that falls on the downbeat);
    a step or a kink there stands out by a large factor.
    """
    n = len(sig)

    def d2(i):
        return abs(sig[(i - 1) % n] - 2 * sig[i % n] + sig[(i + 1) % n])

    w = int(0.05 * rate)
    seam = max(d2(n - 1), d2(0))
    around = max(max(d2(i) for i in range(n - 1 - w, n - 2)), max(d2(i) for i in range(2, w)))
    return seam / around if around > 0 else (0.0 if seam == 0 else float("inf"))


def main():
    assets = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "assets"
    loops = {k for k, (_, _, loop) in EFFECTS.items() if loop}
    bad = []
    print("| file | seconds | peak dBFS | DC offset | edges / seam |")
    print("|---|---:|---:|---:|---|")
    files = sorted((assets / "sfx").glob("*.wav")) + sorted((assets / "music").glob("*/*.*"))
    for path in files:
        if path.suffix not in (".wav", ".ogg"):
            continue
        rate, sig = read_ogg(path) if path.suffix == ".ogg" else read_wav(path)
        pk = max(abs(x) for x in sig)
        pk_db = 20 * math.log10(pk) if pk > 0 else -120.0
        dc = sum(sig) / len(sig)
        looped = path.parent.name != "sfx" or path.stem in loops
        if looped:
            ratio = seam_ratio(sig, rate)
            note = "seam %.2f x its neighbourhood" % ratio
            if ratio > 2.0:
                bad.append("%s: seam click" % path.name)
        else:
            note = "first %+.4f, last %+.4f" % (sig[0], sig[-1])
        if pk_db >= -1.0:
            bad.append("%s: peak %.2f dBFS" % (path.name, pk_db))
        if abs(dc) > 0.001:
            bad.append("%s: DC offset %.4f" % (path.name, dc))
        rel = path.relative_to(assets)
        print("| %s | %.2f | %.2f | %+.5f | %s |" % (rel, len(sig) / rate, pk_db, dc, note))
    for b in bad:
        print("FAIL " + b, file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
