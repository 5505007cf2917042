// SPDX-License-Identifier: GPL-3.0-or-later
// The worm's settings dialog: what it shows, its checks on Ok and what it writes.

#include "games/worm/frm_vermes_game_config.h"

#include "platform/atomic_file.h"
#include "platform/prompts.h"
#include "tests/support/child.h"
#include "tests/support/other_copy_lock.h"

#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <utility>

using namespace worm;

namespace {

class WormConfigTest : public testing::Test {
protected:
    WormConfigTest() : file(std::filesystem::path(dir.path().toStdString()) / "Verme.ini") {}
    ~WormConfigTest() override { delete dialog; }

    void open() {
        dialog = new frmVermesGameConfig(file);
        dialog->show();
        horzSize = test_support::child<QLineEdit>(dialog, "txtHorzSize");
        vertSize = test_support::child<QLineEdit>(dialog, "txtVertSize");
        level = test_support::child<QComboBox>(dialog, "cboLevel");
    }
    std::string contents() const {
        std::string s;
        platform::readWholeFile(file, s);
        return s;
    }

    QTemporaryDir dir;
    std::filesystem::path file;
    QPointer<frmVermesGameConfig> dialog;
    // The open dialog's boxes.
    QLineEdit* horzSize = nullptr;
    QLineEdit* vertSize = nullptr;
    QComboBox* level = nullptr;
    platform::ScopedPrompts prompts;
};

} // namespace

TEST_F(WormConfigTest, DefaultFileAsksForAHeightInRangeUntilOneIsTyped) {
    open();
    EXPECT_EQ(dialog->objectName(), "frmVermesGameConfig");
    EXPECT_EQ(horzSize->text(), "20");
    EXPECT_EQ(vertSize->text(), "15");
    EXPECT_EQ(level->currentText(), "2");
    EXPECT_EQ(level->count(), 7);
    const std::string written = contents();
    EXPECT_EQ(written, "[Matriz]\r\nDimensao_Matriz_X=20\r\nDimensao_Matriz_Y=15\r\nNivel=2\r\n");

    dialog->VermesOkCommand_Click();
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].text, "Vertical size must be 20--60.");
    EXPECT_EQ(prompts.script.asked[0].style, platform::kOkOnly | platform::kCritical);
    EXPECT_EQ(prompts.script.asked[0].title, "Setting Verme");
    EXPECT_EQ(dialog->focusWidget(), vertSize);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(contents(), written);

    horzSize->setText("30abc");
    dialog->VermesOkCommand_Click();
    EXPECT_EQ(prompts.script.asked.back().text, "Type a valid numeric value.");
    EXPECT_EQ(dialog->focusWidget(), horzSize);

    horzSize->setText(" 30 ");
    vertSize->setText("25.5");
    level->setCurrentIndex(6);
    dialog->VermesOkCommand_Click();
    EXPECT_EQ(prompts.script.asked.size(), 2u);
    EXPECT_EQ(contents(), "[Matriz]\r\nDimensao_Matriz_X=30\r\nDimensao_Matriz_Y=25.5\r\nNivel=7\r\n");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull()); // closed and released
}

// A level outside 1 to 7 shows as "2", the level the game plays, and stays in the file until the player chooses a
// level: Ok with nothing changed writes nothing.
TEST_F(WormConfigTest, LevelOutOfRangeShowsTwoAndStaysInTheFileUntilALevelIsChosen) {
    ASSERT_TRUE(platform::writeFileAtomically(file, "[Matriz]\nDimensao_Matriz_X=40\nDimensao_Matriz_Y=45\nNivel=9\n"));
    open();
    EXPECT_EQ(level->currentText(), "2");
    EXPECT_EQ(horzSize->text(), "40");
    dialog->VermesCancelCommand_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(contents(), "[Matriz]\nDimensao_Matriz_X=40\nDimensao_Matriz_Y=45\nNivel=9\n");

    open(); // Escape is Cancel
    QTest::keyClick(vertSize, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());

    open();
    dialog->VermesOkCommand_Click();
    EXPECT_TRUE(prompts.script.asked.empty());
    EXPECT_EQ(contents(), "[Matriz]\nDimensao_Matriz_X=40\nDimensao_Matriz_Y=45\nNivel=9\n");

    open();
    level->setCurrentIndex(2);
    dialog->VermesOkCommand_Click();
    EXPECT_TRUE(prompts.script.asked.empty());
    EXPECT_EQ(contents(), "[Matriz]\nDimensao_Matriz_X=40\nDimensao_Matriz_Y=45\nNivel=3\n");
}

