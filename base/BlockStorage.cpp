#include "base/BlockStorage.h"

#include <sys/mman.h>

#include <cstring>
#include <mutex>
#include <new>

#include "base/Chaine.h"
#include "base/EProcessSingleton.h"

namespace {

int32_t g_configCapacity = BlockStorage::kDefaultCapacity;
int32_t g_configBlocksPerPage = BlockStorage::kDefaultBlocksPerPage;

// Marks the blocks of the free list while compacting.
constexpr int32_t kFreeMark = static_cast<int32_t>(0xFFF0FFF0u);

void* SystemAlloc(size_t bytes) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void SystemFree(void* p, size_t bytes) { munmap(p, bytes); }

size_t PageBytes(const BlockPage* page) {
  return static_cast<size_t>(page->stride) * static_cast<size_t>(page->count);
}

}  // namespace

// While a block is free, the link to the next free block takes the place of
// its reference count and size words: the characters of a 4-byte block could
// not hold a pointer.
ChaineData* BlockStorage::NextFree(const ChaineData* block) {
  ChaineData* next;
  std::memcpy(&next, block, sizeof next);
  return next;
}

void BlockStorage::SetNextFree(ChaineData* block, ChaineData* next) {
  std::memcpy(static_cast<void*>(block), &next, sizeof next);
}

void BlockPage::Init(int32_t cap, int32_t n, ChaineData* last) {
  if (cap < 4) cap = 4;
  cap = (cap + 1) & ~1;
  capacity = cap;
  // The reference count is updated atomically: keep every header aligned.
  stride = (cap + BlockStorage::kHeaderSize + 3) & ~3;
  count = n;
  next = nullptr;
  blocks = static_cast<char*>(SystemAlloc(PageBytes(this)));
  for (int32_t i = 0; i < n; ++i) {
    auto* block = reinterpret_cast<ChaineData*>(blocks + static_cast<size_t>(i) * stride);
    block->nCapacity = cap;
    ChaineData* link = (i + 1 < n)
        ? reinterpret_cast<ChaineData*>(blocks + static_cast<size_t>(i + 1) * stride)
        : last;
    std::memcpy(static_cast<void*>(block), &link, sizeof link);
  }
}

void BlockPage::Release() {
  SystemFree(blocks, PageBytes(this));
  blocks = nullptr;
}

bool BlockPage::Holds(const ChaineData* block) const {
  auto* p = reinterpret_cast<const char*>(block);
  return p >= blocks && p < blocks + PageBytes(this);
}

BlockPage* BlockStorage::NewPage(int32_t count, ChaineData* last) {
  auto* page = static_cast<BlockPage*>(SystemAlloc(sizeof(BlockPage)));
  try {
    page->Init(m_capacity, count, last);
  } catch (...) {
    SystemFree(page, sizeof(BlockPage));
    throw;
  }
  return page;
}

BlockStorage::BlockStorage(int32_t blockCapacity, int32_t blocksPerPage)
    : m_capacity(blockCapacity < 4 ? 4 : (blockCapacity + 1) & ~1),
      m_blocksPerPage(blocksPerPage > 0 ? blocksPerPage : kDefaultBlocksPerPage) {
  m_firstPage = NewPage(m_blocksPerPage, nullptr);
  m_free = reinterpret_cast<ChaineData*>(m_firstPage->blocks);
}

BlockStorage::~BlockStorage() {
  for (BlockPage* page = m_firstPage; page;) {
    BlockPage* next = page->next;
    page->Release();
    SystemFree(page, sizeof(BlockPage));
    page = next;
  }
}

template <>
struct EProcessSingletonTraits<BlockStorage> {
  static BlockStorage* Create() {
    void* memory = SystemAlloc(sizeof(BlockStorage));
    try {
      return new (memory) BlockStorage(g_configCapacity, g_configBlocksPerPage);
    } catch (...) {
      SystemFree(memory, sizeof(BlockStorage));
      throw;
    }
  }
  static void Destroy(BlockStorage* storage) {
    storage->~BlockStorage();
    SystemFree(storage, sizeof(BlockStorage));
  }
};

