#!/usr/bin/env python3
"""Writes the art of the bubble and of the wall decorations (SVG) under assets/Sprites/Looks.

One grid cell is 100 SVG units, y grows downwards, so "up" in these pictures is the top edge.
tools/make_atlases.py packs them into the sprite atlases afterwards. Run both after a change:

    python3 tools/make_look_art.py && python3 tools/make_atlases.py
"""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sprites", "Looks")

WHITE = "#FFFFFF"
INK = "#22183A"


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'{body}</svg>\n')


def write(name, w, h, body):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(svg(w, h, body))


def path(d, fill, extra=""):
    return f'<path d="{d}" fill="{fill}" {extra}/>\n'


def circle(cx, cy, r, fill, extra=""):
    return f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="{fill}" {extra}/>\n'


def bubble():
    # The bubble is 0.6 cells wide; its pictures are drawn in grey and white so the game's slime
    # colours show through. Idle: round. Flight: a drop pointing along its flight (up). Ground: a
    # dome sitting on its wall (down).
    rim = 'stroke="#FFFFFF" stroke-width="4"'
    write("bubble_idle", 60, 60, circle(30, 30, 27, "#EAF6FF", rim + ' fill-opacity="0.75"') +
          circle(21, 21, 6, WHITE, 'fill-opacity="0.9"'))
    write("bubble_jump", 60, 60, path("M30,3 C40,16 57,26 57,38 A27,20 0 0 1 3,38 C3,26 20,16 30,3 Z", "#EAF6FF",
                                      rim + ' fill-opacity="0.75"') + circle(22, 30, 5, WHITE, 'fill-opacity="0.9"'))
    write("bubble_ground", 60, 60, path("M3,57 L3,40 A27,27 0 0 1 57,40 L57,57 Z", "#EAF6FF",
                                        rim + ' fill-opacity="0.75" stroke-linejoin="round"') +
          circle(20, 30, 5, WHITE, 'fill-opacity="0.9"'))
    write("bubble_highlight", 60, 60, path("M14,30 A16,16 0 0 1 30,14", "none",
                                           'stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"'))
    write("bubble_indicator", 20, 20, circle(10, 10, 8, WHITE, 'stroke="#BFE8FF" stroke-width="3"'))
    write("bubble_drip", 20, 20, path("M10,1 C14,8 17,11 17,14 A7,6 0 0 1 3,14 C3,11 6,8 10,1 Z", WHITE))


def bones():
    # A thorny vine along the open edges of hazard masses, through the middle of their thorn balls:
    # end pieces point up (outward along the run) and reach down to the next cell, middle pieces
    # run through the cell, a lone piece is a short sprig.
    vine, light = "#5A0F24", "#C2334F"
    st = 'stroke-linecap="round"'
    for i, knob in enumerate((10, 8), start=1):
        write(f"bone_top_{i}", 100, 100,
              path("M50,100 L50,40", "none", f'stroke="{vine}" stroke-width="14" {st}') +
              path("M50,100 L50,40", "none", f'stroke="{light}" stroke-width="5" {st}') + circle(50, 36, knob, vine))
        write(f"bone_mid_{i}", 100, 100,
              path("M50,0 L50,100", "none", f'stroke="{vine}" stroke-width="14"') +
              path("M50,0 L50,100", "none", f'stroke="{light}" stroke-width="5"') +
              path(f"M50,{40 + i * 6} L{30 - i * 4},{30 + i * 4}", "none", f'stroke="{vine}" stroke-width="7" {st}'))
        write(f"bone_single_{i}", 100, 100,
              path("M30,60 L70,40", "none", f'stroke="{vine}" stroke-width="12" {st}') + circle(30, 60, knob - 2, vine) +
              circle(70, 40, knob - 2, vine))


def glint():
    # A soft shine on a spike row, drawn white; the game keeps it upright.
    write("spike_glint", 30, 30, path("M6,24 Q8,8 24,6 Q14,12 6,24 Z", WHITE))


