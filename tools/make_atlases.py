#!/usr/bin/env python3
"""Packs the worlds' pictures (assets/Sprites/Looks/Worlds/*.svg) into the "Worlds" sprite atlas in
two resolutions: assets/SpriteAtlases/Worlds.{png,json} (high resolution, 200 pixels to a grid
cell) and assets/SpriteAtlases/SD/Worlds.{png,json} (standard, 100 pixels to a cell), which the game
loads on portrait screens under 1920 pixels high. Needs rsvg-convert (Debian: librsvg2-bin).

    python3 tools/make_atlases.py
"""
import json
import os
import re
import subprocess
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SOURCES = {"Worlds": os.path.join(ROOT, "Sprites", "Looks", "Worlds")}
# Pictures that stand in for a frame drawn elsewhere carry that frame's name (the game swaps a
# frame for the current world's picture of the same name).
FRAMES = {"bubble_idle": "Sprites/Looks/bubble_idle", "bubble_jump": "Sprites/Looks/bubble_jump",
          "bubble_ground": "Sprites/Looks/bubble_ground"}
SVG_UNITS_PER_CELL = 100
RESOLUTIONS = {"": 2, "SD": 1}  # sub-folder: pixels per SVG unit
PADDING = 4  # SVG units between pictures, so that filtering never reaches a neighbour
ATLAS_WIDTH = 1024  # SVG units


def read(path):
    text = open(path).read()
    m = re.search(r'<svg[^>]*width="([\d.]+)"[^>]*height="([\d.]+)"[^>]*>(.*)</svg>', text, re.S)
    return float(m.group(1)), float(m.group(2)), m.group(3)


def pack(items):
    """Shelves, tallest first: [(name, w, h, body, x, y)], and the atlas height."""
    items = sorted(items, key=lambda i: (-i[2], i[0]))
    x = y = shelf = 0
    placed = []
    for name, w, h, body in items:
        if x + w > ATLAS_WIDTH:
            x, y, shelf = 0, y + shelf + PADDING, 0
        placed.append((name, w, h, body, x, y))
        x += w + PADDING
        shelf = max(shelf, h)
    return placed, y + shelf


def frame_of(name):
    for prefix, frame in FRAMES.items():
        if re.fullmatch(prefix + r"_\d+", name):
            return frame
    return None


def build(tag, folder):
    items = []
    for file in sorted(os.listdir(folder)):
        if not file.endswith(".svg"):
            continue
        name = file[:-4]
        w, h, body = read(os.path.join(folder, file))
        # Ids are per file; in one picture they must not meet.
        body = re.sub(r'id="([^"]+)"', lambda m: f'id="{name}_{m.group(1)}"', body)
        body = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{name}_{m.group(1)})", body)
        items.append((name, w, h, body))
    placed, height = pack(items)
    height = int(height + 1)
    composed = "".join(f'<svg x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" viewBox="0 0 {w:g} {h:g}">{body}</svg>\n'
                       for name, w, h, body, x, y in placed)
    composed = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{ATLAS_WIDTH}" height="{height}" '
                f'viewBox="0 0 {ATLAS_WIDTH} {height}">\n{composed}</svg>\n')
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(composed)
        source = f.name
    try:
        for sub, zoom in RESOLUTIONS.items():
            out = os.path.join(ROOT, "SpriteAtlases", sub)
            os.makedirs(out, exist_ok=True)
            png = os.path.join(out, tag + ".png")
            subprocess.run(["rsvg-convert", "-z", str(zoom), "-o", png, source], check=True)
            sprites = []
            for name, w, h, body, x, y in placed:
                entry = {"name": name, "x": x * zoom, "y": y * zoom, "width": w * zoom, "height": h * zoom,
                         "pivotX": 0.5, "pivotY": 0.5}
                if frame_of(name):
                    entry["frame"] = frame_of(name)
                sprites.append(entry)
            with open(os.path.join(out, tag + ".json"), "w") as f:
                json.dump({"tag": tag, "pixelsPerUnit": SVG_UNITS_PER_CELL * zoom, "sprites": sprites}, f, indent=1)
                f.write("\n")
    finally:
        os.unlink(source)


def main():
    for tag, folder in SOURCES.items():
        build(tag, folder)


if __name__ == "__main__":
    main()
