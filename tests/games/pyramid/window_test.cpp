// SPDX-License-Identifier: GPL-3.0-or-later
// The pyramid window on the offscreen platform: its load and settings file, the mouse, the buttons and options,
// the win and the unload.

#include "layouts.h"

#include "games/pyramid/frm_pyramid.h"
#include "games/pyramid/pyramid_settings.h"

#include "platform/atomic_file.h"
#include "platform/file_lock.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/wave_player.h"
#include "tests/support/child.h"
#include "tests/support/close_during_box.h"
#include "tests/support/event_loop.h"
#include "tests/support/other_copy_lock.h"
#include "tests/support/recording_sound.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sys/resource.h>

using namespace pyramid;
using test_support::child;
namespace fs = std::filesystem;

namespace {

class PyramidWindow : public testing::Test {
protected:
    PyramidWindow() {
        test_support::RecordingSound::install(&sounds);
        file = platform::ProgramFolder::locateForWrite(kSettingsFile);
        fs::remove(file);
    }
    ~PyramidWindow() override { platform::WavePlayer::instance().setBackend(nullptr); }

    // Whether another copy of the program runs, as the test says.
    std::function<bool()> otherCopyRuns() {
        return [this] { return otherCopy; };
    }

    std::unique_ptr<frmPyramid> open(std::uint64_t seed = 3) {
        rng = std::make_unique<platform::Random>(seed);
        auto w = std::make_unique<frmPyramid>(otherCopyRuns(), *rng);
        w->show();
        return w;
    }
    void writeFile(const std::string& text) { ASSERT_TRUE(platform::writeFileAtomically(file, text)); }
    std::string ini(const char* key) { return platform::readIniString(file, "Pyramid", key, "<none>"); }
    static QPoint centreIn(QWidget* from, QWidget* to) {
        return to->mapTo(to->window(), to->rect().center()) - from->mapTo(from->window(), QPoint(0, 0));
    }
    // A drag from one box to another: the press, a move and the release all go to the box the drag started on.
    static void drag(CardBox* from, QWidget* to) {
        QTest::mousePress(from, Qt::LeftButton, {}, from->rect().center());
        QTest::mouseMove(from, centreIn(from, to));
        QTest::mouseRelease(from, Qt::LeftButton, {}, centreIn(from, to));
    }
    static void click(QWidget* w, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(w, b, {}, w->rect().center());
    }
    // The card box named `name`: "picCard0" to "picCard27" in the pyramid, "picPack" the stock, "picShown0" the
    // waste's top card.
    static CardBox* box(const QWidget* w, const QString& name) { return child<CardBox>(w, name); }
    static QString counter(const QWidget* w, const char* name) { return child<QLabel>(w, name)->text(); }

    bool otherCopy = false;
    platform::ScopedPrompts prompts;
    std::vector<std::string> sounds;
    std::unique_ptr<platform::Random> rng;
    fs::path file;
};

} // namespace

TEST_F(PyramidWindow, FirstLoadWritesTheDefaultsAndDealsGameOne) {
    auto w = open();
    EXPECT_EQ(w->objectName(), "frmPyramid");
    EXPECT_EQ(w->windowTitle(), "Pyramid - Game:1");
    EXPECT_EQ(ini("Cardback"), "58");
    EXPECT_EQ(ini("Sound"), "True");
    EXPECT_EQ(ini("19-28"), "0");
    EXPECT_FALSE(child<QCheckBox>(w.get(), "chkShowCards")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(w.get(), "optThree")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(w.get(), "chkDisplayScore")->isChecked());
    for (int p = 0; p < 21; ++p)
        EXPECT_EQ(box(w.get(), QString("picCard%1").arg(p))->picture(), (Picture{Picture::Back, 58})) << p;
    EXPECT_EQ(box(w.get(), "picPack")->picture(), (Picture{Picture::Back, w->game().settings().cardBack}));
    EXPECT_EQ(counter(w.get(), "lblCardNum"), "28");
    EXPECT_EQ(counter(w.get(), "lblFrom"), "21");
    EXPECT_EQ(counter(w.get(), "lblHand"), "3");
    EXPECT_TRUE(box(w.get(), "picShown0")->isVisible());
    EXPECT_EQ(sounds, std::vector<std::string>{"Shuffle.wav"});
    EXPECT_TRUE(prompts.script.asked.empty());
}

