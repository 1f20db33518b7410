#pragma once
// The field buffer factory: a buffer object for a dictionary type id
// (-1 raw bytes to 37 video blob) and a width.
//
// Each buffer class registers its creator in the factory's table when the
// library is loaded and clears it when the library is unloaded; the table
// is only read in between, so any thread may create buffers.
#include <cstdint>

class ErBuffer;

// Makes a new buffer of the class, with the width and the flag; no storage.
using ErBufferCreator = ErBuffer* (*)(int width, uint8_t flag);

// A new unbound buffer for the type id. A negative width takes the type's
// default width. An id without a class of its own (or outside -1..37) gives
// a raw buffer. The caller binds it or calls Allocate, and deletes it (after
// Free when it allocated).
ErBuffer* CreateErBuffer(int16_t type, int width, uint8_t flag);

// The width a type takes when none is given: the table of ids 0 to 30, 256
// for every other id.
int16_t GetErBufferDefaultWidth(int16_t type);

// Stores a class's creator in the table for as long as it lives.
class ErBufferRegistrar {
 public:
  ErBufferRegistrar(int16_t type, ErBufferCreator creator);
  ~ErBufferRegistrar();
  ErBufferRegistrar(const ErBufferRegistrar&) = delete;
  ErBufferRegistrar& operator=(const ErBufferRegistrar&) = delete;

 private:
  int16_t m_type;
};

// The creator of a class constructed from (width, flag).
template <class T>
ErBuffer* CreateErBufferOf(int width, uint8_t flag) {
  return new T(width, flag);
}
