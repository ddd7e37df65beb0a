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


def main():
    bubble()
    bones()
    glint()
    foreground()


if __name__ == "__main__":
    main()
