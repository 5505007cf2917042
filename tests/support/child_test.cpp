// SPDX-License-Identifier: GPL-3.0-or-later
// The one way window tests find a window's parts: what it finds, and what a part that is not there does to the test
// that looked for it.

#include "tests/support/child.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using test_support::child;

// A part is found by its object name at any depth, as the type asked for; a widget when no type is named.
TEST(Child, FindsAPartByItsNameAtAnyDepthAsTheTypeAskedFor) {
    QWidget window;
    auto* label = new QLabel(new QFrame(&window));
    label->setObjectName("lblScore");
    auto* timer = new QTimer(&window);
    timer->setObjectName("tmrTick");
    EXPECT_EQ(child<QLabel>(&window, "lblScore"), label);
    EXPECT_EQ(child(&window, "lblScore"), label);
    EXPECT_EQ(child<QTimer>(&window, "tmrTick"), timer);
    EXPECT_EQ(child<QObject>(&window, "tmrTick"), timer);
}

// A part that is not there fails the test once, at the line of the test that looked for it, naming the part, its
// type and the window; and the test goes no further, as a null pointer would have ended the whole program.
TEST(Child, APartThatIsNotThereFailsTheTestNamingItAndEndsIt) {
    QWidget window;
    window.setObjectName("frmWindow");
    QWidget unnamed;
    auto* label = new QLabel(&window);
    label->setObjectName("lblScore");
    (new QTimer(&window))->setObjectName("tmrTick");
    struct Case {
        const char* what;
        std::function<void()> look;
        std::string told;
    };
    const Case cases[] = {
        {"a name no part has", [&] { child<QLabel>(&window, "lblScores"); },
         "no QLabel named \"lblScores\" in \"frmWindow\""},
        {"a part of another type", [&] { child<QPushButton>(&window, "lblScore"); },
         "no QPushButton named \"lblScore\" in \"frmWindow\""},
        {"a timer looked for as a widget", [&] { child(&window, "tmrTick"); },
         "no QWidget named \"tmrTick\" in \"frmWindow\""},
        {"a window without a name", [&] { child<QLabel>(&unnamed, "lblScore"); },
         "no QLabel named \"lblScore\" in a QWidget"},
        {"no window", [&] { child<QLabel>(nullptr, "lblScore"); }, "no QLabel named \"lblScore\" in no window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TestPartResultArray failures;
        bool ended = false;
        bool wentOn = false;
        {
            const testing::ScopedFakeTestPartResultReporter reporter(&failures);
            try {
                c.look();
                wentOn = true;
            } catch (const test_support::MissingChild& e) {
                ended = e.what() == c.told;
            }
        }
        EXPECT_TRUE(ended);
        EXPECT_FALSE(wentOn);
        ASSERT_EQ(failures.size(), 1);
        const testing::TestPartResult& failure = failures.GetTestPartResult(0);
        EXPECT_TRUE(failure.failed());
        EXPECT_NE(std::string(failure.message()).find(c.told), std::string::npos) << failure.message();
        EXPECT_STREQ(failure.file_name(), __FILE__);
    }
}
