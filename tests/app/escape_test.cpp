// SPDX-License-Identifier: GPL-3.0-or-later
// Esc closes every box the program shows as its Cancel would: the box goes, and nothing it offers is done (nothing
// chosen, saved, entered or sent). A box without Cancel closes as its only way out does, acting on nothing.

#include "games/blackjack/frm_bj_insur.h"
#include "games/dice_game/dice_game_score_table.h"
#include "games/falling_blocks/falling_blocks_score_table.h"
#include "games/gravity_blocks/frm_gravity_game_over.h"
#include "games/gravity_blocks/frm_gravity_new_game.h"
#include "games/maze_chase/maze_chase_score_table.h"
#include "games/worm/frm_vermes_game_config.h"
#include "games/worm/worm_score_table.h"
#include "scores/frm_new_hiscore.h"
#include "scores/frm_send_hiscore.h"
#include "scores/hiscore_table.h"
#include "scores/mail/mail_password_keeper.h"
#include "scores/mail/mail_settings.h"
#include "scores/mail/mail_settings_dialog.h"
#include "shell/frm_about.h"

#include "platform/atomic_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/wave_player.h"
#include "tests/support/child.h"
#include "tests/support/recording_sound.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A keyring that keeps nothing: the mail settings ask it nothing while they are only shown.
class NoVault : public scores::PasswordVault {
public:
    void read(std::function<void(bool, const QString&)> done) override { done(false, {}); }
    void write(const QString&, std::function<void(bool)> done) override { done(true); }
    void remove(std::function<void(bool)> done) override { done(true); }
};

// Esc as a player presses it: at the control that has the focus in the box, or at the box itself.
void pressEscape(QWidget* box) {
    QWidget* focus = box->focusWidget();
    QTest::keyClick(focus && focus->window() == box ? focus : box, Qt::Key_Escape);
}

// Presses Esc in the modal box that the call opens, once it is up. A box Esc left open is closed afterwards (so the
// test goes on) and reported.
void escapeTheModalBox(bool& leftOpen) {
    QTimer::singleShot(0, [&leftOpen] {
        QPointer<QWidget> box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr) << "no modal box came up";
        pressEscape(box);
        QTimer::singleShot(0, [box, &leftOpen] {
            if (box && box->isVisible()) {
                leftOpen = true;
                if (auto* dialog = qobject_cast<QDialog*>(box.data()))
                    dialog->reject();
                else
                    box->close();
            }
        });
    });
}

struct ShownBox {
    const char* what;
    // Makes the box as the program shows it (not yet shown).
    std::function<QDialog*()> make;
    // What Esc must have left undone, checked after it; may be empty.
    std::function<void()> nothingDone;
};

} // namespace

