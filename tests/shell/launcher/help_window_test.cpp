// SPDX-License-Identifier: GPL-3.0-or-later
// The help window as a screen reader meets it: the page's text and its links.

#include "shell/help_window.h"

#include "platform/program_folder.h"
#include "tests/support/event_loop.h"

#include <QAccessible>
#include <QDir>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace shell;

namespace {

QAccessibleInterface* readerText(HelpWindow& help) {
    return QAccessible::queryAccessibleInterface(help.browser());
}

// The page's links as a reader finds them: the text's children that read as links.
std::vector<QAccessibleInterface*> readerLinks(HelpWindow& help) {
    std::vector<QAccessibleInterface*> links;
    QAccessibleInterface* text = readerText(help);
    for (int i = 0; text && i < text->childCount(); ++i)
        if (QAccessibleInterface* child = text->child(i); child && child->role() == QAccessible::Link)
            links.push_back(child);
    return links;
}

QAccessibleInterface* readerLink(HelpWindow& help, const QString& name) {
    for (QAccessibleInterface* link : readerLinks(help))
        if (link->text(QAccessible::Name) == name)
            return link;
    ADD_FAILURE() << "no link \"" << name.toStdString() << "\"";
    return nullptr;
}

void press(QAccessibleInterface* link) {
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->actionInterface(), nullptr);
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    test_support::runPosted();
}

std::vector<int> helpTopics() {
    std::vector<int> topics;
    for (const auto& entry : std::filesystem::directory_iterator(platform::ProgramFolder::locate("help")))
        if (entry.path().extension() == ".html")
            topics.push_back(std::stoi(entry.path().stem().string()));
    return topics;
}

// Every page's text reaches a reader without the markers Qt keeps in a page around table cells (U+FDD0, U+FDD1)
// or its paragraph separators: each becomes a line end, one character for one, so every offset a reader asks for
// still names the same place of the page. A table's cells read one to a line.
TEST(HelpWindowReader, EveryPagesTextIsFreeOfQtsMarkers) {
    HelpWindow help;
    const std::vector<int> topics = helpTopics();
    ASSERT_GE(topics.size(), 13u);
    for (const int topic : topics) {
        SCOPED_TRACE(topic);
        help.showTopic(topic);
        QAccessibleInterface* iface = readerText(help);
        ASSERT_NE(iface, nullptr);
        QAccessibleTextInterface* text = iface->textInterface();
        ASSERT_NE(text, nullptr);
        const int count = text->characterCount();
        ASSERT_EQ(count, help.browser()->document()->characterCount() - 1);
        const QString all = text->text(0, count);
        ASSERT_EQ(all.size(), count);
        for (const QString& readOnly : {all, iface->text(QAccessible::Value)})
            for (const char16_t marker : {u'\uFDD0', u'\uFDD1', u'\u2029', u'\u2028'})
                EXPECT_FALSE(readOnly.contains(QChar(marker))) << "U+" << std::hex << int(marker);
        // A piece is the same piece of the whole, and the reader's lines are lines of it.
        for (const int at : {0, count / 3, count / 2, count - 5}) {
            EXPECT_EQ(text->text(at, at + 5), all.mid(at, 5));
            int start = 0, end = 0;
            const QString line = text->textAtOffset(at, QAccessible::LineBoundary, &start, &end);
            EXPECT_FALSE(line.contains(QChar(u'\uFDD0')));
            EXPECT_EQ(line, all.mid(start, end - start));
        }
    }
    help.showTopic(1009);
    const QString all = readerText(help)->textInterface()->text(0, readerText(help)->textInterface()->characterCount());
    EXPECT_TRUE(all.contains("Key\nWhat it does\n1 / 2\nstart a game for one or two players\n"));
}

// The page's links are children of its text, named by their text, which a reader presses to follow them as a
// click does: to another page or to a place on the same page. A link of a page no longer shown reads nothing and
// does nothing.
TEST(HelpWindowReader, ThePagesLinksAreChildrenAReaderPresses) {
    HelpWindow help;
    help.showTopic(1009);
    std::vector<QString> names;
    for (QAccessibleInterface* link : readerLinks(help))
        names.push_back(link->text(QAccessible::Name));
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(std::vector<QString>(names.begin(), names.begin() + 4),
              (std::vector<QString>{"Quorrel Help: Contents", "Gobble", "Tumble", "Worm"}));
    QAccessibleInterface* text = readerText(help);
    for (QAccessibleInterface* link : readerLinks(help)) {
        SCOPED_TRACE(link->text(QAccessible::Name).toStdString());
        EXPECT_EQ(link->parent(), text);
        EXPECT_EQ(text->child(text->indexOfChild(link)), link);
        EXPECT_TRUE(link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        EXPECT_FALSE(link->state().invisible);
    }
    const QRect first = readerLinks(help).front()->rect();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_TRUE(text->rect().contains(first.topLeft()));

    press(readerLink(help, "Tumble"));
    EXPECT_TRUE(help.browser()->source().toLocalFile().endsWith("1009.html"));
    EXPECT_EQ(help.browser()->source().fragment(), "tumble");

    QAccessibleInterface* worm = readerLink(help, "Worm");
    press(worm);
    EXPECT_TRUE(help.browser()->source().toLocalFile().endsWith("1015.html"));
    EXPECT_EQ(readerLinks(help).front()->text(QAccessible::Name), "Quorrel Help: Contents");
    ASSERT_NE(readerLink(help, "Gobble"), worm);
    // The link pressed belonged to the page before: it reads nothing and does nothing.
    EXPECT_EQ(worm->text(QAccessible::Name), "");
    EXPECT_TRUE(worm->state().invisible);
    EXPECT_EQ(text->indexOfChild(worm), -1);
    press(worm);
    EXPECT_TRUE(help.browser()->source().toLocalFile().endsWith("1015.html"));

    press(readerLink(help, "Quorrel Help: Contents"));
    EXPECT_TRUE(help.browser()->source().toLocalFile().endsWith("1001.html"));
}

} // namespace
