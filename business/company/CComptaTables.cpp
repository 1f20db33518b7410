#include "business/company/CComptaTables.h"
#include "dict/CombiGammes.h"
#include "business/catalogue/CopierPlage.h"

#include <cstring>

#include "base/Path.h"
#include "business/catalogue/CGamme.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDossier.h"
#include "data/EAppServices.h"
#include "data/GTableClasses.h"
#include "data/Rounding.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/ESchema.h"

namespace {

int Decimales() { return EAppServices::CurrentDecimals().amounts; }

double ArrondiComptaTables(double value) {
  RoundToDecimals(value, Decimales());
  return value;
}

const uint8_t* Record(const GDataTable& table) { return static_cast<const uint8_t*>(table.GetBuffer()); }

// Takes `table` to the first folder of the schema's search path whose
// database holds it (the linked accounting dossier's last fiscal year);
// the schema's own table without one.
void OuvrirDansDossierComptable(GDataTable& table, int id) {
  ESchema* schema = table.GetSchema();
  DRubricTable* rubric = schema ? schema->GetRubric(id) : nullptr;
  if (!rubric) return;
  for (const Chaine& folder : schema->GetDataPaths()) {
    const Chaine path = CombinePath(folder, ESchema::kDatabaseFile);
    if (!path.FileExists()) continue;
    Chaine why;
    std::unique_ptr<EDbDatabase> database = ESchema::OpenDatabase(folder, false, why);
    if (!database || !database->TableExists(rubric->GetFileName())) continue;
    database.reset();
    if (table.AttachTable(id, path.GetString(), 1, 254, false, false)) return;
  }
}

}  // namespace

CCompte::CCompte() : GDataTable(kTableId, nullptr, 1, 254, false) { OuvrirDansDossierComptable(*this, kTableId); }

const char* CCompte::Numero() const {
  return reinterpret_cast<const char*>(Record(*this)) + dict::Compte::NumeroCompte.offset;
}

bool CCompte::IsInFilter() {
  const uint8_t* record = Record(*this);
  if (RecordGet<int32_t>(record, dict::Compte::ListeJamais.offset) != 0) return false;
  if (const auto* kind = static_cast<const int32_t*>(GetFilter()))
    return RecordGet<int32_t>(record, dict::Compte::TypeCompte.offset) == *kind;
  return true;
}

bool CCompte::IsClasse(int classe) const {
  const uint8_t* record = Record(*this);
  if (classe < 0) return false;
  if (classe < 10) return record[dict::Compte::ChiffreClasse.offset] == '0' + classe;
  if (classe < 100) return RecordGet<int32_t>(record, dict::Compte::GroupeChiffreDeux.offset) == classe;
  if (classe < 1000) return RecordGet<int32_t>(record, dict::Compte::GroupeChiffreTrois.offset) == classe;
  return false;
}

double CCompte::Solde(CFiltreEcritures* filter, bool avant) {
  CEcriture ecritures;
  ecritures.SetFilter(filter, 0);
  ecritures.SetKeyRange(6, Numero(), dict::Compte::NumeroCompte.width, nullptr, 0);
  EDate today;
  today.Today();
  double solde = 0;
  for (long position = ecritures.GetFirst(); position != -1; position = ecritures.GetNext()) {
    const uint8_t* entry = Record(ecritures);
    const EDate date = RecordGet<sDate>(entry, dict::Ecriture::CompareDateJourSolde.offset);
    if ((date < today) != avant) continue;
    solde = ArrondiComptaTables(solde + ArrondiComptaTables(RecordGet<double>(entry, dict::Ecriture::Debit.offset)) -
                    ArrondiComptaTables(RecordGet<double>(entry, dict::Ecriture::Credit.offset)));
  }
  return solde;
}

bool CCompte::AEcrituresNonMarqueesAvant(const sDate& date) {
  CDossier dossier;
  if (dossier.GetFirst() == -1) return false;
  CEcriture ecritures;
  ecritures.SetRangeCompte(Numero(), sDate(1, 1, 1), EDate(date) - 1);
  for (long position = ecritures.GetFirst(); position != -1; position = ecritures.GetNext())
    if (Record(ecritures)[dict::Ecriture::DateRefAvantDate.offset] == 0) return true;
  return false;
}

