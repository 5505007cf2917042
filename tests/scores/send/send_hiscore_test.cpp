// SPDX-License-Identifier: GPL-3.0-or-later
// The score submission dialog: its rows, their loaders and check boxes, what Send hands the mail, and the
// mail's questions (the certificate, the password) as the dialog asks them.

#include "scores/frm_send_hiscore.h"
#include "scores/mail/certificate_trust.h"
#include "scores/mail/mail_password_keeper.h"
#include "scores/mail/mail_settings.h"
#include "scores/mail/smtp_client.h"
#include "scores/score_file.h"
#include "shell/access/pressable.h"

#include "smtp_test_support.h"

#include "platform/atomic_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "tests/support/child.h"
#include "tests/support/reader.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <tuple>

namespace fs = std::filesystem;
using namespace scores;
using platform::ProgramFolder;
using test_support::child;

namespace {

// A row's controls by their names, made of the row's key: chk<key>, txt<key>Score, txt<key>PlayerName and
// cbo<key>Country.
QString key(int row) {
    return sendRowConfigs()[static_cast<std::size_t>(row)].key;
}
QCheckBox* checkBox(const frmSendHiScore& d, int row) {
    return child<QCheckBox>(&d, "chk" + key(row));
}
QComboBox* countryList(const frmSendHiScore& d, int row) {
    return child<QComboBox>(&d, "cbo" + key(row) + "Country");
}
QString scoreText(const frmSendHiScore& d, int row) {
    return child<QLineEdit>(&d, "txt" + key(row) + "Score")->text();
}
QString nameText(const frmSendHiScore& d, int row) {
    return child<QLineEdit>(&d, "txt" + key(row) + "PlayerName")->text();
}
QLabel* statusLabel(const frmSendHiScore& d) {
    return child<QLabel>(&d, "StatusTxt");
}
QString statusText(const frmSendHiScore& d) {
    return statusLabel(d)->text();
}

class SendHiscoreTest : public testing::Test {
protected:
    void SetUp() override { fs::remove_all(ProgramFolder::dataRoot()); }
    static bool exists(const char* file) { return fs::exists(ProgramFolder::locate(file)); }
};

} // namespace

// A missing file shows the dialog's own default entries, and is not made: only entering a score writes a file.
TEST_F(SendHiscoreTest, MissingFilesShowTheDialogsDefaultsAndAreNotMade) {
    frmSendHiScore d;
    struct Row {
        const char* name;
        const char* score;
    };
    const Row expected[] = {{"Quintet 10", "135"},   {"Gobble 10", "4500"},  {"Tumble 10", "450"}, {"Vermes 10", "45"},
                            {"BlackJack 10", "450"}, {"Solitaire 1", "999"}, {"Nobody", "0"}};
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(nameText(d, r), expected[r].name) << r;
        EXPECT_EQ(scoreText(d, r), expected[r].score) << r;
        EXPECT_TRUE(checkBox(d, r)->isChecked());
        EXPECT_EQ(countryList(d, r)->currentIndex(), -1);
        EXPECT_EQ(countryList(d, r)->currentText(), "");
    }
    EXPECT_FALSE(fs::exists(ProgramFolder::dataRoot()));
    EXPECT_TRUE(statusText(d).isEmpty());
    EXPECT_EQ(d.windowTitle(), "Send HiScore");
}

TEST_F(SendHiscoreTest, AFileATableCreatedIsShownAsItStandsInEitherSpelling) {
    // The falling blocks' table makes its file with its own defaults: Tumble 10 with 7200.
    ASSERT_TRUE(
        WriteScoreFile(ProgramFolder::locateForWrite("\\data\\tumble\\Recordes.dat"), defaultEntries("Tumble", 800)));
    frmSendHiScore d;
    EXPECT_EQ(nameText(d, 2), "Tumble 10");
    EXPECT_EQ(scoreText(d, 2), "7200");
}

