// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's folders in a temporary folder for a test's scope: its resources under root()/"resources" and the
// player's data under root()/"data", so that a test of files never touches the real ones. The folders in use before
// come back when it ends.

#include "platform/program_folder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>

namespace test_support {

class TemporaryRoots {
public:
    TemporaryRoots()
        : saved_{platform::ProgramFolder::resourceRoot(), platform::ProgramFolder::dataRoot()},
          root_(tmp_.path().toStdString()) {
        EXPECT_TRUE(tmp_.isValid()) << "no temporary folder";
        platform::ProgramFolder::setRoots(root_ / "resources", root_ / "data");
    }
    ~TemporaryRoots() { platform::ProgramFolder::setRoots(saved_.first, saved_.second); }
    TemporaryRoots(const TemporaryRoots&) = delete;
    TemporaryRoots& operator=(const TemporaryRoots&) = delete;

    // The temporary folder that holds both.
    const std::filesystem::path& root() const { return root_; }

private:
    std::pair<std::filesystem::path, std::filesystem::path> saved_;
    QTemporaryDir tmp_;
    std::filesystem::path root_;
};

} // namespace test_support
