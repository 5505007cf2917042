// SPDX-License-Identifier: GPL-3.0-or-later
// The score tables' window side: what the table window shows, and the boxes through which entering a score asks
// and tells the player. Which scores are entered and where is scores::enterScore's, tested in score_entry_test.
#include "scores/frm_new_hiscore.h"
#include "scores/hiscore_table.h"

#include "platform/atomic_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shell/box_owner.h"
#include "tests/support/child.h"
#include "tests/support/other_copy_lock.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace fs = std::filesystem;
using namespace scores;
using platform::ProgramFolder;
using test_support::child;

namespace {

int g_created = 0;
platform::SaveResult g_createdSaved; // what the game's save of a new file's companions answers

const ScoreTableInfo kTable{
    "frmTestHiScores", "High Scores", "\\data\\test\\Recordes.dat", "Test", 800, true, false, [] {
        ++g_created;
        return g_createdSaved;
    }};

class HiscoreTableTest : public testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(ProgramFolder::dataRoot());
        g_created = 0;
        g_createdSaved = platform::SaveStatus::Saved;
    }
    // The table shows modally: close it once it is up (after any box before it), keeping what it showed.
    void closeTables() {
        QTimer::singleShot(0, [this] {
            auto* t = qobject_cast<HiscoreTable*>(QApplication::activeModalWidget());
            if (!t) {
                closeTables();
                return;
            }
            shown.clear();
            for (int i = 0; i < 10; ++i)
                shown.push_back(row(*t, i));
            t->accept();
        });
    }
    static fs::path file() { return ProgramFolder::locate(kTable.file); }
    static std::string bytes() {
        std::string b;
        platform::readWholeFile(file(), b);
        return b;
    }
    static std::pair<QString, QString> row(const QWidget& table, int i) {
        return {child<QLabel>(&table, QString("lblName%1").arg(i))->text(),
                child<QLabel>(&table, QString("lblScore%1").arg(i))->text()};
    }

    std::vector<std::pair<QString, QString>> shown;
};

} // namespace

TEST_F(HiscoreTableTest, ShowsTheEntriesAsTheyStandWithTheGamesLook) {
    ScoreTable t = defaultEntries(kTable);
    SortScores(t);
    t[0] = {fitName("<b>bold</b>"), 9000};
    t[1].EntryName = std::string(30, '\0'); // a cleared name
    HiscoreTable table(kTable, t, nullptr);
    EXPECT_EQ(table.objectName(), "frmTestHiScores");
    EXPECT_EQ(table.windowTitle(), "High Scores");
    EXPECT_EQ(row(table, 0), (std::pair<QString, QString>{"<b>bold</b>", "9000"}));
    EXPECT_EQ(row(table, 1).first, "");
    EXPECT_EQ(row(table, 9).second, "0");
    // Names are shown as typed, never read as markup.
    for (const QLabel* l : table.findChildren<QLabel*>())
        if (l->text().contains("<b>")) {
            EXPECT_EQ(l->textFormat(), Qt::PlainText);
        }
    // The title stands twice (the grey twin) where the game asks for a shadowed title.
    int titles = 0;
    for (const QLabel* l : table.findChildren<QLabel*>())
        titles += l->text() == "The Hall of Fame";
    EXPECT_EQ(titles, 2);
}

// A name an older version (or a hand) wrote into the score file is shown as one line of printable characters, with
// the blanks it starts with and without those at its end, also to a reader. The table only shows it: the file keeps it.
TEST_F(HiscoreTableTest, ANameFromAnOlderFileIsShownAsOneLineKeepingItsLeadingBlanks) {
    const std::pair<std::string, QString> cases[] = {
        {"  Zed", "  Zed"},
        {"  Zed  ", "  Zed"},
        {"Zed  ", "Zed"},
        {"\xa0\xa0Nbsp\xa0", "\u00a0\u00a0Nbsp"},
        {"Ann\nLee", "Ann Lee"},
        {"\r\nCR", " CR"},
        {"tab\there", "tab here"},
        {"bell\x07x", "bellx"},
        {std::string(kNameBytes, ' '), ""},
        {"Bob][Evil", "Bob][Evil"},
        {" [x] ", " [x]"},
        {std::string(kNameBytes, '\0'), ""},
        {"Caf\xe9  au  lait", "Caf\u00e9  au  lait"},
        {"\x7f\x81"
         "Del",
         "Del"},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        ScoreTable t = defaultEntries(kTable);
        SortScores(t);
        t[0] = {stored + std::string(kNameBytes - stored.size(), ' '), 9000};
        HiscoreTable table(kTable, t, nullptr);
        EXPECT_EQ(row(table, 0).first, expected);
        QLabel* name = child<QLabel>(&table, "lblName0");
        EXPECT_EQ(QAccessible::queryAccessibleInterface(name)->text(QAccessible::Name), expected);
    }
}