TEST_F(SendHiscoreTest, SwitchingARowOffAndOnRereadsItsFileAndKeepsItsCountry) {
    frmSendHiScore d;
    countryList(d, 2)->setCurrentIndex(80); // Germany
    QTest::mouseClick(checkBox(d, 2), Qt::LeftButton);
    EXPECT_EQ(nameText(d, 2), "Nobody");
    EXPECT_EQ(scoreText(d, 2), "0");
    EXPECT_FALSE(countryList(d, 2)->isEnabled());
    EXPECT_EQ(countryList(d, 2)->currentText(), "Germany");
    EXPECT_EQ(d.rows()[2].country, "Germany"); // still sent

    // A score entered meanwhile, with blanks at both ends of its name: shown with those it starts with.
    ScoreTable t = sendRowDefaults(sendRowConfigs()[2]);
    t[3] = {fitName("  Zed  "), 9000};
    ASSERT_TRUE(WriteScoreFile(ProgramFolder::locate("\\data\\tumble\\Recordes.dat"), t));
    QTest::mouseClick(checkBox(d, 2), Qt::LeftButton);
    EXPECT_TRUE(countryList(d, 2)->isEnabled());
    EXPECT_EQ(nameText(d, 2), "  Zed");
    EXPECT_EQ(scoreText(d, 2), "9000");
}

TEST_F(SendHiscoreTest, OfEqualBestScoresTheFirstInTheFileIsShown) {
    ScoreTable t = sendRowDefaults(sendRowConfigs()[1]);
    t[2] = {fitName("First"), 99999};
    t[7] = {fitName("Second"), 99999};
    ASSERT_TRUE(WriteScoreFile(ProgramFolder::locateForWrite("\\data\\Gobble\\Recordes.dat"), t));
    frmSendHiScore d;
    EXPECT_EQ(nameText(d, 1), "First");
}

TEST_F(SendHiscoreTest, RowSevenIsOutOfViewButItsBoxStillLoadsItsFile) {
    frmSendHiScore d;
    d.show();
    QWidget* frame = child(&d, "fraSendHiScore");
    ASSERT_NE(frame, nullptr);
    EXPECT_GE(checkBox(d, 6)->geometry().top(), frame->height()); // below the frame's lower edge
    checkBox(d, 6)->click();
    checkBox(d, 6)->click();
    EXPECT_FALSE(exists("\\Data\\HorseRace\\Recordes.dat"));
    EXPECT_EQ(nameText(d, 6), "HorseRace 10");
    EXPECT_EQ(scoreText(d, 6), "4500");
}

TEST_F(SendHiscoreTest, CountryListsHoldTheirEntriesInOrder) {
    frmSendHiScore d;
    QComboBox* c = countryList(d, 0);
    ASSERT_EQ(c->count(), 238);
    EXPECT_EQ(c->itemText(0), "United States");
    EXPECT_EQ(c->itemText(1), "Afghanistan");
    EXPECT_EQ(c->itemText(223), "United States");
    EXPECT_EQ(c->itemText(237), "Zimbabwe");
    EXPECT_FALSE(c->isEditable());
}

TEST_F(SendHiscoreTest, SendMailsEveryRowAsItStands) {
    frmSendHiScore d;
    countryList(d, 0)->setCurrentIndex(0);
    for (int r = 1; r < 6; ++r)
        checkBox(d, r)->click();
    const ScoreMailRows rows = d.rows();
    EXPECT_EQ(composeScoreMailBody(rows), "[United States][Quintet 10][135]" + QString("[][Nobody][0]").repeated(6));
}

