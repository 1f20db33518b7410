#include "business/company/CHistoTransfertsCompta.h"

#include <cstring>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/GTableClasses.h"
#include "data/Rounding.h"
#include "framework/orvasse/EDate.h"

namespace {

// Ends the transaction that `table` opened: committed when `ok`.
bool EndTransaction(GDataTable& table, bool ok) {
  if (ok) return table.CloseTransaction();
  table.AbortTransaction();
  return false;
}

// The register program keeps neither the till options (tickets, till
// payments and movements), nor the centralisations, nor the text option.
void OterOptionsCaisse(uint8_t* record) {
  if (!EAppServices::Get() || !EAppServices::Get()->IsFrontOffice()) return;
  for (const int offset : {dict::HistoTransfertsCompta::TicketCaisse.offset,
                           dict::HistoTransfertsCompta::PaiementsCaisse.offset,
                           dict::HistoTransfertsCompta::MvtCaisse.offset,
                           dict::HistoTransfertsCompta::CentralisationCaisse.offset,
                           dict::HistoTransfertsCompta::CentralisationVtesComptoir.offset,
                           dict::HistoTransfertsCompta::CentralisationReglements.offset})
    record[offset] = 0;
  std::memset(record + CHistoTransfertsCompta::kTexte, 0, CHistoTransfertsCompta::kTailleTexte);
}

}  // namespace

CHistoTransfertsCompta::CHistoTransfertsCompta() : GDataTable(kTableId) {}

CHistoTransfertsCompta::CHistoTransfertsCompta(const uint8_t* record) : GDataTable(kTableId) {
  if (!GetBuffer()) return;
  std::memcpy(GetBuffer(), record, GetSizeBuffer());
  OterOptionsCaisse(static_cast<uint8_t*>(GetBuffer()));
}

int32_t CHistoTransfertsCompta::GetIdTransfert() const {
  return RecordGet<int32_t>(static_cast<const uint8_t*>(GetBuffer()), kIdTransfert);
}

long CHistoTransfertsCompta::NoteTransfert(const Options& options) {
  if (!IsHistorise() || !GetBuffer()) return -1;
  auto* record = static_cast<uint8_t*>(GetBuffer());
  std::memset(record, 0, GetSizeBuffer());
  EDate today;
  today.Today();
  RecordPut<EDate>(record, dict::HistoTransfertsCompta::DateRun.offset, today);
  RecordPut<sDate>(record, dict::HistoTransfertsCompta::DateDebTransfert.offset, options.debut);
  RecordPut<sDate>(record, dict::HistoTransfertsCompta::DateFinTransfert.offset, options.fin);
  std::memcpy(record + kOptions, options.options, kNbOptions);
  RecordPut<int32_t>(record, dict::HistoTransfertsCompta::TypeTransfert.offset, options.type);
  std::memcpy(record + kOptions2, options.options2, kNbOptions2);
  const bool texteVoulu = record[dict::HistoTransfertsCompta::CentralisationCaisse.offset] != 0 ||
                          record[dict::HistoTransfertsCompta::CentralisationVtesComptoir.offset] != 0;
  if (options.texte[0] != '\0' && texteVoulu) RecordPutText(record, kTexte, kTailleTexte, options.texte);
  OterOptionsCaisse(record);
  return Insert();
}

bool CHistoTransfertsCompta::DeleteOne(long position) {
  if (!IsHistorise()) return true;
  if (position != -1 && RePos(position) == -1) return false;
  const int32_t id = GetIdTransfert();
  const long current = GetCurrent();
  if (!StartTransaction()) return false;
  bool ok = GDataTable::DeleteOne(current);
  CEcrituresCompta ecritures;
  CAnalytiquesCompta analytiques;
  CEcheancesCompta echeances;
  CReglementsCompta reglements;
  ecritures.SetRangeTransfert(id);
  analytiques.SetRangeTransfert(id);
  echeances.SetRangeTransfert(id);
  reglements.SetRangeTransfert(id);
  for (GDataTable* links : {static_cast<GDataTable*>(&ecritures), static_cast<GDataTable*>(&analytiques),
                            static_cast<GDataTable*>(&echeances), static_cast<GDataTable*>(&reglements)})
    ok = ok && links->IsError() == 0 && links->DeleteLoop() >= 0;
  return EndTransaction(*this, ok);
}

