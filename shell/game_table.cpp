// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_table.h"

#include <algorithm>
#include <array>

namespace shell {
namespace {

// The five strip pages in order; the fifth is the Help page, whose two buttons the constructor
// appends after the game rows.
const std::array<StripPage, 5> kPages = {{
    {"Action", "Action Game", "ActionGame", "Action"},
    {"Card", "Card Game", "CardGame", " Cards"},
    {"Puzzle", "Puzzle Game", "mnuPuzzleGame", "Puzzle"},
    {"Chess", "Chess Game", "ChessGame", "Chess"},
    {"Help", "Help", "Help", "Help"},
}};

} // namespace

std::span<const StripPage> stripPages() {
    return kPages;
}

GameTable::GameTable(std::vector<GameInfo> games) : games_(std::move(games)) {
    // Orders rows by page, then by button; the sort is stable, so two rows with the same page and
    // button keep the order they were given in, and find(page, button) then returns the earlier
    // one.
    std::stable_sort(games_.begin(), games_.end(), [](const GameInfo& a, const GameInfo& b) {
        return a.page != b.page ? a.page < b.page : a.button < b.button;
    });
    // The buttons hold pointers into games_, taken only after the sort, since sorting moves the
    // rows.
    for (const GameInfo& g : games_)
        buttons_.push_back({g.page, g.button, g.caption, g.tooltip, g.menuName, g.menuCaption, StripAction::Game, &g});
    buttons_.push_back({5, 1, "Contents", "Contents...", "mnuContents", "Contents...", StripAction::Contents, nullptr});
    buttons_.push_back({5, 2, "Send Hiscore", "Send Your Hiscore", "mnuSendHiscore", "SendHiscore",
                        StripAction::SendHiscore, nullptr});
}

const GameInfo* GameTable::find(int page, int button) const {
    for (const GameInfo& g : games_)
        if (g.page == page && g.button == button)
            return &g;
    return nullptr;
}

const GameInfo* GameTable::find(GameCode code) const {
    for (const GameInfo& g : games_)
        if (g.code == code)
            return &g;
    return nullptr;
}

std::vector<QString> GameTable::windowsOf(GameCode code) const {
    // Code 0 means no game is running, so the background window is the one to close.
    if (code == 0)
        return {"frmBackGround"};
    const GameInfo* g = find(code);
    if (!g)
        return {};
    std::vector<QString> names{g->windowName};
    names.insert(names.end(), g->extraWindows.begin(), g->extraWindows.end());
    return names;
}

} // namespace shell
