#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Prints the accessibility events a screen reader would hear, as JSON lines.

    atspi_events.py EVENT_TYPE...

Prints "ready" once listening, then one line per event: its type, and the
role (AT-SPI's number) and name of its source. Runs until it is ended.
"""
import json
import sys

import pyatspi


def on_event(event):
    try:
        source = {"role": int(event.source.getRole()), "name": event.source.name}
    except Exception:  # the source may be gone already
        source = {}
    print(json.dumps({"type": event.type, **source}, ensure_ascii=False), flush=True)


def main():
    for event_type in sys.argv[1:]:
        pyatspi.Registry.registerEventListener(on_event, event_type)
    print("ready", flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
