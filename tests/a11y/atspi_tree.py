#!/usr/bin/env python3
"""Reads the running program over the desktop's accessibility bus, as a screen reader does.

Run inside a D-Bus session on an X server (atspi.sh sets both up). Starts the program, finds it in the AT-SPI
registry, and checks every control's German name and role, that the palette's description names the marked
character after an arrow key, and that the status line, the preview and the code can be read.
"""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def until(what, probe, seconds=30.0):
    """Polls the bus until probe() gives something true; the program answers on its own time."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = probe()
        except gi.repository.GLib.Error:
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            check(False, what)
            return None
        time.sleep(0.05)


def find_app():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name().lower() == "skrivolant":
            return app
    return None


def walk(node, found):
    """The node and everything below it, the node first."""
    try:
        found.append(node)
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is not None:
                walk(child, found)
    except gi.repository.GLib.Error:
        pass
    return found


def by_name(nodes, name):
    return [n for n in nodes if n.get_name() == name]


def text_of(node):
    if "Text" not in node.get_interfaces():
        return None
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def main():
    program = sys.argv[1]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb")
    process = subprocess.Popen([program], env=env)
    try:
        app = until("the program is on the accessibility bus", find_app)
        if app is None:
            return 1
        # The window's controls are there once the frame reports its last button.
        nodes = until("the window's controls are on the bus",
                      lambda: (lambda n: n if by_name(n, "Bannercode kopieren") else None)(walk(app, [])[1:]))
        if nodes is None:
            return 1

        expected = [
            ("Skrivolant", {Atspi.Role.FRAME}),
            ("Vorschau", {Atspi.Role.TEXT, Atspi.Role.ENTRY}),
            ("Bannercode", {Atspi.Role.TEXT, Atspi.Role.ENTRY}),
            ("Zeichentabelle", {Atspi.Role.TEXT, Atspi.Role.ENTRY}),
            ("Zeichensuche", {Atspi.Role.TEXT, Atspi.Role.ENTRY}),
            ("Generiere Bannercode", {Atspi.Role.PUSH_BUTTON}),
            ("Bannercode kopieren", {Atspi.Role.PUSH_BUTTON}),
            ("Schwarz", {Atspi.Role.PUSH_BUTTON}),
            ("Rot", {Atspi.Role.PUSH_BUTTON}),
            ("Grün", {Atspi.Role.PUSH_BUTTON}),
            ("Blau", {Atspi.Role.PUSH_BUTTON}),
            ("Fett", {Atspi.Role.PUSH_BUTTON}),
            ("Kursiv", {Atspi.Role.PUSH_BUTTON}),
            ("Unterstrichen", {Atspi.Role.PUSH_BUTTON}),
            ("Zeichenname", {Atspi.Role.LABEL, Atspi.Role.STATIC}),
            ("Titelbild", {Atspi.Role.LABEL, Atspi.Role.IMAGE, Atspi.Role.STATIC}),
            ("Hilfe", {Atspi.Role.MENU_ITEM, Atspi.Role.MENU}),
        ]
        for name, roles in expected:
            matches = by_name(nodes, name)
            role = matches[0].get_role() if matches else None
            check(len(matches) == 1 and role in roles, f"{name!r}: one control, role {role and role.value_nick}")
        # Every button and field has a name, and it is one of those above: nothing reaches a reader unnamed.
        named = {name for name, _ in expected}
        for node in nodes:
            if node.get_role() in (Atspi.Role.PUSH_BUTTON, Atspi.Role.TEXT, Atspi.Role.ENTRY):
                check(node.get_name() in named, f"a {node.get_role().value_nick} named {node.get_name()!r}")
        for name in ("Generiere Bannercode", "Schwarz", "Bannercode kopieren"):
            description = by_name(nodes, name)[0].get_description()
            check("(Strg+" in description, f"{name!r} describes its keys: {description!r}")

        preview = by_name(nodes, "Vorschau")[0]
        code = by_name(nodes, "Bannercode")[0]
        palette = by_name(nodes, "Zeichentabelle")[0]
        status = by_name(nodes, "Zeichenname")[0]

        # Type into the preview as a player does, and let "Generiere Bannercode" write the code.
        x, y = preview.get_position(Atspi.CoordType.SCREEN).x, preview.get_position(Atspi.CoordType.SCREEN).y
        xdotool("mousemove", str(x + 40), str(y + 12), "click", "1")
        until("the preview has the focus", lambda: preview.get_state_set().contains(Atspi.StateType.FOCUSED))
        xdotool("type", "--delay", "20", "Hallo")
        until("the preview's text is read as typed", lambda: text_of(preview) == "Hallo")
        check(text_of(preview) == "Hallo", f"preview text {text_of(preview)!r}")
        button = by_name(nodes, "Generiere Bannercode")[0]
        Atspi.Action.do_action(button, 0)
        until("the code is read as generated", lambda: text_of(code) == "~kHallo")
        check(text_of(code) == "~kHallo", f"code text {text_of(code)!r}")

        # Tab to the palette, walk one step: the reader hears the marked character, as the status line shows it.
        xdotool("key", "Tab", "Tab", "Tab")
        until("the palette has the focus", lambda: palette.get_state_set().contains(Atspi.StateType.FOCUSED))
        xdotool("key", "Right")
        thorn = "þ   Kleines Thorn   Alt+0254"
        until("the palette's description names the marked character",
              lambda: palette.get_description().startswith(thorn + ". "))
        check(palette.get_description().startswith(thorn + ". Pfeiltasten"),
              f"palette description {palette.get_description()!r}")
        # The line's name says what it is; its description, what it shows.
        until("the status line is read", lambda: status.get_description() == thorn)
        check(status.get_description() == thorn, f"status line {status.get_description()!r}")
    finally:
        process.terminate()
        process.wait(timeout=10)
    print(f"{len(failures)} failed", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
