// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window that owns the games' modal boxes. The program sets it to the launcher when it starts, so a game
// shows its boxes over the whole program without knowing the launcher window itself.

class QWidget;

namespace shell {

// The owner of modal boxes; nullptr before one is set or after it is gone.
QWidget* boxOwner();
// The owner of modal boxes, or `fallback` when there is none.
QWidget* boxOwner(QWidget* fallback);
// Sets the owner (nullptr clears it). The owner is watched: once destroyed it is no longer returned.
void setBoxOwner(QWidget* owner);

// Waits, the events running, until the program is in front again: a window of it the active one. Returns at once
// where one is, where there is no owner, and where the owner has never been active (the program started behind
// another, or runs where no window takes the focus). A box a game opens by itself, such as the table at the end of a
// game that ran on while the player was in another program or another copy of this one, waits here: shown at once it
// would take the focus, and the keys the player meant for the program he is in; it opens once he comes back. False when
// the owner went meanwhile (the program is closing).
bool waitUntilInFront();

} // namespace shell
