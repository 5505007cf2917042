// SPDX-License-Identifier: GPL-3.0-or-later
// The rows every game's folder gives the launcher, checked as a set: a new game's row that takes another's code,
// strip place, menu item, window name or help topic, or that comes without its help page, fails here.
#include "app/game_windows.h"
#include "shell/game_table.h"
#include "tests/app/game_folders.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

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

struct Key {
    const char* what;
    std::function<QString(const GameInfo&)> of;
};

const Key kDistinctKeys[] = {
    {"game code", [](const GameInfo& g) { return QString::number(g.code); }},
    {"strip place", [](const GameInfo& g) { return QString("%1.%2").arg(g.page).arg(g.button); }},
    {"menu item", [](const GameInfo& g) { return g.menuName; }},
    {"main window", [](const GameInfo& g) { return g.windowName; }},
    {"strip caption", [](const GameInfo& g) { return g.caption; }},
    // The maze chase and the falling blocks have always shared one help topic, a page with a section for each;
    // every other game has a topic of its own.
    {"help topic",
     [](const GameInfo& g) {
         const bool sharedPage = g.windowName == "frmGobble" || g.windowName == "frmTumble";
         return sharedPage ? g.windowName : QString::number(g.helpContext);
     }},
};

TEST(GameTable, NoTwoRowsShareACodeAPlaceAMenuItemAWindowOrAHelpTopic) {
    const std::vector<GameInfo> rows = app::games();
    ASSERT_FALSE(rows.empty());
    for (const Key& key : kDistinctKeys) {
        std::map<QString, QString> owner;
        for (const GameInfo& g : rows) {
            const auto [it, fresh] = owner.emplace(key.of(g), g.caption);
            EXPECT_TRUE(fresh) << g.caption.toStdString() << " has the " << key.what << " " << key.of(g).toStdString()
                               << " of " << it->second.toStdString();
        }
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
