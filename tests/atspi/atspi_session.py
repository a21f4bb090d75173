"""What the AT-SPI checks share: finding the Quorvan window on the
accessibility bus, walking its tree, and waiting for a change.

The checks are started by tests/atspi/run.sh, which puts this folder on
PYTHONPATH.
"""
import os
import sys
import time

import pyatspi

# Generous: this only turns a window that never appears, or a change that
# never arrives, into a failure instead of a hang; it never fails a slow run.
BOUND = float(os.environ.get("QUORVAN_ATSPI_BOUND", "120"))


def fail(what):
    print("FAIL: " + what, flush=True)
    sys.exit(1)


def wait_for(probe, what):
    end = time.monotonic() + BOUND
    while time.monotonic() < end:
        value = probe()
        if value:
            return value
        time.sleep(0.2)
    fail("never came: " + what)


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Quorvan":
            return app
    return None
