#pragma once
// Blob field buffers: the record holds an 8-byte BlobData holder whose bytes
// live in the blob storage. Plain blobs (ErBufferBlob) also hold single
// values in machine form; text blobs (ErBufferBlobText) behave as text
// fields; pictures, sounds and videos exchange only whole blobs of their
// kind. Every write marks the holder modified; copying a blob's bytes also
// copies its four low flag bits.
#include "base/BlobData.h"
#include "data/ErBuffer.h"

// What the blob classes share: the holder at the data pointer.
class ErBufferBlobHolder : public ErBuffer {
 public:
  using ErBuffer::ErBuffer;

  // An empty holder of its own.
  void Allocate() override;
  void Free() override;
  void CopyFrom(const ErBuffer& other) override;
  // The destination and source are BlobData holders, copied whole.
  void GetBytes(void* destination) const override;
  void SetBytes(const void* source) override;
  void ZeroBytes() override { Clear(); }
  // Empties the holder.
  void Clear() override;
  void SetMax() override { Clear(); }
  void SetMin() override { Clear(); }
  bool IsEqual(const ErBuffer&) const override { return false; }
  bool IsLessOrEqual(const ErBuffer&) const override { return false; }
  bool IsGreaterOrEqual(const ErBuffer&) const override { return false; }
  // A blob holds something when its length is not 0.
  bool IsEmpty() const override { return Length() == 0; }
  int16_t GetResultType(int16_t, const ErBuffer&, int& width) const override {
    width = -1;
    return -2;
  }
  int GetDataSize() const override { return sizeof(BlobData); }

  BlobData* Holder() const { return static_cast<BlobData*>(m_pData); }
  uint32_t Length() const { return m_pData ? Holder()->GetLength() : 0; }

 protected:
  // The bytes and the four low flag bits of `source` become this blob's.
  void TakeBlob(const BlobData& source);
  // This blob's bytes and four low flag bits into `destination`.
  void GiveBlob(BlobData& destination) const;
  // The blob's own kind: its setter and getter.
  virtual void SetOwnKind(const BlobData& source) = 0;
  virtual void GetOwnKind(BlobData& destination) const = 0;
  // The bytes up to the first zero byte; empty for an empty blob.
  Chaine StoredText() const;
  // The text and its zero byte become the blob's value.
  void StoreText(const Chaine& text);
};

// Any bytes; single values in their machine form at the start.
class ErBufferBlob : public ErBufferBlobHolder {
 public:
  using ErBufferBlobHolder::ErBufferBlobHolder;

  int16_t GetType() const override { return 32; }
  void Assign(const ErBuffer& other) override;
  void SetBlob(const BlobData& blob) override;
  void GetBlob(BlobData& out) const override { GiveBlob(out); }
  void SetChar(char c) override { StoreValue(c); }
  void SetBool(bool value) override { StoreValue(static_cast<uint8_t>(value ? 1 : 0)); }
  void SetInt64(int64_t value) override { StoreValue(value); }
  void SetDouble(double value) override { StoreValue(value); }
  void SetDecimal64(const EDecimal64& value) override { StoreValue(value.GetCount()); }
  void SetDate(const sDate& date) override { StoreValue(date); }
  void SetTime(const sTime& time) override { StoreValue(time); }
  // The text's bytes and its zero byte, as they are.
  void SetText(const Chaine& text) override { StoreText(text); }
  // Values are read when the blob holds at least their bytes; a shorter
  // blob reads as 0.
  int8_t GetInt8() const override { return ReadValue<int8_t>(); }
  uint8_t GetUInt8() const override { return ReadValue<uint8_t>(); }
  bool GetBool() const override { return ReadValue<uint8_t>() != 0; }
  int16_t GetInt16() const override { return ReadValue<int16_t>(); }
  uint16_t GetUInt16() const override { return ReadValue<uint16_t>(); }
  int64_t GetInt64() const override { return ReadValue<int32_t>(); }
  float GetFloat() const override { return ReadValue<float>(); }
  EDecimal32 GetDecimal32() const override { return EDecimal32::FromCount(ReadValue<int32_t>()); }
  sDate GetDate() const override { return ReadValue<sDate>(); }
  sTime GetTime() const override { return ReadValue<sTime>(); }
  double GetDouble() const override { return ReadValue<double>(); }
  EDecimal64 GetDecimal64() const override { return EDecimal64::FromCount(ReadValue<int64_t>()); }
  Chaine GetText() const override { return StoredText(); }

  // The four bytes of a 32-bit integer, and back (0 for a shorter blob).
  void SetInt32(int32_t value) { StoreValue(value); }
  int32_t GetInt32() const { return ReadValue<int32_t>(); }

 protected:
  void SetOwnKind(const BlobData& source) override { SetBlob(source); }
  void GetOwnKind(BlobData& destination) const override { GetBlob(destination); }

 private:
  template <class T>
  void StoreValue(const T& value) {
    if (m_pData) Holder()->SetData(&value, sizeof(T));
  }
  template <class T>
  T ReadValue() const {
    T value{};
    if (Length() >= sizeof(T)) std::memcpy(&value, Holder()->GetData(), sizeof(T));
    return value;
  }
};

// A plain text, stored with its zero byte; read and written as a text field.
class ErBufferBlobText : public ErBufferBlobHolder {
 public:
  using ErBufferBlobHolder::ErBufferBlobHolder;

