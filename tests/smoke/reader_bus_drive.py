#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The running program as a screen reader meets it over the accessibility bus (AT-SPI), run by
reader_bus_smoke.sh once the program is on the bus. Each check opens a game from the launcher's menu and works it
by names and actions alone, as a reader does:

  modal_box         a press behind a modal box does nothing, and the same press acts once the box is closed
  removed_place     a place that goes from a board is removed for a reader and is gone; one that comes is added
  events_per_press  one press tells a reader about as many names as it changed, not every place of the board
  hidden_and_disabled  a hidden strip button starts nothing, and a disabled box takes no text a reader sets
  selected_piece    a piece picked on the chess and the checkers board reads selected, and stops once it moved
  status_follows    after a move, the chess and checkers status tells who moved what and who is to move, and a
                    reader is told the status changed
  focus_on_open     a game chosen from the menu tells a reader the focus come to its board and square, through no
                    other control

Every wait has a time limit; a check that fails says what it waited for. Exit status 0 when every check passed.
"""

import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

WAIT = 20.0  # seconds any one wait may take


class Failed(Exception):
    pass


def pump(seconds):
    """Runs the bus's events for `seconds`."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(what, found, timeout=WAIT):
    """Waits until `found()` answers something true, and answers it; fails naming `what` after `timeout`."""
    end = time.monotonic() + timeout
    while True:
        try:
            value = found()
        except GLib.Error:
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise Failed("waited %.0f s for %s" % (timeout, what))
        pump(0.05)


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def find(root, role, name, shown=True):
    """The first node under `root` of `role` whose name matches `name` whole (shown only, unless told)."""
    pattern = re.compile(name)
    for node in walk(root):
        try:
            if node.get_role_name() == role and pattern.fullmatch(node.get_name() or ""):
                if showing(node) or not shown:
                    return node
        except GLib.Error:
            continue
    return None


def find_all(root, role, name):
    pattern = re.compile(name)
    return [n for n in walk(root)
            if n.get_role_name() == role and pattern.fullmatch(n.get_name() or "") and showing(n)]


def act(node, action):
    """The node's action named `action` ("Press", "Toggle"), as a reader gives it."""
    actions = node.get_action_iface()
    if actions is not None:
        for i in range(actions.get_n_actions()):
            if actions.get_action_name(i) == action:
                actions.do_action(i)
                return
    raise Failed("%s %r offers no %s" % (node.get_role_name(), node.get_name(), action))


class Events:
    """The events of the given kinds the program sends a reader, as (kind, source's name, child's name)."""

    def __init__(self, *kinds):
        self.seen = []
        self.listener = Atspi.EventListener.new(self._record)
        for kind in kinds:
            self.listener.register(kind)

    def _record(self, event):
        try:
            source = event.source.get_name()
        except GLib.Error:
            source = None
        child = None
        if isinstance(event.any_data, Atspi.Accessible):
            try:
                child = event.any_data.get_name()
            except GLib.Error:
                child = None
        self.seen.append((event.type, source, child))

    def of(self, kind):
        return [e for e in self.seen if e[0].startswith(kind)]

    def settle(self, quiet=1.0, timeout=WAIT):
        """Waits until no event has come for `quiet` seconds."""
        end = time.monotonic() + timeout
        count = -1
        while count != len(self.seen):
            if time.monotonic() > end:
                raise Failed("events kept coming for %.0f s" % timeout)
            count = len(self.seen)
            pump(quiet)


def program():
    desktop = Atspi.get_desktop(0)
    return wait_for(
        "the program on the accessibility bus",
        lambda: next((a for a in children(desktop) if a.get_name() == "Quorrel"), None),
    )


def open_game(app, menu_item, window_name):
    """Opens a game from the launcher's menu and answers its window."""
    act(wait_for("the menu item " + menu_item, lambda: find(app, "menu item", re.escape(menu_item), shown=False)),
        "Press")
    return wait_for("the window " + window_name, lambda: find(app, "frame", re.escape(window_name)))


# ---- the checks


