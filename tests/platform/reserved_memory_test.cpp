// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/reserved_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using platform::ReservedMemory;

// A reservation far larger than what is written costs only the pages written; released pages read as zero and
// can be written again; the block moves with its owner.
TEST(ReservedMemory, WrittenPagesCanBeGivenBackAndUsedAgain) {
    const std::size_t size = std::size_t{1} << 32; // 4 GiB of address space, a few pages used
    ReservedMemory memory(size);
    ASSERT_NE(memory.data(), nullptr);
    EXPECT_GE(memory.size(), size);
    auto* bytes = static_cast<unsigned char*>(memory.data());
    std::memset(bytes, 0xAB, 3 * 4096);
    bytes[size - 1] = 0xCD;

    memory.release(4096); // keeps the first page
    EXPECT_EQ(bytes[0], 0xAB);
    EXPECT_EQ(bytes[4095], 0xAB);
    EXPECT_EQ(bytes[4096], 0);
    EXPECT_EQ(bytes[3 * 4096 - 1], 0);
    EXPECT_EQ(bytes[size - 1], 0);
    bytes[8192] = 7;
    EXPECT_EQ(bytes[8192], 7);

    ReservedMemory moved(std::move(memory));
    EXPECT_EQ(memory.data(), nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(moved.data())[8192], 7);
    moved.release(moved.size() + 1); // past the end: nothing to give back
    EXPECT_EQ(static_cast<unsigned char*>(moved.data())[0], 0xAB);
}

TEST(ReservedMemory, WhatCannotBeReservedIsNull) {
    EXPECT_EQ(ReservedMemory(0).data(), nullptr);
    EXPECT_EQ(ReservedMemory(SIZE_MAX).data(), nullptr);
    EXPECT_EQ(ReservedMemory(std::size_t{1} << 62).data(), nullptr); // more than the address space
}
