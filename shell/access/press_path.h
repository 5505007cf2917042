// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way a press through the accessibility interface acts, and the click it stands for. Every press a reader
// gives (a pressable picture, a picture button, a place on a board, Qt's own buttons, a check box's or an option's
// toggle) acts through `pressForReader`, and so only where a click of the mouse could act.

#include <functional>

class QWidget;

namespace shell {

// Whether a click of the mouse could reach `control` now: it is enabled, not hidden in its window, and its window
// is shown and not one that a modal box blocks.
bool clickCouldReach(const QWidget* control);

// A reader's press on `control`, the one way every press through the accessibility interface acts. It runs from
// the event loop, as Qt's own buttons press, so that a box the press opens does not hold up the reader's call;
// there, and already when it is asked, it acts only if a click could reach `control`: the focus moves as a click
// moves it, then `act` runs. `act` may destroy the control.
void pressForReader(QWidget* control, std::function<void()> act);

// A reader's other actions on a widget's interface (Qt's set-focus action, which a screen reader's request for the
// focus runs, among them), through `base`, the action of Qt's own interface: they run only where a click could
// reach `control`. Behind a modal box a reader's request for the focus would move the window's focus, which the
// window then gives back when the box closes: the mouse cannot do that.
void otherActionForReader(QWidget* control, const std::function<void()>& base);

// Moves the focus as a click of the mouse on `widget` moves it: to the first enabled widget from there up that
// takes focus on a click, stopping at the window or at a widget that has the focus already.
void focusAsAClick(QWidget* widget);

// A click of the left mouse button at the widget's centre, as the mouse gives it: the focus moves
// (`focusAsAClick`), then the press and the release are sent to the widget. The press may close the window: the
// release is then not sent.
void clickLikeTheMouse(QWidget* widget);

} // namespace shell
