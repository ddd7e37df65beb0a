#!/usr/bin/env python3
"""Writes the block sprites (SVG) under assets/Sprites/Blocks.

One grid cell is 100 SVG units (the game loads them at 100 units per world unit), y grows downwards,
so "up" in these pictures is the top edge. Run it again after changing a colour or a shape:

    python3 tools/make_block_art.py
"""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sprites", "Blocks")

# One palette for every block: flat colours, a darker outline, a lighter inner band.
# Ground is drawn in greys and tinted per world in the game (body grey: 0.84 of white).
GROUND = ("#8C8C8C", "#FFFFFF", "#D6D6D6", "#BFBFBF")      # outline, band, body, pebbles
STICKY = ("#5E8F12", "#C9F06A", "#A5D934", "#8CC21F")
ICE = ("#5FA8CF", "#FFFFFF", "#A9DDF7", "#8ECDF0")
BOUNCY = ("#B8336F", "#FFB3D5", "#FF6FAE", "#F0559A")
DEADLY = ("#7A1430", "#FF8A9A", "#E8445A", "#A82A42")
METAL = ("#27304A", "#7D8CB5", "#4A5A85", "#3B4970")
WOOD = ("#8A5222", "#F7C98B", "#E0A458", "#C98A3E")
LOCK = ("#8C5A00", "#FFE08A", "#F5B82E", "#D99A17")
VANISH = ("#6B54B8", "#E6DDFF", "#B9A6FF", "#A18BF0")
UPBLOCK = ("#2F6E9E", "#A8DCFF", "#56A8E8", "#4794D1")
ROTATE = ("#A3551C", "#FFD0A1", "#FF9F43", "#EE8A2E")
WATER = "#3FA9F5"
WHITE = "#FFFFFF"
INK = "#22183A"

OUTLINE_W = 7
BAND_W = 6
CORNER_R = 24


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'{body}</svg>\n')


def write(name, w, h, body):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(svg(w, h, body))


def rounded_rect(x0, y0, x1, y1, tl=0, tr=0, br=0, bl=0):
    """Path of a rectangle with its own radius at each corner (0: square)."""
    def arc(r, x, y):
        return f"A{r:g},{r:g} 0 0 1 {x:g},{y:g} " if r > 0 else ""
    return (f"M{x0 + tl:g},{y0:g} L{x1 - tr:g},{y0:g} {arc(tr, x1, y0 + tr)}"
            f"L{x1:g},{y1 - br:g} {arc(br, x1 - br, y1)}"
            f"L{x0 + bl:g},{y1:g} {arc(bl, x0, y1 - bl)}"
            f"L{x0:g},{y0 + tl:g} {arc(tl, x0 + tl, y0)}Z")


def path(d, fill, extra=""):
    return f'<path d="{d}" fill="{fill}" {extra}/>\n'


def cell_layers(open_sides, palette, size=100, radius=CORNER_R, pebbles=()):
    """A block cell: outline and band only on the open sides, rounded where two open sides meet."""
    outline, band, body, dots = palette
    up, left, down, right = (s in open_sides for s in ("up", "left", "down", "right"))
    out = ""
    for i, colour in enumerate((outline, band, body)):
        inset = (0, OUTLINE_W, OUTLINE_W + BAND_W)[i]
        x0 = inset if left else 0
        x1 = size - (inset if right else 0)
        y0 = inset if up else 0
        y1 = size - (inset if down else 0)
        r = max(radius - inset, 0)
        out += path(rounded_rect(x0, y0, x1, y1,
                                 r if up and left else 0, r if up and right else 0,
                                 r if down and right else 0, r if down and left else 0), colour)
    for (cx, cy, rx, ry) in pebbles:
        out += f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{dots}"/>\n'
    return out


PEBBLES = ((34, 60, 6, 4.5), (63, 38, 4.5, 3.5), (66, 70, 3, 2.5))
PEBBLES_INSIDE = ((30, 32, 4, 3), (58, 55, 6, 4.5), (36, 74, 3, 2.5), (74, 28, 3, 2.5))


def ground_set(prefix, palette):
    sets = {
        "side": ["up"],
        "corner": ["up", "left"],
        "horseshoe": ["left", "down", "right"],
        "twosides": ["left", "right"],
        "foursides": ["up", "left", "down", "right"],
        "none": [],
    }
    for name, sides in sets.items():
        write(f"{prefix}_{name}", 100, 100, cell_layers(sides, palette, pebbles=PEBBLES))
    write(f"{prefix}_inside", 100, 100, cell_layers([], palette, pebbles=PEBBLES_INSIDE))


