// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether another copy of the program already runs on the same user data: the first copy to ask holds a lock
// file in the user's data folder for as long as it runs; a copy that finds the lock held by a live process is
// told so. The answer is decided once per run.

namespace pyramid {

bool anotherCopyOfTheProgramRuns();

} // namespace pyramid
