// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Closing a window while one of its boxes is open, as the launcher closes a game's window when another game is
// chosen (from the menu through the accessibility interface, which a modal box does not block).

#include "platform/prompts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace testsupport {

// Closes `window` and delivers the deferred deletes at once, as the open box's event loop would: the window is
// gone when this returns, as it is when the box returns to the window's code.
inline void closeNow(QWidget* window) {
    if (!window)
        return;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Scripted prompts that close a window while the box whose text contains `needle` is open (every box when the
// needle is empty), once.
struct CloseDuringPrompt {
    CloseDuringPrompt(QWidget* window, QString needle) : target(window), text(std::move(needle)) {
        scoped.script.whileOpen = [this](const platform::ScriptedPrompts::Asked& a) {
            if (closed || (!text.isEmpty() && !a.text.contains(text)))
                return;
            closed = true;
            closeNow(target);
        };
    }
    platform::ScopedPrompts scoped;
    QPointer<QWidget> target;
    QString text;
    bool closed = false;
};

} // namespace testsupport
