#!/usr/bin/env python3
"""World event definitions and their pictures.

Writes assets/worldevent/<identifier>.json (six definitions of each of the nine event
kinds, each gated by year, world corruption and a country rule over its own countries)
and assets/eventart/<kind>.png (one picture per kind). Same bytes on every run.

    python3 tools/eventgen/eventgen.py            # regenerate
    python3 tools/eventgen/eventgen.py --check    # exit 1 when a committed file is stale
"""

import argparse
import json
import math
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "iconsgen"))

from canvas import Canvas, encode_png  # noqa: E402
from sdf import Box, Capsule, Circle, Polygon, Ring  # noqa: E402

CONTINENTS = ["AFRICA", "NORTH_AMERICA", "SOUTH_AMERICA", "EUROPE", "ASIA", "SOUTH_EAST_ASIA", "WEST_ASIA"]
REGION_WORDS = {
    "AFRICA": "African", "NORTH_AMERICA": "North American", "SOUTH_AMERICA": "South American",
    "EUROPE": "European", "ASIA": "Asian", "SOUTH_EAST_ASIA": "South-East Asian", "WEST_ASIA": "Middle Eastern",
}

# The year each of a kind's six definitions opens, and the world corruption it waits for.
ERAS = [(1960, 0), (1963, 5), (1967, 12), (1971, 20), (1976, 30), (1981, 40)]
# Which states the country rule asks for, so the two-choice form of the kind shows.
TARGET_STATES = {
    "CorruptedNeighbourSpread": ["CORRUPTED"], "DemocraticTakeover": ["CORRUPTED"],
    "DisciplineChaos": ["CORRUPTED"], "OligarchMoney": ["CORRUPTED"],
    "CorruptedTakeover": ["DEMOCRATIC"], "LunaticInspiration": ["DEMOCRATIC"],
    "DemocraticNeighbourSpread": [], "DevelopmentDecrease": [],
}

