// SPDX-License-Identifier: GPL-3.0-or-later
// The stored mail settings, the password keeper (with a scripted vault, and with the real keyring library
// where no keyring answers) and the settings dialog.

#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "scores/mail/certificate_trust.h"
#include "scores/mail/mail_password_keeper.h"
#include "scores/mail/mail_settings.h"
#include "scores/mail/mail_settings_dialog.h"
#include "tests/support/child.h"
#include "tests/support/other_copy_lock.h"

#include <QAccessible>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

using namespace scores;
using test_support::child;

namespace {

const MailSettings kGood{"mail.example.org:587", "player@example.org", "player",
                         "player@example.org",   "scores@example.org", "Score Keeper"};

// A vault that answers as told: at once, on the next turn of the event loop, or never (its callbacks are
// kept so a test can answer late).
class ScriptedVault : public PasswordVault {
public:
    enum class Mode { Works, Fails, Silent };
    struct State {
        Mode mode = Mode::Works;
        QString stored;
        bool has = false;
        int writes = 0;
        std::function<void(bool)> lateWrite;
    };
    explicit ScriptedVault(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    void read(std::function<void(bool, const QString&)> done) override {
        auto s = m_state;
        if (s->mode == Mode::Silent)
            return;
        QTimer::singleShot(0, [s, done] { done(s->mode == Mode::Works && s->has, s->stored); });
    }
    void write(const QString& password, std::function<void(bool)> done) override {
        auto s = m_state;
        ++s->writes;
        if (s->mode == Mode::Silent) {
            s->lateWrite = done;
            return;
        }
        if (s->mode == Mode::Works) {
            s->stored = password;
            s->has = true;
        }
        QTimer::singleShot(0, [s, done] { done(s->mode == Mode::Works); });
    }
    void remove(std::function<void(bool)> done) override {
        m_state->has = false;
        m_state->stored.clear();
        done(true);
    }

private:
    std::shared_ptr<State> m_state;
};

struct KeeperRig {
    explicit KeeperRig(ScriptedVault::Mode mode) : state(std::make_shared<ScriptedVault::State>()) {
        state->mode = mode;
        keeper = std::make_unique<MailPasswordKeeper>(std::make_unique<ScriptedVault>(state));
        keeper->setKeyringTimeout(std::chrono::milliseconds(100));
    }
    // The answer to one fetch.
    std::pair<bool, QString> fetch() {
        QSignalSpy spy(keeper.get(), &MailPasswordKeeper::fetched);
        keeper->fetch();
        if (spy.isEmpty())
            spy.wait(5000);
        if (spy.size() != 1)
            return {false, "<no single answer>"};
        return {spy[0][0].toBool(), spy[0][1].toString()};
    }
    bool store(const QString& password) {
        QSignalSpy spy(keeper.get(), &MailPasswordKeeper::stored);
        keeper->store(password);
        if (spy.isEmpty())
            spy.wait(5000);
        return spy.size() == 1 && spy[0][0].toBool();
    }
    std::shared_ptr<ScriptedVault::State> state;
    std::unique_ptr<MailPasswordKeeper> keeper;
};

// Whether any file below `root` holds `needle`.
bool anyFileHolds(const QString& root, const QByteArray& needle) {
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
            return true;
    }
    return false;
}

} // namespace

TEST(MailSettingsStore, KeepsTheSixSettingsAndNoPassword) {
    EXPECT_EQ(loadMailSettings().server, QString());
    ASSERT_TRUE(saveMailSettings(kGood));
    const MailSettings back = loadMailSettings();
    EXPECT_EQ(back.server, kGood.server);
    EXPECT_EQ(back.heloName, kGood.heloName);
    EXPECT_EQ(back.login, kGood.login);
    EXPECT_EQ(back.sender, kGood.sender);
    EXPECT_EQ(back.recipient, kGood.recipient);
    EXPECT_EQ(back.recipientName, kGood.recipientName);
    EXPECT_EQ(platform::getSetting(kMailSettingsApp, kMailSettingsSection, "MailPassword", "none"), "none");
}

