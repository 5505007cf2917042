// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

TEST(Prompts, ScriptedAnswersInOrderAndRecordsWhatWasAsked) {
    ScopedPrompts p;
    p.script.answers = {kNo, kYes};
    EXPECT_EQ(prompts().message(nullptr, "Q1", kYesNo, "Quorrel"), kNo);
    EXPECT_EQ(prompts().message(nullptr, "Q2", kYesNo | kQuestion, "T"), kYes);
    // An empty script answers the first button of the set.
    EXPECT_EQ(prompts().message(nullptr, "Q3", kRetryCancel, "T"), kRetry);
    ASSERT_EQ(p.script.asked.size(), 3u);
    EXPECT_EQ(p.script.asked[1].style, kYesNo | kQuestion);
    EXPECT_EQ(p.script.asked[0].title, "Quorrel");
}

TEST(Prompts, ScriptedInputCanBeCancelled) {
    ScopedPrompts p;
    p.script.inputs = {QString("Ann"), std::nullopt};
    EXPECT_EQ(prompts().input(nullptr, "Name?", "T", "x"), QString("Ann"));
    EXPECT_EQ(prompts().input(nullptr, "Name?", "T", "x"), std::nullopt);
    EXPECT_EQ(prompts().input(nullptr, "Name?", "T", "x"), QString("x"));
}

TEST(Prompts, ScriptedBoxesRunWhatHappensWhileOpenBeforeTheyAnswer) {
    ScopedPrompts p;
    p.script.answers = {kNo};
    std::vector<QString> seen;
    p.script.whileOpen = [&](const ScriptedPrompts::Asked& a) {
        seen.push_back(a.text);
        EXPECT_EQ(p.script.answers.size(), a.isInput ? 0u : 1u) << "not answered yet";
    };
    EXPECT_EQ(prompts().message(nullptr, "Q1", kYesNo, "T"), kNo);
    EXPECT_EQ(prompts().input(nullptr, "Name?", "T", "x"), QString("x"));
    EXPECT_EQ(seen, (std::vector<QString>{"Q1", "Name?"}));
}

// The Qt boxes answer with the classic numbers: press the buttons of a real box.
TEST(Prompts, QtMessageBoxAnswersClassicValues) {
    struct Case {
        int style;
        QMessageBox::StandardButton press;
        int expected;
    };
    const Case cases[] = {
        {kYesNo, QMessageBox::No, kNo},
        {kYesNoCancel | kExclamation, QMessageBox::Cancel, kCancel},
        {kOkOnly | kCritical, QMessageBox::Ok, kOk},
        {kAbortRetryIgnore, QMessageBox::Ignore, kIgnore},
    };
    QtPrompts qt;
    for (const auto& c : cases) {
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            box->button(c.press)->click();
        });
        EXPECT_EQ(qt.message(nullptr, "<b>text</b>", c.style, "Title"), c.expected);
    }
}

// A box whose owner window is closed and deleted while it is open goes with it and answers as its close command
// would; an input box answers as cancelled.
TEST(Prompts, QtBoxesWhoseOwnerIsDeletedWhileOpenAnswerAsClosed) {
    const struct {
        int style;
        int expected;
    } cases[] = {{kOkOnly, kOk}, {kYesNoCancel, kCancel}, {kYesNo, kNo}, {kOkCancel | kDefaultButton2, kCancel}};
    QtPrompts qt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        QPointer<QWidget> owner = new QWidget;
        owner->show();
        QTimer::singleShot(0, [&] {
            ASSERT_NE(QApplication::activeModalWidget(), nullptr);
            delete owner;
        });
        EXPECT_EQ(qt.message(owner, "text", c.style, "Title"), c.expected);
        EXPECT_FALSE(owner);
    }
    QPointer<QWidget> owner = new QWidget;
    owner->show();
    QTimer::singleShot(0, [&] { delete owner; });
    EXPECT_EQ(qt.input(owner, "Name?", "T", "x"), std::nullopt);
}
