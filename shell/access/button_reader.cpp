// SPDX-License-Identifier: GPL-3.0-or-later
#include "button_reader.h"

#include "press_path.h"
#include "reader_factory.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

namespace shell {
namespace {

// A caption as a reader says it: the mnemonic marks dropped, a doubled one kept as the character.
QString withoutMnemonic(QString text) {
    text.replace("&&", QString(QChar(0xE000)));
    text.remove('&');
    text.replace(QChar(0xE000), "&");
    return text;
}

class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QAbstractButton* button) : QAccessibleWidget(button, roleOf(button)) {}

    QAccessible::Role role() const override { return roleOf(button()); }

    QString text(QAccessible::Text t) const override {
        QString text;
        switch (t) {
        case QAccessible::Name:
            text = widget()->accessibleName();
            if (text.isEmpty())
                text = withoutMnemonic(button()->text());
            // A tool button that shows only its picture is named by its tip, as Qt names it.
            if (text.isEmpty() && qobject_cast<QToolButton*>(button()))
                text = widget()->toolTip();
            break;
        case QAccessible::Accelerator:
            if (auto* push = qobject_cast<QPushButton*>(button()); push && push->isDefault())
                text = QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText);
            if (text.isEmpty())
                text = QKeySequence::mnemonic(button()->text()).toString(QKeySequence::NativeText);
            break;
        default:
            break;
        }
        return text.isEmpty() ? QAccessibleWidget::text(t) : text;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        QAbstractButton* b = button();
        state.checkable = b->isCheckable();
        state.checked = b->isChecked();
        if (auto* box = qobject_cast<QCheckBox*>(b))
            state.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
        state.pressed = b->isDown();
        if (auto* push = qobject_cast<QPushButton*>(b))
            state.defaultButton = push->isDefault();
        return state;
    }

    // An option or a check box is clicked on its mark and caption, as its style lays them out.
    QRect rect() const override {
        QAbstractButton* b = button();
        if (!b->isVisible())
            return {};
        const bool box = qobject_cast<QCheckBox*>(b);
        if (!box && !qobject_cast<QRadioButton*>(b))
            return QAccessibleWidget::rect();
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        option.icon = b->icon();
        option.iconSize = b->iconSize();
        const QRect click = b->style()->subElementRect(
            box ? QStyle::SE_CheckBoxClickRect : QStyle::SE_RadioButtonClickRect, &option, b);
        return click.translated(b->mapToGlobal(QPoint(0, 0)));
    }

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled())
            names << (button()->isCheckable() ? toggleAction() : pressAction());
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        QAbstractButton* b = button();
        if (name == pressAction()) {
            pressForReader(b, [b = QPointer<QAbstractButton>(b)] { b->click(); });
        } else if (name == toggleAction()) {
            // As a press: from the event loop, where a click could reach the button then. It changes the state
            // without a click, as Qt's own toggle does.
            pressForReader(b, [b = QPointer<QAbstractButton>(b)] { b->toggle(); });
        } else {
            otherActionForReader(b, [&] { QAccessibleWidget::doAction(name); });
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction() && !button()->shortcut().isEmpty())
            return {button()->shortcut().toString()};
        return {};
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    static QAccessible::Role roleOf(const QAbstractButton* b) {
        if (qobject_cast<const QRadioButton*>(b))
            return QAccessible::RadioButton;
        if (b->isCheckable())
            return b->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
        return QAccessible::Button;
    }
};

// Qt's own classes only: a push or tool button that opens a menu stays Qt's, which offers the menu.
QAccessibleInterface* buttonAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("QPushButton")) {
        auto* push = qobject_cast<QPushButton*>(object);
        return push && !push->menu() ? new ButtonAccessible(push) : nullptr;
    }
    if (className == QLatin1String("QToolButton")) {
        auto* tool = qobject_cast<QToolButton*>(object);
        return tool && !tool->menu() ? new ButtonAccessible(tool) : nullptr;
    }
    if (className == QLatin1String("QCheckBox") || className == QLatin1String("QRadioButton"))
        if (auto* button = qobject_cast<QAbstractButton*>(object))
            return new ButtonAccessible(button);
    return nullptr;
}

} // namespace

void installButtonReader() {
    installReaderFactory(buttonAccessible);
}

void readAsButton(QAbstractButton* button) {
    installButtonReader();
    dropEarlierInterface<ButtonAccessible>(button);
}

} // namespace shell
