#!/usr/bin/env python3
"""Draws the comic pages (assets/Comics/*.svg) from our own character and block art.

Each page is a 600x800 picture in a thick ink frame. The characters are the shooter (zidi) and the
receiver (crush) with the eyes and mouths of assets/Sprites/Characters, placed by hand on simple
scenes of ground blocks. Run from the repository root: python3 tools/make_comics.py
"""
import math
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CHARS = os.path.join(ROOT, "assets", "Sprites", "Characters")
OUT = os.path.join(ROOT, "assets", "Comics")
W, H = 600, 800
INK = "#22183A"


def inner(name):
    with open(os.path.join(CHARS, name + ".svg")) as f:
        text = f.read()
    return re.sub(r"</?svg[^>]*>", "", text).strip()


def character(body, eyes, mouth, x, y, size, flip=False):
    """The 100x100 character art with its bottom centre at (x, y), size pixels tall."""
    s = size / 100.0
    sx = -s if flip else s
    return (f'<g transform="translate({x - 50 * sx:.1f},{y - 100 * s:.1f}) scale({sx:.3f},{s:.3f})">'
            f'{inner(body)}{inner(eyes)}{inner(mouth)}</g>')


def ground(x, y, w, h, top=True):
    """A run of ground blocks (the level's teal with its darker rim and pebbles)."""
    parts = [f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="10" fill="#2E8C73"/>']
    if top:
        parts.append(f'<rect x="{x}" y="{y + 7}" width="{w}" height="{h - 7}" rx="8" fill="#7DE0C2"/>')
        parts.append(f'<rect x="{x}" y="{y + 13}" width="{w}" height="{h - 13}" rx="8" fill="#4FC3A1"/>')
    for i in range(int(w // 45)):
        px = x + 22 + i * 45 + (i % 2) * 9
        py = y + 30 + (i * 17) % max(h - 40, 1)
        parts.append(f'<ellipse cx="{px}" cy="{py}" rx="6" ry="4.5" fill="#44AE8F"/>')
    return "".join(parts)


def sky(top, bottom, stars=False):
    g = (f'<defs><linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="{H}">'
         f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
         f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#sky)"/>')
    if stars:
        for i in range(24):
            sx = (i * 137) % W
            sy = (i * 89) % 380 + 20
            g += f'<circle cx="{sx}" cy="{sy}" r="{2 + i % 3}" fill="#FFF8F0" fill-opacity="0.8"/>'
    return g


def heart(x, y, size, color="#FF3B6B"):
    s = size / 20.0
    return (f'<g transform="translate({x},{y}) scale({s:.3f})">'
            f'<path d="M0,8 C-12,0 -10,-10 -4,-9 C-2,-9 0,-6 0,-5 C0,-6 2,-9 4,-9 C10,-10 12,0 0,8 Z" '
            f'fill="{color}" stroke="#A3123C" stroke-width="1.5" stroke-linejoin="round"/></g>')


def bubble(x, y, r):
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="#9ED8FF" fill-opacity="0.85" stroke="#2A86A6" stroke-width="3"/>'
            f'<circle cx="{x - r * 0.35:.1f}" cy="{y - r * 0.35:.1f}" r="{r * 0.28:.1f}" fill="#FFFFFF" fill-opacity="0.8"/>')


def dots(points):
    return "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="6" fill="#FFF8F0" stroke="{INK}" stroke-width="2"/>'
                   for x, y in points)


def arc(x0, y0, x1, y1, lift, n):
    pts = []
    for i in range(1, n):
        t = i / n
        pts.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t - lift * 4 * t * (1 - t)))
    return pts


def frame(content):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
            f'<rect x="0" y="0" width="{W}" height="{H}" fill="#F4ECDD"/>'
            f'<g>{content}</g>'
            f'<rect x="14" y="14" width="{W - 28}" height="{H - 28}" rx="26" fill="none" stroke="{INK}" stroke-width="14"/>'
            '</svg>\n')


def page1():
    # Zidi alone on a ledge at dusk, looking out over an empty gap.
    c = sky("#FFB38A", "#CFDCFF")
    c += '<circle cx="450" cy="220" r="70" fill="#FFD166"/>'
    c += ground(14, 560, 330, 226) + ground(470, 620, 116, 166)
    c += character("zidi", "eyes_sad", "mouth_sad", 210, 566, 230)
    c += '<ellipse cx="400" cy="400" rx="8" ry="5" fill="#27304A"/><ellipse cx="430" cy="380" rx="6" ry="4" fill="#27304A"/>'
    return c


def page2():
    # Far across the blocks, Crush; Zidi is struck.
    c = sky("#314D79", "#CFDCFF", stars=True)
    c += ground(14, 600, 230, 186) + ground(380, 430, 206, 356)
    c += character("zidi", "eyes_shocked", "mouth_shocked", 130, 606, 200)
    c += character("crush", "eyes_happy", "mouth_smile", 480, 436, 170, flip=True)
    c += heart(200, 330, 50) + heart(250, 270, 34) + heart(160, 250, 26)
    return c