TEST_F(HiscoreTableTest, AFinishedGamesScoreIsEnteredUnderTheNameTypedInTheNameBox) {
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<frmNewHiscore*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "New Hi-Score!!");
        auto* name = child<QLineEdit>(box, "txtName");
        EXPECT_EQ(name->text(), "K.Tesbo");
        name->setText("Zoe");
        child<QPushButton>(box, "cmdOk")->click();
    });
    closeTables();
    const EntryResult r = showScoreTable(kTable, nullptr, NewScore{100, {}});
    EXPECT_TRUE(r.created);
    EXPECT_TRUE(r.entered);
    EXPECT_EQ(g_created, 1);
    EXPECT_EQ(shown[9], (std::pair<QString, QString>{"Zoe", "100"}));
    EXPECT_EQ(ReadScoreFile(file()).table[9], (HiscoreRecord{fitName("Zoe"), 100}));
}

TEST_F(HiscoreTableTest, AGivenNameIsUsedWithoutTheNameBox) {
    int asked = 0;
    ScopedNameBox box([&] {
        ++asked;
        return std::optional<QString>("Box");
    });
    EXPECT_TRUE(offerScore(kTable, nullptr, NewScore{200, QString("Wilma")}).entered);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(ReadScoreFile(file()).table[9], (HiscoreRecord{fitName("Wilma"), 200}));
}

// Showing a table writes nothing; the entry that makes a missing file makes it from the defaults, and only then
// does the game hear of a new file.
TEST_F(HiscoreTableTest, OnlyTheEntryThatMakesAMissingFileTellsTheGame) {
    ScopedNameBox box([] { return std::optional<QString>("Ann"); });
    const EntryResult read = offerScore(kTable, nullptr);
    EXPECT_FALSE(read.created);
    EXPECT_EQ(read.table[0], defaultEntries(kTable)[9]);
    EXPECT_FALSE(fs::exists(ProgramFolder::dataRoot()));
    EXPECT_EQ(g_created, 0);
    EXPECT_TRUE(offerScore(kTable, nullptr, NewScore{100, {}}).created);
    EXPECT_EQ(g_created, 1);
    EXPECT_FALSE(offerScore(kTable, nullptr, NewScore{200, {}}).created);
    EXPECT_EQ(g_created, 1);
}

// What a game saves beside a new file (Gobble's best score) and could not save is told, with why; a save that took
// is not.
TEST_F(HiscoreTableTest, ACompanionOfANewFileThatCouldNotBeSavedIsTold) {
    ScopedNameBox box([] { return std::optional<QString>("Ann"); });
    for (const platform::SaveStatus status : {platform::SaveStatus::Saved, platform::SaveStatus::Busy,
                                              platform::SaveStatus::Damaged, platform::SaveStatus::Failed}) {
        SCOPED_TRACE(static_cast<int>(status));
        fs::remove_all(ProgramFolder::dataRoot());
        g_createdSaved = status;
        platform::ScopedPrompts prompts;
        EXPECT_TRUE(offerScore(kTable, nullptr, NewScore{100, {}}).created);
        if (status == platform::SaveStatus::Saved) {
            EXPECT_TRUE(prompts.script.asked.empty());
            continue;
        }
        ASSERT_EQ(prompts.script.asked.size(), 1u);
        EXPECT_EQ(prompts.script.asked[0].text,
                  "A new score file was made, but the best score the game shows could not be set back to match it. " +
                      platform::whyNotSaved(status));
        EXPECT_EQ(prompts.script.asked[0].title, "High Scores");
    }
}

