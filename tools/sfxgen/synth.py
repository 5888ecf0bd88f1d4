"""Small synthesis kit shared by the sound effects and the music.

Signals are plain Python lists of floats at RATE samples per second, nominally
in -1..1. Everything is deterministic: callers pass their own random.Random.
Only the standard library is used, so the tool runs anywhere Python 3 does.
"""

import math
import struct
import wave

RATE = 22050
TAU = 2.0 * math.pi


def samples(seconds):
    return max(0, int(round(seconds * RATE)))


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


# --- envelopes --------------------------------------------------------------

def env_adsr(n, attack, decay, sustain, release, hold=None):
    """Attack/decay/sustain/release over n samples; the release ends at n.

    hold: seconds the sustain lasts before the release; by default the release
    takes the last `release` seconds of n.
    """
    a, d, r = samples(attack), samples(decay), samples(release)
    if hold is None:
        s_len = max(0, n - a - d - r)
    else:
        s_len = samples(hold)
    out = []
    for i in range(a):
        out.append((i + 1) / a)
    for i in range(d):
        out.append(1.0 - (1.0 - sustain) * (i + 1) / d)
    out.extend([sustain] * s_len)
    level = out[-1] if out else sustain
    for i in range(r):
        out.append(level * (1.0 - (i + 1) / r))
    if len(out) < n:
        out.extend([0.0] * (n - len(out)))
    return out[:n]


def env_perc(n, attack, decay_time):
    """A fast linear attack, then an exponential fall by 60 dB per decay_time."""
    a = max(1, samples(attack))
    k = math.log(1000.0) / max(1e-4, decay_time * RATE)
    out = [(i + 1) / a for i in range(min(a, n))]
    out.extend(math.exp(-k * i) for i in range(n - len(out)))
    return out


def fade_edges(sig, fade_in=0.002, fade_out=0.01):
    """Short ramps so a one-shot starts and ends on silence (no click)."""
    n = len(sig)
    fi, fo = min(n, samples(fade_in)), min(n, samples(fade_out))
    for i in range(fi):
        sig[i] *= i / fi
    for i in range(fo):
        sig[n - 1 - i] *= i / fo
    return sig


# --- oscillators ------------------------------------------------------------

def sine(freq, n, phase=0.0):
    w = TAU * freq / RATE
    return [math.sin(w * i + phase) for i in range(n)]


def sweep_phase(freq_at, n):
    """Running phase of an oscillator whose frequency freq_at(t) changes."""
    ph, out = 0.0, []
    for i in range(n):
        out.append(ph)
        ph += TAU * freq_at(i / RATE) / RATE
    return out


def additive(freq, n, parts, vibrato=0.0, vib_rate=5.0, vib_delay=0.15):
    """Harmonic tone; parts are (multiple, amplitude, decay seconds or None).

    Partials above the Nyquist limit are dropped so bright tones do not alias.
    A decay turns a partial into an exponentially falling one (bells, plucks).
    """
    out = [0.0] * n
    vd = samples(vib_delay)
    for mult, amp, decay in parts:
        f = freq * mult
        if f >= RATE * 0.45:
            continue
        w = TAU * f / RATE
        k = math.log(1000.0) / (decay * RATE) if decay else 0.0
        if vibrato:
            vw = TAU * vib_rate / RATE
            depth = vibrato * f / vib_rate  # frequency deviation -> phase index
            for i in range(n):
                v = depth * math.sin(vw * i) * min(1.0, i / vd) if vd else 0.0
                out[i] += amp * math.exp(-k * i) * math.sin(w * i + v)
        elif k:
            for i in range(n):
                out[i] += amp * math.exp(-k * i) * math.sin(w * i)
        else:
            for i in range(n):
                out[i] += amp * math.sin(w * i)
    return out


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


# --- filters ----------------------------------------------------------------

def onepole_lp(sig, cutoff, state=0.0):
    a = 1.0 - math.exp(-TAU * cutoff / RATE)
    y, out = state, []
    for x in sig:
        y += a * (x - y)
        out.append(y)
    return out


def onepole_hp(sig, cutoff):
    lp = onepole_lp(sig, cutoff)
    return [x - l for x, l in zip(sig, lp)]


def biquad(sig, kind, freq, q=0.707, gain_db=0.0):
    """RBJ cookbook biquad: 'lp', 'hp', 'bp' (0 dB peak) or 'peak'."""
    w0 = TAU * min(freq, RATE * 0.49) / RATE
    cw, sw = math.cos(w0), math.sin(w0)
    alpha = sw / (2.0 * q)
    if kind == "lp":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "hp":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "bp":
        b0, b1, b2 = alpha, 0.0, -alpha
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "peak":
        A = 10 ** (gain_db / 40.0)
        b0, b1, b2 = 1 + alpha * A, -2 * cw, 1 - alpha * A
        a0, a1, a2 = 1 + alpha / A, -2 * cw, 1 - alpha / A
    else:
        raise ValueError(kind)
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in sig:
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def sweep_lp(sig, cutoff_at):
    """One-pole low-pass whose cutoff follows cutoff_at(t) (filter sweeps)."""
    y, out = 0.0, []
    for i, x in enumerate(sig):
        a = 1.0 - math.exp(-TAU * cutoff_at(i / RATE) / RATE)
        y += a * (x - y)
        out.append(y)
    return out