// A name an older score file holds is shown and goes out as one line of printable characters, with the blanks it
// starts with and without those at its end, and never as a group of its own.
TEST_F(SendHiscoreTest, ANameFromAnOlderFileKeepsItsLeadingBlanksAndTheMailsGroups) {
    for (const auto& [stored, shown, sent] : {std::tuple<std::string, QString, QString>{"  Zed", "  Zed", "  Zed"},
                                              {"  Zed  ", "  Zed", "  Zed"},
                                              {"Zed  ", "Zed", "Zed"},
                                              {"Bob][Evil", "Bob][Evil", "Bob)(Evil"},
                                              {" [x] ", " [x]", " (x)"},
                                              {"Ann\nLee]", "Ann Lee]", "Ann Lee)"},
                                              {"\r\nCR", " CR", " CR"},
                                              {"\xa0\xa0Nb\tsp\x07\xa0", "\u00a0\u00a0Nb sp", "\u00a0\u00a0Nb sp"}}) {
        SCOPED_TRACE(stored);
        ScoreTable t;
        t[0] = {stored + std::string(kNameBytes - stored.size(), ' '), 9000};
        ASSERT_TRUE(WriteScoreFile(ProgramFolder::locateForWrite("\\data\\Gobble\\Recordes.dat"), t));
        frmSendHiScore d;
        EXPECT_EQ(nameText(d, 1), shown);
        const QString body = composeScoreMailBody(d.rows());
        EXPECT_TRUE(QRegularExpression("^(\\[[^\\[\\]\\r\\n]*\\]){21}$").match(body).hasMatch()) << body.toStdString();
        EXPECT_TRUE(body.startsWith("[][Quintet 10][135][][" + sent + "][9000][")) << body.toStdString();
    }
}

TEST_F(SendHiscoreTest, SendWithoutMailSettingsSaysWhatIsMissing) {
    platform::ScopedPrompts prompts;
    frmSendHiScore d;
    d.cmdSend_Click();
    EXPECT_FALSE(statusText(d).isEmpty());
    EXPECT_FALSE(d.client().isBusy());
    // The status box shows only a few words of it, so the failure is also told in a message.
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].text, statusText(d));
    EXPECT_EQ(prompts.script.asked[0].title, "Send HiScore");
}

// Reading needs no write: a row whose folder could not even be made shows the defaults, as a missing file does, and
// what stands in the folder's place is left as it is.
TEST_F(SendHiscoreTest, ARowWhoseFolderCannotBeMadeShowsTheDefaults) {
    fs::create_directories(ProgramFolder::dataRoot());
    ASSERT_TRUE(platform::writeFileAtomically(ProgramFolder::dataRoot() / "Quintet", "a file, not a folder"));
    platform::ScopedPrompts prompts;
    frmSendHiScore d;
    EXPECT_EQ(nameText(d, 0), "Quintet 10");
    EXPECT_EQ(scoreText(d, 0), "135");
    EXPECT_TRUE(prompts.script.asked.empty());
    EXPECT_TRUE(fs::is_regular_file(ProgramFolder::dataRoot() / "Quintet"));
}

