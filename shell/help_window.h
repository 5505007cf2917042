// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help: HTML pages in the program's "help" folder, one per topic number, shown in a window of their own.

#include <QWidget>

class QTextBrowser;

namespace shell {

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
    QTextBrowser* browser_;
    int topic_ = 0;
};

} // namespace shell
