// Saving the sale: the ticket becomes a stored document (or an invoice),
// numbered from the dossier, with its lines, payments, credit notes, the
// marks of the vouchers it spends, the customer's loyalty and figures, all
// in one transaction of the dossier; then the drawer, the change due and
// the printouts. A save that fails leaves nothing in the dossier and the
// sale on screen without its payments.
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "base/NumberText.h"
#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CReservArt.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "business/parties/CCouponSupp.h"
#include "business/parties/CFidelite.h"
#include "business/parties/CHistFid.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "device/CCashDrawer.h"
#include "dict/Client.h"
#include "dict/Depot.h"
#include "dict/Fidelite.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/ESqliteDatabase.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/ticket/CTicket.h"
#include "register/ticket/CWizBonAchats.h"
#include "register/ticket/RecusEnAttente.h"
#include "register/ticket/TablesSession.h"
#include "register/till/DevicesCaisse.h"
#include "register/till/ImpressionRecus.h"
#include "reports/lists/PrintBonsAchat.h"
#include "trace/Vistrel.h"

namespace ticket_enregistrement {

namespace P = dict::Piece;

constexpr uint16_t kTraceImpressions = 4;
constexpr unsigned kMsgBonsGeneres = 64450, kMsgAucunBonGenere = 4701;
constexpr unsigned kMsgFideliteAvoir = 7028, kCaptionFidelite = 6729, kMsgBonInterditFacture = 7195,
                   kCaptionImpressionFacture = 7196;
constexpr uint8_t kNatureBonTicket = 15, kNatureAvoirTicket = 16;
// Why a save stored nothing.
constexpr unsigned kMsgNonEnregistre = 64611, kRaisonEcriture = 64612, kRaisonNumero = 64613,
                   kRaisonEtape = 64614, kMsgNumeroDepasse = 5569, kMsgRecuEnAttente = 64615;
constexpr int kTailleCodeClient = CClient::kCodeSize;

// A transaction of the dossier (a savepoint inside a caller's): rolled
// back unless committed. On a server, beside the other registers' saves:
// they wait for each other only on the rows they share (an article's
// stock, a customer); the dossier's reorganisations and other work that
// takes it alone wait for them all.
class TransactionVente {
 public:
  explicit TransactionVente(GDataTable& table) : m_table(table), m_ouverte(table.StartConcurrentTransaction()) {}
  ~TransactionVente() {
    if (m_ouverte) m_table.AbortTransaction();
  }
  TransactionVente(const TransactionVente&) = delete;
  TransactionVente& operator=(const TransactionVente&) = delete;
  bool IsOuverte() const { return m_ouverte; }
  bool Valider() {
    if (!m_ouverte || !m_table.CloseTransaction()) return false;
    m_ouverte = false;
    return true;
  }

 private:
  GDataTable& m_table;
  bool m_ouverte;
};

Chaine CodeTexte(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset), static_cast<int>(strnlen(reinterpret_cast<const char*>(r + offset), static_cast<size_t>(taille))));
}

const char* Oui(bool v) { return v ? "TRUE" : "FALSE"; }

}  // namespace ticket_enregistrement

namespace TE = ticket_enregistrement;

uint32_t CTicket::NumeroTicketSuivant(EDataTable& pieces, const char* prefixe, uint64_t graine, bool* depasse) {
  // The counter of the register is the dossier's: the number after the
  // highest ticket stored under its prefix, read inside the save's
  // transaction; the settings' value only seeds (and may raise) it. The
  // highest is the last of key 0 in the prefix's range, numbers of 2^31
  // and above (numbered by day) coming before the others in the key's
  // order: a register seeded in that range reads the last of them first.
  if (depasse) *depasse = false;
  uint64_t numero = graine < 10000 ? 10001 : graine;
  uint8_t cle[CPiece::kTailleIdentite] = {TypePiece::kTicketCaisse};
  std::memcpy(cle + CPiece::kPrefixePiece, prefixe, strnlen(prefixe, CPiece::kTaillePrefixe - 1));
  pieces.SetKeyRange(0, cle, CPiece::kPrefixePiece + CPiece::kTaillePrefixe, cle,
                     CPiece::kPrefixePiece + CPiece::kTaillePrefixe);
  auto absent = [&pieces] { return pieces.IsError() == dbEndOfFile || pieces.IsError() == dbKeyNotFound; };
  long dernier = -1;
  bool lu = true;
  if (numero > INT32_MAX) {
    RecordPut<int32_t>(cle, CPiece::kNumeroPiece, -1);
    dernier = pieces.GetLessEqual(0, cle, CPiece::kTailleIdentite);
    lu = dernier >= 0 || absent();
  }
  if (dernier < 0 && lu) {
    dernier = pieces.GetLast(0);
    lu = dernier >= 0 || absent();
  }
  if (dernier >= 0)
    numero = std::max(numero, CRegisterSettings::NextTicketNumber(RecordGet<uint32_t>(
                                  static_cast<const uint8_t*>(pieces.GetBuffer()), CPiece::kNumeroPiece)));
  pieces.SetKeyRange(0, nullptr, 0, nullptr, 0);
  // A dossier that could not be read gives no number.
  if (!lu) return 0;
  if (numero > kDernierNumeroTicket) {
    if (depasse) *depasse = true;
    return 0;
  }
  return static_cast<uint32_t>(numero);
}

uint32_t CTicket::NumeroTicketSuivant(const char* prefixe, uint64_t graine, bool* depasse) {
  GDataTable pieces(CPiece::kTableId);
  pieces.SetReadLinks(false);
  return NumeroTicketSuivant(pieces, prefixe, graine, depasse);
}

