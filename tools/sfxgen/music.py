"""The three music themes: their tracks as chord charts and arrangements.

THEMES maps each asset label to its tracks. The clip name is the file name
without extension, and the game's build constants refer to some of them:
BOSS_TRACK is the track of "music_game" played under a Boss-Boss memo, and
LATE_GAME_TRACKS the three "music_game" tracks unlocked from 50 % corruption.
A name containing "looping" marks a track the rotation may repeat directly.
"""

from compose import Section as S
from compose import Track

WALK = ("walk", "upright")
TWO = ("two", "upright")

MAIN = [
    Track("main_theme", 100, 2, "harmonic", swing=0.58, sections=[
        S(["Dm", "DmM7", "Dm7", "Dm6", "Bbmaj7", "Gm7", "Em7b5 A7b9", "Dm"],
          bass=TWO, comp=("sustain", "pad"), drums="brush", melody="guitar", motif="a"),
        S(["Gm7", "C7", "Fmaj7", "Bbmaj7", "Em7b5", "A7b9", "Dm7", "A7#9"],
          bass=WALK, comp=("charleston", "epiano"), drums="swing", melody="mute",
          motif="b", crash=True),
        S(["Bbmaj7", "Gm7", "Em7b5", "A7b9"],
          bass=("pedal", "upright"), comp=("sustain", "pad"), drums="timp", melody="vibes",
          motif="a", dynamics=0.85),
    ], mix={"comp": (0.55, 0.4)}),
]

GAME = [
    Track("game_dead_drop", 116, 0, "minor", swing=0.62, sections=[
        S(["Cm7", "Cm7", "Fm7", "Fm7", "Dm7b5", "G7b9", "Cm7", "G7#9"],
          bass=WALK, comp=("charleston", "epiano"), drums="swing", melody="vibes", motif="a"),
        S(["Cm7", "Cm7", "Fm7", "Fm7", "Dm7b5", "G7b9", "Cm7", "G7#9"],
          bass=WALK, comp=("charleston", "epiano"), drums="swing", melody="mute", motif="a"),
        S(["Abmaj7", "Abmaj7", "Fm7", "Bb7", "Ebmaj7", "Dm7b5 G7b9", "Cm7", "Dm7b5 G7b9"],
          bass=WALK, comp=("sustain", "pad"), drums="swing", melody="vibes", motif="b",
          crash=True),
    ]),
    Track("game_back_channel", 104, 5, "minor", swing=0.6, sections=[
        S(["Fm7", "Bbm7", "Fm7", "Db7", "Gm7b5", "C7b9", "Fm7", "C7#9"],
          bass=WALK, comp=("charleston", "epiano"), drums="brush", melody="mute", motif="a"),
        S(["Dbmaj7", "Gb7", "Fm7", "Bbm7", "Gm7b5", "C7b9", "Fm7", "Fm7"],
          bass=WALK, comp=("charleston", "epiano"), drums="swing", melody="guitar", motif="b"),
        S(["Bbm7", "Eb7", "Abmaj7", "C7b9"],
          bass=TWO, comp=("sustain", "pad"), drums="brush", melody="vibes", motif="a",
          dynamics=0.85),
    ], ranges={"melody": (60, 79)}),
    Track("game_stakeout_looping", 92, 9, "dorian", swing=0.55, sections=[
        S(["Am9", "Am9", "Fmaj7", "Fmaj7", "Dm9", "Dm9", "E7b9", "E7b9"],
          bass=("riff:0,.,7,.,0,10,.,7", "upright"), comp=("arp", "vibes"), drums="sparse",
          fill=False),
        S(["Am9", "Am9", "Fmaj7", "Fmaj7", "Dm9", "Dm9", "E7b9", "E7b9"],
          bass=("riff:0,.,7,.,0,10,.,7", "upright"), comp=("sustain", "pad"), drums="brush",
          melody="guitar", motif="a"),
    ], mix={"comp": (0.45, 0.5)}),
    Track("game_boss_memo", 80, 4, "harmonic", sections=[
        S(["EmM7", "EmM7", "Cmaj7#11", "Cmaj7#11", "Am9", "F#m7b5", "B7b9", "B7b9"],
          bass=("pedal", "upright"), comp=("sustain", "pad"), drums="sparse", melody="piano",
          motif="a", fill=False),
        S(["EmM7", "Cmaj7", "Am6", "B7b9"],
          bass=("pedal", "upright"), comp=("sustain", "pad"), drums="sparse", melody="vibes",
          motif="a", fill=False, dynamics=0.9),
    ], ranges={"melody": (59, 76)}, mix={"melody": (0.6, 0.5), "comp": (0.55, 0.45)}),
    Track("game_late_puppet_strings", 124, 11, "harmonic", swing=0.6, sections=[
        S(["Bm", "BmM7", "Bm7", "Bm6", "Gmaj7", "Em7", "C#m7b5 F#7b9", "Bm"],
          bass=WALK, comp=("charleston", "organ"), drums="swing", melody="guitar", motif="a"),
        S(["Em7", "A7", "Dmaj7", "Gmaj7", "C#m7b5", "F#7b9", "Bm", "F#7#9"],
          bass=WALK, comp=("charleston", "organ"), drums="swing", melody="trumpet",
          counter="vibes", motif="b", crash=True),
        S(["Bm", "BmM7", "Bm7", "Bm6", "Gmaj7", "Em7", "C#m7b5 F#7b9", "Bm"],
          bass=WALK, comp=("sustain", "organ"), drums="swing", melody="mute", motif="a"),
    ], mix={"comp": (0.4, 0.3)}),
    Track("game_late_velvet_coup", 108, 7, "harmonic", sections=[
        S(["Gm", "Ebmaj7", "Cm7", "D7b9", "Gm", "Ebmaj7", "Am7b5", "D7b9"],
          bass=TWO, comp=("sustain", "pad"), drums="half", melody="horns", motif="a"),
        S(["Cm7", "F7", "Bbmaj7", "Ebmaj7", "Am7b5", "D7b9", "Gm", "D7#9"],
          bass=WALK, comp=("stabs", "stab"), drums="half", melody="trumpet", motif="b",
          crash=True),
        S(["Ebmaj7", "Cm7", "D7sus4", "D7b9"],
          bass=("pedal", "upright"), comp=("sustain", "pad"), drums="timp", counter="vibes",
          motif="a", dynamics=0.9),
    ], mix={"comp": (0.5, 0.35)}),
    Track("game_late_iron_grip", 132, 2, "harmonic", swing=0.58, sections=[
        S(["Dm", "Dm", "Gm", "Gm", "Bb7", "A7b9", "Dm", "A7b9"],
          bass=WALK, comp=("charleston", "organ"), drums="swing", melody="trumpet", motif="a"),
        S(["Gm7", "C7", "Fmaj7", "Bbmaj7", "Em7b5", "A7b9", "Dm", "Dm"],
          bass=WALK, comp=("charleston", "epiano"), drums="swing", melody="vibes", motif="b",
          crash=True),
        S(["Dm", "Dm", "Gm", "Gm", "Bb7", "A7b9", "Dm", "A7b9"],
          bass=WALK, comp=("charleston", "organ"), drums="swing", melody="guitar",
          counter="mute", motif="a"),
        S(["Bbmaj7", "A7b9", "Bbmaj7", "A7#9"],
          bass=("riff:0,0,12,0,.,0,10,12", "upright"), comp=("stabs", "stab"), drums="drive",
          motif="c"),
    ], mix={"comp": (0.4, 0.3)}),
]

