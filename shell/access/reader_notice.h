// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader speaks of a press beyond the control it reads: what the press changed elsewhere in the
// window (the dice thrown, the computer's reply, whose turn it is, the end of a game) and the new name of the control
// that has the focus. The state of a control whose press turns something on and off (a die kept) is the press
// registry's (press_registry.h).
//
// Readers speak the focused control when the focus comes to it; a change of its name or of another control is
// heard only from an event the reader speaks. Qt 6.4's AT-SPI bridge passes a changed name or description on with
// the object in place of the text, which Orca cannot speak, it passes a changed checked state on but not a
// selected or pressed one, and Qt has no event of its own for an announcement. What Orca speaks at once from any
// window is a notification shown: so each window has a node read as a notification, of no size, whose text is what
// the press changed, and which is told as shown each time it has something to say.

#include <QAccessible>
#include <QString>

class QWidget;

namespace shell {

// Tells a screen reader `text` as a notification of `owner`'s window, as soon as the event loop runs: what one press
// changes is told once, the texts told meanwhile joined in order (a reader speaking a second notification would cut
// the first short). Nothing is told while `owner` is hidden, while no window of the program is active (a copy in the
// background), or of an empty text.
void tellReader(QWidget* owner, const QString& text);

// `text` as a sentence, as `tellReader` tells it, so that texts told together read as sentences: trimmed, and with a
// full stop added unless it ends in one, a question mark or an exclamation mark. Empty for a blank text.
QString asSentence(const QString& text);

// Tells a reader `name` where `node` has the focus and its change is not heard otherwise: the focused control was
// renamed by the press (a piece picked, a square moved to). A control with a checked state tells its change with
// that state (`setReaderChecked`, press_registry.h).
void tellIfFocused(QAccessibleInterface* node, const QString& name);

// Runs `run` with the events it sends a reader kept back: a control made or changed where a reader is not to hear
// of it (a notice's node before it has a text, a control hidden).
template <class F> void withoutReaderEvents(F&& run) {
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
    run();
    QAccessible::installUpdateHandler(previous);
}

} // namespace shell
