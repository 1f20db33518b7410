#include "base/SharedBlob.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "base/EProcessSingleton.h"

namespace {

constexpr uint32_t kPage = 4096;
constexpr uint32_t kMappedFrom = 2 * kPage;  // blocks of this size or more are mapped
constexpr uint32_t kHeapGrain = 256;

// The table behind the handles: chunks of block pointers that never move
// once made, so that a reader holding a handle finds its block without the
// lock. Handle 0 is null. Written only under the blob lock. Nothing here is
// ever destroyed: blob values may be released during the process's exit.
constexpr uint32_t kChunkBits = 12;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kChunkCount = 1u << 16;

std::atomic<std::atomic<SharedBlobHeader*>*> g_chunks[kChunkCount];
uint32_t g_nextHandle = 1;
std::vector<uint32_t>* g_freeHandles = nullptr;

std::atomic<SharedBlobHeader*>& Slot(uint32_t handle) {
  return g_chunks[handle >> kChunkBits].load(std::memory_order_acquire)[handle & (kChunkSize - 1)];
}

// Under the blob lock.
uint32_t NewHandle(SharedBlobHeader* block) {
  uint32_t handle;
  if (g_freeHandles && !g_freeHandles->empty()) {
    handle = g_freeHandles->back();
    g_freeHandles->pop_back();
  } else {
    if (g_nextHandle >> kChunkBits >= kChunkCount) throw std::bad_alloc();
    handle = g_nextHandle;
    auto& chunk = g_chunks[handle >> kChunkBits];
    if (!chunk.load(std::memory_order_relaxed))
      chunk.store(new std::atomic<SharedBlobHeader*>[kChunkSize](), std::memory_order_release);
    if (!g_freeHandles) g_freeHandles = new std::vector<uint32_t>;
    // Room for this handle's return, so that a release never allocates.
    if (g_freeHandles->capacity() < handle) g_freeHandles->reserve(2 * static_cast<size_t>(handle));
    ++g_nextHandle;
  }
  Slot(handle).store(block, std::memory_order_release);
  return handle;
}

// Under the blob lock.
void FreeHandle(uint32_t handle) {
  Slot(handle).store(nullptr, std::memory_order_relaxed);
  g_freeHandles->push_back(handle);
}

// A new block of `length` bytes in use with its handle. Under the blob lock.
uint32_t NewBlock(uint32_t length) {
  SharedBlobHeader* block = SharedBlob::AllocateBlock(SharedBlob::kHeaderSize, length);
  try {
    return NewHandle(block);
  } catch (...) {
    SharedBlob::FreeBlock(block);
    throw;
  }
}

uint32_t RoundUp(uint64_t value, uint32_t grain) {
  const uint64_t rounded = (value + grain - 1) / grain * grain;
  if (rounded > UINT32_MAX) throw std::bad_alloc();
  return static_cast<uint32_t>(rounded);
}

}  // namespace

// ---------------------------------------------------------------------------
// Blocks

SharedBlobHeader* SharedBlob::AllocateBlock(uint32_t headerSize, uint32_t length) {
  const uint64_t total = static_cast<uint64_t>(headerSize) + length;
  const uint32_t paged = RoundUp(total, kPage);
  void* memory;
  uint32_t capacity;
  if (paged >= kMappedFrom) {
    // Big pictures and documents take whole pages of their own, so that
    // they do not fragment the heap.
    capacity = paged;
    memory = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
  } else {
    capacity = RoundUp(total, kHeapGrain);
    memory = std::malloc(capacity);
    if (!memory) throw std::bad_alloc();
  }
  auto* block = static_cast<SharedBlobHeader*>(memory);
  block->refcount = 1;
  block->length = length;
  block->capacity = capacity;
  return block;
}

void SharedBlob::FreeBlock(SharedBlobHeader* block) {
  if (block->capacity >= kMappedFrom) munmap(block, block->capacity);
  else std::free(block);
}

