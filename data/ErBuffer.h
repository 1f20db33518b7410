#pragma once
// ErBuffer: the typed view of one record field. A buffer reads the bytes of
// its field (or a value of its own, after Allocate) as one value of its type
// and converts it to and from every other kind of value, so a value can move
// between fields of different types without the caller knowing either.
//
// The setters and getters that a class does not override reduce the value
// to SetInt64/SetDouble and start from GetInt64/GetDouble. Every read and
// write stays inside the field's width. A buffer with no data pointer reads
// as zero and ignores writes. One thread uses a buffer at a time.
#include <cstdint>
#include <cstring>

#include "base/Chaine.h"
#include "base/EDecimal.h"
#include "base/ETimeStamp.h"
#include "base/sDate.h"
#include "base/sTime.h"

// Cuts a field's text to its first `length` bytes; 0, or a length beyond
// the text, leaves it whole.
inline void CutText(Chaine& text, int length) {
  if (length > 0 && length < text.GetLength()) text = text.Left(length);
}

struct BlobData;
struct Guid;

class ErBuffer {
 public:
  ErBuffer(int width, uint8_t flag) : m_nWidth(width), m_bFlag(flag) {}
  ErBuffer(const ErBuffer&) = delete;
  // Storage given by Allocate is not released here: its owner calls Free.
  virtual ~ErBuffer() = default;

  virtual int16_t GetType() const = 0;
  // Zero-filled storage of the width's bytes; none for a width of 0.
  virtual void Allocate();
  virtual void Free();
  // From a buffer of the same class.
  virtual void CopyFrom(const ErBuffer& other);
  // Converting assignment from any buffer.
  virtual void Assign(const ErBuffer& other) = 0;
  virtual void GetBytes(void* destination) const;
  virtual void SetBytes(const void* source);
  virtual void ZeroBytes();
  virtual void SetGuid(const Guid& guid);
  virtual void SetVideo(const BlobData& blob);
  virtual void SetSound(const BlobData& blob);
  virtual void SetImage(const BlobData& blob);
  // The blob's text up to its first zero byte, read as RTF: its plain text.
  virtual void SetRichText(const BlobData& blob);
  virtual void SetTextBlob(const BlobData& blob);
  virtual void SetBlob(const BlobData& blob);
  virtual void SetTime(const sTime& time);
  virtual void SetTimeStamp(const ETimeStamp& stamp);
  virtual void SetDate(const sDate& date);
  virtual void SetText(const Chaine& text);
  virtual void SetCurrency(const ECurrency& amount);
  virtual void SetDecimal64(const EDecimal64& value);
  virtual void SetDouble(double value);
  virtual void SetChar(char c);
  virtual void SetUInt64(uint64_t value);
  virtual void SetInt64(int64_t value);
  virtual void SetBool(bool value);
  virtual void SetMax() = 0;
  virtual void Clear();
  virtual void SetMin() = 0;
  // The display bits of the numeric kinds' texts.
  static constexpr int kNoGrouping = 1;
  static constexpr int kInWords = 4;
  // The widest text the field can show, for sizing columns and controls;
  // length 0 is the field's own maximum, decimals < 0 the default, options
  // the display bits above.
  virtual void GetSampleText(Chaine& out, int length, int decimals, int options) const;
  // The displayed text of the value, with the same arguments.
  virtual void Format(Chaine& out, int length, int decimals, int options) const;
  virtual double GetDouble() const;
  virtual sDate GetDate() const;
  virtual ETimeStamp GetTimeStamp() const;
  virtual sTime GetTime() const;
  virtual EDecimal32 GetDecimal32() const;
  virtual int8_t GetInt8() const;
  virtual uint8_t GetUInt8() const;
  virtual int16_t GetInt16() const;
  virtual uint16_t GetUInt16() const;
  virtual bool GetBool() const;
  virtual EDecimal64 GetDecimal64() const;
  virtual float GetFloat() const;
  virtual Chaine GetText() const;
  virtual ECurrency GetCurrency() const;
  virtual void GetBlob(BlobData& out) const;
  virtual void GetTextBlob(BlobData& out) const;
  // GetText as an RTF document with the default header.
  virtual void GetRichText(BlobData& out) const;
  virtual void GetImage(BlobData& out) const;
  virtual void GetSound(BlobData& out) const;
  virtual void GetVideo(BlobData& out) const;
  virtual int64_t GetInt64() const;
  virtual uint64_t GetUInt64() const;
  virtual bool IsEqual(const ErBuffer& other) const = 0;
  virtual bool IsLessOrEqual(const ErBuffer& other) const = 0;
  virtual bool IsGreaterOrEqual(const ErBuffer& other) const = 0;
  virtual bool IsNotEqual(const ErBuffer& other) const;
  virtual bool IsLess(const ErBuffer& other) const;
  virtual bool IsGreater(const ErBuffer& other) const;
  // this = this op other, in this buffer's type.
  virtual void Add(const ErBuffer& other);
  virtual void Subtract(const ErBuffer& other);
  virtual void Multiply(const ErBuffer& other);
  virtual void Divide(const ErBuffer& other);
  virtual bool IsEmpty() const;
  // The type id of `this op other` ('+', '-', '*', '/'), -2 when refused;
  // `width` receives the result's width, -1 for the type's default.
  virtual int16_t GetResultType(int16_t op, const ErBuffer& other, int& width) const = 0;
  virtual int16_t GetArithmeticType() const;
  // A new allocated buffer holding `this op other`, or null when refused.
  // The caller calls Free, then deletes it.
  virtual ErBuffer* Combine(int16_t op, const ErBuffer& other) const;
  // -1 none, 2 numeric, 25 text, 26 date and time, 32 picture, sound, video.
  virtual int16_t GetFamily() const;

