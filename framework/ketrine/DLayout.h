#pragma once
// DLayout: the record layouts of the dictionary as compile-time constants.
// The build writes one header per table ("dict/<Table>.h", namespace
// dict::<Table>) from the dictionary sources; code reads a record's bytes
// through them and never through a copied offset.
#include <cstdint>

// One variable of a table: where its first occurrence lies in the record.
struct DFieldLayout {
  uint32_t id;     // dictionary id of the variable
  int offset;      // bytes from the start of the record
  int width;       // bytes of one occurrence
  int16_t type;    // field-buffer type id (-1 raw bytes)
  int repeat;      // occurrences side by side (1 for a plain field)
  int decimals;    // the field's own decimals, for the number types
  // The number category whose decimals the dossier shows the field with
  // (bytes as the dictionary holds them); none for a plain field.
  const char* category = nullptr;

  // Offset of occurrence `i` (0-based).
  constexpr int At(int i) const { return offset + i * width; }
  // First byte after the last occurrence.
  constexpr int End() const { return offset + repeat * width; }
};

// One key of a table.
struct DKeyLayout {
  int number;    // key number, as the table's keys are asked for
  int segments;  // segment count
  int length;    // bytes of the key
  bool unique;
};
