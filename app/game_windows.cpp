// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_windows.h"

#include "games/blackjack/blackjack_info.h"
#include "games/box_puzzle/box_puzzle_info.h"
#include "games/checkers/checkers_info.h"
#include "games/chess/chess_info.h"
#include "games/dice_game/dice_game_info.h"
#include "games/falling_blocks/falling_blocks_info.h"
#include "games/gravity_blocks/gravity_blocks_info.h"
#include "games/maze_chase/maze_chase_info.h"
#include "games/picture_puzzle/picture_puzzle_info.h"
#include "games/pyramid/pyramid_info.h"
#include "games/solitaire/solitaire_info.h"
#include "games/stick_game/stick_game_info.h"
#include "games/worm/worm_info.h"

// Builds a new vector on each call, one row per game from that game's own gameInfo(), thirteen in
// all; the order of this list is the order every caller gets, so moving an entry moves that game's
// place.
std::vector<shell::GameInfo> app::games() {
    return {
        maze_chase::gameInfo(),     falling_blocks::gameInfo(), worm::gameInfo(),      solitaire::gameInfo(),
        dice_game::gameInfo(),      pyramid::gameInfo(),        blackjack::gameInfo(), box_puzzle::gameInfo(),
        picture_puzzle::gameInfo(), gravity_blocks::gameInfo(), chess::gameInfo(),     checkers::gameInfo(),
        stick::gameInfo(),
    };
}
