"""Drives an installed Quorvan window through AT-SPI, as a user with a
keyboard would: the window must come up with no error box, then another
dimension is chosen and saved.

Started by tests/atspi/run.sh (through run_window.sh) inside a private session bus with the accessibility
bus up. Exits 0 when every check holds, 1 with the failures listed otherwise.
"""
import os
import subprocess

import pyatspi

from atspi_session import BOUND, application, fail, wait_for, walk

dimens = os.environ["QUORVAN_USER_DIMENS"]


def alerts(app):
    return [n for n in walk(app) if n.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)]


def find(app, name, role):
    for node in walk(app):
        if node.name == name and node.getRole() == role:
            return node
    return None


def default_dimension():
    with open(dimens, "rb") as f:
        for line in f.read().decode("utf-8").splitlines():
            if line.startswith("!"):
                return line[1:].split(",")[0].split(";")[0].strip()
    return None


app = wait_for(application, "the application on the accessibility bus")
# A start-up error box is modal and comes before the window: either the
# window's controls or an alert shows up first.
wait_for(lambda: alerts(app) or find(app, "Value to be converted", pyatspi.ROLE_TEXT), "the window or an alert")
for box in alerts(app):
    fail("an error box at start: " + " / ".join(n.name for n in walk(box) if n.name))

before = default_dimension()
if before is None:
    fail("no default mark in " + dimens)

# Another dimension, chosen with the keyboard in the Dimension list, then Save.
lst = find(app, "Dimension", pyatspi.ROLE_LIST)
if lst is None:
    fail("no Dimension list")
subprocess.run(["xdotool", "search", "--sync", "--name", "^Quorvan$", "windowfocus", "--sync"], check=True,
               stdout=subprocess.DEVNULL, timeout=BOUND)
# The list takes no focus from AT-SPI: Tab to it from the value box, one
# control at a time, as a keyboard user does.
entry = find(app, "Value to be converted", pyatspi.ROLE_TEXT)
entry.queryComponent().grabFocus()
wait_for(lambda: entry.getState().contains(pyatspi.STATE_FOCUSED), "the focus in the value box")


def focused():
    for node in walk(app):
        # A list item keeps its focused state while its list is not focused.
        if node.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_TEXT, pyatspi.ROLE_PUSH_BUTTON,
                              pyatspi.ROLE_RADIO_BUTTON) and node.getState().contains(pyatspi.STATE_FOCUSED):
            return (node.name, node.getRole())
    return None


for _ in range(20):
    if lst.getState().contains(pyatspi.STATE_FOCUSED):
        break
    was = focused()
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Tab"], check=True)
    wait_for(lambda: (lambda f: f if f and f != was else None)(focused()), "the focus moving on from %r" % (was,))
else:
    fail("Tab never reached the Dimension list")
subprocess.run(["xdotool", "key", "--clearmodifiers", "Down"], check=True)
# The list's selection says which dimension is now chosen.
def chosen():
    for item in walk(lst):
        if item.getRole() == pyatspi.ROLE_LIST_ITEM and item.getState().contains(pyatspi.STATE_SELECTED):
            return item.name
    return None
after = wait_for(lambda: (lambda c: c if c and c != before else None)(chosen()), "another dimension chosen")
subprocess.run(["xdotool", "key", "--clearmodifiers", "alt+s"], check=True)
wait_for(lambda: default_dimension() == after, "the default mark on %r in %s" % (after, dimens))
for box in alerts(app):
    fail("an error box after Save: " + " / ".join(n.name for n in walk(box) if n.name))
print("saved %r as the default dimension (was %r)" % (after, before), flush=True)