# Six (title, description) pairs per kind; {region} is the region's adjective.
TEXTS = {
    "CorruptedNeighbourSpread": [
        ("Friends In Low Places", "{A_region} minister of ours has been sharing his good fortune with the neighbours. They have started asking how they can join in."),
        ("Contagious Prosperity", "Our {region} partners are throwing parties the neighbours can hear across the border. Envy is a wonderful recruiter."),
        ("Word Gets Around", "Rumours of easy money in one {region} capital have reached the next. A few doors are already open."),
        ("Good Neighbours", "{A_region} regime we own has offered its neighbours a share of the arrangement, strictly between friends."),
        ("The Border Is Thin", "Smugglers, bankers and cousins cross the {region} borders every night. Some of them carry our envelopes."),
        ("Export Of Ideas", "Our {region} protege has found that corruption travels well. The neighbours are curious."),
    ],
    "CorruptedTakeover": [
        ("A Free Sample", "{A_region} general has grown tired of elections. He offers us his country, asking only that we remember his name."),
        ("Palace Intrigue", "A faction inside a {region} government would like to change sides. They only need our blessing."),
        ("The Colonel Calls", "An ambitious {region} colonel is ready to take the presidential palace tonight, with our quiet approval."),
        ("Unexpected Volunteer", "{A_region} cabinet has decided democracy is too expensive. They would rather work for us."),
        ("Coup Of The Month", "{A_region} chief of police has the keys to every ministry and a taste for our kind of business."),
        ("A Gift Horse", "{A_region} strongman offers his nation to the organisation. The employer advises not to look it in the mouth."),
    ],
    "DemocraticNeighbourSpread": [
        ("Freedom On The March", "Students in a {region} capital are singing about free elections. The neighbours are humming along."),
        ("Pamphlets Everywhere", "{A_region} printing press has been busy. Leaflets about honest government cross every border."),
        ("The Reformers Meet", "Reformers from several {region} countries have met in secret. They plan to sweep our friends out of office."),
        ("Sunshine Laws", "{A_region} parliament has opened its books to the public, and its neighbours' voters want the same."),
        ("Radio Free Region", "A new {region} radio station broadcasts the truth day and night. It is very bad for business."),
        ("Marching Season", "Crowds fill the {region} squares, demanding the resignation of everyone we have paid for."),
    ],
    "DemocraticBomb": [
        ("The Great Awakening", "A wave of honesty sweeps the world's newspapers. Several of our regimes may not survive the headlines."),
        ("Leaked Ledgers", "Someone has mailed our account books to every editor on the planet. Our friends are nervous."),
        ("Summit Of The Righteous", "The world's democracies have agreed on a joint campaign against bribery. It is aimed at us."),
        ("Anti-Corruption Year", "An international body has declared this the year of clean government. Posters are everywhere."),
        ("The Whistle Blows", "A former accountant of ours has found religion and a publisher. The damage could spread."),
        ("Global Outrage", "Television crews have filmed one of our palaces. Viewers everywhere are furious."),
    ],
    "DemocraticTakeover": [
        ("Trouble In The Streets", "The people of one of our {region} countries have had enough. Unless we pay the army, they will win."),
        ("General Strike", "Every worker in a {region} country of ours has laid down tools. The regime needs money to hold on."),
        ("The Opposition Rises", "{A_region} opposition leader has escaped from house arrest and the crowds follow him."),
        ("Ballot Box Revenge", "A surprise vote in one of our {region} countries threatens to throw our man out."),
        ("Tanks Or Cash", "{A_region} garrison will defend our leader, but only if its wages arrive on time."),
        ("People Power", "Candles, crowds and cameras surround the palace of our {region} friend."),
    ],
    "DevelopmentDecrease": [
        ("Infrastructure For Sale", "{A_region} contractor offers to let some public works quietly collapse, and share the savings with us."),
        ("The Great Asset Strip", "Our {region} friends could sell the nation's railways for scrap. Progress will have to wait."),
        ("Bridges To Nowhere", "Funds for {region} schools and roads could be rerouted into our accounts. Nobody reads the budget anyway."),
        ("Development Aid", "Foreign aid meant for {region} hospitals is sitting in a warehouse. It could sit in our vault instead."),
        ("Quiet Decline", "A few {region} ministries could simply stop working. The money they save is considerable."),
        ("Scrap Metal Boom", "{region} factories are worth more as scrap than as factories, at least to us."),
    ],
    "DisciplineChaos": [
        ("Unrest In The Ranks", "The enforcers of one of our {region} regimes are quarrelling over their cut. Discipline is slipping."),
        ("Mutiny Rumours", "Junior officers in a {region} country of ours are asking why the generals get all the money."),
        ("Palace Feud", "Two brothers in a {region} ruling family are at each other's throats. Their neighbours are watching."),
        ("Unpaid Loyalty", "Loyalty in our {region} network has a price, and this month it was not paid."),
        ("The Enforcers Strike", "The secret police of one of our {region} allies have stopped working until further notice."),
        ("Discord Spreads", "Squabbles in one {region} capital are spreading to its corrupted neighbours."),
    ],
    "LunaticInspiration": [
        ("An Eccentric Admirer", "{A_region} president has read our pamphlets and wants to join, though his ideas are rather unusual."),
        ("The Visionary", "{A_region} leader with grand and strange plans believes the organisation is his destiny."),
        ("Letters From A Fan", "{A_region} head of state writes to us every week. He would like to be corrupted, please."),
        ("Moonstruck Minister", "{A_region} prime minister claims the stars told him to work for us."),
        ("The Convert", "{A_region} leader of spotless reputation has had a sudden change of heart."),
        ("Madness Or Genius", "{A_region} ruler proposes to hand us the country in exchange for a statue of himself."),
    ],
    "OligarchMoney": [
        ("A Generous Friend", "{A_region} shipping magnate with more yachts than scruples offers a discreet contribution to the cause."),
        ("Oil Money", "{A_region} oil baron would like to invest in our organisation. His money is very clean; he washed it himself."),
        ("The Banker's Gift", "{A_region} private bank offers us an account with no questions and a large balance."),
        ("Diamond Dealings", "{A_region} mining family has more diamonds than it can explain. It asks us to hold some."),
        ("Casino Royalties", "The owner of every {region} casino wants to share his luck, for a little protection."),
        ("Arms And The Man", "{A_region} arms dealer offers a donation. People will notice where the money came from."),
    ],
}

