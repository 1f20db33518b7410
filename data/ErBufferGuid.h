#pragma once
// ErBufferGuid: a 16-byte GUID field. It converts to nothing but its text;
// GUIDs are equal or not, never ordered.
#include "data/ErBuffer.h"

struct Guid;

class ErBufferGuid : public ErBuffer {
 public:
  using ErBuffer::ErBuffer;

  int16_t GetType() const override { return 30; }
  // A null GUID of its own.
  void Allocate() override;
  void Free() override;
  void CopyFrom(const ErBuffer& other) override { Assign(other); }
  // The first 16 bytes of the other's field; a narrower field gives its
  // bytes and zeros after them.
  void Assign(const ErBuffer& other) override;
  // 16 bytes; zeros out when there is no data.
  void GetBytes(void* destination) const override;
  void SetGuid(const Guid& guid) override;
  void SetMax() override { ZeroBytes(); }
  void Clear() override { ZeroBytes(); }
  void SetMin() override { ZeroBytes(); }
  // The registry form, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
  Chaine GetText() const override;
  bool IsEqual(const ErBuffer& other) const override;
  bool IsLessOrEqual(const ErBuffer&) const override { return false; }
  bool IsGreaterOrEqual(const ErBuffer&) const override { return false; }
  // The null GUID; any other GUID is a value although it reads as no number.
  bool IsEmpty() const override;
  int16_t GetResultType(int16_t, const ErBuffer&, int& width) const override {
    width = -1;
    return -2;
  }
  int GetDataSize() const override { return 16; }

  Guid GetGuid() const;

 private:
  // The other field's first 16 bytes, zero beyond its data.
  static Guid ReadGuid(const ErBuffer& other);
};
