#include "business/company/CTextes.h"
#include "data/GTableClasses.h"

#include <cstring>
#include <string>

CTextes::CTextes() : GDataTable(kTableId) { ReadBlobs(true); }

long CTextes::Insert() {
  auto* record = static_cast<uint8_t*>(GetBuffer());
  int32_t id = 0;
  if (record) std::memcpy(&id, record + kId, sizeof id);
  if (record && id == 0) {
    // A table of its own, so that the buffer and the text it holds stay.
    EDataTable ids(kTableId, GetSchema());
    if (ids.GetLast(0) >= 0) std::memcpy(&id, static_cast<const uint8_t*>(ids.GetBuffer()) + kId, sizeof id);
    ++id;
    std::memcpy(record + kId, &id, sizeof id);
  }
  return GDataTable::Insert();
}

long CTextes::FindByTitle(unsigned titleId) {
  Chaine title;
  title.LoadString(titleId);
  char key[kTailleTitre] = {};
  title.CopyToBuffer(key, kTailleTitre, 0);
  return GetEqual(1, key, title.GetLength() < kTailleTitre ? title.GetLength() : kTailleTitre - 1);
}

int32_t CTextes::CreerTexte(unsigned titleId, unsigned textId) {
  InitBuffer();
  auto* record = static_cast<char*>(GetBuffer());
  if (!record) return 0;
  Chaine title;
  title.LoadString(titleId);
  title.CopyToBuffer(record + kTitre, kTailleTitre, 0);
  Chaine text;
  text.LoadString(textId);
  text.PlainTextToRtf();
  if (!SetBlobValue(kVariableTexte, text.GetString(), text.GetLength())) return 0;
  if (Insert() < 0) return 0;
  int32_t id = 0;
  std::memcpy(&id, record + kId, sizeof id);
  return id;
}

void CTextes::CreerTextesParDefaut() {
  if (FindByTitle(kTitrePied) < 0) m_idTextePied = CreerTexte(kTitrePied, kTextePied);
  if (FindByTitle(kTitreAutoLiquidation) < 0)
    m_idTexteAutoLiquidation = CreerTexte(kTitreAutoLiquidation, kTexteAutoLiquidation);
}

int32_t CTextes::GetIdTextePied() {
  if (!m_idTextePied) CreerTextesParDefaut();
  return m_idTextePied;
}

int32_t CTextes::GetIdTexteAutoLiquidation() {
  if (!m_idTexteAutoLiquidation) CreerTextesParDefaut();
  return m_idTexteAutoLiquidation;
}

Chaine CTextes::TexteCourant() {
  std::string rtf;
  if (!GetBlobValue(kVariableTexte, rtf)) return Chaine();
  Chaine text(rtf.data(), static_cast<int>(rtf.size()));
  text.RtfToPlainText();
  return text;
}

Chaine CTextes::GetTexteParTitre(unsigned titleId) { return FindByTitle(titleId) >= 0 ? TexteCourant() : Chaine(); }

Chaine CTextes::GetTexteParId(int32_t id) { return GetEqual(0, &id, sizeof id) >= 0 ? TexteCourant() : Chaine(); }

TRALON_TABLE_CLASS(CTextes);
