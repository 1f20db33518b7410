#include "business/parties/CClient.h"
#include "base/StringText.h"
#include "data/GTableClasses.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <cstring>
#include <vector>

#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/SupprimerPlage.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CContacts.h"
#include "business/parties/CHistReportCFClient.h"
#include "business/parties/CStrat.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "data/TextHelpers.h"
#include "dict/Client.h"
#include "dict/FPeriode.h"
#include "dict/FactPeriode.h"
#include "dict/HistAction.h"
#include "dict/HistReportCFClient.h"
#include "dict/Images.h"
#include "dict/Ligne.h"
#include "dict/Memos.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "dict/StatCli.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"

namespace {

// Tables that hang on a customer, with the key that begins with its code.
constexpr int kLignes = dict::Ligne::kTableId, kCleLigneTiers = 2;            // code, type
constexpr int kPieces = dict::Piece::kTableId, kClePieceTiers = 2;            // type, code
constexpr int kPaiements = dict::Paiement::kTableId, kClePaiementTiers = 2;      // origin, code
constexpr int kHistAction = dict::HistAction::kTableId;
constexpr int kStatCli = dict::StatCli::kTableId;
constexpr int kMemos = dict::Memos::kTableId, kMemoCodeSize = dict::Memos::CodeProprietaire.width;  // code, int32 kind
constexpr int kImages = dict::Images::kTableId, kImageCodeSize = dict::Images::Code.width;          // code, byte kind
constexpr int kHistReport = dict::HistReportCFClient::kTableId;
constexpr int kFPeriode = dict::FPeriode::kTableId;
constexpr int kFactPeriode = dict::FactPeriode::kTableId, kCleFactPeriodeTiers = 1;  // kind, code
constexpr uint8_t kTypesVente[] = {20, 21, 22, 23, 24};

constexpr unsigned kTypesClient[] = {5192, 4808, 5193, 5194, 7445, 7443, 7444};
constexpr unsigned kSolvabilites[] = {5195, 5196, 5197, 5198, 5199};
constexpr unsigned kModesEnvoi[] = {4877, 4878, 4995};

bool Vide(const char* bound) { return bound[0] == 0; }

// Outside [from, to] by the comparison given.
template <typename Cmp>
bool Hors(const char* value, const char* from, const char* to, Cmp cmp) {
  return (!Vide(from) && cmp(value, from) < 0) || (!Vide(to) && cmp(value, to) > 0);
}

int SansCasse(const char* a, const char* b) { return Chaine(a).CompareNoCase(b); }
int ParOctets(const char* a, const char* b) { return std::strcmp(a, b); }

}  // namespace

CClient::CClient() : GDataTable(kTableId), m_contacts(std::make_unique<CContacts>()) {}

CClient::~CClient() = default;

EDate CClient::GetAujourdhui() const {
  EDate today;
  today.Today();
  return today;
}

void CClient::LibererContacts() { m_contacts.reset(); }

void CClient::InitBuffer() {
  GDataTable::InitBuffer();
  uint8_t* r = Record();
  if (!r) return;
  RecordPut<int16_t>(r, kNbExemplaires, 1);
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord()) {
    const auto pays = RecordGet<int16_t>(societe, CSociete::kPaysSociete);
    RecordPut<int16_t>(r, kPaysFacturation, pays);
    RecordPut<int16_t>(r, kPaysLivraison, pays);
    std::memcpy(r + kCodeDevise, societe + CSociete::kCodeDevise, kCodeDeviseSize);
    r[kCodeDevise + kCodeDeviseSize - 1] = 0;
    r[kRemiseTTC] = societe[CSociete::kRemiseTTCClient];
  }
}

// --- writes ---------------------------------------------------------------

