// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/checks/checks.h"
#include "platform/atomic_file.h"
#include "platform/file_lock.h"
#include "platform/settings_store.h"
#include "tests/support/file_writes.h"
#include "tests/support/other_copy_lock.h"
#include "tests/support/text_styles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace platform;

TEST(SettingsStore, RoundTripsAndDefaults) {
    EXPECT_EQ(getSetting("Gobble", "GobbleHighscore", "Score", "0"), "0");
    ASSERT_TRUE(saveSetting("Gobble", "GobbleHighscore", "Score", "4500"));
    EXPECT_EQ(getSetting("Gobble", "GobbleHighscore", "Score", "0"), "4500");
    // Another application keeps its own values.
    EXPECT_EQ(getSetting("Quintet", "GobbleHighscore", "Score", "none"), "none");
    ASSERT_TRUE(deleteSetting("Gobble", "GobbleHighscore", "Score"));
    EXPECT_EQ(getSetting("Gobble", "GobbleHighscore", "Score", "0"), "0");
}

TEST(MachineSettings, KeepsValuesUnderKeyPaths) {
    const QString key = "SOFTWARE\\Quorrel\\Checkers";
    EXPECT_FALSE(readMachineValue(key, "MaxDepth").has_value());
    ASSERT_TRUE(writeMachineValue(key, "MaxDepth", "4"));
    EXPECT_EQ(readMachineValue(key, "MaxDepth").value_or(""), "4");
    EXPECT_FALSE(readMachineValue("SOFTWARE\\Other", "MaxDepth").has_value());
}

TEST(SettingsStore, DamagedFileIsNeitherUsedNorOverwritten) {
    QDir().mkpath(settingsFolder());
    const std::string path = (settingsFolder() + "/settings.ini").toStdString();
    std::string old;
    readWholeFile(path, old);
    // A file of control characters, a key in two spellings, a value that reads on past its line end or that a save
    // would change: QSettings reports none of them when it reads the file, so the store refuses the file itself.
    // (A line it cannot use, with no '=' of its own, is kept and left alone: see
    // ALineWithNoKeyOfItsOwnIsKeptAndLeftAlone.)
    const std::string damaged[] = {
        "[Gobble\\GobbleHighscore]\nScore=\"unterminated\n[\x01\x02",
        // One key in two spellings: which one QSettings reads depends on what it was asked before, and a save can
        // turn one into the other.
        "Gobble\\GobbleHighscore\\Score=1\n[Gobble]\nGobbleHighscore\\Score=4500\n",
        "[Gobble]\nGobbleHighscore\\Score=4500\n[Gobble\\GobbleHighscore]\nScore=1\n",
        "[%47obble]\nGobbleHighscore\\Score=1\n[General]\nGobble\\GobbleHighscore\\Score=4500\n",
        "k\\l=1\n[U]\nq=\n[]\nk\\l=\n",
        "Gobble\\GobbleHighscore\\Score=1\n[General]\nGobble\\GobbleHighscore\\Score=4500\n",
        // Bytes that are no UTF-8 read as U+FFFD, so these are one key in two spellings.
        "[Gobble]\nScore\x81=1\n[General]\nGobble\\Score\xC7=2\n",
        // QSettings writes a first step "General" in any case as "[%General]" and reads that back as "General", so
        // after a save these are one key too.
        "[GeNeral\\Gobble]\nScore=1\n[General\\Gobble]\nScore=4500\n",
        // A value read on over the line end, by a quote left open or a backslash at the end: what looks like the
        // next key line belongs to it.
        "[Gobble]\nName=\"open\nGobbleHighscore\\Score=4500\n",
        "[Gobble]\nName=open\\\nGobbleHighscore\\Score=4500\n",
        "[Gobble]\nName=\"open\n[Other]\nScore=1\n[Gobble]\n\\GobbleHighscore\\Score=4500\n",
        // A value holding half of a surrogate pair, which a save would drop: given by a hex or an octal escape.
        "[Gobble]\nGobbleHighscore\\Score=4500\nName=A\\xd800\n",
        "[Gobble]\nGobbleHighscore\\Score=4500\nName=A\\154000, B\n",
    };
    for (const std::string& junk : damaged) {
        SCOPED_TRACE(junk);
        ASSERT_TRUE(writeFileAtomically(path, junk));
        EXPECT_EQ(getSetting("Gobble", "GobbleHighscore", "Score", "0"), "0");
        EXPECT_FALSE(saveSetting("Gobble", "GobbleHighscore", "Score", "1"));
        std::string after;
        readWholeFile(path, after);
        EXPECT_EQ(after, junk);
    }
    ASSERT_TRUE(writeFileAtomically(path, old));
}

// A line with no key of its own (no '=' outside quotes, before any ';' and not after a backslash), and the lines of a
// section whose line QSettings cannot read, are kept as they are and left alone: the key beside them reads as stored,
// and a save writes its own line and keeps them byte for byte. (Each made the whole file damaged: every best score
// read as none and none was saved.) To QSettings a line starting with '#' is no comment, and a carriage return ends
// a line.
TEST(SettingsStore, ALineWithNoKeyOfItsOwnIsKeptAndLeftAlone) {
    QDir().mkpath(settingsFolder());
    const std::string path = (settingsFolder() + "/settings.ini").toStdString();
    std::string old;
    readWholeFile(path, old);
    const std::string key = "[Gobble]\nGobbleHighscore\\Score=4500\n";
    const std::pair<const char*, std::string> files[] = {
        {"a note starting with '#'", key + "# a note\n"},
        {"a lone '#' without a line end", key + "#"},
        {"words", key + "no equals sign\n"},
        {"a key name broken by a carriage return", "[Gobble]\nGobble\rHighscore\\Score=1\n" + key},
        {"an '=' after a backslash", key + "GobbleHighscore\\=1\n"},
        {"an '=' after a ';'", key + "GobbleHighscore;Score=1\n"},
        {"an '=' inside quotes", key + "\"GobbleHighscore\\Score=1\"\n"},
        {"a section line whose ']' stands after a ';'", key + "[Gobble;High]\nGobbleHighscore\\Score=1\n"},
        {"a section line without its ']'", "[Gobble\nGobbleHighscore\\Score=1\n" + key},
        {"a section line with words after its ']'", key + "[Gobble] old\nGobbleHighscore\\Score=1\n"},
    };
    for (const auto& [what, text] : files) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(writeFileAtomically(path, text));
        EXPECT_TRUE(damagedSettingsFiles().isEmpty());
        EXPECT_EQ(getSetting("Gobble", "GobbleHighscore", "Score", "0"), "4500");
        EXPECT_TRUE(saveSetting("Gobble", "GobbleHighscore", "Score", "4600"));
        std::string after;
        readWholeFile(path, after);
        std::string expected = text;
        expected.replace(expected.find("Score=4500"), 10, "Score=4600");
        EXPECT_EQ(after, expected);
        EXPECT_EQ(getSetting("Gobble", "GobbleHighscore", "Score", "0"), "4600");
    }
    ASSERT_TRUE(writeFileAtomically(path, old));
}

