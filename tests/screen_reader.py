"""What a screen reader finds of the running program through AT-SPI: the window a frame
holding each control once, nothing nameless, no name with spaces at its ends, the picture an
image with its description, each slider a slider that says what its position stands for; and
after a screen reader moves a slider, the value it says is the one written into its box."""

import sys
import time

import pyatspi

CONTROLS = 36  # every control of the form (form::kControlCount)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def wait_for(what, find, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    fail("no " + what + " within %d s" % seconds)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Tarvelo" and app.childCount > 0:
            return app
    return None


app = wait_for("application named Tarvelo", application)
window = app.getChildAtIndex(0)
if window.getRoleName() != "frame" or window.name != "Tarvelo":
    fail("the window is %s %r, not the frame 'Tarvelo'" % (window.getRoleName(), window.name))
children = [window.getChildAtIndex(i) for i in range(window.childCount)]
if len(children) != CONTROLS:
    fail("the window holds %d objects, not the %d controls" % (len(children), CONTROLS))
by_name = {}
for child in children:
    role, name = child.getRoleName(), child.name
    if role == "filler" or not name or name != name.strip():
        fail("a %s named %r" % (role, name))
    if name in by_name:
        fail("two controls named %r" % name)
    by_name[name] = child


def control(name, role):
    found = by_name.get(name)
    if found is None or found.getRoleName() != role:
        fail("no %s named %r" % (role, name))
    return found


def expect(what, got, wanted):
    if got != wanted:
        fail("%s: %r, not %r" % (what, got, wanted))


picture = control("Drawing of the axes and the plane's cross-point triangle", "image")
expect("the empty picture's description", picture.description, "Empty: no axes and no triangle.")
control("Picture Clear C", "push button")
expect("the red bar", control("Line colour red", "slider").description, "red 255")
slider = control("Coefficient a slider", "slider")
box = control("Coefficient a, of x", "text")
expect("a's slider at the start", slider.description, "-0.2513")
value = slider.queryValue()
expect("a's slider's position", value.currentValue, 100.0)

# A screen reader moves the slider one step: the box shows the value the slider now says,
# and the picture says what was drawn.
value.currentValue = 101.0


def moved():
    text = box.queryText()
    shown = text.getText(0, text.characterCount)
    return shown if shown != "1" and slider.description == shown else None


shown = wait_for("step shown in the box and told by the slider", moved)
expect("a's slider after a step", slider.description, shown)
if not picture.description.startswith("Axes, and the triangle"):
    fail("the picture after the step: %r" % picture.description)
print("PASS: %d controls; a's slider says %s after a step" % (len(children), shown))