TEST_F(HiscoreTableTest, ADamagedFileIsToldAndReplacedOnlyWithConsent) {
    const std::string whole = encodeScoreFile(defaultEntries(kTable));
    ASSERT_TRUE(platform::writeFileAtomically(ProgramFolder::locateForWrite(kTable.file), whole.substr(0, 200)));
    ScopedNameBox box([] { return std::optional<QString>("Ann"); });
    platform::ScopedPrompts prompts;
    offerScore(kTable, nullptr); // no score: told, left as it is
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_NE(prompts.script.asked[0].text.indexOf("holds 200 bytes where 340 are expected"), -1);
    EXPECT_EQ(prompts.script.asked[0].title, "High Scores");
    EXPECT_EQ(bytes(), whole.substr(0, 200));

    prompts.script.asked.clear();
    prompts.script.answers = {platform::kOk, platform::kNo};
    EXPECT_FALSE(offerScore(kTable, nullptr, NewScore{5000, {}}).entered);
    ASSERT_EQ(prompts.script.asked.size(), 2u);
    EXPECT_NE(prompts.script.asked[1].text.indexOf("Replace it"), -1);
    EXPECT_EQ(bytes(), whole.substr(0, 200));

    prompts.script.answers = {platform::kOk, platform::kYes};
    EXPECT_TRUE(offerScore(kTable, nullptr, NewScore{5000, {}}).entered);
    EXPECT_EQ(bytes().size(), 340u);
}

TEST_F(HiscoreTableTest, AFailedWriteIsToldAndTheTableStillShows) {
    // A plain file stands where the game's folder should be.
    fs::create_directories(ProgramFolder::dataRoot());
    ASSERT_TRUE(platform::writeFileAtomically(ProgramFolder::dataRoot() / "test", "not a folder"));
    ScopedNameBox box([] { return std::optional<QString>("Ann"); });
    platform::ScopedPrompts prompts;
    closeTables();
    showScoreTable(kTable, nullptr, NewScore{100, {}});
    ASSERT_FALSE(prompts.script.asked.empty());
    EXPECT_NE(prompts.script.asked.back().text.indexOf("could not be saved"), -1);
    EXPECT_EQ(shown[0].first.trimmed(), "Test 10");
    EXPECT_EQ(shown[9].first.trimmed(), "Ann");
}

// Another copy keeping the score file locked gets the player a Retry / Cancel box in place of a frozen window: Retry
// once that copy went on enters the score under the name already typed, Cancel leaves the file as it was.
TEST_F(HiscoreTableTest, AScoreFileAnotherCopyKeepsLockedIsOfferedAgain) {
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "Retry" : "Cancel");
        SetUp();
        ASSERT_TRUE(WriteScoreFile(ProgramFolder::locateForWrite(kTable.file), defaultEntries(kTable)));
        const std::string before = bytes();
        auto other = std::make_unique<test_support::OtherCopyLock>(file());
        ASSERT_TRUE(other->held());
        int names = 0;
        ScopedNameBox box([&] {
            ++names;
            return std::optional<QString>("Ann");
        });
        platform::ScopedPrompts prompts;
        prompts.script.answers = {retry ? platform::kRetry : platform::kCancel};
        prompts.script.whileOpen = [&](const platform::ScriptedPrompts::Asked&) { other.reset(); };
        const EntryResult r = offerScore(kTable, nullptr, NewScore{9000, {}});
        ASSERT_EQ(prompts.script.asked.size(), 1u);
        const auto& asked = prompts.script.asked.front();
        EXPECT_EQ(asked.style & 0xF, platform::kRetryCancel);
        EXPECT_NE(asked.text.indexOf("Another copy"), -1) << asked.text.toStdString();
        EXPECT_EQ(names, 1);
        EXPECT_EQ(r.entered, retry);
        if (retry) {
            EXPECT_EQ(ReadScoreFile(file()).table[0], (HiscoreRecord{fitName("Ann"), 9000}));
        } else {
            EXPECT_EQ(bytes(), before);
        }
    }
}

namespace {
// Types `text` character by character as a keyboard with those letters would (QTest's key clicks know only ASCII).
void typeInto(QWidget* w, const QString& text) {
    for (int i = 0; i < text.size();) {
        const int units = text.at(i).isHighSurrogate() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, units));
        QApplication::sendEvent(w, &press);
        i += units;
    }
}
} // namespace

