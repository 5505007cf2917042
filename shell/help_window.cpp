// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_window.h"

#include "launcher_art.h"

#include "platform/atomic_file.h"
#include "platform/program_folder.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>
#include <string>

namespace shell {

namespace {

// The help is a window of its own: readers announce it as one, by its title, as they do the launcher and the
// boxes (a plain widget would read as a filler).
QAccessibleInterface* helpWindowAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(HelpWindow::staticMetaObject.className()))
        if (auto* help = qobject_cast<HelpWindow*>(object))
            return new QAccessibleWidget(help, QAccessible::Window);
    return nullptr;
}

void installHelpWindowAccessible() {
    QAccessible::installFactory(helpWindowAccessible);
}
Q_CONSTRUCTOR_FUNCTION(installHelpWindowAccessible)

// The help text. A page, or a picture on it, is read from the help folder as every file of the program is: only a
// plain file, and nothing waits on a FIFO or a device in its place (the browser's own reading would hang on one
// until a writer came). Anything else there reads as a missing page.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override {
        const QUrl url = name.isRelative() && source().isValid() ? source().resolved(name) : name;
        if (url.scheme() == QLatin1String("qrc"))
            return QTextBrowser::loadResource(type, name); // built into the program
        const QString file = url.isLocalFile() ? url.toLocalFile() : url.path();
        std::string bytes;
        if (file.isEmpty() || !platform::readWholeFile(localPath(file).toStdString(), bytes))
            return {};
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }

private:
    // A name that is no absolute path is looked for in the search paths, as the browser does.
    QString localPath(const QString& file) const {
        if (QFileInfo(file).isAbsolute())
            return file;
        for (const QString& folder : searchPaths())
            if (const QString candidate = folder + '/' + file; QFileInfo::exists(candidate))
                return candidate;
        return file;
    }
};

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new HelpBrowser(this)) {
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