LUNATIC_BUTTONS = [("Welcome him", "Ignore him"), ("Accept", "Decline"), ("Sign him up", "Politely refuse"),
                   ("Embrace the vision", "Too strange"), ("Take the offer", "Not worth it"), ("Build the statue", "No statues")]

KINDS = list(TEXTS)
DATA = {
    "DemocraticBomb": lambda i: {"maxAffected": 4 + i, "reductionDivider": 2},
    "DevelopmentDecrease": lambda i: {"moneyAmount": 1500000 + 500000 * i, "affectedCountries": 2 + i % 3,
                                      "developmentDecrease": 1 + i // 4},
    "DisciplineChaos": lambda i: {"disciplineLoss": 5 + i, "disciplineLossWithPayment": 2 + i // 2},
    "OligarchMoney": lambda i: {"moneyAmount": 600000 + 200000 * i, "suspicionStrength": 1 + i // 3},
}


def load_countries():
    by = {c: [] for c in CONTINENTS}
    folder = os.path.join(ROOT, "assets", "countrydata")
    for f in sorted(os.listdir(folder)):
        if f.endswith(".json"):
            d = json.load(open(os.path.join(folder, f), encoding="utf-8"))
            by[CONTINENTS[d["continent"]]].append(d["formatName"])
    return by


def with_article(continent):
    word = REGION_WORDS[continent]
    return ("An " if word[0] in "AEIOU" else "A ") + word


def snake(kind):
    return "".join("_" + ch.lower() if ch.isupper() else ch for ch in kind).lstrip("_")


def definitions():
    countries = load_countries()
    out = []
    for k, kind in enumerate(KINDS):
        for i in range(6):
            continent = CONTINENTS[(k + i) % len(CONTINENTS)]
            pool = countries[continent]
            start = (k * 3 + i * 5) % len(pool)
            names = [pool[(start + j * 3) % len(pool)] for j in range(4)]
            names = sorted(set(names))
            year, percent = ERAS[i]
            title, text = TEXTS[kind][i]
            identifier = "%s_%d_%s" % (snake(kind), i + 1, continent.lower())
            rules = [{"ruleType": "Year", "comparison": "GreaterThanOrEqual", "intValue": year}]
            if percent:
                rules.append({"ruleType": "CorruptionPercentage", "comparison": "GreaterThanOrEqual",
                              "intValue": percent})
            if kind == "DemocraticBomb":
                names = []
                rules.append({"ruleType": "CountriesCorrupted", "comparison": "GreaterThanOrEqual",
                              "intValue": 4 + i})
            else:
                rules.append({"ruleType": "SpecificCountries", "countries": names, "countryMatchMode": "Any",
                              "allowedCountryStates": TARGET_STATES[kind]})
            d = {
                "name": "%s, %s, from %d" % (kind, continent.replace("_", " ").title(), year),
                "identifier": identifier,
                "worldEventType": kind,
                "countryFormatNames": names,
                "probability": [0, 40, 50, 35, 60, 45][i],
                "title": title,
                "descriptionLeft": text.format(region=REGION_WORDS[continent], A_region=with_article(continent)),
                "picture": "eventart/%s.png" % snake(kind),
                "rules": rules,
            }
            if kind == "LunaticInspiration":
                d["primaryButtonText"], d["secondaryButtonText"] = LUNATIC_BUTTONS[i]
            if kind in DATA:
                d["data"] = DATA[kind](i)
            out.append(d)
    return out


# ---- pictures ----------------------------------------------------------------------------

PIC = 160


def sky(c, top, bottom):
    c.paint(c.field(Box(PIC / 2, PIC / 2, PIC / 2, PIC / 2), margin=1), lambda x, y: tuple(
        top[j] + (bottom[j] - top[j]) * (y / PIC) for j in range(3)))


def globe(c, cx, cy, r, land):
    c.paint(c.field(Circle(cx, cy, r)), (0.16, 0.28, 0.45))
    for (dx, dy, rr) in ((-0.3, -0.2, 0.35), (0.35, 0.1, 0.3), (0.0, 0.45, 0.22)):
        c.paint(c.field(Circle(cx + dx * r, cy + dy * r, rr * r) & Circle(cx, cy, r)), land)
    c.paint(c.field(Ring(cx, cy, r, 2.0)), (0.05, 0.06, 0.08))


def coin(c, cx, cy, r):
    c.paint(c.field(Circle(cx, cy, r)), (0.85, 0.68, 0.2))
    c.paint(c.field(Ring(cx, cy, r * 0.72, 1.5)), (0.6, 0.45, 0.1))
    c.paint(c.field(Ring(cx, cy, r, 1.5)), (0.35, 0.25, 0.05))


def figure(c, cx, cy, s, colour):
    c.paint(c.field(Circle(cx, cy - 1.6 * s, 0.55 * s)), colour)
    c.paint(c.field(Box(cx, cy + 0.2 * s, 0.7 * s, 1.0 * s, 0.35 * s)), colour)


def arrow(c, ax, ay, bx, by, w, colour):
    c.paint(c.field(Capsule(ax, ay, bx, by, w)), colour)
    ang = math.atan2(by - ay, bx - ax)
    tip = [(round(bx + math.cos(ang) * w * 3, 6), round(by + math.sin(ang) * w * 3, 6)),
           (round(bx + math.cos(ang + 2.3) * w * 3, 6), round(by + math.sin(ang + 2.3) * w * 3, 6)),
           (round(bx + math.cos(ang - 2.3) * w * 3, 6), round(by + math.sin(ang - 2.3) * w * 3, 6))]
    c.paint(c.field(Polygon(tip)), colour)


RED, GREEN, GOLD, GREY = (0.78, 0.16, 0.14), (0.22, 0.62, 0.3), (0.85, 0.68, 0.2), (0.55, 0.55, 0.58)


def draw(kind):
    c = Canvas(size=PIC, ss=2)
    if kind == "CorruptedNeighbourSpread":
        sky(c, (0.25, 0.05, 0.05), (0.08, 0.02, 0.03))
        globe(c, 80, 84, 46, RED)
        for ang in range(0, 360, 60):
            a = math.radians(ang)
            arrow(c, round(80 + math.cos(a) * 50, 6), round(84 + math.sin(a) * 50, 6),
                  round(80 + math.cos(a) * 68, 6), round(84 + math.sin(a) * 68, 6), 2.5, RED)
    elif kind == "CorruptedTakeover":
        sky(c, (0.12, 0.1, 0.16), (0.04, 0.03, 0.06))
        c.paint(c.field(Box(80, 110, 50, 22, 2)), (0.82, 0.8, 0.74))
        c.paint(c.field(Polygon([(26, 88), (134, 88), (80, 56)])), (0.82, 0.8, 0.74))
        for x in (44, 64, 96, 116):
            c.paint(c.field(Box(x, 110, 4, 18)), (0.6, 0.58, 0.52))
        c.paint(c.field(Capsule(80, 56, 80, 22, 1.5)), (0.2, 0.2, 0.2))
        c.paint(c.field(Polygon([(81, 22), (110, 30), (81, 38)])), RED)
    elif kind == "DemocraticNeighbourSpread":
        sky(c, (0.55, 0.75, 0.9), (0.85, 0.92, 0.95))
        for i, x in enumerate((34, 58, 82, 106, 130)):
            figure(c, x, 112 - (i % 2) * 6, 9, (0.15, 0.3 + 0.05 * i, 0.2))
        c.paint(c.field(Capsule(82, 88, 82, 30, 1.5)), (0.3, 0.25, 0.2))
        c.paint(c.field(Box(100, 40, 18, 10, 1)), GREEN)
    elif kind == "DemocraticBomb":
        sky(c, (0.9, 0.95, 0.85), (0.6, 0.8, 0.6))
        pts = []
        for j in range(16):
            a = math.radians(j * 22.5)
            r = 60 if j % 2 == 0 else 30
            pts.append((round(80 + math.cos(a) * r, 6), round(80 + math.sin(a) * r, 6)))
        c.paint(c.field(Polygon(pts)), (0.98, 0.9, 0.4))
        c.paint(c.field(Circle(80, 80, 22)), GREEN)
        c.paint(c.field(Ring(80, 80, 22, 2)), (0.1, 0.3, 0.12))
    elif kind == "DemocraticTakeover":
        sky(c, (0.3, 0.35, 0.5), (0.1, 0.12, 0.2))
        for i in range(7):
            figure(c, 20 + i * 20, 118 - (i % 3) * 4, 8, (0.1, 0.12, 0.16))
        c.paint(c.field(Capsule(40, 100, 40, 50, 1.2)), (0.3, 0.25, 0.2))
        c.paint(c.field(Box(52, 56, 12, 7, 1)), GREEN)
        c.paint(c.field(Circle(120, 40, 12)), (0.95, 0.9, 0.7))
    elif kind == "DevelopmentDecrease":
        sky(c, (0.5, 0.45, 0.4), (0.25, 0.22, 0.2))
        c.paint(c.field(Box(80, 120, 70, 6)), GREY)
        c.paint(c.field(Box(40, 96, 6, 20)), GREY)
        c.paint(c.field(Box(120, 100, 6, 16)), GREY)
        c.paint(c.field(Polygon([(34, 76), (80, 70), (78, 80), (36, 86)])), GREY)
        c.paint(c.field(Polygon([(88, 78), (126, 84), (124, 92), (86, 88)])), GREY)
        coin(c, 80, 40, 14)
    elif kind == "DisciplineChaos":
        sky(c, (0.35, 0.1, 0.05), (0.12, 0.05, 0.03))
        figure(c, 58, 104, 14, (0.12, 0.12, 0.14))
        figure(c, 104, 104, 14, (0.12, 0.12, 0.14))
        pts = [(80, 30), (88, 56), (76, 58), (86, 86), (70, 60), (82, 58)]
        c.paint(c.field(Polygon(pts)), (0.98, 0.8, 0.2))
    elif kind == "LunaticInspiration":
        sky(c, (0.2, 0.1, 0.35), (0.05, 0.03, 0.12))
        c.paint(c.field(Circle(112, 42, 18) - Circle(120, 36, 16)), (0.95, 0.92, 0.7))
        figure(c, 66, 104, 16, (0.08, 0.06, 0.1))
        for (x, y) in ((30, 30), (52, 48), (140, 90), (24, 80)):
            c.paint(c.field(Circle(x, y, 2.2)), (0.95, 0.95, 0.8))
    elif kind == "OligarchMoney":
        sky(c, (0.12, 0.16, 0.12), (0.04, 0.06, 0.04))
        for j, (x, y) in enumerate(((56, 112), (80, 112), (104, 112), (68, 94), (92, 94), (80, 76))):
            coin(c, x, y, 12)
        c.paint(c.field(Box(80, 40, 26, 14, 3)), (0.15, 0.4, 0.2))
        c.paint(c.field(Circle(80, 40, 7)), (0.3, 0.6, 0.35))
    c.paint(c.field(Box(PIC / 2, PIC / 2, PIC / 2 - 1, PIC / 2 - 1) - Box(PIC / 2, PIC / 2, PIC / 2 - 4, PIC / 2 - 4), margin=1),
            (0.08, 0.07, 0.06))
    return encode_png(c.pixels(), PIC, PIC)


def outputs():
    files = {}
    for d in definitions():
        files["assets/worldevent/%s.json" % d["identifier"]] = (json.dumps(d, indent=2, ensure_ascii=False) + "\n").encode("utf-8")
    for kind in KINDS:
        files["assets/eventart/%s.png" % snake(kind)] = draw(kind)
    return files


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--check", action="store_true", help="compare with the committed files instead of writing")
    args = ap.parse_args()
    files = outputs()
    stale = []
    for rel, data in sorted(files.items()):
        path = os.path.join(ROOT, rel)
        if args.check:
            try:
                same = open(path, "rb").read() == data
            except OSError:
                same = False
            if not same:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path))
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.chmod(tmp, 0o644)
        os.replace(tmp, path)
    if args.check:
        folder = os.path.join(ROOT, "assets", "worldevent")
        extra = [f for f in os.listdir(folder) if f.endswith(".json") and "assets/worldevent/" + f not in files]
        stale += ["assets/worldevent/" + f + " (not made by this tool)" for f in extra]
        for s in stale:
            print("stale:", s)
        return 1 if stale else 0
    print("wrote %d files" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
