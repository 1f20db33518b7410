#pragma once
// Shared, reference-counted blocks holding the bytes of blob values (memos,
// pictures, sounds of record fields).
//
// A SharedBlob is a 32-bit handle into the process-wide table of blocks, so
// that a blob holder keeps its 8-byte layout inside a record on any build;
// aligned on a byte, as it may lie at any offset of a packed record.
// Copies share the block; the first write into a shared block copies it.
// Every count change and block replacement runs under the process-wide blob
// lock, so a blob value may be copied and released on any thread and in any
// library of the process. The bytes themselves are not locked: a writer has
// made its block private first, and readers of a shared block only read.
#include <cstdint>
#include <mutex>

// The header before the bytes of every block.
struct SharedBlobHeader {
  int32_t refcount;   // handles sharing the block; 1 at creation
  uint32_t length;    // bytes in use
  uint32_t capacity;  // whole block, header included; room = capacity - 12

  uint8_t* data() { return reinterpret_cast<uint8_t*>(this + 1); }
};
static_assert(sizeof(SharedBlobHeader) == 12, "the block header is three 32-bit words");

class [[gnu::packed]] SharedBlob {
 public:
  static constexpr uint32_t kHeaderSize = sizeof(SharedBlobHeader);

  SharedBlob() noexcept : m_handle(0) {}
  SharedBlob(const SharedBlob& other);
  SharedBlob& operator=(const SharedBlob& other);
  ~SharedBlob();

  // Drops this handle's reference, freeing the block with the last one. The
  // handle keeps its value: the caller nulls or replaces it at once.
  void Release();
  // Release, then null.
  void Clear();
  // A new block of `length` bytes (0: null), stored without releasing what
  // the handle held: only for a handle that holds nothing.
  void Allocate(uint32_t length);
  // Gives a shared block a private copy of its bytes in use.
  void MakeUnique();

  // The bytes, or null without a block. Writers go through GetWritableData,
  // which makes the block private first.
  const uint8_t* GetData() const;
  uint8_t* GetWritableData();

  // Sets the block's length, keeping the bytes. 0 releases the block. A
  // block is kept while its room lies between the new length and twice it;
  // otherwise a new block holds the first bytes. Bytes beyond the old
  // length are not cleared.
  void SetLength(uint32_t length);
  // As SetLength, for a caller about to write the whole content: a new block
  // receives no bytes.
  void SetLengthDiscard(uint32_t length);

  uint32_t GetLength() const;    // bytes in use; 0 without a block
  uint32_t GetCapacity() const;  // room for bytes; 0 without a block
  bool IsNull() const { return m_handle == 0; }
  // Block bookkeeping, for diagnostics and tests.
  int32_t GetRefCount() const;
  bool SharesBlockWith(const SharedBlob& other) const { return m_handle == other.m_handle; }

  // A block for `length` bytes after a header of `headerSize` bytes: the
  // whole rounded up to 256 bytes from the heap, or, beyond 4096 bytes, to
  // whole pages of its own mapping. Throws std::bad_alloc.
  static SharedBlobHeader* AllocateBlock(uint32_t headerSize, uint32_t length);
  // Gives a block back the way its capacity says it was taken.
  static void FreeBlock(SharedBlobHeader* block);
  // The process-wide blob lock "Zelk_CSBlob", re-entrant for its owner.
  static std::recursive_mutex& GetLock();

 private:
  friend struct BlobData;
  SharedBlobHeader* Block() const;
  void Resize(uint32_t length, bool keepBytes);

  uint32_t m_handle;  // 0: no block
};
static_assert(sizeof(SharedBlob) == 4, "a blob handle is 32 bits");
static_assert(alignof(SharedBlob) == 1, "a blob handle lies at any offset of a record");