// A section line with blanks or a ';' comment after its ']' opens its section, as QSettings reads it: the key under it
// reads as stored, a save edits its line, and a new key of the section goes under it. (Such a line made the whole file
// damaged, and then made a section the store could not use: Quintet's best score under "[Quintet] ; mine" read as
// none.)
TEST(SettingsStore, ASectionLineWithACommentAfterItsBracketOpensItsSection) {
    QDir().mkpath(settingsFolder());
    const std::string path = (settingsFolder() + "/settings.ini").toStdString();
    std::string old;
    readWholeFile(path, old);
    for (const std::string header : {"[Gobble] ; my best", "[Gobble];mine", "[Gobble]  \t", "  [Gobble] ;"}) {
        SCOPED_TRACE(header);
        const std::string rest = "[Other]\nx=1\n";
        ASSERT_TRUE(writeFileAtomically(path, header + "\nGobbleHighscore\\Score=4500\n" + rest));
        EXPECT_TRUE(damagedSettingsFiles().isEmpty());
        EXPECT_EQ(getSetting("Gobble", "GobbleHighscore", "Score", "0"), "4500");
        EXPECT_TRUE(saveSetting("Gobble", "GobbleHighscore", "Score", "4600"));
        EXPECT_TRUE(saveSetting("Gobble", "GobbleHighscore", "Name", "Ann"));
        std::string after;
        readWholeFile(path, after);
        EXPECT_EQ(after, header + "\nGobbleHighscore\\Score=4600\nGobbleHighscore\\Name=Ann\n" + rest);
    }
    ASSERT_TRUE(writeFileAtomically(path, old));
}

// A key repeated in the same spelling (QSettings reads the last), or in another case (another key to it), is no
// damage.
TEST(SettingsStore, AKeyRepeatedInOneSpellingIsAccepted) {
    QDir().mkpath(settingsFolder());
    const std::string path = (settingsFolder() + "/settings.ini").toStdString();
    std::string old;
    readWholeFile(path, old);
    const std::string files[] = {
        "[Gobble]\nGobbleHighscore\\Score=1\n[Gobble]\nGobbleHighscore\\Score=4500\n",
        "[ Gobble]\nGobbleHighscore\\Score=1\n[Gobble]\nGobbleHighscore\\Score=4500\n",
        "[gobble]\nGobbleHighscore\\Score=1\n[Gobble]\nGobbleHighscore\\Score=4500\n",
    };
    for (const std::string& text : files) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(writeFileAtomically(path, text));
        EXPECT_TRUE(damagedSettingsFiles().isEmpty());
        EXPECT_EQ(getSetting("Gobble", "GobbleHighscore", "Score", "0"), "4500");
        EXPECT_TRUE(saveSetting("Quintet", "Options", "Sound", "1"));
        EXPECT_EQ(getSetting("Gobble", "GobbleHighscore", "Score", "0"), "4500");
    }
    ASSERT_TRUE(writeFileAtomically(path, old));
}

// A code escape that gives whole characters is no damage, and a save keeps what it gives.
TEST(SettingsStore, CodeEscapesOfWholeCharactersAreAccepted) {
    QDir().mkpath(settingsFolder());
    const std::string path = (settingsFolder() + "/settings.ini").toStdString();
    std::string old;
    readWholeFile(path, old);
    const std::pair<std::string, QString> files[] = {
        {"[Gobble]\nName=\\x41\\102\n", "AB"},
        {"[Gobble]\nName=\\xd83d\\xde00\n", QString::fromUtf8("\xF0\x9F\x98\x80")},
    };
    for (const auto& [text, name] : files) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(writeFileAtomically(path, text));
        EXPECT_TRUE(damagedSettingsFiles().isEmpty());
        EXPECT_EQ(getSetting("Gobble", "", "Name", ""), name);
        EXPECT_TRUE(saveSetting("Quintet", "Options", "Sound", "1"));
        EXPECT_EQ(getSetting("Gobble", "", "Name", ""), name);
    }
    ASSERT_TRUE(writeFileAtomically(path, old));
}

// The start-up report names each settings file that is there but damaged, and no sound or missing one.
TEST(SettingsStore, DamagedSettingsFilesNamesOnlyTheDamagedOnes) {
    QDir().mkpath(settingsFolder());
    const QString settings = settingsFolder() + "/settings.ini", machine = settingsFolder() + "/machine.ini";
    std::string oldSettings, oldMachine;
    const bool hadSettings = readWholeFile(settings.toStdString(), oldSettings);
    const bool hadMachine = readWholeFile(machine.toStdString(), oldMachine);
    const std::string sound = "[Gobble]\nGobbleHighscore\\Score=4500\n", damaged = "[Gobble]\nName=\"open\n";
    struct Case {
        std::optional<std::string> settingsText, machineText; // nothing: the file is missing
        QStringList expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, {}},        {sound, sound, {}},
        {damaged, std::nullopt, {settings}},     {sound, damaged, {machine}},
        {damaged, damaged, {settings, machine}},
    };
    for (const Case& c : cases) {
        QFile::remove(settings);
        QFile::remove(machine);
        if (c.settingsText) {
            ASSERT_TRUE(writeFileAtomically(settings.toStdString(), *c.settingsText));
        }
        if (c.machineText) {
            ASSERT_TRUE(writeFileAtomically(machine.toStdString(), *c.machineText));
        }
        EXPECT_EQ(damagedSettingsFiles(), c.expected);
    }
    QFile::remove(settings);
    QFile::remove(machine);
    if (hadSettings) {
        ASSERT_TRUE(writeFileAtomically(settings.toStdString(), oldSettings));
    }
    if (hadMachine) {
        ASSERT_TRUE(writeFileAtomically(machine.toStdString(), oldMachine));
    }
}

