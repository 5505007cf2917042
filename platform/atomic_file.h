// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reads and writes. A write goes to a new file beside the target and is renamed over it, so the target
// is either the old file or the new one, never a mixture; the folders leading to it are created.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Reads the whole file into `out`; false (and `out` empty) when it cannot be read.
bool readWholeFile(const std::filesystem::path& path, std::string& out);

// Writes `bytes` as the whole content of `path`; false when anything failed, and then the old file is untouched.
// `error`, when given, receives a one-line reason.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

} // namespace platform
