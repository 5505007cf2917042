// SPDX-License-Identifier: GPL-3.0-or-later
#include "drop_down_list.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>

namespace shell {

namespace {

// Watches the drop-down of one list: as it hides, a focus left inside it goes back to the list.
class FocusReturn : public QObject {
public:
    FocusReturn(QComboBox* list, QWidget* dropDown) : QObject(list), list_(list), dropDown_(dropDown) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched == dropDown_ && list_) {
            QWidget* focus = QApplication::focusWidget();
            if (focus && (focus == dropDown_ || dropDown_->isAncestorOf(focus))) {
                focus->clearFocus();
                list_->setFocus(Qt::PopupFocusReason);
            }
        }
        return false;
    }

private:
    QPointer<QComboBox> list_;
    QPointer<QWidget> dropDown_;
};

} // namespace

void returnFocusAfterChoice(QComboBox* list) {
    // The drop-down is the window that holds the list's item view; asking for the view makes it.
    QWidget* dropDown = list->view()->window();
    dropDown->installEventFilter(new FocusReturn(list, dropDown));
}

} // namespace shell
