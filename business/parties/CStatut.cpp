#include "business/parties/CStatut.h"
#include "data/GTableClasses.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"

namespace {

struct Standard {
  int16_t code;
  unsigned text;
};
// In the order they are created.
constexpr Standard kStandards[] = {{CStatut::statutAucun, 4662},
                                   {CStatut::statutClient, 6757},
                                   {CStatut::statutProspect, 6755},
                                   {CStatut::statutInactif, 6756}};

Chaine NomStandard(int16_t code) {
  Chaine text;
  for (const Standard& s : kStandards)
    if (s.code == code) text.LoadString(s.text);
  return text;
}

void ReglagesSociete(int& mode, bool& prospectInactif) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  mode = societe ? societe[CSociete::kModeStatuts] : 0;
  prospectInactif = societe && societe[CSociete::kStatutsProspectInactif];
}

}  // namespace

CStatut::CStatut() : GDataTable(kTableId) {}

bool CStatut::EstStatutStandard() const {
  const auto code = RecordGet<int16_t>(static_cast<const uint8_t*>(GetBuffer()), kCodeStatut);
  return code >= statutAucun && code <= statutInactif;
}

void CStatut::CreerStatutsStandard() {
  // One transaction keeps another workstation from seeing half of them.
  const bool transaction = StartTransaction();
  for (const Standard& s : kStandards) {
    // A status the table has already keeps its name.
    if (GetEqual(0, &s.code, sizeof s.code) >= 0) continue;
    InitBuffer();
    auto* r = static_cast<uint8_t*>(GetBuffer());
    RecordPut<int16_t>(r, kCodeStatut, s.code);
    NomStandard(s.code).CopyToBuffer(reinterpret_cast<char*>(r + kLibelle), kLibelleSize);
    GDataTable::Insert();
  }
  if (transaction) CloseTransaction();
}

long CStatut::DeleteLoop() {
  if (!EWistral::HasRight(parties::kDroitClients)) return -1;
  const long deleted = GDataTable::DeleteLoop();
  if (deleted >= 0) CreerStatutsStandard();
  return deleted;
}

bool CStatut::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (!parties::PeutSupprimer(*this, pos, parties::kDroitClients, nullptr, false)) return false;
  const bool done = GDataTable::DeleteOne(pos);
  if (!done) Unlock();
  return done;
}

std::vector<std::pair<int16_t, Chaine>> CStatut::Liste(int mode, bool prospectInactif, bool tous) {
  std::vector<std::pair<int16_t, Chaine>> items;
  if (mode == 0) return items;
  if (tous) {
    Chaine text;
    text.LoadString(kTexteTous);
    items.emplace_back(0, text);
  }
  if (mode == 1) {
    for (int16_t code : {statutClient, statutProspect, statutInactif}) items.emplace_back(code, NomStandard(code));
    return items;
  }
  items.emplace_back(statutAucun, NomStandard(statutAucun));
  SaveBuffer();
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  for (long pos = GetFirst(0); pos >= 0; pos = GetNext()) {
    const auto* r = static_cast<const uint8_t*>(GetBuffer());
    if (EstStatutStandard()) continue;
    items.emplace_back(RecordGet<int16_t>(r, kCodeStatut), parties::Texte(r, kLibelle, kLibelleSize));
  }
  RestoreBuffer();
  if (prospectInactif)
    for (int16_t code : {statutProspect, statutInactif}) items.emplace_back(code, NomStandard(code));
  return items;
}

void CStatut::Remplir(QComboBox* combo, const std::vector<std::pair<int16_t, Chaine>>& items, int16_t current) {
  for (const auto& [code, text] : items) combo->addItem(ToQString(text), code);
  if (combo->count() == 0) return;
  const int index = combo->findData(current);
  combo->setCurrentIndex(index >= 0 ? index : 0);
}

void CStatut::RemplirComboStatut(QComboBox* combo, bool tous, int16_t current) {
  int mode;
  bool prospectInactif;
  ReglagesSociete(mode, prospectInactif);
  if (combo) Remplir(combo, Liste(mode, prospectInactif, tous), current);
}

void CStatut::RemplirComboStatutFiche(QComboBox* combo, int mode, bool sansStandard, int16_t current) {
  if (!combo) return;
  combo->clear();
  int companyMode;
  bool prospectInactif;
  ReglagesSociete(companyMode, prospectInactif);
  Remplir(combo, Liste(mode, prospectInactif && !sansStandard, false), current);
}

void CStatut::RemplirMenuStatut(QMenu* menu, int16_t current) {
  int mode;
  bool prospectInactif;
  ReglagesSociete(mode, prospectInactif);
  if (!menu) return;
  for (const auto& [code, text] : Liste(mode, prospectInactif, false)) {
    QAction* action = menu->addAction(ToQString(text));
    action->setData(kCommandeBase + code);
    action->setCheckable(true);
    action->setChecked(current != 0 && code == current);
  }
}

TRALON_TABLE_CLASS(CStatut);