template <int Id, int Key, int Header>
long CLienTransfertCompta<Id, Key, Header>::AjouterLien(const void* record, int size, CHistoTransfertsCompta& histo,
                                                       int32_t id) {
  if (!histo.IsHistorise() || !GetBuffer()) return -1;
  uint8_t* buffer = Record();
  // The record may be this table's own buffer (the accumulated entry).
  std::memmove(buffer + Header, record, size);
  std::memset(buffer, 0, Header);
  RecordPut<int32_t>(buffer, Header - 4, histo.GetIdTransfert());
  if (Header >= 8) RecordPut<int32_t>(buffer, 0, id);
  return Insert();
}

template <int Id, int Key, int Header>
long CLienTransfertCompta<Id, Key, Header>::ModifierLien(long position, const void* record, int size) {
  if (position == -1 || !GetBuffer()) return -1;
  std::vector<uint8_t> copy(static_cast<const uint8_t*>(record), static_cast<const uint8_t*>(record) + size);
  if (RePos(position) == -1) return -1;
  std::memcpy(Record() + Header, copy.data(), size);
  return Update(position);
}

long CEcrituresCompta::Find(CHistoTransfertsCompta& histo, const uint8_t* key) {
  uint8_t bounds[4 + entree_compta::kTailleCle];
  RecordPut<int32_t>(bounds, 0, histo.GetIdTransfert());
  std::memcpy(bounds + 4, key, entree_compta::kTailleCle);
  SetKeyRange(2, bounds, sizeof bounds, nullptr, 0);
  const char* currency = reinterpret_cast<const char*>(key) + entree_compta::kDeviseDansCle;
  for (long position = GetFirst(); position != -1; position = GetNext())
    if (std::strncmp(reinterpret_cast<const char*>(Entree()) + entree_compta::kDevise, currency,
                     entree_compta::kTailleDevise) == 0)
      return position;
  return -1;
}

long CEcrituresCompta::Ajouter(const uint8_t* entry, CHistoTransfertsCompta& histo) {
  // The id is left 0 for the engine to give.
  return AjouterLien(entry, entree_compta::kTaille, histo);
}

long CEcrituresCompta::Ajouter(const uint8_t* entry, CHistoTransfertsCompta& histo, int32_t id) {
  return AjouterLien(entry, entree_compta::kTaille, histo, id);
}

int32_t CEcrituresCompta::DernierId() {
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  if (GetLast(0) == -1) return GetNbDatas(true) == 0 ? 0 : -1;
  const int32_t id = RecordGet<int32_t>(Record(), dict::EcrituresCompta::ID.offset);
  return id < 0 ? 0 : id;
}

long CEcrituresCompta::Modifier(long position, const uint8_t* entry, CHistoTransfertsCompta& histo) {
  if (!histo.IsHistorise()) return -1;
  return ModifierLien(position, entry, entree_compta::kTaille);
}

long CAnalytiquesCompta::Find(CHistoTransfertsCompta& histo, const uint8_t* record) {
  uint8_t bounds[4 + kTailleCle];
  RecordPut<int32_t>(bounds, 0, histo.GetIdTransfert());
  std::memcpy(bounds + 4, record, kTailleCle);
  SetKeyRange(1, bounds, sizeof bounds, nullptr, 0);
  return GetFirst();
}

long CAnalytiquesCompta::Modifier(long position, const uint8_t* record, CHistoTransfertsCompta& histo) {
  if (!histo.IsHistorise()) return -1;
  return ModifierLien(position, record, kTaille);
}

// The merge.

