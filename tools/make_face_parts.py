#!/usr/bin/env python3
"""Splits each face drawing (assets/Sprites/Characters/eyes_*.svg) into the parts a face moves on
its own: eyes_NAME_L/R (the eye, or the closed or shaped eye), pupil_NAME_L/R (pupils with their
glints) and brow_NAME_L/R. Every part keeps the drawing's 100 x 100 canvas, so the parts line up
when drawn at the same place. Run after changing a face drawing."""
import pathlib
import re
import xml.etree.ElementTree as ET

FOLDER = pathlib.Path(__file__).resolve().parent.parent / "assets/Sprites/Characters"
SVG = "http://www.w3.org/2000/svg"
DARK = "#22183A"


def first_point(element):
    if element.tag.endswith("circle"):
        return float(element.get("cx")), float(element.get("cy"))
    numbers = [float(n) for n in re.findall(r"-?\d+\.?\d*", element.get("d", ""))]
    return numbers[0], numbers[1]


def all_ys(element):
    numbers = [float(n) for n in re.findall(r"-?\d+\.?\d*", element.get("d", ""))]
    return numbers[1::2]


def classify(elements):
    whites = [e for e in elements if e.tag.endswith("circle") and e.get("fill") == "#FFFFFF" and e.get("stroke")]
    has_pupils = any(e.tag.endswith("circle") and e.get("fill") == DARK for e in elements)
    parts = {}
    for e in elements:
        x, _ = first_point(e)
        side = "L" if x < 50 else "R"
        kind = "eyes"
        if e.tag.endswith("circle"):
            if e.get("fill") == DARK or (has_pupils and e.get("fill") == "#FFFFFF" and not e.get("stroke")):
                kind = "pupil"
        elif whites and e.get("fill") in (None, "none") and max(all_ys(e)) <= 50:
            kind = "brow"
        parts.setdefault((kind, side), []).append(e)
    return parts


def main():
    ET.register_namespace("", SVG)
    for source in sorted(FOLDER.glob("eyes_*.svg")):
        name = source.stem[len("eyes_"):]
        if name.endswith("_L") or name.endswith("_R"):
            continue
        root = ET.parse(source).getroot()
        for (kind, side), elements in classify(list(root)).items():
            out = ET.Element(f"{{{SVG}}}svg", {"width": "100", "height": "100", "viewBox": "0 0 100 100"})
            out.text = "\n"
            for e in elements:
                e.tail = "\n"
                out.append(e)
            path = FOLDER / f"{kind}_{name}_{side}.svg"
            path.write_text(ET.tostring(out, encoding="unicode") + "\n")


if __name__ == "__main__":
    main()
