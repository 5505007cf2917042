// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launcher's button strip: pages stacked as headers, the open page showing its picture buttons below its
// header. A click on a button, or setting a page's current button from code, raises `buttonEvent` with the page
// and button (counted from 1) and their captions. Buttons spring back after a click.

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QToolButton;
class QPushButton;
class QVBoxLayout;

class ButtonStrip : public QWidget {
    Q_OBJECT
public:
    explicit ButtonStrip(QWidget* parent = nullptr);

    // Adds a page at the end; returns its number.
    int addPage(const QString& caption, const QString& tooltip);
    // Adds a button at the end of a page; returns its number. The icon is drawn when its page first opens, so the
    // strip costs nothing at start for the pages nobody has opened.
    int addButton(int page, const QString& caption, const QString& tooltip, QSize iconSize,
                  std::function<QPixmap()> icon);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    int buttonCount(int page) const;
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    int pageCurrentButton(int page) const;
    // Makes `button` the page's current button and raises the button event for it, as a click does.
    void setPageCurrentButton(int page, int button);

    // The widgets, for tests and accessibility.
    QPushButton* pageHeader(int page) const;
    QToolButton* button(int page, int button) const;

signals:
    void buttonEvent(int page, int button, const QString& pageCaption, const QString& buttonCaption);

private:
    struct Page {
        QString caption;
        QPushButton* header = nullptr;
        QWidget* body = nullptr;
        std::vector<QToolButton*> buttons;
        std::vector<std::function<QPixmap()>> pendingIcons;
        int currentButton = 0;
    };
    void relayout();
    std::vector<Page> pages_;
    int current_ = 1;
    QVBoxLayout* layout_;
};
