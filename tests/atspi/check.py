"""Reads the running Quorvan window through AT-SPI, as a screen reader does.

Started by run.sh inside a private session bus with the accessibility bus up.
Exits 0 when every check holds, 1 with the failures listed otherwise.
"""
import os
import subprocess
import sys
import time

import pyatspi

from atspi_session import BOUND, application, wait_for, walk

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what, flush=True)


def controls(app):
    found = {}
    for node in walk(app):
        found.setdefault((node.name, node.getRole()), node)
    return found


def named(found, name, role):
    node = found.get((name, role))
    check(node is not None, "no %s named %r" % (role, name))
    return node


def text_of(node):
    t = node.queryText()
    return t.getText(0, t.characterCount)


def states(node):
    return node.getState()


app = wait_for(application, "the application on the accessibility bus")
if os.environ.get("QUORVAN_ATSPI_DUMP"):
    time.sleep(3)
    for node in walk(app):
        print(repr(node.name), node.getRoleName(), node.getRole(), repr(node.description), flush=True)
found = wait_for(lambda: (lambda c: c if ("Value to be converted", pyatspi.ROLE_TEXT) in c else None)(controls(app)),
                 "the input box in the tree")

# Every control says what it is; none is a bare role.
for name, role in [("Value to be converted", pyatspi.ROLE_TEXT), ("Result", pyatspi.ROLE_TEXT),
                   ("Dimension", pyatspi.ROLE_LIST), ("From unit", pyatspi.ROLE_LIST),
                   ("To unit", pyatspi.ROLE_LIST), ("Swap units", pyatspi.ROLE_PUSH_BUTTON),
                   ("Use result as value", pyatspi.ROLE_PUSH_BUTTON)]:
    node = named(found, name, role)
    if node is not None and role == pyatspi.ROLE_PUSH_BUTTON:
        check(node.description != "", "%r has no description" % name)
for node in walk(app):
    if node.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_TEXT, pyatspi.ROLE_PUSH_BUTTON,
                          pyatspi.ROLE_RADIO_BUTTON) and states(node).contains(pyatspi.STATE_SHOWING):
        check(node.name.strip() != "" and node.name == node.name.strip(),
              "a %s is named %r" % (node.getRoleName(), node.name))

entry = found[("Value to be converted", pyatspi.ROLE_TEXT)]
result = found[("Result", pyatspi.ROLE_TEXT)]

# The result is read-only, the input editable.
check(states(result).contains(pyatspi.STATE_READ_ONLY), "the result is not read-only")
check(not states(result).contains(pyatspi.STATE_EDITABLE), "the result is reported editable")
check(states(entry).contains(pyatspi.STATE_EDITABLE), "the input is not editable")

# A value typed as a user types it: the input's description says the outcome.
# There is no window manager: the window gets the keyboard from xdotool.
subprocess.run(["xdotool", "search", "--sync", "--name", "^Quorvan$", "windowfocus", "--sync"], check=True,
               stdout=subprocess.DEVNULL, timeout=BOUND)
entry.queryComponent().grabFocus()
wait_for(lambda: states(entry).contains(pyatspi.STATE_FOCUSED), "the focus in the input box")
subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+a", "BackSpace", "3"], check=True)
wait_for(lambda: text_of(entry) == "3", "the typed value")
typed = wait_for(lambda: text_of(result) or None, "a result for the typed value")
# The description reaches the screen reader by its change event.
wait_for(lambda: "= " + typed in entry.description, "the input's description saying the result %r" % typed)
check(result.description != "", "the result has no description")

# A value set through AT-SPI, as a dictation or braille tool sets it, runs the
# calculation as typing does.
entry.queryEditableText().setTextContents("7")
wait_for(lambda: text_of(entry) == "7", "the value set through AT-SPI")
after = wait_for(lambda: (lambda r: r if r and r != typed else None)(text_of(result)),
                 "a new result for the value set through AT-SPI")
wait_for(lambda: "= " + after in entry.description, "the input's description saying the result %r" % after)

# Nothing a tool writes reaches the read-only result.
try:
    editable = result.queryEditableText()
except NotImplementedError:
    editable = None
if editable is not None:
    editable.setTextContents("99")
check(text_of(result) == after, "a tool changed the read-only result")

print("%d failures" % len(failures), flush=True)
sys.exit(1 if failures else 0)
