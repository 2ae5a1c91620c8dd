#!/usr/bin/python3
# The viewer as a screen reader meets it: the real program on an X server of its own, its
# accessibility bridge on a D-Bus session of its own, read through the desktop's client
# library (pyatspi) and driven by key presses and clicks that the accessibility registry
# sends, as a screen reader's own are.
#
# Usage: ScreenReaderTest.py TALLYSCOPE TALLYSCOPE_REPORT SAMPLES_DIR
#
# It starts Xvfb on a free display, then runs itself again under dbus-run-session with
# DISPLAY set, so that the accessibility bus the session starts reaches that X server.
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

TIMEOUT = 10.0


def start_x_server():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1400x1000x24", "-nolisten", "tcp"],
        pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        byte = os.read(read_end, 1)
        if not byte:
            raise SystemExit("Xvfb did not start")
        number += byte
    os.close(read_end)
    return xvfb, ":" + number.decode().strip()


def outer():
    xvfb, display = start_x_server()
    try:
        env = dict(os.environ, DISPLAY=display, TALLY_A11Y_INNER="1")
        return subprocess.call(["dbus-run-session", "--", sys.executable, __file__] + sys.argv[1:], env=env)
    finally:
        xvfb.terminate()
        xvfb.wait()


if os.environ.get("TALLY_A11Y_INNER") != "1":
    sys.exit(outer())

# ---- inside the session ----
import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

program, report_program, samples = sys.argv[1:4]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)
    return condition


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, probe):
    """Polls `probe`, with the bus's news delivered in between, until it gives something true."""
    deadline = time.monotonic() + TIMEOUT
    while True:
        pump()
        try:
            value = probe()
        except GLib.Error:  # an object that went away while it was read
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise SystemExit("timed out waiting for " + what)
        time.sleep(0.02)


# Each object asked for is a call over the bus: a search leaves out the parts it need not see.
def find_all(root, predicate, skip=lambda accessible: False, depth=0):
    found = [root] if predicate(root) else []
    if depth < 16 and not (depth and skip(root)):
        for child in root:
            if child is not None:
                found += find_all(child, predicate, skip, depth + 1)
    return found


def find(root, predicate, skip=lambda accessible: False):
    found = find_all(root, predicate, skip)
    return found[0] if found else None


def child(root, predicate):
    return next((c for c in root if c is not None and predicate(c)), None)


def is_sheet(accessible):
    return role(accessible) == "panel" and accessible.name == "Record sheet"


def role(accessible):
    return accessible.getRoleName()


def has_state(accessible, state):
    # Asked anew: the client library keeps what it was told of an object before.
    accessible.clearCache()
    return accessible.getState().contains(state)


def focused(accessible):
    return has_state(accessible, pyatspi.STATE_FOCUSED)


def press(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def press_action(accessible):
    actions = accessible.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    actions.doAction(names.index("Press") if "Press" in names else 0)


KEY_TAB, KEY_DOWN, KEY_RIGHT = 0xFF09, 0xFF54, 0xFF53


def tool(*args):
    return subprocess.run([report_program, *args], check=True, capture_output=True).stdout


home = tempfile.mkdtemp(prefix="tally-a11y-")
env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", HOME=home,
           XDG_CONFIG_HOME=home + "/config", XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache",
           XDG_RUNTIME_DIR=home, TALLYSCOPE_SOCKET=home + "/tallyscope.sock")
first, second = os.path.join(samples, "atl1.mek"), os.path.join(samples, "atl2.mek")
caret_events = []
focus_events = []
pyatspi.Registry.registerEventListener(lambda event: caret_events.append(event.detail1), "object:text-caret-moved")
pyatspi.Registry.registerEventListener(lambda event: event.detail1 and focus_events.append(event.source.name),
                                       "object:state-changed:focused")
