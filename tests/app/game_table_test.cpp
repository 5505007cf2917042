// SPDX-License-Identifier: GPL-3.0-or-later
// The rows every game's folder gives the launcher, checked as a set: a new game's row that takes another's code,
// strip place, menu item, window name or help topic, or that comes without its help page, fails here; so do the help
// pages' lines of their strip page, the contents page's table of the strip's pages and list of the games, and the
// README's list of the strip's games, where they fall behind the table.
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
#include <span>
#include <string>
#include <utility>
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

// A check's faults on a case of its own test: none where `fault` is empty, else one that holds `fault`.
void expectFault(const std::vector<std::string>& faults, const char* fault) {
    if (*fault == 0)
        EXPECT_EQ(faults, std::vector<std::string>{});
    else
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                                [&](const std::string& f) { return f.find(fault) != std::string::npos; }))
            << "no fault holds \"" << fault << "\": " << testing::PrintToString(faults);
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
        expectFault(sharedKeys(withNew), c.fault);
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

// The games of each strip page, in strip order, by the page's number from 1 (the last, the Help page, holds none).
std::map<int, std::vector<GameInfo>> gamesByPage(const shell::GameTable& table) {
    std::map<int, std::vector<GameInfo>> pages;
    for (const GameInfo& g : table.games())
        pages[g.page].push_back(g);
    return pages;
}

QString collapsedBlanks(const QString& text) {
    return text.simplified();
}

