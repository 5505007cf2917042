// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An option button's choice, however it is made: a click, a key, a screen reader's toggle action (which changes
// the state without a click) or code that selects it.

#include <functional>

class QAbstractButton;
class QObject;

namespace shell {

// Runs `chosen` when `option` becomes selected, by any means, and when it is clicked while it is selected
// already (a click on a selected option counts as choosing it again). The connection lives as long as `context`.
// A selection's handler runs as onToggled's does; a click's at once.
void onOptionChosen(QAbstractButton* option, QObject* context, std::function<void()> chosen);

// Runs `changed` with the new state when a check box or option is checked or unchecked, by any means. It runs from
// the event loop once the button has finished changing: a handler may show a modal box, the window (and the button
// with it) may be closed while the box is open, and a button still touches itself after it reports its change.
// Nothing runs when `context` is gone by then. An option button that is not exclusive among its neighbours (its
// window selects it) still reads as an option button to a screen reader.
void onToggled(QAbstractButton* button, QObject* context, std::function<void(bool on)> changed);

} // namespace shell