def page3():
    # Zidi spits a bubble on a high arc towards Crush.
    c = sky("#314D79", "#9ED8FF", stars=True)
    c += ground(14, 600, 230, 186) + ground(380, 430, 206, 356)
    c += character("zidi", "eyes_squeeze", "mouth_spit", 130, 606, 200)
    c += character("crush", "eyes_shocked", "mouth_puff", 480, 436, 170, flip=True)
    c += dots(arc(200, 440, 450, 330, 260, 9))
    c += bubble(200, 440, 26)
    return c


def page4():
    # The bubble reaches Crush: love on both sides.
    c = sky("#FFB38A", "#FFE3CF")
    c += ground(14, 600, 230, 186) + ground(380, 430, 206, 356)
    c += character("zidi", "eyes_loving", "mouth_grin", 130, 606, 200)
    c += character("crush", "eyes_loving", "mouth_smile", 480, 436, 170, flip=True)
    c += bubble(430, 300, 30) + heart(300, 200, 60) + heart(370, 150, 34) + heart(240, 140, 28)
    return c


def dive():
    # The way into the first level: a glowing hole the camera dives through.
    c = sky("#1B2238", "#314D79", stars=True)
    cx, cy = 300, 435  # where the comic camera zooms in
    for r, o in ((230, 0.10), (180, 0.18), (130, 0.3)):
        c += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#FFD166" fill-opacity="{o}"/>'
    c += f'<circle cx="{cx}" cy="{cy}" r="95" fill="#CFDCFF" stroke="{INK}" stroke-width="10"/>'
    c += ground(cx - 80, cy + 20, 70, 60) + ground(cx + 15, cy - 10, 65, 90)
    c += character("zidi", "eyes_happy", "mouth_grin", cx - 45, cy + 24, 60)
    c += character("crush", "eyes_open", "mouth_smile", cx + 48, cy - 6, 52, flip=True)
    c += ground(14, 690, 572, 96)
    c += character("zidi", "eyes_loving", "mouth_grin", 150, 696, 150)
    for i in range(8):
        a = i * math.pi / 4
        c += (f'<line x1="{cx + 110 * math.cos(a):.1f}" y1="{cy + 110 * math.sin(a):.1f}" '
              f'x2="{cx + 150 * math.cos(a):.1f}" y2="{cy + 150 * math.sin(a):.1f}" '
              f'stroke="#FFD166" stroke-width="8" stroke-linecap="round"/>')
    return c


def thanks():
    # The closing picture of the credits: both characters together under a big heart.
    c = sky("#FFB38A", "#FFE3CF")
    c += heart(300, 260, 220)
    c += ground(14, 560, 572, 226)
    c += character("zidi", "eyes_loving", "mouth_grin", 220, 566, 220)
    c += character("crush", "eyes_loving", "mouth_smile", 390, 566, 200, flip=True)
    return c


def thanks_ghost():
    # The same picture at its end: eyes shut with joy, hearts all round.
    c = sky("#FF9F7A", "#FFE3CF")
    c += heart(300, 260, 240)
    for x, y, s in ((120, 160, 40), (480, 150, 44), (90, 380, 30), (520, 400, 34)):
        c += heart(x, y, s)
    c += ground(14, 560, 572, 226)
    c += character("zidi", "eyes_closed", "mouth_grin", 220, 566, 220)
    c += character("crush", "eyes_closed", "mouth_smile", 390, 566, 200, flip=True)
    return c


def secret():
    # The comics page's secret before world 5 is done: a sealed letter under a night sky, its
    # seal a question mark.
    c = sky("#1B2238", "#3C4A78", stars=True)
    c += ground(14, 600, 572, 186)
    c += ('<g transform="translate(300,400) rotate(-6)">'
          '<rect x="-170" y="-110" width="340" height="220" rx="18" fill="#FFF8F0" stroke="#22183A" stroke-width="8"/>'
          '<path d="M-166,-104 L0,20 L166,-104" fill="none" stroke="#22183A" stroke-width="8" stroke-linejoin="round"/>'
          '<circle cx="0" cy="20" r="46" fill="#FF3B6B" stroke="#A3123C" stroke-width="6"/>'
          '<path d="M-16,6 C-16,-14 16,-14 16,4 C16,16 2,18 2,32" fill="none" stroke="#FFF8F0" stroke-width="9" '
          'stroke-linecap="round"/><circle cx="2" cy="48" r="6" fill="#FFF8F0"/></g>')
    return c


def secret_complete():
    # The letter opened: the two sit on the ledge under the full moon, hearts rising between them.
    c = sky("#1B2238", "#6A5A9E", stars=True)
    c += '<circle cx="300" cy="230" r="110" fill="#FFE9A8"/><circle cx="265" cy="200" r="18" fill="#F4D98A"/>'
    c += ground(14, 600, 572, 186)
    c += character("zidi", "eyes_loving", "mouth_smile", 225, 606, 200)
    c += character("crush", "eyes_loving", "mouth_grin", 385, 606, 185, flip=True)
    for x, y, size in ((305, 440, 44), (285, 370, 30), (318, 315, 22)):
        c += heart(x, y, size)
    return c


