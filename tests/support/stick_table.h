// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stick window as the reader tests open it: shown, the same way every time (its generator seeded afresh and the
// wins of the session cleared), and set for two players at one computer by a reader's toggle of its option, so that
// a reader plays both sides. Its tests link the stick game's window library.

#include "games/stick_game/frm_stick_game.h"

#include "platform/random.h"
#include "tests/support/reader.h"

#include <QAccessible>

#include <memory>

namespace test_support {

inline std::unique_ptr<stick::frmStickGame> openStickTableForTwo() {
    // The window keeps pointers to both, so they outlive it.
    static platform::Random rng;
    static stick::StickWins wins;
    rng.seed(3);
    wins = {};
    auto w = std::make_unique<stick::frmStickGame>(&rng, &wins);
    w->show();
    readerToggles(Reader(w.get()).find(QAccessible::RadioButton, "Player Vs Player"));
    return w;
}

} // namespace test_support
