#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The running program with Orca, as a blind player meets it: run by orca_smoke.sh once the program and Orca are on
the accessibility bus. The focus is put on a control as a reader asks for it (its set-focus action), then keys are
pressed with xdotool as the player presses them, and what Orca speaks is read from its debug log (the SPEECH OUTPUT
lines). Each check says what must be heard after its key:

  menu_titles     F10, Right and Left along the menu bar: each menu's title, never the game's control again; Down: the
                  menu's first item
  die_kept        One Player in Quintet: the name box's prompt; Space on a die: the die checked, and Space again:
                  not checked; the dice of each of the three rolls told, the third's too, which greys Roll Dice
  checkers_pick   Space on a man of Checkers: the square selected; Space on the square it may go to: the move
  chess_move      Space on White's pawn E7, then on E5: the pawn selected, then the move and Black to move
  stick_reply     Space on a stick, then on End Turn: the stick selected, the stick taken, the computer's reply
  tile_slid       Space on PicPuzzle's Shuffle, then on a tile beside the gap: the gap's place, the tile's new place
  box_step        the box puzzle's man stepping back onto a cell Orca has met: his cell once, as the focus; a turn
                  on the spot: the cell told by its new name
  box_text        a message box (Stick's error), one of two lines (Box's Save question) and About, as each opens:
                  its title and its text
  send_rows       Send HiScore's check boxes as each takes the focus: its game, and the name and score its row shows;
                  Space on one: not checked and the row as the mail now sends it, then the row read again
  gobble_pause    1 in Gobble, then Space: the game begun, READY and its end, the pause
  second_copy     1 in Gobble in the second copy of the program, then back to the first: the second's game begun
                  while it is in front, and nothing of it (READY's end) once the player is back in the first

The checks play in the first copy of the program (QUORREL_PID); a second copy (QUORREL_SECOND_PID) is open beside it
throughout, as players have one.

Every wait has a time limit; a check that fails says what it waited for and what Orca spoke meanwhile.
"""

import os
import re
import subprocess
import sys
import time

from reader_bus_drive import Failed, act, children, find, find_all, menu_game, pump, run_checks, wait_for

from gi.repository import Atspi  # noqa: E402 (reader_bus_drive asks for its version first)

WAIT = 20.0


class Speech:
    """What Orca speaks, from its debug log: one entry for each utterance."""

    # The text between quotes, then the voice Orca speaks it in, at the end of a line:
    # SPEECH OUTPUT: 'Action.'{'established': False}. A text of several lines (a message box's) goes on over the
    # next lines of the log, each indented by the log; a voice other than the default is named before the braces.
    UTTERANCE = re.compile(r"SPEECH OUTPUT: '((?:(?!SPEECH OUTPUT: ).)*?)'(?: voice=\w+)? ?\{[^\n]*\}[ \t]*$",
                           re.S | re.M)

    def __init__(self, log):
        self.log = log
        self.mark_at = 0

    def lines(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except FileNotFoundError:
            return []  # Orca has not started its log yet
        # The log's line breaks and indents inside a text read as one space, as a voice reads them.
        return [" ".join(m.group(1).split()) for m in self.UTTERANCE.finditer(text)]

    def mark(self):
        """What is spoken from now on is looked at by the next wait."""
        self.mark_at = len(self.lines())

    def since(self):
        return self.lines()[self.mark_at:]

    def heard(self, pattern, what, timeout=WAIT):
        """Waits until Orca speaks a line matching `pattern` (searched) since the mark, and answers it."""
        regex = re.compile(pattern)
        try:
            return wait_for(what, lambda: next((s for s in self.since() if regex.search(s)), None), timeout)
        except Failed as e:
            raise Failed("%s; Orca spoke since: %r" % (e, self.since()))

    def settle(self, quiet=1.0):
        """Waits until Orca has spoken nothing new for `quiet` seconds."""
        count = -1
        end = time.monotonic() + WAIT
        while count != len(self.lines()) and time.monotonic() < end:
            count = len(self.lines())
            pump(quiet)


def key(*names):
    for name in names:
        subprocess.run(["timeout", "10", "xdotool", "key", "--clearmodifiers", name], check=True)
        pump(0.3)


def program(pid_variable="QUORREL_PID"):
    """The copy of the program the environment names, as a reader finds it on the bus."""
    pid = int(os.environ[pid_variable])
    return wait_for("the program on the accessibility bus", lambda: next(
        (a for a in children(Atspi.get_desktop(0)) if a.get_name() == "Quorrel" and a.get_process_id() == pid),
        None))


def focus_launcher(pid_variable="QUORREL_PID"):
    """Gives the launcher of a copy the keyboard, as the player's click on it would (there is no window manager)."""
    for window in subprocess.run(["timeout", "10", "xdotool", "search", "--all", "--onlyvisible", "--pid",
                                  os.environ[pid_variable], "--name", "^Quorrel$"],
                                 capture_output=True, text=True).stdout.split():
        subprocess.run(["timeout", "10", "xdotool", "windowfocus", "--sync", window], capture_output=True)


def reader_focus(node):
    """Puts the focus on `node` as a screen reader asks for it."""
    actions = node.get_action_iface()
    for i in range(actions.get_n_actions() if actions else 0):
        if actions.get_action_name(i) == "SetFocus":
            actions.do_action(i)
            return
    node.get_component_iface().grab_focus()


def focus_and_hear(speech, node, pattern, what):
    speech.mark()
    reader_focus(node)
    return speech.heard(pattern, what)


# ---- the checks


def menu_titles(app, speech):
    focus_launcher()
    speech.settle()
    speech.mark()
    key("F10")
    speech.heard(r"^Action\.?$", "the first menu's title after F10")
    for step, title in [("Right", "Cards"), ("Right", "Puzzle"), ("Left", "Cards")]:
        speech.mark()
        key(step)
        speech.heard(r"^\s*%s\.?$" % title, "the title %s after %s" % (title, step))
    speech.mark()
    key("Down")
    speech.heard(r"^Solitaire\.?$", "the Cards menu's first item after Down")
    speech.settle(0.5)
    control = [s for s in speech.since() if "push button" in s]
    if control:
        raise Failed("along the menu bar Orca spoke a control again: %r" % control)
    key("Escape")


def die_kept(app, speech):
    game = menu_game(app, "Quintet", "Quintet")
    focus_launcher()
    speech.settle()
    speech.mark()
    act(wait_for("One Player", lambda: find(game, "radio button", "One Player")), "Toggle")
    wait_for("the name box", lambda: find(app, "text", ".*", shown=True) and
             find(app, "label", r"What is the name of Player 1 \?"))
    speech.heard(r"^What is the name of Player 1 \? text\.?$", "the name box's prompt as its field takes the focus")
    subprocess.run(["timeout", "10", "xdotool", "type", "--delay", "50", "Ann"], check=True)
    key("Return")
    # The box gone, the launcher has the keyboard again only once it is given it (there is no window manager).
    wait_for("the name box to close", lambda: find(app, "label", r"What is the name of Player 1 \?") is None)
    focus_launcher()
    roll = wait_for("Roll Dice", lambda: find(game, "push button", "Roll Dice"))
    wait_for("Roll Dice enabled", lambda: roll.get_state_set().contains(
        __import__("gi").repository.Atspi.StateType.ENABLED))
    speech.settle()
    speech.mark()
    reader_focus(roll)
    speech.heard(r"Roll Dice", "Roll Dice when it takes the focus")
    key("space")
    speech.heard(r"Rolled \d, \d, \d, \d, \d, roll 1 of 3", "the dice thrown")
    die = wait_for("die 1", lambda: find(game, "check box", r"Die 1, \d"))
    focus_and_hear(speech, die, r"Die 1, \d.*check box.*not checked", "die 1 as it takes the focus")
    speech.mark()
    key("space")
    speech.heard(r"^checked$", "the die kept")
    speech.mark()
    key("space")
    speech.heard(r"^not checked$", "the die let go")
    # The second roll, and the third, which greys Roll Dice and hands the focus to the dice: its dice are heard too.
    focus_and_hear(speech, roll, r"Roll Dice", "Roll Dice as it takes the focus again")
    for number in (2, 3):
        speech.mark()
        key("space")
        speech.heard(r"Rolled \d, \d, \d, \d, \d, roll %d of 3" % number, "the dice of roll %d" % number)


def checkers_pick(app, speech):
    game = menu_game(app, "Checkers", "Checkers")
    focus_launcher()
    man = wait_for("the man on square 61", lambda: find(game, "push button", r"Square 61, .*man"))
    focus_and_hear(speech, man, r"Square 61", "square 61 as it takes the focus")
    speech.mark()
    key("space")
    speech.heard(r"Square 61, .*man, selected", "the man selected")
    target = find(game, "push button", r"Square 52, .*")
    focus_and_hear(speech, target, r"Square 52", "square 52 as it takes the focus")
    speech.mark()
    key("space")
    speech.heard(r"Square 52, .*man", "the man moved to square 52")
    speech.heard(r"moved from square \d+ to square \d+", "the computer's reply", timeout=60)


def chess_move(app, speech):
    game = menu_game(app, "Chess", "Chess")
    focus_launcher()
    speech.mark()
    act(wait_for("New", lambda: find(game, "push button", "New")), "Press")
    speech.heard(r"Waiting for White", "the side to move in the new game")
    pawn = wait_for("White's pawn on E7", lambda: find(game, "push button", "White pawn on E7.*"))
    focus_and_hear(speech, pawn, r"White pawn on E7", "E7 as it takes the focus")
    speech.mark()
    key("space")
    speech.heard(r"White pawn on E7, selected", "the pawn selected")
    target = wait_for("E5", lambda: find(game, "push button", ".* E5"))
    focus_and_hear(speech, target, r"E5", "E5 as it takes the focus")
    speech.mark()
    key("space")
    speech.heard(r"White pawn on E5", "the pawn on E5")
    speech.heard(r"White moved Pawn E:7 to E:5", "the move in the status")
    speech.heard(r"Waiting for Black", "the side to move")


def stick_reply(app, speech):
    game = menu_game(app, "Stick", "Splinto")
    focus_launcher()
    act(wait_for("Player Vs Computer", lambda: find(game, "radio button", "Player Vs Computer")), "Toggle")
    stick = wait_for("a stick", lambda: find(game, "push button", r"Stick \d in row \d"))
    focus_and_hear(speech, stick, r"Stick \d in row \d", "the stick as it takes the focus")
    speech.mark()
    key("space")
    speech.heard(r"Stick \d in row \d, selected", "the stick picked")
    end = wait_for("End Turn", lambda: find(game, "push button", "End Turn"))
    focus_and_hear(speech, end, r"End Turn", "End Turn as it takes the focus")
    speech.mark()
    key("space")
    speech.heard(r"1 stick taken from row \d\. Computer's Turn", "the stick taken and the computer's turn")
    speech.heard(r"taken from row \d\. Player's Turn", "the computer's reply", timeout=60)


def tile_slid(app, speech):
    game = menu_game(app, "PicPuzzle", "Picture Puzzle")
    focus_launcher()
    shuffle = wait_for("Shuffle", lambda: find(game, "push button", "Shuffle"))
    focus_and_hear(speech, shuffle, r"Shuffle", "Shuffle as it takes the focus")
    speech.mark()
    key("space")
    speech.heard(r"Shuffled, a new game: the gap is at row \d column \d", "the shuffle and the gap's place")
    tile = wait_for("a tile beside the gap", lambda: find(game, "push button", r"Tile \d+, beside the gap"))
    number = re.match(r"Tile (\d+)", tile.get_name()).group(1)
    focus_and_hear(speech, tile, r"Tile %s" % number, "the tile as it takes the focus")
    speech.mark()
    key("space")
    speech.heard(r"Tile %s moved to row \d column \d" % number, "the tile slid and where to")


def box_step(app, speech):
    menu_game(app, "Box", "Box")
    focus_launcher()
    speech.settle()
    # The man steps to column 3, turns, steps back to column 2 and turns: Orca has met both cells.
    key("Right", "Left", "Left", "Right")
    speech.settle()
    speech.mark()
    key("Right")
    speech.heard(r"^Man facing right, row 13 column 3\.?$", "the man's cell as he steps onto it")
    speech.settle()
    told = [s for s in speech.since() if "Man facing right, row 13 column 3" in s]
    if len(told) != 1:
        raise Failed("the man's step was heard %d times: %r" % (len(told), speech.since()))
    speech.mark()
    key("Left")
    speech.heard(r"^notification Man facing left, row 13 column 3\.?$", "the man turned on the spot")


def answer_box(app, button):
    """Presses `button` of the box that is open, and gives the launcher the keyboard again, as a window manager
    would once the box is gone."""
    box = wait_for("a box", lambda: next((w for w in children(app) if w.get_role_name() in ("alert", "dialog")), None))
    act(wait_for(button, lambda: find(box, "push button", button)), "Press")
    wait_for("the box to close", lambda: all(w.get_role_name() not in ("alert", "dialog") for w in children(app)))
    focus_launcher()


def box_text(app, speech):
    game = menu_game(app, "Stick", "Splinto")
    focus_launcher()
    act(wait_for("Player Vs Player", lambda: find(game, "radio button", "Player Vs Player")), "Toggle")
    wait_for("all fifteen sticks of a new game",
             lambda: len(find_all(game, "push button", r"Stick \d in row \d")) == 15)
    for stick in ["Stick 1 in row 2", "Stick 1 in row 3"]:
        focus_and_hear(speech, wait_for(stick, lambda: find(game, "push button", stick)), stick,
                       stick + " as it takes the focus")
        speech.mark()
        key("space")
    speech.heard(r"^alert Splinto - Error\.?$", "the message box")
    speech.heard(r"^You can't pick up sticks from different rows\.$", "the message box's text")
    answer_box(app, "OK")

    game = menu_game(app, "Box", "Box")
    focus_launcher()
    speech.settle()
    speech.mark()
    act(wait_for("Save", lambda: find(game, "push button", "Save")), "Press")
    speech.heard(r"^alert Save to File\.?$", "the question")
    speech.heard(r"^This will save the screen just as you see it to file\(Save\.sav\), and you can open it when you "
                 r"want to play it again\.$", "the question's two lines")
    answer_box(app, "Cancel")

    speech.settle()
    speech.mark()
    act(wait_for("About", lambda: find(app, "menu item", "About", shown=False)), "Press")
    speech.heard(r"^About dialog Small games in one window\.", "the About box")
    speech.heard(r"^Quorrel\. Version \d+\.\d+\.\d+\.$", "the program's name and version")
    answer_box(app, "Ok")


def send_rows(app, speech):
    """Send HiScore's name and score boxes take no focus: each row is heard from its check box."""
    speech.settle()
    act(wait_for("SendHiscore", lambda: find(app, "menu item", "SendHiscore", shown=False)), "Press")
    box = wait_for("Send HiScore", lambda: find(app, "dialog", "Send HiScore"))
    for row, heard in [("Gobble", r"^Gobble, Gobble 10, 4500 check box checked"),
                       ("Quintet", r"^Quintet, Quintet 10, 135 check box checked")]:
        check = wait_for(row, lambda: find(box, "check box", row + ", .*"))
        focus_and_hear(speech, check, heard, row + "'s row as its box takes the focus")
    # Space on the box that has the focus: the row switched off, then read again from its file.
    speech.mark()
    key("space")
    speech.heard(r"not checked", "Quintet's box cleared")
    speech.heard(r"Quintet, Nobody, 0", "the row as the mail now sends it")
    speech.mark()
    key("space")
    speech.heard(r"Quintet, Quintet 10, 135", "the row read again")
    answer_box(app, "Exit")


def gobble_pause(app, speech):
    menu_game(app, "Gobble", "Gobble")
    focus_launcher()
    speech.settle()
    speech.mark()
    key("1")
    speech.heard(r"New game: 3 lives, level 1\. Ready!", "the game begun")
    speech.heard(r"^(notification )?Go!", "the end of READY")
    speech.mark()
    key("space")
    speech.heard(r"Game paused", "the pause")


def second_copy(app, speech):
    second = program("QUORREL_SECOND_PID")
    menu_game(second, "Gobble", "Gobble")
    focus_launcher("QUORREL_SECOND_PID")
    speech.settle()
    speech.mark()
    key("1")
    speech.heard(r"New game: 3 lives, level 1\. Ready!", "the second copy's game begun")
    # Back in the first copy: READY of the second runs out meanwhile (it is heard in the first's gobble_pause).
    focus_launcher()
    speech.mark()
    pump(8)
    heard = [s for s in speech.since() if re.search(r"Go!|Life lost|Ready|Game over", s)]
    if heard:
        raise Failed("the second copy's game was heard from behind: %r" % heard)


CHECKS = [menu_titles, die_kept, checkers_pick, chess_move, stick_reply, tile_slid, box_step, box_text,
          send_rows, gobble_pause, second_copy]


def main():
    speech = Speech(sys.argv[1])
    app = program()
    wait_for("Orca to start", lambda: any("Screen reader on" in s for s in speech.lines()), timeout=60)
    return run_checks(CHECKS, app, speech)


if __name__ == "__main__":
    sys.exit(main())
