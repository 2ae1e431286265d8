#!/usr/bin/python3
"""Reads an accessible text of a running program over the AT-SPI bus, as a
screen reader does, and prints what it found as one line of JSON.

    atspi_read.py read PID NAME
        The text, caret and character count of the accessible called NAME in
        the program with process id PID:
        {"text": ..., "caret": N, "characters": N}
    atspi_read.py names PID PREFIX
        The names of the accessibles of that program that begin with PREFIX
        (a label is named by its text): {"names": [...]}
    atspi_read.py watch PID NAME EVENT SECONDS
        Listens for EVENT (e.g. object:text-changed:insert), prints "ready"
        once listening, then the first such event of that accessible within
        SECONDS: {"type": ..., "offset": N, "length": N, "text": ...}
    atspi_read.py extents PID NAME ROLE
        Where the accessible called NAME, of the ROLE (e.g. "push button"), is
        shown on the screen, the first of them that is:
        {"x": N, "y": N, "width": N, "height": N}
    atspi_read.py character PID NAME ROLE OFFSET
        Where the character at OFFSET of the text of the accessible called
        NAME, of the ROLE, is on the screen, in the same form.

Offsets are in characters, as AT-SPI counts them; places in the screen's
pixels. The bus is the one of the environment (DBUS_SESSION_BUS_ADDRESS, the
display's AT_SPI_BUS). Failures print their reason to stderr and exit with 1;
a bus that cannot be reached makes libatspi itself abort, with its reason on
stderr.
"""

import json
import sys


def fail(message):
    print(message, file=sys.stderr, flush=True)
    sys.exit(1)


try:
    import pyatspi
    from gi.repository import GLib
except ImportError as error:
    fail("python3-pyatspi cannot be loaded (see the README's test command): %s" % error)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    fail("no application with process id %d on the accessibility bus" % pid)


def accessible(pid, name, role=None):
    def wanted(a):
        if a is None or a.name != name:
            return False
        if role is None:
            return True
        return a.getRoleName() == role and a.getState().contains(pyatspi.STATE_SHOWING)

    found = pyatspi.utils.findDescendant(application(pid), wanted, breadth_first=True)
    if found is None:
        fail("no accessible named %r%s in process %d" % (name, "" if role is None else " (%s, shown)" % role, pid))
    return found


def box(x, y, width, height):
    if width <= 0 or height <= 0:
        fail("nothing shown at %d,%d (%dx%d)" % (x, y, width, height))
    return {"x": x, "y": y, "width": width, "height": height}


def extents(pid, name, role):
    e = accessible(pid, name, role).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box(e.x, e.y, e.width, e.height)


def character(pid, name, role, offset):
    x, y, width, height = accessible(pid, name, role).queryText().getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
    return box(x, y, width, height)


def read(pid, name):
    text = accessible(pid, name).queryText()
    return {"text": text.getText(0, -1), "caret": text.caretOffset, "characters": text.characterCount}


def names(pid, prefix):
    found = pyatspi.utils.findAllDescendants(application(pid),
                                             lambda a: a is not None and (a.name or "").startswith(prefix))
    return {"names": [a.name for a in found]}


def watch(pid, name, event_type, seconds):
    accessible(pid, name)  # there before listening, so a missing one fails at once
    seen = []

    def on_event(event):
        source = event.source
        if seen or source is None or source.name != name or source.get_process_id() != pid:
            return
        seen.append({"type": event.type, "offset": event.detail1, "length": event.detail2,
                     "text": event.any_data if isinstance(event.any_data, str) else None})
        pyatspi.Registry.stop()

    def on_timeout():
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(on_event, event_type)
    print("ready", flush=True)
    GLib.timeout_add(int(seconds * 1000), on_timeout)
    pyatspi.Registry.start()
    if not seen:
        fail("no %s from %r within %g s" % (event_type, name, seconds))
    return seen[0]


def main(arguments):
    # A busy program answers late: libatspi's own limit (under a second)
    # would make a slow answer a failure.
    pyatspi.setTimeout(20000, 30000)
    try:
        if len(arguments) == 3 and arguments[0] == "read":
            result = read(int(arguments[1]), arguments[2])
        elif len(arguments) == 3 and arguments[0] == "names":
            result = names(int(arguments[1]), arguments[2])
        elif len(arguments) == 5 and arguments[0] == "watch":
            result = watch(int(arguments[1]), arguments[2], arguments[3], float(arguments[4]))
        elif len(arguments) == 4 and arguments[0] == "extents":
            result = extents(int(arguments[1]), arguments[2], arguments[3])
        elif len(arguments) == 5 and arguments[0] == "character":
            result = character(int(arguments[1]), arguments[2], arguments[3], int(arguments[4]))
        else:
            fail(__doc__)
    except GLib.Error as error:
        fail("AT-SPI: %s" % error)
    print(json.dumps(result, ensure_ascii=True), flush=True)


if __name__ == "__main__":
    main(sys.argv[1:])
