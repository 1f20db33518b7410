#include "base/BlobData.h"

#include <cstring>

void BlobData::Clear() {
  m_block.m_handle = 0;
  m_flagsLength &= kKind;
}

void BlobData::AllocateForLength() {
  m_block.Allocate(GetLength());
  m_flagsLength &= ~kModified;
}

uint8_t* BlobData::GetWritableData() {
  m_flagsLength |= kModified;
  return m_block.GetWritableData();
}

bool BlobData::SetLength(uint32_t length) {
  if (length > kMaxLength) return false;
  if (length == GetLength()) return true;
  m_flagsLength = (length << 8) | (m_flagsLength & (kFlags | kKind)) | kModified;
  m_block.SetLength(length);
  return true;
}

bool BlobData::SetData(const void* bytes, uint32_t length) {
  if (length > kMaxLength) return false;
  const uint8_t* source = static_cast<const uint8_t*>(bytes);
  // The bytes may be this value's own: keep them alive while the block changes.
  SharedBlob keep;
  const uint8_t* own = m_block.GetData();
  if (own && source >= own && source < own + m_block.GetCapacity()) keep = m_block;
  m_flagsLength |= kModified;
  m_block.SetLengthDiscard(length);
  m_flagsLength = (length << 8) | (m_flagsLength & 0xFF);
  if (length) std::memmove(m_block.GetWritableData(), source, length);
  return true;
}
