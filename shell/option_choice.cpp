// SPDX-License-Identifier: GPL-3.0-or-later
#include "option_choice.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QRadioButton>

#include <memory>

namespace shell {
namespace {

// An option button that its window keeps selected itself (not exclusive among its neighbours) still reads as an
// option button, not as a check box: its role, name, state and toggle action, as Qt gives an exclusive one.
class OptionAccessible : public QAccessibleWidget {
public:
    explicit OptionAccessible(QRadioButton* option) : QAccessibleWidget(option, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override {
        QString text;
        switch (t) {
        case QAccessible::Name:
            text = widget()->accessibleName();
            if (text.isEmpty()) {
                text = option()->text();
                text.replace("&&", QString(QChar(0xE000)));
                text.remove('&');
                text.replace(QChar(0xE000), "&");
            }
            break;
        case QAccessible::Accelerator:
            text = QKeySequence::mnemonic(option()->text()).toString(QKeySequence::NativeText);
            break;
        default:
            break;
        }
        return text.isEmpty() ? QAccessibleWidget::text(t) : text;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = option()->isChecked();
        state.pressed = option()->isDown();
        return state;
    }
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (!widget()->isEnabled())
            return;
        if (name == toggleAction())
            option()->toggle();
        else if (name == pressAction())
            option()->animateClick();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    QRadioButton* option() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* optionAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("QRadioButton"))
        if (auto* option = qobject_cast<QRadioButton*>(object); option && !option->autoExclusive())
            return new OptionAccessible(option);
    return nullptr;
}

// Installed once the application runs, after Qt's own factory, which would otherwise answer first.
void installOptionAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(optionAccessible);
        return true;
    }();
    (void)installed;
}

// An option that is not exclusive reads through OptionAccessible, also when an interface was made for it before.
void readAsOption(QAbstractButton* button) {
    auto* option = qobject_cast<QRadioButton*>(button);
    if (!option || option->autoExclusive())
        return;
    installOptionAccessible();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(option);
    if (iface && !dynamic_cast<OptionAccessible*>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

} // namespace

void onOptionChosen(QAbstractButton* option, QObject* context, std::function<void()> chosen) {
    // A press notes whether the option was selected before; its click then runs the handler only when the click
    // did not select it (a selection runs it through `toggled`, once).
    auto selectedAtPress = std::make_shared<bool>(false);
    QObject::connect(option, &QAbstractButton::pressed, context,
                     [option, selectedAtPress] { *selectedAtPress = option->isChecked(); });
    onToggled(option, context, [chosen](bool on) {
        if (on)
            chosen();
    });
    QObject::connect(option, &QAbstractButton::clicked, context, [selectedAtPress, chosen] {
        if (*selectedAtPress)
            chosen();
        *selectedAtPress = false;
    });
}

void onToggled(QAbstractButton* button, QObject* context, std::function<void(bool on)> changed) {
    readAsOption(button);
    QObject::connect(button, &QAbstractButton::toggled, context, std::move(changed), Qt::QueuedConnection);
}

} // namespace shell