def modal_box(app):
    """The stick game, two players: sticks picked from two rows bring the error box; End Turn pressed behind it
    takes nothing, and pressed again once the box is closed takes the stick."""
    game = open_game(app, "Stick", "Splinto")
    act(wait_for("Player Vs Player", lambda: find(game, "radio button", "Player Vs Player")), "Toggle")
    wait_for("all fifteen sticks of a new game",
             lambda: len(find_all(game, "push button", r"Stick \d in row \d")) == 15)
    act(find(game, "push button", "Stick 1 in row 2"), "Press")
    wait_for("the stick selected", lambda: find(game, "push button", "Stick 1 in row 2, selected"))
    act(find(game, "push button", "Stick 1 in row 3"), "Press")
    text = "You can't pick up sticks from different rows."
    box = wait_for("the error box", lambda: next(
        (w for w in children(app) if find(w, "label", re.escape(text)) is not None), None))

    act(find(game, "push button", "End Turn"), "Press")
    pump(1.0)
    if find(game, "push button", "Stick 1 in row 2, selected") is None:
        raise Failed("End Turn pressed behind the error box took the stick")

    act(wait_for("the box's OK", lambda: find(box, "push button", "OK")), "Press")
    wait_for("the error box to close",
             lambda: all(find(w, "label", re.escape(text)) is None for w in children(app)))
    act(find(game, "push button", "End Turn"), "Press")
    wait_for("End Turn to take the stick once the box is closed",
             lambda: find(game, "push button", "Stick 1 in row 2.*") is None)


