// The score submission dialog: its rows, their loaders and check boxes, and what Send hands the mail.

#include "scores/frm_send_hiscore.h"
#include "scores/hiscore_table.h"
#include "scores/mail/mail_password_keeper.h"
#include "scores/mail/smtp_client.h"

#include "platform/atomic_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace scores;
using platform::ProgramFolder;

namespace {

class SendHiscoreTest : public testing::Test {
protected:
    void SetUp() override { fs::remove_all(ProgramFolder::dataRoot()); }
    static bool exists(const char* file) { return fs::exists(ProgramFolder::locate(file)); }
};

} // namespace

TEST_F(SendHiscoreTest, MissingFilesAreCreatedWithTheDialogsDefaults) {
    frmSendHiScore d;
    struct Row {
        const char* name;
        const char* score;
    };
    const Row expected[] = {{"Quintet 10", "135"},   {"Gobble 10", "4500"},  {"Tumble 10", "450"}, {"Vermes 10", "45"},
                            {"BlackJack 10", "450"}, {"Solitaire 1", "999"}, {"Nobody", "0"}};
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(d.nameText(r), expected[r].name) << r;
        EXPECT_EQ(d.scoreText(r), expected[r].score) << r;
        EXPECT_TRUE(d.checkBox(r)->isChecked());
        EXPECT_EQ(d.countryList(r)->currentIndex(), -1);
        EXPECT_EQ(d.countryList(r)->currentText(), "");
    }
    for (const char* f :
         {"\\data\\quintet\\Recordes.dat", "\\data\\gobble\\Recordes.dat", "\\data\\tumble\\Recordes.dat",
          "\\data\\vermes\\Recordes.dat", "\\data\\blackjack\\Recordes.dat", "\\data\\solitaire\\Recordes.dat"})
        EXPECT_TRUE(exists(f)) << f;
    EXPECT_FALSE(exists("\\Data\\HorseRace\\Recordes.dat"));
    EXPECT_TRUE(d.status().isEmpty());
    EXPECT_EQ(d.windowTitle(), "Send HiScore");
}

TEST_F(SendHiscoreTest, AFileATableCreatedIsShownAsItStandsInEitherSpelling) {
    { frmTumbleHiScores table(nullptr); } // the table's own defaults: Tumble 10 with 7200
    frmSendHiScore d;
    EXPECT_EQ(d.nameText(2), "Tumble 10");
    EXPECT_EQ(d.scoreText(2), "7200");
}

TEST_F(SendHiscoreTest, SwitchingARowOffAndOnRereadsItsFileAndKeepsItsCountry) {
    frmSendHiScore d;
    d.countryList(2)->setCurrentIndex(80); // Germany
    QTest::mouseClick(d.checkBox(2), Qt::LeftButton);
    EXPECT_EQ(d.nameText(2), "Nobody");
    EXPECT_EQ(d.scoreText(2), "0");
    EXPECT_FALSE(d.countryList(2)->isEnabled());
    EXPECT_EQ(d.countryList(2)->currentText(), "Germany");
    EXPECT_EQ(d.rows()[2].country, "Germany"); // still sent

    // A score entered meanwhile, with leading and trailing blanks in its name.
    ScoreTable t = sendRowDefaults(sendRowConfigs()[2]);
    t[3] = {fitName("  Zed  "), 9000};
    ASSERT_TRUE(WriteScoreFile(ProgramFolder::locate("\\data\\tumble\\Recordes.dat"), t));
    QTest::mouseClick(d.checkBox(2), Qt::LeftButton);
    EXPECT_TRUE(d.countryList(2)->isEnabled());
    EXPECT_EQ(d.nameText(2), "  Zed");
    EXPECT_EQ(d.scoreText(2), "9000");
}

TEST_F(SendHiscoreTest, OfEqualBestScoresTheFirstInTheFileIsShown) {
    ScoreTable t = sendRowDefaults(sendRowConfigs()[1]);
    t[2] = {fitName("First"), 99999};
    t[7] = {fitName("Second"), 99999};
    ASSERT_TRUE(WriteScoreFile(ProgramFolder::locateForWrite("\\data\\Gobble\\Recordes.dat"), t));
    frmSendHiScore d;
    EXPECT_EQ(d.nameText(1), "First");
}

TEST_F(SendHiscoreTest, RowSevenIsOutOfViewButItsBoxStillLoadsItsFile) {
    frmSendHiScore d;
    d.show();
    QWidget* frame = d.findChild<QWidget*>("fraSendHiScore");
    ASSERT_NE(frame, nullptr);
    EXPECT_GE(d.checkBox(6)->geometry().top(), frame->height()); // below the frame's lower edge
    d.checkBox(6)->click();
    d.checkBox(6)->click();
    EXPECT_TRUE(exists("\\Data\\HorseRace\\Recordes.dat"));
    EXPECT_EQ(d.nameText(6), "HorseRace 10");
    EXPECT_EQ(d.scoreText(6), "4500");
}

TEST_F(SendHiscoreTest, CountryListsHoldTheirEntriesInOrder) {
    frmSendHiScore d;
    QComboBox* c = d.countryList(0);
    ASSERT_EQ(c->count(), 238);
    EXPECT_EQ(c->itemText(0), "United States");
    EXPECT_EQ(c->itemText(1), "Afghanistan");
    EXPECT_EQ(c->itemText(223), "United States");
    EXPECT_EQ(c->itemText(237), "Zimbabwe");
    EXPECT_FALSE(c->isEditable());
}

TEST_F(SendHiscoreTest, SendMailsEveryRowAsItStands) {
    frmSendHiScore d;
    d.countryList(0)->setCurrentIndex(0);
    for (int r = 1; r < 6; ++r)
        d.checkBox(r)->click();
    const ScoreMailRows rows = d.rows();
    EXPECT_EQ(composeScoreMailBody(rows), "[United States][Quintet 10][135]" + QString("[][Nobody][0]").repeated(6));
}

TEST_F(SendHiscoreTest, SendWithoutMailSettingsSaysWhatIsMissing) {
    platform::ScopedPrompts prompts;
    frmSendHiScore d;
    d.cmdSend_Click();
    EXPECT_FALSE(d.status().isEmpty());
    EXPECT_FALSE(d.client().isBusy());
    // The status box shows only a few words of it, so the failure is also told in a message.
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].text, d.status());
    EXPECT_EQ(prompts.script.asked[0].title, "Send HiScore");
}

TEST_F(SendHiscoreTest, AnUnwritableFolderLeavesTheRowShowingNobody) {
    fs::create_directories(ProgramFolder::dataRoot());
    ASSERT_TRUE(platform::writeFileAtomically(ProgramFolder::dataRoot() / "Quintet", "a file, not a folder"));
    frmSendHiScore d;
    EXPECT_EQ(d.nameText(0), "Nobody");
    EXPECT_EQ(d.scoreText(0), "0");
    EXPECT_NE(d.status().indexOf("Quintet"), -1);
    EXPECT_EQ(d.nameText(1), "Gobble 10"); // the other rows stay usable
}
