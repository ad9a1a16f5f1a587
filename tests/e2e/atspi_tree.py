#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Prints what a screen reader sees of an application, as JSON lines.

    atspi_tree.py

Runs until its input ends, so that a test polls without starting a new
reader each time. Each input line names an application: "APPLICATION
[PID]", where APPLICATION "*" matches any name and PID, if given, picks the
application of that process. The answer is one line per accessible object,
depth first (role, name, description, text for text fields, the screen
extents, whether it has the focus, and its relations as [type, name of the
target] pairs; roles and relation types as AT-SPI's numbers, whose names
differ between releases), then a line "end"; or "none" alone when no
running application matches.
"""
import json
import sys

import pyatspi
from gi.repository import Atspi


def walk(accessible, out):
    state = accessible.getState()
    entry = {
        "role": int(accessible.getRole()),
        "name": accessible.name,
        "description": accessible.description,
        "focused": state.contains(pyatspi.STATE_FOCUSED),
        "relations": [
            [int(relation.getRelationType()), relation.getTarget(index).name]
            for relation in accessible.getRelationSet()
            for index in range(relation.getNTargets())
        ],
    }
    try:
        text = accessible.queryText()
        entry["text"] = text.getText(0, text.characterCount)
    except NotImplementedError:
        pass
    try:
        box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        entry["extents"] = [box.x, box.y, box.width, box.height]
    except NotImplementedError:
        pass
    out.append(json.dumps(entry, ensure_ascii=False))
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            walk(child, out)


def answer(name, pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is None or name not in ("*", application.name):
            continue
        if pid is not None and application.get_process_id() != pid:
            continue
        # Every read is fresh: a cached name would hide the change a test
        # waits for.
        application.set_cache_mask(Atspi.Cache.NONE)
        application.clear_cache()
        out = []
        walk(application, out)
        return out + ["end"]
    return ["none"]


def main():
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        try:
            lines = answer(words[0], int(words[1]) if len(words) > 1 else None)
        except Exception:  # the application went while it was read
            lines = ["none"]
        print("\n".join(lines), flush=True)


if __name__ == "__main__":
    main()
