// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The solitaire table as a screen reader meets it: the window's accessible interface, which lists the table's
// places (`frmSolitaireMain::Place`) as buttons after the window's own controls.

namespace solitaire {

// Makes the reader meet every solitaire window this way; called once by the window.
void installTableReader();

} // namespace solitaire
