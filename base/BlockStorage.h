#pragma once
// The allocator of the character blocks of every string of the process.
//
// Blocks of up to the block capacity (64 bytes, NUL included, by default)
// come from pages of fixed-size blocks taken from the system and go back to
// a free list; larger blocks come from the heap and carry an odd capacity,
// which tells them apart when they come back. Every thread may allocate and
// free; the free list and the page chain are guarded by one lock.
#include <cstdint>
#include <atomic>

struct ChaineData;

// The lock of the free list: held for a few instructions on every string
// allocation, so a spin on one flag is cheaper than a system mutex.
class BlockLock {
 public:
  void lock() {
    while (m_flag.exchange(true, std::memory_order_acquire))
      while (m_flag.load(std::memory_order_relaxed)) Pause();
  }
  void unlock() { m_flag.store(false, std::memory_order_release); }

 private:
  static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  std::atomic<bool> m_flag{false};
};

struct BlockPage {
  char* blocks;      // `count` blocks laid end to end
  int32_t capacity;  // characters per block, NUL included; even, at least 4
  int32_t stride;    // bytes from one block to the next
  int32_t count;
  BlockPage* next;

  // Lays out the page; the last block links to `last`. Throws std::bad_alloc
  // when the system refuses the memory.
  void Init(int32_t capacity, int32_t count, ChaineData* last);
  void Release();
  bool Holds(const ChaineData* block) const;
};

class BlockStorage {
 public:
  static constexpr int32_t kDefaultCapacity = 64;
  static constexpr int32_t kDefaultBlocksPerPage = 512;
  static constexpr int32_t kHeaderSize = 12;

  // A storage of its own, with one page of blocks (the process uses Instance()).
  BlockStorage(int32_t blockCapacity = kDefaultCapacity,
               int32_t blocksPerPage = kDefaultBlocksPerPage);
  ~BlockStorage();
  BlockStorage(const BlockStorage&) = delete;
  BlockStorage& operator=(const BlockStorage&) = delete;

  // The process-wide storage "BlockStorage V2", created on first use.
  static BlockStorage* Instance();
  // Settings taken by the process-wide storage if it is not created yet.
  static void Configure(int32_t blockCapacity, int32_t blocksPerPage);

  // A block for `size` bytes (characters and NUL); the caller sets its
  // reference count and size. Throws std::bad_alloc.
  ChaineData* Allocate(int32_t size);
  // Takes back a block whose reference count reached 0.
  void Free(ChaineData* block);
  // Appends a page of `count` blocks (0: the setting); its blocks become the free list.
  void AddPage(int32_t count = 0);
  // Gives back every page whose blocks are all free.
  void Compact();

  int32_t BlockCapacity() const { return m_capacity; }
  int32_t BlocksPerPage() const { return m_blocksPerPage; }
  int PageCount() const;
  int FreeCount() const;

 private:
  static ChaineData* NextFree(const ChaineData* block);
  static void SetNextFree(ChaineData* block, ChaineData* next);
  BlockPage* NewPage(int32_t count, ChaineData* last);
  // Appends a page whose blocks, linked to the current free list, become
  // the free list. The caller holds the lock.
  void AppendPage(int32_t count);

  mutable BlockLock m_lock;
  int32_t m_capacity;
  int32_t m_blocksPerPage;
  BlockPage* m_firstPage = nullptr;
  ChaineData* m_free = nullptr;
};