long CClient::Insert() {
  uint8_t* r = Record();
  if (!r) return -1;
  RecordPut(r, kDateCreation, GetAujourdhui());
  if (RecordGet<int16_t>(r, kStatut) == 0) RecordPut<int16_t>(r, kStatut, kStatutProspect);
  RecordPut<int16_t>(r, kStatutInitial, kStatutProspect);
  // The addresses and contacts are the customer's side records: a failed
  // one does not stop the customer's own write.
  if (m_gererAdresses && m_contacts) CAdresses::AssurerAdressesTiers(r, CAdresses::tiersClient, *m_contacts);
  static const uint8_t kSansReports[kCAAnneePrecedente] = {};
  if (!ReportsDifferents(r, kSansReports)) return GDataTable::Insert();
  // A customer born with carry-forwards has them recorded with it.
  if (!StartTransaction()) return -1;
  const long pos = GDataTable::Insert();
  const bool ok = pos >= 0 && CHistReportCFClient().Journaliser(Record()) >= 0;
  return FinTransaction(*this, ok) ? pos : -1;
}

long CClient::Update(long position) {
  uint8_t* r = Record();
  if (!r) return -1;
  // One journal for every update of this table: a run over many customers
  // opens it once.
  if (!m_journal) m_journal = std::make_unique<CJlEnvoiCaisse>(GetSchema());
  m_journal->NoteModification(*this, CJlEnvoiCaisse::typeClient, parties::Texte(r, kCode, kCodeSize), Chaine(),
                              Chaine());
  if (m_gererAdresses) {
    SaveBuffer();
    CAdresses::MajAdressesTiers(r, CAdresses::tiersClient);
    RestoreBuffer();
  }
  const long pos = position < 0 ? GetCurrent() : position;
  bool journaliser = false;
  if (m_suivreReports && pos >= 0) {
    const std::vector<uint8_t> nouveau(r, r + GetSizeBuffer());
    SaveBuffer();
    journaliser = RePos(pos) >= 0 && ReportsDifferents(Record(), nouveau.data());
    RestoreBuffer();
  }
  if (!journaliser) return GDataTable::Update(position);
  // The new carry-forwards and their record, together.
  if (!StartTransaction()) return -1;
  const long written = GDataTable::Update(position);
  const bool ok = written >= 0 && CHistReportCFClient().Journaliser(Record()) >= 0;
  return FinTransaction(*this, ok) ? written : -1;
}

bool CClient::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (!parties::PeutSupprimer(*this, pos, parties::kDroitClients, nullptr, false)) return false;
  bool ok = IsSupprimable(nullptr, false);
  ok = ok && RePos(pos) >= 0;
  char code[kCodeSize];
  parties::CopierCode(code, reinterpret_cast<const char*>(Record() + kCode), kCodeSize);
  ok = ok && StartTransaction();
  if (!ok) {
    Unlock();
    return false;
  }
  const bool caisse = EAppServices::Get() && EAppServices::Get()->IsFrontOffice();
  char memo[kMemoCodeSize + 4] = {};
  parties::CopierCode(memo, code, kMemoCodeSize);
  char image[kImageCodeSize + 1] = {};
  parties::CopierCode(image, code, kImageCodeSize);
  char facturation[1 + kCodeSize] = {};
  parties::CopierCode(facturation + 1, code, kCodeSize);
  ok = SupprimerPlage(kStatCli, 0, code, kCodeSize) && SupprimerPlage(kMemos, 0, memo, sizeof memo) &&
       SupprimerPlage(kImages, 0, image, sizeof image) && SupprimerPlage(kHistReport, 0, code, kCodeSize) &&
       (caisse || SupprimerPlage(kFPeriode, 0, code, kCodeSize));
  ok = ok && CAdresses::SupprimerContactsAdresses(m_contacts.get(), CAdresses::tiersClient, code);
  ok = ok && SupprimerPlage(kFactPeriode, kCleFactPeriodeTiers, facturation, sizeof facturation);
  ok = ok && GDataTable::DeleteOne(pos);
  if (ok && CloseTransaction()) return true;
  AbortTransaction();
  Unlock();
  return false;
}