RANKS = ["Ace", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten", "Jack", "Queen", "King"]
CARD = r"(%s) of (Clubs|Spades|Hearts|Diamonds)" % "|".join(RANKS)


def fits_on(card, onto):
    """Whether `card` may lie on `onto` on the tableau: one rank lower, the other colour."""
    red = ("Hearts", "Diamonds")
    return RANKS.index(card[0]) + 1 == RANKS.index(onto[0]) and (card[1] in red) != (onto[1] in red)


def table_move(table):
    """A card a reader may move onto a tableau pile's top card, as (source place, target place, target card)."""
    tops = []
    sources = []
    for place in walk(table):
        name = place.get_name() or ""
        pile = re.fullmatch(r"Tableau pile \d, " + CARD + r"(, \d+ face down)?", name)
        waste = re.fullmatch(r"Waste, " + CARD, name)
        if pile:
            tops.append((place, (pile.group(1), pile.group(2)), pile.group(0).split(",")[0]))
            sources.append((place, (pile.group(1), pile.group(2))))
        elif waste:
            sources.append((place, (waste.group(1), waste.group(2))))
    for source, card in sources:
        for target, onto, pile in tops:
            if target is not source and fits_on(card, onto):
                return source, target, "%s, %s of %s and 1 card on it" % (pile, onto[0], onto[1])
    return None


def removed_place(app):
    """Solitaire: a card moved onto a tableau pile brings the place of the card under it (a reader is told it was
    added); Undo takes it away: a reader is told it was removed, the table no longer has it, and the place the
    reader still holds is gone (defunct, or refused by the program)."""
    window = open_game(app, "Solitaire", "Solitaire")
    table = wait_for("the table", lambda: find(window, "filler", "Solitaire table"))
    wait_for("the deal", lambda: find(table, "push button", r"Tableau pile 7, .*"))
    move = None
    for _ in range(3):
        for _ in range(60):
            move = table_move(table)
            if move:
                break
            act(find(table, "push button", r"Stock, .*"), "Press")
            pump(0.1)
        if move:
            break
        act(find(table, "push button", "New Game"), "Press")
        pump(0.5)
    if move is None:
        raise Failed("no card could be moved in three deals")
    source, target, came = move
    # As a screen reader listens (the program's bridge sends a place's removal to those who listen for changes of
    # state as well).
    events = Events("object:children-changed", "object:state-changed")
    act(source, "Press")
    wait_for("the card held", lambda: (table.get_description() or "").startswith("Holding "))
    act(target, "Press")
    place = wait_for("the place " + came, lambda: find(table, "push button", re.escape(came)))
    wait_for("a reader told that %s was added" % came,
             lambda: any(child == came for _, _, child in events.of("object:children-changed:add")))

    events.seen.clear()
    act(wait_for("Undo", lambda: find(table, "push button", "Undo")), "Press")
    wait_for("the place to leave the table",
             lambda: find(table, "push button", re.escape(came), shown=False) is None)
    try:
        wait_for("a reader told that a place was removed", lambda: events.of("object:children-changed:remove"))
    except Failed as e:
        raise Failed("%s; told: %s" % (e, events.seen))
    try:
        place.clear_cache()
        states = place.get_state_set()
        gone = states.contains(Atspi.StateType.DEFUNCT) or not states.contains(Atspi.StateType.SHOWING)
        gone = gone and (place.get_name() or "") != came
    except GLib.Error:
        gone = True  # the program no longer knows the place
    if not gone:
        raise Failed("the place %s reads on after it left the table" % came)


def events_per_press(app):
    """Gravity blocks: one press that takes a group away tells a reader the names that changed, each once, with a
    few events beyond them at most; not every cell of the board."""
    window = open_game(app, "Gravity Blocks", "Gravity Puzzle")
    board = wait_for("the board", lambda: find(window, "filler", "Gravity blocks board"))
    cells = list(children(board))
    before = [c.get_name() for c in cells]
    cell = next((c for c, n in zip(cells, before) if "group of" in n and "too small" not in n), None)
    if cell is None:
        raise Failed("no group to take away on the board")
    events = Events("object:property-change:accessible-name", "object:children-changed", "object:state-changed")
    act(cell, "Press")
    events.settle()
    for c in cells:
        c.clear_cache()
    after = [c.get_name() for c in cells]
    renamed = sum(1 for b, a in zip(before, after) if b != a)
    names = events.of("object:property-change:accessible-name")
    if renamed == 0 or not names:
        raise Failed("the press changed no name a reader heard (%d renamed, %d told)" % (renamed, len(names)))
    if len(events.seen) > renamed + 4:
        raise Failed("one press on a board of %d cells sent %d events for %d changed names"
                     % (len(cells), len(events.seen), renamed))
    print("events_per_press: %d cells, %d renamed, %d events" % (len(cells), renamed, len(events.seen)))


def hidden_and_disabled(app):
    """A strip button the strip does not show (Gravity Blocks hides the strip) starts no game; the send dialog's
    scores, which the score files fill and the dialog keeps disabled, take no text a reader sets."""
    press_hidden = find(app, "push button", "Worm", shown=False)
    if press_hidden is None or showing(press_hidden):
        raise Failed("no hidden strip button Worm while Gravity Blocks runs")
    act(press_hidden, "Press")
    pump(1.0)
    if find(app, "frame", "Worm") is not None:
        raise Failed("a hidden strip button started its game")

    act(wait_for("the menu item SendHiscore", lambda: find(app, "menu item", "SendHiscore", shown=False)), "Press")
    dialog = wait_for("the send dialog", lambda: find(app, "dialog", "Send HiScore"))
    score = wait_for("the Quintet score", lambda: find(dialog, "text", "Quintet top score"))
    before = score.get_text_iface().get_text(0, -1)
    score.get_editable_text_iface().set_text_contents("999999")
    pump(0.5)
    score.clear_cache()
    after = score.get_text_iface().get_text(0, -1)
    act(find(dialog, "push button", "Exit"), "Press")
    wait_for("the send dialog to close", lambda: find(app, "dialog", "Send HiScore") is None)
    if after != before:
        raise Failed("a reader set the disabled score %r to %r" % (before, after))


def menu_game(app, item, window_name):
    """Opens a game from its menu item, where a menu of the same name holds it (Chess > Chess)."""
    def game_item():
        for node in walk(app):
            if node.get_role_name() == "menu item" and node.get_name() == item:
                actions = node.get_action_iface()
                if actions and any(actions.get_action_name(i) == "Press" for i in range(actions.get_n_actions())):
                    return node
        return None
    act(wait_for("the menu item " + item, game_item), "Press")
    # Maximised in a launcher the size of the screen, the game's own frame may read as not showing.
    return wait_for("the window " + window_name, lambda: find(app, "frame", re.escape(window_name), shown=False))


def selected(node):
    node.clear_cache()
    return node.get_state_set().contains(Atspi.StateType.SELECTED)


def chess_move(app):
    """Chess for two players: White's pawn E7 picked, then moved to E5. Answers the window, the status label and
    the events a reader was told meanwhile."""
    game = menu_game(app, "Chess", "Chess")
    act(wait_for("New", lambda: find(game, "push button", "New")), "Press")
    pawn = wait_for("White's pawn on E7", lambda: find(game, "push button", "White pawn on E7.*"))
    status = wait_for("the status", lambda: find(game, "label", r"(?s).*Waiting for White.*"))
    events = Events("object:property-change:accessible-name", "object:state-changed:selected")
    act(pawn, "Press")
    wait_for("the pawn read as selected", lambda: selected(pawn) and "selected" in (pawn.get_name() or ""))
    # Qt 6.4's bridge passes a change of the selected state on only as the name, which says "selected".
    wait_for("a reader told the pawn was selected",
             lambda: any(e[0].startswith("object:state-changed:selected") or
                         (e[0].startswith("object:property-change:accessible-name") and
                          "E7, selected" in (e[1] or "")) for e in events.seen))
    act(wait_for("E5", lambda: find(game, "push button", ".* E5")), "Press")
    wait_for("the pawn on E5", lambda: find(game, "push button", "White pawn on E5.*"))
    return game, status, events, pawn


def checkers_pick(app):
    """Checkers: the player's man on square 61 picked, then moved to square 52. Answers the window, the two
    squares and the events a reader was told."""
    game = menu_game(app, "Checkers", "Checkers")
    man = wait_for("the man on square 61", lambda: find(game, "push button", r"Square 61, .*man"))
    events = Events("object:property-change:accessible-name", "object:state-changed:selected")
    act(man, "Press")
    wait_for("the man read as selected", lambda: selected(man) and "selected" in (man.get_name() or ""))
    target = find(game, "push button", r"Square 52, .*")
    act(target, "Press")
    wait_for("the man on square 52", lambda: re.fullmatch(r"Square 52, .*man.*", target.get_name() or ""))
    return game, man, target, events


def selected_piece(app):
    """A piece picked reads selected (its SELECTED state, and its name says so), a reader is told, and once it has
    moved its old square no longer does: on the chess board and on the checkers board."""
    _, _, _, pawn = chess_move(app)
    wait_for("E7 no longer selected", lambda: not selected(pawn))
    _, man, _, _ = checkers_pick(app)
    wait_for("square 61 no longer selected once the man moved",
             lambda: not selected(man) and "selected" not in (man.get_name() or ""))


def status_follows(app):
    """After a move, the status says who moved what and who is to move, and a reader is told it changed, with no
    move of the mouse: chess's status label, and checkers' status after the computer's reply."""
    _, status, events, _ = chess_move(app)
    wait_for("the chess status to tell the move",
             lambda: (status.clear_cache() or True) and
             re.search(r"White moved Pawn E:7 to E:5", status.get_name() or "") and
             "Waiting for Black" in (status.get_name() or ""))
    wait_for("a reader told the chess status changed",
             lambda: any(e[0].startswith("object:property-change:accessible-name") and e[1] and "White moved" in e[1]
                         for e in events.seen))
    game, _, _, _ = checkers_pick(app)

    def told_reply():
        for node in walk(game):
            try:
                node.clear_cache()
                if re.search(r"moved from square \d+ to square \d+", node.get_name() or "") and showing(node):
                    return node
            except GLib.Error:
                continue
        return None
    wait_for("the checkers status to tell the computer's reply", told_reply, timeout=60)


def focused_names(app):
    """The names of the nodes that read as focused now."""
    names = set()
    for node in walk(app):
        try:
            if node.get_state_set().contains(Atspi.StateType.FOCUSED):
                names.add(node.get_name() or "")
        except GLib.Error:
            continue
    return names


def focus_on_open(app):
    """A game chosen from the menu takes the focus straight to its board: a reader is told the board and the square
    its cursor stands on, last, and on the way no other control (a strip button, another control of the window);
    the control that had the focus may be told once more as its window closes."""
    # Without a window manager the launcher has the keyboard only once it is given it, as a player's click would.
    for window in subprocess.run(["timeout", "10", "xdotool", "search", "--onlyvisible", "--name", "^Quorrel$"],
                                 capture_output=True, text=True).stdout.split():
        subprocess.run(["timeout", "10", "xdotool", "windowfocus", "--sync", window], capture_output=True)
    before = wait_for("the launcher to have the focus", lambda: focused_names(app))
    told = []

    def record(event):
        # The control that had the focus, told once more as its window closes, is gone by the time a reader asks.
        try:
            event.source.get_role_name()
            told.append(event.source.get_name() or "")
        except GLib.Error:
            pass
    listener = Atspi.EventListener.new(record)
    listener.register("focus:")
    game = menu_game(app, "Chess", "Chess")
    wait_for("the chess board", lambda: find(game, "filler", "Chess board", shown=False))
    count = -1
    while count != len(told):
        count = len(told)
        pump(1.0)
    listener.deregister("focus:")
    square = re.compile(r".*\b[A-H][1-8]\b.*")
    passed = [name for name in told if name not in before and name != "Chess board" and not square.fullmatch(name)]
    if passed:
        raise Failed("the focus passed through %r on its way to the board; told %r" % (passed, told))
    if not told or not square.fullmatch(told[-1]):
        raise Failed("a reader was not told the square the board's cursor stands on last; told %r" % told)


CHECKS = [modal_box, removed_place, events_per_press, hidden_and_disabled, selected_piece, status_follows,
          focus_on_open]


def run_checks(checks, *given):
    """Runs each check with what it is given, printing ok or FAIL and why; 1 if any failed."""
    failed = 0
    for check in checks:
        try:
            check(*given)
            print("ok:", check.__name__)
        except Failed as e:
            failed += 1
            print("FAIL: %s: %s" % (check.__name__, e))
    return 1 if failed else 0


def main():
    return run_checks(CHECKS, program())


if __name__ == "__main__":
    sys.exit(main())