viewer = subprocess.Popen([program, "--tree-dir", samples, first, second], env=env)
try:
    desktop = pyatspi.Registry.getDesktop(0)
    app = wait_for("the viewer on the bus",
                   lambda: next((a for a in desktop if a is not None and a.name == "Tallyscope"), None))

    # ---- the report of the active window (the second file): its text is the report's lines ----
    lines = tool("--raw", second).decode("cp1252").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    variant = json.loads(tool("--json", second))
    title = variant["variant"] + " - " + os.path.basename(second)
    main_window = wait_for("the main window", lambda: child(app, lambda a: role(a) == "frame"))
    frame = wait_for("the variant's window",
                     lambda: find(main_window, lambda a: role(a) == "frame" and a.name == title,
                                  skip=lambda a: role(a) in ("menu bar", "tool bar", "frame")))
    report = wait_for("the report's text",
                      lambda: find(frame, lambda a: role(a) == "text" and a.name == variant["variant"], skip=is_sheet))
    text = report.queryText()
    check(text.getText(0, -1) == "\n".join(lines), "the report's text is its lines")

    starts = []
    offset = 0
    for line in lines:
        starts.append(offset)
        offset += len(line) + 1
    for number in (0, 1, len(lines) - 1):
        got = text.getTextAtOffset(starts[number] + 1, pyatspi.TEXT_BOUNDARY_LINE_START)
        end = min(starts[number] + len(lines[number]) + 1, text.characterCount)
        check(tuple(got) == (text.getText(starts[number], end), starts[number], end),
              "line %d's boundaries: %r" % (number, tuple(got)))

    # Characters stand where they are drawn: left to right, a line a pitch below the last.
    box = report.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y, width, _ = text.getCharacterExtents(starts[1], pyatspi.DESKTOP_COORDS)
    next_x, next_y, _, _ = text.getCharacterExtents(starts[1] + 1, pyatspi.DESKTOP_COORDS)
    _, below_y, _, _ = text.getCharacterExtents(starts[2], pyatspi.DESKTOP_COORDS)
    check(box.x <= x < box.x + box.width and box.y <= y < box.y + box.height, "a character's box is in the view's")
    check((next_x, next_y) == (x + width, y) and width > 0, "characters follow one another")
    check(below_y - y == 16, "lines are 16 pixels apart")

    # ---- the caret: a click on the first line gives the report the keyboard; Down twice puts
    # the caret on the third line, and each move is told ----
    pyatspi.Registry.generateMouseEvent(x + 2, y - 8, "b1c")
    wait_for("the report's focus", lambda: focused(report))
    check(text.caretOffset == 0, "the caret starts on the first line")
    press(KEY_DOWN)
    press(KEY_DOWN)
    wait_for("the caret on the third line", lambda: text.caretOffset == starts[2])
    line = text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)
    check(line[0] == lines[2] + "\n", "the caret's line is read: %r" % line[0])
    wait_for("the caret's news", lambda: starts[2] in caret_events)
    check(caret_events[-2:] == [starts[1], starts[2]], "each move is told: %r" % caret_events)

    # ---- Tab reaches the record sheet: each location an element with its figures ----
    sheet = find(frame, is_sheet, skip=lambda a: role(a) == "text")
    locations = child(sheet, lambda a: role(a) == "list" and a.name == "Armour")
    items = [locations.getChildAtIndex(i) for i in range(locations.childCount)]
    check(len(items) == 8, "eight locations")
    for item, location in zip(items, variant["locations"]):
        words = "%s: armour %d front, %d rear, structure %d, most %d" % (
            location["name"].capitalize(), location["armorFront"], location["armorRear"], location["structure"],
            location["maxArmor"])
        check(item.name == words, "%s reads %r" % (location["id"], item.name))
    # What a screen reader speaks on: the news that the focus came to an element.
    press(KEY_TAB)
    wait_for("the head's focus", lambda: focus_events and focus_events[-1] == items[0].name)
    press(KEY_RIGHT)
    wait_for("the right torso's focus", lambda: focus_events[-1] == items[1].name)
    check(focused(items[1]) and not focused(items[0]), "one location has the focus")

    slots = child(sheet, lambda a: role(a) == "table" and a.name == "Right Torso critical slots").queryTable()
    check((slots.nRows, slots.nColumns) == (12, 2), "a row a slot")
    check([slots.getColumnHeader(c).name for c in range(2)] == ["Slot", "Item"], "the slots' headings")
    items_read = [slots.getAccessibleAt(r, 1).name for r in (0, 6, 7, 9)]
    check(items_read == ["GAUSS #1", "GAUSS #1", "GAUSS Ammo", "empty"], "the slots' items: %r" % items_read)
    check(slots.getRowHeader(7).name == "8", "a slot reads with its number")

    # The weapons table reads as the core gives it to every surface.
    table = variant["weaponsTable"]
    weapons = child(sheet, lambda a: role(a) == "table" and a.name == table["title"]).queryTable()
    headings = [weapons.getColumnHeader(c).name for c in range(weapons.nColumns)]
    check(headings == [column["heading"] for column in table["columns"]], "the weapons' headings: %r" % headings)
    cells = [[weapons.getAccessibleAt(r, c).name for c in range(weapons.nColumns)] for r in range(weapons.nRows)]
    check(cells == table["rows"], "the weapons' rows: %r" % cells)
    check(weapons.getRowHeader(0).name == table["rows"][0][0], "a weapon's figures read with its name")

    # ---- Window > Compare... of the two: the differences read with their headings ----
    # The menu by its action, its entry by its key: the entry's action would not answer until
    # the dialog it opens had closed.
    menu_bar = child(main_window, lambda a: role(a) == "menu bar")
    window_menu = child(menu_bar, lambda a: role(a) == "menu item" and a.name == "Window")
    press_action(window_menu)
    wait_for("Window > Compare...",
             lambda: find(window_menu, lambda a: role(a) == "menu item" and a.name == "Compare..."
                          and has_state(a, pyatspi.STATE_SHOWING)))
    press(ord("m"))
    dialog = wait_for("the compare dialog", lambda: child(app, lambda a: role(a) == "dialog"))
    press_action(find(dialog, lambda a: role(a) == "push button" and a.name == "Compare"))
    # A is the active window's variant, B the other.
    compared = "Compare %s and %s - Tallyscope" % (os.path.basename(second), os.path.basename(first))
    compare = wait_for("the compare window", lambda: child(app, lambda a: a.name == compared))
    tables = wait_for("the compare tables", lambda: [t.queryTable() for t in find_all(
        compare, lambda a: role(a) == "table", skip=lambda a: role(a) == "table")])
    rows = next(t for t in tables if t.getColumnHeader(0).name == "Item")
    headings = [rows.getColumnHeader(c).name for c in range(rows.nColumns)]
    check(headings == ["Item", "A", "A tons", "A crits", "B", "B tons", "B crits", "Difference (A to B)"],
          "each side's columns say their side: %r" % headings)
    gauss = next(r for r in range(rows.nRows) if rows.getAccessibleAt(r, 0).name == "GAUSS")
    check(rows.getRowHeader(gauss).name == "GAUSS", "a row reads with its item")
    cells = [rows.getAccessibleAt(gauss, c) for c in range(rows.nColumns)]
    read = [(c.name, c.description) for c in cells[1:4]]
    check(read == [("x1", "differs"), ("15.0", "differs"), ("7", "differs")], "A's figures that differ: %r" % read)
    check(cells[7].name == "GAUSS x1 \u2192 x0, -15.0, -7 slots", "the difference in words: %r" % cells[7].name)
    lrm = next(r for r in range(rows.nRows) if rows.getAccessibleAt(r, 0).name == "LRM20")
    check(rows.getAccessibleAt(lrm, 2).description == "", "an equal figure says nothing more")

    # ---- View > Variant Table: a cell reads with its column's heading and its row's variant,
    # a marked cell with what the mark means ----
    view_menu = child(menu_bar, lambda a: role(a) == "menu item" and a.name == "View")
    press_action(view_menu)
    press_action(wait_for("View > Variant Table",
                          lambda: find(view_menu, lambda a: role(a) == "menu item" and a.name == "Variant Table"
                                       and has_state(a, pyatspi.STATE_SHOWING))))
    table_window = wait_for("the table's window", lambda: find(
        main_window, lambda a: role(a) == "frame" and a.name == "Variant Table",
        skip=lambda a: role(a) in ("menu bar", "tool bar", "table", "tree", "tree table")
        or (role(a) == "frame" and a.name != "Variant Table")))
    grid = wait_for("the table", lambda: find(table_window, lambda a: role(a) == "table",
                                               skip=lambda a: role(a) == "table")).queryTable()
    headings = [grid.getColumnHeader(c).name for c in range(6)]
    check(headings == ["File", "Chassis", "Variant", "Tonnage", "Total tons", "Free tons"],
          "the table's headings, the short ones said in full: %r" % headings)
    over = next(r for r in range(grid.nRows) if grid.getAccessibleAt(r, 0).name.endswith("atl2.mek"))
    check(grid.getRowHeader(over).name == variant["variant"], "a row reads with its variant: %r"
          % grid.getRowHeader(over).name)
    marked = [(grid.getAccessibleAt(over, c).name, grid.getAccessibleAt(over, c).description) for c in (0, 5, 18)]
    check(marked[0][1] == "marked: over its tonnage, has construction notes", "the row's mark: %r" % (marked[0],))
    check(marked[1] == ("-1.0", "marked: over its tonnage"), "the free tons over: %r" % (marked[1],))
    check(marked[2] == ("1", "marked: " + variant["notes"][0]["text"]), "the notes: %r" % (marked[2],))
    plain = next(r for r in range(grid.nRows) if grid.getAccessibleAt(r, 0).name.endswith("atl1.mek"))
    check(grid.getAccessibleAt(plain, 5).description == "", "an unmarked cell says nothing more")
finally:
    viewer.terminate()
    viewer.wait(timeout=TIMEOUT)
    shutil.rmtree(home, ignore_errors=True)

if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
print("every check passed")