def quarter_set(prefix, palette, shine=True):
    """Four-slice pieces: a 50x50 quarter with its outer corner top-right, rounded or square, and the
    whole cell. The quarters have no outline (a quarter cannot know whether its straight sides are
    open): the colour itself is the edge."""
    _, band, body, dots = palette
    r = 25
    corner = path(rounded_rect(0, 0, 50, 50, 0, r, 0, 0), body)
    if shine:
        # A glossy arc along the rounded corner; every rounded corner of a mass gets one.
        corner += path("M29.7,7.6 A18,18 0 0 1 42.4,20.3", "none",
                       f'stroke="{band}" stroke-width="4.5" stroke-linecap="round" stroke-opacity="0.85"')
    write(f"{prefix}_corner", 50, 50, corner)
    write(f"{prefix}_regular", 50, 50, path(rounded_rect(0, 0, 50, 50), body))
    full = path(rounded_rect(0, 0, 100, 100), body)
    full += f'<ellipse cx="36" cy="62" rx="7" ry="5" fill="{dots}"/>\n'
    full += f'<ellipse cx="66" cy="34" rx="4" ry="3" fill="{dots}"/>\n'
    write(f"{prefix}_full", 100, 100, full)


def star(cx, cy, r_out, r_in, points, rotation=0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + i * 180 / points - 90)
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


def circle(cx, cy, r, fill, extra=""):
    return f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="{fill}" {extra}/>\n'


def eyes(cx, cy, spread, size, look=(2, 1)):
    out = ""
    for dx in (-spread, spread):
        out += circle(cx + dx, cy, size, WHITE)
        out += circle(cx + dx + look[0], cy + look[1], size * 0.55, INK)
        out += circle(cx + dx + look[0] - size * 0.2, cy + look[1] - size * 0.25, size * 0.18, WHITE)
    return out