TEST_F(PyramidWindow, StoredValuesAreReadBackWithinRangeAndTheFileIsLeftUntilClosing) {
    const std::string text = "[Pyramid]\r\nShow Cards=maybe\r\nTake=2\r\nCardback=70\r\nGame=x\r\nWins=4\r\n";
    writeFile(text);
    auto w = open();
    ASSERT_EQ(prompts.script.asked.size(), 1u); // the unreadable value is named, and the game goes on
    EXPECT_TRUE(prompts.script.asked[0].text.contains("Show Cards=maybe"));
    EXPECT_FALSE(child<QCheckBox>(w.get(), "chkShowCards")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(w.get(), "optThree")->isChecked());
    EXPECT_EQ(box(w.get(), "picCard0")->picture(), (Picture{Picture::Back, 54}));
    EXPECT_EQ(w->windowTitle(), "Pyramid - Game:2");
    EXPECT_EQ(counter(w.get(), "lblWins"), "4");
    std::string now;
    platform::readWholeFile(file, now);
    EXPECT_EQ(now, text);

    // The close writes the game dealt and the keys the file lacks; the values the player left out of range stay as
    // he wrote them, for him to mend.
    ASSERT_EQ(w->game().settings().cardBack, 54);
    w->close();
    platform::readWholeFile(file, now);
    EXPECT_EQ(now, "[Pyramid]\r\nShow Cards=maybe\r\nTake=2\r\nCardback=70\r\nGame=2\r\nWins=4\r\n"
                   "Random Deck=False\r\nSound=True\r\n1-3=0\r\n4-9=0\r\n10-18=0\r\n19-28=0\r\n");
}

