#pragma once
// The bounds of an exchanged document read: it comes from another
// installation or a register, and a whole catalogue with its customers is
// far larger than a workstation's own files.
#include "framework/nardel/EXMLReader.h"

inline constexpr EXMLLimits kZephalReadLimits{
    .size = size_t{1} << 30,      // bytes of the document
    .depth = 64,                  // records within records, their fields and groups
    .elements = 40'000'000,       // a record is an element and one per field
    .attribute = 4096,            // "n", "idx", "xml:space"
    .text = size_t{16} << 20,     // the longest memo
};
