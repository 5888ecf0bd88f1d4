"""The game's sound effects, one function per key.

Each function takes its own seeded random generator and returns the raw
signal; sfxgen.py levels, trims and writes it. EFFECTS at the bottom maps the
lower-case key the game asks for to (function, loudness, loop).
"""

import math

import instruments as ins
from synth import (RATE, TAU, add_reverb, additive, biquad, env_adsr, env_perc,
                   midi_hz, mix_into, noise, onepole_lp, samples, sine,
                   sweep_lp)


def place(dst, seconds, sig, gain=1.0):
    return mix_into(dst, sig, samples(seconds), gain)


def knock(rng, freq=240.0, dur=0.12):
    """A mallet on wood: a damped low tone plus a short band of noise."""
    n = samples(dur)
    body = additive(freq, n, [(1.0, 1.0, dur * 0.6), (2.3, 0.4, dur * 0.3)])
    nz = biquad(noise(n, rng), "bp", 1300, 1.2)
    env = env_perc(n, 0.0005, dur * 0.35)
    return [b + x * e * 1.2 for b, x, e in zip(body, nz, env)]


def clink(rng, freq, dur=0.25):
    return ins.bell(freq, dur, bright=0.8)


def swish(rng, dur, centre=2500.0, crinkle=0.0):
    """Paper moving through the air, with the odd crackle of a fold."""
    n = samples(dur)
    nz = biquad(noise(n, rng), "bp", centre, 0.7)
    out = []
    for i, x in enumerate(nz):
        t = i / n
        out.append(x * math.sin(math.pi * t) ** 1.5)
    if crinkle:
        for _ in range(int(crinkle * dur * 60)):
            at = rng.randrange(n)
            click = biquad(noise(samples(0.004), rng), "hp", 3000)
            for j, c in enumerate(click):
                if at + j < n:
                    out[at + j] += c * 0.6 * math.sin(math.pi * at / n)
    return out


def chord(voice, notes, dur, gains=None, **kw):
    tones = [voice(midi_hz(m), dur, **kw) for m in notes]
    out = [0.0] * max(len(t) for t in tones)
    for k, t in enumerate(tones):
        g = gains[k] if gains else 1.0 / len(notes)
        mix_into(out, t, 0, g)
    return out


# --- the effects ----------------------------------------------------------------

def building(rng):
    out = []
    for k, at in enumerate((0.0, 0.15, 0.30)):
        place(out, at, knock(rng, 230.0 + 25 * k), 0.8)
    place(out, 0.50, ins.bell(midi_hz(88), 0.9), 0.45)   # E6
    place(out, 0.62, ins.bell(midi_hz(95), 1.0), 0.4)    # B6
    return add_reverb(out, 0.25, size=0.6)


def fail(rng):
    out = []
    place(out, 0.0, ins.brass(midi_hz(62), 0.2, bright=0.6, vibrato=0.0), 0.8)
    # Second note sags by a semitone and a half as it dies away.
    n = samples(0.75)
    ph, p = [], 0.0
    base = midi_hz(61)
    for i in range(n):
        t = i / RATE
        f = base * 2 ** (-1.5 * max(0.0, t - 0.15) / 0.6 / 12) * (1 + 0.01 * math.sin(TAU * 5.5 * t))
        p += TAU * f / RATE
        ph.append(p)
    env = env_adsr(n, 0.03, 0.1, 0.8, 0.3)
    tone = [e * sum(math.sin(h * q) / h * (0.75 ** h) for h in range(1, 9)) for q, e in zip(ph, env)]
    tone = onepole_lp(tone, 1400)
    place(out, 0.24, tone, 1.1)
    return add_reverb(out, 0.2, size=0.6)


def cha_ching(rng):
    out = []
    for k in range(5):  # the drawer's ratchet
        click = biquad(noise(samples(0.01), rng), "bp", 3200, 1.5)
        place(out, 0.014 * k, [c * (1 - i / len(click)) for i, c in enumerate(click)], 0.8)
    place(out, 0.09, ins.bell(midi_hz(96), 0.9), 0.5)  # C7
    place(out, 0.09, ins.bell(midi_hz(100), 0.8), 0.35)  # E7
    place(out, 0.09, clink(rng, 3900.0, 0.15), 0.2)
    return add_reverb(out, 0.2, size=0.5)