// A settings file an editor saved with a byte-order mark and its own line ends opens with the player's counts, and
// the close changes the lines of what changed alone: the game dealt, and the back the deal chose. (It opened as
// game 1 with every count 0 and wrote a second [Pyramid] section at the close.)
TEST_F(PyramidWindow, AFileWithAMarkOpensWithItsCountsAndClosesInItsOwnSection) {
    for (const char* end : {"\r\n", "\r", "\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        std::string text = "\xEF\xBB\xBF";
        for (const char* line : {"[Pyramid]", "Show Cards=False", "Take=3", "Cardback=54", "Random Deck=False",
                                 "Game=100", "Sound=True", "Wins=7", "1-3=1", "4-9=2", "10-18=0", "19-28=3"})
            text += std::string(line) + end;
        writeFile(text);
        auto w = open();
        EXPECT_TRUE(prompts.script.asked.empty());
        EXPECT_EQ(w->windowTitle(), "Pyramid - Game:101");
        EXPECT_EQ(counter(w.get(), "lblWins"), "7");
        const int back = w->game().settings().cardBack;
        w->close();
        std::string expected = text;
        expected.replace(expected.find("Game=100"), 8, "Game=101");
        if (back != 54)
            expected.replace(expected.find("Cardback=54"), 11, "Cardback=" + std::to_string(back));
        std::string now;
        platform::readWholeFile(file, now);
        EXPECT_EQ(now, expected);
    }
}

TEST_F(PyramidWindow, HoldingACoveredCardShowsItsFaceUntilTheRelease) {
    auto w = open();
    CardBox* covered = box(w.get(), "picCard3");
    QTest::mousePress(covered, Qt::LeftButton, {}, covered->rect().center());
    EXPECT_EQ(covered->picture(), (Picture{Picture::Face, w->game().card(3)}));
    QTest::mouseRelease(covered, Qt::LeftButton, {}, covered->rect().center());
    EXPECT_EQ(covered->picture(), (Picture{Picture::Back, w->game().settings().cardBack}));

    child<QCheckBox>(w.get(), "chkShowCards")->click();
    test_support::runPosted();
    EXPECT_EQ(covered->picture().kind, Picture::Face);
    QTest::mousePress(covered, Qt::LeftButton, {}, covered->rect().center());
    QTest::mouseRelease(covered, Qt::LeftButton, {}, covered->rect().center());
    EXPECT_EQ(covered->picture().kind, Picture::Face);
    EXPECT_FALSE(w->game().played());
}

TEST_F(PyramidWindow, DraggingPairsAndClickingRemovesAKing) {
    auto w = open();
    child<QRadioButton>(w.get(), "optOne")->click();
    test_support::runPosted();
    w->game().arrange(pyramid_test::solvableDeck());
    w->sync();
    // 21 K, 22 A, 23 Q, 24 2, 25 J: a drop on a card that does not pair, then on its partner.
    drag(box(w.get(), "picCard22"), box(w.get(), "picCard24"));
    EXPECT_TRUE(box(w.get(), "picCard22")->isVisible());
    EXPECT_TRUE(w->game().played());
    EXPECT_FALSE(child(w.get(), "dragOutline")->isVisible());
    drag(box(w.get(), "picCard22"), box(w.get(), "picCard23"));
    EXPECT_FALSE(box(w.get(), "picCard22")->isVisible());
    EXPECT_FALSE(box(w.get(), "picCard23")->isVisible());
    EXPECT_EQ(box(w.get(), "picCard16")->picture(), (Picture{Picture::Face, w->game().card(16)})); // freed
    EXPECT_EQ(counter(w.get(), "lblCardNum"), "26");
    EXPECT_EQ(counter(w.get(), "lblHand"), "1"); // the empty waste was filled at once

    click(box(w.get(), "picCard21")); // a click on a free King
    EXPECT_FALSE(box(w.get(), "picCard21")->isVisible());
    EXPECT_TRUE(box(w.get(), "picCard15")->isVisible());
    EXPECT_EQ(counter(w.get(), "lblCardNum"), "25");

    // A drop on the window's ground or the stock does nothing.
    drag(box(w.get(), "picCard24"), box(w.get(), "picPack"));
    EXPECT_TRUE(box(w.get(), "picCard24")->isVisible());
}

TEST_F(PyramidWindow, TheWasteCardPairsByDragAndByTheRightButton) {
    auto w = open();
    child<QRadioButton>(w.get(), "optOne")->click();
    test_support::runPosted();
    w->game().arrange(pyramid_test::solvableDeck());
    w->sync();
    // The stock's next card is the Ace of hearts; the Queen of diamonds lies free at 23.
    click(box(w.get(), "picPack"));
    ASSERT_EQ(box(w.get(), "picShown0")->picture(), (Picture{Picture::Face, pyramid_test::code(1, 2)}));
    sounds.clear();
    drag(box(w.get(), "picShown0"), box(w.get(), "picCard23"));
    EXPECT_FALSE(box(w.get(), "picCard23")->isVisible());
    EXPECT_EQ(sounds, std::vector<std::string>{"Turn.wav"});
    EXPECT_EQ(counter(w.get(), "lblCardNum"), "27");

    // Turn on to the Jack of hearts and pair it with the free 2 of diamonds by the right button.
    for (int turns = 0;
         turns < 100 && box(w.get(), "picShown0")->picture() != Picture{Picture::Face, pyramid_test::code(11, 2)};
         ++turns)
        click(box(w.get(), "picPack"));
    ASSERT_EQ(box(w.get(), "picShown0")->picture(), (Picture{Picture::Face, pyramid_test::code(11, 2)}));
    QTest::mousePress(box(w.get(), "picCard24"), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_FALSE(box(w.get(), "picCard24")->isVisible());
}

TEST_F(PyramidWindow, StockTurnsByClickAndByTheRightButtonOnTheGround) {
    auto w = open();
    sounds.clear();
    click(box(w.get(), "picPack"));
    EXPECT_EQ(counter(w.get(), "lblFrom"), "18");
    EXPECT_EQ(counter(w.get(), "lblHand"), "6");
    QTest::mousePress(w.get(), Qt::RightButton, {}, QPoint(650, 20));
    EXPECT_EQ(counter(w.get(), "lblFrom"), "15");
    // Not on a picture: the options frame is no ground.
    QTest::mousePress(child(w.get(), "fraScore"), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(counter(w.get(), "lblFrom"), "15");
    EXPECT_EQ(sounds, (std::vector<std::string>{"Deal.wav", "Deal.wav"}));
    EXPECT_FALSE(w->game().played());

    child<QRadioButton>(w.get(), "optOne")->click();
    test_support::runPosted();
    click(box(w.get(), "picPack"));
    EXPECT_EQ(counter(w.get(), "lblFrom"), "14");
    EXPECT_EQ(ini("Take"), "3"); // options are written when the window closes
}

TEST_F(PyramidWindow, ButtonsResetTheScoresAndChangeTheBack) {
    writeFile("[Pyramid]\nGame=40\nWins=3\n4-9=2\nCardback=64\n");
    auto w = open();
    while (w->game().settings().cardBack != 64)
        w->lblChgBack_Click();
    w->lblChgBack_Click();
    EXPECT_EQ(box(w.get(), "picPack")->picture(), (Picture{Picture::Back, 65}));
    w->lblChgBack_Click();
    EXPECT_EQ(box(w.get(), "picPack")->picture(), (Picture{Picture::Back, 54}));

    prompts.script.answers = {platform::kNo};
    w->lblReset_Click();
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].text, "Are you sure you want to Re-set the scores?");
    EXPECT_EQ(prompts.script.asked[0].title, "Re-set the Scores");
    EXPECT_EQ(prompts.script.asked[0].style, platform::kYesNo | platform::kQuestion | platform::kDefaultButton2);
    EXPECT_EQ(counter(w.get(), "lblWins"), "3");
    prompts.script.answers = {platform::kYes};
    w->lblReset_Click();
    EXPECT_EQ(counter(w.get(), "lblWins"), "0");
    EXPECT_EQ(counter(w.get(), "lblUpt9"), "0");
    EXPECT_EQ(w->windowTitle(), "Pyramid - Game:41");
    w->lblNew_Click();
    EXPECT_EQ(w->windowTitle(), "Pyramid - Game:2");
}

TEST_F(PyramidWindow, DisplayScoreHidesTheScoresUntilTheNextLoad) {
    {
        auto w = open();
        child<QCheckBox>(w.get(), "chkDisplayScore")->click();
        test_support::runPosted();
        EXPECT_FALSE(child(w.get(), "fraScore")->isVisible());
        child<QCheckBox>(w.get(), "chkDisplayScore")->click();
        test_support::runPosted();
        EXPECT_TRUE(child(w.get(), "fraScore")->isVisible());
        child<QCheckBox>(w.get(), "chkDisplayScore")->click();
        test_support::runPosted();
    }
    auto w = open();
    EXPECT_TRUE(child<QCheckBox>(w.get(), "chkDisplayScore")->isChecked());
    EXPECT_TRUE(child(w.get(), "fraScore")->isVisible());
}

TEST_F(PyramidWindow, WinningShowsTheMessageCountsAndDealsOn) {
    auto w = open();
    w->game().arrange(pyramid_test::solvableDeck());
    w->sync();
    for (int row = 7; row >= 2; --row)
        pyramid_test::clearRow(w->game(), row);
    w->sync();
    sounds.clear();
    // Behind the message the pyramid is cleared and the win counted; the applause and the next deal follow it.
    QStringList behindTheMessage;
    prompts.script.whileOpen = [&](const platform::ScriptedPrompts::Asked&) {
        behindTheMessage << counter(w.get(), "lblCardNum") << counter(w.get(), "lblWins")
                         << QString::number(box(w.get(), "picCard0")->isVisible()) << QString::number(sounds.size());
    };
    click(box(w.get(), "picCard0"));
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].text, "Congratulations,you have won!");
    EXPECT_EQ(prompts.script.asked[0].style, platform::kOkOnly);
    EXPECT_EQ(behindTheMessage, (QStringList{"0", "1", "0", "0"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"Applause.wav", "Shuffle.wav"}));
    EXPECT_EQ(counter(w.get(), "lblWins"), "1");
    EXPECT_EQ(w->windowTitle(), "Pyramid - Game:2");
    EXPECT_EQ(counter(w.get(), "lblCardNum"), "28");
    w->close();
    EXPECT_EQ(ini("Wins"), "1");
    EXPECT_EQ(ini("Game"), "2");
}

