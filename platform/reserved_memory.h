// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A large block of address space whose pages the system hands out only when they are first written, and which can
// give written pages back while the block is kept. For stores that may grow large but usually stay small.

#include <cstddef>

namespace platform {

class ReservedMemory {
public:
    ReservedMemory() = default;
    // Reserves `bytes` (rounded up to whole pages); data() is null when the system will not give that much.
    explicit ReservedMemory(std::size_t bytes);
    ~ReservedMemory();
    ReservedMemory(ReservedMemory&& other) noexcept;
    ReservedMemory& operator=(ReservedMemory&& other) noexcept;
    ReservedMemory(const ReservedMemory&) = delete;
    ReservedMemory& operator=(const ReservedMemory&) = delete;

    void* data() const { return data_; }
    std::size_t size() const { return size_; }

    // Gives every whole page from `offset` on back to the system; those bytes read as zero when next used.
    void release(std::size_t offset);

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace platform
