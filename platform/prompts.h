// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes and the input box with the classic button sets, icons and answers, behind an interface that
// tests replace with a scripted one.

#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace platform {

// Style bits of a message box: one button set, one icon, one default button.
enum MsgStyle : int {
    kOkOnly = 0,
    kOkCancel = 1,
    kAbortRetryIgnore = 2,
    kYesNoCancel = 3,
    kYesNo = 4,
    kRetryCancel = 5,
    kCritical = 16,
    kQuestion = 32,
    kExclamation = 48,
    kInformation = 64,
    kDefaultButton2 = 256,
    kDefaultButton3 = 512,
};

// The button that closed a message box.
enum MsgAnswer : int { kOk = 1, kCancel = 2, kAbort = 3, kRetry = 4, kIgnore = 5, kYes = 6, kNo = 7 };

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual int message(QWidget* owner, const QString& text, int style, const QString& title) = 0;
    // The typed text, or nothing when the box was cancelled.
    virtual std::optional<QString> input(QWidget* owner, const QString& prompt, const QString& title,
                                         const QString& defaultText) = 0;
};

// The prompts the program uses; Qt dialogs unless a test installed others.
Prompts& prompts();
// Installs other prompts (nullptr brings the Qt dialogs back). The caller keeps ownership.
void setPrompts(Prompts* p);

// What a Qt box waits for before it is shown (nothing until a hook is set): the program sets it to wait, the events
// running, while the player is in another program or another copy of this one, so that a box a game opens by itself
// (the end of the computer's turn, a match's result) does not take the keys he meant for the other. The hook returns
// false where the box should not be shown after all (the program is closing): it then answers as its close command
// would. Null takes the hook away.
void setBeforeBox(std::function<bool()> wait);

// Shows message boxes and input boxes as Qt dialogs.
class QtPrompts : public Prompts {
public:
    int message(QWidget* owner, const QString& text, int style, const QString& title) override;
    std::optional<QString> input(QWidget* owner, const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
};

// Answers from a script and records what was asked. An empty script answers the first button (OK, Yes,
// Abort, Retry) and the input box's default text.
class ScriptedPrompts : public Prompts {
public:
    struct Asked {
        QString text;
        int style = 0;
        QString title;
        bool isInput = false;
    };
    std::deque<int> answers;
    std::deque<std::optional<QString>> inputs;
    std::vector<Asked> asked;
    // Run when a box is asked, after it is recorded and before it answers: what happens while the box is open.
    std::function<void(const Asked&)> whileOpen;

    int message(QWidget* owner, const QString& text, int style, const QString& title) override;
    std::optional<QString> input(QWidget* owner, const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
};

// Installs scripted prompts for the life of a scope.
class ScopedPrompts {
public:
    ScopedPrompts() { setPrompts(&script); }
    ~ScopedPrompts() { setPrompts(nullptr); }
    ScriptedPrompts script;
};

} // namespace platform