TEST_F(PyramidWindow, AbandonedGameIsCountedByNewAndNotByClosing) {
    auto w = open();
    w->game().arrange(pyramid_test::solvableDeck());
    pyramid_test::clearRow(w->game(), 7);
    w->close();
    EXPECT_EQ(ini("19-28"), "0");
    auto again = open();
    again->game().arrange(pyramid_test::solvableDeck());
    pyramid_test::clearRow(again->game(), 7);
    again->lblNew_Click();
    EXPECT_EQ(counter(again.get(), "lblUpt28"), "1");
    EXPECT_EQ(again->windowTitle(), "Pyramid - Game:3");
}

TEST_F(PyramidWindow, AnotherCopyRunningSaysSoAndWritesNothing) {
    writeFile("[Pyramid]\nGame=7\n");
    otherCopy = true;
    auto w = open();
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_TRUE(prompts.script.asked[0].text.endsWith(" is already running!"));
    EXPECT_TRUE(prompts.script.asked[0].title.endsWith(" Running"));
    EXPECT_EQ(prompts.script.asked[0].style, platform::kExclamation);
    EXPECT_EQ(w->windowTitle(), "Pyramid"); // no game dealt
    w->lblNew_Click();                      // harmless
    click(box(w.get(), "picPack"));
    w->close();
    std::string now;
    platform::readWholeFile(file, now);
    EXPECT_EQ(now, "[Pyramid]\nGame=7\n");
}

