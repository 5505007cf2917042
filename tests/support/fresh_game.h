// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game's window opened in the launcher afresh, the same way each time, for the tests that open a game twice and
// compare the two (a click against a reader's press or a key): the program's generator seeded (and the solitaire
// table's own), every timer of the window stopped so that nothing moves but what the test does, and the window
// that holds it active, as the player's is, so that the focus moves and a reader is told where.

#include "games/solitaire/frm_solitaire_main.h"
#include "shell/frm_main.h"
#include "shell/game_info.h"

#include "platform/game_timer.h"
#include "platform/random.h"
#include "tests/support/event_loop.h"

#include <QApplication>
#include <QTimer>

namespace test_support {

// The game of `row` opened afresh in `launcher`; nullptr when its window did not open.
inline QWidget* openGameAfresh(frmMain& launcher, const shell::GameInfo& row) {
    platform::programRandom().seed(20261215);
    launcher.LaunchGame(row.page, row.button);
    runPosted();
    QWidget* window = launcher.findWindow(row.windowName);
    if (!window)
        return nullptr;
    if (auto* solitaire = qobject_cast<solitaire::frmSolitaireMain*>(window))
        solitaire->random.seed(20261215);
    for (platform::GameTimer* t : window->findChildren<platform::GameTimer*>())
        t->setEnabled(false);
    for (QTimer* t : window->findChildren<QTimer*>())
        t->stop();
    // What the window system answers to the new window (its activation and focus).
    QApplication::setActiveWindow(window->window());
    QApplication::processEvents();
    return window;
}

} // namespace test_support