// Every damaged file is named, in one message with its path and what is wrong with it, and in the status; its row is
// switched off, so the mail plainly carries "Nobody" with 0 for it, and the file is left as it is. A row switched on
// again reads its file again: mended, it shows; still damaged, it is told again and stays off.
TEST_F(SendHiscoreTest, EveryDamagedFileIsNamedAndItsRowSwitchedOff) {
    const struct {
        int row;
        const char* file;
        std::string bytes; // empty: a folder in the file's place
        const char* what;
    } damaged[] = {
        {kMailGobble, "\\data\\Gobble\\Recordes.dat", std::string(100, '\x7f'),
         "holds 100 bytes where 340 are expected"},
        {kMailTumble, "\\data\\Tumble\\Recordes.dat", "", "cannot be read"},
        {kMailSolitaire, "\\Data\\Solitaire\\Recordes.dat", std::string(339, ' '),
         "holds 339 bytes where 340 are expected"},
    };
    for (const auto& f : damaged) {
        const fs::path path = ProgramFolder::locateForWrite(f.file);
        if (f.bytes.empty())
            fs::create_directories(path);
        else
            ASSERT_TRUE(platform::writeFileAtomically(path, f.bytes));
    }
    platform::ScopedPrompts prompts;
    frmSendHiScore d;
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    const QString told = prompts.script.asked[0].text;
    EXPECT_EQ(prompts.script.asked[0].title, "Send HiScore");
    EXPECT_TRUE(told.startsWith("3 score files are damaged")) << told.toStdString();
    for (const auto& f : damaged) {
        SCOPED_TRACE(f.file);
        const QString path = QString::fromStdString(ProgramFolder::locate(f.file).string());
        EXPECT_TRUE(told.contains(path + " " + f.what + ".")) << told.toStdString();
        EXPECT_FALSE(checkBox(d, f.row)->isChecked());
        EXPECT_FALSE(countryList(d, f.row)->isEnabled());
        EXPECT_EQ(d.rows()[f.row].name, "Nobody");
        EXPECT_EQ(d.rows()[f.row].score, "0");
    }
    EXPECT_TRUE(told.contains("\"Nobody\" with 0")) << told.toStdString();
    EXPECT_EQ(statusText(d), "Damaged score files: Gobble, Tumble, Solitaire");
    EXPECT_EQ(nameText(d, kMailQuintet), "Quintet 10"); // the other rows are as they were
    EXPECT_TRUE(checkBox(d, kMailQuintet)->isChecked());

    // Switched on while still damaged: told again, alone, and off again.
    prompts.script.asked.clear();
    checkBox(d, kMailGobble)->click();
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_TRUE(prompts.script.asked[0].text.startsWith("A score file is damaged"));
    EXPECT_TRUE(prompts.script.asked[0].text.contains("Gobble: ")) << prompts.script.asked[0].text.toStdString();
    EXPECT_FALSE(prompts.script.asked[0].text.contains("Tumble")) << prompts.script.asked[0].text.toStdString();
    EXPECT_FALSE(checkBox(d, kMailGobble)->isChecked());

    // Mended, and switched on: shown, and no longer named.
    fs::remove_all(ProgramFolder::locate("\\data\\Tumble\\Recordes.dat"));
    prompts.script.asked.clear();
    checkBox(d, kMailTumble)->click();
    EXPECT_TRUE(prompts.script.asked.empty());
    EXPECT_TRUE(checkBox(d, kMailTumble)->isChecked());
    EXPECT_EQ(nameText(d, kMailTumble), "Tumble 10");
    EXPECT_EQ(statusText(d), "Damaged score files: Gobble, Solitaire");

    for (const auto& f : damaged) {
        if (f.bytes.empty())
            continue;
        std::string now;
        ASSERT_TRUE(platform::readWholeFile(ProgramFolder::locate(f.file), now));
        EXPECT_EQ(now, f.bytes) << f.file; // left as it was
    }
}

TEST_F(SendHiscoreTest, ARowFollowsItsBoxHoweverTheBoxIsToggled) {
    using Toggle = std::function<void(QCheckBox*)>;
    const std::vector<std::pair<const char*, Toggle>> ways = {
        {"mouse", [](QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton); }},
        {"keyboard", [](QCheckBox* box) { QTest::keyClick(box, Qt::Key_Space); }},
        {"accessibility action",
         [](QCheckBox* box) {
             QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
             ASSERT_NE(iface, nullptr);
             ASSERT_NE(iface->actionInterface(), nullptr);
             ASSERT_TRUE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
             iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
         }},
        {"program", [](QCheckBox* box) { box->setChecked(!box->isChecked()); }},
    };
    for (const auto& [how, toggle] : ways) {
        SCOPED_TRACE(how);
        frmSendHiScore d;
        d.show();
        QCheckBox* box = checkBox(d, 2);
        toggle(box);
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(nameText(d, 2), "Nobody");
        EXPECT_EQ(scoreText(d, 2), "0");
        EXPECT_FALSE(countryList(d, 2)->isEnabled());
        toggle(box);
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(nameText(d, 2), "Tumble 10");
        EXPECT_TRUE(countryList(d, 2)->isEnabled());
    }
}

