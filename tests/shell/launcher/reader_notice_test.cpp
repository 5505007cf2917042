// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of a press beyond the control it reads (shell/reader_notice.h): the notices a window
// tells as a notification, the focused control renamed, and the checked state of a control a press turns on and off.

#include "shell/access/press_registry.h"
#include "shell/access/pressable.h"
#include "shell/access/reader_notice.h"
#include "shell/reader_caption.h"

#include "tests/support/event_loop.h"
#include "tests/support/reader.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using test_support::ReaderEvents;

namespace {

// The notices a reader was told, in order, each as the text it read when told.
std::vector<QString> notices(const ReaderEvents& told) {
    std::vector<QString> out;
    for (const ReaderEvents::Event& e : told.of(QAccessible::ObjectShow)) {
        EXPECT_EQ(e.objectName, "readerNotice") << "shown: " << e.name.toStdString();
        EXPECT_TRUE(e.shown) << "a notice told while not shown: " << e.name.toStdString();
        if (QAccessibleInterface* node = QAccessible::accessibleInterface(e.id)) {
            EXPECT_EQ(node->role(), QAccessible::Notification);
        }
        out.push_back(e.name);
    }
    return out;
}

// The event loop's turn after a press, where the notices are told.
void settle() {
    test_support::runPosted();
    test_support::runPosted();
}

struct Window {
    Window() {
        window->resize(200, 100);
        button->setGeometry(10, 10, 80, 30);
        other->setGeometry(100, 10, 80, 30);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPushButton* button = new QPushButton("Button", window.get());
    QPushButton* other = new QPushButton("Other", window.get());
};

} // namespace

// What one turn of the event loop tells is one notification, the texts in order, each a sentence; nothing is told of
// an empty text, or while the window that tells it is hidden, or of a window closed before the loop ran.
TEST(ReaderNotice, AllAPressTellsIsOneNotificationOfItsTextsInOrder) {
    const struct {
        const char* what;
        std::vector<QString> texts;
        bool hidden;
        std::vector<QString> heard;
    } cases[] = {
        {"one text", {"Rolled 1, 2, 3"}, false, {"Rolled 1, 2, 3."}},
        {"two texts joined", {"White moved.", "Waiting for Black"}, false, {"White moved. Waiting for Black."}},
        {"a text that ends a question or a cry", {"Why?", "Done!"}, false, {"Why? Done!"}},
        {"empty texts left out", {"", "  ", "Kept"}, false, {"Kept."}},
        {"nothing but empty texts", {"", " "}, false, {}},
        {"a hidden window", {"Rolled 1, 2, 3"}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        if (c.hidden)
            w.window->hide();
        ReaderEvents told;
        for (const QString& text : c.texts)
            shell::tellReader(w.button, text);
        EXPECT_TRUE(notices(told).empty()) << "told before the event loop ran";
        settle();
        EXPECT_EQ(notices(told), c.heard) << told.list();
    }
}

// A reader asks a notification's text after it is told: a notice told next comes from another node, so the text a
// reader still asks for is the one it was told, until two more notices have been told.
TEST(ReaderNotice, ANoticeKeepsItsTextWhileTheNextTwoAreTold) {
    Window w;
    ReaderEvents told;
    std::vector<QAccessible::Id> nodes;
    for (const char* text : {"First", "Second", "Third", "Fourth"}) {
        shell::tellReader(w.window.get(), text);
        settle();
        nodes.push_back(told.events.back().id);
    }
    EXPECT_EQ(notices(told), (std::vector<QString>{"First.", "Second.", "Third.", "Fourth."}));
    EXPECT_NE(nodes[0], nodes[1]);
    EXPECT_NE(nodes[1], nodes[2]);
    EXPECT_NE(nodes[0], nodes[2]);
    EXPECT_EQ(nodes[3], nodes[0]);
    EXPECT_EQ(QAccessible::accessibleInterface(nodes[1])->text(QAccessible::Name), "Second.");
    // The notices take no click and no focus, and draw nothing.
    for (QWidget* node : w.window->findChildren<QWidget*>("readerNotice")) {
        EXPECT_TRUE(node->size().isEmpty());
        EXPECT_EQ(node->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(node->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
}

// A control renamed while it has the focus is told by its new name, once; renamed without the focus, hidden, or
// with a checked state that tells its change, it is not.
TEST(ReaderNotice, TheFocusedControlRenamedIsToldByItsNewName) {
    const struct {
        const char* what;
        bool focused, hidden, checkable;
        std::vector<QString> heard;
    } cases[] = {
        {"focused", true, false, false, {"Button, kept."}},
        {"without the focus", false, false, false, {}},
        {"hidden", true, true, false, {}},
        {"with a checked state", true, false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        (c.focused ? w.button : w.other)->setFocus();
        if (c.checkable)
            w.button->setCheckable(true);
        if (c.hidden)
            w.button->hide();
        ReaderEvents told;
        shell::setReaderName(w.button, "Button, kept");
        shell::setReaderName(w.button, "Button, kept"); // the same name again tells nothing
        settle();
        EXPECT_EQ(notices(told), c.heard) << told.list();
    }
}

// A picture a press turns on and off reads as checkable, checked while on; a reader is told each change once, and
// nothing while the picture is hidden (it reads the state afresh when shown).
TEST(ReaderNotice, AControlsCheckedStateIsToldOnceForEachChange) {
    Window w;
    auto* die = new QWidget(w.window.get());
    die->setGeometry(10, 50, 30, 30);
    die->show();
    shell::makePressable(die, QAccessible::CheckBox);
    shell::setReaderChecked(die, false);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(die);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::CheckBox);
    EXPECT_TRUE(node->state().checkable);
    const struct {
        bool checked, hidden;
        int events;
    } steps[] = {{true, false, 1}, {true, false, 0}, {false, false, 1}, {true, true, 0}, {false, true, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "checked " << s.checked << (s.hidden ? ", hidden" : ""));
        die->setVisible(!s.hidden);
        ReaderEvents told;
        shell::setReaderChecked(die, s.checked);
        EXPECT_EQ(static_cast<bool>(node->state().checked), s.checked);
        int changes = 0;
        for (const ReaderEvents::Event& e : told.of(QAccessible::StateChanged))
            changes += e.object == die;
        EXPECT_EQ(changes, s.events) << told.list();
    }
}
