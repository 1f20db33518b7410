#pragma once
// Values read from and written to a record buffer at a byte offset, for
// fields laid out by the table classes' named offsets.
#include <cstdint>
#include <cstring>

template <typename T>
T RecordGet(const uint8_t* record, int offset) {
  T value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

template <typename T>
void RecordPut(uint8_t* record, int offset, T value) {
  std::memcpy(record + offset, &value, sizeof value);
}

// A text field of `size` bytes written zero-filled, cut to size - 1.
inline void RecordPutText(uint8_t* record, int offset, int size, const char* text) {
  std::memset(record + offset, 0, size);
  std::memcpy(record + offset, text, strnlen(text, static_cast<size_t>(size) - 1));
}

// A selection bound pair of text fields of `size` bytes at `de` and `a` in
// `selection`: whether `value` lies outside, without regard to case; an
// empty bound does not restrict.
template <typename Text>
bool RecordHorsBornes(const Text& value, const uint8_t* selection, int de, int a, int size) {
  const Text bas(reinterpret_cast<const char*>(selection + de), size, true);
  const Text haut(reinterpret_cast<const char*>(selection + a), size, true);
  return (!bas.IsEmpty() && value.CompareNoCase(bas) < 0) || (!haut.IsEmpty() && value.CompareNoCase(haut) > 0);
}