// The score file keeps names in a Western single-byte code page: the name box takes only what it can keep, and
// says why a character was left out, instead of the table showing question marks later.
TEST_F(HiscoreTableTest, TheNameBoxTakesOnlyWhatTheScoreFileCanKeep) {
    const struct {
        const char* what;
        QString typed;
        QString pasted;
        QString kept;
        QString noted; // characters the note names; empty when no note shows
    } cases[] = {
        {"Western letters stay as they are", "Zo\u00eb \u00dcnal", "", "Zo\u00eb \u00dcnal", ""},
        {"Turkish letters outside the page", "\u00e7a\u011fr\u0131 \u0130nce", "", "\u00e7ar nce",
         "\u011f\u0131\u0130"},
        {"Japanese, typed", "\u65e5\u672c\u8a9e", "", "", "\u65e5\u672c\u8a9e"},
        {"an emoji in a paste, the rest kept", "Ann", " \U0001F600!", "Ann !", "\U0001F600"},
        {"a letter and its accent typed apart", "Rene\u0301", "", "Ren\u00e9", ""},
        {"a letter and its accent pasted apart", "Zo", "e\u0308 A\u030a", "Zo\u00eb \u00c5", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmNewHiscore box(nullptr);
        box.show();
        auto* name = child<QLineEdit>(&box, "txtName");
        auto* note = child<QLabel>(&box, "lblNote");
        name->clear();
        typeInto(name, c.typed);
        name->insert(c.pasted);
        EXPECT_EQ(name->text(), c.kept);
        EXPECT_EQ(note->isVisible(), !c.noted.isEmpty());
        for (const QChar ch : c.noted)
            EXPECT_TRUE(note->text().contains(ch));
        EXPECT_EQ(name->accessibleDescription(), note->isVisible() ? note->text() : QString());
        EXPECT_EQ(QString::fromStdString(shownName({fitName(name->text().toStdString()), 0})).trimmed(), c.kept);
    }
}

// A name of nothing the file can keep leaves the box empty: OK does not take that as a blank entry, the note asks for
// a name the table can keep. A box the player emptied himself is no name either.
TEST_F(HiscoreTableTest, TheNameBoxDoesNotTakeANameTheNoteLeftEmpty) {
    frmNewHiscore box(nullptr);
    box.show();
    auto* name = child<QLineEdit>(&box, "txtName");
    auto* note = child<QLabel>(&box, "lblNote");
    auto* ok = child<QPushButton>(&box, "cmdOk");
    name->selectAll();
    typeInto(name, "\u5f20\u4e09");
    ASSERT_EQ(name->text(), "");
    ok->click();
    EXPECT_TRUE(box.isVisible());
    EXPECT_NE(box.result(), QDialog::Accepted);
    EXPECT_TRUE(note->text().contains("\u5f20")) << note->text().toStdString();
    EXPECT_TRUE(note->text().contains("Type a name")) << note->text().toStdString();
    EXPECT_EQ(name->accessibleDescription(), note->text());
    typeInto(name, "Li");
    // Once a name stands in the box again, the note only says what was left out.
    EXPECT_FALSE(note->text().contains("Type a name")) << note->text().toStdString();
    EXPECT_TRUE(note->text().contains("\u5f20")) << note->text().toStdString();
    ok->click();
    EXPECT_EQ(box.result(), QDialog::Accepted);

    frmNewHiscore emptied(nullptr);
    emptied.show();
    child<QLineEdit>(&emptied, "txtName")->clear();
    child<QPushButton>(&emptied, "cmdOk")->click();
    EXPECT_TRUE(emptied.isVisible());
    EXPECT_NE(emptied.result(), QDialog::Accepted);
    EXPECT_EQ(child<QLabel>(&emptied, "lblNote")->text(), "The name is blank. Type a name.");
}

namespace {

// The ways a name reaches the name box.
enum class Way { Typed, Pasted, SetByAReader };

void enter(QLineEdit* name, Way way, const QString& text) {
    name->selectAll();
    switch (way) {
    case Way::Typed:
        name->del(); // the selection, as the first key typed over it does
        typeInto(name, text);
        break;
    case Way::Pasted:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::SetByAReader:
        QAccessible::queryAccessibleInterface(name)->setText(QAccessible::Value, text);
        break;
    }
}

bool typable(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c.isSurrogate(); });
}

} // namespace

