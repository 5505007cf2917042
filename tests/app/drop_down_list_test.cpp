// SPDX-License-Identifier: GPL-3.0-or-later
// Every drop-down list of the program's windows, found in each window rather than named, so that a list added
// later is held to the same.

#include "games/gravity_blocks/frm_gravity_new_game.h"
#include "games/picture_puzzle/frm_pic_puzzle.h"
#include "games/worm/frm_vermes_game_config.h"

#include "scores/frm_send_hiscore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

// A choice made with the keys leaves the focus on the list, never on its hidden drop-down, where the next keys
// would be lost: in the active window, and in one that is not (no window manager, a window inside the launcher).
TEST(DropDownLists, AChoiceLeavesTheFocusOnTheListNotOnItsHiddenDropDown) {
    QTemporaryDir dir;
    const struct {
        const char* window;
        std::function<std::unique_ptr<QWidget>()> make;
    } windows[] = {
        {"picture puzzle", [] { return std::make_unique<picture_puzzle::frmPicPuzzle>(); }},
        {"worm settings",
         [&dir] {
             return std::make_unique<worm::frmVermesGameConfig>(std::filesystem::path(dir.path().toStdString()) /
                                                                "Vermes.ini");
         }},
        {"gravity blocks' new game",
         [] { return std::make_unique<gravity_blocks::frmGravityNewGame>(gravity_blocks::Settings{}, nullptr); }},
        {"score mail", [] { return std::make_unique<scores::frmSendHiScore>(); }},
    };
    for (const auto& c : windows) {
        for (const bool active : {false, true}) {
            SCOPED_TRACE(std::string(c.window) + (active ? ", active" : ", not active"));
            const std::unique_ptr<QWidget> w = c.make();
            w->show();
            QApplication::setActiveWindow(active ? w.get() : nullptr);
            const QList<QComboBox*> lists = w->findChildren<QComboBox*>();
            ASSERT_FALSE(lists.isEmpty());
            for (QComboBox* list : lists) {
                SCOPED_TRACE(list->objectName().toStdString());
                list->setEnabled(true); // as ticking its row does for a score mail's country
                const int before = list->currentIndex();
                list->setFocus();
                list->showPopup();
                ASSERT_TRUE(list->view()->isVisible());
                QTest::keyClick(list->view(), before + 1 < list->count() ? Qt::Key_Down : Qt::Key_Up);
                QTest::keyClick(list->view(), Qt::Key_Return);
                EXPECT_FALSE(list->view()->isVisible());
                EXPECT_NE(list->currentIndex(), before) << "the choice was made";
                EXPECT_NE(QApplication::focusWidget(), list->view());
                EXPECT_EQ(w->focusWidget(), list);
                if (active) {
                    EXPECT_EQ(QApplication::focusWidget(), list);
                }
            }
        }
    }
    QApplication::setActiveWindow(nullptr);
}

} // namespace