def foreground():
    # Leaves and blobs drawn over the level in front of everything, a little transparent.
    leaf = 'fill-opacity="0.85"'
    shapes = (
        path("M10,90 C20,30 60,10 90,10 C80,50 60,85 10,90 Z", "#2E6B4F", leaf),
        path("M50,5 C80,30 80,70 50,95 C20,70 20,30 50,5 Z", "#3A7D5C", leaf),
        circle(50, 50, 40, "#24523F", leaf) + circle(35, 40, 12, "#3A7D5C", leaf),
        path("M5,60 C25,20 75,20 95,60 C70,80 30,80 5,60 Z", "#1F4A38", leaf),
    )
    for i, s in enumerate(shapes, start=1):
        write(f"foreground_{i}", 100, 100, s)


# Each world's own pictures (under Sprites/Looks/Worlds, packed into the "Worlds" atlas): the
# selection ring of its level buttons, the emblem of its statistics card and of its completion
# panel, a faint pattern over its sky, and its version of the bubble's pictures. The colours are the
# world's "icon" colour and a light and a dark shade of its own.
WORLDS = {
    0: ("#8A94A6", "#E2E6EE", "#2F3542", "gear"),
    1: ("#2EC4B6", "#C9F5EE", "#3B2A63", "leaf"),
    2: ("#F2B33D", "#FFEFB0", "#17475A", "wave"),
    3: ("#3FA7D6", "#DDF3FF", "#1B2550", "flake"),
    4: ("#9A6BE0", "#E9E1FF", "#1F3B2C", "mushroom"),
    5: ("#7CB342", "#E3F7C8", "#232A5C", "bolt"),
    6: ("#FF7A59", "#FFE9C7", "#5A2E4A", "sun"),
    10: ("#E85A8A", "#FFE3EC", "#4A1832", "heart"),
}


def motif(kind, cx, cy, r, fill, extra=""):
    """The world's sign, centred on (cx, cy), about r across from the centre."""
    k = r / 40
    def P(d):
        return f'<path d="{d}" fill="{fill}" transform="translate({cx - 50 * k:g},{cy - 50 * k:g}) scale({k:g})" {extra}/>\n'
    if kind == "gear":
        teeth = "".join(f'<rect x="44" y="8" width="12" height="16" rx="3" fill="{fill}" transform="rotate({a} 50 50)"/>'
                        for a in range(0, 360, 45))
        return (f'<g transform="translate({cx - 50 * k:g},{cy - 50 * k:g}) scale({k:g})" {extra}>{teeth}'
                f'<circle cx="50" cy="50" r="28" fill="{fill}"/><circle cx="50" cy="50" r="11" fill="#FFFFFF" fill-opacity="0.6"/></g>\n')
    if kind == "leaf":
        return P("M50,10 C80,30 84,64 50,90 C16,64 20,30 50,10 Z M50,22 L50,86")
    if kind == "wave":
        return P("M10,60 C24,36 40,36 50,56 C60,76 76,76 90,52 L90,90 L10,90 Z M20,40 a8,8 0 1 1 16,0 a8,8 0 1 1 -16,0 Z")
    if kind == "flake":
        arms = "".join(f'<rect x="46" y="10" width="8" height="80" rx="4" fill="{fill}" transform="rotate({a} 50 50)"/>'
                       for a in (0, 60, 120))
        return f'<g transform="translate({cx - 50 * k:g},{cy - 50 * k:g}) scale({k:g})" {extra}>{arms}<circle cx="50" cy="50" r="12" fill="{fill}"/></g>\n'
    if kind == "mushroom":
        return P("M12,54 C12,22 88,22 88,54 Z M38,54 L62,54 L60,88 L40,88 Z")
    if kind == "bolt":
        return P("M58,8 L22,56 L46,56 L38,92 L78,40 L54,40 Z")
    if kind == "sun":
        rays = "".join(f'<rect x="46" y="4" width="8" height="18" rx="4" fill="{fill}" transform="rotate({a} 50 50)"/>'
                       for a in range(0, 360, 45))
        return f'<g transform="translate({cx - 50 * k:g},{cy - 50 * k:g}) scale({k:g})" {extra}>{rays}<circle cx="50" cy="50" r="24" fill="{fill}"/></g>\n'
    if kind == "heart":
        return P("M50,86 C10,58 10,30 30,22 C40,18 48,24 50,32 C52,24 60,18 70,22 C90,30 90,58 50,86 Z")
    raise ValueError(kind)


