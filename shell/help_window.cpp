// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_window.h"

#include "launcher_art.h"
#include "shell/access/board_reader.h"
#include "shell/access/press_path.h"
#include "shell/access/reader_factory.h"

#include "platform/atomic_file.h"
#include "platform/program_folder.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

namespace shell {

namespace {

// The help is a window of its own: readers announce it as one, by its title, as they do the launcher and the
// boxes (a plain widget would read as a filler).
class HelpWindowAccessible : public QAccessibleWidget {
public:
    explicit HelpWindowAccessible(HelpWindow* help) : QAccessibleWidget(help, QAccessible::Window) {}
    // The focus a reader asks for, only where a click could give it (not while a modal box is open).
    void doAction(const QString& name) override {
        otherActionForReader(widget(), [&] { QAccessibleWidget::doAction(name); });
    }
};

// The page's interface: Qt's own reads the text with the table markers in it and offers the links only to Tab.
class HelpTextAccessible : public BoardAccessible, public QAccessibleTextInterface {
public:
    explicit HelpTextAccessible(HelpText* text) : BoardAccessible(text, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return help()->readerText(0, characterCount());
        return BoardAccessible::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = BoardAccessible::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return BoardAccessible::interface_cast(t);
    }

    // The text's own parts (its viewport and scroll bars) come first, then the page's links, each under the page
    // it was found on: each call reads the link afresh, and once another page is shown it reads nothing and does
    // nothing.
    std::vector<PlaceKey> placeKeys() const override {
        std::vector<PlaceKey> keys;
        const int page = help()->page();
        const int count = static_cast<int>(help()->links().size());
        for (int link = 0; link < count; ++link)
            keys.push_back({page, link, 0});
        return keys;
    }
    BoardPlace makePlace(const PlaceKey& key) const override {
        HelpText* const text = help();
        const int page = key[0], link = key[1];
        const auto current = [text, page, link]() -> std::optional<HelpText::Link> {
            const QList<HelpText::Link> links = text->links();
            if (text->page() != page || link >= links.size())
                return std::nullopt;
            return links[link];
        };
        return BoardPlace{[current] {
                              const std::optional<HelpText::Link> l = current();
                              return l ? l->text : QString();
                          },
                          [text, current]() -> std::optional<QRect> {
                              const std::optional<HelpText::Link> l = current();
                              if (!l)
                                  return std::nullopt;
                              QTextCursor at(text->document());
                              at.setPosition(l->start);
                              const QRect first = text->cursorRect(at);
                              at.setPosition(l->end);
                              const QRect last = text->cursorRect(at);
                              const int right = last.top() == first.top() ? last.left() : text->viewport()->width();
                              const QRect r(first.topLeft(), QPoint(right, first.bottom()));
                              return r.translated(text->viewport()->mapTo(text, QPoint(0, 0)));
                          },
                          [text, current](QAccessible::State& s) {
                              const std::optional<HelpText::Link> l = current();
                              s.invisible = s.invisible || !l;
                              s.focusable = l.has_value();
                              // Tab shows the link it reached by selecting it.
                              const QTextCursor c = text->textCursor();
                              s.focused =
                                  l && text->hasFocus() && c.selectionStart() == l->start && c.selectionEnd() == l->end;
                          },
                          [text, current] {
                              if (const std::optional<HelpText::Link> l = current())
                                  text->followLink(*l);
                          },
                          QAccessible::Link};
    }

    // The text, as the reader gets it.
    QString text(int startOffset, int endOffset) const override { return help()->readerText(startOffset, endOffset); }
    int characterCount() const override { return std::max(0, help()->document()->characterCount() - 1); }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        const QTextCursor c = help()->textCursor();
        if (selectionIndex == 0 && c.hasSelection()) {
            *startOffset = c.selectionStart();
            *endOffset = c.selectionEnd();
        }
    }
    int selectionCount() const override { return help()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex != 0)
            return;
        QTextCursor c = help()->textCursor();
        c.clearSelection();
        help()->setTextCursor(c);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex != 0)
            return;
        QTextCursor c = help()->textCursor();
        c.setPosition(clamped(startOffset));
        c.setPosition(clamped(endOffset), QTextCursor::KeepAnchor);
        help()->setTextCursor(c);
    }
    int cursorPosition() const override { return help()->textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor c = help()->textCursor();
        c.setPosition(clamped(position));
        help()->setTextCursor(c);
    }

    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount())
            return {};
        QTextCursor at(help()->document());
        at.setPosition(offset);
        const QRect here = help()->cursorRect(at);
        at.setPosition(offset + 1);
        const QRect next = help()->cursorRect(at);
        const int width = next.top() == here.top() && next.left() > here.left()
                              ? next.left() - here.left()
                              : help()->fontMetrics().averageCharWidth();
        return {help()->viewport()->mapToGlobal(here.topLeft()), QSize(width, here.height())};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint at = help()->viewport()->mapFromGlobal(point) +
                          QPoint(help()->horizontalScrollBar()->value(), help()->verticalScrollBar()->value());
        return help()->document()->documentLayout()->hitTest(at, Qt::ExactHit);
    }
    void scrollToSubstring(int startIndex, int) override {
        // Scrolls the start into view and leaves the caret where it is.
        QTextCursor at(help()->document());
        at.setPosition(clamped(startIndex));
        const QRect r = help()->cursorRect(at);
        if (r.top() < 0 || r.bottom() > help()->viewport()->height())
            help()->verticalScrollBar()->setValue(help()->verticalScrollBar()->value() + r.top());
    }
    QString attributes(int, int* startOffset, int* endOffset) const override {
        // No attributes are offered, for the whole text.
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    HelpText* help() const { return static_cast<HelpText*>(widget()); }
    int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

} // namespace

