"""A small arranger: chord charts in, a loopable mono mix out.

A track is a list of sections; each section has a chord chart (one string per
bar, one or two chords in it) and a style for each part: bass, comp, drums,
melody and an optional second melody. Parts are written as note events in
beats, rendered through cached voices into a circular buffer whose length is
exactly the form, so notes and reverb that ring past the last bar continue at
the first one and the loop has no seam.
"""

import math
import random
import re
import zlib

import instruments as ins
from synth import (RATE, Reverb, midi_hz, mix_into, onepole_lp, peak, remove_dc,
                   scale, soft_limit)

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
QUALITY = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11),
    "m7": (0, 3, 7, 10), "mM7": (0, 3, 7, 11), "m6": (0, 3, 7, 9), "m9": (0, 3, 7, 10, 14),
    "m7b5": (0, 3, 6, 10), "dim7": (0, 3, 6, 9), "7b9": (0, 4, 7, 10, 13),
    "7#9": (0, 4, 7, 10, 15), "7sus4": (0, 5, 7, 10), "sus4": (0, 5, 7), "aug": (0, 4, 8),
    "6": (0, 4, 7, 9), "maj7#11": (0, 4, 7, 11, 18), "mb6": (0, 3, 8),
}
SCALES = {
    "minor": (0, 2, 3, 5, 7, 8, 10),
    "harmonic": (0, 2, 3, 5, 7, 8, 11),
    "dorian": (0, 2, 3, 5, 7, 9, 10),
    "phrygian": (0, 1, 3, 5, 7, 8, 10),
}


def parse_chord(sym):
    m = re.fullmatch(r"([A-G])([b#]?)(.*)", sym)
    if not m or m.group(3) not in QUALITY:
        raise ValueError("unknown chord " + sym)
    root = NOTE[m.group(1)] + {"": 0, "b": -1, "#": 1}[m.group(2)]
    return root % 12, QUALITY[m.group(3)]


class Section:
    def __init__(self, chart, bass=None, comp=None, drums=None, melody=None,
                 counter=None, motif="a", crash=False, fill=True, dynamics=1.0):
        self.bars = [[parse_chord(c) for c in bar.split()] for bar in chart]
        self.bass, self.comp, self.drums = bass, comp, drums
        self.melody, self.counter, self.motif = melody, counter, motif
        self.crash, self.fill, self.dynamics = crash, fill, dynamics


class Track:
    """bpm, swing (off-beat eighth at this fraction of the beat; 0.5 = straight),
    key (tonic pitch class) and mode (a SCALES name), the sections, and per part
    (gain, reverb send)."""

    def __init__(self, name, bpm, key, mode, sections, swing=0.5, mix=None,
                 ranges=None, reverb=(1.0, 0.8), seed=None):
        self.name, self.bpm, self.key, self.mode = name, bpm, key, mode
        self.sections, self.swing = sections, swing
        self.mix = {"bass": (0.9, 0.05), "comp": (0.5, 0.35), "drums": (0.6, 0.15),
                    "melody": (0.7, 0.4), "counter": (0.45, 0.45)}
        self.mix.update(mix or {})
        self.ranges = {"melody": (62, 81), "counter": (55, 72), "comp": (52, 68),
                       "bass": (33, 50)}
        self.ranges.update(ranges or {})
        self.reverb = reverb
        self.seed = zlib.crc32(name.encode()) if seed is None else seed

    @property
    def bars(self):
        return sum(len(s.bars) for s in self.sections)

    @property
    def beat_seconds(self):
        return 60.0 / self.bpm

    @property
    def seconds(self):
        return self.bars * 4 * self.beat_seconds


# --- voices, cached -------------------------------------------------------------