def worlds():
    out = os.path.join(OUT, "Worlds")
    os.makedirs(out, exist_ok=True)

    def put(name, w, h, body):
        with open(os.path.join(out, name + ".svg"), "w") as f:
            f.write(svg(w, h, body))

    for world, (icon, light, dark, kind) in WORLDS.items():
        # The selection ring of a level button: a rounded ring with the world's sign at the top.
        ring = (f'<rect x="8" y="8" width="184" height="184" rx="52" fill="none" stroke="{icon}" stroke-width="12"/>\n' +
                circle(100, 12, 22, WHITE) + motif(kind, 100, 12, 17, icon))
        put(f"iconSelect_{world}", 200, 200, ring)
        # The statistics card's emblem: the sign on a disc.
        put(f"iconStats_{world}", 100, 100, circle(50, 50, 46, light, f'stroke="{icon}" stroke-width="6"') +
            motif(kind, 50, 50, 30, icon))
        # The completion panel's badge: a rosette.
        rosette = path("M50,4 L61,18 L78,14 L80,31 L96,38 L88,53 L96,68 L80,75 L78,92 L61,88 L50,100 L39,88 "
                       "L22,92 L20,75 L4,68 L12,53 L4,38 L20,31 L22,14 L39,18 Z", icon)
        put(f"iconComplete_{world}", 100, 104, rosette + circle(50, 52, 30, WHITE) + motif(kind, 50, 52, 22, icon))
        # A faint pattern over the sky, one unit square, stretched over the view: the sign in a few
        # places, and a glow at the bottom.
        glow = (f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0.55" stop-color="{light}" '
                f'stop-opacity="0"/><stop offset="1" stop-color="{light}" stop-opacity="0.22"/></linearGradient></defs>\n'
                '<rect x="0" y="0" width="100" height="100" fill="url(#g)"/>\n')
        signs = "".join(motif(kind, x, y, r, light, 'opacity="0.07"')
                        for (x, y, r) in ((18, 20, 9), (78, 34, 12), (34, 62, 7), (84, 80, 8), (12, 88, 6)))
        put(f"backdrop_{world}", 100, 100, glow + signs)
        # The bubble in this world: its own rim colour and the sign as its shine.
        rim = f'stroke="{light}" stroke-width="4"'
        shine = motif(kind, 20, 20, 7, WHITE, 'fill-opacity="0.9"')
        put(f"bubble_idle_{world}", 60, 60, circle(30, 30, 27, "#EAF6FF", rim + ' fill-opacity="0.75"') + shine)
        put(f"bubble_jump_{world}", 60, 60,
            path("M30,3 C40,16 57,26 57,38 A27,20 0 0 1 3,38 C3,26 20,16 30,3 Z", "#EAF6FF", rim + ' fill-opacity="0.75"') +
            motif(kind, 22, 30, 6, WHITE, 'fill-opacity="0.9"'))
        put(f"bubble_ground_{world}", 60, 60,
            path("M3,57 L3,40 A27,27 0 0 1 57,40 L57,57 Z", "#EAF6FF", rim + ' fill-opacity="0.75" stroke-linejoin="round"') +
            motif(kind, 20, 30, 6, WHITE, 'fill-opacity="0.9"'))
    # For a key no table has: a plain ring.
    put("backup", 100, 100, circle(50, 50, 40, "none", f'stroke="{WHITE}" stroke-width="8"'))


def main():
    worlds()
    bubble()
    bones()
    glint()
    foreground()


if __name__ == "__main__":
    main()
