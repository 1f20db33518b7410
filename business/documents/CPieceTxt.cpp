#include "business/documents/CPieceTxt.h"

#include <cstring>

CPieceTxt::CPieceTxt() : EDataTable(kTableId, nullptr) { ReadBlobs(true); }

long CPieceTxt::GetPieceTxt(const uint8_t* identite) { return GetEqual(0, identite, 9); }

std::string CPieceTxt::GetTexte() {
  if (m_texteDonne) return m_texte;
  std::string texte;
  GetBlobValue(kVarTexte, texte);
  return texte;
}

void CPieceTxt::SetTexte(const std::string& texte) {
  m_texte = texte;
  m_texteDonne = true;
}

long CPieceTxt::SavePieceTxt(const uint8_t* identite) {
  SaveBuffer();
  long pos = GetPieceTxt(identite);
  if (pos >= 0 && Lock(pos, true) < 0) pos = -1;
  RestoreBuffer();
  std::memcpy(GetBuffer(), identite, 9);
  // Given after the look-up, whose read releases the values of the buffer.
  if (m_texteDonne) SetBlobValue(kVarTexte, m_texte.data(), m_texte.size());
  m_texteDonne = false;
  const long written = pos >= 0 ? Update(pos) : Insert();
  if (pos >= 0) Unlock();
  return written;
}