std::recursive_mutex& SharedBlob::GetLock() {
  // The first library of the process to ask creates the lock; the last
  // holder to go destroys it.
  static EProcessSingleton<std::recursive_mutex> holder("Zelk_CSBlob");
  static std::recursive_mutex* lock = holder.Get();
  return *lock;
}

SharedBlobHeader* SharedBlob::Block() const {
  return m_handle ? Slot(m_handle).load(std::memory_order_acquire) : nullptr;
}

// ---------------------------------------------------------------------------
// Handles

SharedBlob::SharedBlob(const SharedBlob& other) : m_handle(0) {
  if (!other.m_handle) return;
  std::lock_guard<std::recursive_mutex> guard(GetLock());
  ++other.Block()->refcount;
  m_handle = other.m_handle;
}

SharedBlob& SharedBlob::operator=(const SharedBlob& other) {
  if (m_handle == other.m_handle) return *this;
  std::lock_guard<std::recursive_mutex> guard(GetLock());
  if (other.m_handle) ++other.Block()->refcount;
  Release();
  m_handle = other.m_handle;
  return *this;
}

SharedBlob::~SharedBlob() { Release(); }

void SharedBlob::Release() {
  if (!m_handle) return;
  std::lock_guard<std::recursive_mutex> guard(GetLock());
  SharedBlobHeader* block = Block();
  if (--block->refcount == 0) {
    FreeHandle(m_handle);
    FreeBlock(block);
  }
}

void SharedBlob::Clear() {
  Release();
  m_handle = 0;
}

void SharedBlob::Allocate(uint32_t length) {
  if (length == 0) {
    m_handle = 0;
    return;
  }
  std::lock_guard<std::recursive_mutex> guard(GetLock());
  m_handle = NewBlock(length);
}

void SharedBlob::MakeUnique() {
  if (!m_handle) return;
  std::lock_guard<std::recursive_mutex> guard(GetLock());
  SharedBlobHeader* old = Block();
  if (old->refcount == 1) return;
  const uint32_t handle = NewBlock(old->length);
  std::memcpy(Slot(handle).load(std::memory_order_relaxed)->data(), old->data(), old->length);
  Release();
  m_handle = handle;
}

const uint8_t* SharedBlob::GetData() const {
  SharedBlobHeader* block = Block();
  return block ? block->data() : nullptr;
}

uint8_t* SharedBlob::GetWritableData() {
  if (!m_handle) return nullptr;
  MakeUnique();
  return Block()->data();
}

uint32_t SharedBlob::GetLength() const {
  SharedBlobHeader* block = Block();
  return block ? block->length : 0;
}

uint32_t SharedBlob::GetCapacity() const {
  SharedBlobHeader* block = Block();
  return block ? block->capacity - kHeaderSize : 0;
}

int32_t SharedBlob::GetRefCount() const {
  if (!m_handle) return 0;
  std::lock_guard<std::recursive_mutex> guard(GetLock());
  return Block()->refcount;
}

void SharedBlob::SetLength(uint32_t length) { Resize(length, true); }
void SharedBlob::SetLengthDiscard(uint32_t length) { Resize(length, false); }

void SharedBlob::Resize(uint32_t length, bool keepBytes) {
  std::lock_guard<std::recursive_mutex> guard(GetLock());
  if (length == 0) {
    Clear();
    return;
  }
  if (!m_handle) {
    m_handle = NewBlock(length);
    return;
  }
  SharedBlobHeader* old = Block();
  const uint32_t room = old->capacity - kHeaderSize;
  const bool fits = room >= length && room <= 2 * static_cast<uint64_t>(length);
  if (fits && old->refcount == 1) {
    old->length = length;
    return;
  }
  // A new block: the room does not suit the length, or the block is shared
  // and the writer needs a private one large enough for the new length.
  const uint32_t handle = NewBlock(length);
  if (keepBytes)
    std::memcpy(Slot(handle).load(std::memory_order_relaxed)->data(), old->data(),
                old->length < length ? old->length : length);
  Release();
  m_handle = handle;
}