def gameover_fail(rng):
    out = []
    melody = [(0.0, 64, 0.38), (0.42, 62, 0.38), (0.84, 60, 0.38), (1.26, 59, 1.5)]
    for at, m, d in melody:
        place(out, at, ins.brass(midi_hz(m), d, bright=0.7, vibrato=0.005), 0.55)
    chords = [(0.0, [45, 57, 60, 64], 0.8), (0.84, [41, 53, 57, 62], 0.4),
              (1.26, [40, 52, 56, 62, 65], 1.7)]
    for at, notes, d in chords:
        place(out, at, chord(ins.pad, notes, d, attack=0.15, release=0.9), 0.9)
    place(out, 1.26, ins.timpani(rng, midi_hz(40), 1.6), 0.5)
    return add_reverb(out, 0.35, size=1.0)


def success(rng):
    out = []
    for k, m in enumerate((72, 76, 79, 84)):
        place(out, 0.065 * k, ins.vibes(midi_hz(m), 0.5 if k < 3 else 0.7), 0.45)
        place(out, 0.065 * k, ins.bell(midi_hz(m + 12), 0.4, bright=0.4), 0.12)
    place(out, 0.2, chord(ins.epiano, [60, 64, 67, 72], 0.6), 0.6)
    return add_reverb(out, 0.3, size=0.7)


def region_fanfare(rng):
    out = []
    lead = [(0.0, 67, 0.1), (0.13, 67, 0.1), (0.26, 67, 0.1), (0.40, 72, 0.5),
            (0.95, 67, 0.2), (1.2, 72, 0.2), (1.45, 76, 1.1)]
    second = [(0.40, 64, 0.5), (0.95, 64, 0.2), (1.2, 67, 0.2), (1.45, 72, 1.1)]
    low = [(0.40, 48, 0.5), (0.95, 52, 0.45), (1.45, 48, 1.1)]
    for at, m, d in lead:
        place(out, at, ins.brass(midi_hz(m), d, bright=1.2), 0.45)
    for at, m, d in second:
        place(out, at, ins.brass(midi_hz(m), d, bright=0.9), 0.32)
    for at, m, d in low:
        place(out, at, ins.brass(midi_hz(m), d, bright=0.6), 0.35)
    place(out, 0.40, ins.timpani(rng, midi_hz(36), 1.0), 0.5)
    place(out, 1.45, ins.timpani(rng, midi_hz(43), 1.4), 0.55)
    place(out, 1.45, ins.crash(rng, 1.4), 0.12)
    return add_reverb(out, 0.35, size=1.0)


def region_loss(rng):
    out = []
    lead = [(0.0, 67, 0.3), (0.34, 63, 0.3), (0.68, 60, 0.3), (1.02, 59, 1.2)]
    for at, m, d in lead:
        place(out, at, ins.brass(midi_hz(m), d, bright=0.8), 0.5)
    for at, m, d in [(0.0, 48, 0.62), (0.68, 44, 0.3), (1.02, 43, 1.2)]:
        place(out, at, ins.brass(midi_hz(m), d, bright=0.5), 0.4)
    place(out, 1.02, chord(ins.pad, [55, 59, 62, 65], 1.2, attack=0.1), 0.8)
    place(out, 0.0, ins.timpani(rng, midi_hz(36), 0.8), 0.45)
    place(out, 1.02, ins.timpani(rng, midi_hz(31), 1.5), 0.55)
    return add_reverb(out, 0.35, size=1.0)


def notification_paper(rng):
    out = []
    place(out, 0.0, swish(rng, 0.2, 2200, crinkle=1.0), 0.8)
    place(out, 0.17, swish(rng, 0.26, 3000, crinkle=1.5), 0.9)
    return out


def notification_intel(rng):
    out = []
    for at, m, d in ((0.0, 88, 0.07), (0.09, 93, 0.12)):
        n = samples(d + 0.12)
        tone = additive(midi_hz(m), n, [(1.0, 1.0, d + 0.1), (0.5, 0.3, d + 0.05), (2.0, 0.08, d)])
        env = env_adsr(n, 0.004, 0.02, 0.8, 0.12, hold=d)
        place(out, at, [x * e for x, e in zip(tone, env)], 0.6)
    return add_reverb(out, 0.15, size=0.4)