TEST_F(PyramidWindow, ADamagedSettingsFileIsReportedReadAndNeverWritten) {
    // Statistics followed by the NULs a crash can leave; the window plays, counts and closes without writing.
    const std::string text = std::string("[Pyramid]\r\nWins=4\r\nGame=6\r\n") + std::string(16, '\0');
    writeFile(text);
    auto w = open();
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_TRUE(prompts.script.asked[0].text.contains("is damaged"));
    EXPECT_EQ(w->windowTitle(), "Pyramid - Game:7");
    EXPECT_EQ(counter(w.get(), "lblWins"), "4");
    w->lblNew_Click();
    w->close();
    EXPECT_EQ(prompts.script.asked.size(), 1u) << "told once, at the load";
    std::string now;
    platform::readWholeFile(file, now);
    EXPECT_EQ(now, text);
    // Nothing is left beside it but the lock between copies, which stays for good.
    for (const fs::directory_entry& e : fs::directory_iterator(file.parent_path()))
        EXPECT_TRUE(e.path() == file || e.path() == platform::FileLock::lockFileOf(file)) << e.path();
}

TEST_F(PyramidWindow, AFolderInPlaceOfTheSettingsFileNeitherStopsTheGameNorIsWritten) {
    fs::create_directories(file);
    auto w = open();
    EXPECT_EQ(prompts.script.asked.size(), 1u); // said to be damaged
    EXPECT_EQ(w->windowTitle(), "Pyramid - Game:1");
    click(box(w.get(), "picPack"));
    EXPECT_NO_THROW(w->close());
    EXPECT_TRUE(fs::is_directory(file));
    fs::remove_all(file);
}

namespace {

// Files of the process grow no larger than `bytes` for the life of a scope, as on a full disk: a write past it fails
// (the signal it would raise is ignored meanwhile).
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
};

} // namespace

