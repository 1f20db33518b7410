#pragma once
// ErFieldMini: the smallest record field: an owned field buffer that views
// some bytes (of a record, of a local buffer, or none yet). The derived
// fields decide where those bytes are.
#include <cstdint>

#include "base/EDecimal.h"

class ErBuffer;

class ErFieldMini {
 public:
  // A raw buffer of width 0 without data pointer.
  ErFieldMini();
  ErFieldMini(const ErFieldMini&) = delete;

  // Replaces the buffer by a new one of the type, width and flag, keeping
  // the data pointer; gives the new buffer.
  virtual ErBuffer* CreateBuffer(int16_t type, int width, uint8_t flag);
  // Replaces the buffer by a raw one of width 0, so the field never holds
  // a null buffer.
  virtual void DeleteBuffer();
  // Points this field at the other field's bytes (SetDataPtr).
  virtual void ShareDataWith(const ErFieldMini& other);
  virtual ~ErFieldMini();
  virtual ErBuffer* GetBuffer() const;
  virtual void SetMax();
  virtual void SetMin();
  virtual void Clear();
  virtual void SetDefault();
  virtual void SetDataPtr(void* data);
  virtual EDecimal64 GetDecimal64() const;

  int16_t GetType() const;
  int GetWidth() const;
  uint8_t GetFlag() const;
  void* GetDataPtr() const;
  // Writes the other field's value into this field's bytes, converted to
  // this field's type; both data pointers stay.
  void CopyValue(const ErFieldMini& other);
  // Same kind of buffer as the other, over the other's bytes.
  ErFieldMini& operator=(const ErFieldMini& other);

 protected:
  ErBuffer* m_pBuffer;
};