class Reverb:
    """A small Schroeder room: four combs in parallel, two all-passes in series.

    `process(sig, circular=True)` treats the signal as one period of a loop:
    it runs over the loop twice and keeps the second pass, so the tail of the
    end rings on into the start and the seam stays continuous.
    """

    COMBS = (1116, 1188, 1277, 1356)
    ALLPASS = (556, 441)

    def __init__(self, size=1.0, feedback=0.78, damp=0.3):
        scale = size * RATE / 44100.0
        self.combs = [max(1, int(d * scale)) for d in self.COMBS]
        self.aps = [max(1, int(d * scale)) for d in self.ALLPASS]
        self.feedback, self.damp = feedback, damp

    def process(self, sig, circular=False):
        src = sig + sig if circular else sig + [0.0] * samples(2.5)
        wet = [0.0] * len(src)
        fb, damp = self.feedback, self.damp
        for d in self.combs:
            buf, idx, filt = [0.0] * d, 0, 0.0
            for i, x in enumerate(src):
                y = buf[idx]
                filt = y * (1 - damp) + filt * damp
                buf[idx] = x + filt * fb
                idx = idx + 1 if idx + 1 < d else 0
                wet[i] += y
        for d in self.aps:
            buf, idx = [0.0] * d, 0
            for i, x in enumerate(wet):
                b = buf[idx]
                buf[idx] = x + b * 0.5
                wet[i] = b - x * 0.5
                idx = idx + 1 if idx + 1 < d else 0
        if circular:
            return wet[len(sig):]
        return wet


def add_reverb(sig, mix, size=1.0, feedback=0.78, damp=0.3, circular=False):
    wet = Reverb(size, feedback, damp).process(sig, circular)
    g = mix * 0.25
    if circular:
        return [d + w * g for d, w in zip(sig, wet)]
    out = [w * g for w in wet]
    for i, d in enumerate(sig):
        out[i] += d
    return trim_tail(out)


def trim_tail(sig, floor=10 ** (-70 / 20.0)):
    """Drop the silent end of a reverberated one-shot (below -70 dBFS)."""
    n = len(sig)
    while n > 1 and abs(sig[n - 1]) < floor:
        n -= 1
    return sig[:n]


# --- mixing and levels --------------------------------------------------------

def mix_into(dst, src, at=0, gain=1.0, wrap=False):
    """Add src into dst from sample `at`; with wrap the overflow starts at 0."""
    n = len(dst)
    if not wrap:
        need = at + len(src)
        if need > n:
            dst.extend([0.0] * (need - n))
        end = at + len(src)
        dst[at:end] = [d + s * gain for d, s in zip(dst[at:end], src)]
        return dst
    pos, i = at % n, 0
    while i < len(src):
        take = min(len(src) - i, n - pos)
        chunk = src[i:i + take]
        dst[pos:pos + take] = [d + s * gain for d, s in zip(dst[pos:pos + take], chunk)]
        i += take
        pos = 0
    return dst


def scale(sig, g):
    return [x * g for x in sig]


def remove_dc(sig):
    mean = sum(sig) / len(sig) if sig else 0.0
    return [x - mean for x in sig]


def dc_block(sig, cutoff=18.0):
    return onepole_hp(sig, cutoff)


def peak(sig):
    return max((abs(x) for x in sig), default=0.0)


def loudest_rms(sig, window=0.3):
    """RMS of the loudest stretch of `window` seconds (a short-term loudness)."""
    w = max(1, min(len(sig), samples(window)))
    sq = [x * x for x in sig]
    acc = sum(sq[:w])
    best = acc
    for i in range(w, len(sq)):
        acc += sq[i] - sq[i - w]
        best = max(best, acc)
    return math.sqrt(max(best, 0.0) / w)


def level_to(sig, loudness_db, peak_cap_db=-3.0):
    """Scale to a short-term loudness, but never past the peak cap."""
    lr = loudest_rms(sig)
    if lr <= 0:
        return sig
    g = 10 ** (loudness_db / 20.0) / lr
    p = peak(sig) * g
    cap = 10 ** (peak_cap_db / 20.0)
    if p > cap:
        g *= cap / p
    return scale(sig, g)


def soft_limit(sig, threshold=0.6):
    """Leave the body alone and round off only what pokes above threshold."""
    t = threshold
    room = 1.0 - t
    out = []
    for x in sig:
        a = abs(x)
        if a > t:
            a = t + room * math.tanh((a - t) / room)
            x = a if x > 0 else -a
        out.append(x)
    return out


def write_wav(path, sig):
    frames = bytearray()
    for x in sig:
        v = int(round(max(-1.0, min(1.0, x)) * 32767.0))
        frames += struct.pack("<h", v)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
