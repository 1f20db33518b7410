#pragma once
// BlobData: the 8-byte holder of a variable-length value (memo, picture,
// sound) inside a record buffer: a word of flags and length, then the handle
// of the shared block that holds the bytes.
//
// Copying a holder copies its flags and shares its block. A holder that lies
// in a record buffer is initialised with Clear and released by its owner
// with SetLength(0); only a holder built as a C++ object releases its block
// by itself. Records are packed, so a holder may lie at any offset: it is
// aligned on a byte.
#include <cstdint>

#include "base/SharedBlob.h"

struct [[gnu::packed]] BlobData {
  static constexpr uint32_t kFlags = 0x0F;     // kept by length changes
  static constexpr uint32_t kKind = 0x70;      // the owner's, kept by every operation
  static constexpr uint32_t kModified = 0x80;
  static constexpr uint32_t kMaxLength = 0xFFFFFF;

  uint32_t m_flagsLength = 0;  // bits 0-7 flags, bits 8-31 length in bytes
  SharedBlob m_block;          // null when the value has no bytes

  uint32_t GetLength() const { return m_flagsLength >> 8; }
  bool IsModified() const { return (m_flagsLength & kModified) != 0; }

  // Forgets the block without releasing it and keeps only the kind bits:
  // the start of a holder in a fresh record buffer.
  void Clear();
  // A new block for the recorded length (a holder just read with its
  // length); clears the modified bit.
  void AllocateForLength();
  // The bytes, or null without a block.
  const uint8_t* GetData() const { return m_block.GetData(); }
  // Marks the value modified and gives its bytes, the block made private
  // first; null without a block.
  uint8_t* GetWritableData();
  // Records a new length (0 empties the value) and marks it modified; the
  // first bytes are kept. False, and nothing changed, for a length beyond
  // what the holder can record (kMaxLength).
  bool SetLength(uint32_t length);
  // The value becomes `length` bytes copied from `bytes`, marked modified.
  // False, and nothing changed, for a length beyond kMaxLength.
  bool SetData(const void* bytes, uint32_t length);
};
static_assert(sizeof(BlobData) == 8, "a blob holder keeps the 8 bytes of its record field");
static_assert(alignof(BlobData) == 1, "a blob holder lies at any offset of a record");