class Voices:
    """Renders one note per (voice, pitch, length) once and reuses it."""

    PERC_VARIANTS = 4

    def __init__(self, rng):
        self.rng = rng
        self.cache = {}

    def note(self, voice, midi, dur):
        key = (voice, midi, round(dur, 2))
        if key not in self.cache:
            f, d = midi_hz(midi), round(dur, 2)
            if voice == "vibes":
                sig = ins.vibes(f, d)
            elif voice == "epiano":
                sig = ins.epiano(f, d)
            elif voice == "upright":
                sig = ins.upright(f, d)
            elif voice == "synthbass":
                sig = ins.synth_bass(f, d)
            elif voice == "pad":
                sig = ins.pad(f, d)
            elif voice == "organ":
                sig = ins.organ(f, d)
            elif voice == "guitar":
                sig = ins.pluck(f, d + 0.6, self.rng, damping=0.997, bright=0.55)
                # A touch of the amp's tremolo gives the twangy spy guitar.
                sig = [x * (1.0 - 0.2 * (0.5 + 0.5 * math.sin(2 * math.pi * 6.0 * i / RATE)))
                       for i, x in enumerate(sig)]
            elif voice == "trumpet":
                sig = onepole_lp(ins.brass(f, d, bright=0.75, vibrato=0.005), 2600)
            elif voice == "mute":  # muted trumpet: darker and softer-edged
                sig = onepole_lp(ins.brass(f, d, attack=0.05, bright=0.55, vibrato=0.006), 1600)
            elif voice == "horns":
                sig = ins.brass(f, d, bright=0.9, vibrato=0.0, scoop=0.0)
            elif voice == "stab":
                sig = ins.brass(f, d, attack=0.015, release=0.08, bright=1.1, vibrato=0.0, scoop=0.0)
            elif voice == "piano":
                sig = ins.bell(f, max(1.2, d + 0.8), bright=0.25)
            else:
                raise ValueError(voice)
            self.cache[key] = sig
        return self.cache[key]

    def drum(self, name, variant=0):
        key = ("drum", name, variant % self.PERC_VARIANTS)
        if key not in self.cache:
            r = self.rng
            sig = {
                "kick": lambda: ins.kick(r, 0.4),
                "softkick": lambda: ins.kick(r, 0.3, top=80.0, bottom=45.0, click=0.05),
                "snare": lambda: ins.snare(r, 0.22),
                "ghost": lambda: ins.snare(r, 0.12, snap=0.7),
                "brush": lambda: ins.brush(r, 0.2),
                "swirl": lambda: ins.brush(r, 0.45),
                "hat": lambda: ins.hat(r, 0.045),
                "openhat": lambda: ins.hat(r, open_=True),
                "pedal": lambda: ins.hat(r, 0.03),
                "ride": lambda: ins.ride(r, 0.8),
                "crash": lambda: ins.crash(r, 1.6),
                "tomhi": lambda: ins.tom(r, 180.0, 0.35),
                "tomlo": lambda: ins.tom(r, 110.0, 0.45),
                "timp": lambda: ins.timpani(r, 73.4, 1.3),
                "timplo": lambda: ins.timpani(r, 55.0, 1.5),
            }[name]()
            self.cache[key] = sig
        return self.cache[key]


# --- writing the parts ------------------------------------------------------------