def police_paid_off_1(rng):
    """Coins poured into a palm."""
    out, at = [], 0.0
    for k in range(9):
        f = rng.uniform(2600.0, 4200.0)
        place(out, at, clink(rng, f, rng.uniform(0.12, 0.3)), rng.uniform(0.3, 0.5))
        at += 0.11 * (0.82 ** k) + rng.uniform(0.0, 0.02)
    return add_reverb(out, 0.2, size=0.5)


def police_paid_off_2(rng):
    """Bills counted off a roll, then the deal is done."""
    out = []
    for k in range(6):
        flick = swish(rng, 0.045, 3400)
        place(out, 0.075 * k, flick, 0.9)
    place(out, 0.52, ins.bell(midi_hz(91), 0.7), 0.45)
    return add_reverb(out, 0.2, size=0.5)


def police_paid_off_3(rng):
    """One coin flipped onto the table, spinning to rest."""
    out = []
    place(out, 0.0, clink(rng, 3500.0, 0.5), 0.5)
    at, gap = 0.18, 0.09
    while gap > 0.012 and at < 0.95:
        place(out, at, clink(rng, 3200.0 + rng.uniform(-80, 80), 0.05), 0.28 * (0.3 + gap * 6))
        at += gap
        gap *= 0.8
    return add_reverb(out, 0.2, size=0.5)


def police_paid_off_4(rng):
    """The till: a drawer slides out on its rail and the bell rings."""
    out = []
    n = samples(0.3)
    slide = sweep_lp(noise(n, rng), lambda t: 400 + 3000 * t)
    env = env_adsr(n, 0.03, 0.1, 0.7, 0.12)
    place(out, 0.0, [x * e for x, e in zip(slide, env)], 0.9)
    place(out, 0.27, knock(rng, 150.0, 0.1), 0.6)
    place(out, 0.3, ins.bell(midi_hz(93), 0.9), 0.4)
    place(out, 0.3, ins.bell(midi_hz(86), 0.8), 0.3)
    return add_reverb(out, 0.2, size=0.5)


def corrupted_country_1(rng):
    out = []
    place(out, 0.0, chord(ins.pad, [48, 49, 55, 61], 0.9, attack=0.25, release=0.7), 1.0)
    place(out, 0.0, ins.kick(rng, 1.0, top=70.0, bottom=36.0, click=0.05), 0.6)
    n = samples(1.1)
    ph, p = [], 0.0
    for i in range(n):  # a slide down through a tritone
        p += TAU * midi_hz(66 - 6 * min(1.0, i / n)) / RATE
        ph.append(p)
    env = env_adsr(n, 0.2, 0.2, 0.7, 0.5)
    glide = [e * (math.sin(q) + 0.3 * math.sin(2 * q) + 0.15 * math.sin(3 * q)) for q, e in zip(ph, env)]
    place(out, 0.15, glide, 0.25)
    return add_reverb(out, 0.45, size=1.1)


def corrupted_country_2(rng):
    out = []
    for at, m, d in ((0.0, 64, 0.16), (0.2, 58, 0.16), (0.4, 52, 0.7)):
        place(out, at, chord(ins.organ, [m, m + 3, m + 6], d), 0.7)
    place(out, 0.4, ins.organ(midi_hz(40), 0.7), 0.45)
    place(out, 0.4, ins.timpani(rng, midi_hz(40), 1.0), 0.4)
    return add_reverb(out, 0.45, size=1.1)


def door_shut(rng):
    out = []
    place(out, 0.0, ins.kick(rng, 0.5, top=90.0, bottom=40.0, click=0.6), 0.9)
    n = samples(1.0)
    clang = additive(1.0, n, [(196.0, 0.5, 0.9), (311.0, 0.35, 0.7), (523.0, 0.3, 0.5),
                              (847.0, 0.2, 0.35), (1210.0, 0.12, 0.25), (1733.0, 0.08, 0.15)])
    place(out, 0.0, clang, 0.6)
    place(out, 0.0, biquad(noise(samples(0.06), rng), "lp", 2500), 0.5)
    place(out, 0.16, knock(rng, 600.0, 0.05), 0.35)  # the bolt drops home
    return add_reverb(out, 0.5, size=1.2, feedback=0.8)


