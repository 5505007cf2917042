// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The solitaire window as the reader tests open it: shown and dealt, the same deal every run (a fixed seed, the
// start-up tick called at once rather than waited for), with its score table left out. Its tests link the solitaire
// window library.

#include "games/solitaire/frm_solitaire_main.h"

#include <memory>
#include <optional>

namespace test_support {

inline std::unique_ptr<solitaire::frmSolitaireMain> openSolitaireTable() {
    auto w = std::make_unique<solitaire::frmSolitaireMain>();
    w->showScoreTable = [](std::optional<scores::NewScore>) {};
    w->random.seed(20261215);
    w->show();
    w->tmrEffect_Timer(); // the first deal
    return w;
}

} // namespace test_support