// A game's help page opens with the line of its strip page: a link back to the contents page, then the page's
// caption and every game on it, in strip order, by its strip caption, each linked to its own help page ("1011.html",
// or a section of it, "1009.html#tumble") but the games this page describes, which are named plain or linked to
// their section here ("#tumble"). What the line of `html`, the page of `topic`, says otherwise, one line each.
std::vector<std::string> pageMatesFaults(int topic, const QString& html, const QString& stripPage,
                                         const std::vector<GameInfo>& mates) {
    const std::string page = std::to_string(topic) + ".html";
    static const QRegularExpression nav(R"re(<p class="nav">(.*?)</p>)re",
                                        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch line = nav.match(html);
    if (!line.hasMatch())
        return {page + " has no line of its strip page (<p class=\"nav\">)"};
    QStringList items = collapsedBlanks(line.captured(1)).split(" | ");
    const QString heading = stripPage + " page: ";
    if (items.size() < 2 || !items[1].startsWith(heading))
        return {page + ": its line does not name its strip page (\"" + heading.toStdString() +
                "\") after the link to "
                "the contents: " +
                collapsedBlanks(line.captured(1)).toStdString()};
    items.removeFirst();
    items[0].remove(0, heading.size());

    std::vector<std::string> faults;
    QStringList named, expected;
    static const QRegularExpression link(R"re(^<a href="([^"]*)">([^<]*)</a>$)re");
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QRegularExpressionMatch m = link.match(items[i]);
        const QString caption = m.hasMatch() ? m.captured(2) : items[i];
        named << caption;
        if (i >= std::ssize(mates) || mates[i].caption != caption)
            continue; // the names are compared as a whole below
        const GameInfo& mate = mates[i];
        const QString href = m.hasMatch() ? m.captured(1) : QString();
        const QString own = QString::number(mate.helpContext) + ".html";
        const bool here = mate.helpContext == topic;
        const bool fits = here ? href.isEmpty() || href.startsWith('#') : href == own || href.startsWith(own + "#");
        if (!fits)
            faults.push_back(page + ": " + caption.toStdString() +
                             (href.isEmpty() ? " is not linked to its page " + own.toStdString()
                                             : " links " + href.toStdString() + ", not " +
                                                   (here ? std::string("a section of this page")
                                                         : "its page " + own.toStdString())));
    }
    for (const GameInfo& g : mates)
        expected << g.caption;
    if (named != expected)
        faults.push_back(page + ": its line names " + named.join(", ").toStdString() + " where the strip's " +
                         stripPage.toStdString() + " page holds " + expected.join(", ").toStdString());
    return faults;
}

TEST(GameTable, EachGamesHelpPageNamesTheGamesOfItsStripPageInOrder) {
    const shell::GameTable table(app::games());
    const auto pages = gamesByPage(table);
    for (const GameInfo& g : table.games()) {
        SCOPED_TRACE(g.caption.toStdString());
        EXPECT_EQ(pageMatesFaults(g.helpContext, readHelpPage(g.helpContext), shell::stripPages()[g.page - 1].caption,
                                  pages.at(g.page)),
                  std::vector<std::string>{});
    }
}

GameInfo mateRow(const char* caption, int topic) {
    GameInfo g{};
    g.caption = caption;
    g.helpContext = topic;
    return g;
}

// The check above on a line of its own making, for a page of three games where two share topic 20: the line as it
// should be passes, with the games of the page named plain or linked to their sections; each way it falls behind
// the strip (a game missing, two swapped, another page's caption, a mate unlinked or linked to another topic, a
// game of this page linked elsewhere, no line at all) is named.
TEST(GameTable, AHelpPageLineThatFallsBehindTheStripIsNamed) {
    const std::vector<GameInfo> mates = {mateRow("Alpha", 20), mateRow("Beta", 20), mateRow("Gamma", 30)};
    const auto page = [](const QString& line) {
        return "<p class=\"nav\"><a href=\"1001.html\">Quorrel Help: Contents</a> | " + line + "</p>\n<h1>A</h1>";
    };
    const struct {
        const char* what;
        QString line;
        const char* fault; // a piece of the fault expected, "" for none
    } cases[] = {
        {"as it should be, the page's own games plain", "Fun page: Alpha |\nBeta | <a href=\"30.html\">Gamma</a>", ""},
        {"as it should be, the page's own games linked to their sections",
         "Fun page: <a href=\"#alpha\">Alpha</a> | <a href=\"#beta\">Beta</a> | <a href=\"30.html#top\">Gamma</a>", ""},
        {"a game missing", "Fun page: Alpha | <a href=\"30.html\">Gamma</a>",
         "20.html: its line names Alpha, Gamma where the strip's Fun page holds Alpha, Beta, Gamma"},
        {"two games swapped", "Fun page: Beta | Alpha | <a href=\"30.html\">Gamma</a>", "names Beta, Alpha, Gamma"},
        {"a game too many", "Fun page: Alpha | Beta | <a href=\"30.html\">Gamma</a> | <a href=\"40.html\">Delta</a>",
         "names Alpha, Beta, Gamma, Delta"},
        {"another strip page's caption", "Games page: Alpha | Beta | <a href=\"30.html\">Gamma</a>",
         "does not name its strip page (\"Fun page: \")"},
        {"a mate unlinked", "Fun page: Alpha | Beta | Gamma", "20.html: Gamma is not linked to its page 30.html"},
        {"a mate linked to another topic", "Fun page: Alpha | Beta | <a href=\"31.html\">Gamma</a>",
         "Gamma links 31.html, not its page 30.html"},
        {"a game of this page linked to another page",
         "Fun page: Alpha | <a href=\"30.html\">Beta</a> | "
         "<a href=\"30.html\">Gamma</a>",
         "Beta links 30.html, not a section of this page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectFault(pageMatesFaults(20, page(c.line), "Fun", mates), c.fault);
    }
    EXPECT_EQ(pageMatesFaults(20, "<h1>A</h1>", "Fun", mates),
              std::vector<std::string>{"20.html has no line of its strip page (<p class=\"nav\">)"});
}

// The contents page's two lists of the games, as the strip has them: in its table of the strip's pages, the row of
// each page with games ("<tr><td>Puzzle</td><td>...</td></tr>") names that page's games in strip order; its list of
// the games (the section "games") names every game in strip order. Each game is linked to its own help page or a
// section of it. `pages` are the strip's pages with games, by caption, in order. What `html` says otherwise, one
// line each.
std::vector<std::string> contentsFaults(const QString& html,
                                        const std::vector<std::pair<QString, std::vector<GameInfo>>>& pages) {
    static const QRegularExpression link(R"re(<a href="([^"]*)">([^<]*)</a>)re");
    std::vector<std::string> faults;
    // Where `links` (the captures of `link`, or of a pattern whose first two groups are the same) fall behind
    // `games`.
    const auto compare = [&](const std::string& where, QRegularExpressionMatchIterator links,
                             const std::vector<GameInfo>& games) {
        QStringList named, expected;
        std::vector<QString> targets;
        for (const auto& m : links) {
            named << m.captured(2);
            targets.push_back(m.captured(1));
        }
        for (const GameInfo& g : games)
            expected << g.caption;
        if (named != expected) {
            faults.push_back(where + " names " + named.join(", ").toStdString() + " where the strip holds " +
                             expected.join(", ").toStdString());
            return;
        }
        for (std::size_t i = 0; i < games.size(); ++i) {
            const QString own = QString::number(games[i].helpContext) + ".html";
            if (targets[i] != own && !targets[i].startsWith(own + "#"))
                faults.push_back(where + ": " + named[static_cast<qsizetype>(i)].toStdString() + " links " +
                                 targets[i].toStdString() + ", not its page " + own.toStdString());
        }
    };
    std::vector<GameInfo> all;
    for (const auto& [caption, games] : pages) {
        const QRegularExpression row("<tr><td>" + QRegularExpression::escape(caption) + "</td><td>(.*?)</td></tr>",
                                     QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = row.match(html);
        const std::string where = "the contents page's row of the " + caption.toStdString() + " page";
        if (!m.hasMatch())
            faults.push_back("the contents page has no row of the " + caption.toStdString() + " page in its table");
        else
            compare(where, link.globalMatch(m.captured(1)), games);
        all.insert(all.end(), games.begin(), games.end());
    }
    static const QRegularExpression list(R"re(<h2><a name="games">.*?</h2>\s*<ul>(.*?)</ul>)re",
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression item(R"re(<li>\s*<a href="([^"]*)">([^<]*)</a>)re");
    const QRegularExpressionMatch games = list.match(html);
    if (!games.hasMatch())
        faults.push_back("the contents page has no list of the games (<h2><a name=\"games\">, then <ul>)");
    else
        compare("the contents page's list of the games", item.globalMatch(games.captured(1)), all);
    return faults;
}

TEST(GameTable, TheContentsPageNamesEachStripPagesGamesInOrder) {
    const shell::GameTable table(app::games());
    const auto byPage = gamesByPage(table);
    std::vector<std::pair<QString, std::vector<GameInfo>>> pages;
    for (const auto& [page, games] : byPage)
        pages.emplace_back(shell::stripPages()[static_cast<std::size_t>(page - 1)].caption, games);
    EXPECT_EQ(contentsFaults(readHelpPage(shell::kLauncherHelpContext), pages), std::vector<std::string>{});
}

// The check above on a contents page of its own making, for a strip of two pages: the page as it should be passes;
// each way it falls behind the strip (a game missing from its page's row, a row missing, two games swapped in the
// list, one missing there, a game linked to another page, no list at all) is named.
TEST(GameTable, AContentsPageThatFallsBehindTheStripIsNamed) {
    const std::vector<std::pair<QString, std::vector<GameInfo>>> pages = {
        {"Fun", {mateRow("Alpha", 20), mateRow("Beta", 30)}}, {"Odd", {mateRow("Gamma", 40)}}};
    const QString funRow = R"(<tr><td>Fun</td><td><a href="20.html">Alpha</a>,
<a href="30.html#b">Beta</a></td></tr>)";
    const QString oddRow = R"(<tr><td>Odd</td><td><a href="40.html">Gamma</a></td></tr>)";
    const QString helpRow = "<tr><td>Help</td><td><b>Contents</b></td></tr>";
    const QString listed = R"(<li><a href="20.html">Alpha</a>: the first.</li>
<li><a href="30.html#b">Beta</a> (B): the second.</li>
<li><a href="40.html">Gamma</a>: the third, <a href="20.html">like Alpha</a>.</li>)";
    const auto page = [&](const QString& rows, const QString& items) {
        return "<table>\n<tr><th>Page</th><th>Buttons</th></tr>\n" + rows + "\n</table>\n" +
               "<h2><a name=\"games\">The games</a></h2>\n<ul>\n" + items + "\n</ul>\n";
    };
    const struct {
        const char* what;
        QString html;
        const char* fault; // a piece of the fault expected, "" for none
    } cases[] = {
        {"as it should be", page(funRow + "\n" + oddRow + "\n" + helpRow, listed), ""},
        {"a game missing from its page's row",
         page(R"(<tr><td>Fun</td><td><a href="20.html">Alpha</a></td></tr>)" + oddRow, listed),
         "the contents page's row of the Fun page names Alpha where the strip holds Alpha, Beta"},
        {"a page's row missing", page(funRow, listed), "the contents page has no row of the Odd page in its table"},
        {"a game linked to another page in its row",
         page(R"(<tr><td>Fun</td><td><a href="20.html">Alpha</a>, <a href="31.html">Beta</a></td></tr>)" + oddRow,
              listed),
         "the contents page's row of the Fun page: Beta links 31.html, not its page 30.html"},
        {"two games swapped in the list",
         page(funRow + oddRow, R"(<li><a href="30.html">Beta</a></li><li><a href="20.html">Alpha</a></li>
<li><a href="40.html">Gamma</a></li>)"),
         "the contents page's list of the games names Beta, Alpha, Gamma where the strip holds Alpha, Beta, Gamma"},
        {"a game missing from the list",
         page(funRow + oddRow, R"(<li><a href="20.html">Alpha</a></li><li><a href="30.html">Beta</a></li>)"),
         "list of the games names Alpha, Beta where"},
        {"no list of the games", page(funRow + oddRow, listed).section("<h2>", 0, 0),
         "the contents page has no list of the games"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectFault(contentsFaults(c.html, pages), c.fault);
    }
}

// The README's sentence that lists the strip's pages and each page's games, as the table has them: "The strip down
// its left side has five pages: Action (Gobble, Tumble, Worm), ... and Help." Empty when `readme` says it.
std::string readmeStripFault(const QString& readme, const shell::GameTable& table) {
    static const char* const kCounts[] = {"no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    const auto pages = gamesByPage(table);
    const std::span<const shell::StripPage> strip = shell::stripPages();
    QStringList named;
    for (int page = 1; page <= std::ssize(strip); ++page) {
        QStringList games;
        if (const auto it = pages.find(page); it != pages.end())
            for (const GameInfo& g : it->second)
                games << g.caption;
        named << (games.isEmpty() ? strip[page - 1].caption : strip[page - 1].caption + " (" + games.join(", ") + ")");
    }
    const QString last = named.takeLast();
    const QString count = strip.size() < std::size(kCounts) ? kCounts[strip.size()] : QString::number(strip.size());
    const QString sentence =
        "The strip down its left side has " + count + " pages: " + named.join(", ") + " and " + last + ".";
    if (collapsedBlanks(readme).contains(sentence))
        return {};
    return "README.md does not say: \"" + sentence.toStdString() + "\"";
}

TEST(GameTable, TheReadmeListsEachStripPagesGamesInOrder) {
    QFile f(QStringLiteral(QUORREL_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString readme = QString::fromUtf8(f.readAll());
    const shell::GameTable table(app::games());
    EXPECT_EQ(readmeStripFault(readme, table), "");

    // A row the sentence lacks, at the end of the Chess page: the sentence is named as it should read.
    std::vector<GameInfo> rows = app::games();
    GameInfo added = rows.front();
    added.page = 4;
    added.button = 9;
    added.caption = "Go";
    rows.push_back(added);
    const shell::GameTable withNew(rows);
    EXPECT_NE(readmeStripFault(readme, withNew).find("Chess (Chess, Checkers, Stick, Go) and Help."), std::string::npos)
        << readmeStripFault(readme, withNew);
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