// Another copy of the program changes the settings while this dialog is open: Ok writes what the player changed
// here and keeps the other copy's values of the fields he left as they were shown.
TEST_F(WormConfigTest, OkKeepsWhatAnotherCopyWroteToTheFieldsLeftAlone) {
    ASSERT_TRUE(platform::writeFileAtomically(file, "[Matriz]\r\nDimensao_Matriz_X=20\r\nDimensao_Matriz_Y=25\r\n"
                                                    "Nivel=2\r\n"));
    open();
    ASSERT_TRUE(platform::writeFileAtomically(file, "[Matriz]\r\nDimensao_Matriz_X=50\r\nDimensao_Matriz_Y=40\r\n"
                                                    "Nivel=5\r\n"));
    horzSize->setText("30");
    level->setCurrentIndex(1); // chosen again as it was shown
    dialog->VermesOkCommand_Click();
    EXPECT_TRUE(prompts.script.asked.empty());
    EXPECT_EQ(contents(), "[Matriz]\r\nDimensao_Matriz_X=30\r\nDimensao_Matriz_Y=40\r\nNivel=5\r\n");
}

TEST_F(WormConfigTest, AFailedWriteIsToldAndTheDialogStaysOpen) {
    std::filesystem::create_directories(file); // a folder where the file should be
    open();
    EXPECT_EQ(horzSize->text(), "20");
    vertSize->setText("20");
    dialog->VermesOkCommand_Click();
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_TRUE(prompts.script.asked[0].text.startsWith("The settings could not be saved. "));
    EXPECT_TRUE(prompts.script.asked[0].text.contains("damaged")) << prompts.script.asked[0].text.toStdString();
    EXPECT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(vertSize->text(), "20");
}

// Another copy keeping the file locked past the usual wait: Ok says so (not that the file is damaged), the dialog
// stays open with what was typed, and Ok once that copy let go saves it.
TEST_F(WormConfigTest, OkWhileAnotherCopyKeepsTheFileLockedSaysSoAndCanBePressedAgain) {
    ASSERT_TRUE(platform::writeFileAtomically(file, "[Matriz]\nDimensao_Matriz_X=40\nDimensao_Matriz_Y=45\nNivel=2\n"));
    open();
    auto other = std::make_unique<test_support::OtherCopyLock>(file);
    ASSERT_TRUE(other->held());
    horzSize->setText("50");
    dialog->VermesOkCommand_Click();
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    const QString told = prompts.script.asked[0].text;
    EXPECT_TRUE(told.contains("Another copy")) << told.toStdString();
    EXPECT_FALSE(told.contains("damaged")) << told.toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(contents(), "[Matriz]\nDimensao_Matriz_X=40\nDimensao_Matriz_Y=45\nNivel=2\n");
    other.reset();
    dialog->VermesOkCommand_Click();
    EXPECT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(contents(), "[Matriz]\nDimensao_Matriz_X=50\nDimensao_Matriz_Y=45\nNivel=2\n");
}

// A reader on Linux names a drop-down list by its label, not by the list's own accessible name: each box is
// labelled by its caption.
TEST_F(WormConfigTest, EachBoxIsLabelledByItsCaptionForAReader) {
    open();
    const std::pair<QWidget*, QString> boxes[] = {
        {level, "Level"}, {horzSize, "Horizontal size"}, {vertSize, "Vertical size"}};
    for (const auto& [box, caption] : boxes) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(iface, nullptr);
        QStringList labels;
        for (const auto& [label, relation] : iface->relations(QAccessible::Label))
            labels << label->text(QAccessible::Name);
        EXPECT_EQ(labels, QStringList{caption}) << box->objectName().toStdString();
    }
}
