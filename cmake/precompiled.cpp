// SPDX-License-Identifier: GPL-3.0-or-later
// The one file of the targets that hold the precompiled headers (see Quorrel.cmake); it needs nothing of its own.
