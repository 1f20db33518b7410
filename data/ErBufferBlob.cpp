#include "data/ErBufferBlob.h"

#include <cstring>

#include "base/ELoc.h"
#include "data/ErBufferText.h"

namespace {

void CopyLowFlags(const BlobData& source, BlobData& destination) {
  destination.m_flagsLength = (destination.m_flagsLength & ~BlobData::kFlags) | (source.m_flagsLength & BlobData::kFlags);
}

}  // namespace

// ErBufferBlobHolder

void ErBufferBlobHolder::Allocate() { m_pData = new BlobData(); }

void ErBufferBlobHolder::Free() {
  delete Holder();
  m_pData = nullptr;
}

void ErBufferBlobHolder::CopyFrom(const ErBuffer& other) {
  if (other.GetType() != GetType() || !other.GetDataPtr()) return;
  SetOwnKind(*static_cast<const BlobData*>(other.GetDataPtr()));
}

void ErBufferBlobHolder::GetBytes(void* destination) const {
  *static_cast<BlobData*>(destination) = m_pData ? *Holder() : BlobData();
}

void ErBufferBlobHolder::SetBytes(const void* source) {
  if (m_pData) *Holder() = *static_cast<const BlobData*>(source);
}

void ErBufferBlobHolder::Clear() {
  if (m_pData) Holder()->SetLength(0);
}

void ErBufferBlobHolder::TakeBlob(const BlobData& source) {
  if (!m_pData) return;
  BlobData& holder = *Holder();
  if (&source != &holder) {
    if (source.GetLength() == 0)
      holder.SetLength(0);
    else
      holder.SetData(source.GetData(), source.GetLength());
  }
  CopyLowFlags(source, holder);
  holder.m_flagsLength |= BlobData::kModified;
}

void ErBufferBlobHolder::GiveBlob(BlobData& destination) const {
  const BlobData empty;
  const BlobData& holder = m_pData ? *Holder() : empty;
  if (&destination != &holder) {
    if (holder.GetLength() == 0)
      destination.SetLength(0);
    else
      destination.SetData(holder.GetData(), holder.GetLength());
  }
  CopyLowFlags(holder, destination);
  destination.m_flagsLength |= BlobData::kModified;
}

Chaine ErBufferBlobHolder::StoredText() const {
  const uint32_t length = Length();
  if (length == 0) return Chaine();
  return Chaine(reinterpret_cast<const char*>(Holder()->GetData()), static_cast<int>(length), true);
}

void ErBufferBlobHolder::StoreText(const Chaine& text) {
  if (m_pData) Holder()->SetData(text.GetString(), static_cast<uint32_t>(text.GetLength()) + 1);
}

// ErBufferBlob

void ErBufferBlob::Assign(const ErBuffer& other) {
  if (m_pData) other.GetBlob(*Holder());
}

void ErBufferBlob::SetBlob(const BlobData& blob) {
  if (&blob != Holder()) TakeBlob(blob);
}

// ErBufferBlobText

void ErBufferBlobText::Assign(const ErBuffer& other) {
  if (m_pData) other.GetTextBlob(*Holder());
}

void ErBufferBlobText::SetTime(const sTime& time) { SetText(TextOfTime(time)); }
void ErBufferBlobText::SetDate(const sDate& date) { SetText(TextOfDate(date)); }

void ErBufferBlobText::SetText(const Chaine& text) {
  Chaine normal;
  NormalizeText(normal, text);
  StoreText(normal);
}

void ErBufferBlobText::SetDecimal64(const EDecimal64& value) { SetText(TextOfDecimal64(value)); }
void ErBufferBlobText::SetDouble(double value) { SetText(TextOfDouble(value)); }
void ErBufferBlobText::SetInt64(int64_t value) { SetText(TextOfInt32(value)); }
void ErBufferBlobText::SetBool(bool value) { SetText(ELoc::GetYesNoWord(value)); }

void ErBufferBlobText::SetMax() {
  const uint32_t length = Length();
  if (length == 0) return;
  uint8_t* bytes = Holder()->GetWritableData();
  std::memset(bytes, 0xFF, length - 1);
  bytes[length - 1] = 0;
}

void ErBufferBlobText::GetSampleText(Chaine& out, int, int, int) const { out.LoadString(64129); }

void ErBufferBlobText::Format(Chaine& out, int length, int, int) const {
  out = GetText();
  CutText(out, length);
}

double ErBufferBlobText::GetDouble() const { return Length() ? GetText().ToDouble() : 0.0; }
sDate ErBufferBlobText::GetDate() const { return Length() ? DateOfText(GetText()) : sDate(); }
sTime ErBufferBlobText::GetTime() const { return Length() ? TimeOfText(GetText()) : sTime(); }
EDecimal32 ErBufferBlobText::GetDecimal32() const { return Length() ? Decimal32OfText(GetText()) : EDecimal32(); }
bool ErBufferBlobText::GetBool() const { return Length() && BoolOfText(GetText()); }
EDecimal64 ErBufferBlobText::GetDecimal64() const { return Length() ? Decimal64OfText(GetText()) : EDecimal64(); }
int64_t ErBufferBlobText::GetInt64() const { return Length() ? GetText().ToInt() : 0; }

