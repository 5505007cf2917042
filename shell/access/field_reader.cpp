// SPDX-License-Identifier: GPL-3.0-or-later
#include "field_reader.h"

#include "press_path.h"
#include "reader_factory.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLineEdit>
#include <QValidator>

namespace shell {
namespace {

// A line edit: its text as it shows, its caret and selection, and the changes a reader types through the
// accessibility interface, made only where the player could type.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    // The focus a reader asks for, only where a click could give it.
    void doAction(const QString& name) override {
        otherActionForReader(widget(), [&] { QAccessibleWidget::doAction(name); });
    }

    QString text(QAccessible::Text t) const override {
        QString text;
        if (t == QAccessible::Value)
            text = shownText();
        if (text.isEmpty())
            text = QAccessibleWidget::text(t);
        if (text.isEmpty() && t == QAccessible::Description)
            text = edit()->placeholderText();
        return text;
    }
    // The whole text, as typing it all anew would: through the box's validator, which must accept it.
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        if (!mayType())
            return;
        QString typed = text;
        if (const QValidator* validator = edit()->validator()) {
            int at = 0;
            if (validator->validate(typed, at) != QValidator::Acceptable)
                return;
        }
        edit()->setText(typed);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.readOnly = edit()->isReadOnly();
        s.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        s.selectableText = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // What a reader reads: the text only where it shows as typed (a password is read as nothing).
    QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset || edit()->echoMode() != QLineEdit::Normal)
            return {};
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override {
        if (!readable(offset, startOffset, endOffset))
            return {};
        return QAccessibleTextInterface::textBeforeOffset(offset, type, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override {
        if (!readable(offset, startOffset, endOffset))
            return {};
        return QAccessibleTextInterface::textAfterOffset(offset, type, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override {
        if (!readable(offset, startOffset, endOffset))
            return {};
        return QAccessibleTextInterface::textAtOffset(offset, type, startOffset, endOffset);
    }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    // -1 for both without a selection, as the box tells it.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0)
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }
    // Measured as Qt measures it: along the text from the box's left edge, below its top margin.
    QRect characterRect(int offset) const override {
        const QString one = text(offset, offset + 1);
        if (one.isEmpty())
            return {};
        const QFontMetrics metrics(edit()->font());
        const int x = qRound(QFontMetricsF(edit()->font()).horizontalAdvance(edit()->text().left(offset)));
        const QRect r(x, edit()->textMargins().top(), metrics.horizontalAdvance(one), metrics.height());
        return r.translated(edit()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

    // What a reader types: as the keys would, only into a box the player could type into.
    void deleteText(int startOffset, int endOffset) override {
        if (mayType())
            edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override {
        if (mayType())
            edit()->setText(edit()->text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (mayType())
            edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
    bool mayType() const { return !edit()->isReadOnly() && clickCouldReach(edit()); }
    QString shownText() const {
        switch (edit()->echoMode()) {
        case QLineEdit::Normal:
            return edit()->text();
        case QLineEdit::NoEcho:
            return {};
        default:
            return QString(edit()->text().size(), QLatin1Char('*'));
        }
    }
    // A password has no pieces to read; -2 asks from the caret.
    bool readable(int& offset, int* startOffset, int* endOffset) const {
        if (edit()->echoMode() != QLineEdit::Normal) {
            *startOffset = *endOffset = -1;
            return false;
        }
        if (offset == -2)
            offset = cursorPosition();
        return true;
    }
};

// A drop-down list: its current text (a reader names it by the label that is its buddy), the list it drops down as
// its child, and the action that opens it, which acts only where a click could open it.
class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    int childCount() const override { return list()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(list()->view());
        if (index == 1 && list()->isEditable())
            return QAccessible::queryAccessibleInterface(list()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        if (child->object() == list()->view())
            return 0;
        if (list()->isEditable() && child->object() == list()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (list()->isEditable() && list()->lineEdit()->rect().contains(x, y))
            return child(1);
        return nullptr;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = list()->view()->isVisible();
        s.editable = list()->isEditable();
        return s;
    }
    // An editable list is the focus proxy of its line edit, which never takes the focus itself.
    QAccessibleInterface* focusChild() const override { return list()->isEditable() ? child(1) : nullptr; }

    QString text(QAccessible::Text t) const override {
        QString text;
        switch (t) {
        case QAccessible::Name:
        case QAccessible::Value:
            text = list()->isEditable() ? list()->lineEdit()->text() : list()->currentText();
            break;
        case QAccessible::Accelerator:
            text = QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
            break;
        default:
            break;
        }
        return text.isEmpty() ? QAccessibleWidget::text(t) : text;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    QString localizedActionDescription(const QString& name) const override {
        if (name == showMenuAction() || name == pressAction())
            return QComboBox::tr("Open the combo box selection popup");
        return {};
    }
    // Opens the drop-down where a click on the list could, or closes it when it is open.
    void doAction(const QString& name) override {
        if (name != showMenuAction() && name != pressAction())
            return;
        if (list()->view()->isVisible())
            list()->hidePopup();
        else if (clickCouldReach(list()))
            list()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

// Qt's own classes only; a spin box's line edit is read with its spin box, as Qt reads it.
QAccessibleInterface* fieldAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("QLineEdit")) {
        auto* edit = qobject_cast<QLineEdit*>(object);
        return edit && edit->objectName() != QLatin1String("qt_spinbox_lineedit") ? new LineEditAccessible(edit)
                                                                                  : nullptr;
    }
    if (className == QLatin1String("QComboBox"))
        if (auto* list = qobject_cast<QComboBox*>(object))
            return new ComboBoxAccessible(list);
    return nullptr;
}

} // namespace

void installFieldReader() {
    installReaderFactory(fieldAccessible);
}

} // namespace shell