bool CCompte::EstCompteTiersParticulier() {
  CDossier dossier;
  if (dossier.GetFirst() == -1) return false;
  const char* numero = Numero();
  bool result = dossier.IsCompteDansPlage(numero) || IsClasse5() || numero[0] == '2';
  const uint8_t* settings = Record(dossier);
  if (!result && RecordGet<int32_t>(settings, dict::Dossier::Entier76.offset) == 4) {
    for (const DFieldLayout& root : {dict::Dossier::Texte876, dict::Dossier::Texte844}) {
      const char* text = reinterpret_cast<const char*>(settings) + root.offset;
      const size_t length = strnlen(text, root.width);
      if (std::strncmp(numero, text, length) == 0) result = true;
    }
  }
  return result;
}

CCodejal::CCodejal() : GDataTable(kTableId, nullptr, 1, 254, false) { OuvrirDansDossierComptable(*this, kTableId); }

bool CCodejal::IsInFilter() {
  const auto* type = static_cast<const int32_t*>(GetFilter());
  return !type || RecordGet<int32_t>(Record(*this), dict::Codejal::TypeJournal.offset) == *type;
}

CEcriture::CEcriture() : GDataTable(kTableId, nullptr, 1, 0, false) { OuvrirDansDossierComptable(*this, kTableId); }

void CEcriture::SetRangeCompte(const char* account, const sDate& first, const sDate& last) {
  constexpr int kCompte = dict::Ecriture::NumeroCompte.width;
  uint8_t low[kCompte + 4] = {};
  std::memcpy(low, account, strnlen(account, kCompte));
  uint8_t high[kCompte + 4];
  std::memcpy(high, low, kCompte);
  RecordPut<sDate>(low, kCompte, first);
  RecordPut<sDate>(high, kCompte, last);
  SetKeyRange(1, low, sizeof low, high, sizeof high);
}

bool CEcriture::IsReport() const {
  const uint8_t* entry = Record(*this);
  if (entry[dict::Ecriture::MarqueReport.offset] != 0) return true;
  return std::strncmp(reinterpret_cast<const char*>(entry) + dict::Ecriture::Libelle.offset, kReportANouveau,
                      dict::Ecriture::Libelle.width) == 0;
}

bool CEcriture::IsInFilter() {
  auto* filter = static_cast<CFiltreEcritures*>(GetFilter());
  if (!filter || !filter->compte) return true;
  const uint8_t* entry = Record(*this);
  const uint8_t mark259 = entry[dict::Ecriture::TesteMarqueCasesControle.offset];
  const sDate date = RecordGet<sDate>(entry, dict::Ecriture::DateEcriture.offset);
  const bool marque = entry[dict::Ecriture::DateRefAvantDate.offset] != 0;
  const bool report = IsReport();
  const bool marqueReport = entry[dict::Ecriture::MarqueReport.offset] != 0;
  CCompte& compte = *filter->compte;
  if (filter->vue == CFiltreEcritures::kConsultation) {
    auto* numero = static_cast<uint8_t*>(compte.GetBuffer()) + dict::Compte::NumeroCompte.offset;
    std::memset(numero, 0, dict::Compte::NumeroCompte.width);
    std::memcpy(numero, entry + dict::Ecriture::NumeroCompte.offset, dict::Ecriture::NumeroCompte.width);
  }
  bool shown = true;
  if (date < filter->reference) {
    if (marque)
      shown = false;
    else if (report)
      shown = !compte.AEcrituresNonMarqueesAvant(date);
    else
      filter->avantMontrees = true;
  } else if (marqueReport && filter->avantMontrees && compte.EstCompteTiersParticulier()) {
    shown = false;
  }
  if (shown && filter->vue == CFiltreEcritures::kConsultation) {
    if (filter->seulementMarquees && mark259 == 0) shown = false;
    if (filter->masquerMarquees && mark259 != 0) shown = false;
  }
  return shown;
}

