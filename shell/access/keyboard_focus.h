// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard's way to the controls a click works that are not Qt's own buttons: the picture buttons, the pictures
// of the games (dice, sticks, chips, cards, tiles, arrows) and the launcher's strip. Tab takes the focus to each in
// the window's order, a mark drawn around the control shows which one has it, and Space or Enter press it through its
// one click path: the same handlers, in the same order, as a click. A click gives the control the focus, as it
// gives a Qt button, but in a window whose game reads its keys from its board.

#include <functional>
#include <vector>

class QKeyEvent;
class QRect;
class QWidget;

namespace shell {

// Makes `control` a stop of the Tab key, marked while it has the focus, that runs `press` on Space or Enter (the
// numeric pad's too; a key held down presses once); an empty `press` is a click (`clickLikeTheMouse`). The press
// is the control's one press in the registry (press_registry.h), which a reader's press of a pressable picture
// runs too. A click gives the control the focus, as a reader's press does (`focusAsAClick`), except in a window of
// `boardKeepsFocus`. A later call for the same control replaces its press. `press` may destroy the control.
void takeKeyboardFocus(QWidget* control, std::function<void()> press);
bool takesKeyboardFocus(const QWidget* control);
// Takes `control` out of the Tab order again: a place on a board, which the board's cursor reaches
// (board_cursor.h) and which takes the focus on no click.
void leaveTabOrder(QWidget* control);

// For a window whose game reads its keys from its board (the falling blocks, the box puzzle, the worm, the maze
// chase): a click on one of its controls, or a reader's press, leaves the focus where it is, so that play goes on;
// Tab still reaches them. For the controls it has and those it is given later.
void boardKeepsFocus(QWidget* window);

// For a window whose game is played by keys: while `playTakes` says its game takes a key now, the key goes to the
// game wherever the focus is in the window the game is shown in (the launcher's strip, the game's own buttons and
// options), its press and its release, held down or not, as they would reach it with the focus on its board: to the
// window's focus proxy, or to the window itself where it has none. Tab and Backtab move the focus as always, and a
// key the game does not take acts where the focus is.
void letPlayTakeKeys(QWidget* window, std::function<bool(const QKeyEvent&)> playTakes);

// Whether a key now at `receiver` is only passing up from the control inside it that has the focus and did not take
// the key: a filter on `receiver` that acts on keys leaves such a key to where it arrived first.
bool keyPassingUp(const QWidget* receiver);

// Where play goes on in `window`: the controls, in the order they are tried, that take the focus when the control
// that has it goes grey or hidden (its own press greyed it, or the game's turn did), in place of the next control in
// Tab order, which may start the game over, leave it or open a table. The first of them that can take the focus
// takes it once the handler that greyed the control is done; while none can (the dealer draws, a box is open), the
// focus stays on the grey control, where Space and Enter press nothing, until one can, Tab moves it on, the control
// comes back or the game puts the focus elsewhere. A later call replaces the places.
void playGoesOn(QWidget* window, std::vector<QWidget*> places);
// Asked by the frame a window is shown in whenever the focus is to move on from inside `window`, as Qt asks it on
// Tab and when the control that has the focus goes grey or hidden: true when that control went grey or hidden in a
// window where play goes on somewhere (playGoesOn); the focus is then held for play to go on, and the frame leaves
// it where it is.
bool holdFocusForPlay(QWidget* window);

// The mark: a frame of black and white lines, so that it reads on dark and light pictures alike, drawn around the
// control that has the focus, outside it, so that it covers nothing the control draws (a held die's frame stays
// seen; at the edge of its window, where there is no outside, the lines lie over the control's edge), and following
// it; hidden while the focus is on no such control, and while the marks do not show. Null before a control first
// had the focus.
QWidget* focusMark();

// Whether the marks show now. As desktops show the focus: from the moment the keyboard moves the focus (Tab,
// Backtab, a shortcut, the arrows on a board, or the program moving it while a key was the last input) until a
// button of the mouse is pressed, so that a player who clicks sees no mark, whatever the click does to the focus.
bool focusMarksShow();
// An arrow key moved a board's cursor (board_cursor.h): the keyboard moved the focus, and the marks show.
void keysMovedFocus();

// A mark drawn as the focus mark is, for a place on a board rather than a control (board_cursor.h): a hidden child
// of `parent` that a reader leaves out, as it does the focus mark, and that takes no click; a press of the mouse
// hides it with the focus mark, and `place` is called to place it again when the marks come to show. Its owner
// places it with `focusMarkAround`: the rectangle it takes around `place`, the lines lying just outside its edges as
// the focus mark's do.
QWidget* makePlaceMark(QWidget* parent, std::function<void()> place);
QRect focusMarkAround(const QRect& place);

} // namespace shell