  int16_t GetType() const override { return 33; }
  void Assign(const ErBuffer& other) override;
  void SetTextBlob(const BlobData& blob) override { TakeBlob(blob); }
  void GetTextBlob(BlobData& out) const override { GiveBlob(out); }
  void SetTime(const sTime& time) override;
  void SetDate(const sDate& date) override;
  // Upper-cased with the flag.
  void SetText(const Chaine& text) override;
  void SetDecimal64(const EDecimal64& value) override;
  void SetDouble(double value) override;
  void SetInt64(int64_t value) override;
  void SetBool(bool value) override;
  // Every byte 0xFF but a last zero byte, within the present length.
  void SetMax() override;
  void GetSampleText(Chaine& out, int length, int decimals, int options) const override;
  void Format(Chaine& out, int length, int decimals, int options) const override;
  double GetDouble() const override;
  sDate GetDate() const override;
  sTime GetTime() const override;
  EDecimal32 GetDecimal32() const override;
  bool GetBool() const override;
  EDecimal64 GetDecimal64() const override;
  Chaine GetText() const override { return StoredText(); }
  int64_t GetInt64() const override;
  bool IsEqual(const ErBuffer& other) const override;
  bool IsLessOrEqual(const ErBuffer& other) const override;
  bool IsGreaterOrEqual(const ErBuffer& other) const override;
  void Add(const ErBuffer& other) override;
  bool IsEmpty() const override;
  int16_t GetResultType(int16_t op, const ErBuffer& other, int& width) const override;
  int16_t GetArithmeticType() const override { return 2; }
  int16_t GetFamily() const override { return 25; }

 protected:
  void SetOwnKind(const BlobData& source) override { SetTextBlob(source); }
  void GetOwnKind(BlobData& destination) const override { GetTextBlob(destination); }
};

// An RTF document, read and written as its plain text.
class ErBufferBlobRichText : public ErBufferBlobHolder {
 public:
  using ErBufferBlobHolder::ErBufferBlobHolder;

  int16_t GetType() const override { return 34; }
  void Assign(const ErBuffer& other) override;
  void SetRichText(const BlobData& blob) override { TakeBlob(blob); }
  void GetRichText(BlobData& out) const override { GiveBlob(out); }
  void SetTime(const sTime& time) override;
  void SetDate(const sDate& date) override;
  // The text wrapped into a document with the default header; no
  // upper-casing.
  void SetText(const Chaine& text) override;
  void SetDecimal64(const EDecimal64& value) override;
  void SetDouble(double value) override;
  void SetInt64(int64_t value) override;
  void SetBool(bool value) override;
  void GetSampleText(Chaine& out, int length, int decimals, int options) const override;
  void Format(Chaine& out, int length, int decimals, int options) const override;
  double GetDouble() const override;
  sDate GetDate() const override;
  sTime GetTime() const override;
  EDecimal32 GetDecimal32() const override;
  bool GetBool() const override;
  EDecimal64 GetDecimal64() const override;
  // The plain text of the document.
  Chaine GetText() const override;
  int64_t GetInt64() const override;
  bool IsEqual(const ErBuffer& other) const override;
  bool IsLessOrEqual(const ErBuffer& other) const override;
  bool IsGreaterOrEqual(const ErBuffer& other) const override;
  // The other's text appended to this document's text.
  void Add(const ErBuffer& other) override;
  // No document, or one too short to hold any text.
  bool IsEmpty() const override;
  int16_t GetResultType(int16_t op, const ErBuffer& other, int& width) const override;
  int16_t GetArithmeticType() const override { return 2; }
  int16_t GetFamily() const override { return 25; }

 protected:
  void SetOwnKind(const BlobData& source) override { SetRichText(source); }
  void GetOwnKind(BlobData& destination) const override { GetRichText(destination); }
};

// Pictures, sounds and videos: whole blobs of their own kind only; any
// other value clears them.
class ErBufferBlobMedia : public ErBufferBlobHolder {
 public:
  using ErBufferBlobHolder::ErBufferBlobHolder;

  void SetText(const Chaine&) override { Clear(); }
  void SetInt64(int64_t) override { Clear(); }
  int16_t GetFamily() const override { return 32; }
};

class ErBufferBlobImage : public ErBufferBlobMedia {
 public:
  using ErBufferBlobMedia::ErBufferBlobMedia;

  int16_t GetType() const override { return 35; }
  void Assign(const ErBuffer& other) override;
  void SetImage(const BlobData& blob) override { TakeBlob(blob); }
  void GetImage(BlobData& out) const override { GiveBlob(out); }
  void GetSampleText(Chaine& out, int length, int decimals, int options) const override;

 protected:
  void SetOwnKind(const BlobData& source) override { SetImage(source); }
  void GetOwnKind(BlobData& destination) const override { GetImage(destination); }
};

class ErBufferBlobSound : public ErBufferBlobMedia {
 public:
  using ErBufferBlobMedia::ErBufferBlobMedia;

  int16_t GetType() const override { return 36; }
  void Assign(const ErBuffer& other) override;
  void SetSound(const BlobData& blob) override { TakeBlob(blob); }
  void GetSound(BlobData& out) const override { GiveBlob(out); }

 protected:
  void SetOwnKind(const BlobData& source) override { SetSound(source); }
  void GetOwnKind(BlobData& destination) const override { GetSound(destination); }
};

class ErBufferBlobVideo : public ErBufferBlobMedia {
 public:
  using ErBufferBlobMedia::ErBufferBlobMedia;

  int16_t GetType() const override { return 37; }
  void Assign(const ErBuffer& other) override;
  void SetVideo(const BlobData& blob) override { TakeBlob(blob); }
  void GetVideo(BlobData& out) const override { GiveBlob(out); }

 protected:
  void SetOwnKind(const BlobData& source) override { SetVideo(source); }
  void GetOwnKind(BlobData& destination) const override { GetVideo(destination); }
};