def book_closed():
    # The comics page's book while the page is away: a coral cover with a spine, the big bubble
    # and a heart on it.
    c = '<rect x="40" y="30" width="530" height="740" rx="34" fill="#C94F36"/>'
    c += '<rect x="30" y="20" width="530" height="740" rx="34" fill="#FF7A59"/>'
    c += '<rect x="30" y="20" width="70" height="740" rx="30" fill="#E0603F"/>'
    c += '<rect x="130" y="60" width="400" height="660" rx="24" fill="none" stroke="#FFF8F0" stroke-width="8" stroke-opacity="0.7"/>'
    c += bubble(330, 360, 120)
    c += heart(330, 560, 110)
    return c


def world2_1():
    # On to a new world: the two set off over a dark sea of blocks, a new land far away.
    c = sky("#2E3A59", "#7F9CD6", stars=True)
    c += '<path d="M300,330 L380,250 L460,330 Z" fill="#27304A"/><path d="M420,330 L500,220 L580,330 Z" fill="#314D79"/>'
    c += ground(14, 600, 572, 186)
    c += character("zidi", "eyes_open", "mouth_smile", 200, 606, 180)
    c += character("crush", "eyes_happy", "mouth_smile", 390, 606, 160, flip=True)
    c += heart(300, 470, 36)
    return c


def world2_2():
    # A gap too wide: Zidi looks across, worried; Crush waits on the far side.
    c = sky("#314D79", "#CFDCFF")
    c += ground(14, 560, 200, 226) + ground(430, 380, 156, 406)
    c += character("zidi", "eyes_sad", "mouth_puff", 110, 566, 170)
    c += character("crush", "eyes_open", "mouth_smile", 510, 386, 140, flip=True)
    c += dots(arc(150, 470, 500, 300, 200, 8))
    return c


def world2_3():
    # Zidi squeezes and spits: the long shot across.
    c = sky("#314D79", "#9ED8FF", stars=True)
    c += ground(14, 560, 200, 226) + ground(430, 380, 156, 406)
    c += character("zidi", "eyes_squeeze", "mouth_spit", 110, 566, 170)
    c += character("crush", "eyes_shocked", "mouth_shocked", 510, 386, 140, flip=True)
    c += bubble(330, 330, 28) + dots(arc(150, 470, 330, 330, 120, 5))
    return c


def world3_1():
    # Deeper in: saws and cannons between them.
    c = sky("#27304A", "#5B6483", stars=True)
    c += ground(14, 620, 572, 166)
    for x in (220, 380):
        c += (f'<circle cx="{x}" cy="450" r="46" fill="#CFD6E6" stroke="{INK}" stroke-width="6"/>'
              f'<circle cx="{x}" cy="450" r="12" fill="{INK}"/>')
    c += character("zidi", "eyes_shocked", "mouth_shocked", 100, 626, 150)
    c += character("crush", "eyes_sad", "mouth_sad", 510, 626, 130, flip=True)
    return c


def world3_2():
    # Zidi takes heart.
    c = sky("#27304A", "#8FA0CC", stars=True)
    c += ground(14, 620, 572, 166)
    c += character("zidi", "eyes_angry", "mouth_grin", 300, 626, 260)
    c += heart(470, 300, 60)
    return c


def world3_3():
    # Through the saws, the bubble flies true.
    c = sky("#27304A", "#9ED8FF", stars=True)
    c += ground(14, 620, 572, 166)
    for x in (220, 380):
        c += (f'<circle cx="{x}" cy="480" r="46" fill="#CFD6E6" stroke="{INK}" stroke-width="6"/>'
              f'<circle cx="{x}" cy="480" r="12" fill="{INK}"/>')
    c += character("zidi", "eyes_squeeze", "mouth_spit", 100, 626, 150)
    c += character("crush", "eyes_loving", "mouth_smile", 510, 626, 130, flip=True)
    c += dots(arc(140, 540, 500, 540, 330, 9)) + bubble(300, 300, 26)
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    pages = {"meeting_1": page1, "meeting_2": page2, "meeting_3": page3, "meeting_4": page4,
             "meeting_dive": dive, "thanks": thanks, "thanks_ghost": thanks_ghost,
             "secret": secret, "secret_complete": secret_complete,
             "crossing_1": world2_1, "crossing_2": world2_2, "crossing_3": world2_3, "crossing_dive": dive,
             "saws_1": world3_1, "saws_2": world3_2, "saws_3": world3_3, "saws_dive": dive}
    for name, draw in pages.items():
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(frame(draw()))
    # The closed book is an object of its own, not a framed page.
    with open(os.path.join(OUT, "book_closed.svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
                f'{book_closed()}</svg>\n')


if __name__ == "__main__":
    main()
