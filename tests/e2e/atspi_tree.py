#!/usr/bin/python3
"""Prints what a screen reader sees of one application, as JSON lines.

    atspi_tree.py APPLICATION [PID]

One line per accessible object, depth first: role, name, description,
text (for text fields), the screen extents, whether it has the focus, and
its relations as [type, name of the target] pairs. With PID, only the
application of that process; APPLICATION "*" matches any name. Exits 1 when no running application matches.
"""
import json
import sys

import pyatspi


def walk(accessible):
    state = accessible.getState()
    entry = {
        "role": accessible.getRoleName(),
        "name": accessible.name,
        "description": accessible.description,
        "focused": state.contains(pyatspi.STATE_FOCUSED),
        "relations": [
            [relation.getRelationType().value_nick, relation.getTarget(index).name]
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
    print(json.dumps(entry, ensure_ascii=False))
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            walk(child)


def main():
    name = sys.argv[1]
    pid = int(sys.argv[2]) if len(sys.argv) > 2 else None
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is None or name not in ("*", application.name):
            continue
        if pid is not None and application.get_process_id() != pid:
            continue
        walk(application)
        return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