def event_trumpet(rng):
    out = []
    call = [(0.0, 67, 0.12), (0.16, 72, 0.12), (0.32, 76, 0.12), (0.48, 79, 0.3),
            (0.84, 76, 0.12), (1.0, 79, 0.7)]
    for at, m, d in call:
        place(out, at, ins.brass(midi_hz(m), d, bright=1.3, vibrato=0.003), 0.6)
    return add_reverb(out, 0.4, size=1.0)


def super_worldleader(rng):
    out = []
    for k, m in enumerate((63, 67, 70, 75, 79, 82)):
        place(out, 0.07 * k, ins.bell(midi_hz(m + 12), 0.9, bright=0.5), 0.15)
    n = samples(0.5)
    rise = sweep_lp(noise(n, rng), lambda t: 300 + 5000 * t / 0.5)
    env = env_adsr(n, 0.45, 0.0, 1.0, 0.05)
    place(out, 0.0, [x * e for x, e in zip(rise, env)], 0.25)
    for m, g in ((51, 0.4), (58, 0.35), (63, 0.35), (67, 0.3), (70, 0.3)):
        place(out, 0.5, ins.brass(midi_hz(m), 1.6, bright=0.9, vibrato=0.003), g)
    place(out, 0.5, ins.organ(midi_hz(39), 1.6), 0.3)
    place(out, 0.5, ins.timpani(rng, midi_hz(39), 1.8), 0.6)
    place(out, 0.5, ins.crash(rng, 1.8), 0.1)
    return add_reverb(out, 0.4, size=1.1)


def machinegun(rng):
    """One round; the gun plays it per bullet, so it stays short and dry."""
    out = []
    n = samples(0.16)
    crack = biquad(noise(n, rng), "lp", 3800)
    place(out, 0.0, [x * e for x, e in zip(crack, env_perc(n, 0.0005, 0.07))], 1.0)
    place(out, 0.0, ins.kick(rng, 0.14, top=160.0, bottom=60.0, click=0.0), 0.7)
    tail = biquad(noise(samples(0.22), rng), "lp", 1200)
    place(out, 0.01, [x * e for x, e in zip(tail, env_perc(len(tail), 0.005, 0.2))], 0.35)
    return out


def gameover_win(rng):
    out = []
    lead = [(0.0, 67, 0.14), (0.18, 72, 0.14), (0.36, 76, 0.14), (0.54, 79, 0.5),
            (1.1, 76, 0.2), (1.35, 79, 0.9), (2.35, 81, 0.2), (2.6, 83, 0.2), (2.85, 84, 1.5)]
    for at, m, d in lead:
        place(out, at, ins.brass(midi_hz(m), d, bright=1.2, vibrato=0.004), 0.42)
    harmony = [(0.54, [60, 64], 0.5), (1.1, [60, 67], 0.2), (1.35, [62, 67], 0.9),
               (2.35, [65, 72], 0.2), (2.6, [67, 74], 0.2), (2.85, [64, 67, 72, 76], 1.5)]
    for at, notes, d in harmony:
        place(out, at, chord(ins.brass, notes, d, gains=[0.25] * len(notes), bright=0.8), 1.0)
    for at, m, d in ((0.54, 36, 0.75), (1.35, 43, 0.95), (2.35, 41, 0.45), (2.85, 36, 1.5)):
        place(out, at, ins.brass(midi_hz(m), d, bright=0.5), 0.3)
    for k in range(10):  # timpani roll into the last chord
        place(out, 2.35 + 0.05 * k, ins.timpani(rng, midi_hz(43), 0.3), 0.12 + 0.02 * k)
    place(out, 2.85, ins.timpani(rng, midi_hz(36), 1.8), 0.6)
    place(out, 2.85, ins.crash(rng, 2.0), 0.15)
    return add_reverb(out, 0.4, size=1.1)


SEARCH_LOOP_SECONDS = 4.0