// The boxes a window shows and keeps: Esc hides each, rejected as Cancel rejects it.
TEST(Escape, ClosesEveryBoxAsCancelWould) {
    fs::remove_all(platform::ProgramFolder::dataRoot());
    std::vector<std::string> sounds;
    test_support::RecordingSound::install(&sounds);
    scores::MailPasswordKeeper keeper{std::make_unique<NoVault>()};
    QTemporaryDir dir;
    const fs::path wormSettings = fs::path(dir.path().toStdString()) / "Verme.ini";
    const std::string wormText = "[Matriz]\r\nDimensao_Matriz_X=30\r\nDimensao_Matriz_Y=20\r\nNivel=3\r\n";
    ASSERT_TRUE(platform::writeFileAtomically(wormSettings, wormText));
    const scores::MailSettings mail = scores::loadMailSettings();
    const auto table = [](const scores::ScoreTableInfo& info) {
        return [&info] { return new scores::HiscoreTable(info, scores::defaultEntries(info), nullptr); };
    };

    const ShownBox boxes[] = {
        {"the falling blocks' score table", table(falling_blocks::kScoreTable), {}},
        {"the worm's score table (with a close box)", table(worm::kScoreTable), {}},
        {"the maze chase's score table", table(maze_chase::kScoreTable), {}},
        {"the dice game's score table", table(dice_game::kScoreTable), {}},
        {"the score mail", [&keeper] { return new scores::frmSendHiScore(nullptr, &keeper); },
         [] { EXPECT_FALSE(fs::exists(platform::ProgramFolder::dataRoot())); }},
        {"the mail settings, a box changed",
         [&keeper] {
             auto* d = new scores::MailSettingsDialog(keeper, nullptr);
             test_support::child<QLineEdit>(d, "server")->setText("changed.example.org");
             return d;
         },
         [&mail] { EXPECT_EQ(scores::loadMailSettings().server, mail.server); }},
        {"the about box", [] { return new shell::frmAbout(nullptr); }, {}},
        {"Black Jack's insurance question", [] { return new blackjack::frmBJInsur(nullptr); }, {}},
        {"Gravity Blocks' new game",
         [] { return new gravity_blocks::frmGravityNewGame(gravity_blocks::kDefaultSettings, nullptr); },
         {}},
        {"Gravity Blocks' summary",
         [] {
             return new gravity_blocks::frmGravityGameOver(gravity_blocks::GameSummary{150, 120, 30, 2, 4}, nullptr);
         },
         {}},
    };
    for (const ShownBox& b : boxes) {
        SCOPED_TRACE(b.what);
        const std::unique_ptr<QDialog> box(b.make());
        box->show();
        QApplication::setActiveWindow(box.get());
        pressEscape(box.get());
        EXPECT_FALSE(box->isVisible()) << "Esc left the box open";
        EXPECT_EQ(box->result(), QDialog::Rejected);
        if (b.nothingDone)
            b.nothingDone();
    }

    // The worm's settings stay beside the game and go when closed: Esc closes them and saves nothing.
    QPointer<worm::frmVermesGameConfig> config = new worm::frmVermesGameConfig(wormSettings, nullptr);
    config->show();
    QApplication::setActiveWindow(config);
    test_support::child<QLineEdit>(config, "txtHorzSize")->setText("40");
    pressEscape(config);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(config.isNull()) << "Esc left the worm's settings open";
    std::string kept;
    ASSERT_TRUE(platform::readWholeFile(wormSettings, kept));
    EXPECT_EQ(kept, wormText);
    platform::WavePlayer::instance().setBackend(nullptr);
}

// The boxes that wait for their answer: Esc gives the answer Cancel gives, or where there is none, the one that does
// nothing (No; the only button).
TEST(Escape, AnswersEveryWaitingBoxAsCancelWould) {
    platform::QtPrompts boxes;
    const struct {
        const char* what;
        int style;
        int answer;
    } messages[] = {
        {"OK alone", platform::kOkOnly, platform::kOk},
        {"OK and Cancel", platform::kOkCancel, platform::kCancel},
        {"Yes and No", platform::kYesNo, platform::kNo},
        {"Yes and No, No the default", platform::kYesNo | platform::kDefaultButton2, platform::kNo},
        {"Retry and Cancel", platform::kRetryCancel, platform::kCancel},
    };
    for (const auto& m : messages) {
        SCOPED_TRACE(m.what);
        bool leftOpen = false;
        escapeTheModalBox(leftOpen);
        EXPECT_EQ(boxes.message(nullptr, "A question", m.style, "Quorrel"), m.answer);
        EXPECT_FALSE(leftOpen) << "Esc left the message box open";
    }
    {
        SCOPED_TRACE("the input box");
        bool leftOpen = false;
        escapeTheModalBox(leftOpen);
        EXPECT_EQ(boxes.input(nullptr, "Your name?", "Quorrel", "Ann"), std::nullopt);
        EXPECT_FALSE(leftOpen);
    }
    {
        SCOPED_TRACE("the name box of a new high score");
        bool leftOpen = false;
        escapeTheModalBox(leftOpen);
        EXPECT_EQ(scores::frmNewHiscore::ask(nullptr), std::nullopt); // no name: the score is not entered
        EXPECT_FALSE(leftOpen);
    }
    {
        SCOPED_TRACE("the mail password");
        bool leftOpen = false;
        escapeTheModalBox(leftOpen);
        EXPECT_EQ(scores::askMailPassword(nullptr), std::nullopt);
        EXPECT_FALSE(leftOpen);
    }
}
