#include "business/company/CTextes.h"
#include "data/GTableClasses.h"

#include <cstring>
#include <string>

#include "business/company/CSociete.h"
#include "data/EAppServices.h"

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

long CTextes::ModifierTextePied(const DemandeTexte& demander) {
  EAppServices* app = EAppServices::Get();
  EDataTable* societe = app ? app->GetSociete() : nullptr;
  if (!societe || !societe->GetBuffer()) return -1;
  auto* company = static_cast<uint8_t*>(societe->GetBuffer());
  int32_t id = 0;
  std::memcpy(&id, company + CSociete::kIdTextePied, sizeof id);
  long position = id ? GetEqual(0, &id, sizeof id) : -1;
  std::string rtf;
  if (position >= 0) GetBlobValue(kVariableTexte, rtf);
  Chaine texte;
  if (!demander || !demander(Chaine(rtf.data(), static_cast<int>(rtf.size())), texte)) return -1;
  if (position >= 0) {
    // Read again: the dialog left time for another workstation.
    if (GetEqual(0, &id, sizeof id) < 0) position = -1;
  }
  if (position >= 0) {
    if (!SetBlobValue(kVariableTexte, texte.GetString(), static_cast<size_t>(texte.GetLength()))) return -1;
    return Update(position);
  }
  // A new text and its id in the company record go in together.
  const long positionSociete = societe->GetEqual(0, &CSociete::kNumero, sizeof CSociete::kNumero);
  if (positionSociete < 0 || societe->Lock(positionSociete, true) < 0) return -1;
  company = static_cast<uint8_t*>(societe->GetBuffer());
  InitBuffer();
  Chaine titre;
  titre.LoadString(kTitrePied);
  titre.CopyToBuffer(static_cast<char*>(GetBuffer()) + kTitre, kTailleTitre, 0);
  if (!StartTransaction()) {
    societe->Unlock();
    return -1;
  }
  long result = SetBlobValue(kVariableTexte, texte.GetString(), static_cast<size_t>(texte.GetLength())) ? Insert() : -1;
  if (result >= 0) {
    std::memcpy(&id, static_cast<const uint8_t*>(GetBuffer()) + kId, sizeof id);
    std::memcpy(company + CSociete::kIdTextePied, &id, sizeof id);
    if (societe->Update(positionSociete) < 0) result = -1;
  }
  if (result >= 0 && !CloseTransaction()) result = -1;
  if (result < 0) {
    AbortTransaction();
    // The company record as stored.
    societe->GetEqual(0, &CSociete::kNumero, sizeof CSociete::kNumero);
  }
  societe->Unlock();
  return result;
}

TRALON_TABLE_CLASS(CTextes);
