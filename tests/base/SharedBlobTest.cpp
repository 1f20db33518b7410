#include "base/SharedBlob.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "base/EProcessSingleton.h"

namespace {

SharedBlob Filled(uint32_t length) {
  SharedBlob blob;
  blob.SetLength(length);
  uint8_t* bytes = blob.GetWritableData();
  for (uint32_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  return blob;
}

bool HoldsPattern(const SharedBlob& blob, uint32_t length) {
  if (blob.GetLength() != length) return false;
  for (uint32_t i = 0; i < length; ++i)
    if (blob.GetData()[i] != static_cast<uint8_t>(i * 7 + 1)) return false;
  return true;
}

TEST(SharedBlob, BlockSizes) {
  struct Case { uint32_t length; uint32_t capacity; bool mapped; };
  const Case cases[] = {
      {1, 256, false},      {244, 256, false},   {245, 512, false},
      {4084, 4096, false},  {4085, 8192, true},  {8180, 8192, true},
      {8181, 12288, true},  {100000, 102400, true},
  };
  for (const Case& c : cases) {
    SharedBlobHeader* block = SharedBlob::AllocateBlock(SharedBlob::kHeaderSize, c.length);
    EXPECT_EQ(block->capacity, c.capacity) << c.length;
    EXPECT_EQ(block->length, c.length);
    EXPECT_EQ(block->refcount, 1);
    // Mapped blocks are whole pages of their own.
    if (c.mapped) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 4096, 0u) << c.length;
    }
    std::memset(block->data(), 0xAB, c.capacity - SharedBlob::kHeaderSize);
    SharedBlob::FreeBlock(block);

    SharedBlob blob;
    blob.SetLength(c.length);
    EXPECT_EQ(blob.GetCapacity(), c.capacity - 12) << c.length;
  }
}

TEST(SharedBlob, LengthZeroIsNull) {
  SharedBlob blob;
  EXPECT_TRUE(blob.IsNull());
  EXPECT_EQ(blob.GetData(), nullptr);
  EXPECT_EQ(blob.GetWritableData(), nullptr);
  EXPECT_EQ(blob.GetCapacity(), 0u);
  blob.Allocate(0);
  EXPECT_TRUE(blob.IsNull());
  blob.MakeUnique();
  blob.SetLength(10);
  EXPECT_FALSE(blob.IsNull());
  blob.SetLength(0);
  EXPECT_TRUE(blob.IsNull());
}

// A block is kept while its room lies between the new length and twice it.
TEST(SharedBlob, KeepOrReplaceOnNewLength) {
  struct Case { uint32_t from; uint32_t to; bool kept; uint32_t room; };
  const Case cases[] = {
      {244, 122, true, 244},    {244, 121, false, 244},  {200, 130, true, 244},
      {200, 100, false, 244},   {200, 244, true, 244},   {200, 245, false, 500},
      {4085, 4090, true, 8180}, {4085, 4089, false, 8180}, {4085, 4084, false, 4084},
      {300, 8000, false, 8180}, {100000, 50, false, 244},
  };
  for (const Case& c : cases) {
    SharedBlob blob = Filled(c.from);
    const uint8_t* before = blob.GetData();
    blob.SetLength(c.to);
    EXPECT_EQ(blob.GetData() == before, c.kept) << c.from << " -> " << c.to;
    EXPECT_EQ(blob.GetCapacity(), c.room) << c.from << " -> " << c.to;
    EXPECT_EQ(blob.GetLength(), c.to);
    const uint32_t kept = c.from < c.to ? c.from : c.to;
    for (uint32_t i = 0; i < kept; ++i)
      ASSERT_EQ(blob.GetData()[i], static_cast<uint8_t>(i * 7 + 1)) << c.from << " -> " << c.to;
  }
}

TEST(SharedBlob, CopiesShareUntilWritten) {
  SharedBlob a = Filled(100);
  SharedBlob b(a);
  EXPECT_TRUE(a.SharesBlockWith(b));
  EXPECT_EQ(a.GetRefCount(), 2);
  b = b;
  b = a;
  EXPECT_EQ(a.GetRefCount(), 2);

  uint8_t* written = b.GetWritableData();
  written[0] = 0xFF;
  EXPECT_FALSE(a.SharesBlockWith(b));
  EXPECT_EQ(a.GetRefCount(), 1);
  EXPECT_TRUE(HoldsPattern(a, 100));
  EXPECT_EQ(b.GetData()[0], 0xFF);
  EXPECT_EQ(b.GetData()[1], a.GetData()[1]);

  SharedBlob c;
  c = a;
  c = SharedBlob();
  EXPECT_TRUE(c.IsNull());
  EXPECT_EQ(a.GetRefCount(), 1);
}

TEST(SharedBlob, EmptyingASharedBlockLeavesTheOtherIntact) {
  SharedBlob a = Filled(50);
  SharedBlob b(a);
  b.SetLength(0);
  EXPECT_TRUE(b.IsNull());
  EXPECT_EQ(a.GetRefCount(), 1);
  EXPECT_TRUE(HoldsPattern(a, 50));
}

TEST(SharedBlob, GrowingASharedBlockWithinItsRoomGivesAPrivateBlock) {
  // Room 756, length 378: growing to 700 keeps the room rule, and the
  // writer's private block must still hold 700 bytes.
  SharedBlob a = Filled(700);
  a.SetLength(378);
  ASSERT_EQ(a.GetCapacity(), 756u);
  SharedBlob b(a);
  b.SetLength(700);
  EXPECT_FALSE(a.SharesBlockWith(b));
  EXPECT_GE(b.GetCapacity(), 700u);
  EXPECT_EQ(b.GetLength(), 700u);
  std::memset(b.GetWritableData() + 378, 0x55, 700 - 378);
  EXPECT_TRUE(HoldsPattern(a, 378));
  for (uint32_t i = 0; i < 378; ++i) ASSERT_EQ(b.GetData()[i], a.GetData()[i]);

  SharedBlob c(a);
  c.SetLengthDiscard(300);
  EXPECT_FALSE(a.SharesBlockWith(c));
  EXPECT_TRUE(HoldsPattern(a, 378));
}

TEST(SharedBlob, TheLockIsTheProcessWideNamedObject) {
  std::recursive_mutex& lock = SharedBlob::GetLock();
  EXPECT_GE(GetProcessSingletonRefs("Zelk_CSBlob"), 1);
  EXPECT_EQ(&lock, &SharedBlob::GetLock());
  std::lock_guard<std::recursive_mutex> outer(lock);
  SharedBlob a = Filled(10);  // takes the lock again on this thread
  SharedBlob b(a);
  b.MakeUnique();
  EXPECT_TRUE(HoldsPattern(b, 10));
}

TEST(SharedBlob, CountsStayConsistentAcrossThreads) {
  SharedBlob shared = Filled(1000);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&shared] {
      for (int i = 0; i < 2000; ++i) {
        SharedBlob copy(shared);
        SharedBlob other;
        other = copy;
        if (i % 100 == 0) other.GetWritableData()[0] ^= 1;  // a private copy
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(shared.GetRefCount(), 1);
  EXPECT_TRUE(HoldsPattern(shared, 1000));
}

}  // namespace
