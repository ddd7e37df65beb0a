#!/usr/bin/env python3
"""Validates level files against the published JSON Schemas in docs/.

usage: tools/validate_levels.py FILE_OR_DIR...
worldInfo.json and worldPackInfo.json get their own schemas; every other .json file is a blueprint.
Prints one line per problem and exits 1 when there is any, 2 when a path is missing."""
import json
import pathlib
import sys

import jsonschema

DOCS = pathlib.Path(__file__).resolve().parent.parent / "docs"
SCHEMAS = {
    name: jsonschema.Draft202012Validator(json.loads((DOCS / f"{name}.schema.json").read_text()))
    for name in ("blueprint", "worldinfo", "worldpackinfo")
}


def schema_for(path):
    return {"worldInfo": "worldinfo", "worldPackInfo": "worldpackinfo"}.get(path.stem, "blueprint")


def files_of(arg):
    path = pathlib.Path(arg)
    if path.is_dir():
        return sorted(path.rglob("*.json"))
    if path.is_file():
        return [path]
    print(f"{arg}: no such file or directory")
    sys.exit(2)


def main(args):
    if not args:
        print(__doc__.strip())
        return 2
    problems = checked = 0
    for path in (f for a in args for f in files_of(a)):
        checked += 1
        try:
            document = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, ValueError) as e:
            print(f"{path}: unreadable: {e}")
            problems += 1
            continue
        for error in sorted(SCHEMAS[schema_for(path)].iter_errors(document), key=lambda e: list(e.path)):
            where = "/".join(str(p) for p in error.path) or "(top)"
            print(f"{path}: {where}: {error.message}")
            problems += 1
    print(f"Validated {checked} files: {problems} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
