#include "platform/prompts.h"

#include <QApplication>
#include <QMessageBox>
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