BlockStorage* BlockStorage::Instance() {
  // Strings may be released by static destructors of any library, in any
  // order, up to the very end of the process: the holder is never destroyed,
  // so the storage outlives every string and its pages go with the process.
  static BlockStorage* storage = (new EProcessSingleton<BlockStorage>("BlockStorage V2"))->Get();
  return storage;
}

void BlockStorage::Configure(int32_t blockCapacity, int32_t blocksPerPage) {
  g_configCapacity = blockCapacity;
  g_configBlocksPerPage = blocksPerPage;
}

ChaineData* BlockStorage::Allocate(int32_t size) {
  {
    std::lock_guard<BlockLock> guard(m_lock);
    ChaineData* block = m_free;
    if (block->nCapacity >= size) {
      m_free = NextFree(block);
      if (!m_free) AppendPage(m_blocksPerPage);
      return block;
    }
  }
  const int32_t capacity = size | 1;
  void* memory = ::operator new(static_cast<size_t>(capacity) + kHeaderSize);
  auto* block = static_cast<ChaineData*>(memory);
  block->nCapacity = capacity;
  return block;
}

void BlockStorage::Free(ChaineData* block) {
  if (block->nCapacity & 1) {
    ::operator delete(static_cast<void*>(block));
    return;
  }
  std::lock_guard<BlockLock> guard(m_lock);
  SetNextFree(block, m_free);
  m_free = block;
}

void BlockStorage::AddPage(int32_t count) {
  std::lock_guard<BlockLock> guard(m_lock);
  AppendPage(count > 0 ? count : m_blocksPerPage);
}

void BlockStorage::AppendPage(int32_t count) {
  BlockPage* page = NewPage(count, m_free);
  BlockPage** tail = &m_firstPage;
  while (*tail) tail = &(*tail)->next;
  *tail = page;
  m_free = reinterpret_cast<ChaineData*>(page->blocks);
}

void BlockStorage::Compact() {
  std::lock_guard<BlockLock> guard(m_lock);
  // Mark every free block in its capacity word (the link occupies the others).
  for (ChaineData* b = m_free; b;) {
    ChaineData* next = NextFree(b);
    b->nCapacity = kFreeMark;
    b = next;
  }
  BlockPage** link = &m_firstPage;
  while (*link) {
    BlockPage* page = *link;
    bool allFree = true;
    for (int32_t i = 0; i < page->count && allFree; ++i) {
      auto* b = reinterpret_cast<ChaineData*>(page->blocks + static_cast<size_t>(i) * page->stride);
      allFree = b->nCapacity == kFreeMark;
    }
    if (allFree) {
      *link = page->next;
      page->Release();
      SystemFree(page, sizeof(BlockPage));
    } else {
      link = &page->next;
    }
  }
  m_free = nullptr;
  for (BlockPage* page = m_firstPage; page; page = page->next) {
    for (int32_t i = page->count - 1; i >= 0; --i) {
      auto* b = reinterpret_cast<ChaineData*>(page->blocks + static_cast<size_t>(i) * page->stride);
      if (b->nCapacity == kFreeMark) {
        b->nCapacity = page->capacity;
        SetNextFree(b, m_free);
        m_free = b;
      }
    }
  }
  if (!m_free) AppendPage(m_blocksPerPage);
}

int BlockStorage::PageCount() const {
  std::lock_guard<BlockLock> guard(m_lock);
  int n = 0;
  for (BlockPage* page = m_firstPage; page; page = page->next) ++n;
  return n;
}

int BlockStorage::FreeCount() const {
  std::lock_guard<BlockLock> guard(m_lock);
  int n = 0;
  for (ChaineData* b = m_free; b; b = NextFree(b)) ++n;
  return n;
}