bool CTicket::VerifierTransfertFacture() {
  uint8_t* e = Entete();
  // The customer's stored record: its invoice flag and depot.
  CClient& clients = TablesSession().clients;
  char cle[CClient::kCodeSize] = {};
  std::memcpy(cle, e + CPiece::kCodeTiers, strnlen(reinterpret_cast<const char*>(e + CPiece::kCodeTiers), sizeof cle - 1));
  // Read for stored fields only: its contacts are not looked up.
  clients.SetChargerContacts(false);
  const bool lu = cle[0] != 0 && clients.GetEqual(0, cle, sizeof cle) >= 0;
  clients.SetChargerContacts(true);
  const auto* c = static_cast<const uint8_t*>(clients.GetBuffer());
  const Chaine defaut = ClientParDefaut().Left(CClient::kCodeSize - 1);
  // The vouchers the sale spends keep it a ticket.
  double bons = 0;
  m_PieceTmp.SetKeyRangePaiements();
  CPaiement& paiements = *m_PieceTmp.GetPaiements();
  for (long p = paiements.GetFirst(CPaiement::kCleDocument); p >= 0; p = paiements.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
    if (r[CPaiement::kNature] == TE::kNatureBonTicket) bons += RecordGet<double>(r, CPaiement::kMontant);
  }
  bool facture = lu && defaut != Chaine(cle) && c[dict::Client::DemandeFacturesTickets.offset] != 0 && bons == 0;
  bool refuse = false;
  if (facture) {
    const Chaine bon = BonInterditFacture();
    if (!bon.IsEmpty()) {
      Chaine texte;
      texte.FormatId(TE::kMsgBonInterditFacture, bon.GetString());
      const bool ok = m_bTestAuto || !m_host || m_host->Demander(TE::kMsgBonInterditFacture, texte, ITicketHost::iAvertissement, false);
      if (ok)
        facture = false;
      else
        refuse = true;
    }
  }
  if (!m_bTestAuto && !Repris() && !refuse) {
    CSociete* societe = EAppServices::Get() ? dynamic_cast<CSociete*>(EAppServices::Get()->GetSociete()) : nullptr;
    EDate date;
    date.Today();
    if (societe && !societe->CheckChronologiePiece(nullptr, facture ? TypePiece::kFacture : TypePiece::kTicketCaisse, date,
                                                   facture ? "FFO" : "CAI", &m_PieceTmp, true))
      refuse = true;
  }
  if (refuse) return false;
  if (facture) ConvertirEnFacture(c);
  return true;
}

Chaine CTicket::BonInterditFacture() {
  // A gift voucher sold in the sale cannot go on an invoice.
  m_PieceTmp.SetKeyRangeLignes();
  CLigne& lignes = Lignes();
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (l[CLigne::kTypeLigne] == CLigne::kLigneBonAchat)
      return TE::CodeTexte(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle);
  }
  return Chaine();
}

void CTicket::ConvertirEnFacture(const uint8_t* client) {
  uint8_t* e = Entete();
  const long position = m_PieceTmp.GetCurrent();
  // Every line, component line and payment under the invoice's key: the
  // key's leading bytes (`ancienne`, its type at `type`, a payment's origin
  // before it), the record's type at `type` too.
  auto changer = [&](GDataTable& table, int cle, const std::vector<uint8_t>& ancienne, int type, int taille) {
    table.SetKeyRange(cle, ancienne.data(), static_cast<int>(ancienne.size()), nullptr, 0);
    for (long p = table.GetFirst(cle); p >= 0; p = table.GetFirst(cle)) {
      std::vector<uint8_t> r(static_cast<const uint8_t*>(table.GetBuffer()),
                             static_cast<const uint8_t*>(table.GetBuffer()) + taille);
      r[type] = TypePiece::kFacture;
      if (type == CPaiement::kTypePiece) r[CPaiement::kOrigine] = TypePiece::GetOrigineReglement(TypePiece::kFacture);
      if (!table.GDataTable::DeleteOne(p)) break;
      std::memcpy(table.GetBuffer(), r.data(), r.size());
      if (table.GDataTable::Insert() < 0) break;
    }
    table.SetKeyRange(cle, nullptr, 0, nullptr, 0);
  };
  const std::vector<uint8_t> identite(e, e + CPiece::kTailleIdentite);
  std::vector<uint8_t> paiement{TypePiece::GetOrigineReglement(e[P::TypePiece.offset])};
  paiement.insert(paiement.end(), identite.begin(), identite.end());
  changer(Lignes(), CLigne::kCleLigne, identite, 0, CLigne::kTailleDonnees);
  changer(*Lignes().GetLignesComp(), 0, identite, 0, CLigneComp::kTailleDonnees);
  changer(*m_PieceTmp.GetPaiements(), CPaiement::kCleDocument, paiement, CPaiement::kTypePiece, CPaiement::kTailleRecord);
  if (position >= 0) m_PieceTmp.RePos(position);
  e = Entete();
  e[P::TypePiece.offset] = TypePiece::kFacture;
  RecordPut<double>(e, P::TotalEcheances.offset, RecordGet<double>(e, P::ResteAPayer.offset));
  RecordPut<float>(e, P::CodeFraisPort.offset, 0);
  RecordPut<int16_t>(e, 391, 0);
  e[393] = 0;
  std::memset(e + CPiece::kCodeDepot, 0, P::CodeDepot.width);
  if (client && client[dict::Client::CodeDepot.offset] != 0) {
    std::memcpy(e + CPiece::kCodeDepot, client + dict::Client::CodeDepot.offset,
                std::min<int>(P::CodeDepot.width, dict::Client::CodeDepot.width) - 1);
  } else {
    GDataTable depots(dict::Depot::kTableId);
    if (depots.GetFirst(0) >= 0)
      std::memcpy(e + CPiece::kCodeDepot, depots.GetBuffer(), P::CodeDepot.width - 1);
  }
  if (position >= 0) m_PieceTmp.GDataTable::Update(position);
  m_PieceTmp.SetKeyRangeLignes();
}