bool CClient::IsSupprimable(QWidget* parent, bool tell) {
  char code[kCodeSize];
  parties::CopierCode(code, reinterpret_cast<const char*>(Record() + kCode), kCodeSize);
  unsigned refus = 0;
  {
    GDataTable lignes(kLignes);
    char key[kCodeSize + 1];
    std::memcpy(key, code, kCodeSize);
    for (uint8_t type : kTypesVente) {
      key[kCodeSize] = static_cast<char>(type);
      if (!refus && lignes.GetEqual(kCleLigneTiers, key, sizeof key) >= 0) refus = kClientRattachePieces;
    }
  }
  if (!refus) {
    GDataTable pieces(kPieces);
    char key[1 + kCodeSize];
    std::memcpy(key + 1, code, kCodeSize);
    for (uint8_t type : kTypesVente) {
      key[0] = static_cast<char>(type);
      if (!refus && pieces.GetEqual(kClePieceTiers, key, sizeof key) >= 0) refus = kClientRattachePieces;
    }
  }
  if (!refus) {
    GDataTable paiements(kPaiements);
    char key[1 + kCodeSize] = {};
    std::memcpy(key + 1, code, kCodeSize);
    if (paiements.GetEqual(kClePaiementTiers, key, sizeof key) >= 0) refus = kClientRattachePieces;
  }
  if (!refus && !(EAppServices::Get() && EAppServices::Get()->IsFrontOffice())) {
    GDataTable actions(kHistAction);
    if (actions.GetEqual(0, code, kCodeSize) >= 0) refus = kClientRattacheActions;
  }
  if (!refus) return true;
  if (parent && tell) parties::MontrerRefus(parent, refus, code);
  return false;
}

bool CClient::IsInFilter() {
  if (!GDataTable::IsInFilter()) return false;
  const char* r = reinterpret_cast<const char*>(Record());
  if (m_filtre) {
    const ClientFilter& f = *m_filtre;
    const uint8_t* societe = EAppServices::CurrentSocieteRecord();
    if (societe && societe[CSociete::kModeStatuts] && f.statut != 0 &&
        RecordGet<int16_t>(Record(), kStatut) != f.statut)
      return false;
    const Chaine code = parties::Texte(Record(), kCode, kCodeSize);
    const Chaine nom = parties::Texte(Record(), kNom, kNomSize);
    const Chaine cp = parties::Texte(Record(), kCPFacturation, kCPSize);
    const Chaine rep = parties::Texte(Record(), kCodeRepresentant, kCodeRepresentantSize);
    const Chaine famille = parties::Texte(Record(), kCodeFamille, kCodeFamilleSize);
    return !Hors(code.GetString(), f.codeDe, f.codeA, SansCasse) && !Hors(nom.GetString(), f.nomDe, f.nomA, SansCasse) &&
           !Hors(cp.GetString(), f.cpDe, f.cpA, ParOctets) &&
           !Hors(rep.GetString(), f.representantDe, f.representantA, SansCasse) &&
           !Hors(famille.GetString(), f.familleDe, f.familleA, ParOctets);
  }
  // Mode 2: the marked customers (value set) or the others.
  if (GetFilterKind() == 2) return (r[kMarque] != 0) == (GetFilter() != nullptr);
  if (GetFilterKind() == kFiltreEnCompte) return HasTicketOuvert(r + kCode);
  return true;
}

bool CClient::HasTicketOuvert(const char* code) {
  // Key 2 of the documents: {type, customer code}.
  uint8_t cle[1 + kCodeSize] = {};
  cle[0] = 24;
  std::memcpy(cle + 1, code, strnlen(code, kCodeSize - 1));
  CPiece pieces;
  pieces.SetKeyRange(2, cle, sizeof cle, cle, sizeof cle);
  for (long pos = pieces.GetFirst(2); pos >= 0; pos = pieces.GetNext())
    if (CPiece::IsTicketOuvert(static_cast<const uint8_t*>(pieces.GetBuffer()))) return true;
  return false;
}

// --- derived fields -------------------------------------------------------

Chaine CClient::GetLibelleTypeClient(int code) { return Texte(kTypesClient[code >= 1 && code <= 6 ? code : 0]); }

