#include "business/documents/CModeRegl.h"
#include "base/StringText.h"
#include "data/GTableClasses.h"

#include <QComboBox>
#include <cstring>

#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPaiement.h"
#include "business/documents/ReglementsCommon.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"

namespace {

struct NatureTexte {
  uint8_t code;
  unsigned texte;
};
constexpr NatureTexte kNatures[] = {
    {CModeRegl::natCheque, 5206},        {CModeRegl::natLettreChange, 4034},
    {CModeRegl::natPrelevement, 4035},   {CModeRegl::natCarte, 5207},
    {CModeRegl::natEspeces, 5208},       {CModeRegl::natLettrePorteur, 4036},
    {CModeRegl::natLettreCredit, 4037},  {CModeRegl::natContreRemboursement, 4038},
    {CModeRegl::natVirement, 4039},      {CModeRegl::natBilletOrdre, 4046},
    {CModeRegl::natEcart, 5218},         {CModeRegl::natTitreRestaurant, 4195},
    {CModeRegl::natBonAchat, 4197},      {CModeRegl::natAvoir, 4041},
    {CModeRegl::natMouvementCaisse, 4042}, {CModeRegl::natChequeVacances, 7130},
};
constexpr unsigned kTexteMouvementsCaisse = 5907;
constexpr unsigned kRegleNet = 5205, kRegleFinDeMois = 5204, kRegleFinDeDecade = 5203, kRegleFinDeMoisPlusJours = 2770;

struct CodeImport {
  const char* code;
  uint8_t nature;
};
// First match wins.
constexpr CodeImport kCodesImport[] = {
    {"CB", CModeRegl::natCarte},         {"CHQ", CModeRegl::natCheque},
    {"PVT", CModeRegl::natPrelevement},  {"VRT", CModeRegl::natVirement},
    {"CRB", CModeRegl::natContreRemboursement}, {"TRT", CModeRegl::natLettreCredit},
    {"L.C.R", CModeRegl::natLettreCredit}, {"LAP", CModeRegl::natLettrePorteur},
};

void Remplir(QComboBox* combo, const std::vector<std::pair<Chaine, int>>& items) {
  if (!combo) return;
  for (const auto& [texte, code] : items) combo->addItem(ToQString(texte), code);
}

}  // namespace

CModeRegl::CModeRegl() : GDataTable(kTableId) {}

void CModeRegl::InitBuffer() {
  GDataTable::InitBuffer();
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return;
  uint8_t* r = Record();
  if (!r) return;  // the table did not open
  // Copied whole, as the company stores them (zero-ended within the width).
  std::memcpy(r + kCodeImport, societe + kSocieteCodeImport, kTailleCodeImport);
  std::memcpy(r + kDefaut1, societe + kSocieteDefaut1, kTailleDefaut1);
  std::memcpy(r + kDefaut2, societe + kSocieteDefaut2, kTailleDefaut2);
  std::memcpy(r + kDefaut3, societe + kSocieteDefaut3, kTailleDefaut3);
  r[kCodeImport + kTailleCodeImport - 1] = 0;
  r[kDefaut1 + kTailleDefaut1 - 1] = 0;
  r[kDefaut2 + kTailleDefaut2 - 1] = 0;
  r[kDefaut3 + kTailleDefaut3 - 1] = 0;
}

long CModeRegl::Update(long position) {
  CJlEnvoiCaisse journal(GetSchema());
  journal.NoteModification(*this, kJournalModeRegl,
                           Chaine(reinterpret_cast<const char*>(Record() + kCode), kTailleCode, true), Chaine(),
                           Chaine());
  return GDataTable::Update(position);
}

bool CModeRegl::IsInFilter() {
  if (!IsFilter() || GetFilterKind() != 1 || IsCondition()) return true;
  return Record()[kNature] == natEcart;
}