TEST(MailPasswordKeeper, UsesTheKeyringWhenItAnswers) {
    KeeperRig rig(ScriptedVault::Mode::Works);
    EXPECT_EQ(rig.fetch(), std::make_pair(false, QString()));
    EXPECT_TRUE(rig.store("hunter2"));
    EXPECT_EQ(rig.state->stored, "hunter2");
    EXPECT_FALSE(rig.keeper->hasMemoryCopy());
    EXPECT_EQ(rig.fetch(), std::make_pair(true, QString("hunter2")));
    rig.keeper->forget();
    EXPECT_FALSE(rig.state->has);
    EXPECT_EQ(rig.fetch(), std::make_pair(false, QString()));
}

TEST(MailPasswordKeeper, KeepsThePasswordInMemoryWhenTheKeyringRefuses) {
    for (ScriptedVault::Mode mode : {ScriptedVault::Mode::Fails, ScriptedVault::Mode::Silent}) {
        KeeperRig rig(mode);
        EXPECT_EQ(rig.fetch(), std::make_pair(false, QString()));
        EXPECT_FALSE(rig.store("hunter2"));
        EXPECT_TRUE(rig.keeper->hasMemoryCopy());
        EXPECT_EQ(rig.fetch(), std::make_pair(true, QString("hunter2")));
        rig.keeper->forget();
        EXPECT_FALSE(rig.keeper->hasMemoryCopy());
    }
}

TEST(MailPasswordKeeper, DropsAnAnswerThatComesAfterTheTimeLimit) {
    KeeperRig rig(ScriptedVault::Mode::Silent);
    QSignalSpy stored(rig.keeper.get(), &MailPasswordKeeper::stored);
    EXPECT_FALSE(rig.store("hunter2"));
    ASSERT_TRUE(rig.state->lateWrite);
    rig.state->lateWrite(true);
    EXPECT_EQ(stored.size(), 1);
    EXPECT_TRUE(rig.keeper->hasMemoryCopy());

    // An answer to a keeper that is gone is dropped too.
    rig.keeper->store("again");
    auto late = rig.state->lateWrite;
    rig.keeper.reset();
    late(true);
}

TEST(MailPasswordKeeper, OverlappingRequestsEachGetTheirAnswer) {
    for (ScriptedVault::Mode mode : {ScriptedVault::Mode::Works, ScriptedVault::Mode::Silent}) {
        KeeperRig rig(mode);
        QSignalSpy fetched(rig.keeper.get(), &MailPasswordKeeper::fetched);
        QSignalSpy stored(rig.keeper.get(), &MailPasswordKeeper::stored);
        rig.keeper->fetch();
        rig.keeper->store("hunter2");
        while (fetched.isEmpty() || stored.isEmpty())
            ASSERT_TRUE((fetched.isEmpty() ? fetched : stored).wait(5000));
        EXPECT_EQ(fetched.size(), 1);
        EXPECT_EQ(stored.size(), 1);
    }
}