bool CClient::IsIBANFrancais(int i) const {
  if (i < 0 || i >= kNbComptesBancaires || !Record()) return false;
  return parties::IsIBANFrancais(RecordGet<EIBAN>(Record(), kIBAN + kCompteBancaireSize * i));
}

void CClient::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  if (!r) return;
  char* t = reinterpret_cast<char*>(r);
  if (r[kRemiseTTC]) RecordPut<double>(r, kRemiseSupp, 0);
  for (int i = 0; i < kNbComptesBancaires; ++i) {
    if (IsIBANFrancais(i)) {
      char* rib = t + kRibSize * i;
      parties::CopierRIB(RecordGet<EIBAN>(r, kIBAN + kCompteBancaireSize * i), rib + dict::Client::RibBanque.offset,
                         rib + dict::Client::RibGuichet.offset, rib + dict::Client::RibCompte.offset,
                         rib + dict::Client::RibCle.offset);
    }
    const auto bic = RecordGet<EBIC>(r, kBIC + kCompteBancaireSize * i);
    const Chaine bicText = bic.GetText();
    if (!bicText.IsEmpty()) bicText.CopyToBuffer(t + kTexteBIC + kTexteBICSize * i, kTexteBICSize);
  }
  RecordPut<int32_t>(r, kEfface, 0);
  r[kEfface2] = 0;
  // The next birthday: this year's unless it has passed.
  const auto jour = RecordGet<int16_t>(r, kJourAnniversaire);
  const auto mois = RecordGet<int16_t>(r, kMoisAnniversaire);
  if (jour && mois) {
    const EDate today = GetAujourdhui();
    const bool cetteAnnee = today.GetMonth() < mois || (today.GetMonth() == mois && today.GetDay() <= jour);
    RecordPut(r, kProchainAnniversaire, EDate(today.GetYear() + (cetteAnnee ? 0 : 1), mois, jour));
  }
  double encours = RecordGet<double>(r, kCAVentes) - RecordGet<double>(r, kSolde);
  RoundToDecimals(encours, EAppServices::CurrentDecimals().amounts);
  RecordPut(r, kEncours, encours);
  IsEncoursDepasse(false);
  if (r[kTarif] > 4) r[kTarif] = 0;
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
    parties::Texte(societe, CSociete::kNomTarif + CSociete::kTailleNomTarif * r[kTarif], CSociete::kTailleNomTarif)
        .CopyToBuffer(t + kLibelleTarif, kLibelleSize);
  Texte(kSolvabilites[r[kSolvabilite] <= 4 ? r[kSolvabilite] : 0]).CopyToBuffer(t + kLibelleSolvabilite, kLibelleSize);
  GetLibelleTypeClient(r[kTypeClient]).CopyToBuffer(t + kLibelleTypeClient, kLibelleTypeClientSize);
  // SIREN: the end of an intra-EU VAT number, else the head of the SIRET.
  Chaine siren;
  const Chaine tva = parties::Texte(r, kNumTVAIntra, kNumTVAIntraSize);
  if (tva.GetLength() >= 13) siren = tva.Right(9);
  const Chaine siret = parties::Texte(r, kSiret, kSiretSize);
  if (!siret.IsEmpty() && siren.GetLength() < 9) siren = siret.Left(9);
  siren.CopyToBuffer(t + kSiren, kSirenSize);
  SplitAddressLines(parties::Texte(r, kAdrFacturation, kAdresseTexteSize), t + kAdrFactLignes,
                    t + kAdrFactLignes + kLigneSize, t + kAdrFactLignes + 2 * kLigneSize);
  SplitAddressLines(parties::Texte(r, kAdrLivraison, kAdresseTexteSize), t + kAdrLivLignes,
                    t + kAdrLivLignes + kLigneSize, t + kAdrLivLignes + 2 * kLigneSize);
  if (m_chargerContacts && m_contacts) {
    const Chaine code = parties::Texte(r, kCode, kCodeSize);
    if (m_contacts->GetContactFactClient(code.GetString()) >= 0)
      CContacts::CopierBlocContact(r + kContactFacturation, m_contacts->GetBuffer());
    if (m_contacts->GetContactLivClient(code.GetString()) >= 0)
      CContacts::CopierBlocContact(r + kContactLivraison, m_contacts->GetBuffer());
  }
  const auto debut = RecordGet<EDate>(r, kDateDebutFidelite);
  if (debut.IsValid()) {
    EDate fin;
    CSociete::AjouterMoisDate(fin, debut, RecordGet<int16_t>(r, kDureeFidelite));
    RecordPut(r, kDateFinFidelite, fin);
  }
  if (r[kModeEnvoi] >= 1 && r[kModeEnvoi] <= 3)
    Texte(kModesEnvoi[r[kModeEnvoi] - 1]).CopyToBuffer(t + kLibelleModeEnvoi, kLibelleSize);
}