// Any file the store accepts is still accepted after any save or removal through it, and keeps every other key's
// value; a file it refuses stays as it was. Checked over many files made of the pieces that trouble an INI
// reader: slashes and backslashes in names (QSettings' own spelling of a key path), escapes, quotes, comments,
// '#' lines and carriage returns.
TEST(SettingsStore, EverySaveLeavesAnAcceptedFileAcceptedWithItsOtherKeys) {
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const char* nameParts[] = {"a",       "Score", "x", "/",  "\\",   "%2F", "%2f", "%5C", "%", " ",
                               "General", "\"",    "é", "//", "\\\\", "@",   "#",   "-",   ".", "%U0041"};
    const char* valueParts[] = {"1", "", " ", "\"q\"", "\\", "\\\"", ";", ",", "=", "@Invalid()", "a b", "%", "#"};
    const char* lineEnds[] = {"\n", "\r\n", "\r", "\n\n"};
    std::mt19937 random(2026);
    auto pick = [&](const auto& parts) { return std::string(parts[random() % std::size(parts)]); };
    auto name = [&] {
        std::string n;
        for (unsigned i = random() % 4; i-- > 0;)
            n += pick(nameParts);
        return n;
    };
    for (int file = 0; file < 400; ++file) {
        std::string text;
        for (unsigned line = random() % 8; line-- > 0;) {
            switch (random() % 6) {
            case 0:
                text += "[" + name() + "]";
                break;
            case 1:
                text += "; " + name();
                break;
            default:
                text += name() + "=" + pick(valueParts) + pick(valueParts);
            }
            text += pick(lineEnds);
        }
        SCOPED_TRACE(text);
        const fuzzcheck::Failure failure = fuzzcheck::checkSettingsStore(text);
        EXPECT_FALSE(failure.has_value()) << failure.value_or("");
    }
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// The case that was found first: a key ending in '/' came out of the next save as "x\=1".
TEST(SettingsStore, AKeyEndingInASlashDoesNotDamageTheFileAtTheNextSave) {
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    for (const char* text : {"[Gobble]\nx/=1\nScore=4500\n", "[a]\nx%2F=1\n", "[a]\n/=1\nb=2\n", "x///=1\n"}) {
        SCOPED_TRACE(text);
        const fuzzcheck::Failure failure = fuzzcheck::checkSettingsStore(text);
        EXPECT_FALSE(failure.has_value()) << failure.value_or("");
    }
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// A section or key name with a step left empty ('/' or a backslash at its start or end, or two together) names a
// key QSettings lists but never finds. The line is kept as it is and left alone, and the file is accepted: the key
// the fuzz check saves, which such a line spells, is added in QSettings' own spelling beside it and reads back, and
// the odd line stays byte for byte. (A save of that key edited the odd line, which still read as no value, or added a
// second spelling the read-back refused: the save failed on a file the start-up check called sound. Last, the whole
// file was refused.) Each way a step is left empty, in a section, a key and a top-level key; a backslash before the
// '=' leaves a line with no '=' at all, which is such a line too.
TEST(SettingsStore, ANameWithAStepLeftEmptyIsKeptAndLeftAlone) {
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const std::pair<const char*, bool> files[] = {
        {"[Fuzz]\n/Section\\Key=3\n", true},  {"[Fuzz]\nSection\\\\Key=3\n", true},
        {"[Fuzz]\nSection\\Key/=3\n", true},  {"[Fuzz]\nSection%2F%2FKey=3\n", true},
        {"[/Fuzz]\nSection\\Key=3\n", true},  {"[Fuzz/]\nSection\\Key=3\n", true},
        {"[Fuzz\\\\Section]\nKey=3\n", true}, {"/Fuzz\\Section\\Key=3\n", true},
        {"Fuzz\\Section\\Key\\=3\n", true},
    };
    for (const auto& [text, accepted] : files) {
        SCOPED_TRACE(text);
        const fuzzcheck::Failure failure = fuzzcheck::checkSettingsStore(text);
        EXPECT_FALSE(failure.has_value()) << failure.value_or("");
        const std::string path = (settingsFolder() + "/settings.ini").toStdString();
        ASSERT_TRUE(writeFileAtomically(path, text));
        EXPECT_EQ(damagedSettingsFiles().isEmpty(), accepted);
        EXPECT_EQ(getSetting("Fuzz", "Section", "Key", "none"), "none");
        EXPECT_EQ(static_cast<bool>(saveSetting("Fuzz", "Section", "Key", "4")), accepted);
        std::string after;
        ASSERT_TRUE(readWholeFile(path, after));
        if (accepted) {
            EXPECT_EQ(getSetting("Fuzz", "Section", "Key", "none"), "4");
            EXPECT_TRUE(after.starts_with(text)) << after;
        } else {
            EXPECT_EQ(after, text);
        }
    }
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// The same in the checkers' file, the other file the store keeps: the odd line is kept as it is and reads as no
// value, and the value the checkers set is written beside it.
TEST(SettingsStore, AMachineFileWithAStepLeftEmptyKeepsTheLineAndTakesSaves) {
    QDir().mkpath(settingsFolder());
    const std::string path = (settingsFolder() + "/machine.ini").toStdString();
    const QString checkers = "SOFTWARE\\Quorrel\\Checkers";
    struct Case {
        std::string before, after;
    };
    const Case cases[] = {
        {"[SOFTWARE]\nQuorrel\\\\Checkers\\MaxDepth=4\n",
         "[SOFTWARE]\nQuorrel\\\\Checkers\\MaxDepth=4\nQuorrel\\Checkers\\MaxDepth=6\n"},
        {"[/SOFTWARE]\nQuorrel\\Checkers\\MaxDepth=4\n",
         "[/SOFTWARE]\nQuorrel\\Checkers\\MaxDepth=4\n\n[SOFTWARE]\nQuorrel\\Checkers\\MaxDepth=6\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ASSERT_TRUE(writeFileAtomically(path, c.before));
        EXPECT_TRUE(damagedSettingsFiles().isEmpty());
        EXPECT_FALSE(readMachineValue(checkers, "MaxDepth").has_value());
        EXPECT_TRUE(writeMachineValue(checkers, "MaxDepth", "6"));
        EXPECT_EQ(readMachineValue(checkers, "MaxDepth").value_or("none"), "6");
        std::string after;
        ASSERT_TRUE(readWholeFile(path, after));
        EXPECT_EQ(after, c.after);
    }
    QFile::remove(QString::fromStdString(path));
}

// Saves of values of the same length in quick succession (the file keeps its size) each read back at once.
TEST(SettingsStore, SavesOfTheSameSizeReadBackAtOnce) {
    for (int i = 0; i < 50; ++i) {
        const QString value = QString::number(1000 + i);
        ASSERT_TRUE(saveSetting("Gobble", "GobbleHighscore", "Score", value));
        ASSERT_EQ(getSetting("Gobble", "GobbleHighscore", "Score"), value);
    }
}

// The settings file holds the mail login, addresses and trusted certificates: it is made for its owner alone, and
// a save keeps whatever permissions the user gave it. The checkers' file is made as any other file of the user.
TEST(SettingsStore, TheSettingsFileIsMadePrivateAndASaveKeepsItsMode) {
    const mode_t savedMask = ::umask(022);
    const auto modeOf = [](const QString& name) {
        struct stat st {};
        EXPECT_EQ(::stat((settingsFolder() + "/" + name).toLocal8Bit().constData(), &st), 0) << name.toStdString();
        return st.st_mode & 07777;
    };
    const QString settings = settingsFolder() + "/settings.ini";
    QFile::remove(settings);
    ASSERT_TRUE(saveSetting("Mail", "Settings", "MailLogin", "someone"));
    EXPECT_EQ(modeOf("settings.ini"), 0600u);
    for (const mode_t chosen : {mode_t{0640}, mode_t{0600}, mode_t{0644}}) {
        ASSERT_EQ(::chmod(settings.toLocal8Bit().constData(), chosen), 0);
        ASSERT_TRUE(saveSetting("Mail", "Settings", "MailSender", "me@example.org"));
        EXPECT_EQ(modeOf("settings.ini"), chosen);
        ASSERT_TRUE(deleteSetting("Mail", "Settings", "MailSender"));
        EXPECT_EQ(modeOf("settings.ini"), chosen);
    }
    QFile::remove(settingsFolder() + "/machine.ini");
    ASSERT_TRUE(writeMachineValue("SOFTWARE\\Quorrel\\Checkers", "MaxDepth", "4"));
    EXPECT_EQ(modeOf("machine.ini"), 0644u);
    ::umask(savedMask);
    // The tests after this one start without either file.
    QFile::remove(settings);
    QFile::remove(settingsFolder() + "/machine.ini");
}

// A save is done only when the file reads back as written: a key the file spells so that QSettings reads it but
// does not write it back in place ("Settings\\Score", two backslashes, which a reader takes for "Settings/Score")
// made a save that reported success while the next read gave the old value. A save or removal that does not read
// back is refused and the file left as it was.
TEST(SettingsStore, ASaveThatWouldNotReadBackIsRefusedAndTheFileKept) {
    QDir().mkpath(settingsFolder());
    const std::string path = (settingsFolder() + "/settings.ini").toStdString();
    struct Case {
        const char* what;
        std::function<SaveResult()> save;
        QString done; // what the key reads after the change took
    };
    const Case cases[] = {
        {"a save", [] { return saveSetting("Solitaire", "Settings", "Score", "200"); }, "200"},
        {"an update",
         [] {
             return updateSettings("Solitaire", "Settings",
                                   [](std::map<QString, QString>& values) { values["Score"] = "200"; });
         },
         "200"},
        {"a removal", [] { return deleteSetting("Solitaire", "Settings", "Score"); }, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string held = "[Solitaire]\nSettings\\\\Score=100\n";
        ASSERT_TRUE(writeFileAtomically(path, held));
        const QString before = getSetting("Solitaire", "Settings", "Score", "none");
        const bool saved = static_cast<bool>(c.save());
        const QString now = getSetting("Solitaire", "Settings", "Score", "none");
        if (saved) {
            EXPECT_EQ(now, c.done) << "reported as done";
        } else {
            std::string after;
            readWholeFile(path, after);
            EXPECT_EQ(after, held);
            EXPECT_EQ(now, before);
        }
    }
    QFile::remove(QString::fromStdString(path));
}

// A read-modify-write of one section in one step: the change sees the values stored then, and what it changes,
// adds and removes is written while every other value stays; a change that changes nothing writes nothing, and a
// damaged file is neither handed over nor written.
TEST(SettingsStore, UpdateChangesASectionFromItsStoredValues) {
    ASSERT_TRUE(saveSetting("Quintet", "QuintetHighscore", "Score", "200"));
    ASSERT_TRUE(saveSetting("Quintet", "QuintetHighscore", "Name", "Bea"));
    ASSERT_TRUE(saveSetting("Quintet", "QuintetHighscore", "Old", "x"));
    ASSERT_TRUE(saveSetting("Gobble", "GobbleHighscore", "Score", "4500"));
    std::map<QString, QString> seen;
    ASSERT_TRUE(updateSettings("Quintet", "QuintetHighscore", [&](std::map<QString, QString>& values) {
        seen = values;
        values["Score"] = "250";
        values["Added"] = "y";
        values.erase("Old");
    }));
    EXPECT_EQ(seen, (std::map<QString, QString>{{"Name", "Bea"}, {"Old", "x"}, {"Score", "200"}}));
    EXPECT_EQ(getSetting("Quintet", "QuintetHighscore", "Score"), "250");
    EXPECT_EQ(getSetting("Quintet", "QuintetHighscore", "Name"), "Bea");
    EXPECT_EQ(getSetting("Quintet", "QuintetHighscore", "Added"), "y");
    EXPECT_EQ(getSetting("Quintet", "QuintetHighscore", "Old", "gone"), "gone");
    EXPECT_EQ(getSetting("Gobble", "GobbleHighscore", "Score"), "4500");

    const std::string path = (settingsFolder() + "/settings.ini").toStdString();
    testsupport::FileWrites writes(path);
    ASSERT_TRUE(writes.watching());
    ASSERT_TRUE(updateSettings("Quintet", "QuintetHighscore",
                               [](std::map<QString, QString>& values) { values["Score"] = "250"; }));
    EXPECT_EQ(writes.take(), 0);

    const std::string damaged = "[Quintet]\nQuintetHighscore\\Score=250\nName=\"open\n";
    ASSERT_TRUE(writeFileAtomically(path, damaged));
    bool called = false;
    EXPECT_EQ(updateSettings("Quintet", "QuintetHighscore", [&](std::map<QString, QString>&) { called = true; }),
              SaveResult(SaveStatus::Damaged));
    EXPECT_FALSE(called);
    std::string after;
    readWholeFile(path, after);
    EXPECT_EQ(after, damaged);
    QFile::remove(QString::fromStdString(path));
}

// A copy of the program killed during a save leaves its lock file behind, empty; older versions named it
// "settings.ini.lock". Neither holds the next save back: a lock is held only by a copy that is still running.
TEST(SettingsStore, LockFilesLeftByAKilledCopyDoNotHoldASaveBack) {
    QDir().mkpath(settingsFolder());
    const std::string folder = settingsFolder().toStdString();
    std::vector<std::string> left;
    for (const char* file : {"settings.ini", "machine.ini"})
        for (const std::string& lock :
             {std::string(file) + ".lock", FileLock::lockFileOf(folder + "/" + file).filename().string()}) {
            left.push_back(folder + "/" + lock);
            ASSERT_TRUE(writeFileAtomically(left.back(), ""));
        }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(saveSetting("Gobble", "GobbleHighscore", "Score", "4500"));
    EXPECT_TRUE(writeMachineValue("SOFTWARE\\Quorrel\\Checkers", "MaxDepth", "4"));
    // Not a speed check: a save that took such a lock for a live one would wait far longer, or fail.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(getSetting("Gobble", "GobbleHighscore", "Score"), "4500");
    EXPECT_EQ(readMachineValue("SOFTWARE\\Quorrel\\Checkers", "MaxDepth").value_or(""), "4");
    for (const std::string& lock : left)
        std::filesystem::remove(lock);
    QFile::remove(settingsFolder() + "/settings.ini");
    QFile::remove(settingsFolder() + "/machine.ini");
}

// Another copy holding the lock of a file (a second open file description stands for it: the lock belongs to one)
// is waited for the usual while; when it does not let go, every kind of save reports that it is busy, calls no
// change and leaves the file as it was. Once the lock is free the save takes.
TEST(SettingsStore, EverySaveGivesUpAsBusyWhileAnotherCopyKeepsTheFileLocked) {
    ASSERT_TRUE(saveSetting("Gobble", "GobbleHighscore", "Score", "100"));
    ASSERT_TRUE(writeMachineValue("SOFTWARE\\Quorrel\\Checkers", "MaxDepth", "4"));
    const std::string settings = (settingsFolder() + "/settings.ini").toStdString();
    const std::string machine = (settingsFolder() + "/machine.ini").toStdString();
    bool called = false;
    auto setScore = [&](std::map<QString, QString>& values) {
        called = true;
        values["Score"] = "200";
    };
    auto setDepth = [&](std::map<QString, QString>& values) {
        called = true;
        values["MaxDepth"] = "6";
    };
    struct Case {
        const char* what;
        std::string file;
        std::function<SaveResult()> save;
    };
    const Case cases[] = {
        {"one setting", settings, [] { return saveSetting("Gobble", "GobbleHighscore", "Score", "200"); }},
        {"a section updated", settings, [&] { return updateSettings("Gobble", "GobbleHighscore", setScore); }},
        {"a machine value", machine, [] { return writeMachineValue("SOFTWARE\\Quorrel\\Checkers", "MaxDepth", "6"); }},
        {"machine values updated", machine,
         [&] { return updateMachineValues("SOFTWARE\\Quorrel\\Checkers", setDepth); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string before;
        ASSERT_TRUE(readWholeFile(c.file, before));
        called = false;
        {
            const test_support::OtherCopyLock other(c.file);
            ASSERT_TRUE(other.held());
            const SaveResult r = c.save();
            EXPECT_FALSE(r);
            EXPECT_TRUE(r.busy());
            EXPECT_FALSE(called);
            std::string after;
            ASSERT_TRUE(readWholeFile(c.file, after));
            EXPECT_EQ(after, before);
        }
        EXPECT_TRUE(c.save());
    }
    EXPECT_EQ(getSetting("Gobble", "GobbleHighscore", "Score"), "200");
    EXPECT_EQ(readMachineValue("SOFTWARE\\Quorrel\\Checkers", "MaxDepth").value_or(""), "6");
    // The player reads why: another copy holds the file, not that it is damaged.
    const QString why = whyNotSaved(SaveStatus::Busy, "settings.ini");
    EXPECT_TRUE(why.contains("Another copy")) << why.toStdString();
    EXPECT_FALSE(why.contains("damaged")) << why.toStdString();
    QFile::remove(QString::fromStdString(settings));
    QFile::remove(QString::fromStdString(machine));
}

// The machine values change in one step as a section of the settings does: only what the change changed is
// written, and a damaged file is neither handed over nor written.
TEST(SettingsStore, MachineValuesUpdateFromTheirStoredValues) {
    const QString key = "SOFTWARE\\Quorrel\\Checkers";
    ASSERT_TRUE(writeMachineValues(key, {{"Name1", "Ann"}, {"MaxDepth", "4"}}));
    std::map<QString, QString> seen;
    EXPECT_EQ(updateMachineValues(key,
                                  [&](std::map<QString, QString>& values) {
                                      seen = values;
                                      values["MaxDepth"] = "5";
                                  }),
              SaveResult(SaveStatus::Saved));
    EXPECT_EQ(seen, (std::map<QString, QString>{{"MaxDepth", "4"}, {"Name1", "Ann"}}));
    EXPECT_EQ(readMachineValues(key), (std::map<QString, QString>{{"MaxDepth", "5"}, {"Name1", "Ann"}}));
    const std::string path = (settingsFolder() + "/machine.ini").toStdString();
    const std::string damaged = "[SOFTWARE]\nQuorrel\\Checkers\\MaxDepth=5\nName=\"open\n";
    ASSERT_TRUE(writeFileAtomically(path, damaged));
    bool called = false;
    EXPECT_EQ(updateMachineValues(key, [&](std::map<QString, QString>&) { called = true; }),
              SaveResult(SaveStatus::Damaged));
    EXPECT_FALSE(called);
    std::string after;
    readWholeFile(path, after);
    EXPECT_EQ(after, damaged);
    QFile::remove(QString::fromStdString(path));
}

// A save changes only the lines of the keys it sets or removes and keeps every other line byte for byte: a byte that
// is no UTF-8, the text after a ';', a value QSettings cannot load, a comment, a key set twice, another section, the
// file's line ends. (QSettings writing the file itself kept "name=Zo", "k=a" and "v=@Invalid()" of these.) Each kind
// of save the program makes is checked on such a file.
TEST(SettingsStore, ASaveKeepsEveryLineItDidNotSetAsItWas) {
    const std::string settings = "; kept as it is\n"
                                 "[Quorrel]\n"
                                 "Mail\\name=Zo\xEB\n"
                                 "Mail\\k=a;b\n"
                                 "Mail\\v=@Variant(\\0\\0\\0\\x7f)\n"
                                 "Mail\\MailServer = old.example.org ; the old one\n"
                                 "Mail\\twice=1\n"
                                 "Mail\\twice=2\n"
                                 "\n"
                                 "[Gobble]\n"
                                 "GobbleHighscore\\Score=100\n"
                                 "GobbleHighscore\\Name=Zo\xEB\n"
                                 "\n"
                                 "[Other]\n"
                                 "x = \"quoted\" ; note\n";
    // The checkers' file, with Windows line ends and no line end after its last line.
    const std::string machine = "[SOFTWARE]\r\n"
                                "Quorrel\\Checkers\\MaxDepth=4 ; by hand\r\n"
                                "Quorrel\\Checkers\\Name1=Zo\xEB\r\n"
                                "Other=@Variant(\\0\\0\\0\\x7f)";
    const auto replaced = [](std::string text, const std::string& line, const std::string& by) {
        text.replace(text.find(line), line.size(), by);
        return text;
    };
    const QString checkers = "SOFTWARE\\Quorrel\\Checkers";
    struct Case {
        const char* what;
        const char* file;
        std::string before;
        std::function<SaveResult()> save;
        std::string after;
    };
    const Case cases[] = {
        {"a mail setting changed", "settings.ini", settings,
         [] {
             return updateSettings("Quorrel", "Mail", [](auto& values) { values["MailServer"] = "new.example.org"; });
         },
         replaced(settings, "Mail\\MailServer = old.example.org ; the old one", "Mail\\MailServer = new.example.org")},
        {"a mail setting added", "settings.ini", settings,
         [] {
             return updateSettings("Quorrel", "Mail", [](auto& values) { values["MailSender"] = "me@example.org"; });
         },
         replaced(settings, "Mail\\twice=2\n", "Mail\\twice=2\nMail\\MailSender=me@example.org\n")},
        {"Gobble's best score", "settings.ini", settings,
         [] { return updateSettings("Gobble", "GobbleHighscore", [](auto& values) { values["Score"] = "4600"; }); },
         replaced(settings, "GobbleHighscore\\Score=100", "GobbleHighscore\\Score=4600")},
        {"Quintet's best score, in a section of its own", "settings.ini", settings,
         [] {
             return updateSettings("Quintet", "QuintetHighscore", [](auto& values) {
                 values["Score"] = "250";
                 values["Name"] = "Bea";
             });
         },
         settings + "\n[Quintet]\nQuintetHighscore\\Name=Bea\nQuintetHighscore\\Score=250\n"},
        {"a key set twice", "settings.ini", settings, [] { return saveSetting("Quorrel", "Mail", "twice", "3"); },
         replaced(replaced(settings, "Mail\\twice=1", "Mail\\twice=3"), "Mail\\twice=2", "Mail\\twice=3")},
        {"a key removed", "settings.ini", settings, [] { return deleteSetting("Quorrel", "Mail", "k"); },
         replaced(settings, "Mail\\k=a;b\n", "")},
        {"a value QSettings quotes", "settings.ini", settings, [] { return saveSetting("Other", "", "y", " a;b "); },
         replaced(settings, "x = \"quoted\" ; note\n", "x = \"quoted\" ; note\ny=\" a;b \"\n")},
        {"a checkers option changed", "machine.ini", machine,
         [&] { return writeMachineValue(checkers, "MaxDepth", "6"); },
         replaced(machine, "MaxDepth=4 ; by hand", "MaxDepth=6")},
        {"a checkers option added", "machine.ini", machine,
         [&] { return updateMachineValues(checkers, [](auto& values) { values["MoveSpeed"] = "100"; }); },
         machine + "\r\nQuorrel\\Checkers\\MoveSpeed=100\r\n"},
    };
    QDir().mkpath(settingsFolder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (settingsFolder() + "/" + c.file).toStdString();
        ASSERT_TRUE(writeFileAtomically(path, c.before));
        EXPECT_EQ(c.save(), SaveResult(SaveStatus::Saved));
        std::string after;
        ASSERT_TRUE(readWholeFile(path, after));
        EXPECT_EQ(after, c.after);
        EXPECT_TRUE(damagedSettingsFiles().isEmpty());
        QFile::remove(QString::fromStdString(path));
    }
    // What the saves set reads back; the lines kept read as they did.
    ASSERT_TRUE(writeFileAtomically((settingsFolder() + "/settings.ini").toStdString(), settings));
    ASSERT_TRUE(saveSetting("Other", "", "y", " a;b "));
    EXPECT_EQ(getSetting("Other", "", "y"), " a;b ");
    EXPECT_EQ(getSetting("Quorrel", "Mail", "k"), "a");
    EXPECT_EQ(getSetting("Quorrel", "Mail", "twice"), "2");
    QFile::remove(settingsFolder() + "/settings.ini");
}

// A file that begins with a byte-order mark (as some editors save one) is read past it, whatever its first line: a
// save keeps the mark and every line it did not set. (A mark before the first section line made the whole file
// damaged.)
TEST(SettingsStore, AFileBeginningWithAByteOrderMarkIsReadPastItAndKept) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* what;
        std::string before;
        bool saved;
        std::string after;
    };
    const Case cases[] = {
        {"a section first", bom + "[Gobble]\nGobbleHighscore\\Score=100\n", true,
         bom + "[Gobble]\nGobbleHighscore\\Score=200\n"},
        {"a key first", bom + "x=1\n[Gobble]\nGobbleHighscore\\Score=100\n", true,
         bom + "x=1\n[Gobble]\nGobbleHighscore\\Score=200\n"},
    };
    QDir().mkpath(settingsFolder());
    const std::string path = (settingsFolder() + "/settings.ini").toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFileAtomically(path, c.before));
        EXPECT_EQ(getSetting("Gobble", "GobbleHighscore", "Score", "0"), "100");
        EXPECT_EQ(saveSetting("Gobble", "GobbleHighscore", "Score", "200") == SaveResult(SaveStatus::Saved), c.saved);
        std::string after;
        ASSERT_TRUE(readWholeFile(path, after));
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(damagedSettingsFiles().isEmpty(), c.saved);
        EXPECT_EQ(getSetting("", "", "x", "none"), c.before.find("x=1") != std::string::npos ? "1" : "none");
    }
    QFile::remove(QString::fromStdString(path));
}

// Both files of the store are read one way whatever line ends and mark an editor gave them: a UTF-8 byte-order mark
// is skipped, a carriage return, a line feed and the two together each end a line. A save changes only its own line
// and keeps the mark, every other line and its line end; a key added goes into its section, never into a second one.
TEST(SettingsStore, EveryLineEndAndAByteOrderMarkReadOneWay) {
    const QString checkers = "SOFTWARE\\Quorrel\\Checkers";
    // Each file: its section, two keys about a comment, then another section; what reads them, what changes one
    // and what adds one.
    struct File {
        const char* name;
        const char* section;
        const char* first;  // "key=value" lines, as the file spells them
        const char* second; // the line the change sets, and what it becomes
        const char* changed;
        std::function<QString()> read; // the second key
        std::function<SaveResult()> change, add;
        const char* added; // the line the addition writes
    };
    const File files[] = {
        {"settings.ini", "[Quintet]", "QuintetHighscore\\Name=Zed", "QuintetHighscore\\Score=200",
         "QuintetHighscore\\Score=250", [] { return getSetting("Quintet", "QuintetHighscore", "Score"); },
         [] { return updateSettings("Quintet", "QuintetHighscore", [](auto& values) { values["Score"] = "250"; }); },
         [] { return saveSetting("Quintet", "QuintetHighscore", "When", "today"); }, "QuintetHighscore\\When=today"},
        {"machine.ini", "[SOFTWARE]", "Quorrel\\Checkers\\Name1=Ann", "Quorrel\\Checkers\\MaxDepth=4",
         "Quorrel\\Checkers\\MaxDepth=6", [&] { return readMachineValue(checkers, "MaxDepth").value_or("none"); },
         [&] { return updateMachineValues(checkers, [](auto& values) { values["MaxDepth"] = "6"; }); },
         [&] { return writeMachineValue(checkers, "MoveSpeed", "100"); }, "Quorrel\\Checkers\\MoveSpeed=100"},
    };
    const auto replaced = [](std::string text, const std::string& what, const std::string& by) {
        return text.replace(text.find(what), what.size(), by);
    };
    QDir().mkpath(settingsFolder());
    for (const File& f : files)
        for (const test_support::TextStyle& style : test_support::everyTextStyle()) {
            SCOPED_TRACE(std::string(f.name) + ", " + style.what);
            const std::string path = (settingsFolder() + "/" + f.name).toStdString();
            // The last line has no line end.
            const std::string before =
                style.text(std::array{f.section, f.first, "; a note", f.second, "[Other]", "x=1"}, false);
            ASSERT_TRUE(writeFileAtomically(path, before));
            EXPECT_TRUE(damagedSettingsFiles().isEmpty());
            EXPECT_EQ(f.read(), QString(f.second).section('=', 1));
            EXPECT_EQ(f.change(), SaveResult(SaveStatus::Saved));
            std::string after;
            ASSERT_TRUE(readWholeFile(path, after));
            const std::string changed = replaced(before, f.second, f.changed);
            EXPECT_EQ(after, changed);
            EXPECT_EQ(f.add(), SaveResult(SaveStatus::Saved));
            ASSERT_TRUE(readWholeFile(path, after));
            EXPECT_EQ(after, replaced(changed, f.changed + std::string(style.end(3)),
                                      f.changed + std::string(style.end(3)) + f.added + style.end(0)));
            EXPECT_TRUE(damagedSettingsFiles().isEmpty());
            QFile::remove(QString::fromStdString(path));
        }
}

// A key line is its key with its value wherever it stands: right after a UTF-8 byte-order mark, after blanks, as the
// last line with no line end, and with a value holding '=' and a ';' comment. A save or a removal of any key changes
// its own line alone and every other key reads as it did, also where a removal brings a line starting with a blank up
// to the mark. (The fuzz check read the file with QSettings opening it itself, which keeps the blanks after a mark in
// the key's name, and took that removal for a change of the next key.) Each of the four alone and together (the
// blanks before the lines after the first, or before every line), for a save and a removal of each key, and the fuzz
// check's saves and removal of each file.
TEST(SettingsStore, ASaveOrRemovalKeepsEveryOtherKeyAfterAMarkBlanksNoLineEndOrAnEqualsInAValue) {
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    struct Key {
        const char* app;
        const char* key;
        const char* spelled;
    };
    const Key keys[] = {
        {"Gobble", "Score", "Gobble\\Score"}, {"Quintet", "Score", "Quintet\\Score"}, {"Worm", "Best", "Worm\\Best"}};
    enum class Blanks { None, AfterTheFirst, Everywhere };
    const std::string path = (settingsFolder() + "/settings.ini").toStdString();
    const auto checkFile = [&](bool marked, Blanks blanks, bool unended, bool equals) {
        // Each line with its line end: CR LF, but none after the last when it is unended.
        std::vector<std::pair<std::string, std::string>> lines;
        for (const Key& k : keys) {
            const bool blank = blanks == Blanks::Everywhere || (blanks == Blanks::AfterTheFirst && &k != keys);
            lines.emplace_back((blank ? " " : "") + std::string(k.spelled) + "=" + (equals ? "450Score=4500;" : "4500"),
                               "\r\n");
        }
        if (unended)
            lines.back().second.clear();
        const auto fileOf = [&](const std::vector<std::pair<std::string, std::string>>& of) {
            std::string text = marked ? "\xEF\xBB\xBF" : "";
            for (const auto& [line, end] : of)
                text += line + end;
            return text;
        };
        const QString read = equals ? "450Score=4500" : "4500";
        const std::string before = fileOf(lines);
        for (std::size_t changed = 0; changed < std::size(keys); ++changed)
            for (const bool removed : {false, true}) {
                const Key& k = keys[changed];
                SCOPED_TRACE((removed ? "removing " : "saving ") + std::string(k.spelled));
                QDir().mkpath(settingsFolder());
                ASSERT_TRUE(writeFileAtomically(path, before));
                EXPECT_TRUE(damagedSettingsFiles().isEmpty());
                EXPECT_EQ(removed ? deleteSetting(k.app, "", k.key) : saveSetting(k.app, "", k.key, "2"),
                          SaveResult(SaveStatus::Saved));
                auto expected = lines;
                if (removed)
                    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(changed));
                else
                    expected[changed].first = lines[changed].first.substr(0, lines[changed].first.find('=')) + "=2";
                std::string after;
                ASSERT_TRUE(readWholeFile(path, after));
                EXPECT_EQ(after, fileOf(expected));
                EXPECT_TRUE(damagedSettingsFiles().isEmpty());
                for (const Key& other : keys) {
                    const QString now = &other != &k ? read : removed ? "none" : "2";
                    EXPECT_EQ(getSetting(other.app, "", other.key, "none"), now) << other.spelled;
                }
            }
        QFile::remove(QString::fromStdString(path));
        const fuzzcheck::Failure failure = fuzzcheck::checkSettingsStore(before);
        EXPECT_FALSE(failure.has_value()) << failure.value_or("");
        qputenv("XDG_CONFIG_HOME", oldConfig);
    };
    for (const bool marked : {false, true})
        for (const Blanks blanks : {Blanks::None, Blanks::AfterTheFirst, Blanks::Everywhere})
            for (const bool unended : {false, true})
                for (const bool equals : {false, true}) {
                    SCOPED_TRACE(::testing::Message()
                                 << (marked ? "a mark" : "no mark")
                                 << (blanks == Blanks::None            ? ", no blanks"
                                     : blanks == Blanks::AfterTheFirst ? ", blanks after the first line"
                                                                       : ", blanks before every line")
                                 << (unended ? ", the last line unended" : "") << (equals ? ", '=' and ';'" : ""));
                    checkFile(marked, blanks, unended, equals);
                }
}

// A line the store cannot use (a section or key name with a step left empty, which QSettings lists but never finds; a
// line with no '=' of its own, such as a note starting with '#'; a section line without its closing ']', and the
// lines under it) is kept byte for byte and left alone, and every other setting is read and saved as before:
// Quintet's best score reads as stored and a new one is kept. (One such line made the whole file damaged: every best
// score read as none and none was saved.) The odd line in a section no game uses, in a game's section, at the top,
// and twice.
TEST(SettingsStore, ALineTheStoreCannotUseIsKeptAndLeftAlone) {
    const std::string quintet = "[Quintet]\nQuintetHighscore\\Name=Zed\nQuintetHighscore\\Score=200\n";
    const std::string gobble = "[Gobble]\nGobbleHighscore\\Score=4500\n";
    struct Case {
        const char* what;
        std::string before;
    };
    const Case cases[] = {
        {"a section no game uses, its name ending in a slash", quintet + "[Notes/]\nmine=1\n" + gobble},
        {"a key in a section no game uses", quintet + "[Notes]\nmine\\\\old=1\nkept=2\n" + gobble},
        {"a key in a game's section", "[Quintet]\nmine\\\\old=1\nQuintetHighscore\\Name=Zed\n"
                                      "QuintetHighscore\\Score=200\n" +
                                          gobble},
        {"a key in a game's own group", "[Quintet]\nQuintetHighscore\\\\Score=1\nQuintetHighscore\\Name=Zed\n"
                                        "QuintetHighscore\\Score=200\n" +
                                            gobble},
        {"a key at the top", "/mine=1\n" + quintet + gobble},
        {"a section at the top, named like a game's", "[Quintet/]\nQuintetHighscore\\Score=1\n" + quintet + gobble},
        {"twice", "mine\\\\old=1\n" + quintet + "[Notes/]\nmine=1\n[/Notes]\nmine%2F=2\n" + gobble},
        {"the same line twice", quintet + "[Notes/]\nmine=1\n[Notes/]\nmine=1\n" + gobble},
        {"a note starting with '#' at the top", "# my best scores\n" + quintet + gobble},
        {"a line of words in a game's section", "[Quintet]\nbeat Zed next time\nQuintetHighscore\\Name=Zed\n"
                                                "QuintetHighscore\\Score=200\n" +
                                                    gobble},
        {"a key whose '=' is escaped or quoted", quintet + "[Notes]\nmine\\=old\n\"a=b\"\nkept=2\n" + gobble},
        {"a section line without its ']'", quintet + "[Notes\nmine=1\n" + gobble},
        {"a section line whose ']' stands in a comment",
         "[Old;Quintet]\nQuintetHighscore\\Score=1\n" + quintet + gobble},
        {"notes twice, at the top and below", "#notes\n" + quintet + "[Notes\nmine=1\n#more\n" + gobble + "done\n"},
    };
    QDir().mkpath(settingsFolder());
    const std::string path = (settingsFolder() + "/settings.ini").toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFileAtomically(path, c.before));
        EXPECT_TRUE(damagedSettingsFiles().isEmpty());
        EXPECT_EQ(getSetting("Quintet", "QuintetHighscore", "Score", "0"), "200");
        EXPECT_EQ(getSetting("Quintet", "QuintetHighscore", "Name", "Nobody"), "Zed");
        EXPECT_EQ(getSetting("Gobble", "GobbleHighscore", "Score", "0"), "4500");
        // A new best: its own line changes, every other stays.
        EXPECT_EQ(updateSettings("Quintet", "QuintetHighscore",
                                 [](auto& values) {
                                     values["Score"] = "250";
                                     values["Name"] = "Bea";
                                 }),
                  SaveResult(SaveStatus::Saved));
        std::string expected = c.before;
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{"\nQuintetHighscore\\Score=200\n", "\nQuintetHighscore\\Score=250\n"},
              {"\nQuintetHighscore\\Name=Zed\n", "\nQuintetHighscore\\Name=Bea\n"}})
            expected.replace(expected.find(from), from.size(), to);
        std::string after;
        ASSERT_TRUE(readWholeFile(path, after));
        EXPECT_EQ(after, expected);
        EXPECT_EQ(getSetting("Quintet", "QuintetHighscore", "Score", "0"), "250");
        // A key saved in a section no game uses, and one removed.
        EXPECT_TRUE(saveSetting("Notes", "", "mine", "3"));
        EXPECT_EQ(getSetting("Notes", "", "mine"), "3");
        EXPECT_TRUE(deleteSetting("Gobble", "GobbleHighscore", "Score"));
        EXPECT_EQ(getSetting("Gobble", "GobbleHighscore", "Score", "none"), "none");
        EXPECT_TRUE(damagedSettingsFiles().isEmpty());
        // The store's every save keeps the file one it accepts, with every other key (checked in a folder of its
        // own).
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        const fuzzcheck::Failure failure = fuzzcheck::checkSettingsStore(c.before);
        EXPECT_FALSE(failure.has_value()) << failure.value_or("");
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    QFile::remove(QString::fromStdString(path));
}
