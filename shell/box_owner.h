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

} // namespace shell