  void* GetDataPtr() const { return m_pData; }
  void SetDataPtr(void* data) { m_pData = data; }
  int GetWidth() const { return m_nWidth; }
  uint8_t GetFlag() const { return m_bFlag; }

  // Converting assignment (Assign), never a copy of the buffer object.
  ErBuffer& operator=(const ErBuffer& other) {
    Assign(other);
    return *this;
  }
  void SetInt(int32_t value) { SetInt64(value); }
  void SetUInt(uint32_t value) { SetUInt64(value); }

  // The text, upper-cased when the buffer carries the upper-case flag.
  void NormalizeText(Chaine& out, const Chaine& text) const;
  // GetText into `destination`: a negative size copies the text and its NUL;
  // a text that fits with its NUL is copied with it; otherwise size - 1
  // characters when `keepTerminator`, else size. The destination is
  // zero-filled up to `size`. Gives the bytes of text and NUL copied.
  int CopyTextTo(char* destination, int16_t size, bool keepTerminator) const;
  int CopyTextTo(char* destination, int16_t size) const { return CopyTextTo(destination, size, false); }
  // min(size, width) bytes of the field (the width's bytes for a negative
  // size); gives the count.
  int CopyBytesTo(void* destination, int size) const;
  // The text seen as one character: "0x41" is the character 0x41; any
  // other text gives its first character, 0 for the empty text.
  char GetCharacter() const;

  // How many bytes at the data pointer belong to the value: the width, or
  // for the classes whose data pointer holds an object (text, GUID, blob)
  // the size of that object.
  virtual int GetDataSize() const { return m_nWidth > 0 ? m_nWidth : 0; }

 protected:

  // A value of type T from the first bytes of the field; bytes beyond the
  // width read as 0.
  template <class T>
  T LoadValue() const {
    T value{};
    const int n = static_cast<int>(sizeof(T)) < GetDataSize() ? static_cast<int>(sizeof(T)) : GetDataSize();
    if (m_pData && n > 0) std::memcpy(&value, m_pData, n);
    return value;
  }
  // Stores the first bytes of `value`, as many as the width holds.
  template <class T>
  void StoreValue(const T& value) {
    const int n = static_cast<int>(sizeof(T)) < GetDataSize() ? static_cast<int>(sizeof(T)) : GetDataSize();
    if (m_pData && n > 0) std::memcpy(m_pData, &value, n);
  }
  uint8_t* Bytes() const { return static_cast<uint8_t*>(m_pData); }

  void* m_pData = nullptr;
  int32_t m_nWidth;
  uint8_t m_bFlag;
};