// The rule of a name holds however the name reaches the box: what it cannot hold is refused as it comes and told,
// a name is entered trimmed, and a name of blanks alone is asked again. Each way of entering ends in the file.
TEST_F(HiscoreTableTest, TheNameBoxHoldsTheRuleOfANameHoweverItIsEntered) {
    const QString k29(29, 'a');
    const struct {
        const char* what;
        QString entered;
        QString inTheBox;
        QString stored; // empty: OK asks again, and the name "Li" typed then is stored
        QString noted;  // in the note; empty when none shows
    } cases[] = {
        {"blanks at both ends", "  Ann Lee  ", "Ann Lee  ", "Ann Lee", ""},
        {"empty", "", "", "", "The name is blank. Type a name."},
        {"spaces only", "   ", "", "", "The name is blank. Type a name."},
        {"no-break spaces only", "\u00a0\u00a0\u00a0", "", "", "The name is blank. Type a name."},
        {"mixed blanks", "\u00a0 \u3000", "", "", "The name is blank. Type a name."},
        {"Cyrillic only", "\u0416\u0430\u043d\u043d\u0430 \u041f\u0435\u0442\u0440\u043e\u0432\u0430", "", "",
         "Type a name it can keep."},
        {"Cyrillic and one Latin letter", "\u0416\u0430\u043d\u043d\u0430 Z", "Z", "Z", "\u0416"},
        {"a line break inside", "Ann\nLee", "Ann Lee", "Ann Lee", ""},
        {"a tab inside", "tab\tname", "tab name", "tab name", ""},
        {"a control character", "A\u0007nn", "Ann", "Ann", "U+0007"},
        {"brackets", "Bob][Evil", "Bob][Evil", "Bob][Evil", ""},
        {"29 letters, e and a combining acute", k29 + "e\u0301", k29 + "\u00e9", k29 + "\u00e9", ""},
        {"30 letters", QString(30, 'W'), QString(30, 'W'), QString(30, 'W'), ""},
        {"31 letters", QString(31, 'W'), QString(30, 'W'), QString(30, 'W'), "keeps 30 characters"},
    };
    for (const Way way : {Way::Typed, Way::Pasted, Way::SetByAReader}) {
        for (const auto& c : cases) {
            if (way == Way::Typed && !typable(c.entered))
                continue; // a key types no control character
            SCOPED_TRACE(std::string(c.what) + (way == Way::Typed    ? ", typed"
                                                : way == Way::Pasted ? ", pasted"
                                                                     : ", set"));
            SetUp();
            QString note, noteAfterOk, inTheBox;
            bool keptOpen = false;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<frmNewHiscore*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                auto* name = child<QLineEdit>(box, "txtName");
                enter(name, way, c.entered);
                inTheBox = name->text();
                const QLabel* lblNote = child<QLabel>(box, "lblNote");
                note = lblNote->isVisibleTo(box) ? lblNote->text() : QString();
                child<QPushButton>(box, "cmdOk")->click();
                keptOpen = box->isVisible();
                noteAfterOk = lblNote->text();
                if (keptOpen) {
                    typeInto(name, "Li");
                    child<QPushButton>(box, "cmdOk")->click();
                }
            });
            EXPECT_TRUE(offerScore(kTable, nullptr, NewScore{100, {}}).entered);
            EXPECT_EQ(inTheBox, c.inTheBox);
            EXPECT_EQ(keptOpen, c.stored.isEmpty());
            EXPECT_EQ(ReadScoreFile(file()).table[9],
                      (HiscoreRecord{fitName(c.stored.isEmpty() ? QString("Li").toStdString() : c.stored.toStdString()),
                                     100}));
            const QString told = keptOpen ? noteAfterOk : note;
            EXPECT_EQ(told.isEmpty(), c.noted.isEmpty()) << told.toStdString();
            EXPECT_TRUE(told.contains(c.noted)) << told.toStdString();
        }
    }
}