bool ErBufferBlobText::IsEqual(const ErBuffer& other) const { return GetText() == other.GetText(); }
bool ErBufferBlobText::IsLessOrEqual(const ErBuffer& other) const { return GetText().Compare(other.GetText()) <= 0; }
bool ErBufferBlobText::IsGreaterOrEqual(const ErBuffer& other) const {
  return GetText().Compare(other.GetText()) >= 0;
}

void ErBufferBlobText::Add(const ErBuffer& other) { SetText(GetText() + other.GetText()); }

bool ErBufferBlobText::IsEmpty() const { return Length() == 0 || Holder()->GetData()[0] == 0; }

int16_t ErBufferBlobText::GetResultType(int16_t op, const ErBuffer& other, int& width) const {
  return TextConcatenationType(op, *this, other, width);
}

// ErBufferBlobRichText

void ErBufferBlobRichText::Assign(const ErBuffer& other) {
  if (m_pData) other.GetRichText(*Holder());
}

void ErBufferBlobRichText::SetTime(const sTime& time) { SetText(TextOfTime(time)); }
void ErBufferBlobRichText::SetDate(const sDate& date) { SetText(TextOfDate(date)); }

void ErBufferBlobRichText::SetText(const Chaine& text) {
  Chaine document(text);
  StoreText(document.PlainTextToRtf());
}

void ErBufferBlobRichText::SetDecimal64(const EDecimal64& value) { SetText(TextOfDecimal64(value)); }
void ErBufferBlobRichText::SetDouble(double value) { SetText(TextOfDouble(value)); }
void ErBufferBlobRichText::SetInt64(int64_t value) { SetText(TextOfInt32(value)); }
void ErBufferBlobRichText::SetBool(bool value) { SetText(ELoc::GetYesNoWord(value)); }

void ErBufferBlobRichText::GetSampleText(Chaine& out, int, int, int) const { out.LoadString(64130); }

void ErBufferBlobRichText::Format(Chaine& out, int length, int, int) const {
  out = GetText();
  CutText(out, length);
}

double ErBufferBlobRichText::GetDouble() const { return Length() ? GetText().ToDouble() : 0.0; }
sDate ErBufferBlobRichText::GetDate() const { return Length() ? DateOfText(GetText()) : sDate(); }
sTime ErBufferBlobRichText::GetTime() const { return Length() ? TimeOfText(GetText()) : sTime(); }
EDecimal32 ErBufferBlobRichText::GetDecimal32() const {
  return Length() ? Decimal32OfText(GetText()) : EDecimal32();
}
bool ErBufferBlobRichText::GetBool() const { return Length() && BoolOfText(GetText()); }
EDecimal64 ErBufferBlobRichText::GetDecimal64() const {
  return Length() ? Decimal64OfText(GetText()) : EDecimal64();
}

Chaine ErBufferBlobRichText::GetText() const {
  Chaine text = StoredText();
  return text.IsEmpty() ? text : text.RtfToPlainText();
}

int64_t ErBufferBlobRichText::GetInt64() const { return Length() ? GetText().ToInt() : 0; }

bool ErBufferBlobRichText::IsEqual(const ErBuffer& other) const { return GetText() == other.GetText(); }
bool ErBufferBlobRichText::IsLessOrEqual(const ErBuffer& other) const {
  return GetText().Compare(other.GetText()) <= 0;
}
bool ErBufferBlobRichText::IsGreaterOrEqual(const ErBuffer& other) const {
  return GetText().Compare(other.GetText()) >= 0;
}

void ErBufferBlobRichText::Add(const ErBuffer& other) { SetText(GetText() + other.GetText()); }

bool ErBufferBlobRichText::IsEmpty() const { return Length() == 0 || StoredText().GetLength() < 50; }

int16_t ErBufferBlobRichText::GetResultType(int16_t op, const ErBuffer&, int& width) const {
  width = -1;
  if (op != '+') return -2;
  width = 8;
  return 34;
}

// Pictures, sounds and videos

void ErBufferBlobImage::Assign(const ErBuffer& other) {
  if (m_pData) other.GetImage(*Holder());
}

void ErBufferBlobImage::GetSampleText(Chaine& out, int, int, int) const { out.LoadString(64131); }

void ErBufferBlobSound::Assign(const ErBuffer& other) {
  if (m_pData) other.GetSound(*Holder());
}

void ErBufferBlobVideo::Assign(const ErBuffer& other) {
  if (m_pData) other.GetVideo(*Holder());
}