def hazards():
    outline, band, body, dark = DEADLY
    # Thorn balls for the edge of a hazard mass: spiky stars, each a little different.
    for i, (points, rot) in enumerate(((9, 0), (10, 12), (8, 20)), start=1):
        s = path(star(50, 50, 50, 33, points, rot), body)
        s += circle(50, 50, 26, dark)
        s += circle(42, 42, 7, band, 'fill-opacity="0.8"')
        write(f"deadly_thorn_{i}", 100, 100, s)
    write("deadly_outline", 100, 100, path(star(50, 50, 50, 36, 9, 0), outline))
    write("deadly_blob", 100, 100, path(rounded_rect(0, 0, 100, 100), dark) +
          circle(35, 62, 6, outline, 'fill-opacity="0.35"') + circle(66, 36, 4, outline, 'fill-opacity="0.35"'))

    # Spikes standing on the bottom edge of their cell (the wall is below them).
    def spike_row(tips, fill, grow=0):
        d = ""
        w = 100 / tips
        for k in range(tips):
            x = k * w
            d += f"M{x - grow:.1f},{100 + grow:.1f} L{x + w / 2:.1f},{22 - grow * 1.5:.1f} L{x + w + grow:.1f},{100 + grow:.1f} Z "
        return path(d, fill, 'stroke-linejoin="round"')
    steel, steel_dark, tip = "#E9ECF5", "#4A5070", "#E8445A"
    for i, tips in ((1, 3), (2, 4)):
        s = spike_row(tips, steel)
        w = 100 / tips
        for k in range(tips):
            x = k * w + w / 2
            s += path(f"M{x - 5:.1f},{38:.1f} L{x:.1f},22 L{x + 5:.1f},38 Z", tip)
        write(f"spikes_normal_{i}", 100, 100, s)
    write("spikes_normal_outline", 100, 100, spike_row(3, steel_dark, 5))
    # The corner piece leans on a wall to its left (the game mirrors it for a wall on the right).
    corner = path("M100,100 L82,24 L62,100 Z M70,100 L42,14 L22,100 Z M30,100 L0,30 L0,100 Z", steel)
    corner += path("M87,44 L82,24 L77,44 Z M47,34 L42,14 L37,34 Z", tip)
    write("spikes_corner", 100, 100, corner)
    write("spikes_corner_outline", 100, 100,
          path("M105,105 L82,14 L57,105 Z M75,105 L42,4 L17,105 Z M35,105 L-5,20 L-5,105 Z", steel_dark))

    # The opening spike: one big fan of blades growing from a socket on the bottom edge.
    fan = path("M8,98 L26,14 L46,98 Z M30,98 L50,2 L70,98 Z M54,98 L74,14 L92,98 Z", steel,
               f'stroke="{steel_dark}" stroke-width="4" stroke-linejoin="round"')
    fan += path("M46,22 L50,2 L54,22 Z M22,32 L26,14 L30,32 Z M70,32 L74,14 L78,32 Z", tip)
    write("expander_spike", 100, 100, fan)
    write("expander_base", 100, 30, path(rounded_rect(6, 4, 94, 30, 12, 12, 0, 0), METAL[2]) +
          path(rounded_rect(6, 4, 94, 12, 8, 8, 0, 0), METAL[1]))

    # The crawler's saw blade.
    saw = path(star(50, 50, 48, 36, 12, 0), "#C9CEDD", f'stroke="{steel_dark}" stroke-width="3" stroke-linejoin="round"')
    saw += circle(50, 50, 30, "#9AA1B8")
    saw += circle(50, 50, 14, tip)
    saw += circle(50, 50, 5, INK)
    saw += path("M28,38 A24,24 0 0 1 44,26", "none", f'stroke="{WHITE}" stroke-width="5" stroke-linecap="round"')
    write("saw", 100, 100, saw)

    # The ghost of the enemy block and the hole it haunts.
    ghost = path("M20,88 L20,45 A30,30 0 0 1 80,45 L80,88 L70,80 L60,90 L50,80 L40,90 L30,80 Z", "#F1EAFF",
                 'fill-opacity="0.92" stroke="#8C7BC4" stroke-width="4" stroke-linejoin="round"')
    ghost += f'<ellipse cx="39" cy="48" rx="7" ry="10" fill="{INK}"/>\n<ellipse cx="61" cy="48" rx="7" ry="10" fill="{INK}"/>\n'
    ghost += f'<ellipse cx="50" cy="68" rx="6" ry="8" fill="{INK}"/>\n'
    write("ghost", 100, 100, ghost)
    write("enemy_portal", 100, 100, circle(50, 50, 40, "#3A2A63") + circle(50, 50, 30, "#1B1233") +
          circle(50, 50, 40, "none", 'stroke="#8C7BC4" stroke-width="5" stroke-dasharray="10 8"'))


def cannons():
    outline, band, body, dark = METAL
    steel, steel_light, muzzle = "#8FA0CC", "#C5D0EE", "#FF9F43"
    # The base is the lower part of the cell; the barrel (its own sprite, so it can recoil) stands
    # in it and points up.
    base = path(rounded_rect(2, 36, 98, 100, 22, 22, 0, 0), outline)
    base += path(rounded_rect(9, 43, 91, 100, 15, 15, 0, 0), body)
    base += path(rounded_rect(9, 43, 91, 54, 15, 15, 0, 0), band, 'fill-opacity="0.55"')
    base += circle(26, 78, 5, dark) + circle(74, 78, 5, dark)
    write("cannon_base", 100, 100, base)
    barrel = path(rounded_rect(24, 8, 76, 70, 6, 6, 0, 0), outline)
    barrel += path(rounded_rect(31, 14, 69, 70, 4, 4, 0, 0), steel)
    barrel += path(rounded_rect(36, 16, 44, 70, 3, 3, 0, 0), steel_light)
    barrel += path(rounded_rect(18, 0, 82, 18, 8, 8, 5, 5), outline)
    barrel += path(rounded_rect(23, 4, 77, 14, 5, 5, 3, 3), muzzle)
    write("cannon_barrel", 100, 70, barrel)
    turret = circle(50, 50, 40, outline) + circle(50, 50, 33, body)
    turret += path("M24,40 A28,28 0 0 1 50,22", "none", f'stroke="{band}" stroke-width="5" stroke-linecap="round" stroke-opacity="0.6"')
    turret += circle(50, 50, 15, dark) + circle(50, 50, 8, "#FF5E7A") + circle(47, 47, 2.5, WHITE)
    write("aiming_base", 100, 100, turret)
    aim = path(rounded_rect(33, 10, 67, 55, 5, 5, 0, 0), outline) + path(rounded_rect(39, 16, 61, 55, 3, 3, 0, 0), steel)
    aim += path(rounded_rect(42, 18, 48, 55, 2, 2, 0, 0), steel_light)
    aim += path(rounded_rect(28, 0, 72, 16, 7, 7, 4, 4), outline) + path(rounded_rect(32, 4, 68, 12, 4, 4, 2, 2), muzzle)
    write("aiming_barrel", 100, 55, aim)


