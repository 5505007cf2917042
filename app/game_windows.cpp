// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_windows.h"

#include "games/blackjack/frm_bj_main.h"
#include "games/box_puzzle/frm_box.h"
#include "games/checkers/frm_checkers_main.h"
#include "games/chess/frm_chess3_offline.h"
#include "games/dice_game/frm_quintet_main.h"
#include "games/falling_blocks/frm_tumble.h"
#include "games/gravity_blocks/frm_gravity_puzzle.h"
#include "games/maze_chase/frm_gobble.h"
#include "games/picture_puzzle/frm_pic_puzzle.h"
#include "games/pyramid/frm_pyramid.h"
#include "games/solitaire/frm_solitaire_main.h"
#include "games/stick_game/frm_stick_game.h"
#include "games/worm/frm_vermes.h"
#include "shell/frm_main.h"

void app::fillGameTable(frmMain& launcher) {
    launcher.setGameWindow(shell::game::Tumble, [] { return new falling_blocks::frmTumble; });
    launcher.setGameWindow(shell::game::Quintet, [] { return new dice_game::frmQuintetMain; });
    launcher.setGameWindow(shell::game::Stick, [] { return new stick::frmStickGame; });
    launcher.setGameWindow(shell::game::Gravity, [] { return new gravity_blocks::frmGravityPuzzle; });
    launcher.setGameWindow(shell::game::Box, [] { return new box_puzzle::frmBox; });
    launcher.setGameWindow(shell::game::Worm, [] { return new worm::frmVermes; });
    launcher.setGameWindow(shell::game::BlackJack, [] { return new blackjack::frmBJMain; });
    launcher.setGameWindow(shell::game::Pyramid, [] { return new pyramid::frmPyramid; });
    launcher.setGameWindow(shell::game::PicPuzzle, [] { return new picture_puzzle::frmPicPuzzle; });
    launcher.setGameWindow(shell::game::Gobble, [] { return new maze_chase::frmGobble; });
    launcher.setGameWindow(shell::game::Checkers, [] { return new checkers::frmCheckersMain; });
    launcher.setGameWindow(shell::game::Solitaire, [] { return new solitaire::frmSolitaireMain; });
    launcher.setGameWindow(shell::game::Chess, [] { return new chess::frmChess3Offline; });
}
