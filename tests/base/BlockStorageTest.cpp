#include "base/BlockStorage.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/Chaine.h"
#include "base/EProcessSingleton.h"

namespace {

ChaineData* Take(BlockStorage& storage, int size) {
  ChaineData* block = storage.Allocate(size);
  block->nRefs.store(1);
  block->nSize = size;
  return block;
}

TEST(BlockStorage, PoolOrHeapBySize) {
  BlockStorage storage;
  struct Case { int size; int capacity; };
  const Case cases[] = {{1, 64}, {64, 64}, {65, 65}, {66, 67}, {1000, 1001}};
  for (const Case& c : cases) {
    ChaineData* block = Take(storage, c.size);
    EXPECT_EQ(block->nCapacity, c.capacity) << c.size;
    storage.Free(block);
  }
}

TEST(BlockStorage, ConfiguredCapacityIsEvenAndAtLeastFour) {
  EXPECT_EQ(BlockStorage(3, 8).BlockCapacity(), 4);
  EXPECT_EQ(BlockStorage(63, 8).BlockCapacity(), 64);
  BlockStorage small(3, 8);
  ChaineData* block = Take(small, 4);
  EXPECT_EQ(block->nCapacity, 4);
  small.Free(block);
}

TEST(BlockStorage, LastBlockOfAPageAddsTheNextPageAtOnce) {
  BlockStorage storage(64, 512);
  std::vector<ChaineData*> blocks;
  for (int i = 0; i < 511; ++i) blocks.push_back(Take(storage, 10));
  EXPECT_EQ(storage.PageCount(), 1);
  blocks.push_back(Take(storage, 10));  // the 512th
  EXPECT_EQ(storage.PageCount(), 2);
  EXPECT_EQ(storage.FreeCount(), 512);
  for (ChaineData* b : blocks) storage.Free(b);
}

TEST(BlockStorage, ReleasedBlockIsReusedFirst) {
  BlockStorage storage;
  ChaineData* a = Take(storage, 20);
  storage.Free(a);
  EXPECT_EQ(Take(storage, 30), a);
}

TEST(BlockStorage, CompactReleasesFreePages) {
  BlockStorage storage(64, 4);
  std::vector<ChaineData*> blocks;
  for (int i = 0; i < 10; ++i) blocks.push_back(Take(storage, 8));
  EXPECT_EQ(storage.PageCount(), 3);
  // Keep one block of the first page in use.
  ChaineData* kept = blocks[0];
  for (size_t i = 1; i < blocks.size(); ++i) storage.Free(blocks[i]);
  storage.Compact();
  EXPECT_EQ(storage.PageCount(), 1);
  EXPECT_EQ(storage.FreeCount(), 3);
  EXPECT_NE(Take(storage, 8), kept);

  BlockStorage empty(64, 4);
  empty.AddPage();
  EXPECT_EQ(empty.PageCount(), 2);
  empty.Compact();  // every block free: one fresh page is left
  EXPECT_EQ(empty.PageCount(), 1);
  EXPECT_EQ(empty.FreeCount(), 4);
}

TEST(BlockStorage, BlocksMoveBetweenThreads) {
  BlockStorage storage(64, 16);
  std::vector<ChaineData*> made;
  std::thread producer([&] {
    for (int i = 0; i < 1000; ++i) made.push_back(Take(storage, i % 2 ? 10 : 200));
  });
  producer.join();
  std::thread consumer([&] {
    for (ChaineData* b : made) storage.Free(b);
  });
  consumer.join();
  EXPECT_EQ(storage.FreeCount(), storage.PageCount() * 16);
}

TEST(BlockStorage, TheProcessStorageIsShared) {
  EXPECT_EQ(BlockStorage::Instance(), BlockStorage::Instance());
  EXPECT_EQ(BlockStorage::Instance()->BlockCapacity(), 64);
  EXPECT_GE(GetProcessSingletonRefs("BlockStorage V2"), 1);
}

}  // namespace
