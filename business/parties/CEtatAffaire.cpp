#include "business/parties/CEtatAffaire.h"
#include "data/GTableClasses.h"

#include <QComboBox>
#include <QVariant>
#include <QWidget>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/PartiesCommon.h"
#include "framework/qt/QtText.h"

CEtatAffaire::CEtatAffaire() : GDataTable(kTableId) {}

void CEtatAffaire::CreerEtatsDefaut() {
  if (GetNbTotalDatas(false) > 0) return;
  const bool transaction = StartTransaction();
  for (unsigned texte : {4870u, 4872u, 4871u}) {
    Chaine libelle;
    libelle.LoadString(texte);
    std::memset(GetBuffer(), 0, GetSizeBuffer());
    libelle.CopyToBuffer(static_cast<char*>(GetBuffer()) + kLibelle, kLibelleSize);
    if (Insert() < 0) break;
  }
  if (transaction) CloseTransaction();
}

long CEtatAffaire::GetOuCreer(const Chaine& libelle) {
  char cle[kLibelleSize];
  parties::CopierCode(cle, libelle.GetString(), kLibelleSize);
  const long pos = GetEqual(cleLibelle, cle, kLibelleSize);
  if (pos >= 0) return pos;
  std::memset(GetBuffer(), 0, GetSizeBuffer());
  std::memcpy(static_cast<char*>(GetBuffer()) + kLibelle, cle, kLibelleSize);
  return Insert();
}

Chaine CEtatAffaire::TexteEtat(uint16_t numero) {
  if (numero != 0 && GetEqual(cleNumero, &numero, sizeof numero) >= 0)
    return parties::Texte(static_cast<const uint8_t*>(GetBuffer()), kLibelle, kLibelleSize);
  Chaine aucun;
  aucun.LoadString(kTexteAucun);
  return aucun;
}

void CEtatAffaire::AfficherEtat(QWidget* fenetre, uint16_t numero) {
  if (fenetre) fenetre->setProperty("text", ToQString(TexteEtat(numero)));
}

void CEtatAffaire::RemplirCombo(QComboBox* combo) {
  if (!combo) return;
  combo->clear();
  Chaine aucun;
  aucun.LoadString(kTexteAucun);
  combo->addItem(ToQString(aucun), 0);
  combo->setCurrentIndex(0);
  SetKeyRange(cleLibelle, nullptr, 0, nullptr, 0);
  for (long pos = GetFirst(cleLibelle); pos >= 0; pos = GetNext()) {
    const auto* r = static_cast<const uint8_t*>(GetBuffer());
    combo->addItem(ToQString(parties::Texte(r, kLibelle, kLibelleSize)), RecordGet<uint16_t>(r, kNumEtat));
  }
}

long CEtatAffaire::Insert() { return parties::InsererNumero16(*this, kNumEtat); }

TRALON_TABLE_CLASS(CEtatAffaire);