TEST(MailPasswordKeeper, RealKeyringLibraryWithoutAKeyringWritesNoFile) {
    // No session bus: no keyring can answer, and the library must not fall back to a plaintext file.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("XDG_CURRENT_DESKTOP");
    MailPasswordKeeper keeper;
    keeper.setKeyringTimeout(std::chrono::milliseconds(5000));
    QSignalSpy stored(&keeper, &MailPasswordKeeper::stored);
    const QString password = QStringLiteral("k33p-0ut-of-files-7d1c");
    keeper.store(password);
    if (stored.isEmpty()) {
        ASSERT_TRUE(stored.wait(20000));
    }
    EXPECT_FALSE(stored[0][0].toBool());
    EXPECT_TRUE(keeper.hasMemoryCopy());

    QSignalSpy fetched(&keeper, &MailPasswordKeeper::fetched);
    keeper.fetch();
    ASSERT_EQ(fetched.size(), 1);
    EXPECT_EQ(fetched[0][1].toString(), password);

    QDir root(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    root.cdUp();
    EXPECT_FALSE(anyFileHolds(root.path(), password.toUtf8()));
}

TEST(MailSettingsDialog, EveryControlHasAnAccessibleNameAndThePasswordIsHidden) {
    KeeperRig rig(ScriptedVault::Mode::Works);
    MailSettingsDialog dialog(*rig.keeper);
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w)) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
        }
    }
    const QLineEdit* password = child<QLineEdit>(&dialog, "password");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(password->text().isEmpty());
}

TEST(MailSettingsDialog, StoresCheckedSettingsAndHandsThePasswordToTheKeeper) {
    ASSERT_TRUE(saveMailSettings(kGood));
    KeeperRig rig(ScriptedVault::Mode::Works);
    MailSettingsDialog dialog(*rig.keeper);
    EXPECT_EQ(dialog.settings().server, kGood.server);
    EXPECT_EQ(dialog.settings().recipientName, kGood.recipientName);

    // Something wrong: the dialog says what and stays open, and nothing is stored.
    dialog.show();
    QLineEdit* recipient = child<QLineEdit>(&dialog, "recipient");
    QLineEdit* password = child<QLineEdit>(&dialog, "password");
    QLabel* problem = child<QLabel>(&dialog, "problem");
    recipient->setText("not an address");
    password->setText("hunter2");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(problem->text().isEmpty());
    // A screen reader reads the problem itself, not a fixed word in its place.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(problem)->text(QAccessible::Name), problem->text());
    EXPECT_EQ(loadMailSettings().recipient, kGood.recipient);
    EXPECT_EQ(rig.state->writes, 0);

    recipient->setText("other@example.org");
    child<QLineEdit>(&dialog, "server")->setText("smtp.example.org:465");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(loadMailSettings().recipient, "other@example.org");
    EXPECT_EQ(loadMailSettings().server, "smtp.example.org:465");
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_EQ(rig.fetch(), std::make_pair(true, QString("hunter2")));
}