// The name and score boxes are switched off and Tab does not reach them; a reader hears each row from its check box,
// named by its game and the name and score the row shows, however the row came to show them: a missing file's
// defaults, a file's best entry, a damaged file's row switched off, a row switched off and on again.
TEST_F(SendHiscoreTest, EachRowIsHeardFromItsCheckBoxAsItShows) {
    ScoreTable gobble = sendRowDefaults(sendRowConfigs()[kMailGobble]);
    gobble[4] = {fitName("  Zed  "), 9000};
    ASSERT_TRUE(WriteScoreFile(ProgramFolder::locateForWrite("\\data\\Gobble\\Recordes.dat"), gobble));
    ASSERT_TRUE(platform::writeFileAtomically(ProgramFolder::locateForWrite("\\data\\Tumble\\Recordes.dat"),
                                              std::string(100, '\x7f')));
    platform::ScopedPrompts prompts; // the damaged file's message
    frmSendHiScore d;
    d.show();
    const auto heard = [&](int row) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(checkBox(d, row));
        return iface ? iface->text(QAccessible::Name) : QString("no interface");
    };
    const struct {
        int row;
        const char* name;
    } rows[] = {{kMailQuintet, "Quintet, Quintet 10, 135"},
                {kMailGobble, "Gobble, Zed, 9000"},
                {kMailTumble, "Tumble, Nobody, 0"},
                {kMailSolitaire, "Solitaire, Solitaire 1, 999"},
                {kMailHorseRace, "HorseRace, Nobody, 0"}};
    for (const auto& r : rows) {
        EXPECT_EQ(heard(r.row), r.name) << r.row;
        EXPECT_NE(checkBox(d, r.row)->focusPolicy() & Qt::TabFocus, 0) << r.row;
    }
    checkBox(d, kMailGobble)->click();
    EXPECT_EQ(heard(kMailGobble), "Gobble, Nobody, 0");
    checkBox(d, kMailGobble)->click();
    EXPECT_EQ(heard(kMailGobble), "Gobble, Zed, 9000");
}

