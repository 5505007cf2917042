// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader_notice.h"

#include "reader_factory.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <vector>

namespace shell {
namespace {

// A node of a window read as a notification saying `text`. It is shown with its window, as what a reader is told
// of must be, but has no size: nothing of it is drawn, and it takes no click and no focus.
class NoticeNode : public QWidget {
public:
    explicit NoticeNode(QWidget* parent) : QWidget(parent) {
        setObjectName("readerNotice");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 0, 0);
        show();
    }
    QString text;
};

class NoticeAccessible : public QAccessibleWidget {
public:
    explicit NoticeAccessible(NoticeNode* node) : QAccessibleWidget(node, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? static_cast<NoticeNode*>(widget())->text : QString();
    }
};

QAccessibleInterface* noticeAccessible(const QString&, QObject* object) {
    if (auto* node = dynamic_cast<NoticeNode*>(object))
        return new NoticeAccessible(node);
    return nullptr;
}

// A window's notices: a reader asks a notification's text after it is told, so a notice told next goes to the
// next of a few nodes in turn and never changes the text of one a reader may still be asking.
class NoticeBoard : public QObject {
public:
    explicit NoticeBoard(QWidget* window) : QObject(window), window_(window) { setObjectName("readerNotices"); }

    void add(QWidget* owner, const QString& text) {
        pending_.push_back({owner, text});
        if (pending_.size() == 1)
            QMetaObject::invokeMethod(
                this, [this] { tell(); }, Qt::QueuedConnection);
    }

private:
    struct Pending {
        QPointer<QWidget> owner;
        QString text;
    };

    void tell() {
        QStringList texts;
        for (const Pending& p : pending_)
            if (p.owner && p.owner->isVisible())
                texts.append(p.text);
        pending_.clear();
        // A reader speaks a notification of any program, the one in front or not: a copy of the program none of
        // whose windows is active (the player is in another copy, or another program) tells nothing, so that its
        // game going on behind does not speak over the one the player is in.
        if (texts.isEmpty() || !QAccessible::isActive() || !QApplication::activeWindow())
            return;
        NoticeNode*& node = nodes_[next_];
        next_ = (next_ + 1) % nodes_.size();
        // Made and shown without the events Qt sends of it: a reader would speak a notification with no text.
        if (!node)
            withoutReaderEvents([&] { node = new NoticeNode(window_); });
        node->text = texts.join(' ');
        QAccessibleEvent shown(node, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

    QWidget* window_;
    std::vector<Pending> pending_;
    std::array<NoticeNode*, 3> nodes_{};
    std::size_t next_ = 0;
};

} // namespace

QString asSentence(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.endsWith('.') || t.endsWith('!') || t.endsWith('?'))
        return t;
    return t + '.';
}

void tellReader(QWidget* owner, const QString& text) {
    if (!owner || text.trimmed().isEmpty())
        return;
    installReaderFactory(noticeAccessible);
    // One board for the whole window, the launcher with the game in it: what a press changes is told at once.
    QWidget* window = owner->window();
    auto* board = window->findChild<NoticeBoard*>("readerNotices", Qt::FindDirectChildrenOnly);
    if (!board)
        board = new NoticeBoard(window);
    board->add(owner, asSentence(text));
}

void tellIfFocused(QAccessibleInterface* node, const QString& name) {
    if (!node || !node->isValid())
        return;
    const QAccessible::State state = node->state();
    if (!state.focused || state.checkable || state.invisible)
        return;
    // A place of a board a window draws has no object of its own: its board's is the one it is told from.
    QWidget* widget = nullptr;
    for (QAccessibleInterface* i = node; i && !widget; i = i->parent())
        widget = qobject_cast<QWidget*>(i->object());
    if (widget)
        tellReader(widget, name);
}

} // namespace shell
