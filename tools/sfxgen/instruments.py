"""Voices used by both the effects and the music.

Each voice returns one note as a list of samples at unit loudness; callers
scale it. Durations are the held length; a voice may ring on past it.
"""

import math

from synth import (RATE, TAU, additive, biquad, env_adsr, env_perc, noise,
                   onepole_lp, samples, sweep_phase)


def brass(freq, dur, attack=0.04, release=0.14, bright=1.0, vibrato=0.004,
          scoop=0.015, harmonics=12, ceiling=6000.0):
    """Trumpet-like tone: louder means brighter, as with a real horn.

    Harmonic h follows env ** (1 + (h - 1) * c), so the upper harmonics bloom
    with the attack and die first in the release. `scoop` starts the note a
    little flat and lifts it into pitch over 30 ms. Harmonics above `ceiling`
    are left out: they add more edge than character.
    """
    n = samples(dur + release)
    hold = max(0.0, dur - attack - 0.06)
    env = env_adsr(n, attack, 0.06, 0.82, release, hold=hold)
    c = 0.45 / max(0.2, bright)
    vw = TAU * 5.2 / RATE
    vd = samples(0.22)
    ph, out = 0.0, []
    top = max(1, min(harmonics, int(min(ceiling, RATE * 0.45) / freq)))
    for i in range(n):
        t = i / RATE
        f = freq * (1.0 - scoop * max(0.0, 1.0 - t / 0.03))
        if vibrato and i > vd:
            f *= 1.0 + vibrato * math.sin(vw * (i - vd)) * min(1.0, (i - vd) / vd)
        ph += TAU * f / RATE
        e = env[i]
        if e <= 0.0:
            out.append(0.0)
            continue
        step = e ** c
        amp, acc = e, 0.0
        for h in range(1, top + 1):
            acc += amp / h * math.sin(h * ph)
            amp *= step
        out.append(acc * 0.55)
    return out


def bell(freq, dur, rng=None, bright=1.0):
    """Struck metal: inharmonic partials, upper ones fading faster."""
    n = samples(dur)
    parts = [(1.0, 1.0, dur), (2.76, 0.45 * bright, dur * 0.55),
             (5.40, 0.25 * bright, dur * 0.3), (8.93, 0.12 * bright, dur * 0.18),
             (0.5, 0.15, dur * 0.8)]
    out = additive(freq, n, parts)
    a = samples(0.002)
    for i in range(min(a, n)):
        out[i] *= i / a
    return out


def pluck(freq, dur, rng, damping=0.996, bright=0.5):
    """Karplus-Strong string; bright 0..1 shapes the initial excitation.

    The loop's averaging filter delays by half a sample, and the delay line
    holds whole samples only; an all-pass takes up the fraction, so the string
    is in tune even high up at this sample rate.
    """
    total = RATE / freq - 0.5
    period = max(2, int(total - 0.001))
    frac = total - period
    c = (1.0 - frac) / (1.0 + frac)
    buf = noise(period, rng)
    buf = onepole_lp(buf, 800 + 6000 * bright)
    mean = sum(buf) / period
    buf = [x - mean for x in buf]
    n = samples(dur)
    out, idx, prev, ap_x, ap_y = [], 0, 0.0, 0.0, 0.0
    for _ in range(n):
        x = buf[idx]
        out.append(x)
        avg = damping * 0.5 * (x + prev)
        prev = x
        y = c * avg + ap_x - c * ap_y
        ap_x, ap_y = avg, y
        buf[idx] = y
        idx = idx + 1 if idx + 1 < period else 0
    return out


def epiano(freq, dur, release=0.25):
    """Electric-piano comp: a two-operator FM tine with a soft bark."""
    n = samples(dur + release)
    env = env_adsr(n, 0.004, 0.9, 0.35, release, hold=max(0.0, dur - 0.9))
    w = TAU * freq / RATE
    k = math.log(1000.0) / (0.35 * RATE)
    out = []
    for i in range(n):
        index = 0.25 + 1.4 * math.exp(-k * i)
        out.append(env[i] * math.sin(w * i + index * math.sin(w * i)))
    return out


def vibes(freq, dur):
    """Vibraphone: partials 1, 4 and 10 with the motor's tremolo."""
    ring = max(dur, 0.6) + 0.8
    n = samples(ring)
    out = additive(freq, n, [(1.0, 1.0, ring), (4.0, 0.14, 0.4), (10.0, 0.04, 0.1)])
    tw = TAU * 5.0 / RATE
    damp_at = samples(dur)
    kd = math.log(1000.0) / (0.25 * RATE)
    a = samples(0.003)
    for i in range(n):
        g = 1.0 - 0.28 * (0.5 + 0.5 * math.sin(tw * i))
        if i > damp_at:
            g *= math.exp(-kd * (i - damp_at))
        if i < a:
            g *= i / a
        out[i] *= g
    return out


def upright(freq, dur):
    """Plucked upright bass: a round fundamental and a quick woody bark."""
    ring = dur + 0.12
    n = samples(ring)
    parts = [(1.0, 1.0, 1.6), (2.0, 0.5, 0.6), (3.0, 0.22, 0.3),
             (4.0, 0.1, 0.18), (5.0, 0.05, 0.1)]
    out = additive(freq, n, parts)
    env = env_adsr(n, 0.006, 0.05, 0.85, 0.1, hold=max(0.0, dur - 0.056))
    return [x * e for x, e in zip(out, env)]


