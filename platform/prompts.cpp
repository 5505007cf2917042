// SPDX-License-Identifier: GPL-3.0-or-later
#include "prompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace platform {
namespace {

Prompts* g_installed = nullptr;
std::function<bool()> g_beforeBox;

// Whether a box of `owner` (none: of the active window) may be shown now, once the hook waited for it: the hook
// lets it, and an owner given is still there.
bool boxMayShow(QWidget* owner) {
    const QPointer<QWidget> ownerKept(owner);
    // A copy: the hook may be replaced while it waits.
    const std::function<bool()> wait = g_beforeBox;
    return (!wait || wait()) && (!owner || ownerKept);
}

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
};

std::vector<ButtonSpec> buttonsOf(int style) {
    switch (style & 0xF) {
    case kOkCancel:
        return {{QMessageBox::Ok, kOk}, {QMessageBox::Cancel, kCancel}};
    case kAbortRetryIgnore:
        return {{QMessageBox::Abort, kAbort}, {QMessageBox::Retry, kRetry}, {QMessageBox::Ignore, kIgnore}};
    case kYesNoCancel:
        return {{QMessageBox::Yes, kYes}, {QMessageBox::No, kNo}, {QMessageBox::Cancel, kCancel}};
    case kYesNo:
        return {{QMessageBox::Yes, kYes}, {QMessageBox::No, kNo}};
    case kRetryCancel:
        return {{QMessageBox::Retry, kRetry}, {QMessageBox::Cancel, kCancel}};
    default:
        return {{QMessageBox::Ok, kOk}};
    }
}

} // namespace

Prompts& prompts() {
    static QtPrompts qt;
    return g_installed ? *g_installed : qt;
}

void setPrompts(Prompts* p) {
    g_installed = p;
}

void setBeforeBox(std::function<bool()> wait) {
    g_beforeBox = std::move(wait);
}

int QtPrompts::message(QWidget* owner, const QString& text, int style, const QString& title) {
    const auto specs = buttonsOf(style);
    const bool hasCancel =
        std::any_of(specs.begin(), specs.end(), [](const ButtonSpec& s) { return s.answer == kCancel; });
    // What the box answers when it is closed by its close command rather than a button.
    const int closed = hasCancel ? kCancel : specs.back().answer;
    if (!boxMayShow(owner))
        return closed;
    // The box lives on the heap: when its owner window is closed and deleted while the box is open, the box goes
    // with it, and the answer is the one its close command gives.
    QPointer<QMessageBox> box = new QMessageBox(owner ? owner : QApplication::activeWindow());
    box->setWindowTitle(title);
    box->setText(text);
    box->setTextFormat(Qt::PlainText);
    switch (style & 0x70) {
    case kCritical:
        box->setIcon(QMessageBox::Critical);
        break;
    case kQuestion:
        box->setIcon(QMessageBox::Question);
        break;
    case kExclamation:
        box->setIcon(QMessageBox::Warning);
        break;
    case kInformation:
        box->setIcon(QMessageBox::Information);
        break;
    default:
        box->setIcon(QMessageBox::NoIcon);
    }
    for (const auto& s : specs)
        box->addButton(s.button);
    size_t def = (style & kDefaultButton3) ? 2 : (style & kDefaultButton2) ? 1 : 0;
    if (def < specs.size())
        box->setDefaultButton(specs[def].button);
    // Closing the box with its close command answers Cancel where there is one, else the only button.
    if (hasCancel)
        box->setEscapeButton(QMessageBox::Cancel);
    else if (specs.size() == 1)
        box->setEscapeButton(specs.front().button);
    box->exec();
    if (!box)
        return closed;
    int answer = closed;
    auto* clicked = box->clickedButton();
    for (const auto& s : specs)
        if (clicked == box->button(s.button))
            answer = s.answer;
    delete box;
    return answer;
}

std::optional<QString> QtPrompts::input(QWidget* owner, const QString& prompt, const QString& title,
                                        const QString& defaultText) {
    if (!boxMayShow(owner))
        return std::nullopt;
    bool ok = false;
    QString text = QInputDialog::getText(owner ? owner : QApplication::activeWindow(), title, prompt, QLineEdit::Normal,
                                         defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

int ScriptedPrompts::message(QWidget*, const QString& text, int style, const QString& title) {
    asked.push_back({text, style, title, false});
    if (whileOpen)
        whileOpen(Asked(asked.back())); // a copy: the callback may ask another box
    if (answers.empty())
        return buttonsOf(style).front().answer;
    int a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<QString> ScriptedPrompts::input(QWidget*, const QString& prompt, const QString& title,
                                              const QString& defaultText) {
    asked.push_back({prompt, 0, title, true});
    if (whileOpen)
        whileOpen(Asked(asked.back())); // a copy: the callback may ask another box
    if (inputs.empty())
        return defaultText;
    const bool cancelled = !inputs.front().has_value();
    const QString text = inputs.front().value_or(QString());
    inputs.pop_front();
    if (cancelled)
        return std::nullopt;
    return text;
}

} // namespace platform