def characters():
    # The shooter sits on the bottom of its cell, the receiver too; both look friendly.
    def blob(fill, edge, cheek):
        s = path("M14,96 C8,60 22,22 50,22 C78,22 92,60 86,96 Z", edge)
        s += path("M21,92 C16,62 28,30 50,30 C72,30 84,62 79,92 Z", fill)
        s += eyes(50, 54, 13, 8)
        s += f'<ellipse cx="30" cy="70" rx="6" ry="4" fill="{cheek}" fill-opacity="0.8"/>\n'
        s += f'<ellipse cx="70" cy="70" rx="6" ry="4" fill="{cheek}" fill-opacity="0.8"/>\n'
        s += path("M42,72 Q50,80 58,72", "none", f'stroke="{INK}" stroke-width="4" stroke-linecap="round"')
        return s
    write("shooter", 100, 100, blob("#FFB347", "#C97B1E", "#FF7E67"))
    recv = blob("#FF8FC8", "#C2508C", "#FF5E7A")
    recv += path("M50,16 C44,4 30,10 38,20 L50,30 L62,20 C70,10 56,4 50,16 Z", "#FF4D6D")
    write("receiver", 100, 100, recv)


def pickups():
    # Power: a bolt in a glowing orb. Without gravity: the same with a floating ring.
    def orb(fill, edge):
        s = circle(50, 50, 34, edge) + circle(50, 50, 28, fill)
        s += path("M55,24 L36,54 L49,54 L44,77 L65,44 L52,44 Z", WHITE, 'stroke-linejoin="round"')
        return s
    write("power", 100, 100, orb("#FFD43B", "#E08E0B"))
    nograv = f'<ellipse cx="50" cy="50" rx="46" ry="14" fill="none" stroke="#9BE7FF" stroke-width="5" transform="rotate(-20 50 50)"/>\n'
    write("power_nograv", 100, 100, orb("#5CD6FF", "#1F8FC2") + nograv)
    gem = path("M50,14 L80,38 L50,88 L20,38 Z", "#1FA3C9")
    gem += path("M50,14 L64,38 L50,88 L36,38 Z", "#5CE1E6")
    gem += path("M20,38 L80,38 L64,38 L50,14 L36,38 Z", "#B8F6FA")
    gem += path("M20,38 L36,38 L50,14 Z", "#8EEFF5")
    gem += circle(42, 28, 3.5, WHITE)
    write("gem", 100, 100, gem)
    key = circle(34, 50, 20, "#C98A12") + circle(34, 50, 14, "#FFC83D") + circle(34, 50, 6, "#C98A12")
    key += path(rounded_rect(48, 44, 88, 56, 3, 3, 3, 3), "#C98A12")
    key += path("M72,56 L72,68 L80,68 L80,56 Z M60,56 L60,64 L67,64 L67,56 Z", "#C98A12")
    key += path(rounded_rect(50, 46.5, 86, 53.5, 2, 2, 2, 2), "#FFC83D")
    key += circle(28, 44, 3, WHITE)
    write("key", 100, 100, key)