// A press of a row's check box is heard by the box's state; what the row then shows and sends is told beside it, once,
// where the box has the focus. A row switched by the program with the focus elsewhere tells nothing.
TEST_F(SendHiscoreTest, SpaceOnARowsBoxTellsWhatTheRowNowSends) {
    frmSendHiScore d;
    d.show();
    QApplication::setActiveWindow(&d);
    QCheckBox* box = checkBox(d, kMailQuintet);
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(box->hasFocus());
    const auto told = [](const test_support::ReaderEvents& events) {
        std::vector<QString> texts;
        for (const auto& e : events.of(QAccessible::ObjectShow))
            if (e.objectName == "readerNotice")
                texts.push_back(e.name);
        return texts;
    };
    const struct {
        const char* what;
        std::function<void()> press;
        std::vector<QString> heard;
    } cases[] = {
        {"Space switches it off", [box] { QTest::keyClick(box, Qt::Key_Space); }, {"Quintet, Nobody, 0."}},
        {"Space switches it on", [box] { QTest::keyClick(box, Qt::Key_Space); }, {"Quintet, Quintet 10, 135."}},
        {"the program, the focus on another row", [&d] { checkBox(d, kMailGobble)->setChecked(false); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::ReaderEvents events;
        c.press();
        test_support::runPosted();
        EXPECT_EQ(told(events), c.heard) << events.list();
    }
}

// The scores and names the dialog mails come from the score files: their boxes take no typing, and a reader's
// editable-text calls on them change nothing either, so the mail carries what the files hold. A row switched off
// has its country list switched off too: a reader's "show menu" does not open it, as a click would not; the list of
// a row that is on opens.
TEST_F(SendHiscoreTest, AReaderTypesNoScoreOrNameAndOpensNoListASwitchedOffRowKeeps) {
    shell::installSharedReaders(); // as the program does as it starts
    frmSendHiScore d;
    d.show();
    QTest::mouseClick(checkBox(d, 2), Qt::LeftButton);
    const ScoreMailRows before = d.rows();
    using Typing = std::function<void(QAccessibleInterface*)>;
    const std::pair<const char*, Typing> typings[] = {
        {"text set", [](QAccessibleInterface* box) { box->setText(QAccessible::Value, "999999"); }},
        {"inserted", [](QAccessibleInterface* box) { box->editableTextInterface()->insertText(0, "9"); }},
        {"replaced", [](QAccessibleInterface* box) { box->editableTextInterface()->replaceText(0, 1, "Eve"); }},
        {"deleted", [](QAccessibleInterface* box) { box->editableTextInterface()->deleteText(0, 1); }},
    };
    for (int r = 0; r < kScoreMailRowCount; ++r)
        for (QLineEdit* box :
             {child<QLineEdit>(&d, "txt" + key(r) + "Score"), child<QLineEdit>(&d, "txt" + key(r) + "PlayerName")})
            for (const auto& [how, type] : typings) {
                SCOPED_TRACE(box->objectName().toStdString() + ", " + how);
                QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
                ASSERT_TRUE(iface && iface->editableTextInterface());
                type(iface);
            }
    for (int r = 0; r < kScoreMailRowCount; ++r) {
        EXPECT_EQ(d.rows()[r].score, before[r].score) << r;
        EXPECT_EQ(d.rows()[r].name, before[r].name) << r;
    }

    const auto showMenu = [&](int r) {
        QAccessible::queryAccessibleInterface(countryList(d, r))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::showMenuAction());
        return countryList(d, r)->view()->isVisible();
    };
    EXPECT_FALSE(showMenu(2)) << "the list of a row switched off opened";
    EXPECT_TRUE(showMenu(1));
    countryList(d, 1)->hidePopup();
}

TEST_F(SendHiscoreTest, TheStatusIsReadAsItsTextAndKeptWholeWhenItIsLong) {
    platform::ScopedPrompts prompts;
    MailSettings settings = mailtest::settingsFor(25);
    settings.server = "mail.example.org:smtp";
    ASSERT_TRUE(saveMailSettings(settings));
    frmSendHiScore d;
    d.show();
    d.cmdSend_Click();
    const QString status = "The mail server must be a host name, optionally followed by \":\" and a port";
    EXPECT_EQ(statusText(d), status);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(statusLabel(d));
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), status); // not a fixed word in its place
    EXPECT_EQ(iface->text(QAccessible::Description), "Status");
    EXPECT_EQ(statusLabel(d)->toolTip(), status); // the box shows what fits, the tooltip all of it
}

namespace {

// A keyring that holds the password and counts how often it is asked.
class CountingVault : public PasswordVault {
public:
    explicit CountingVault(int& reads) : m_reads(reads) {}
    void read(std::function<void(bool, const QString&)> done) override {
        ++m_reads;
        QTimer::singleShot(0, [done] { done(true, "secret"); });
    }
    void write(const QString&, std::function<void(bool)> done) override { done(true); }
    void remove(std::function<void(bool)> done) override { done(true); }

private:
    int& m_reads;
};

// Presses Send and waits (bounded) for the exchange's end: whether the mail went.
std::optional<bool> sendAndWait(frmSendHiScore& d) {
    QSignalSpy finished(&d.client(), &SmtpClient::finished);
    d.cmdSend_Click();
    if (finished.isEmpty() && !finished.wait(60000))
        return std::nullopt;
    return finished[0][0].toBool();
}

QStringList commands(const mailtest::PythonSmtpServer& server) {
    QStringList out;
    for (const QJsonValue& v : server.record()["commands"].toArray())
        out += v.toString();
    return out;
}

} // namespace