// A name the game gives (the dice game's winner) takes the same rule: what the file cannot keep is left out and
// told, as is a cut; a blank name, or one of nothing the file can keep, is asked in the name box instead.
TEST_F(HiscoreTableTest, AGivenNameTakesOnlyWhatTheScoreFileCanKeep) {
    const struct {
        QString given;
        std::string entered;
        QString told; // what the message names; empty when none shows
        bool boxAsked;
    } cases[] = {
        {"Zo\u00eb", "Zo\u00eb", "", false},
        {"Ay\u015fe", "Aye", "\u015f", false},
        {"\u5f20\u4e09", "Box", "\u5f20 \u4e09", true},
        {"", "Box", "", true},
        {"   ", "Box", "", true},
        {"\u00a0\u00a0\u00a0", "Box", "", true},
        {"  \u0416\u0430\u043d\u043d\u0430  ", "Box", "\u0416", true},
        {"\u0416\u0430\u043d\u043d\u0430 Z", "Z", "\u0416", false},
        {" Ann\nLee\t", "Ann Lee", "", false},
        {"A\u0007nn", "Ann", "U+0007", false},
        {QString(31, 'W'), std::string(30, 'W'), "keeps 30 characters", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        fs::remove_all(ProgramFolder::dataRoot());
        platform::ScopedPrompts prompts;
        bool asked = false;
        ScopedNameBox box([&] {
            asked = true;
            return std::optional<QString>("Box");
        });
        EXPECT_TRUE(offerScore(kTable, nullptr, NewScore{200, c.given}).entered);
        EXPECT_EQ(asked, c.boxAsked);
        EXPECT_EQ(ReadScoreFile(file()).table[9], (HiscoreRecord{fitName(c.entered), 200}));
        EXPECT_EQ(ReadScoreFile(file()).table[9].EntryName.find('?'), std::string::npos);
        ASSERT_EQ(prompts.script.asked.size(), c.told.isEmpty() ? 0u : 1u);
        if (!c.told.isEmpty()) {
            EXPECT_TRUE(prompts.script.asked[0].text.contains(c.told)) << prompts.script.asked[0].text.toStdString();
        }
    }
}

// A game that ends while the player is in another program, or in another copy of this one, offers its score once he
// is back: its boxes, shown at once, would take the focus and the keys he meant for the program he is in. Where the
// program is in front, or never was (it started behind), they show at once; where it closes meanwhile, never.
TEST_F(HiscoreTableTest, TheScoreOfAGameThatEndedBehindIsOfferedOnceThePlayerIsBack) {
    enum class Way { InFront, Behind, NeverInFront, ClosedBehind };
    const struct {
        const char* what;
        Way way;
        bool atOnce;
        bool entered;
    } cases[] = {
        {"the program in front", Way::InFront, true, true},
        {"the program behind another, then in front again", Way::Behind, false, true},
        {"the program never in front", Way::NeverInFront, true, true},
        {"the program closed while behind", Way::ClosedBehind, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(ProgramFolder::dataRoot());
        QPointer<QWidget> launcher = new QWidget;
        launcher->show();
        if (c.way != Way::NeverInFront)
            QApplication::setActiveWindow(launcher);
        shell::setBoxOwner(launcher);
        if (c.way == Way::Behind || c.way == Way::ClosedBehind)
            QApplication::setActiveWindow(nullptr);

        bool atOnce = false;
        bool shownTable = false;
        const auto closeTable = [&] {
            if (auto* t = qobject_cast<HiscoreTable*>(QApplication::activeModalWidget())) {
                shownTable = true;
                t->accept();
            }
        };
        QTimer::singleShot(0, [&] {
            atOnce = qobject_cast<HiscoreTable*>(QApplication::activeModalWidget()) != nullptr;
            if (atOnce) {
                closeTable();
            } else if (c.way == Way::Behind) {
                QApplication::setActiveWindow(launcher);
                QTimer::singleShot(0, closeTable);
            } else if (c.way == Way::ClosedBehind) {
                delete launcher;
            }
        });
        scoreTableOver(kTable)(NewScore{100, QString("Zoe")});

        EXPECT_EQ(atOnce, c.atOnce);
        EXPECT_EQ(shownTable, c.entered);
        EXPECT_EQ(fs::exists(file()), c.entered);
        shell::setBoxOwner(nullptr);
        delete launcher;
    }
}
