// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help: HTML pages in the program's "help" folder, one per topic number, shown in a window of their own.

#include <QTextBrowser>
#include <QWidget>

namespace shell {

// The page as a screen reader meets it: its text with the table markers Qt keeps between cells turned into line
// ends, and its links as children a reader presses, besides Tab.
class HelpText : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpText(QWidget* parent = nullptr);

    // One link of the page: its target, its text and where it lies in the page's text.
    struct Link {
        QString href;
        QString text;
        int start = 0;
        int end = 0;
    };
    // The page's links in the order of the text.
    QList<Link> links() const;
    // Counts the pages shown: a reader's link of an earlier page no longer reads or acts.
    int page() const { return page_; }
    // Follows the link as a click on it does.
    void followLink(const Link& link);

    // The text from `start` to `end` as a reader gets it: table markers and paragraph separators become line ends,
    // one character for one, so the offsets stay those of the page.
    QString readerText(int start, int end) const;

    // A page, or a picture on it, is read from the help folder as every file of the program is: only a plain file,
    // and nothing waits on a FIFO or a device in its place (the browser's own reading would hang on one until a
    // writer came). Anything else there reads as a missing page.
    QVariant loadResource(int type, const QUrl& name) override;

private:
    // A name that is no absolute path is looked for in the search paths, as the browser does.
    QString localPath(const QString& file) const;

    int page_ = 0;
    // The page's text as a reader gets it, made once for the page it names.
    mutable QString readerText_;
    mutable int readerPage_ = -1;
};

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    // Shows the page of a topic and brings the window to the front.
    void showTopic(int topic);
    int topic() const { return topic_; }
    QTextBrowser* browser() const { return browser_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    HelpText* browser_;
    int topic_ = 0;
};

} // namespace shell