bool CTicket::CreerAvoir(double montant, CPiece* piece) {
  CPiece& document = piece ? *piece : static_cast<CPiece&>(m_PieceTmp);
  CPaiement& paiements = *document.GetPaiements();
  auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
  const long positionPaiement = paiements.GetCurrent();
  const auto* e = static_cast<const uint8_t*>(document.GetBuffer());
  CAvoirs avoirs;
  avoirs.InitBuffer();
  auto* a = static_cast<uint8_t*>(avoirs.GetBuffer());
  EDate aujourdhui;
  aujourdhui.Today();
  RecordPut<EDate>(a, CAvoirs::kDateAvoir, aujourdhui);
  RecordPut<double>(a, CAvoirs::kMontant, montant);
  RecordPut<int32_t>(a, CAvoirs::kEtatAvoir, CAvoirs::kEmis);
  // The reference of the payment it is issued by: the document's prefix
  // and number, the payment's number and position.
  std::memcpy(a + CAvoirs::kEmisPrefixe, e + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
  RecordPut<int32_t>(a, CAvoirs::kEmisNumero, RecordGet<int32_t>(e, CPiece::kNumeroPiece));
  RecordPut<int32_t>(a, CAvoirs::kEmisNumPaiement, RecordGet<int32_t>(p, CPaiement::kNumPaiement));
  RecordPut<double>(a, CAvoirs::kEmisPosition, RecordGet<double>(p, dict::Paiement::PosPaiement.offset));
  std::memcpy(a + CAvoirs::kCodeClient, e + CPiece::kCodeTiers, std::min<int>(CPiece::kTailleCodeTiers, dict::Avoirs::CodeClient.width));
  if (avoirs.Insert() < 0) return false;
  // Its number in the payment's reference.
  Chaine numero;
  numero.SetUInt64(RecordGet<uint32_t>(static_cast<const uint8_t*>(avoirs.GetBuffer()), CAvoirs::kNumAvoir));
  if (positionPaiement < 0 || paiements.RePos(positionPaiement) < 0) return false;
  p = static_cast<uint8_t*>(paiements.GetBuffer());
  std::memset(p + CPaiement::kLibelle, 0, CPaiement::kTailleLibelle);
  std::memcpy(p + CPaiement::kLibelle, numero.GetString(),
              std::min<size_t>(static_cast<size_t>(numero.GetLength()), CPaiement::kTailleLibelle - 1));
  return paiements.GDataTable::Update(positionPaiement) >= 0;
}

bool CTicket::EmettreAvoirs() {
  m_PieceTmp.SetKeyRangePaiements();
  CPaiement& paiements = *m_PieceTmp.GetPaiements();
  std::vector<long> positions;
  for (long p = paiements.GetFirst(CPaiement::kCleDocument); p >= 0; p = paiements.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
    if (r[CPaiement::kNature] != TE::kNatureAvoirTicket || RecordGet<double>(r, CPaiement::kMontant) >= 0) continue;
    // One already issued for this payment is not issued again.
    uint8_t reference[CAvoirs::kTailleReference];
    std::memcpy(reference, r + CPaiement::kPrefixePiece, 8);
    std::memcpy(reference + 8, r + CPaiement::kNumPaiement, 12);
    CAvoirs avoirs;
    avoirs.SetReadLinks(false);
    if (avoirs.GetEqual(CAvoirs::kCleEmission, reference, sizeof reference) >= 0) continue;
    positions.push_back(p);
  }
  for (long p : positions) {
    if (paiements.RePos(p) < 0) return false;
    const double montant = RecordGet<double>(static_cast<const uint8_t*>(paiements.GetBuffer()), CPaiement::kMontant);
    if (!CreerAvoir(-montant, &m_PieceTmp)) return false;
  }
  return true;
}

void CTicket::ReglerParAvoir() {
  if (Repris() || !m_bTicketEnCours || m_bTestAuto || !m_host) return;
  m_PieceTmp.RecalcPiece(false);
  const double du = RecordGet<double>(Entete(), P::ResteAPayer.offset);
  Chaine reference;
  bool facturette = false, echange = false;
  if (!m_host->SaisirAvoir(du, reference, facturette, echange)) {
    MAJListeTicket();
    return;
  }
  // One payment by credit note for the amount due; the credit note itself
  // is issued by the save, with the sale.
  m_PieceTmp.SetKeyRangePaiements();
  CPaiement& paiements = *m_PieceTmp.GetPaiements();
  for (long p = paiements.GetFirst(CPaiement::kCleDocument); p >= 0; p = paiements.GetFirst(CPaiement::kCleDocument))
    if (!paiements.GDataTable::DeleteOne(p)) break;
  const uint8_t* e = Entete();
  paiements.InitBuffer();
  auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
  p[CPaiement::kOrigine] = 1;
  p[CPaiement::kTypePiece] = e[P::TypePiece.offset];
  std::memcpy(p + CPaiement::kCodeTiers, e + CPiece::kCodeTiers, CPaiement::kTailleCodeTiers);
  std::memcpy(p + CPaiement::kPrefixePiece, e + CPiece::kPrefixePiece, 8);
  p[CPaiement::kNature] = TE::kNatureAvoirTicket;
  RecordPut<double>(p, CPaiement::kMontant, du);
  std::memcpy(p + CPaiement::kLibelle, reference.GetString(),
              std::min<size_t>(static_cast<size_t>(reference.GetLength()), CPaiement::kTailleLibelle - 1));
  paiements.InitNumeroPaiement(true);
  if (paiements.GDataTable::Insert() < 0) return;
  m_PieceTmp.CalcTotalReglements(nullptr, false);
  m_PieceTmp.CalcResteAPayer();
  m_PieceTmp.GDataTable::Update(m_PieceTmp.GetCurrent());
  EnregistrerPiece(facturette, echange, false);
}

int CTicket::AnnulerEnregistrement() {
  // The payments go; the sale stays on screen for the cashier.
  m_PieceTmp.SetKeyRangePaiements();
  CPaiement& paiements = *m_PieceTmp.GetPaiements();
  for (long p = paiements.GetFirst(CPaiement::kCleDocument); p >= 0; p = paiements.GetFirst(CPaiement::kCleDocument))
    if (!paiements.GDataTable::DeleteOne(p)) break;
  m_PieceTmp.CalcTotalReglements(nullptr, false);
  m_PieceTmp.CalcResteAPayer();
  if (m_PieceTmp.GetCurrent() >= 0) m_PieceTmp.GDataTable::Update(m_PieceTmp.GetCurrent());
  if (!m_bTestAuto && m_host) {
    m_host->MAJBoutonsFonctions();
    MAJListeTicket();
  }
  return -1;
}

bool CTicket::ExclureFidelite() {
  if (!m_settings) return false;
  if (m_settings->GetText(register_settings::kVentes, register_settings::kExclureDeLaFidelite).ToInt() == 0) return false;
  m_PieceTmp.SetKeyRangeLignes();
  CLigne& lignes = Lignes();
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext())
    if (RecordGet<double>(static_cast<const uint8_t*>(lignes.GetBuffer()), CLigne::kQuantite) < 0) return true;
  return false;
}

