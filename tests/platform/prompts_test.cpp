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

// A Qt box first waits for what the program set it to wait for (the player back in the program): it shows once
// that returns true, and not at all where it returns false (the program closing meanwhile) or where its owner went
// meanwhile, answering then as its close command would; an input box as cancelled.
TEST(Prompts, QtBoxesWaitBeforeTheyShowAndAnswerAsClosedWhereTheyMayNotShow) {
    struct Case {
        int style;
        QMessageBox::StandardButton first; // its first button
        int answer;                        // what that button answers
        int closed;                        // the answer of its close command
    };
    const Case cases[] = {{kOkOnly, QMessageBox::Ok, kOk, kOk},
                          {kYesNo, QMessageBox::Yes, kYes, kNo},
                          {kYesNoCancel, QMessageBox::Yes, kYes, kCancel},
                          {kRetryCancel, QMessageBox::Retry, kRetry, kCancel}};
    enum class Wait { Shows, Closing, OwnerGone };
    QtPrompts qt;
    Wait wait = Wait::Shows;
    QPointer<QWidget> owner;
    int waited = 0;
    setBeforeBox([&] {
        ++waited;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box showed before the wait was over";
        if (wait == Wait::OwnerGone)
            delete owner;
        return wait != Wait::Closing;
    });
    for (const Case& c : cases) {
        for (const Wait w : {Wait::Shows, Wait::Closing, Wait::OwnerGone}) {
            SCOPED_TRACE(testing::Message() << "style " << c.style << ", way " << static_cast<int>(w));
            wait = w;
            waited = 0;
            owner = new QWidget;
            // The box that shows is answered by its first button; a box that should not have shown is closed, failing.
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                EXPECT_EQ(wait, Wait::Shows) << "the box showed";
                ASSERT_NE(box->button(c.first), nullptr);
                box->button(c.first)->click();
            });
            EXPECT_EQ(qt.message(owner, "text", c.style, "Title"), w == Wait::Shows ? c.answer : c.closed);
            EXPECT_EQ(waited, 1);
            // The answer of a box that never showed is left to run here, finding no box.
            QCoreApplication::processEvents();
            delete owner;
        }
    }
    wait = Wait::Closing;
    EXPECT_EQ(qt.input(nullptr, "Name?", "T", "x"), std::nullopt);
    setBeforeBox(nullptr);
}