void CModeRegl::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  for (int i = 0; i < kNbEcheances; ++i)
    Reglements::Ecrire(r, kLibelleRegle + kTailleLibelleCalc * i, kTailleLibelleCalc, LibelleRegle(r[kRegleTerme + i]));
  Reglements::Ecrire(r, kLibelleNature, kTailleLibelleCalc, LibelleNature(r[kNature]));
}

bool CModeRegl::OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) {
  const bool result = GDataTable::OnImporteFieldsInBuffer(fields, aux, existing);
  AppliquerCodeImport();
  return result;
}

void CModeRegl::AppliquerCodeImport() {
  uint8_t* r = Record();
  const Chaine code(reinterpret_cast<const char*>(r + kCodeImport), kTailleCodeImport, true);
  for (const CodeImport& c : kCodesImport) {
    if (code == c.code) {
      r[kNature] = c.nature;
      break;
    }
  }
  std::memset(r + kCodeImport, 0, kTailleCodeImport);
  r[kAvecDelai] = RecordGet<int16_t>(r, kDelai) > 0 ? 1 : 0;
}

Chaine CModeRegl::LibelleNature(uint8_t nature) {
  for (const NatureTexte& l : kNatures)
    if (l.code == nature) return Texte(l.texte);
  return Chaine();
}

Chaine CModeRegl::LibelleRegle(uint8_t regle) {
  switch (regle) {
    case regleFinDeMois:
      return Texte(kRegleFinDeMois);
    case regleFinDeDecade:
      return Texte(kRegleFinDeDecade);
    case regleFinDeMoisPlusJours:
      return Texte(kRegleFinDeMoisPlusJours);
    default:
      return Texte(kRegleNet);
  }
}

std::vector<std::pair<Chaine, int>> CModeRegl::ListeNatures(bool ecart, bool billetOrdre, bool especes,
                                                            bool mouvementsCaisse) {
  std::vector<std::pair<Chaine, int>> items;
  auto ajouter = [&items](uint8_t nature) { items.emplace_back(LibelleNature(nature), nature); };
  ajouter(natCheque);
  ajouter(natCarte);
  if (especes) ajouter(natEspeces);
  for (uint8_t n : {natLettreChange, natPrelevement, natLettrePorteur, natLettreCredit, natContreRemboursement,
                    natVirement})
    ajouter(n);
  if (billetOrdre) ajouter(natBilletOrdre);
  ajouter(natTitreRestaurant);
  ajouter(natChequeVacances);
  if (ecart) ajouter(natEcart);
  if (mouvementsCaisse) items.emplace_back(Texte(kTexteMouvementsCaisse), natMouvementCaisse);
  return items;
}

std::vector<std::pair<Chaine, int>> CModeRegl::ListeRegles() {
  std::vector<std::pair<Chaine, int>> items;
  for (uint8_t regle : {regleNet, regleFinDeMois, regleFinDeDecade, regleFinDeMoisPlusJours})
    items.emplace_back(LibelleRegle(regle), regle);
  return items;
}

void CModeRegl::RemplirComboNatures(QComboBox* combo, bool ecart, bool billetOrdre, bool especes,
                                    bool mouvementsCaisse) {
  Remplir(combo, ListeNatures(ecart, billetOrdre, especes, mouvementsCaisse));
}

void CModeRegl::RemplirComboRegles(QComboBox* combo) { Remplir(combo, ListeRegles()); }

bool CModeRegl::PeutSupprimer(QWidget* parent, bool signaler) {
  const Chaine code(reinterpret_cast<const char*>(Record() + kCode), kTailleCode, true);
  if (!CPaiement::UtiliseModeRegl(code)) return true;
  if (parent && signaler) {
    Chaine contenu;
    contenu.FormatId(kPaiementsRattaches, code);
    EAppServices::ShowTaskMessage(parent, Texte(kSuppressionImpossible), EAppServices::kTaskButtonOk, contenu,
                                  EAppServices::kTaskIconError, 0);
  }
  return false;
}

TRALON_TABLE_CLASS(CModeRegl);