long CTicket::StockerPiece(CPiece& pieces, bool bEnCompte, SGainFidelite& gain, bool noterRecu) {
  m_recuNote = false;
  m_venteRetouchee = false;
  uint8_t* e = Entete();
  const long positionCopie = m_PieceTmp.GetCurrent();
  const std::vector<uint8_t> enteteAvant(e, e + CPiece::kTailleRecord);
  auto restaurer = [&] {
    std::memcpy(Entete(), enteteAvant.data(), enteteAvant.size());
    if (positionCopie >= 0) m_PieceTmp.GDataTable::Update(positionCopie);
  };
  // A step that failed without a reason of its own says that a write failed.
  auto echouer = [&] {
    if (m_erreurStockage.IsEmpty()) RefuserStockage(TE::kRaisonEtape, false);
    restaurer();
  };
  TE::TransactionVente transaction(pieces);
  if (!transaction.IsOuverte()) return RefuserStockage(TE::kRaisonEcriture, true), -1;
  // Any failure of a step undoes the whole save: the transactions the steps
  // open inside it join it, their many small writes without a savepoint
  // each, until the save ends.
  ESchema* schema = ESchema::GetCurrent();
  const ESqliteJoinNested joindre(schema ? schema->GetDatabase() : nullptr);

  // 1. Today's date, the record into the document table.
  EDate aujourdhui;
  aujourdhui.Today();
  RecordPut<EDate>(e, P::DatePiece.offset, aujourdhui);
  if (positionCopie >= 0) m_PieceTmp.GDataTable::Update(positionCopie);
  pieces.InitBuffer();
  auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
  std::memcpy(r, e, CPiece::kTailleRecord);

  // 2. The number, from the dossier.
  if (r[P::TypePiece.offset] == TypePiece::kTicketCaisse) {
    char prefixe[CPiece::kTaillePrefixe + 1] = {};
    std::memcpy(prefixe, r + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
    bool depasse = false;
    const uint32_t numero =
        NumeroTicketSuivant(TablesSession().numeros, prefixe, m_settings ? m_settings->GetFuturNoTicket() : 0, &depasse);
    if (numero == 0) {
      if (depasse)
        m_erreurStockage.FormatId(TE::kMsgNumeroDepasse, static_cast<unsigned long>(UINT32_MAX));
      else
        RefuserStockage(TE::kRaisonNumero, true);
      return echouer(), -1;
    }
    RecordPut<uint32_t>(r, CPiece::kNumeroPiece, numero);
  }

  // The customer of the sale, as stored.
  STablesSession& tables = TablesSession();
  CClient& clients = tables.clients;
  char cleClient[CClient::kCodeSize] = {};
  std::memcpy(cleClient, r + CPiece::kCodeTiers, strnlen(reinterpret_cast<const char*>(r + CPiece::kCodeTiers), sizeof cleClient - 1));
  const long positionClient = cleClient[0] ? clients.GetEqual(0, cleClient, sizeof cleClient) : -1;
  auto* client = static_cast<uint8_t*>(clients.GetBuffer());
  bool clientModifie = false;
  const bool fideliteActive = RecordGet<uint16_t>(m_Fidelite, dict::Fidelite::CodeFidelite.offset) != 0;

  // 3. A loyalty discount above the sale.
  const double remiseTTC = RecordGet<double>(r, P::MontantRemiseTTC.offset);
  if (fideliteActive && RecordGet<int32_t>(m_Fidelite, dict::Fidelite::TypeGain.offset) == 3 &&
      RecordGet<double>(r, P::TotalTTCBrut.offset) < remiseTTC && RecordGet<double>(r, P::ResteAPayer.offset) < 0) {
    const double vente = RecordGet<double>(r, P::TotalDEEE.offset) + RecordGet<double>(r, P::TotalTTCBrut.offset) +
                         RecordGet<double>(r, P::TotalEcoMobilier.offset);
    const double excedent = remiseTTC - vente;
    m_venteRetouchee = true;
    const int decimales = EAppServices::CurrentDecimals().amounts;
    bool avoir = false;
    if (!m_bTestAuto && m_host) {
      avoir = m_host->Demander(TE::kMsgFideliteAvoir, Chaine(TE::kMsgFideliteAvoir, nullptr), ITicketHost::iAvertissement, false);
    }
    if (avoir) {
      // A credit-note payment of minus the excess, and its credit note.
      CPaiement& paiements = *m_PieceTmp.GetPaiements();
      paiements.InitBuffer();
      auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
      p[CPaiement::kOrigine] = 1;
      p[CPaiement::kTypePiece] = e[P::TypePiece.offset];
      std::memcpy(p + CPaiement::kCodeTiers, e + CPiece::kCodeTiers, CPaiement::kTailleCodeTiers);
      std::memcpy(p + CPaiement::kPrefixePiece, e + CPiece::kPrefixePiece, 8);
      p[CPaiement::kNature] = TE::kNatureAvoirTicket;
      RecordPut<double>(p, CPaiement::kMontant, -excedent);
      RecordPut<EDate>(p, CPaiement::kDatePaiement, aujourdhui);
      paiements.InitNumeroPaiement(true);
      if (paiements.GDataTable::Insert() < 0 || !CreerAvoir(excedent, &m_PieceTmp)) return echouer(), -1;
    } else if (positionClient >= 0) {
      // The excess back on the customer's counter of the programme's basis.
      const double pourcentage = RecordGet<double>(m_Fidelite, dict::Fidelite::ValeurGain.offset);
      const double valeur = pourcentage != 0 ? RoundToDigits(excedent * 100 / pourcentage, decimales) : 0;
      const int32_t base = RecordGet<int32_t>(m_Fidelite, dict::Fidelite::TypeCarte.offset);
      const int offset = base == 0 ? dict::Client::BasePoints.offset
                         : base == 1 ? dict::Client::MontantFidelite.offset
                         : base == 2 ? dict::Client::BasePassages.offset
                                     : -1;
      if (offset >= 0) {
        RecordPut<double>(client, offset, RecordGet<double>(client, offset) + valeur);
        RecordPut<double>(r, P::BaseFid.offset, RecordGet<double>(r, P::BaseFid.offset) - valeur);
        clientModifie = true;
      }
    }
    // The discount becomes the sale's amount, as a fixed amount, on the
    // working copy and the document alike.
    const int32_t numero = RecordGet<int32_t>(r, CPiece::kNumeroPiece);
    std::memcpy(e, r, CPiece::kTailleRecord);
    RecordPut<int32_t>(e, CPiece::kNumeroPiece, RecordGet<int32_t>(enteteAvant.data(), CPiece::kNumeroPiece));
    FixerRemiseTTC(vente);
    m_PieceTmp.CalcTotalReglements(nullptr, false);
    m_PieceTmp.CalcResteAPayer();
    if (positionCopie >= 0) m_PieceTmp.GDataTable::Update(positionCopie);
    e = Entete();
    std::memcpy(r, e, CPiece::kTailleRecord);
    RecordPut<int32_t>(r, CPiece::kNumeroPiece, numero);
  }

  // The credit notes the sale issues (the key "Avoir"), with it.
  if (!EmettreAvoirs()) return echouer(), -1;

  // 4. The loyalty of the sale, unless a returned article excludes it. The
  // customer's figures of a card holder's ticket, written with its header
  // (7), count its points, turnover and visits: they are not counted here
  // a second time.
  const bool fidelite = !ExclureFidelite();
  CFidelite& programmes = tables.fidelites;
  if (fidelite && positionClient >= 0) {
    for (CFideliteExclusion* table : std::initializer_list<CFideliteExclusion*>{
             &tables.exclusPromo, &tables.exclusAbonnements, &tables.exclusRemises, &tables.exclusCheques})
      programmes.NoterExclusions(*table, r, client, true);
  }
  if (clientModifie && clients.Update(positionClient) < 0) return echouer(), -1;

  // 5. The document from the working copy; first, each voucher and credit
  // note the ticket spends gets its payment's reference, by which the
  // copy marks it used. 6. The document's payment mode, the one all its
  // payments share, read from the stored payments alone, goes in with the
  // header's last write there (7., with the customer's figures).
  if (!LierBonsReglement()) return echouer(), -1;
  struct ModeAvantEnteteFinal {
    CPiece& pieces;
    ~ModeAvantEnteteFinal() { pieces.m_avantEnteteFinal = nullptr; }
  } modeAvantEnteteFinal{pieces};
  pieces.m_avantEnteteFinal = [](CPiece& stockee) {
    auto* entete = static_cast<uint8_t*>(stockee.GetBuffer());
    stockee.SetKeyRangePaiements();
    CPaiement& paiements = *stockee.GetPaiements();
    const Reglements::SansLiens sansLiens(paiements);
    Chaine mode;
    bool premier = true, meme = true;
    for (long p = paiements.GetFirst(CPaiement::kCleDocument); p >= 0; p = paiements.GetNext()) {
      const Chaine code = TE::CodeTexte(static_cast<const uint8_t*>(paiements.GetBuffer()), CPaiement::kCodeModeRegl,
                                        CPaiement::kTailleCodeModeRegl);
      if (premier) mode = code;
      else if (code != mode) meme = false;
      premier = false;
    }
    std::memset(entete + P::CodeReglementTicket.offset, 0, P::CodeReglementTicket.width);
    if (meme && !mode.IsEmpty())
      std::memcpy(entete + P::CodeReglementTicket.offset, mode.GetString(),
                  std::min<size_t>(static_cast<size_t>(mode.GetLength()), P::CodeReglementTicket.width - 1));
  };
  if (!pieces.EnregistrerCopieTravail(false, m_PieceTmp)) {
    // The document model's reason, shown once the transaction is undone.
    m_erreurStockage = pieces.GetErreurEnregistrement();
    return echouer(), -1;
  }
  r = static_cast<uint8_t*>(pieces.GetBuffer());
  // An excluded sale gives back at once the loyalty its header's figures
  // counted, and its own loyalty fields.
  const long position = pieces.GetCurrent();
  if (position < 0) return echouer(), -1;
  if (!fidelite && positionClient >= 0) {
    CClient porteur;
    porteur.SetChargerContacts(false);
    const long pos = porteur.GetEqual(0, cleClient, sizeof cleClient);
    bool rendue = pos >= 0 && porteur.Lock(pos, true) >= 0 && porteur.RePos(pos) >= 0;
    if (rendue) {
      porteur.TraiterFideliteTicket(false, static_cast<uint8_t*>(pieces.GetBuffer()));
      rendue = porteur.Update(pos) >= 0 && pieces.Update(position) >= 0;
    }
    porteur.Unlock();
    if (!rendue) return echouer(), -1;
  }
  // 8. Subscriptions and vouchers of the lines.
  if (!pieces.MajAbonnementsPiece(false)) return echouer(), -1;
  // 9. On the customer's account, unless the register's own customer.
  if (bEnCompte && TE::CodeTexte(r, CPiece::kCodeTiers, TE::kTailleCodeClient) != ClientParDefaut().Left(TE::kTailleCodeClient - 1)) {
    r[P::Compte.offset] = 1;
    if (pieces.Update(position) < 0) return echouer(), -1;
  }
  // 10. The reward the sale reached and the loyalty history, with the sale.
  if (!m_bTestAuto && fidelite && !NoterGainFidelite(pieces, position, gain)) return echouer(), -1;
  if (m_controleEnregistrement && !m_controleEnregistrement()) return restaurer(), -1;  // told by its caller
  // The receipt to print, noted before the commit: a program ended after
  // it is offered the receipt at its next start.
  char prefixe[CPiece::kTaillePrefixe + 1] = {};
  std::memcpy(prefixe, r + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
  const uint32_t numero = RecordGet<uint32_t>(r, CPiece::kNumeroPiece);
  CJournalRecus* journal = noterRecu && r[P::TypePiece.offset] == TypePiece::kTicketCaisse ? JournalRecus() : nullptr;
  m_recuNote = journal && journal->Noter(prefixe, numero);
  if (!transaction.Valider()) {
    if (m_recuNote) journal->Fait(prefixe, numero);
    m_recuNote = false;
    return RefuserStockage(TE::kRaisonEcriture, true), restaurer(), -1;
  }
  pieces.RePos(position);
  return position;
}

bool CTicket::NoterGainFidelite(CPiece& pieces, long position, SGainFidelite& gain) {
  gain = SGainFidelite();
  // Without the company's loyalty management there is no reward.
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe || !societe[CSociete::kFideliteActive]) return true;
  auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
  std::vector<uint8_t> programme(CFidelite::kTailleRecord, 0);
  Chaine texte;
  const int nombre = CFidelite().RechercherGain(r, programme.data(), texte, m_nMultipleFidelite);
  // The rewards carried by the vouchers the sale spends are used by it.
  CHistFid& historique = TablesSession().historiqueFidelite;
  bool bons = false;
  {
    pieces.SetKeyRangePaiements();
    CPaiement& paiements = *pieces.GetPaiements();
    const Reglements::SansLiens sansLiens(paiements);
    for (long p = paiements.GetFirst(CPaiement::kCleDocument); p >= 0 && !bons; p = paiements.GetNext())
      bons = static_cast<const uint8_t*>(paiements.GetBuffer())[CPaiement::kNature] == TE::kNatureBonTicket;
  }
  if (bons && historique.MarquerBonsUtilises(r, true) && pieces.Update(position) < 0) return false;
  r = static_cast<uint8_t*>(pieces.GetBuffer());
  const int16_t code = RecordGet<int16_t>(programme.data(), CFidelite::kCodeFidelite);
  if (nombre <= 0 || code == 0) return true;
  if (RecordGet<int32_t>(programme.data(), CFidelite::kTypeGain) == CFidelite::kGainBon) {
    // Vouchers: their rewards now, the vouchers once the sale is stored.
    if (texte.IsEmpty()) return true;
    if (!historique.Enregistrer(r, programme.data(), nombre)) return false;
    gain.programme = std::move(programme);
    gain.texte = texte;
    gain.nombre = nombre;
    return true;
  }
  // Another reward is recorded once, unless one is still waiting.
  char client[CHistFid::kCodeClientSize] = {};
  std::memcpy(client, r + CPiece::kCodeTiers, strnlen(reinterpret_cast<const char*>(r + CPiece::kCodeTiers), sizeof client - 1));
  if (historique.CompterNonUtilises(client, code) > 0) return true;
  return historique.Enregistrer(r, programme.data(), 1);
}

void CTicket::ProposerBonsAchat(CPiece& pieces, const SGainFidelite& gain) {
  m_bonsGeneres.clear();
  if (gain.programme.empty() || m_bTestAuto) return;
  // Asked once the sale is stored: no dialog holds the dossier's
  // transaction open.
  const int choix = m_host ? m_host->ChoisirBonsAchat(gain.texte) : 1;
  if (choix == 2) return;
  const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
  CWizBonAchats wizard(m_settings);
  wizard.InitClient(TE::CodeTexte(r, CPiece::kCodeTiers, TE::kTailleCodeClient));
  const uint8_t* paiement = nullptr;
  pieces.SetKeyRangePaiements();
  CPaiement& paiements = *pieces.GetPaiements();
  if (paiements.GetFirst(CPaiement::kCleDocument) >= 0) paiement = static_cast<const uint8_t*>(paiements.GetBuffer());
  wizard.GenererBonsFidelite(gain.programme.data(), r, paiement);
  m_bonsGeneres = wizard.GetBons();
  if (m_bonsGeneres.empty()) {
    Message(TE::kMsgAucunBonGenere, Texte(TE::kMsgAucunBonGenere), ITicketHost::iInformation);
    return;
  }
  if (choix == 0) {
    if (m_sinkImpressions)
      m_sinkImpressions(Impression::bonsAchat, false);
    else
      PrintBonsAchatDirect(m_bonsGeneres, TE::CodeTexte(r, CPiece::kPrefixePiece, CPiece::kTaillePrefixe).GetString(),
                           RecordGet<int32_t>(r, CPiece::kNumeroPiece),
                           m_settings ? m_settings->GetText(register_settings::kImpressions, register_settings::kModeleBonAchat)
                                      : Chaine());
    return;
  }
  Chaine texte;
  texte.FormatId(TE::kMsgBonsGeneres, wizard.GetNbBons());
  Message(TE::kMsgBonsGeneres, texte, ITicketHost::iInformation);
}

int CTicket::EnregistrerRepris() {
  long resultat = -1;
  uint8_t* e = Entete();
  if (e[P::TypePiece.offset] == TypePiece::kTicketCaisse && !e[P::ClosTicket.offset]) {
    CPiece pieces;
    char prefixe[CPiece::kTaillePrefixe + 1] = {};
    std::memcpy(prefixe, e + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
    const long position = pieces.GetPiece(TypePiece::kTicketCaisse, prefixe, RecordGet<int32_t>(e, CPiece::kNumeroPiece));
    if (position < 0) return -1;
    TE::TransactionVente transaction(pieces);
    bool ok = transaction.IsOuverte();
    std::memcpy(pieces.GetBuffer(), e, CPiece::kTailleRecord);
    // Its payments replaced by the sale's.
    pieces.SetKeyRangePaiements();
    CPaiement& stockes = *pieces.GetPaiements();
    for (long p = stockes.GetFirst(CPaiement::kCleDocument); ok && p >= 0; p = stockes.GetFirst(CPaiement::kCleDocument))
      ok = stockes.DeleteOne(p);
    m_PieceTmp.SetKeyRangePaiements();
    CPaiement& paiements = *m_PieceTmp.GetPaiements();
    for (long p = paiements.GetFirst(CPaiement::kCleDocument); ok && p >= 0; p = paiements.GetNext()) {
      stockes.InitBuffer();
      std::memcpy(stockes.GetBuffer(), paiements.GetBuffer(), CPaiement::kTailleRecord);
      ok = stockes.GDataTable::Insert() >= 0;
    }
    ok = ok && pieces.CalcTotalReglements(nullptr, false);
    ok = ok && pieces.Update(position) >= 0 && transaction.Valider();
    if (ok) resultat = position;
  }
  NouveauTicket(true, false);
  return static_cast<int>(resultat);
}

void CTicket::OuvrirTiroir() {
  if (m_bTestAuto || !m_bOuvrirTiroir) return;
  bool ouvert = false;
  if (CCashDrawer* tiroir = m_settings ? GetCashDrawer(*m_settings, true) : nullptr) {
    tiroir->OpenDrawer();
    ouvert = true;
  } else if (m_pBalance) {
    ouvert = m_pBalance->OuvrirTiroir();
  }
  (void)ouvert;
}

void CTicket::AfficherRendu() {
  // The change due is shown whenever there is some, drawer or not.
  if (m_bTestAuto || !m_host) return;
  const uint8_t* e = Entete();
  const double rendu = RecordGet<double>(e, P::RenduMonnaie.offset);
  if (rendu != 0 && !e[P::ClosTicket.offset]) m_host->AfficherRenduMonnaie(rendu);
}

void CTicket::Imprimer(Impression impression, bool imprimanteTicket, CPiece& piece, CCouponSupp* coupons, long coupon) {
  if (m_sinkImpressions) {
    m_sinkImpressions(impression, imprimanteTicket);
    return;
  }
  Sortie sortie = sTicket;
  switch (impression) {
    case Impression::echange: sortie = sEchange; break;
    case Impression::facturette: sortie = sFacturette; break;
    case Impression::ticket: sortie = sTicket; break;
    case Impression::reservations: sortie = sReservations; break;
    case Impression::coupon: sortie = sCoupon; break;
    case Impression::bonsAchat: return;  // printed by their own report
  }
  if (imprimanteTicket) {
    SPrintTicket requete;
    requete.piece = &piece;
    requete.reglages = m_settings;
    requete.coupons = coupons;
    requete.positionCoupon = coupon;
    ImprimerSpec(requete, sortie);
    return;
  }
  SPrintTicketQuilvex option;
  option.piece = &piece;
  option.reglages = m_settings;
  option.coupons = coupons;
  option.positionCoupon = coupon;
  option.idTablePiece = IsFormation() ? 0 : CPiece::kTableId;
  ImprimerWin(option, sortie);
}

void CTicket::ImprimerVente(CPiece& stockee, bool bFacturette, bool bTicketEchange) {
  const bool formation = IsFormation() && !m_bTestAuto;
  CPiece& piece = formation ? static_cast<CPiece&>(m_PieceTmp) : stockee;
  Vistrel trace("CTicket::EnregistrerPiece( )", TE::kTraceImpressions);
  {
    Chaine texte;
    int composants = 0;
    {
      CLigneComp& lc = *Lignes().GetLignesComp();
      lc.SetKeyRange(0, Entete(), CPiece::kTailleIdentite, nullptr, 0);
      for (long p = lc.GetFirst(0); p >= 0; p = lc.GetNext()) ++composants;
      lc.SetKeyRange(0, nullptr, 0, nullptr, 0);
    }
    texte.Format("Début impression ticket %s - %d lignes - %d lignes comp.", piece.GetTitrePiece(false).GetString(),
                 GetNbLignes(), composants);
    trace.Print(texte);
    texte.Format("bFacturette:%s - m_OptionImpression.m_bFacImpr:%s ", TE::Oui(bFacturette),
                 TE::Oui(m_OptionImpression.m_factureSpecifique != 0));
    trace.Print(texte);
    if (m_host && !m_bTestAuto) {
      texte.Format("m_EcranVenteFrame->m_bImprimerTicket:%s - m_OptionImpression.m_bTkImpr:%s ",
                   TE::Oui(m_host->ImprimerTicket()), TE::Oui(m_OptionImpression.m_ticketSpecifique != 0));
      trace.Print(texte);
    }
    if (formation) {
      texte.Format("Vente en mode formation : ticket %s non enregistré", m_PieceTmp.GetTitrePiece(false).GetString());
      trace.Print(texte);
    }
  }
  if (m_bTestAuto && !m_bImprimerEnTest) return;
  if (EAppServices* app = EAppServices::Get()) app->SetRapportImprime(false);
  if (bTicketEchange) Imprimer(Impression::echange, m_OptionImpression.m_echangeSpecifique != 0, piece);
  if (bFacturette) {
    const bool surTicket = m_OptionImpression.m_factureSpecifique != 0;
    trace.Print(surTicket ? "Lancement impression facturette sur imprimante Ticket"
                     : "Lancement impression facturette sur imprimante Windows");
    Imprimer(Impression::facturette, surTicket, piece);
  }
  if (RecuAImprimer(bFacturette)) {
    const bool surTicket = m_OptionImpression.m_ticketSpecifique != 0;
    trace.Print(surTicket ? "Début impression ticket sur imprimante Ticket" : "Début impression ticket sur imprimante Windows");
    Imprimer(Impression::ticket, surTicket, piece);
    // The reservations the sale made.
    const auto* r = static_cast<const uint8_t*>(piece.GetBuffer());
    CReservArt& reservations = TablesSession().reservations;
    uint8_t cle[CReservArt::kTailleCleTicket] = {};
    std::memcpy(cle, r + CPiece::kPrefixePiece, std::min<int>(sizeof cle, 8));
    if (reservations.GetEqual(CReservArt::kCleTicket, cle, sizeof cle) >= 0)
      Imprimer(Impression::reservations, surTicket, piece);
  }
  CCouponSupp& coupons = TablesSession().coupons;
  EDate date = RecordGet<EDate>(Entete(), P::DatePiece.offset);
  if (coupons.IsCouponEnCours(date)) {
    std::vector<int32_t> positions;
    coupons.GetCouponsPiece(m_PieceTmp, positions);
    for (int32_t position : positions)
      Imprimer(Impression::coupon, m_OptionImpression.m_couponSpecifique != 0, m_PieceTmp, &coupons, position);
  }
}

bool CTicket::RecuAImprimer(bool bFacturette) {
  if (m_bTestAuto && !m_bImprimerEnTest) return false;
  if (bFacturette && m_OptionImpression.m_facturetteSeule != 0) return false;
  return m_bTestAuto || !m_host || m_host->ImprimerTicket();
}

CJournalRecus* CTicket::JournalRecus() {
  STablesSession& tables = TablesSession();
  if (!tables.journalRecus) {
    ESchema* schema = ESchema::GetCurrent();
    if (!schema || !m_caisse || m_caisse->GetNumCaisse().IsEmpty()) return nullptr;
    tables.journalRecus = std::make_shared<CJournalRecus>(schema->GetPathFile(), m_caisse->GetNumCaisse().Left(3));
  }
  return tables.journalRecus.get();
}

int CTicket::ProposerRecusEnAttente() {
  CPiece& pieces = PieceStockee();
  CJournalRecus* journal = JournalRecus();
  if (!journal) return 0;
  const Chaine caisse = m_caisse->GetNumCaisse().Left(3);
  int proposes = 0;
  for (const SRecuEnAttente& recu : journal->EnAttente()) {
    // A ticket of this register, stored, whose receipt never printed.
    if (caisse != Chaine(recu.prefixe)) continue;
    const long position = pieces.GetPiece(TypePiece::kTicketCaisse, recu.prefixe, static_cast<int32_t>(recu.numero));
    if (position < 0) continue;
    const auto* e = static_cast<const uint8_t*>(pieces.GetBuffer());
    if (e[P::Imprime.offset] != 0) continue;
    ++proposes;
    double net = RecordGet<double>(e, P::NetAPayer.offset);
    Chaine montant = FormatAmount(net, EAppServices::CurrentDecimals().amounts, false);
    const Chaine symbole = SymboleDevise();
    if (!symbole.IsEmpty()) montant += Chaine(" ") + symbole;
    Chaine texte;
    texte.FormatId(TE::kMsgRecuEnAttente, pieces.GetTitrePiece(false).GetString(), montant.GetString());
    if (m_bTestAuto || !m_host || !m_host->Demander(TE::kMsgRecuEnAttente, texte, ITicketHost::iInformation, false))
      continue;
    if (pieces.RePos(position) < 0) continue;
    Imprimer(Impression::ticket, m_OptionImpression.m_ticketSpecifique != 0, pieces);
  }
  journal->Vider();
  return proposes;
}

CTicket::STablesSession::STablesSession() : numeros(CPiece::kTableId) {
  numeros.SetReadLinks(false);
  clients.SetReadLinks(false);
}

CTicket::STablesSession& CTicket::TablesSession(bool debut) {
  // Opening the document table and its line, payment and other tables is
  // a good part of a save: they are opened again only for another dossier,
  // or, at the start of a sale or a save, when one of them could not open
  // (a server away).
  const void* schema = ESchema::GetCurrent();
  if (!m_tablesSession || m_schemaTablesSession != schema || (debut && !m_tablesSession->ouvertes)) {
    m_tablesSession.reset();
    m_tablesSession = std::make_unique<STablesSession>();
    m_tablesSession->ouvertes = m_tablesSession->Ouvertes();
    m_schemaTablesSession = schema;
  }
  return *m_tablesSession;
}

bool CTicket::STablesSession::Ouvertes() const {
  for (const EDataTable* table : std::initializer_list<const EDataTable*>{
           &pieces, &numeros, &numerosTemporaires, &clients, &fidelites, &exclusPromo, &exclusAbonnements,
           &exclusRemises, &exclusCheques, &historiqueFidelite, &reservations, &coupons, &modes})
    if (!table->IsOpen()) return false;
  return true;
}

CPiece& CTicket::PieceStockee() {
  CPiece& pieces = TablesSession(true).pieces;
  pieces.SetKeyRange(0, nullptr, 0, nullptr, 0);
  return pieces;
}

void CTicket::RefuserStockage(unsigned raison, bool dossier) {
  Chaine texte = Texte(raison);
  if (dossier) {
    ESchema* schema = ESchema::GetCurrent();
    EDbDatabase* base = schema ? schema->GetDatabase() : nullptr;
    const std::string moteur = base ? base->LastError() : std::string();
    if (!moteur.empty()) texte += Chaine("\n") + Chaine(moteur.c_str());
  }
  m_erreurStockage.FormatId(TE::kMsgNonEnregistre, texte.GetString());
}

int CTicket::EnregistrerPiece(bool bFacturette, bool bTicketEchange, bool bEnCompte) {
  if (!m_bTicketEnCours) return -1;
  const bool formation = IsFormation() && !m_bTestAuto;
  // 2. The invoice conversion; a ticket closed by a Z goes silently.
  const bool accepte = VerifierTransfertFacture();
  if (Entete()[P::ClosTicket.offset]) {
    NouveauTicket(false, false);
    return -1;
  }
  if (!accepte) return AnnulerEnregistrement();
  // 3. A ticket taken back updates its stored document.
  if (Repris()) return EnregistrerRepris();
  // 4. The cheques.
  if (!m_bTestAuto) {
    SPrintTicket requete;
    requete.piece = &m_PieceTmp;
    requete.reglages = m_settings;
    if (!ImprimerCheque(requete)) return AnnulerEnregistrement();
  }
  // 5 and 6. Stored, unless in training.
  CPiece& pieces = PieceStockee();
  long resultat = -1;
  m_bonsGeneres.clear();
  if (!formation) {
    SGainFidelite gain;
    // A save undone by another register's beside it is run again whole,
    // a few times: the cashier only waits a little longer.
    ESchema* schema = ESchema::GetCurrent();
    const EDbDatabase* base = schema ? schema->GetDatabase() : nullptr;
    for (int essai = 1;; ++essai) {
      const uint64_t conflits = base ? base->Conflicts() : 0;
      m_erreurStockage.Empty();
      resultat = StockerPiece(pieces, bEnCompte, gain, RecuAImprimer(bFacturette));
      if (resultat >= 0 || m_venteRetouchee || essai >= kEssaisEnregistrement || !base ||
          base->Conflicts() == conflits)
        break;
    }
    if (resultat < 0) {
      // Every refusal says why, each time; a server gone away is told
      // first, once.
      if (!m_bTestAuto && m_host) {
        EAppServices::TellConnectionLost(nullptr);
        if (!m_erreurStockage.IsEmpty()) m_host->MessageBoxCaisse(TE::kMsgNonEnregistre, m_erreurStockage, ITicketHost::iAvertissement);
      }
      return AnnulerEnregistrement();
    }
    ProposerBonsAchat(pieces, gain);
    pieces.RePos(resultat);
  }
  // 7. The drawer and the change due.
  OuvrirTiroir();
  AfficherRendu();
  // 8. The printouts. The receipt noted by the save is answered in the
  // journal once it printed: when the print queue wrote it, for a receipt
  // handed to the queue, so that a program ended before still offers it.
  if (m_recuNote) {
    const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
    std::array<char, CPiece::kTaillePrefixe + 1> prefixe{};
    std::memcpy(prefixe.data(), r + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
    const uint32_t numero = RecordGet<uint32_t>(r, CPiece::kNumeroPiece);
    JournalRecus();
    std::shared_ptr<CJournalRecus> journal = TablesSession().journalRecus;
    if (journal) m_finRecu = [journal, prefixe, numero] { journal->Fait(prefixe.data(), numero); };
    m_recuNote = false;
  }
  ImprimerVente(pieces, bFacturette, bTicketEchange);
  if (std::function<void()> fin = std::exchange(m_finRecu, nullptr)) fin();
  // 9. The next sale.
  NouveauTicket(!m_bTestAuto, false);
  if (!m_bTestAuto && m_host) m_host->OnPieceEnregistree(resultat);
  return static_cast<int>(resultat);
}
