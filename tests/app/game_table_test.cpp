// SPDX-License-Identifier: GPL-3.0-or-later
// The rows every game's folder gives the launcher, checked as a set: a new game's row that takes another's code,
// strip place, menu item, window name or help topic, or that comes without its help page, fails here.
#include "app/game_windows.h"
#include "games/falling_blocks/falling_blocks_info.h"
#include "games/maze_chase/maze_chase_info.h"
#include "games/worm/worm_info.h"
#include "shell/game_table.h"
#include "tests/app/game_folders.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using shell::GameCode;
using shell::GameInfo;

const QString kHelpFolder = QStringLiteral(QUORREL_SOURCE_DIR "/resources/help/");

QString readHelpPage(int topic) {
    QFile f(kHelpFolder + QString::number(topic) + ".html");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The pages the contents page links to, by topic (a link to a section of a page counts for the page).
std::set<int> topicsLinkedFromContents() {
    std::set<int> topics;
    static const QRegularExpression link(R"(href="(\d+)\.html(#[^"]*)?")");
    for (const auto& m : link.globalMatch(readHelpPage(shell::kLauncherHelpContext)))
        topics.insert(m.captured(1).toInt());
    return topics;
}

// The maze chase and the falling blocks have always shared one help topic, a page with a section for each; every
// other game has a topic of its own. The two are known by their codes, which no other row may take.
bool mazeChaseAndFallingBlocks(const std::set<GameCode>& codes) {
    return codes == std::set<GameCode>{maze_chase::kGameCode, falling_blocks::kGameCode};
}

struct Key {
    const char* what;
    std::function<QString(const GameInfo&)> of;
    // The rows, by their codes, that may share a value of the key; none for a key no two rows share.
    bool (*mayShare)(const std::set<GameCode>& codes) = nullptr;
};

const Key kDistinctKeys[] = {
    {"game code", [](const GameInfo& g) { return QString::number(g.code); }},
    {"strip place", [](const GameInfo& g) { return QString("%1.%2").arg(g.page).arg(g.button); }},
    {"menu item", [](const GameInfo& g) { return g.menuName; }},
    {"main window", [](const GameInfo& g) { return g.windowName; }},
    {"strip caption", [](const GameInfo& g) { return g.caption; }},
    {"help topic", [](const GameInfo& g) { return QString::number(g.helpContext); }, mazeChaseAndFallingBlocks},
};

// What makes a set of rows unfit for the launcher's table: two rows sharing a key, one line each.
std::vector<std::string> sharedKeys(const std::vector<GameInfo>& rows) {
    std::vector<std::string> faults;
    for (const Key& key : kDistinctKeys) {
        std::map<QString, std::vector<const GameInfo*>> holders;
        for (const GameInfo& g : rows)
            holders[key.of(g)].push_back(&g);
        for (const auto& [value, sharing] : holders) {
            if (sharing.size() < 2)
                continue;
            std::set<GameCode> codes;
            QStringList names;
            for (const GameInfo* g : sharing) {
                codes.insert(g->code);
                names << g->caption;
            }
            if (key.mayShare && key.mayShare(codes))
                continue;
            faults.push_back((names.join(" and ") + " share the " + key.what + " " + value).toStdString());
        }
    }
    return faults;
}

// A row for a new game, complete and distinct from every row given: at the next free code, the next button of
// the last page and the next free help topic.
GameInfo newGameRow(const std::vector<GameInfo>& rows) {
    GameInfo fresh = rows.front();
    fresh.code = 0;
    fresh.page = 0;
    fresh.button = 0;
    for (const GameInfo& g : rows) {
        fresh.code = std::max(fresh.code, static_cast<GameCode>(g.code + 1));
        fresh.helpContext = std::max(fresh.helpContext, g.helpContext + 1);
        if (g.page > fresh.page)
            fresh.button = 0;
        fresh.page = std::max(fresh.page, g.page);
        if (g.page == fresh.page)
            fresh.button = std::max(fresh.button, g.button + 1);
    }
    fresh.caption = "New Game";
    fresh.menuName = "mnuNewGame";
    fresh.windowName = "frmNewGame";
    return fresh;
}

GameInfo rowOf(const std::vector<GameInfo>& rows, GameCode code) {
    for (const GameInfo& g : rows)
        if (g.code == code)
            return g;
    ADD_FAILURE() << "no row has the code " << code;
    return {};
}

TEST(GameTable, NoTwoRowsShareACodeAPlaceAMenuItemAWindowOrAHelpTopic) {
    const std::vector<GameInfo> rows = app::games();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(sharedKeys(rows), std::vector<std::string>{});
}

// A new game's row is checked with the others: at a free place, code and topic it passes; taking any key of
// another row fails and names the key, the maze chase's and the falling blocks' shared help topic included.
TEST(GameTable, ANewGamesRowPassesUntilItTakesAnotherRowsKey) {
    const std::vector<GameInfo> rows = app::games();
    const GameInfo maze = rowOf(rows, maze_chase::kGameCode);
    const GameInfo worm = rowOf(rows, worm::kGameCode);
    struct Case {
        const char* what;
        std::function<void(GameInfo&)> change;
        const char* fault; // a piece of the fault expected, "" for none
    };
    const Case cases[] = {
        {"at the next free place, code and topic", [](GameInfo&) {}, ""},
        {"the maze chase's help topic", [&](GameInfo& g) { g.helpContext = maze.helpContext; }, "help topic"},
        {"the maze chase's help topic and main window",
         [&](GameInfo& g) {
             g.helpContext = maze.helpContext;
             g.windowName = maze.windowName;
         },
         "help topic"},
        {"the worm's help topic", [&](GameInfo& g) { g.helpContext = worm.helpContext; }, "help topic"},
        {"the worm's code", [&](GameInfo& g) { g.code = worm.code; }, "game code"},
        {"the worm's strip place",
         [&](GameInfo& g) {
             g.page = worm.page;
             g.button = worm.button;
         },
         "strip place"},
        {"the worm's menu item", [&](GameInfo& g) { g.menuName = worm.menuName; }, "menu item"},
        {"the worm's main window", [&](GameInfo& g) { g.windowName = worm.windowName; }, "main window"},
        {"the worm's strip caption", [&](GameInfo& g) { g.caption = worm.caption; }, "strip caption"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GameInfo> withNew = rows;
        withNew.push_back(newGameRow(rows));
        c.change(withNew.back());
        const std::vector<std::string> faults = sharedKeys(withNew);
        if (*c.fault == 0) {
            EXPECT_EQ(faults, std::vector<std::string>{});
            continue;
        }
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
            return f.find(c.fault) != std::string::npos;
        })) << testing::PrintToString(faults);
    }
}

TEST(GameTable, EveryRowIsCompleteAndStandsOnAGamePageOfTheStrip) {
    // The last strip page is the launcher's Help page, with its own two buttons.
    const int gamePages = static_cast<int>(shell::stripPages().size()) - 1;
    const shell::GameTable table(app::games());
    std::set<QString> launcherMenus = {"mnuAbout"};
    for (const shell::StripButton& b : table.stripButtons())
        if (b.action != shell::StripAction::Game)
            launcherMenus.insert(b.menuName);
    for (const GameInfo& g : table.games()) {
        SCOPED_TRACE(g.caption.toStdString());
        EXPECT_GT(g.code, 0); // 0 is "no game"
        EXPECT_GE(g.page, 1);
        EXPECT_LE(g.page, gamePages);
        EXPECT_GE(g.button, 1);
        EXPECT_FALSE(g.caption.isEmpty());
        EXPECT_FALSE(g.menuName.isEmpty());
        EXPECT_FALSE(g.menuCaption.isEmpty());
        EXPECT_FALSE(g.windowName.isEmpty());
        EXPECT_NE(g.helpContext, shell::kLauncherHelpContext);
        EXPECT_TRUE(g.open) << "no factory of its main window";
        EXPECT_NE(g.drawIcon, nullptr) << "no strip icon";
        EXPECT_FALSE(launcherMenus.contains(g.menuName));
    }
}

TEST(GameTable, EveryRowsHelpPageExistsAndTheContentsPageLinksIt) {
    const std::set<int> linked = topicsLinkedFromContents();
    ASSERT_FALSE(linked.empty()) << "no contents page in " << kHelpFolder.toStdString();
    for (const GameInfo& g : app::games()) {
        SCOPED_TRACE(g.caption.toStdString());
        const QString page = readHelpPage(g.helpContext);
        EXPECT_FALSE(page.isEmpty()) << "no help page " << g.helpContext << ".html";
        EXPECT_TRUE(linked.contains(g.helpContext)) << "the contents page does not link " << g.helpContext << ".html";
    }
}

// The game folders whose own row `rows` lacks (none with the same code and main window), one line each.
std::vector<std::string> foldersWithoutTheirRow(const std::vector<test_support::GameFolder>& folders,
                                                const std::vector<GameInfo>& rows) {
    std::vector<std::string> faults;
    for (const test_support::GameFolder& folder : folders) {
        const std::string name = std::string("games/") + folder.name;
        if (!folder.row) {
            faults.push_back(name + " has no " + folder.name + "_info.h declaring its row in one namespace");
            continue;
        }
        const GameInfo own = folder.row();
        const bool listed = std::any_of(rows.begin(), rows.end(), [&](const GameInfo& g) {
            return g.code == own.code && g.windowName == own.windowName;
        });
        if (!listed)
            faults.push_back(name + ": its row (" + own.caption.toStdString() + ") is not in app::games()");
    }
    return faults;
}

TEST(GameTable, EveryGameFolderHasItsRowInTheTable) {
    ASSERT_FALSE(test_support::kGameFolders.empty());
    EXPECT_EQ(foldersWithoutTheirRow(test_support::kGameFolders, app::games()), std::vector<std::string>{});
}

// The rows of the folders of the check's own test below: each is captioned with its window's name.
GameInfo sampleRow(GameCode code, const char* window) {
    GameInfo g{};
    g.code = code;
    g.windowName = window;
    g.caption = window;
    return g;
}
GameInfo listedRow() {
    return sampleRow(1, "frmListed");
}
GameInfo unlistedRow() {
    return sampleRow(3, "frmUnlisted");
}
GameInfo rowWithAnothersCode() {
    return sampleRow(2, "frmMine");
}

// The check above on a small set of folders: a folder whose row is missing, one whose row's code belongs to a
// row of another window, and one without the header that declares its row are each named; the folder whose row
// is listed is not.
TEST(GameTable, AGameFolderWithoutItsRowIsNamed) {
    const std::vector<GameInfo> rows = {listedRow(), sampleRow(2, "frmOther")};
    const std::vector<test_support::GameFolder> folders = {
        {"listed", listedRow},
        {"unlisted", unlistedRow},
        {"code_of_another", rowWithAnothersCode},
        {"no_info", nullptr},
    };
    EXPECT_EQ(foldersWithoutTheirRow(folders, rows),
              (std::vector<std::string>{"games/unlisted: its row (frmUnlisted) is not in app::games()",
                                        "games/code_of_another: its row (frmMine) is not in app::games()",
                                        "games/no_info has no no_info_info.h declaring its row in one namespace"}));
}

} // namespace