TEST_F(SendHiscoreTest, AnUntrustedCertificateIsAskedAboutOnceAndAgainWhenItChanges) {
    const mailtest::SelfSigned first = mailtest::makeSelfSigned("127.0.0.1");
    const mailtest::SelfSigned second = mailtest::makeSelfSigned("127.0.0.1");
    ASSERT_TRUE(first.ok && second.ok) << first.error.toStdString() << second.error.toStdString();
    int reads = 0;
    MailPasswordKeeper keeper(std::make_unique<CountingVault>(reads));
    platform::ScopedPrompts prompts;
    frmSendHiScore d(nullptr, &keeper);
    quint16 port = 0;
    {
        mailtest::PythonSmtpServer server({"--cert", first.certPath, "--key", first.keyPath});
        ASSERT_TRUE(server.started()) << server.failure().toStdString();
        port = server.port();
        ASSERT_TRUE(saveMailSettings(mailtest::settingsFor(port)));

        // The first send asks, and after Yes delivers.
        prompts.script.answers = {platform::kYes};
        EXPECT_EQ(sendAndWait(d), std::optional<bool>(true)) << statusText(d).toStdString();
        ASSERT_EQ(prompts.script.asked.size(), 1u);
        const auto& question = prompts.script.asked[0];
        EXPECT_EQ(question.style & 7, platform::kYesNo);
        EXPECT_TRUE(question.style & platform::kDefaultButton2); // Enter alone trusts nothing
        EXPECT_TRUE(question.text.contains("127.0.0.1:" + QString::number(port)));
        EXPECT_TRUE(question.text.contains(certificateFingerprint(first.cert)));
        EXPECT_EQ(statusText(d), smtp_status::kSendSuccessful);
        EXPECT_EQ(reads, 1);

        // The second send asks nothing.
        EXPECT_EQ(sendAndWait(d), std::optional<bool>(true)) << statusText(d).toStdString();
        EXPECT_EQ(prompts.script.asked.size(), 1u);
        EXPECT_EQ(server.record()["messages"].toArray().size(), 2);
    }
    {
        // A new certificate on the same port is asked about; after No the server gets no login and no message.
        mailtest::PythonSmtpServer server(
            {"--cert", second.certPath, "--key", second.keyPath, "--port", QString::number(port)});
        ASSERT_TRUE(server.started()) << server.failure().toStdString();
        prompts.script.answers = {platform::kNo};
        EXPECT_EQ(sendAndWait(d), std::optional<bool>(false));
        ASSERT_GE(prompts.script.asked.size(), 2u);
        EXPECT_TRUE(prompts.script.asked[1].text.contains("CHANGED"));
        EXPECT_TRUE(prompts.script.asked[1].text.contains(certificateFingerprint(second.cert)));
        EXPECT_EQ(statusText(d), "The mail server's certificate was not trusted, so nothing was sent");
        EXPECT_EQ(commands(server), QStringList({"EHLO", "STARTTLS"}));
        EXPECT_TRUE(server.record()["logins"].toArray().isEmpty());
        EXPECT_TRUE(server.record()["messages"].toArray().isEmpty());
        EXPECT_EQ(reads, 2); // the password was not even looked up
    }
    EXPECT_TRUE(forgetTrustedCertificate("127.0.0.1", port));
}

TEST_F(SendHiscoreTest, ThePasswordIsNotLookedUpForAServerWithoutEncryption) {
    int reads = 0;
    MailPasswordKeeper keeper(std::make_unique<CountingVault>(reads));
    platform::ScopedPrompts prompts;
    mailtest::PythonSmtpServer server({}); // no certificate: no STARTTLS
    ASSERT_TRUE(server.started()) << server.failure().toStdString();
    ASSERT_TRUE(saveMailSettings(mailtest::settingsFor(server.port())));
    frmSendHiScore d(nullptr, &keeper);
    EXPECT_EQ(sendAndWait(d), std::optional<bool>(false));
    EXPECT_EQ(statusText(d), "The mail server offers no encryption, so the password was not sent");
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(commands(server), QStringList{"EHLO"});
}
