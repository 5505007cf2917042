// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_table.h"

#include <array>

namespace shell {
namespace {

const std::array<StripPage, 5> kPages = {{
    {"Action", "Action Game"},
    {"Card", "Card Game"},
    {"Puzzle", "Puzzle Game"},
    {"Chess", "Chess Game"},
    {"Help", "Help"},
}};

// The pyramid has a help topic of its own here (1011), so F1 in it opens its own page.
const std::array<GameRow, 13> kRows = {{
    {1, 1, "Gobble", "Gobble Game", "mnuGobble", "Gobble", game::Gobble, 1009, "frmGobble", "Gobble"},
    {1, 2, "Tumble", "Tumble Game", "mnuTumble", "Tumble", game::Tumble, 1009, "frmTumble", "Tumble"},
    {1, 3, "Worm", "Worm Game", "mnuWorm", "Worm", game::Worm, 1015, "frmVermes", "Worm"},
    {2, 1, "Solitaire", "Solitaire Game", "mnuSolitaire", "Solitaire", game::Solitaire, 1012, "frmSolitaireMain",
     "Solitaire"},
    {2, 2, "Quintet", "Quintet Game", "mnuQuintet", "Quintet", game::Quintet, 1016, "frmQuintetMain", "Quintet"},
    {2, 3, "Pyramid", "Pyramid Game", "mnuPyramid", "Pyramid", game::Pyramid, 1011, "frmPyramid", "Pyramid"},
    {2, 4, "Black Jack", "Black Jack", "mnuBlackJack", "BlackJack", game::BlackJack, 1004, "frmBJMain", "Black Jack"},
    {3, 1, "Box", "Box Game", "mnuBox", "Box", game::Box, 1005, "frmBox", "Box"},
    {3, 2, "PicPuzzle", "PicPuzzle Game", "mnuPicPuzzle", "PicPuzzle", game::PicPuzzle, 1010, "frmPicPuzzle",
     "Picture Puzzle"},
    {3, 3, "Gravity Blocks", "Gravity Blocks Game", "mnuGravity", "Gravity Blocks", game::Gravity, 1008,
     "frmGravityPuzzle", "Gravity Puzzle"},
    {4, 1, "Chess", "Chess Game", "mnuChess", "Chess", game::Chess, 1007, "frmChess3Offline", "Chess"},
    {4, 2, "Checkers", "Checkers Game", "mnuCheckers", "Checkers", game::Checkers, 1006, "frmCheckersMain", "Checkers"},
    {4, 3, "Stick", "Stick Game", "mnuStick", "Stick", game::Stick, 1013, "frmStickGame", "Splinto"},
}};

} // namespace

std::span<const StripPage> stripPages() {
    return kPages;
}
std::span<const GameRow> gameRows() {
    return kRows;
}

const std::vector<StripButton>& stripButtons() {
    static const std::vector<StripButton> buttons = [] {
        std::vector<StripButton> b;
        for (const GameRow& r : kRows)
            b.push_back({r.page, r.button, r.caption, r.tooltip, r.menuName, r.menuCaption, StripAction::Game});
        b.push_back({5, 1, "Contents", "Contents...", "mnuContents", "Contents...", StripAction::Contents});
        b.push_back(
            {5, 2, "Send Hiscore", "Send Your Hiscore", "mnuSendHiscore", "SendHiscore", StripAction::SendHiscore});
        return b;
    }();
    return buttons;
}

const GameRow* findGameRow(int page, int button) {
    for (const GameRow& r : kRows)
        if (r.page == page && r.button == button)
            return &r;
    return nullptr;
}

const GameRow* findGameRow(GameCode code) {
    for (const GameRow& r : kRows)
        if (r.code == code)
            return &r;
    return nullptr;
}

std::vector<QString> windowsOfGame(GameCode code) {
    switch (code) {
    case game::None:
        return {"frmBackGround"};
    case game::Tumble:
        return {"frmTumble",          "frmTumble_2Player", "frmTumbleGraphics",
                "frmTumbleInputTime", "frmTumbleHiScores", "frmNewHiscore"};
    case game::Worm:
        return {"frmVermes", "frmVermesHiscores", "frmVermesGameConfig"};
    case game::Solitaire:
        return {"frmSolitaireMain", "frmSolitaireSplash", "frmSolitaireHiscore"};
    case game::Gravity:
        return {"frmGravityPuzzle", "frmGravityGameOver", "frmGravityNewGame"};
    default:
        if (const GameRow* r = findGameRow(code))
            return {r->windowName};
        return {};
    }
}

} // namespace shell