CGrilles::CGrilles() : GDataTable(kTableId, nullptr, 1, 254, false) { OuvrirDansDossierComptable(*this, kTableId); }

bool CGrilles::IsInFilter() {
  const auto* selectors = static_cast<const uint8_t*>(GetFilter());
  if (!selectors) return false;
  const uint8_t* record = Record(*this);
  const DFieldLayout indicators[] = {dict::Grilles::IndicGrille, dict::Grilles::IndicGrille2, dict::Grilles::IndicGrille3};
  for (int i = 0; i < 3; ++i)
    if (selectors[i + 1] == 1 && RecordGet<int32_t>(record, indicators[i].offset) != 0) return true;
  return false;
}

CLigGrilles::CLigGrilles() : GDataTable(kTableId, nullptr, 1, 254, false) { OuvrirDansDossierComptable(*this, kTableId); }

CArbreRepartition::CArbreRepartition() : GDataTable(kTableId) {}

void CArbreRepartition::InitBuffer() {
  GDataTable::InitBuffer();
  auto* record = static_cast<uint8_t*>(GetBuffer());
  if (!record) return;
  RecordPut<int32_t>(record, dict::ArbreRepartition::MasqueGamme.offset, -1);
  RecordPut<int32_t>(record, dict::ArbreRepartition::ModeAffichage.offset, 1);
}

bool CArbreRepartition::DeleteOne(long position) {
  if (RePos(position == -1 ? GetCurrent() : position) == -1) return false;
  const long current = GetCurrent();
  char code[dict::ArbreRepartition::Code.width];
  std::memcpy(code, Record(*this) + dict::ArbreRepartition::Code.offset, sizeof code);
  if (!StartTransaction()) return false;
  CCombiGammes combinaisons;
  combinaisons.SetKeyRange(0, code, sizeof code, nullptr, 0);
  const bool ok = combinaisons.IsError() == 0 && combinaisons.DeleteLoop() >= 0 && GDataTable::DeleteOne(current);
  if (ok) return CloseTransaction();
  AbortTransaction();
  return false;
}

CVentilation::CVentilation() : GDataTable(kTableId, nullptr, -1, 0, true) {}

void CumulerEcritureCompta(TotauxEcritures& t, int mode, const uint8_t* entry) {
  if (mode == 0 || mode == 1) {
    const double sign = mode == 0 ? 1 : -1;
    const int step = mode == 0 ? 1 : -1;
    const double debit = ArrondiComptaTables(RecordGet<double>(entry, dict::Ecriture::Debit.offset));
    const double credit = ArrondiComptaTables(RecordGet<double>(entry, dict::Ecriture::Credit.offset));
    if (debit != 0) {
      t.NbDebit += step;
      t.TotalDebit = ArrondiComptaTables(ArrondiComptaTables(t.TotalDebit) + sign * debit);
    }
    if (credit != 0) {
      t.NbCredit += step;
      t.TotalCredit = ArrondiComptaTables(ArrondiComptaTables(t.TotalCredit) + sign * credit);
    }
  }
  t.Solde = ArrondiComptaTables(t.TotalDebit - t.TotalCredit);
  t.SoldeDebiteur = 0;
  t.SoldeCrediteur = 0;
  if (t.Solde >= 0)
    t.SoldeDebiteur = t.Solde;
  else
    t.SoldeCrediteur = -t.Solde;
  t.NbTotal = t.NbDebit + t.NbCredit;
}

TRALON_TABLE_CLASS(CCompte);
TRALON_TABLE_CLASS(CCodejal);
TRALON_TABLE_CLASS(CEcriture);
TRALON_TABLE_CLASS(CGrilles);
TRALON_TABLE_CLASS(CLigGrilles);
TRALON_TABLE_CLASS(CArbreRepartition);

long CArbreRepartition::Dupliquer(const Chaine& source, const Chaine& code) {
  return DupliquerFiche(*this, dict::ArbreRepartition::Code.offset, dict::ArbreRepartition::Code.width, source, code, nullptr, [&] {
    return CopierPlageCode(dict::CombiGammes::kTableId, dict::CombiGammes::CodeProprietaire.width, source, code);
  });
}
