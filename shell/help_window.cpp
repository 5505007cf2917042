// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_window.h"

#include "launcher_art.h"
#include "reader_factory.h"

#include "platform/program_folder.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

namespace shell {

namespace {

// The help is a window of its own: readers announce it as one, by its title, as they do the launcher and the
// boxes (a plain widget would read as a filler).
class HelpWindowAccessible : public QAccessibleWidget {
public:
    explicit HelpWindowAccessible(HelpWindow* help) : QAccessibleWidget(help, QAccessible::Window) {}
};

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    installReader<HelpWindow, HelpWindowAccessible>(); // before the first accessible event (the title below)
    setObjectName("frmHelp");
    setWindowTitle("Quorrel Help");
    setWindowIcon(programIcon());
    resize(640, 560);
    browser_->setOpenExternalLinks(false);
    browser_->setAccessibleName("Help text");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(browser_);
}

void HelpWindow::showTopic(int topic) {
    topic_ = topic;
    const std::filesystem::path folder = platform::ProgramFolder::locate("help");
    const std::filesystem::path page = folder / (std::to_string(topic) + ".html");
    std::error_code ec;
    if (std::filesystem::is_regular_file(page, ec)) {
        browser_->setSearchPaths({QString::fromStdString(folder.string())});
        browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(page.string())));
    } else {
        browser_->setPlainText(QString("There is no help page for topic %1.").arg(topic));
    }
    show();
    raise();
    activateWindow();
}

void HelpWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(e);
}

} // namespace shell
