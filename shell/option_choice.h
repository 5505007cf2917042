#pragma once
// An option button's choice, however it is made: a click, a key, a screen reader's toggle action (which changes
// the state without a click) or code that selects it.

#include <functional>

class QAbstractButton;
class QObject;

namespace shell {

// Runs `chosen` when `option` becomes selected, by any means, and when it is clicked while it is selected
// already (a click on a selected option counts as choosing it again). The connection lives as long as `context`.
void onOptionChosen(QAbstractButton* option, QObject* context, std::function<void()> chosen);

} // namespace shell
