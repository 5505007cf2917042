// SPDX-License-Identifier: GPL-3.0-or-later
#include "reserved_memory.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

#include <utility>

namespace platform {

namespace {
std::size_t pageSize() {
    static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}
} // namespace

ReservedMemory::ReservedMemory(std::size_t bytes) {
    const std::size_t page = pageSize();
    // Zero reserves nothing, and a size within a page of SIZE_MAX is refused so that the rounding
    // below cannot overflow.
    if (bytes == 0 || bytes > SIZE_MAX - page)
        return;
    // Rounds up to whole pages: with 4096-byte pages, 5000 bytes become 8192.
    const std::size_t size = (bytes + page - 1) / page * page;
    // No swap is set aside for the whole block: pages are taken as they are written.
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        return;
    data_ = p;
    size_ = size;
}

ReservedMemory::~ReservedMemory() {
    if (data_)
        munmap(data_, size_);
}

// The moved-from block is left empty, so its destructor unmaps nothing.
ReservedMemory::ReservedMemory(ReservedMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

ReservedMemory& ReservedMemory::operator=(ReservedMemory&& other) noexcept {
    // A self-move is skipped: unmapping first would lose the block it is about to take.
    if (this != &other) {
        if (data_)
            munmap(data_, size_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void ReservedMemory::release(std::size_t offset) {
    const std::size_t page = pageSize();
    // The start rounds up, so a partly used page keeps its bytes: with 4096-byte pages, offset
    // 5000 releases from 8192 on.
    const std::size_t from = (offset + page - 1) / page * page;
    if (!data_ || from >= size_)
        return;
    madvise(static_cast<char*>(data_) + from, size_ - from, MADV_DONTNEED);
}

} // namespace platform
