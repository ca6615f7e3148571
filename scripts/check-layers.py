#!/usr/bin/env python3
"""Fails when a source file includes from a folder its layer may not use.

The layers and what each may use are read from the table under "Source layout, from the
bottom up" in README.md, so the table and the code cannot drift apart. A file belongs to the
layer of the longest folder that holds it; unit tests (*_tests.cpp) belong to the tests,
which may use everything. Only quoted includes name the project's folders; an include of a
Qt header (<Q...>) counts as using Qt. <windows.h> may be included only in platform/win32/
and in the Windows sources (*_win32.cpp) of files/ and of the tests.

    scripts/check-layers.py [repository folder]
"""

import pathlib
import re
import subprocess
import sys

HEADING = "## Source layout, from the bottom up"
WINDOWS_H = re.compile(r'^\s*#\s*include\s+<windows\.h>', re.IGNORECASE | re.MULTILINE)
INCLUDE = re.compile(r'^\s*#\s*include\s+(?:"([^"]+)"|<(Q[A-Za-z]*)(?:/[^>]*)?>)')
TICKED = re.compile(r"`([^`]+)`")


def read_layers(readme):
    """Folder -> set of folders (and "Qt") it may use, in the README's order."""
    lines = readme.read_text(encoding="utf-8").splitlines()
    try:
        start = lines.index(HEADING)
    except ValueError:
        sys.exit(f"check-layers: {readme} has no '{HEADING}' section")
    layers = {}
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) < 4 or not cells[0].startswith("`"):
            continue
        folder = TICKED.findall(cells[0])[0].rstrip("/")
        uses = {name.rstrip("/") for name in TICKED.findall(cells[-1])}
        if "everything" in cells[-1]:
            uses = {"*"}
        layers[folder] = uses
    if not layers:
        sys.exit(f"check-layers: no layer table under '{HEADING}' in {readme}")
    return layers


def layer_of(path, layers):
    """The longest layer folder holding the path, or None for files outside every layer."""
    if path.name.endswith("_tests.cpp"):
        return "tests"
    best = None
    for folder in layers:
        if path.as_posix().startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def sources(root):
    try:
        listed = subprocess.run(["git", "-C", str(root), "ls-files", "*.cpp", "*.h"],
                                check=True, capture_output=True, text=True).stdout.split()
        return [pathlib.Path(name) for name in listed]
    except (OSError, subprocess.CalledProcessError):
        return [p.relative_to(root) for p in root.rglob("*") if p.suffix in (".cpp", ".h")
                and not p.relative_to(root).parts[0].startswith("build")]


def may_include_windows_h(path):
    """The Win32 backend, and the Windows sources of the file seam and of the tests."""
    posix = path.as_posix()
    if posix.startswith("platform/win32/"):
        return True
    if not path.name.endswith("_win32.cpp") and not path.name.endswith("_win32_tests.cpp"):
        return False
    return posix.startswith("files/") or posix.startswith("tests/") or \
        path.name.endswith("_tests.cpp")


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    layers = read_layers(root / "README.md")
    problems = []
    for path in sources(root):
        if path.suffix in (".cpp", ".h") and not may_include_windows_h(path):
            text = (root / path).read_text(encoding="utf-8", errors="replace")
            if WINDOWS_H.search(text):
                problems.append(f"{path}: includes windows.h, which only platform/win32/ and "
                                f"the Windows sources of files/ and the tests may")
        layer = layer_of(path, layers)
        if layer is None:
            continue
        allowed = layers.get(layer, set())
        if "*" in allowed:
            continue
        text = (root / path).read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            if match.group(2):
                used = "Qt"
            else:
                used = layer_of(pathlib.Path(match.group(1)), layers)
            if used is None or used == layer or used in allowed:
                continue
            problems.append(f"{path}:{number}: {layer}/ may not use {used}/: {line.strip()}")
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"check-layers: {len(problems)} include(s) reach a layer not listed under "
              f"'May use' in README.md, or include windows.h outside its places",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
