#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Acts on one application through AT-SPI, as a screen reader's user does.

    atspi_act.py PID set-text TEXT    replaces the text of the entry field
    atspi_act.py PID press NAME       presses the button named NAME

Exits 1 when the application or the object is not there, or the act fails.
"""
import sys

import pyatspi


def find(accessible, role, name=None):
    if accessible.getRole() == role and name in (None, accessible.name):
        return accessible
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        found = find(child, role, name) if child is not None else None
        if found is not None:
            return found
    return None


def main():
    pid, command, argument = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    desktop = pyatspi.Registry.getDesktop(0)
    applications = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    application = next((a for a in applications if a is not None and a.get_process_id() == pid),
                       None)
    if application is None:
        return 1
    if command == "set-text":
        entry = find(application, pyatspi.ROLE_TEXT)
        return 0 if entry is not None and entry.queryEditableText().setTextContents(argument) else 1
    if command == "press":
        button = find(application, pyatspi.ROLE_PUSH_BUTTON, argument)
        if button is None:
            return 1
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        return 0 if "Press" in names and action.doAction(names.index("Press")) else 1
    return 1


if __name__ == "__main__":
    sys.exit(main())