namespace {

// The mark of an accumulated label that lines of other labels joined.
constexpr char kSuiteLibelle[] = "(...)";

// The accumulated label becomes its first characters and the mark when the
// new line's label differs from it (without case) and it has no mark yet.
void AbregerLibelle(uint8_t* cumul, const uint8_t* nouvelle) {
  using namespace entree_compta;
  const Chaine libelle(reinterpret_cast<const char*>(cumul + kLibelle), kTailleLibelle, true);
  const Chaine autre(reinterpret_cast<const char*>(nouvelle + kLibelle), kTailleLibelle, true);
  const int marque = static_cast<int>(sizeof kSuiteLibelle) - 1;
  if (libelle.EqualsNoCase(autre) || libelle.Right(marque) == kSuiteLibelle) return;
  const Chaine abrege = libelle.Left(kTailleLibelle - 1 - marque) + kSuiteLibelle;
  RecordPutText(cumul, kLibelle, kTailleLibelle, abrege.GetString());
}

}  // namespace

void AlgoTraitementEcriture::SetParam(IParamAlgoModif* param) { m_param = static_cast<CParamTraitementEcriture*>(param); }

long AlgoTraitementEcriture::LockEcriture() { return m_param->table->Lock(m_param->position, true); }

long AlgoTraitementEcriture::UpdateEcriture() { return m_param->table->Update(m_param->position); }

bool AlgoTraitementEcriture::DeleteEcriture() { return m_param->table->DeleteOne(m_param->position); }

int AlgoTraitementEcriture::Execute() {
  using namespace entree_compta;
  CParamTraitementEcriture& p = *m_param;
  const double debitNouveau = RecordGet<double>(p.nouvelle, kDebit);
  const double creditNouveau = RecordGet<double>(p.nouvelle, kCredit);
  if (debitNouveau == 0 && creditNouveau == 0) return static_cast<int>(p.position);
  long written;
  if (p.position == -1 || p.sansCumul ||
      std::strncmp(reinterpret_cast<const char*>(p.nouvelle) + kDevise, reinterpret_cast<const char*>(p.cumul) + kDevise,
                   kTailleDevise) != 0) {
    std::memmove(p.cumul, p.nouvelle, kTaille);
    written = InsertEcriture();
  } else {
    if (LockEcriture() == -1) return -1;
    const int decimals = EAppServices::CurrentDecimals().amounts;
    double debit = RecordGet<double>(p.cumul, kDebit);
    double credit = RecordGet<double>(p.cumul, kCredit);
    double debitAjoute = debitNouveau;
    double creditAjoute = creditNouveau;
    for (double* value : {&debit, &credit, &debitAjoute, &creditAjoute}) RoundToDecimals(*value, decimals);
    debit += debitAjoute;
    credit += creditAjoute;
    RoundToDecimals(debit, decimals);
    RoundToDecimals(credit, decimals);
    if (debit != 0 && credit != 0) {
      if (credit > debit) {
        credit -= debit;
        debit = 0;
      } else {
        debit -= credit;
        credit = 0;
      }
      RoundToDecimals(debit, decimals);
      RoundToDecimals(credit, decimals);
    }
    RecordPut<double>(p.cumul, kDebit, debit);
    RecordPut<double>(p.cumul, kCredit, credit);
    for (int quantity : {kQuantite, kQuantite2})
      RecordPut<double>(p.cumul, quantity, RecordGet<double>(p.cumul, quantity) + RecordGet<double>(p.nouvelle, quantity));
    if (p.garderLibelle)
      AbregerLibelle(p.cumul, p.nouvelle);
    else
      std::memcpy(p.cumul + kLibelle, p.nouvelle + kLibelle, kTailleLibelle);
    if (debit == 0 && credit == 0) {
      // The record is gone: the next line of the account starts a new one.
      const bool deleted = DeleteEcriture();
      p.table->Unlock();
      if (deleted) p.position = -1;
      return -1;
    }
    written = UpdateEcriture();
    p.table->Unlock();
  }
  p.position = written;
  return static_cast<int>(written);
}

void AlgoTraitementEcritureHistorisee::SetParam(IParamAlgoModif* param) {
  AlgoTraitementEcriture::SetParam(param);
  m_histoParam = static_cast<CParamTraitementEcritureHistorisee*>(param);
}