def worldpolicesearching(rng):
    """A chopper circling overhead with a soft wail, as one 4 s loop.

    Every periodic part completes a whole number of cycles in the loop, and the
    filters run over the loop twice (keeping the second pass), so the end flows
    straight back into the start.
    """
    L = SEARCH_LOOP_SECONDS
    n = samples(L)
    # Rotor: low noise chopped by the blades, 28 passes per loop.
    blade_hz = 7.0
    raw = noise(n, rng)
    low = biquad(raw + raw, "lp", 320, 0.8)[n:]
    rotor = []
    for i, x in enumerate(low):
        beat = (i / RATE * blade_hz) % 1.0
        env = beat / 0.06 if beat < 0.06 else math.exp(-(beat - 0.06) * 9.0)
        rotor.append(x * env * 2.2)
    whine = sine(520.0, n)  # turbine hum: 2080 whole cycles
    # Wail: a rounded tone gliding between two pitches twice per loop; the
    # frequency is nudged so its phase closes on a whole number of cycles.
    lo, hi = 620.0, 830.0
    sweep = [0.5 - 0.5 * math.cos(TAU * 2.0 * (i / RATE) / L) for i in range(n)]
    total = sum(lo + (hi - lo) * s for s in sweep) / RATE
    fix = round(total) / total
    ph, p = [], 0.0
    for s in sweep:
        ph.append(p)
        p += TAU * (lo + (hi - lo) * s) * fix / RATE
    wail = [math.sin(q) + 0.2 * math.sin(2 * q) + 0.06 * math.sin(3 * q) for q in ph]
    wail = biquad(wail + wail, "lp", 1800, 0.7)[n:]
    return [r + w * 0.16 + h * 0.012 for r, w, h in zip(rotor, wail, whine)]


def worldleader_suspects(rng):
    out = []
    place(out, 0.0, ins.timpani(rng, midi_hz(38), 0.5), 0.55)
    place(out, 0.18, ins.timpani(rng, midi_hz(38), 1.2), 0.7)
    for m, g in ((50, 0.35), (51, 0.3), (56, 0.3), (62, 0.25)):
        tone = ins.brass(midi_hz(m), 1.2, attack=0.9, bright=0.7, vibrato=0.0, scoop=0.0)
        place(out, 0.2, tone, g)
    for k in range(14):  # snare roll swelling under the brass
        place(out, 0.3 + 0.065 * k, ins.snare(rng, 0.12, snap=0.6), 0.05 + 0.012 * k)
    return add_reverb(out, 0.4, size=1.0)


# key: (function, short-term loudness in dB, loops). The loudness is the RMS of
# the loudest 0.3 s; sfxgen.py scales to it and caps every peak at -3 dBFS.
# Fanfares sit on top, everyday feedback a little lower, and what repeats or
# runs in the background (gunfire, the search loop, messages) lowest.
EFFECTS = {
    "building": (building, -15.0, False),
    "fail": (fail, -16.0, False),
    "cha_ching": (cha_ching, -15.0, False),
    "gameover_fail": (gameover_fail, -13.0, False),
    "success": (success, -15.0, False),
    "region_fanfare": (region_fanfare, -13.0, False),
    "region_loss": (region_loss, -13.0, False),
    "notification_paper": (notification_paper, -20.0, False),
    "notification_intel": (notification_intel, -18.0, False),
    "police_paid_off_1": (police_paid_off_1, -17.0, False),
    "police_paid_off_2": (police_paid_off_2, -17.0, False),
    "police_paid_off_3": (police_paid_off_3, -17.0, False),
    "police_paid_off_4": (police_paid_off_4, -17.0, False),
    "corrupted_country_1": (corrupted_country_1, -15.0, False),
    "corrupted_country_2": (corrupted_country_2, -15.0, False),
    "door_shut": (door_shut, -14.0, False),
    "event_trumpet": (event_trumpet, -14.0, False),
    "super_worldleader": (super_worldleader, -13.0, False),
    "machinegun": (machinegun, -24.0, False),
    "gameover_win": (gameover_win, -13.0, False),
    "worldpolicesearching": (worldpolicesearching, -22.0, True),
    "worldleader_suspects": (worldleader_suspects, -14.0, False),
}