// The save made as the window closes keeps the session's options and statistics; when it fails (a full disk,
// another copy keeping the file locked, the file gone unwritable since the window read it) the player is told so,
// and why, and the old file stays whole.
TEST_F(PyramidWindow, AFailedSaveAtTheCloseIsTold) {
    struct Case {
        const char* what;
        const char* told; // in the message
        std::function<void()> meanwhile;
    };
    std::optional<test_support::OtherCopyLock> other;
    std::unique_ptr<ScopedFileSizeLimit> fullDisk;
    const Case cases[] = {
        {"a full disk", "cannot be written", [&] { fullDisk = std::make_unique<ScopedFileSizeLimit>(16); }},
        {"another copy keeps the file locked", "Another copy", [&] { other.emplace(file); }},
        {"a folder in its place since the load", "is damaged",
         [&] {
             fs::remove(file);
             fs::create_directories(file);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file);
        writeFile("[Pyramid]\r\nWins=4\r\nGame=6\r\n");
        std::string before;
        platform::readWholeFile(file, before);
        prompts.script.asked.clear();
        auto w = open();
        EXPECT_TRUE(prompts.script.asked.empty());
        w->lblNew_Click();
        c.meanwhile();
        w->close();
        fullDisk.reset();
        other.reset();
        ASSERT_EQ(prompts.script.asked.size(), 1u);
        const QString told = prompts.script.asked[0].text;
        EXPECT_TRUE(told.startsWith("The options and statistics could not be saved.")) << told.toStdString();
        EXPECT_TRUE(told.contains(c.told)) << told.toStdString();
        if (fs::is_regular_file(file)) {
            std::string now;
            platform::readWholeFile(file, now);
            EXPECT_EQ(now, before);
        }
    }
    fs::remove_all(file);
}

// A missing settings file gets the defaults of a first start. When they cannot be written the player hears why as the
// window opens, and the save at the close that fails for the same reason says nothing more.
TEST_F(PyramidWindow, DefaultsThatCannotBeWrittenAreToldOnce) {
    struct Case {
        const char* what;
        const char* told; // in the message
        std::function<void()> hold;
    };
    std::optional<test_support::OtherCopyLock> other;
    std::unique_ptr<ScopedFileSizeLimit> fullDisk;
    const Case cases[] = {
        {"a full disk", "cannot be written", [&] { fullDisk = std::make_unique<ScopedFileSizeLimit>(16); }},
        {"another copy keeps the file locked", "Another copy", [&] { other.emplace(file); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file);
        prompts.script.asked.clear();
        c.hold();
        auto w = open();
        ASSERT_EQ(prompts.script.asked.size(), 1u);
        const QString told = prompts.script.asked[0].text;
        EXPECT_TRUE(told.startsWith("The default options could not be saved.")) << told.toStdString();
        EXPECT_TRUE(told.contains(c.told)) << told.toStdString();
        EXPECT_EQ(w->windowTitle(), "Pyramid - Game:1"); // the game plays with the defaults
        w->close();
        EXPECT_EQ(prompts.script.asked.size(), 1u) << "told once, at the load";
        fullDisk.reset();
        other.reset();
        EXPECT_FALSE(fs::exists(file));
    }
}

TEST_F(PyramidWindow, AsAnMdiChildItWritesWhenItsFrameClosesAndARefusedCopyClosesItsFrame) {
    QMdiArea area;
    area.show();
    platform::Random r(9);
    auto* w = new frmPyramid(otherCopyRuns(), r);
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = area.addSubWindow(w, Qt::FramelessWindowHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
    w->lblNew_Click();
    sub->close(); // what the launcher does when another game starts
    EXPECT_EQ(ini("Game"), "2");

    otherCopy = true;
    auto* refused = new frmPyramid(otherCopyRuns(), r);
    QPointer<QMdiSubWindow> refusedSub = area.addSubWindow(refused, Qt::FramelessWindowHint);
    refusedSub->setAttribute(Qt::WA_DeleteOnClose);
    refusedSub->showMaximized();
    QCoreApplication::sendPostedEvents(); // the queued close
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(refusedSub.isNull());
    EXPECT_EQ(ini("Game"), "2");
}

// The window closed while one of its boxes is open (another game chosen meanwhile): when the box returns, nothing of
// the window is touched. A win closed under its message is kept in the statistics the close saves.
TEST_F(PyramidWindow, ClosingTheWindowWhileABoxIsOpenLeavesItAlone) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win message" : "reset question");
        fs::remove(file);
        QPointer<frmPyramid> w = open().release();
        sounds.clear();
        prompts.script.asked.clear();
        prompts.script.answers = {platform::kYes};
        prompts.script.whileOpen = [&](const platform::ScriptedPrompts::Asked&) { testsupport::closeNow(w); };
        if (win) {
            w->game().arrange(pyramid_test::solvableDeck());
            w->sync();
            for (int row = 7; row >= 2; --row)
                pyramid_test::clearRow(w->game(), row);
            w->sync();
            sounds.clear();
            click(box(w.get(), "picCard0"));
        } else {
            w->lblReset_Click();
        }
        prompts.script.whileOpen = nullptr;
        EXPECT_FALSE(w);
        EXPECT_EQ(prompts.script.asked.size(), 1u);
        EXPECT_TRUE(sounds.empty());
        EXPECT_EQ(ini("Wins"), win ? "1" : "0");
    }
}

namespace {

// Wins the game a window shows: the solvable layout, cleared to its top King, which a click removes.
void winGame(frmPyramid& w) {
    w.game().arrange(pyramid_test::solvableDeck());
    for (int row = 7; row >= 2; --row)
        pyramid_test::clearRow(w.game(), row);
    w.sync();
    QTest::mouseClick(child<CardBox>(&w, "picCard0"), Qt::LeftButton);
}

} // namespace

// Two copies of the program open on one file, each a window here: each close stores only what its window changed,
// so neither loses the other's games or options.
TEST_F(PyramidWindow, TwoCopiesOpenAtOnceKeepEachOthersGamesAndOptions) {
    writeFile("[Pyramid]\nGame=5\nWins=5\n1-3=1\n");
    platform::Random firstRandom(3), secondRandom(4);
    const auto first = std::make_unique<frmPyramid>(otherCopyRuns(), firstRandom);
    const auto second = std::make_unique<frmPyramid>(otherCopyRuns(), secondRandom);
    first->show();
    second->show();
    winGame(*first);
    winGame(*first);
    child<QRadioButton>(first.get(), "optOne")->click();
    test_support::runPosted();
    first->close(); // deals: the first, and one after each win
    EXPECT_EQ(ini("Wins"), "7");
    EXPECT_EQ(ini("Game"), "8");
    winGame(*second);
    second->game().arrange(pyramid_test::solvableDeck());
    pyramid_test::clearRow(second->game(), 7);
    pyramid_test::clearRow(second->game(), 6);
    pyramid_test::clearRow(second->game(), 5);
    pyramid_test::clearRow(second->game(), 4);
    pyramid_test::clearRow(second->game(), 3);
    second->lblNew_Click(); // abandoned with 3 cards left
    child<QCheckBox>(second.get(), "chkShowCards")->click();
    test_support::runPosted();
    second->close(); // deals: the first, one after the win, and the new game
    EXPECT_EQ(ini("Wins"), "8");
    EXPECT_EQ(ini("1-3"), "2");
    EXPECT_EQ(ini("Game"), "11");
    EXPECT_EQ(ini("Take"), "1");
    EXPECT_EQ(ini("Show Cards"), "True");
}

// A reset clears the counts the file holds when it is made, those another copy saved before it included; what
// another copy saves after it is kept with this window's games since.
TEST_F(PyramidWindow, AResetClearsWhatTheFileHeldThenAndKeepsWhatCameLater) {
    writeFile("[Pyramid]\nGame=40\nWins=5\n4-9=2\n");
    auto w = open();
    ASSERT_TRUE(platform::writeIniStrings(file, "Pyramid", {{"Wins", "6"}, {"Game", "42"}})); // before the reset
    prompts.script.answers = {platform::kYes};
    w->lblReset_Click();
    ASSERT_TRUE(platform::writeIniStrings(file, "Pyramid", {{"Wins", "8"}, {"Game", "45"}})); // after it
    winGame(*w);
    w->close();
    EXPECT_EQ(ini("Wins"), "3"); // two saved after the reset, one won here
    EXPECT_EQ(ini("4-9"), "0");  // cleared
    EXPECT_EQ(ini("Game"), "5"); // game 1 after the reset, one deal here, three there
}