CHAOS = [
    Track("chaos_manhunt", 156, 4, "harmonic", sections=[
        S(["Em", "Em", "C", "B7", "Em", "Em", "C", "B7"],
          bass=("riff:0,0,12,0,0,0,10,12", "synthbass"), comp=("stabs", "stab"),
          drums="drive", melody="trumpet", motif="a", crash=True),
        S(["Am", "Am", "Em", "Em", "C", "D", "B7", "B7"],
          bass=("riff:0,0,12,0,0,0,10,12", "synthbass"), comp=("stabs", "stab"),
          drums="drive", melody="horns", counter="guitar", motif="b", crash=True),
        S(["Em", "Em", "C", "B7", "Em", "Em", "C", "B7"],
          bass=("riff:0,0,12,0,0,0,10,12", "synthbass"), comp=("stabs", "stab"),
          drums="drive", melody="trumpet", motif="a"),
        S(["C", "D", "B7", "B7#9", "C", "D", "B7", "B7"],
          bass=("riff:0,0,12,0,0,0,10,12", "synthbass"), comp=("sustain", "organ"),
          drums="drive", melody="horns", motif="c", crash=True),
    ], ranges={"bass": (28, 45)}, mix={"comp": (0.45, 0.25), "drums": (0.7, 0.12)},
        reverb=(0.8, 0.75)),
    Track("chaos_lockdown", 148, 7, "phrygian", sections=[
        S(["Gm", "Ab", "Gm", "Ab", "Gm", "Ab", "Fm", "D7b9"],
          bass=("riff:0,12,0,0,10,0,1,0", "synthbass"), comp=("stabs", "stab"),
          drums="drive", melody="horns", motif="a", crash=True),
        S(["Cm", "Cm", "Ab", "Ab", "Eb", "D7b9", "Gm", "D7#9"],
          bass=("riff:0,12,0,0,10,0,1,0", "synthbass"), comp=("stabs", "stab"),
          drums="drive", melody="trumpet", counter="organ", motif="b", crash=True),
        S(["Ebmaj7", "D7b9", "Ebmaj7", "D7b9"],
          bass=("pedal", "synthbass"), comp=("sustain", "pad"), drums="half", counter="vibes",
          motif="c", dynamics=0.9),
        S(["Gm", "Ab", "Gm", "Ab", "Gm", "Ab", "Fm", "D7b9"],
          bass=("riff:0,12,0,0,10,0,1,0", "synthbass"), comp=("stabs", "stab"),
          drums="drive", melody="horns", motif="a", crash=True),
    ], ranges={"bass": (28, 45)}, mix={"comp": (0.45, 0.25), "drums": (0.7, 0.12)},
        reverb=(0.8, 0.75)),
]

THEMES = {"music_main": MAIN, "music_game": GAME, "music_chaos": CHAOS}

BOSS_TRACK = "game_boss_memo"
LATE_GAME_TRACKS = ("game_late_iron_grip", "game_late_puppet_strings", "game_late_velvet_coup")
