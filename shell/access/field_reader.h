// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own line edits and drop-down lists as a screen reader meets them: read as Qt reads them (a line edit's text,
// caret and selection, a password as stars; a list's current text and its drop-down), and changed through the
// accessibility interface only where a click of the mouse could reach them (`clickCouldReach`): a line edit's text
// is set, inserted, replaced or deleted only in a box the player could type into (not read-only), and a list's
// drop-down opens only there. Behind a modal box, in a disabled or hidden field or in a window that is not shown,
// nothing changes, as nothing the mouse and the keys do reaches it.

namespace shell {

// Installs the reader for every such field; `installSharedReaders` (pressable.h) calls it.
void installFieldReader();

} // namespace shell