HelpText::HelpText(QWidget* parent) : QTextBrowser(parent) {
    installReader<HelpText, HelpTextAccessible>(); // before the first accessible event (the name below)
    setObjectName("HelpText");
    setOpenExternalLinks(false);
    setAccessibleName("Help text");
    // Every change of the text is another page for the links a reader holds.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { ++page_; });
    // A reader learns that the old page's links went and the new page's came.
    connect(this, &QTextBrowser::sourceChanged, this, [this] { boardChanged(this); });
}

QList<HelpText::Link> HelpText::links() const {
    QList<Link> found;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor() || format.anchorHref().isEmpty())
                continue;
            const int start = fragment.position(), end = start + fragment.length();
            // A link whose text changes format half way (bold in a link) is one link of several fragments.
            if (!found.isEmpty() && found.back().href == format.anchorHref() && found.back().end == start) {
                found.back().end = end;
                found.back().text += fragment.text();
            } else {
                found.push_back(Link{format.anchorHref(), fragment.text(), start, end});
            }
        }
    for (Link& link : found)
        link.text = link.text.simplified();
    return found;
}

void HelpText::followLink(const Link& link) {
    const QUrl target = source().resolved(QUrl(link.href));
    emit anchorClicked(target);
    setSource(target);
}

QVariant HelpText::loadResource(int type, const QUrl& name) {
    const QUrl url = name.isRelative() && source().isValid() ? source().resolved(name) : name;
    if (url.scheme() == QLatin1String("qrc"))
        return QTextBrowser::loadResource(type, name); // built into the program
    const QString file = url.isLocalFile() ? url.toLocalFile() : url.path();
    const platform::FileKind kind =
        type == QTextDocument::ImageResource ? platform::FileKind::Picture : platform::FileKind::HelpPage;
    std::string bytes;
    if (file.isEmpty() || !platform::readWholeFile(localPath(file).toStdString(), bytes, kind))
        return {};
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString HelpText::localPath(const QString& file) const {
    if (QFileInfo(file).isAbsolute())
        return file;
    for (const QString& folder : searchPaths())
        if (const QString candidate = folder + '/' + file; QFileInfo::exists(candidate))
            return candidate;
    return file;
}

QString HelpText::readerText(int start, int end) const {
    // The whole page is taken at once: a cursor's selection that starts or ends inside a table grows to whole
    // cells, so a piece of the text cannot be selected on its own.
    if (readerPage_ != page_ || readerText_.isNull()) {
        QTextCursor all(document());
        all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        readerText_ = all.selectedText();
        for (QChar& c : readerText_) {
            switch (c.unicode()) {
            case 0xFDD0: // the start of a table cell, and of a frame
            case 0xFDD1: // the end of a table, and of a frame
            case QChar::ParagraphSeparator:
            case QChar::LineSeparator:
                c = u'\n';
                break;
            case QChar::Nbsp:
                c = u' ';
                break;
            default:
                break;
            }
        }
        readerPage_ = page_;
    }
    const int from = std::clamp(std::min(start, end), 0, static_cast<int>(readerText_.size()));
    const int to = std::clamp(std::max(start, end), 0, static_cast<int>(readerText_.size()));
    return readerText_.mid(from, to - from);
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new HelpText(this)) {
    installReader<HelpWindow, HelpWindowAccessible>(); // before the first accessible event (the title below)
    setObjectName("frmHelp");
    setWindowTitle("Quorrel Help");
    setWindowIcon(programIcon());
    resize(640, 560);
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
