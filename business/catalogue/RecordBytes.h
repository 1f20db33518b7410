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
