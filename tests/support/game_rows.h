// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rows for a launcher under test: a game's own row with the window the test makes, and stand-ins for the other
// games a test starts to make the launcher close the game's windows (they open a placeholder window).

#include "shell/game_info.h"
#include "tests/support/placeholder_window.h"

#include <functional>
#include <utility>

namespace test_support {

// `row` opening the window `make` makes instead of its own.
inline shell::GameInfo opening(shell::GameInfo row, std::function<QWidget*()> make) {
    row.open = [make = std::move(make)](shell::GameHost&) { return make(); };
    return row;
}

// A game at `page` and `button` with its menu item, opening a placeholder window.
inline shell::GameInfo otherGame(shell::GameCode code, int page, int button, const QString& menuName) {
    return shell::GameInfo{
        .code = code,
        .page = page,
        .button = button,
        .caption = menuName,
        .tooltip = menuName,
        .menuName = menuName,
        .menuCaption = menuName,
        .helpContext = 1001,
        .windowName = "frm" + menuName,
        .windowCaption = menuName,
        .open = [menuName](shell::GameHost&) { return placeholderWindow("frm" + menuName, menuName); }};
}

} // namespace test_support