class Arranger:
    def __init__(self, track):
        self.t = track
        self.rng = random.Random(track.seed)
        self.scale = SCALES[track.mode]
        self.events = {p: [] for p in ("bass", "comp", "drums", "melody", "counter")}
        self.motifs = {}

    # Event: (beat, kind, payload, duration beats, gain)
    def add(self, part, beat, kind, payload, dur, gain):
        self.events[part].append((beat, kind, payload, dur, gain))

    def chords_of(self, bar_chords):
        """Chord per beat for a bar of one or two chords."""
        if len(bar_chords) == 1:
            return [bar_chords[0]] * 4
        return [bar_chords[0]] * 2 + [bar_chords[1]] * 2

    def write(self):
        bar0 = 0
        all_bars = [b for s in self.t.sections for b in s.bars]
        for sec in self.t.sections:
            for bi, bar in enumerate(sec.bars):
                g = bar0 + bi
                nxt = all_bars[(g + 1) % len(all_bars)]
                last = bi == len(sec.bars) - 1
                if sec.bass:
                    self.bass(sec, g, bar, nxt)
                if sec.comp:
                    self.comp(sec, g, bar, nxt)
                if sec.drums:
                    self.drums(sec, g, first=bi == 0, last=last and sec.fill)
            if sec.melody:
                self.melody("melody", sec.melody, sec, bar0)
            if sec.counter:
                self.guide_tones(sec.counter, sec, bar0)
            bar0 += len(sec.bars)
        return self.events

    # bass ---------------------------------------------------------------------
    def near(self, pc, around, lo, hi):
        """The pitch of class pc closest to `around` inside lo..hi."""
        best = None
        for octave in range(0, 10):
            m = pc + 12 * octave
            if lo <= m <= hi and (best is None or abs(m - around) < abs(best - around)):
                best = m
        return best if best is not None else pc + 12 * ((lo + 11) // 12)

    def bass(self, sec, g, bar, nxt):
        lo, hi = self.t.ranges["bass"]
        beats = self.chords_of(bar)
        style, voice = sec.bass
        dyn = sec.dynamics
        prev = getattr(self, "_bass_prev", (lo + hi) // 2)
        base = g * 4
        if style == "walk":
            for b in range(4):
                root, q = beats[b]
                if b == 0 or (b == 2 and beats[2] != beats[1]):
                    m = self.near(root, prev, lo, hi)
                elif b == 3:
                    # Lead into the next bar's root from a semitone away or its fifth.
                    target = self.near(nxt[0][0], prev, lo, hi)
                    options = [target + o for o in (-1, 1, -5) if target + o != prev]
                    m = self.rng.choice(options)
                else:
                    pcs = [(root + i) % 12 for i in q[1:3]] + [(root + s) % 12 for s in (2, 5)]
                    pcs = [pc for pc in pcs if pc != prev % 12]
                    m = self.near(self.rng.choice(pcs), prev + self.rng.choice((-3, 3)), lo, hi)
                self.add("bass", base + b, voice, m, 0.92, (1.0 if b == 0 else 0.85) * dyn)
                prev = m
        elif style == "two":
            for b in (0, 2):
                root, q = beats[b]
                m = self.near(root if b == 0 or beats[2] != beats[0] else root + 7, prev, lo, hi)
                self.add("bass", base + b, voice, m, 1.85, dyn)
                prev = m
        elif style == "pedal":
            root, _ = beats[0]
            m = self.near(root, prev, lo, hi)
            self.add("bass", base, voice, m, 3.9, dyn)
            prev = m
        elif style.startswith("riff:"):
            # Semitone offsets from the chord root, one per eighth; '.' rests.
            steps = style[5:].split(",")
            for k, s in enumerate(steps):
                if s == ".":
                    continue
                root, _ = beats[min(3, k // 2)]
                m = self.near(root, prev, lo, hi) + int(s)
                self.add("bass", base + k * 0.5, voice, m, 0.42, (1.0 if k % 2 == 0 else 0.8) * dyn)
            prev = self.near(beats[0][0], prev, lo, hi)
        self._bass_prev = prev

    # comp ---------------------------------------------------------------------
    def voicing(self, chord, lo, hi):
        root, q = chord
        pcs = [(root + i) % 12 for i in q]
        if len(pcs) >= 4:
            pcs = pcs[1:]  # rootless: the bass has the root
        prev = getattr(self, "_voicing", None)
        best, best_cost = None, None
        for rot in range(len(pcs)):
            order = pcs[rot:] + pcs[:rot]
            notes, cur = [], lo
            for pc in order:
                m = cur + ((pc - cur) % 12)
                notes.append(m)
                cur = m + 1
            if notes[-1] > hi + 2:
                continue
            centre = sum(notes) / len(notes)
            cost = abs(centre - (sum(prev) / len(prev) if prev else (lo + hi) / 2))
            if best is None or cost < best_cost:
                best, best_cost = notes, cost
        self._voicing = best
        return best

    def comp(self, sec, g, bar, nxt):
        style, voice = sec.comp
        lo, hi = self.t.ranges["comp"]
        dyn = sec.dynamics
        base = g * 4
        halves = [(0, bar[0], 4)] if len(bar) == 1 else [(0, bar[0], 2), (2, bar[1], 2)]
        for off, chord, length in halves:
            notes = self.voicing(chord, lo, hi)
            if style == "sustain":
                for m in notes:
                    self.add("comp", base + off, voice, m, length - 0.05, dyn / len(notes) ** 0.5)
            elif style == "charleston":
                hits = [(0, 0.9), (1.5, 0.4)] if length == 4 else [(0, 0.9)]
                if length == 4 and self.rng.random() < 0.35:
                    hits = [(0, 0.9), (2.5, 0.9)]
                for h, d in hits:
                    for m in notes:
                        self.add("comp", base + off + h, voice, m, d,
                                 dyn * (1.0 if h == 0 else 0.8) / len(notes) ** 0.5)
            elif style == "stabs":
                for h in ((0, 1.5, 3) if length == 4 else (0, 1.5)):
                    for m in notes:
                        self.add("comp", base + off + h, voice, m, 0.3, dyn / len(notes) ** 0.5)
            elif style == "arp":
                seq = notes + [notes[-2]] if len(notes) > 2 else notes
                for k in range(int(length * 2)):
                    m = seq[k % len(seq)] + (12 if k // len(seq) % 2 else 0)
                    self.add("comp", base + off + k * 0.5, voice, m, 0.9, dyn * 0.6)

    # drums --------------------------------------------------------------------
    def drums(self, sec, g, first, last):
        style = sec.drums
        base = g * 4
        r = self.rng
        dyn = sec.dynamics

        def hit(beat, name, gain):
            self.add("drums", base + beat, "drum", (name, r.randrange(4)), 0, gain * dyn)

        if first and sec.crash:
            hit(0, "crash", 0.5)
        if style == "swing":
            for b, gn in ((0, 0.6), (1, 0.7), (1.5, 0.45), (2, 0.6), (3, 0.7), (3.5, 0.45)):
                hit(b, "ride", gn)
            hit(1, "pedal", 0.35)
            hit(3, "pedal", 0.35)
            for b in range(4):
                hit(b, "softkick", 0.35)
            for b in (0.5, 1.5, 2.5, 3.5):
                if r.random() < 0.3:
                    hit(b, "ghost", 0.12)
            if last:
                for b, gn in ((2.5, 0.3), (3, 0.4), (3.5, 0.55)):
                    hit(b, "snare", gn)
        elif style == "brush":
            for b in range(4):
                hit(b, "swirl", 0.35)
            hit(1, "brush", 0.55)
            hit(3, "brush", 0.55)
            hit(0, "softkick", 0.4)
            hit(2.5, "softkick", 0.25)
            for b in (0, 1, 1.5, 2, 3, 3.5):
                hit(b, "ride", 0.25)
            if last:
                hit(3.5, "ghost", 0.4)
        elif style == "drive":
            for k in range(8):
                hit(k * 0.5, "hat", 0.45 if k % 2 == 0 else 0.3)
            for b in (0, 1.5, 2, 3.25 if r.random() < 0.4 else 2.75):
                hit(b, "kick", 0.9)
            hit(1, "snare", 0.7)
            hit(3, "snare", 0.75)
            if last:
                for b, name in ((2, "tomhi"), (2.5, "tomhi"), (3, "tomlo"), (3.5, "tomlo")):
                    hit(b, name, 0.6)
        elif style == "half":
            for k in range(8):
                hit(k * 0.5, "hat", 0.35 if k % 2 == 0 else 0.22)
            hit(0, "kick", 0.9)
            hit(1.5, "kick", 0.55)
            hit(2, "snare", 0.75)
            if last:
                hit(3, "tomlo", 0.5)
                hit(3.5, "snare", 0.5)
        elif style == "sparse":
            hit(0, "softkick", 0.45)
            hit(2, "ride", 0.25)
            hit(3.5, "ride", 0.15)
            if g % 2 == 1:
                hit(2, "swirl", 0.3)
        elif style == "timp":
            hit(0, "timp", 0.6)
            if last:
                for k in range(6):
                    hit(2 + k / 3, "timplo", 0.25 + 0.05 * k)

    # melody -------------------------------------------------------------------
    HALF_BAR_RHYTHMS = [
        [(0, 4)], [(0, 2), (2, 2)], [(0, 3), (3, 1)], [(0, 1), (1, 1), (2, 2)],
        [(1, 1), (2, 2)], [(0, 2), (3, 1)], [(1, 3)], [(0, 1), (1, 2), (3, 1)],
    ]
    STEPS = (-2, -1, -1, -1, 1, 1, 1, 2, 3, -3, 0)

    def make_motif(self, name):
        """Two bars of rhythm and contour (scale steps), reused through a section."""
        r = random.Random(self.t.seed * 31 + zlib.crc32(name.encode()))
        notes = []
        for half in range(4):
            cells = self.HALF_BAR_RHYTHMS
            if half == 3:  # breathe at the end of the motif
                cells = [[(0, 4)], [(0, 2)], [], [(0, 3)]]
            for s, d in r.choice(cells):
                notes.append((half * 4 + s, d))
        if not notes:
            notes = [(0, 4)]
        return [(s, d, r.choice(self.STEPS)) for s, d in notes]

    def chord_at(self, sec, bar_in_sec, eighth):
        bar = sec.bars[bar_in_sec]
        return bar[0] if len(bar) == 1 or eighth < 4 else bar[1]

    def scale_step(self, midi, steps):
        key = self.t.key
        rel = (midi - key) % 12
        octave = (midi - key) // 12
        idx = min(range(len(self.scale)), key=lambda i: abs(self.scale[i] - rel))
        idx += steps
        octave += idx // len(self.scale)
        idx %= len(self.scale)
        return key + 12 * octave + self.scale[idx]

    def chord_tone_near(self, chord, around, direction=0, avoid=None):
        """The chord tone nearest `around`, leaning the way the line moves and
        not landing back on `avoid` (the previous note) when it can help it."""
        root, q = chord
        pcs = {(root + i) % 12 for i in q[:4]}
        order = (1, -1) if direction >= 0 else (-1, 1)
        for d in range(0, 7):
            for sign in order:
                m = around + sign * d
                if m % 12 in pcs and m != avoid:
                    return m
        return around

    def guide_tones(self, voice, sec, bar0):
        """The counter line: the third or seventh of each chord, held, moving
        by the smallest step to the next one, as a horn section's pad would."""
        lo, hi = self.t.ranges["counter"]
        prev = getattr(self, "_guide", (lo + hi) // 2)
        for bi, bar in enumerate(sec.bars):
            halves = [(0, bar[0], 4)] if len(bar) == 1 else [(0, bar[0], 2), (2, bar[1], 2)]
            for off, (root, q), length in halves:
                tones = [(root + q[1]) % 12] + ([(root + q[3]) % 12] if len(q) > 3 else [(root + q[2]) % 12])
                options = [self.near(pc, prev, lo, hi) for pc in tones]
                m = min(options, key=lambda x: (abs(x - prev), x))
                self.add("counter", (bar0 + bi) * 4 + off, voice, m, length - 0.1, 0.8 * sec.dynamics)
                prev = m
        self._guide = prev

    def melody(self, part, voice, sec, bar0):
        lo, hi = self.t.ranges[part]
        if sec.motif not in self.motifs:
            self.motifs[sec.motif] = self.make_motif(sec.motif)
        motif = self.motifs[sec.motif]
        r = self.rng
        eighth = 0.5
        nbars = len(sec.bars)
        centre = (lo + hi) // 2
        for start_bar in range(0, nbars, 2):
            phrase_end = start_bar + 2 >= nbars
            if phrase_end and nbars >= 4:
                # Cadence: settle on a chord tone and hold it.
                rhythm = [(0, 2, -1), (2, 2, -1), (4, 8, 0)]
            else:
                rhythm = list(motif)
                if (start_bar // 2) % 2 == 1:  # the answer alters the motif's tail
                    rhythm = rhythm[:-2] + [(s, d, r.choice(self.STEPS)) for s, d, _ in rhythm[-2:]]
            prev = self.chord_tone_near(self.chord_at(sec, start_bar, 0), centre + r.choice((-3, 0, 2, 4)))
            first = True
            for s, d, step in rhythm:
                bar_in = start_bar + s // 8
                if bar_in >= nbars:
                    break
                e = s % 8
                m = prev if first else self.scale_step(prev, step)
                if not lo <= m <= hi:
                    m = self.scale_step(prev, -step)
                m = max(lo, min(hi, m))
                if e % 4 == 0 or d >= 4:
                    avoid = None if first or step == 0 else prev
                    m = self.chord_tone_near(self.chord_at(sec, bar_in, e), m, step, avoid)
                first = False
                prev = m
                beat = (bar0 + bar_in) * 4 + e * eighth
                accent = 1.0 if e % 4 == 0 else 0.85
                self.add(part, beat, voice, m, d * eighth * 0.92, accent * sec.dynamics)


# --- rendering ------------------------------------------------------------------

def render(track):
    """Render the track as one loop period; gives the samples in -1..1."""
    arr = Arranger(track)
    events = arr.write()
    voices = Voices(random.Random(track.seed ^ 0x5EED))
    n = int(round(track.seconds * RATE))
    spb = track.beat_seconds * RATE
    hum = random.Random(track.seed ^ 0xC0FFEE)
    dry = [0.0] * n
    send = [0.0] * n
    for part, evs in events.items():
        gain, rev = track.mix[part]
        bus = [0.0] * n
        for beat, kind, payload, dur, g in evs:
            whole = math.floor(beat + 1e-9)
            frac = beat - whole
            if abs(frac - 0.5) < 1e-6:
                frac = track.swing
            pos = (whole + frac) * spb + hum.uniform(-0.004, 0.004) * RATE
            vel = g * hum.uniform(0.92, 1.0)
            if kind == "drum":
                sig = voices.drum(*payload)
            else:
                sig = voices.note(kind, payload, dur * track.beat_seconds)
            mix_into(bus, sig, int(round(pos)) % n, vel, wrap=True)
        mix_into(dry, bus, 0, gain, wrap=True)
        mix_into(send, bus, 0, gain * rev, wrap=True)
    size, fb = track.reverb
    wet = Reverb(size, fb, damp=0.35).process(send, circular=True)
    out = [d + w * 0.25 for d, w in zip(dry, wet)]
    out = remove_dc(out)
    p = peak(out)
    out = scale(out, 0.9 / p) if p > 0 else out
    out = soft_limit(out, 0.75)
    return scale(out, 10 ** (-3.0 / 20.0) / max(peak(out), 1e-9))