// The wire is 7-bit: an address or HELO name beyond ASCII is refused with a message that names the character,
// and nothing is stored.
TEST(MailSettingsDialog, RefusesAddressesAndHeloNamesBeyondAscii) {
    const struct {
        const char* box;
        QString value;
        QString character;
    } cases[] = {
        {"sender", "m\u00fcller@example.org", "\u00fc"},
        {"recipient", "scores@b\u00fccher.example", "\u00fc"},
        {"heloName", "h\u00f6st.example.org", "\u00f6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        ASSERT_TRUE(saveMailSettings(kGood));
        KeeperRig rig(ScriptedVault::Mode::Works);
        MailSettingsDialog dialog(*rig.keeper);
        dialog.show();
        child<QLineEdit>(&dialog, c.box)->setText(c.value);
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        const QString problem = child<QLabel>(&dialog, "problem")->text();
        EXPECT_TRUE(problem.contains(c.character) && problem.contains("ASCII")) << problem.toStdString();
        const MailSettings stored = loadMailSettings();
        EXPECT_EQ(stored.sender, kGood.sender);
        EXPECT_EQ(stored.recipient, kGood.recipient);
        EXPECT_EQ(stored.heloName, kGood.heloName);
    }
}

// Two copies of the program: what the other copy stored while this dialog was open stays, but for the settings the
// player changed here.
TEST(MailSettingsDialog, OkWritesOnlyWhatThePlayerChangedAndKeepsAnotherCopysChanges) {
    ASSERT_TRUE(saveMailSettings(kGood));
    KeeperRig rig(ScriptedVault::Mode::Works);
    MailSettingsDialog dialog(*rig.keeper);
    MailSettings other = kGood;
    other.recipient = "elsewhere@example.org";
    other.heloName = "other.example.org";
    ASSERT_TRUE(saveMailSettings(other)); // the other copy, meanwhile
    child<QLineEdit>(&dialog, "heloName")->setText("here.example.org");
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const MailSettings now = loadMailSettings();
    EXPECT_EQ(now.recipient, "elsewhere@example.org");
    EXPECT_EQ(now.heloName, "here.example.org");
    EXPECT_EQ(now.server, kGood.server);
}

// Another copy keeping the settings file locked past the usual wait: Ok says so in the dialog, which stays open
// with what was typed, and nothing is written.
TEST(MailSettingsDialog, OkWhileAnotherCopyKeepsTheSettingsLockedSaysSo) {
    ASSERT_TRUE(saveMailSettings(kGood));
    KeeperRig rig(ScriptedVault::Mode::Works);
    MailSettingsDialog dialog(*rig.keeper);
    child<QLineEdit>(&dialog, "heloName")->setText("here.example.org");
    {
        const test_support::OtherCopyLock other((platform::settingsFolder() + "/settings.ini").toStdString());
        ASSERT_TRUE(other.held());
        dialog.accept();
    }
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    const QString problem = child<QLabel>(&dialog, "problem")->text();
    EXPECT_TRUE(problem.contains("Another copy")) << problem.toStdString();
    EXPECT_EQ(loadMailSettings().heloName, kGood.heloName);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(loadMailSettings().heloName, "here.example.org");
}

TEST(MailSettingsDialog, AnEmptyPasswordBoxKeepsThePassword) {
    ASSERT_TRUE(saveMailSettings(kGood));
    KeeperRig rig(ScriptedVault::Mode::Works);
    ASSERT_TRUE(rig.store("hunter2"));
    MailSettingsDialog dialog(*rig.keeper);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(rig.state->writes, 1);
    EXPECT_EQ(rig.fetch(), std::make_pair(true, QString("hunter2")));
}

TEST(MailSettingsDialog, ShowsTheServersTrustedCertificateAndForgetsIt) {
    ASSERT_TRUE(saveMailSettings(kGood)); // mail.example.org:587
    const QString fingerprint = QStringList(32, "AB").join(':');
    ASSERT_TRUE(trustCertificate("mail.example.org", 587, {fingerprint, {"SelfSignedCertificate"}}));
    ASSERT_TRUE(trustCertificate("other.example.org", 465, {"CD:EF", {"SelfSignedCertificate"}}));
    KeeperRig rig(ScriptedVault::Mode::Works);
    MailSettingsDialog dialog(*rig.keeper);
    const QLabel* certificate = child<QLabel>(&dialog, "certificate");
    QPushButton* forget = child<QPushButton>(&dialog, "forget");
    QLineEdit* server = child<QLineEdit>(&dialog, "server");
    QString shown = certificate->text();
    EXPECT_EQ(shown.remove('\n').remove("SHA-256 fingerprint:"), fingerprint);
    EXPECT_TRUE(forget->isEnabled());
    // A screen reader reads the fingerprint with its caption.
    EXPECT_EQ(certificate->accessibleName(), "Trusted certificate: " + certificate->text());

    // The row follows the server box: another port of the same host has none.
    server->setText("mail.example.org:465");
    EXPECT_FALSE(forget->isEnabled());
    EXPECT_FALSE(certificate->text().contains(fingerprint));
    server->setText("mail.example.org:587");
    forget->click();
    EXPECT_FALSE(trustedCertificate("mail.example.org", 587));
    EXPECT_FALSE(forget->isEnabled());
    EXPECT_TRUE(certificate->text().startsWith("None"));
    EXPECT_TRUE(trustedCertificate("other.example.org", 465)); // another server's stays
    ASSERT_TRUE(forgetTrustedCertificate("other.example.org", 465));
}

// Forget goes grey once pressed by Space: the focus goes back to the server box it was trusted for, not on to OK,
// where a second Space would close the box.
TEST(MailSettingsDialog, ForgetPressedByKeyLeavesTheFocusOnTheServer) {
    ASSERT_TRUE(saveMailSettings(kGood)); // mail.example.org:587
    ASSERT_TRUE(trustCertificate("mail.example.org", 587, {"AB:CD", {"SelfSignedCertificate"}}));
    KeeperRig rig(ScriptedVault::Mode::Works);
    MailSettingsDialog dialog(*rig.keeper);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QPushButton* forget = child<QPushButton>(&dialog, "forget");
    forget->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(forget->hasFocus());
    QTest::keyClick(forget, Qt::Key_Space);
    EXPECT_FALSE(trustedCertificate("mail.example.org", 587));
    EXPECT_FALSE(forget->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(&dialog, "server"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// Mail Settings' Ok writes the setting the player changed and keeps every other line of the file as it was: lines
// made by hand beside the mail keys (a byte that is no UTF-8, a ';', a value QSettings cannot load) and the trusted
// certificate's.
TEST(MailSettingsDialog, OkKeepsTheLinesItDidNotSet) {
    ASSERT_TRUE(saveMailSettings(kGood));
    ASSERT_TRUE(trustCertificate("mail.example.org", 587, {"AB:CD", {"SelfSignedCertificate"}}));
    const std::string path = (platform::settingsFolder() + "/settings.ini").toStdString();
    std::string before;
    ASSERT_TRUE(platform::readWholeFile(path, before));
    const std::string helo = "Mail\\MailHeloName=player@example.org\n";
    const std::size_t at = before.find(helo);
    ASSERT_NE(at, std::string::npos) << before;
    before.insert(at, "Mail\\name=Zo\xEB\nMail\\k=a;b\nMail\\v=@Variant(\\0\\0\\0\\x7f)\n");
    ASSERT_TRUE(platform::writeFileAtomically(path, before));

    KeeperRig rig(ScriptedVault::Mode::Works);
    MailSettingsDialog dialog(*rig.keeper);
    child<QLineEdit>(&dialog, "heloName")->setText("here.example.org");
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    std::string after;
    ASSERT_TRUE(platform::readWholeFile(path, after));
    std::string expected = before;
    expected.replace(expected.find(helo), helo.size(), "Mail\\MailHeloName=here.example.org\n");
    EXPECT_EQ(after, expected);
    EXPECT_TRUE(forgetTrustedCertificate("mail.example.org", 587));
    QFile::remove(QString::fromStdString(path));
}

// Forget while another copy keeps the settings file locked says why it could not forget, and the certificate stays
// trusted and shown.
TEST(MailSettingsDialog, AForgetThatCannotBeSavedSaysWhy) {
    ASSERT_TRUE(saveMailSettings(kGood)); // mail.example.org:587
    ASSERT_TRUE(trustCertificate("mail.example.org", 587, {"AB:CD", {"SelfSignedCertificate"}}));
    KeeperRig rig(ScriptedVault::Mode::Works);
    MailSettingsDialog dialog(*rig.keeper);
    dialog.show();
    QPushButton* forget = child<QPushButton>(&dialog, "forget");
    {
        const test_support::OtherCopyLock other((platform::settingsFolder() + "/settings.ini").toStdString());
        ASSERT_TRUE(other.held());
        forget->click();
    }
    const QString problem = child<QLabel>(&dialog, "problem")->text();
    EXPECT_TRUE(problem.startsWith("The trusted certificate could not be forgotten. Another copy"))
        << problem.toStdString();
    EXPECT_TRUE(trustedCertificate("mail.example.org", 587));
    EXPECT_TRUE(forget->isEnabled());
    forget->click();
    EXPECT_FALSE(trustedCertificate("mail.example.org", 587));
}