def synth_bass(freq, dur, cutoff=900.0):
    """Tight picked bass for the urgent cues: a filtered saw with a click."""
    n = samples(dur + 0.05)
    top = min(10, int(RATE * 0.45 / freq))
    raw = additive(freq, n, [(h, 1.0 / h, None) for h in range(1, top + 1)])
    raw = biquad(raw, "lp", cutoff, 0.9)
    env = env_adsr(n, 0.003, 0.12, 0.6, 0.05, hold=max(0.0, dur - 0.123))
    return [x * e * 0.8 for x, e in zip(raw, env)]


def pad(freq, dur, attack=0.6, release=0.8, voices=3, detune=0.004, harmonics=6):
    """Soft string pad: a few detuned, rounded saws."""
    n = samples(dur + release)
    env = env_adsr(n, attack, 0.2, 0.9, release, hold=max(0.0, dur - attack - 0.2))
    out = [0.0] * n
    for v in range(voices):
        f = freq * (1.0 + detune * (v - (voices - 1) / 2.0))
        top = min(harmonics, int(RATE * 0.45 / f))
        tone = additive(f, n, [(h, 1.0 / (h * h ** 0.5), None) for h in range(1, top + 1)])
        for i in range(n):
            out[i] += tone[i]
    g = 0.6 / voices
    return [x * e * g for x, e in zip(out, env)]


def organ(freq, dur, attack=0.02, release=0.1):
    """Thin combo organ: drawbar-like octave stack."""
    n = samples(dur + release)
    env = env_adsr(n, attack, 0.05, 0.9, release, hold=max(0.0, dur - attack - 0.05))
    tone = additive(freq, n, [(1, 1.0, None), (2, 0.6, None), (3, 0.25, None), (4, 0.3, None), (8, 0.08, None)])
    return [x * e * 0.45 for x, e in zip(tone, env)]


# --- percussion ---------------------------------------------------------------

def kick(rng, dur=0.42, top=110.0, bottom=44.0, click=0.25):
    n = samples(dur)
    ph = sweep_phase(lambda t: bottom + (top - bottom) * math.exp(-t / 0.03), n)
    env = env_perc(n, 0.001, dur)
    body = [math.sin(p) * e for p, e in zip(ph, env)]
    cl = biquad(noise(samples(0.012), rng), "lp", 3000)
    for i, x in enumerate(cl):
        body[i] += x * click * (1.0 - i / len(cl))
    return body


def snare(rng, dur=0.25, tone=185.0, snap=1.0):
    n = samples(dur)
    nz = biquad(noise(n, rng), "bp", 2200, 0.6)
    nz = [x * e * 1.6 * snap for x, e in zip(nz, env_perc(n, 0.001, dur * 0.8))]
    body = additive(tone, n, [(1.0, 0.7, 0.12), (1.6, 0.3, 0.08)])
    return [a + b for a, b in zip(nz, body)]


def brush(rng, dur=0.22):
    n = samples(dur)
    nz = biquad(noise(n, rng), "bp", 3500, 0.5)
    env = env_adsr(n, 0.012, dur - 0.012, 0.0, 0.0)
    return [x * e * e * 0.9 for x, e in zip(nz, env)]


def hat(rng, dur=0.05, open_=False):
    d = 0.32 if open_ else dur
    n = samples(d)
    nz = biquad(biquad(noise(n, rng), "hp", 6500, 0.7), "hp", 6500, 0.7)
    return [x * e for x, e in zip(nz, env_perc(n, 0.0005, d))]


def ride(rng, dur=0.9):
    n = samples(dur)
    nz = biquad(noise(n, rng), "hp", 5000, 0.6)
    ping = additive(1.0, n, [(3150, 0.06, 0.4), (4420, 0.05, 0.3), (5280, 0.04, 0.25)])
    env = env_perc(n, 0.0008, dur)
    return [(x * 0.55 + p) * e for x, p, e in zip(nz, ping, env)]


def crash(rng, dur=1.6):
    n = samples(dur)
    nz = biquad(noise(n, rng), "hp", 3500, 0.6)
    return [x * e * 0.8 for x, e in zip(nz, env_perc(n, 0.002, dur))]


def tom(rng, freq=110.0, dur=0.45):
    n = samples(dur)
    ph = sweep_phase(lambda t: freq * (1.0 + 0.5 * math.exp(-t / 0.04)), n)
    env = env_perc(n, 0.001, dur)
    body = [math.sin(p) * e for p, e in zip(ph, env)]
    nz = biquad(noise(samples(0.03), rng), "bp", 900, 0.8)
    for i, x in enumerate(nz):
        body[i] += x * 0.3 * (1.0 - i / len(nz))
    return body


def timpani(rng, freq=73.4, dur=1.4):
    n = samples(dur)
    tone = additive(freq, n, [(1.0, 1.0, dur), (1.5, 0.5, dur * 0.6), (1.98, 0.35, dur * 0.5),
                              (2.44, 0.2, dur * 0.35)])
    nz = biquad(noise(samples(0.04), rng), "lp", 1200)
    for i, x in enumerate(nz):
        tone[i] += x * 0.4 * (1.0 - i / len(nz))
    return tone
