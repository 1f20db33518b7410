#include "data/ErField.h"

#include "data/ErBuffer.h"

ErField::ErField(const ErField& other) : ErFieldMini() { CopyField(other); }

ErField& ErField::operator=(const ErField& other) {
  if (this != &other) CopyField(other);
  return *this;
}

void ErField::CopyField(const ErField& other) {
  CreateBuffer(other.GetType(), other.GetWidth(), other.GetFlag());
  ShareDataWith(other);
  m_name = other.m_name;
  m_accelerator = other.m_accelerator;
}

ErField* ErField::Clone() const { return new ErField(*this); }
ErField* ErField::CloneReference() const { return new ErField(*this); }
ErField* ErField::CloneUnbound() const { return Clone(); }
void ErField::SetRecordAddress(void*) {}
void ErField::SetName(const Chaine&) {}

Chaine& ErField::GetEditMask(Chaine& out, int length, int decimals, int options) const {
  m_pBuffer->GetSampleText(out, length, decimals, options);
  return out;
}

Chaine& ErField::GetFormattedText(Chaine& out, int length, int decimals, int options) const {
  m_pBuffer->Format(out, length, decimals, options);
  return out;
}
