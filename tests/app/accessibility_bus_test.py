"""Reads the running window over the AT-SPI bus as a screen reader does.

Usage: accessibility_bus_test.py X_WINDOW_ID (the window to give keys to).
Prints one line per check passed; the first failure prints one line that says
what failed and exits with status 1.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

BASE64 = "5Lit5paH5piv5LiA56eN6K+t6KiA77yMVmFybmVsbw=="
DECODED = "中文是一种语言，Varnelo"
TAB_ORDER = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 17, 15, 16, 13, 14]


def fail(what):
    print(f"FAILED: {what}")
    sys.exit(1)


def passed(what):
    print(f"ok: {what}")


def pump(seconds, until):
    """Lets bus events in until `until()` holds or the seconds run out."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        if until():
            return True
        time.sleep(0.02)
    return until()


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--window", sys.argv[1], *names], check=True)


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find_window():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for frame in app:
            if frame is not None and frame.name.startswith("Varnelo"):
                return frame
    return None


frame = None
if not pump(10, lambda: find_window() is not None):
    fail("the window is not on the accessibility bus")
frame = find_window()

fields = {}
status = None
for node in descendants(frame):
    role = node.getRole()
    if role == pyatspi.ROLE_TEXT:
        number = node.name.split(" ", 1)[0]
        if number.isdigit():
            fields[int(number)] = node
    elif role == pyatspi.ROLE_STATUS_BAR:
        status = node
if sorted(fields) != list(range(1, 19)):
    fail(f"the text fields are named {sorted(f.name for f in fields.values())}, not '1 …' to '18 …'")
if fields[9].name != "9 Base64":
    fail(f"field 9 is named '{fields[9].name}', not '9 Base64'")
for number, field in fields.items():
    description = field.description
    if not description or "<" in description or "&amp;" in description:
        fail(f"field {number}'s description is '{description}', not its explanation as plain text")
    labels = [target for relation in field.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
    if len(labels) != 1 or labels[0].getRole() != pyatspi.ROLE_LABEL:
        fail(f"field {number} is not labelled by its label")
    if not field.getState().contains(pyatspi.STATE_MULTI_LINE):
        fail(f"field {number} does not say it is multi-line")
passed("18 fields named by number and form, described in plain text, labelled by their labels, multi-line")
if status is None:
    fail("no status bar (the link box) on the bus")

heard = []
pyatspi.Registry.registerEventListener(
    lambda event: heard.append(event.source.name) if event.source.getRole() == pyatspi.ROLE_STATUS_BAR else None,
    "object:property-change:accessible-name")

# Paste Base64 into field 1: the link box changes, and says so.
subprocess.Popen(["xclip", "-i", "-selection", "clipboard"], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                 stderr=subprocess.DEVNULL).communicate(BASE64.encode())
# A click, as the window is not active without a window manager to make it so.
x, y, _, _ = fields[1].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
subprocess.run(["xdotool", "mousemove", str(x + 20), str(y + 12), "click", "1"], check=True)
if not pump(5, lambda: fields[1].getState().contains(pyatspi.STATE_FOCUSED)):
    fail("field 1 does not take the focus")
keys("ctrl+a", "ctrl+v")
if not pump(10, lambda: any("Base64" in name for name in heard)):
    fail(f"no name change of the link box offering Base64 was heard (heard: {heard})")
passed(f"the link box's change was heard: '{status.name}'")
actions = status.queryAction()
if "Press" not in [actions.getName(i) for i in range(actions.nActions)]:
    fail(f"the hint has no press action (actions: {[actions.getName(i) for i in range(actions.nActions)]})")
passed("the hint has a press action")

# Tab goes column by column, then to the hint.
visited = []
for _ in range(len(TAB_ORDER)):
    focused = [n for n, f in fields.items() if f.getState().contains(pyatspi.STATE_FOCUSED)]
    visited.append(focused[0] if focused else None)
    keys("Tab")
    pump(0.3, lambda: False)
if visited != TAB_ORDER:
    fail(f"Tab visits the fields {visited}, not {TAB_ORDER}")
passed("Tab visits the fields column by column, top to bottom")
if not pump(5, lambda: status.getState().contains(pyatspi.STATE_FOCUSED)):
    fail("Tab after field 14 does not reach the hint")
passed(f"Tab reaches the hint '{status.name}'")

keys("Return")
plain = fields[1].queryText()
if not pump(10, lambda: plain.getText(0, -1) == DECODED):
    fail(f"Enter on the hint left field 1 as '{plain.getText(0, -1)}', not '{DECODED}'")
if not pump(5, lambda: fields[9].getState().contains(pyatspi.STATE_FOCUSED)):
    fail("Enter on the hint did not move the focus to field 9")
passed("Enter on the hint decoded the Base64 into field 1, the focus in field 9")

# A long one-line result, shown in pieces of 1,024 characters, reads as the
# text a copy gives: the Base64 of 2,250 letters is 3,000 characters.
subprocess.Popen(["xclip", "-i", "-selection", "clipboard"], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                 stderr=subprocess.DEVNULL).communicate(("a" * 2250).encode())
x, y, _, _ = fields[1].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
subprocess.run(["xdotool", "mousemove", str(x + 20), str(y + 12), "click", "1"], check=True)
if not pump(5, lambda: fields[1].getState().contains(pyatspi.STATE_FOCUSED)):
    fail("field 1 does not take the focus again")
keys("ctrl+a", "ctrl+v")
long_base64 = "YWFh" * 750
base64_text = fields[9].queryText()
if not pump(10, lambda: base64_text.getText(0, -1) == long_base64):
    got = base64_text.getText(0, -1)
    fail(f"field 9 reads as {len(got)} characters with {got.count(chr(10))} line breaks, "
         f"not the {len(long_base64)} of its text")
if base64_text.characterCount != len(long_base64) or base64_text.getText(2040, 2050) != long_base64[2040:2050]:
    fail(f"field 9 counts {base64_text.characterCount} characters, or reads a stretch past a piece's end wrongly")
passed("a long line reads as its text, without the breaks between its pieces")
