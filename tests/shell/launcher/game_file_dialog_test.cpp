// SPDX-License-Identifier: GPL-3.0-or-later
// The games' board file dialogs: the folder is made before the dialog opens, so it opens there with the name
// offered (or none), and a saved name typed without the file kind's ending gets it.

#include "shell/game_file_dialog.h"

#include "tests/support/file_dialog_answer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(GameFileDialog, AddsTheEndingOnlyToNamesWithoutIt) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"/home/u/board", "/home/u/board.Nif"},
        {"/home/u/board.Nif", "/home/u/board.Nif"},
        {"/home/u/board.nif", "/home/u/board.nif"},
        {"/home/u/board.txt", "/home/u/board.txt.Nif"},
        {"/home/u/old.Nif/board", "/home/u/old.Nif/board.Nif"},
        {"/home/u/", "/home/u/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::withEnding(c.name, ".Nif").toStdString(), c.expected) << c.name;
}

TEST(GameFileDialog, MakesTheFolderAndOpensThereWithTheNameOffered) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const std::filesystem::path folder = std::filesystem::path(home.path().toStdString()) / "new" / "quorrel";
    const struct {
        shell::GameFileDialog::Kind kind;
        QString offered;
        QString typed;
        std::string expected; // file name returned, empty for a cancelled dialog
    } cases[] = {
        {shell::GameFileDialog::Kind::Save, QString(), "board", "board.brd"},
        {shell::GameFileDialog::Kind::Save, "Save.brd", "other.BRD", "other.BRD"},
        {shell::GameFileDialog::Kind::Save, QString(), QString(), ""},
        {shell::GameFileDialog::Kind::Open, QString(), QString(), ""},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder.parent_path());
        const shell::GameFileDialog dialog{c.kind, "Board", "Board File (*.brd)", ".brd", c.offered};
        test_support::SeenFileDialog seen;
        const QString chosen = test_support::answerFileDialog(
            [&] { return shell::chooseGameFile(nullptr, folder, dialog); }, c.typed, seen);
        ASSERT_TRUE(seen.shown) << c.typed.toStdString();
        EXPECT_EQ(seen.folder.toStdString(), folder.string());
        EXPECT_EQ(seen.nameField, c.offered);
        if (c.expected.empty())
            EXPECT_EQ(chosen, QString());
        else
            EXPECT_EQ(chosen.toStdString(), (folder / c.expected).string());
    }
}

} // namespace