def glyph_blocks():
    def block(palette, sides=("up", "left", "down", "right")):
        return cell_layers(list(sides), palette, pebbles=())
    lock = block(LOCK)
    lock += path("M36,46 L36,36 A14,14 0 0 1 64,36 L64,46", "none", f'stroke="{LOCK[0]}" stroke-width="7"')
    lock += path(rounded_rect(28, 44, 72, 76, 6, 6, 6, 6), LOCK[0])
    lock += circle(50, 57, 5, LOCK[1]) + path("M47,58 L53,58 L55,69 L45,69 Z", LOCK[1])
    write("lock_block", 100, 100, lock)
    inv = path(rounded_rect(5, 5, 95, 95, 20, 20, 20, 20), LOCK[2], 'fill-opacity="0.25" stroke="#F5B82E" stroke-width="5" stroke-dasharray="12 8"')
    inv += path("M36,46 L36,32 A14,14 0 0 1 62,28", "none", f'stroke="{LOCK[2]}" stroke-width="6" stroke-linecap="round"')
    inv += path(rounded_rect(30, 46, 70, 74, 6, 6, 6, 6), LOCK[2], 'fill-opacity="0.8"')
    write("inverse_lock", 100, 100, inv)

    vanish = path(rounded_rect(4, 4, 96, 96, 18, 18, 18, 18), VANISH[2], f'stroke="{VANISH[0]}" stroke-width="6" stroke-dasharray="14 7"')
    vanish += path("M30,22 L42,44 L34,56 L46,78", "none", f'stroke="{VANISH[0]}" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"')
    vanish += path("M66,30 L58,48 L70,62", "none", f'stroke="{VANISH[0]}" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"')
    write("vanish_block", 100, 100, vanish)

    up = block(UPBLOCK)
    for y in (30, 52):
        up += path(f"M30,{y + 16} L50,{y} L70,{y + 16}", "none", f'stroke="{WHITE}" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"')
    write("up_block", 100, 100, up)

    rot = block(ROTATE)
    rot += path("M28,50 A22,22 0 0 1 66,34", "none", f'stroke="{WHITE}" stroke-width="7" stroke-linecap="round"')
    rot += path("M72,50 A22,22 0 0 1 34,66", "none", f'stroke="{WHITE}" stroke-width="7" stroke-linecap="round"')
    rot += path("M60,24 L74,34 L60,42 Z M40,76 L26,66 L40,58 Z", WHITE)
    write("rotating_block", 100, 100, rot)

    mov = block(METAL)
    for (x, y) in ((22, 22), (78, 22), (22, 78), (78, 78)):
        mov += circle(x, y, 4.5, METAL[1])
    write("moving_block", 100, 100, mov)
    arrow = path("M50,14 L76,46 L60,46 L60,80 L40,80 L40,46 L24,46 Z", WHITE, 'stroke-linejoin="round"')
    write("moving_arrow", 100, 100, arrow)
    write("moving_arrow_lit", 100, 100, path("M50,14 L76,46 L60,46 L60,80 L40,80 L40,46 L24,46 Z", "#FFE066",
                                              'stroke="#FFF6C2" stroke-width="4" stroke-linejoin="round"'))

    spring = path("M24,78 L76,78 M28,66 L72,54 M28,54 L72,42 M28,42 L72,30", "none",
                  f'stroke="{BOUNCY[1]}" stroke-width="7" stroke-linecap="round"')
    spring += path(rounded_rect(20, 20, 80, 30, 5, 5, 5, 5), WHITE)
    write("bouncy_spring", 100, 100, spring)


def pads():
    for name, ring, inner, arrow in (("pad_special", "#D65DB1", "#FF9BE0", None),
                                     ("pad_reverse", "#845EC2", "#C9B2FF", "up"),
                                     ("pad_normal", "#2C73D2", "#9ED0FF", "down")):
        s = circle(50, 50, 40, ring) + circle(50, 50, 30, inner) + circle(50, 50, 18, ring)
        if arrow == "up":
            s += path("M50,32 L64,52 L56,52 L56,66 L44,66 L44,52 L36,52 Z", WHITE)
        elif arrow == "down":
            s += path("M50,68 L64,48 L56,48 L56,34 L44,34 L44,48 L36,48 Z", WHITE)
        else:
            s += circle(50, 50, 8, WHITE)
        write(name, 100, 100, s)


def platforms():
    outline, band, body, dark = WOOD
    plank = path(rounded_rect(0, 0, 100, 26, 10, 10, 10, 10), outline)
    plank += path(rounded_rect(4, 4, 96, 22, 7, 7, 7, 7), body)
    plank += path("M8,9 L92,9", "none", f'stroke="{band}" stroke-width="4" stroke-linecap="round"')
    plank += circle(14, 15, 3, dark) + circle(86, 15, 3, dark)
    write("oneway_plank", 100, 26, plank)
    write("oneway_arrows", 100, 40, path("M30,38 L40,24 L50,38 M50,38 L60,24 L70,38", "none",
                                         f'stroke="{band}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round" stroke-opacity="0.7"'))