// --- checks before invoicing ------------------------------------------------

unsigned CClient::PremierBlocage() {
  if (Record()[kCompteBloque]) return kCompteBloqueMessage;
  if (Record()[kAdrFactIncomplete]) return kAdrFactIncompleteMessage;
  if (Record()[kAdrLivIncomplete]) return kAdrLivIncompleteMessage;
  return 0;
}

bool CClient::IsNonFacturable(QWidget* parent) {
  const unsigned blocage = PremierBlocage();
  if (!blocage) return false;
  Chaine text;
  text.Format(Texte(blocage).GetString(), parties::Texte(Record(), kCode, kCodeSize).GetString());
  EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  return true;
}

bool CClient::IsEncoursDepasse(bool ask, QWidget* parent) {
  uint8_t* r = Record();
  const double max = RecordGet<double>(r, kEncoursMax);
  const double encours = RecordGet<double>(r, kEncours);
  if (max == 0 || encours <= max) return false;
  RecordPut(r, kDepassementEncours, encours - max);
  if (!ask) return true;
  Chaine text;
  text.Format(Texte(kEncoursDepasse).GetString(), parties::Texte(r, kCode, kCodeSize).GetString());
  return EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                       Chaine(), EAppServices::kTaskIconInformation, 0) == EAppServices::kIdNo;
}

// --- bounds and combos ------------------------------------------------------

void CClient::Bornes(int key, int offset, int size, Chaine& from, Chaine& to) {
  from = Chaine();
  to = Chaine();
  SaveBuffer();
  SetKeyRange(key, nullptr, 0, nullptr, 0);
  if (GetFirst(key) >= 0) from = parties::Texte(Record(), offset, size);
  if (GetLast(key) >= 0) to = parties::Texte(Record(), offset, size);
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  RestoreBuffer();
}

void CClient::RemplirComboTypeClient(QComboBox* combo) {
  if (!combo) return;
  for (int code = 0; code <= 6; ++code) combo->addItem(ToQString(GetLibelleTypeClient(code)), code);
  combo->view()->setMinimumWidth(320);
}

TRALON_TABLE_CLASS(CClient);

void CClient::MajCAN1(const EDate& today) {
  uint8_t* r = static_cast<uint8_t*>(GetBuffer());
  uint8_t cle[dict::StatCli::Annee.End()] = {};
  std::memcpy(cle, r + dict::Client::Code.offset, dict::StatCli::CodeClient.width);
  RecordPut<int16_t>(cle, dict::StatCli::Annee.offset, static_cast<int16_t>(today.GetYear() - 1));
  double total = 0;
  GDataTable stats(kStatCli);
  if (stats.GetEqual(0, cle, sizeof cle) >= 0) {
    const auto* s = static_cast<const uint8_t*>(stats.GetBuffer());
    for (int mois = 0; mois < 12; ++mois)
      total += RecordGet<double>(s, dict::StatCli::TaxeHTCAMois.offset + 8 * mois);
  }
  RecordPut<double>(r, dict::Client::CAAnneePrecedente.offset, total);
}
