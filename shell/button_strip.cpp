// SPDX-License-Identifier: GPL-3.0-or-later
#include "button_strip.h"

#include "shell/access/keyboard_focus.h"

#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The strip's colours: dark blue ground, page captions in blue on pale headers, button captions in white.
const QColor kBack(0, 0, 128);
const QColor kPageText(0, 0, 255);

} // namespace

ButtonStrip::ButtonStrip(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    setObjectName("asxStrip");
    setAccessibleName("Games");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBack);
    setPalette(pal);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    setStyleSheet(
        QStringLiteral("QPushButton#stripPage { background: #d4d0c8; color: #0000ff; border: 1px solid #808080;"
                       "  border-top-color: #ffffff; border-left-color: #ffffff; padding: 3px; }"
                       "QPushButton#stripPage:pressed { background: #c0bcb4; }"
                       "QToolButton#stripButton { color: white; background: transparent; border: 1px solid transparent;"
                       "  padding: 4px 2px; }"
                       "QToolButton#stripButton:hover { border: 1px solid #8080ff; }"
                       "QToolButton#stripButton:pressed { background: #000060; border: 1px solid #404080; }"));
}

int ButtonStrip::addPage(const QString& caption, const QString& tooltip) {
    Page p;
    p.caption = caption;
    p.header = new QPushButton(caption, this);
    p.header->setObjectName("stripPage");
    p.header->setToolTip(tooltip);
    p.header->setAccessibleName(caption);
    // Tab reaches the header, Space or Enter opens its page, and a click gives it the focus, as to a Qt button.
    shell::takeKeyboardFocus(p.header, [header = p.header] { header->click(); });
    QFont pf = p.header->font();
    pf.setPointSizeF(9);
    p.header->setFont(pf);
    p.body = new QWidget(this);
    auto* bl = new QVBoxLayout(p.body);
    bl->setContentsMargins(2, 8, 2, 8);
    bl->setSpacing(6);
    bl->addStretch(1);
    pages_.push_back(p);
    const int number = pageCount();
    connect(p.header, &QPushButton::clicked, this, [this, number] { setCurrentPage(number); });
    relayout();
    return number;
}

int ButtonStrip::addButton(int page, const QString& caption, const QString& tooltip, QSize iconSize,
                           std::function<QPixmap()> icon) {
    Page& p = pages_.at(static_cast<size_t>(page - 1));
    auto* b = new QToolButton(p.body);
    b->setObjectName("stripButton");
    b->setText(caption);
    b->setToolTip(tooltip);
    b->setAccessibleName(caption);
    b->setIconSize(iconSize);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    // As the header: Space and Enter click the button (its game, the help, the score mail).
    shell::takeKeyboardFocus(b, [b] { b->click(); });
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bf("Liberation Sans");
    bf.setPointSizeF(9.75);
    b->setFont(bf);
    auto* bl = static_cast<QVBoxLayout*>(p.body->layout());
    bl->insertWidget(bl->count() - 1, b); // before the stretch
    // Tab runs down the strip as it is shown: a page's buttons follow its header, before the next page's header.
    QWidget::setTabOrder(p.buttons.empty() ? static_cast<QWidget*>(p.header) : p.buttons.back(), b);
    p.buttons.push_back(b);
    // One pending entry per button: empty once its icon is set.
    if (page == current_) {
        b->setIcon(QIcon(icon()));
        p.pendingIcons.emplace_back();
    } else {
        p.pendingIcons.push_back(std::move(icon));
    }
    const int number = static_cast<int>(p.buttons.size());
    connect(b, &QToolButton::clicked, this, [this, page, number] { setPageCurrentButton(page, number); });
    return number;
}

int ButtonStrip::buttonCount(int page) const {
    if (page < 1 || page > pageCount())
        return 0;
    return static_cast<int>(pages_[static_cast<size_t>(page - 1)].buttons.size());
}

void ButtonStrip::setCurrentPage(int page) {
    if (page < 1 || page > pageCount() || page == current_)
        return;
    current_ = page;
    relayout();
}

int ButtonStrip::pageCurrentButton(int page) const {
    if (page < 1 || page > pageCount())
        return 0;
    return pages_[static_cast<size_t>(page - 1)].currentButton;
}

void ButtonStrip::setPageCurrentButton(int page, int button) {
    if (page < 1 || page > pageCount())
        return;
    Page& p = pages_[static_cast<size_t>(page - 1)];
    p.currentButton = button;
    const QString caption = button >= 1 && button <= static_cast<int>(p.buttons.size())
                                ? p.buttons[static_cast<size_t>(button - 1)]->text()
                                : QString();
    emit buttonEvent(page, button, p.caption, caption);
}

QPushButton* ButtonStrip::pageHeader(int page) const {
    return pages_.at(static_cast<size_t>(page - 1)).header;
}

QToolButton* ButtonStrip::button(int page, int b) const {
    return pages_.at(static_cast<size_t>(page - 1)).buttons.at(static_cast<size_t>(b - 1));
}

void ButtonStrip::relayout() {
    // Headers of the pages up to the open one at the top, its buttons in the middle, the rest at the bottom.
    while (layout_->count() > 0)
        delete layout_->takeAt(0);
    for (int i = 1; i <= pageCount(); ++i) {
        Page& p = pages_[static_cast<size_t>(i - 1)];
        layout_->addWidget(p.header);
        if (i == current_) {
            for (size_t b = 0; b < p.pendingIcons.size(); ++b) {
                if (p.pendingIcons[b]) {
                    p.buttons[b]->setIcon(QIcon(p.pendingIcons[b]()));
                    p.pendingIcons[b] = nullptr;
                }
            }
            layout_->addWidget(p.body, 1);
            p.body->show();
        } else {
            p.body->hide();
        }
    }
}