def water():
    s = path(rounded_rect(0, 0, 100, 100), "#4DB8FF", 'fill-opacity="0.62"')
    ripple = 'fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" stroke-opacity="0.3"'
    s += path("M18,34 Q26,28 34,34 Q42,40 50,34", "none", ripple)
    s += path("M54,70 Q62,64 70,70 Q78,76 86,70", "none", ripple)
    s += circle(28, 72, 4, WHITE, 'fill-opacity="0.35"') + circle(76, 30, 3, WHITE, 'fill-opacity="0.35"')
    write("water", 100, 100, s)
    arrows = ""
    for y in (24, 58):
        arrows += path(f"M30,{y + 18} L50,{y} L70,{y + 18}", "none",
                       f'stroke="{WHITE}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round" stroke-opacity="0.75"')
    write("current_arrows", 100, 100, arrows)


def pinwheel():
    # Three colourings of the blades; the game picks one per pinwheel.
    sets = (("pinwheel_blades", ("#FF6B6B", "#FFD93D", "#6BCB77", "#4D96FF")),
            ("pinwheel_blades_2", ("#FF9F43", "#FFFFFF", "#FF9F43", "#FFFFFF")),
            ("pinwheel_blades_3", ("#A66CFF", "#9CF6FB", "#E15FED", "#9CF6FB")))
    for name, colours in sets:
        s = ""
        for i, c in enumerate(colours):
            s += f'<path d="M50,50 L50,8 Q76,18 50,50 Z" fill="{c}" transform="rotate({i * 90} 50 50)"/>\n'
        s += circle(50, 50, 7, WHITE) + circle(50, 50, 3, INK)
        write(name, 100, 100, s)
    write("pinwheel_stick", 100, 100, path(rounded_rect(46, 50, 54, 100, 3, 3, 0, 0), "#B9835A"))


def decorations():
    # Goo bumps and ice crystals that sit on an open side of sticky and icy blocks.
    o, band, body, dark = STICKY
    goo = path("M18,100 C20,84 32,80 40,86 C44,72 60,70 64,84 C72,78 84,86 82,100 Z", body)
    goo += circle(50, 84, 3.5, band) + circle(70, 92, 2.5, band)
    write("sticky_deco", 100, 100, goo)
    # More goo, each its own shape: the game deals them out in turn.
    write("sticky_deco_2", 100, 100, path("M30,100 C30,86 44,80 50,88 C56,80 70,86 70,100 Z", body) +
          circle(48, 90, 3, band))
    write("sticky_deco_3", 100, 100, path("M14,100 C16,90 28,88 32,94 C38,84 50,84 54,94 C60,88 74,88 76,100 Z", body) +
          circle(36, 93, 2.5, band) + circle(62, 95, 2, band))
    write("sticky_deco_4", 100, 100, path("M40,100 C40,90 44,78 50,78 C56,78 60,90 60,100 Z", body) +
          circle(50, 86, 3, band))
    o, band, body, dark = ICE
    st = f'stroke="{o}" stroke-width="2.5" stroke-linejoin="round"'
    ice = path("M30,100 L38,74 L46,100 Z M44,100 L54,62 L64,100 Z M60,100 L68,80 L74,100 Z", body, st)
    ice += path("M52,72 L54,64 L56,72 Z", WHITE)
    write("ice_deco", 100, 100, ice)
    write("ice_deco_2", 100, 100, path("M40,100 L50,66 L60,100 Z", body, st) + path("M48,76 L50,68 L52,76 Z", WHITE))
    write("ice_deco_3", 100, 100, path("M24,100 L32,80 L40,100 Z M36,100 L46,70 L56,100 Z", body, st) +
          path("M44,78 L46,72 L48,78 Z", WHITE))
    write("ice_deco_4", 100, 100, path("M34,100 L42,84 L50,100 Z M48,100 L58,76 L68,100 Z M62,100 L70,88 L78,100 Z",
                                       body, st) + path("M56,84 L58,78 L60,84 Z", WHITE))


def main():
    ground_set("ground", GROUND)
    quarter_set("sticky", STICKY)
    quarter_set("ice", ICE)
    quarter_set("bouncy", BOUNCY)
    hazards()
    cannons()
    characters()
    pickups()
    glyph_blocks()
    pads()
    platforms()
    water()
    pinwheel()
    decorations()


if __name__ == "__main__":
    main()
