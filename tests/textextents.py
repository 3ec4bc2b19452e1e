#!/usr/bin/python3
"""Where the explanation's letters are, asked of the running program through AT-SPI as Orca's flat
review asks: the first letter of each paragraph, and the first of each line in view, must come one
below the other, each with a place of its own, as they are drawn; those scrolled out of view have
no place.
Usage: textextents.py NAME-OF-THE-CHECK (prints PASS/FAIL lines; exits 1 on a failure)"""
import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

warnings.filterwarnings("ignore", category=DeprecationWarning)

SCREEN = Atspi.CoordType.SCREEN


def find(obj, role, name, depth=0):
    if obj is None or depth > 12:
        return None
    if obj.get_role() == role and obj.get_name() == name:
        return obj
    for i in range(obj.get_child_count()):
        found = find(obj.get_child_at_index(i), role, name, depth + 1)
        if found:
            return found
    return None


def box():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "bifid":
            return find(app, Atspi.Role.TEXT, "Обяснение")
    return None


def main():
    check = sys.argv[1]
    failures = []
    text = box()
    if text is None:
        print(f"FAIL!  : {check}: no text named Обяснение in the program")
        return 1
    whole = Atspi.Text.get_text(text, 0, -1)
    view = Atspi.Component.get_extents(text, SCREEN)

    def extents(offset):
        r = Atspi.Text.get_character_extents(text, offset, SCREEN)
        return (r.x, r.y, r.width, r.height)

    def inside(r):
        return view.x <= r[0] and r[0] + r[2] <= view.x + view.width \
            and view.y <= r[1] and r[1] + r[3] <= view.y + view.height

    def placed(r):
        return r[2] > 0 and r[3] > 0

    # A paragraph begins where it is drawn, below the box when it is below the view, or, scrolled
    # up out of view, nowhere: a place above the box would put its line beside what is drawn there.
    starts = [0] + [i + 1 for i, c in enumerate(whole[:-1]) if c == "\n"]
    rects = [extents(s) for s in starts]
    before = None
    for k, r in enumerate(rects):
        if not placed(r):
            continue
        if r[1] + r[3] <= view.y:
            failures.append(f"paragraph {k + 1} at {r}, above the box at {view.x},{view.y}")
        elif before is not None and r[1] <= rects[before][1]:
            failures.append(f"paragraph {k + 1} at {r}, not below paragraph {before + 1} at "
                            f"{rects[before]}")
        before = k
    if before is None:
        failures.append("no paragraph begins in view")

    # The lines as flat review takes them, and those of them in view.
    lines = []
    offset = 0
    while offset < len(whole):
        # Qt 6.4 answers the older request only, as Orca 43 asks it.
        line = Atspi.Text.get_text_at_offset(text, offset, Atspi.TextBoundaryType.LINE_START)
        if line.content.strip() and line.start_offset not in [start for start, _, _ in lines]:
            lines.append((line.start_offset, line.content.strip(), extents(line.start_offset)))
        offset = max(line.end_offset, offset + 1)
    shown = [line for line in lines if inside(line[2])]
    if not shown:
        failures.append(f"no line in view {view.x},{view.y} {view.width}x{view.height}")
    placed_lines = [line for line in lines if placed(line[2])]
    for (_, _, a), (_, said, b) in zip(placed_lines, placed_lines[1:]):
        if b[1] < a[1] + a[3]:
            failures.append(f"line '{said[:30]}' at {b} overlaps the line before, at {a}")
    # In view, the lines come one after the other with nothing left out.
    indices = [lines.index(line) for line in shown]
    if indices and indices != list(range(indices[0], indices[-1] + 1)):
        failures.append(f"the lines in view are not consecutive: {indices}")

    for failure in failures:
        print(f"FAIL!  : {check}: {failure}")
    if failures:
        return 1
    print(f"PASS   : {check}: {len(shown)} lines in view, in order, of {len(lines)}: "
          + " | ".join(said[:20] for _, said, _ in shown))
    return 0


try:
    sys.exit(main())
except gi.repository.GLib.Error as error:
    print(f"FAIL!  : {sys.argv[1]}: AT-SPI: {error}")
    sys.exit(1)
