#include "framework/wistral/ERightsUser.h"

#include <cstring>

namespace {

constexpr char kMark[4] = {'R', 'G', 'T', '1'};
constexpr size_t kHeader = sizeof kMark + 4;

void PutU32(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetU32(const uint8_t* in) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(in[i]) << (8 * i);
  return value;
}

}  // namespace

size_t ERightsUser::GetBufferStorageSize() const { return kHeader + 4 * m_rights.size(); }

bool ERightsUser::StoreToBuffer(void* buffer, size_t size) const {
  if (!buffer || size < GetBufferStorageSize()) return false;
  auto* out = static_cast<uint8_t*>(buffer);
  std::memcpy(out, kMark, sizeof kMark);
  PutU32(out + sizeof kMark, static_cast<uint32_t>(m_rights.size()));
  out += kHeader;
  for (int right : m_rights) {
    PutU32(out, static_cast<uint32_t>(right));
    out += 4;
  }
  return true;
}

bool ERightsUser::ReadFromBuffer(const void* data, size_t size) {
  m_rights.clear();
  const auto* in = static_cast<const uint8_t*>(data);
  if (!in || size < kHeader || std::memcmp(in, kMark, sizeof kMark) != 0) return false;
  const uint32_t count = GetU32(in + sizeof kMark);
  if (count > (size - kHeader) / 4 || size != kHeader + 4 * static_cast<size_t>(count)) return false;
  in += kHeader;
  std::set<int> rights;
  for (uint32_t i = 0; i < count; ++i, in += 4) {
    const int right = static_cast<int32_t>(GetU32(in));
    if (!rights.empty() && right <= *rights.rbegin()) return false;
    rights.insert(rights.end(), right);
  }
  m_rights.swap(rights);
  return true;
}