long AlgoTraitementEcritureHistorisee::UpdateEcriture() {
  return m_histoParam->ecritures->Modifier(m_histoParam->position, m_histoParam->cumul, *m_histoParam->histo);
}

long AlgoTraitementEcritureHistorisee::InsertEcriture() {
  return m_histoParam->ecritures->Ajouter(m_histoParam->cumul, *m_histoParam->histo);
}

long AlgoTraitementEcritureNormal::InsertEcriture() {
  auto& p = static_cast<CParamTraitementEcritureNormal&>(*m_param);
  RecordPut<int32_t>(static_cast<uint8_t*>(p.table->GetBuffer()), dict::Transfert::ID.offset, 0);
  const long position = p.table->Insert();
  if (position != -1) ++p.compteur;
  return position;
}

bool AlgoTraitementEcritureNormal::DeleteEcriture() {
  auto& p = static_cast<CParamTraitementEcritureNormal&>(*m_param);
  if (!AlgoTraitementEcriture::DeleteEcriture()) return false;
  --p.compteur;
  return true;
}

// The re-transfer.

namespace {

// Copies every link record of the range into `work`: the work record
// cleared, then `size` bytes of the link at `to`. One transaction; the
// records inserted, -1 when one could not be.
template <class Links>
long Recharger(Links& links, GDataTable& work, int size, int to, bool withId) {
  if (links.IsError() != 0 || work.IsError() != 0 || !work.StartTransaction()) return -1;
  long count = 0;
  bool ok = true;
  auto* record = static_cast<uint8_t*>(work.GetBuffer());
  for (long position = links.GetFirst(); ok && position != -1; position = links.GetNext()) {
    std::memset(record, 0, work.GetSizeBuffer());
    if (withId) RecordPut<int32_t>(record, 0, 0);
    std::memcpy(record + to, static_cast<const uint8_t*>(links.GetBuffer()) + Links::kEntete, size);
    ok = work.Insert() != -1;
    count += ok;
  }
  return EndTransaction(work, ok) ? count : -1;
}

}  // namespace

void CTransfertRizoreZvecRetransfert::SetParam(IParamAlgoModif* param) {
  m_param = static_cast<CParamTransfertRizoreZvecRetransfert*>(param);
}

int CTransfertRizoreZvecRetransfert::Execute() {
  const int32_t id = m_param->histo->GetIdTransfert();
  CEcrituresCompta ecritures;
  CEcheancesCompta echeances;
  CReglementsCompta reglements;
  CAnalytiquesCompta analytiques;
  ecritures.SetRangeTransfert(id);
  echeances.SetRangeTransfert(id);
  reglements.SetRangeTransfert(id);
  analytiques.SetRangeTransfert(id);
  const long entries = Recharger(ecritures, *m_param->ecritures, entree_compta::kTaille, CTransfert::kEntree, true);
  if (entries < 0 || Recharger(echeances, *m_param->echeances, CEcheancesCompta::kTaille, 0, false) < 0 ||
      Recharger(reglements, *m_param->reglements, CReglementsCompta::kTaille, 0, false) < 0 ||
      Recharger(analytiques, *m_param->analytiques, CAnalytiquesCompta::kTaille, 0, false) < 0)
    return -1;
  return static_cast<int>(entries);
}

template class CLienTransfertCompta<dict::EcrituresCompta::kTableId, 1, dict::EcrituresCompta::LigneEntree.offset>;
template class CLienTransfertCompta<dict::EcheancesCompta::kTableId, 0, dict::EcheancesCompta::DateEchTransfert.offset>;
template class CLienTransfertCompta<dict::ReglementsCompta::kTableId, 0, dict::ReglementsCompta::ReglTransfert.offset>;
template class CLienTransfertCompta<dict::AnalytiquesCompta::kTableId, 0,
                                    dict::AnalytiquesCompta::LigneAnalytiqueTransfert.offset>;

TRALON_TABLE_CLASS(CHistoTransfertsCompta);
