#include "business/parties/CObjet.h"
#include "data/GTableClasses.h"

#include <QComboBox>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/PartiesCommon.h"
#include "business/parties/TextesRelation.h"
#include "framework/qt/QtText.h"

namespace {

struct Defaut {
  unsigned texte;
  uint16_t type;
};
constexpr Defaut kDefauts[] = {{5173, relation::actionAppel},      {5174, relation::actionAppel},
                               {5175, relation::actionRendezVous}, {5176, relation::actionRendezVous},
                               {5209, relation::actionRendezVous}, {5210, relation::actionRendezVous},
                               {5211, relation::actionRendezVous}};

}  // namespace

CObjet::CObjet() : GDataTable(kTableId) { CreerObjetsDefaut(); }

long CObjet::Inserer(uint16_t type, const Chaine& libelle) {
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (!r) return -1;  // the table did not open
  RecordPut<uint16_t>(r, kTypeAction, type);
  libelle.CopyToBuffer(reinterpret_cast<char*>(r + kLibelle), kLibelleSize);
  return Insert();
}

void CObjet::CreerObjetsDefaut() {
  if (!GetBuffer() || GetNbTotalDatas(false) > 0) return;
  const bool transaction = StartTransaction();
  for (const Defaut& d : kDefauts) {
    Chaine libelle;
    libelle.LoadString(d.texte);
    std::memset(GetBuffer(), 0, GetSizeBuffer());
    if (Inserer(d.type, libelle) < 0) break;
  }
  if (transaction) CloseTransaction();
}

long CObjet::GetOuCreer(uint16_t type, const Chaine& libelle) {
  if (libelle.IsEmpty()) return -1;
  uint8_t cle[2 + kLibelleSize];
  RecordPut<uint16_t>(cle, 0, type);
  parties::CopierCode(reinterpret_cast<char*>(cle + 2), libelle.GetString(), kLibelleSize);
  const long pos = GetEqual(cleTypeLibelle, cle, sizeof cle);
  if (pos >= 0) return pos;
  InitBuffer();
  return Inserer(type, libelle);
}

void CObjet::RemplirCombo(uint16_t type, QComboBox* combo) {
  if (!combo) return;
  combo->clear();
  if (type != 0) {
    SetKeyRange(cleTypeLibelle, &type, sizeof type, &type, sizeof type);
  } else {
    SetKeyRange(cleLibelle, nullptr, 0, nullptr, 0);
  }
  for (long pos = GetFirst(); pos >= 0; pos = GetNext()) {
    const auto* r = static_cast<const uint8_t*>(GetBuffer());
    combo->addItem(ToQString(parties::Texte(r, kLibelle, kLibelleSize)), RecordGet<uint16_t>(r, kNumObjet));
  }
  SetKeyRange(type != 0 ? cleTypeLibelle : cleLibelle, nullptr, 0, nullptr, 0);
  combo->setCurrentIndex(-1);
}

void CObjet::CalcExtensions() {
  GDataTable::CalcExtensions();
  auto* r = static_cast<uint8_t*>(GetBuffer());
  const auto type = RecordGet<uint16_t>(r, kTypeAction);
  if (type >= relation::actionAppel && type <= relation::actionVente)
    relation::TexteTypeAction(type).CopyToBuffer(reinterpret_cast<char*>(r + kTexteTypeAction),
                                                 kTexteTypeActionSize);
}

long CObjet::Insert() { return parties::InsererNumero16(*this, kNumObjet); }

TRALON_TABLE_CLASS(CObjet);
