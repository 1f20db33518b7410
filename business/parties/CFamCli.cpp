#include "business/parties/CFamCli.h"
#include "business/parties/CFactPeriode.h"
#include "business/catalogue/CopierPlage.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/catalogue/SupprimerPlage.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"
#include "data/ErField.h"
#include "data/ErFieldComposite.h"
#include "dict/FactPeriode.h"
#include "dict/StatFamCli.h"

namespace {

constexpr int kStatFamCli = dict::StatFamCli::kTableId;
constexpr int kFactPeriodeFamCli = dict::FactPeriode::kTableId, kCleFactPeriodeTiersFamCli = 1;
constexpr uint8_t kGenreFamille = 1;
constexpr int kTypeJournalFamille = 11;
// "National", "U.E.", "International", "Exonération de Taxe".
constexpr unsigned kTypesFamille[] = {5192, 4808, 5193, 5194};

}  // namespace

CFamCli::CFamCli() : GDataTable(kTableId) {}

void CFamCli::InitBuffer() {
  GDataTable::InitBuffer();
  uint8_t* r = Record();
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!r || !societe) return;
  std::memcpy(r + kDefautsSociete, societe + CSociete::kFamCliDefauts, kDefautsSocieteSize);
  r[kModeNoCompte] = societe[CSociete::kModeNoCompteClient];
  parties::Texte(societe, CSociete::kRacineCompteClient, CSociete::kTailleCompte)
      .CopyToBuffer(reinterpret_cast<char*>(r + kRacineCompte), kRacineCompteSize);
  r[kRemiseTTC] = societe[CSociete::kRemiseTTCClient];
}

bool CFamCli::IsInFilter() {
  if (!GDataTable::IsInFilter()) return false;
  if (!m_filtre) return true;
  const Chaine code = parties::Texte(Record(), kCode, kCodeSize);
  const Chaine nom = parties::Texte(Record(), kLibelle, kLibelleSize);
  const FamCliFilter& f = *m_filtre;
  if (f.codeDe[0] && std::strcmp(code.GetString(), f.codeDe) < 0) return false;
  if (f.codeA[0] && std::strcmp(code.GetString(), f.codeA) > 0) return false;
  if (f.nomDe[0] && nom.CompareNoCase(f.nomDe) < 0) return false;
  if (f.nomA[0] && nom.CompareNoCase(f.nomA) > 0) return false;
  return true;
}

long CFamCli::Update(long position) {
  if (!Record()) return -1;
  CJlEnvoiCaisse journal(GetSchema());
  journal.NoteModification(*this, kTypeJournalFamille, parties::Texte(Record(), kCode, kCodeSize), Chaine(),
                           Chaine());
  return GDataTable::Update(position);
}

bool CFamCli::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (!parties::PeutSupprimer(*this, pos, parties::kDroitClients, nullptr, false)) return false;
  char code[kCodeSize];
  parties::CopierCode(code, reinterpret_cast<const char*>(Record() + kCode), kCodeSize);
  char settings[1 + CClient::kCodeSize] = {};
  settings[0] = static_cast<char>(kGenreFamille);
  parties::CopierCode(settings + 1, code, kCodeSize);
  bool ok = IsSupprimable(nullptr, false) && RePos(pos) >= 0 && StartTransaction();
  if (!ok) {
    Unlock();
    return false;
  }
  ok = SupprimerPlage(kStatFamCli, 0, code, kCodeSize) &&
       SupprimerPlage(kFactPeriodeFamCli, kCleFactPeriodeTiersFamCli, settings, sizeof settings) && GDataTable::DeleteOne(pos);
  if (ok && CloseTransaction()) return true;
  AbortTransaction();
  Unlock();
  return false;
}

bool CFamCli::IsSupprimable(QWidget* parent, bool tell) {
  char code[kCodeSize];
  parties::CopierCode(code, reinterpret_cast<const char*>(Record() + kCode), kCodeSize);
  GDataTable clients(CClient::kTableId);
  if (clients.GetEqual(4, code, kCodeSize) < 0) return true;
  if (parent && tell) parties::MontrerRefus(parent, kFamilleUtilisee, code);
  return false;
}

bool CFamCli::OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) {
  const int index = fields.FindField(kVariableCode);
  if (index >= 0) {
    Chaine text;
    fields.GetAt(index).GetFormattedText(text, 0, 0, 0);
    if (text.IsEmpty() || text.GetLength() > kCodeSize - 1) return false;
  }
  return GDataTable::OnImporteFieldsInBuffer(fields, aux, existing);
}

void CFamCli::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  if (!r) return;
  char* t = reinterpret_cast<char*>(r);
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord()) {
    const int tarif = r[kTarif] <= 4 ? r[kTarif] : 0;
    parties::Texte(societe, CSociete::kNomTarif + CSociete::kTailleNomTarif * tarif, CSociete::kTailleNomTarif)
        .CopyToBuffer(t + kLibelleTarif, kLibelleTarifSize);
  }
  Chaine text;
  text.LoadString(kTypesFamille[r[kTypeClient] <= 3 ? r[kTypeClient] : 0]);
  text.CopyToBuffer(t + kLibelleTypeClient, kLibelleTypeClientSize);
}

TRALON_TABLE_CLASS(CFamCli);

long CFamCli::Dupliquer(const Chaine& source, const Chaine& code) {
  return DupliquerFiche(*this, dict::FamCli::Code.offset, dict::FamCli::Code.width, source, code, nullptr, [&] {
    CFactPeriode reglages;
    return reglages.CopierTiers(CFactPeriode::genreFamille, source, code);
  });
}
