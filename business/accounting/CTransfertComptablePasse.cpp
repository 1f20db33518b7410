// The generation pass of a transfer: the items of the period kind by kind
// into the work tables, the lists of the items left out, the check of
// every account and journal with its error file, and, once the transfer
// is written, its history and the flags of its items in one transaction.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/AsciiChars.h"
#include "base/NativePath.h"
#include "base/NumberText.h"
#include "base/ETimeStamp.h"
#include "business/accounting/CTransfertComptable.h"
#include "business/accounting/TransfertCommun.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CComptaTables.h"
#include "business/company/CDossier.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CLigne.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CMvtCaisse.h"
#include "business/documents/CPaiement.h"
#include "data/LockWithin.h"
#include "business/documents/CPiece.h"
#include "business/documents/CTypeMvtCaisse.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/ETextSink.h"

namespace {

using namespace entree_compta;
using transfert_commun::Champ;
using transfert_commun::Decimales;
using transfert_commun::TexteCompta;
namespace s = dict::Societe;

// Texts of the pass.
enum : unsigned {
  kSorteVentes = 4934,           // "Pièces de ventes"
  kSorteTickets = 5442,          // "Tickets de caisse"
  kSorteAchats = 4935,           // "Pièces d'achats"
  kSortePaiementsClients = 4936,
  kSortePaiementsFourns = 4939,
  kSortePaiementsCaisse = 5890,
  kSorteMouvements = 5907,
  kElementPiece = 4793,       // "%s du %s"
  kElementEcart = 4937,       // "Ecart du %s"
  kElementRemise = 4938,      // "Remise N° %s %ld du %s"
  kElementMouvement = 5944,   // "%s du %s : %s"
  kAucunePiece = 5835,
  kEchecTransfert = 27255,    // "Le transfert en comptabilité a échoué pour les raisons suivantes :"
  kEnteteCompte = 7061,
  kTexteAbonnement = 7377,
  kTexteArticle = 7063,
  kTexteClient = 7064,
  kEnteteJournaux = 7065,
  kErreurCreation = 4776,
  kRegAnalytique = 5716,
  kRegCentralisationCaisses = 5781,
  kRegCentralisationComptoir = 7487,
  kRegCentralisationReglements = 5624,
};

// Fields of the stored records the pass reads and flags.
constexpr int kPieceEtatCompta = dict::Piece::Cloture.offset;        // 2: transferred
constexpr int kPieceValide = dict::Piece::Valide.offset;
constexpr int kPieceClosTicket = dict::Piece::ClosTicket.offset;    // closed by a Z report
constexpr int kPieceTransformeEn = dict::Piece::TypeTransfert.offset;  // 23: turned into an invoice
constexpr int kPieceTotal = dict::Piece::TotalHTBrut.offset;  // the total the register keeps signed
constexpr int kPieceResteAPayer = dict::Piece::ResteAPayer.offset;
constexpr int kPaiementMarque = dict::Paiement::MarqueTransfertCompta.offset;
constexpr int kPaiementMarqueCaisse = dict::Paiement::MarqueTransfertCompta2.offset;
constexpr int kPaiementDateRemise = dict::Paiement::DateRemise.offset;
constexpr int kCoteFournisseur = dict::Paiement::Origine.offset;
constexpr int kMvtTransfere = dict::MvtCaisse::Transfere.offset;
constexpr uint8_t kNatureEcart = 13, kNatureBon = 15, kNatureAvoir = 16, kNatureEspeces = 4;

int& DelaiVerrou() {
  static int delai = 10000;
  return delai;
}

Chaine RemplirPasse(unsigned id, const Chaine& a) {
  Chaine texte;
  texte.Format(TexteCompta(id).GetString(), a.GetString());
  return texte;
}

Chaine RemplirPasse(unsigned id, const Chaine& a, const Chaine& b) {
  Chaine texte;
  texte.Format(TexteCompta(id).GetString(), a.GetString(), b.GetString());
  return texte;
}

Chaine TexteDatePasse(const sDate& date) { return EDate(date).DateToString(); }

// The bytes of key `segments` of a period bound: a leading byte, a date.
// The positions of documents read at a time by the pass's walk of them.
constexpr int kPassePiecesParLecture = 1 << 20;

struct BorneDatePasse {
  uint8_t octets[1 + sizeof(sDate)] = {};
  BorneDatePasse(uint8_t premier, const sDate& date) {
    octets[0] = premier;
    std::memcpy(octets + 1, &date, sizeof date);
  }
};

// Lines of a text as the text stream of the error file writes them.
std::string FinsDeLigne(const Chaine& texte) {
  std::string sortie;
  for (const char* c = texte.GetString(); *c; ++c) {
    if (*c == '\n') sortie += '\r';
    sortie += *c;
  }
  return sortie;
}

}  // namespace

// A refused account of the entries, with its entries' contexts.
struct CTransfertComptable::RefusCompte {
  Chaine compte;
  Chaine erreur;
};

void CTransfertComptable::SetDelaiVerrou(int millisecondes) { DelaiVerrou() = std::max(0, millisecondes); }
int CTransfertComptable::GetDelaiVerrou() { return DelaiVerrou(); }

long CTransfertComptable::VerrouillerAvecDelai(EDataTable& table, long position) {
  return LockWithin(table, position, DelaiVerrou()) == -1 ? -1 : position;
}

bool CTransfertComptable::IsExcluded(const Chaine& devise, int type) const {
  switch (type) {
    case 0: case 1: case 2: case 11: case 12:
      return IsDossierComptaLie() && !(TexteSociete(s::CodeDevise) == GetDeviseDossierCompta());
    case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10:
      return !(devise == TexteSociete(s::CodeDevise));
    default:
      return false;
  }
}

bool CTransfertComptable::Progresser(unsigned sorte, const Chaine& element) {
  if (m_annule) return false;
  if (m_retours.progression && !m_retours.progression(TexteCompta(sorte), element)) m_annule = true;
  return !m_annule;
}

void CTransfertComptable::ViderTablesTravail() {
  const auto vider = [](EDataTable* table) {
    if (!table) return;
    for (long p = table->GetNextPhysical(-1); p != -1; p = table->GetNextPhysical(-1))
      if (!table->DeleteOne(p)) break;
  };
  vider(m_tables.ecritures);
  vider(m_tables.echeances);
  vider(m_tables.reglements);
  vider(m_tables.analytiques);
  m_nbEcritures = 0;
}

bool CTransfertComptable::GenerateAccountingEntries(const ParamTransfert& param, bool marquer, int type) {
  PrendreOptions(param);
  for (auto& liste : m_etat.nonTransferes) liste.clear();
  for (auto& liste : m_etat.verrouilles) liste.clear();
  m_etat.mouvementsNonTransferes.clear();
  m_aMarquer = AMarquer();
  m_passeEchouee = m_annule = false;
  // The work tables of the run's own files are written in one transaction
  // each, ended with the pass: nobody else reads them, and a commit per
  // entry would cost more than the entry. The dossier's tables are not.
  struct TransactionsTravail {
    std::vector<EDataTable*> ouvertes;
    explicit TransactionsTravail(const TablesTravail& t) {
      for (EDataTable* table : {static_cast<EDataTable*>(t.ecritures), static_cast<EDataTable*>(t.echeances),
                                static_cast<EDataTable*>(t.reglements), static_cast<EDataTable*>(t.analytiques)})
        if (table && table->IsTemporaryFile() && !table->IsInTransaction() && table->StartTransaction())
          ouvertes.push_back(table);
    }
    ~TransactionsTravail() {
      for (EDataTable* table : ouvertes)
        if (!table->CloseTransaction()) table->AbortTransaction();
    }
  } transactionsTravail(m_tables);
  // Each pass starts from empty work tables: a second preview of the same
  // dialog does not add to the first.
  ViderTablesTravail();
  // The history gets the work tables once the transfer is written
  // (EnregistrerTransfert), never line by line during the pass.
  struct SansHistorique {
    CHistoTransfertsCompta* histo;
    bool avant;
    explicit SansHistorique(CHistoTransfertsCompta* h) : histo(h), avant(h && h->IsHistorise()) {
      if (histo) histo->SetHistorise(false);
    }
    ~SansHistorique() {
      if (histo) histo->SetHistorise(avant);
    }
  } sansHistorique(m_histo);
  ByModeRegl map;
  const bool batch1 = m_etat.modeExecution == 1;

  bool suite = true;
  if (suite && (batch1 || param.Ventes)) suite = PasserPieces(TypePiece::kFacture, marquer, type, map);
  if (suite && (batch1 || param.TicketCaisse)) suite = PasserPieces(TypePiece::kTicketCaisse, marquer, type, map);
  if (suite && (batch1 || param.Achats)) suite = PasserPieces(TypePiece::kFactureFournisseur, marquer, type, map);
  // The "Transfer" job also takes the payments of the twelve months before.
  EDate debut = param.DateDebTransfert;
  if (batch1) debut.SetNbMonths(-12);
  if (suite && (batch1 || param.PaiementsClients)) suite = PasserPaiements(0, debut, marquer, type, map);
  if (suite && (batch1 || param.PaiementsFourns)) suite = PasserPaiements(2, debut, marquer, type, map);
  if (suite && param.PaiementsCaisse) suite = PasserPaiementsCaisse(marquer, type, map);
  if (suite && param.MvtCaisse) suite = PasserMouvements(marquer);

  const bool valide = suite && ValidateAccounts();
  if (!valide) {
    m_passeEchouee = true;
    for (int l = Etat::kVentes; l <= Etat::kPaiementsFourns; ++l) {
      m_etat.nonTransferes[l].clear();
      m_etat.verrouilles[l].clear();
    }
    m_aMarquer = AMarquer();
    ViderTablesTravail();
  }

  const bool aucuneEcriture = !m_tables.ecritures || m_tables.ecritures->GetNbDatas(false) <= 0 || m_nbEcritures == 0;
  bool listesVides = true;
  for (const auto& liste : m_etat.nonTransferes) listesVides = listesVides && liste.empty();
  if (aucuneEcriture && listesVides && m_etat.modeExecution != 1 && !m_passeEchouee) {
    const Chaine message = TexteCompta(kAucunePiece);
    if (m_etat.modeExecution == 9) {
      if (m_etat.journal) m_etat.journal(message);
    } else {
      EAppServices::ShowTaskMessage(nullptr, message, EAppServices::kTaskButtonOk | EAppServices::kTaskButtonCancel,
                                    Chaine(), EAppServices::kTaskIconInformation, 0);
    }
  }

  // The options of the pass for the dialog's next opening.
  const ERegKey cle("Transfert Comptable");
  cle[TexteCompta(kRegAnalytique)].SetBool(param.Analytique);
  cle["FacturesValidees"].SetBool(param.FacturesValidees);
  cle[TexteCompta(kRegCentralisationCaisses)].SetBool(param.CentralisationCaisse);
  cle[TexteCompta(kRegCentralisationComptoir)].SetBool(param.CentralisationVtesComptoir);
  cle[TexteCompta(kRegCentralisationReglements)].SetBool(param.CentralisationReglements);

  if (!m_passeEchouee && !listesVides) {
    if (m_etat.modeExecution == 9) {
      if (m_etat.journal) m_etat.journal("PieceNonTransferes");
    } else if (m_retours.afficherNonTransferes) {
      m_retours.afficherNonTransferes();
    }
  }
  return valide && !aucuneEcriture;
}

bool CTransfertComptable::PasserPieces(uint8_t type, bool marquer, int typeTransfert, ByModeRegl& map) {
  const unsigned sorte = type == TypePiece::kFacture        ? kSorteVentes
                         : type == TypePiece::kTicketCaisse ? kSorteTickets
                                                            : kSorteAchats;
  const int liste = type == TypePiece::kFactureFournisseur ? Etat::kAchats : Etat::kVentes;
  const uint8_t sortePiece = type == TypePiece::kFacture ? 1 : type == TypePiece::kTicketCaisse ? 2 : 0;
  if (!Progresser(sorte, Chaine())) return false;
  // The documents of the type within the period, by the type-date key.
  std::vector<long> positions;
  {
    // Only the positions are taken here: the key alone gives them, no
    // record is read.
    struct PassePositionsPieces : GDataTable {
      PassePositionsPieces() : GDataTable(CPiece::kTableId) {}
      bool ExtensionsSkippable() const override { return true; }
      bool FilterReadsRecord() const override { return false; }
    } lecture;
    lecture.SetReadLinks(false);
    const BorneDatePasse bas(type, m_options.DateDebTransfert), haut(type, m_options.DateFinTransfert);
    lecture.SetKeyRange(dict::Piece::Key1.number, bas.octets, sizeof bas.octets, haut.octets, sizeof haut.octets);
    const EDataTable::PositionsWalk walk(lecture, kPassePiecesParLecture);
    for (long p = lecture.GetFirst(dict::Piece::Key1.number); p != -1; p = lecture.GetNext()) positions.push_back(p);
  }
  CPaiement paiementsTicket;
  CPiece& pieces = *m_pieces;
  ESchema* schema = ESchema::GetCurrent();
  std::optional<EDbReadSnapshot> vue;
  // The pass gives back the record lock it took, and only that: a
  // document this user edits elsewhere keeps its own lock.
  const auto liberer = [&pieces] { pieces.EDataTable::Unlock(); };
  for (const long position : positions) {
    // Locked first, then read: the buffer is the stored record. The reads
    // of one document (its header, lines, parties and accounts) take one
    // view of the dossier, taken once it is locked.
    vue.reset();
    const bool verrouillee = VerrouillerAvecDelai(pieces, position) != -1;
    vue.emplace(schema ? schema->GetDatabase() : nullptr);
    if (!pieces.RePosPiece(position)) {
      if (verrouillee) liberer();
      continue;
    }
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    // The document's title is made only for a progress that shows it.
    if (!Progresser(sorte, m_retours.progression
                               ? RemplirPasse(kElementPiece, pieces.GetTitrePiece(false),
                                              TexteDatePasse(RecordGet<sDate>(r, CPiece::kDatePiece)))
                               : Chaine())) {
      if (verrouillee) liberer();
      return false;
    }
    if (!verrouillee) {
      m_etat.nonTransferes[liste].push_back(static_cast<int32_t>(position));
      m_etat.verrouilles[liste].push_back(static_cast<int32_t>(position));
      continue;
    }
    if (Champ(r, dict::Piece::CodeDevise).IsEmpty())
      std::memcpy(r + CPiece::kCodeDevise, m_societe.data() + s::CodeDevise.offset, CPiece::kTailleCodeDevise);
    const bool transfere = r[kPieceEtatCompta] == 2;
    bool exclue = m_options.FacturesValidees && type != TypePiece::kFactureFournisseur && r[kPieceValide] == 0;
    if (!exclue) exclue = IsExcluded(Champ(r, dict::Piece::CodeDevise), typeTransfert);
    const auto retenir = [&] {
      if (marquer && !exclue && !transfere) m_aMarquer.pieces.push_back({static_cast<int32_t>(position), sortePiece});
    };
    if (type == TypePiece::kTicketCaisse) {
      m_remboursement = false;
      if (RecordGet<double>(r, kPieceTotal) < 0 || RecordGet<double>(r, kPieceResteAPayer) < 0) {
        paiementsTicket.SetKeyRange(dict::Paiement::Key13.number, r, CPiece::kTailleIdentite, r,
                                    CPiece::kTailleIdentite);
        for (long p = paiementsTicket.GetFirst(dict::Paiement::Key13.number); p != -1 && !m_remboursement;
             p = paiementsTicket.GetNext())
          m_remboursement = static_cast<const uint8_t*>(paiementsTicket.GetBuffer())[CPaiement::kNature] == kNatureAvoir;
      }
      const bool clos = r[kPieceClosTicket] != 0;
      const bool facture = r[kPieceTransformeEn] == TypePiece::kFacture;
      if (!clos || facture || (transfere && !m_options.Retransfert)) {
        if (exclue) {
          m_etat.nonTransferes[liste].push_back(static_cast<int32_t>(position));
        } else if (clos || facture) {
          // A ticket turned into an invoice leaves its entries to the
          // invoice; one still open waits for its Z report and a later run.
          retenir();
        }
        liberer();
        continue;
      }
    }
    if (transfere && !m_options.Retransfert) {
      if (exclue) m_etat.nonTransferes[liste].push_back(static_cast<int32_t>(position));
      liberer();
      continue;
    }
    if (exclue) {
      m_etat.nonTransferes[liste].push_back(static_cast<int32_t>(position));
      liberer();
      continue;
    }
    if (!PasserEcrituresPiece(&map)) {
      double total = 0;
      if (PasserEcrituresTiers(total, &map)) {
        if (type != TypePiece::kTicketCaisse) {
          PasserEcheances(0);
          if (RemiseAPart(true)) PasserEcritureRemiseSupp();
          if (RemiseAPart(false)) PasserEcritureRemise();
          PasserEcritureEscompte();
          PasserEcrituresPort();
          PasserEcrituresDEEE();
          PasserEcrituresTaxes(total, -1);
          PasserEcrituresEcoMobilier();
        } else {
          if (RemiseAPart(true)) PasserEcritureRemiseSupp();
          if (RemiseAPart(false)) PasserEcritureRemise();
          PasserEcrituresTaxes(total, -1);
        }
      }
    }
    retenir();
    liberer();
  }
  return true;
}

bool CTransfertComptable::PasserPaiements(uint8_t origine, const EDate& debut, bool marquer, int typeTransfert,
                                          ByModeRegl& map) {
  const unsigned sorte = origine == 0 ? kSortePaiementsClients : kSortePaiementsFourns;
  const int liste = origine == 0 ? Etat::kPaiementsClients : Etat::kPaiementsFourns;
  if (!Progresser(sorte, Chaine())) return false;
  const EDate& fin = m_options.DateFinTransfert;
  const auto dansPeriode = [&](const sDate& date) { return EDate(date) >= debut && EDate(date) <= fin; };
  CPaiement lecture;
  lecture.SetReadLinks(false);
  // The payment dates of the payments remitted in the period widen the
  // range: a remittance follows its payment, so none is after the period.
  EDate bas = debut, haut = fin;
  {
    uint8_t cle[2] = {origine, 1};
    const BorneDatePasse limite(0, fin);
    uint8_t borne[2 + sizeof(sDate)] = {origine, 1};
    std::memcpy(borne + 2, limite.octets + 1, sizeof(sDate));
    lecture.SetKeyRange(dict::Paiement::Key4.number, cle, sizeof cle, borne, sizeof borne);
    for (long p = lecture.GetFirst(dict::Paiement::Key4.number); p != -1; p = lecture.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(lecture.GetBuffer());
      if (!dansPeriode(RecordGet<sDate>(r, kPaiementDateRemise))) continue;
      const EDate date = RecordGet<sDate>(r, CPaiement::kDatePaiement);
      if (date < bas) bas = date;
    }
  }
  std::vector<long> positions;
  const BorneDatePasse de(origine, bas), a(origine, haut);
  lecture.SetKeyRange(dict::Paiement::Key5.number, de.octets, sizeof de.octets, a.octets, sizeof a.octets);
  for (long p = lecture.GetFirst(dict::Paiement::Key5.number); p != -1; p = lecture.GetNext()) positions.push_back(p);

  CPaiement& paiements = *m_paiements;
  for (const long position : positions) {
    if (paiements.RePos(position) == -1) continue;
    if (VerrouillerAvecDelai(paiements, position) == -1) {
      m_etat.nonTransferes[liste].push_back(static_cast<int32_t>(position));
      m_etat.verrouilles[liste].push_back(static_cast<int32_t>(position));
      continue;
    }
    if (paiements.RePos(position) == -1) continue;
    const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
    const Chaine mode = Champ(r, dict::Paiement::CodeModeRegl);
    const bool ecart = transfert_commun::LireParCode(*m_modes, dict::ModeRegl::Key0, mode) &&
                       static_cast<const uint8_t*>(m_modes->GetBuffer())[CModeRegl::kNature] == kNatureEcart;
    const bool transfere = r[kPaiementMarque] != 0;
    const sDate date = RecordGet<sDate>(r, CPaiement::kDatePaiement);
    const sDate remise = RecordGet<sDate>(r, kPaiementDateRemise);
    Chaine element;
    if (ecart) {
      element = RemplirPasse(kElementEcart, TexteDatePasse(date));
    } else {
      element.Format(TexteCompta(kElementRemise).GetString(), Champ(r, dict::Paiement::PrefixeRemise).GetString(),
                     static_cast<long>(RecordGet<int32_t>(r, dict::Paiement::NumeroRemise.offset)),
                     TexteDatePasse(remise).GetString());
    }
    if (!Progresser(sorte, element)) {
      paiements.Unlock();
      return false;
    }
    const bool prise = (!transfere || m_options.Retransfert) &&
                       ((r[CPaiement::kRemisEnBanque] != 0 && dansPeriode(remise)) || (ecart && dansPeriode(date)));
    if (prise) {
      if (IsExcluded(Champ(r, dict::Paiement::CodeDevise), typeTransfert)) {
        m_etat.nonTransferes[liste].push_back(static_cast<int32_t>(position));
      } else {
        if (origine == 0 && r[CPaiement::kAvecFactureAcompte] != 0 && r[kCoteFournisseur] == 0)
          PasserEcrituresAcompte(paiements);
        paiements.RePos(position);
        PasserEcrituresReglement(origine, paiements, origine == 0 ? &map : nullptr);
        if (marquer && !transfere) m_aMarquer.paiements.push_back(static_cast<int32_t>(position));
      }
    }
    paiements.RePos(position);
    paiements.Unlock();
  }
  return true;
}

void CTransfertComptable::ReferencerPaiementCaisse(const uint8_t* paiement) {
  m_refDocument = RefDocument();
  m_refDocument.type = paiement[CPaiement::kTypePiece];
  m_refDocument.prefixe = Champ(paiement, dict::Paiement::PrefixePiece);
  m_refDocument.numero = RecordGet<int32_t>(paiement, CPaiement::kNumeroPiece);
  int liens = 0;
  for (long l = m_liens->GetFirstLienPaiement(paiement); l != -1 && liens < 2; l = m_liens->GetNext()) {
    const auto* lien = static_cast<const uint8_t*>(m_liens->GetBuffer());
    ++liens;
    m_refDocument.lie = true;
    m_refDocument.prefixe = Chaine(reinterpret_cast<const char*>(lien + CEchLink::kPrefixePiece),
                                   dict::EchLink::PrefixePiece.width, true);
    m_refDocument.numero = RecordGet<int32_t>(lien, CEchLink::kNumeroPiece);
    // A link names the document by prefix and number: an invoice, else a ticket.
    CPiece recherche;
    recherche.SetReadLinks(false);
    m_refDocument.type = recherche.GetPiece(TypePiece::kFacture, m_refDocument.prefixe.GetString(),
                                            m_refDocument.numero) != -1
                             ? TypePiece::kFacture
                             : TypePiece::kTicketCaisse;
  }
  if (liens >= 2) {
    m_refDocument.type = 0;
    m_refDocument.prefixe = Chaine();
    m_refDocument.numero = 0;
  }
}

bool CTransfertComptable::PasserPaiementsCaisse(bool marquer, int typeTransfert, ByModeRegl& map) {
  constexpr int liste = Etat::kPaiementsCaisse;
  if (!Progresser(kSortePaiementsCaisse, Chaine())) return false;
  const EDate &debut = m_options.DateDebTransfert, &fin = m_options.DateFinTransfert;
  const auto dansPeriode = [&](const sDate& date) { return EDate(date) >= debut && EDate(date) <= fin; };
  std::vector<long> positions;
  {
    CPaiement lecture;
    lecture.SetReadLinks(false);
    EDate bas = debut;
    const uint8_t cle[2] = {1, 1};
    uint8_t borne[2 + sizeof(sDate)] = {1, 1};
    std::memcpy(borne + 2, &fin.GetSDate(), sizeof(sDate));
    lecture.SetKeyRange(dict::Paiement::Key4.number, cle, sizeof cle, borne, sizeof borne);
    for (long p = lecture.GetFirst(dict::Paiement::Key4.number); p != -1; p = lecture.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(lecture.GetBuffer());
      if (dansPeriode(RecordGet<sDate>(r, kPaiementDateRemise)) && EDate(RecordGet<sDate>(r, CPaiement::kDatePaiement)) < bas)
        bas = RecordGet<sDate>(r, CPaiement::kDatePaiement);
    }
    const BorneDatePasse de(1, bas), a(1, fin);
    lecture.SetKeyRange(dict::Paiement::Key5.number, de.octets, sizeof de.octets, a.octets, sizeof a.octets);
    for (long p = lecture.GetFirst(dict::Paiement::Key5.number); p != -1; p = lecture.GetNext()) positions.push_back(p);
  }

  CPaiement& paiements = *m_paiements;
  PiecesParDate dates;
  uint8_t premier = 1;
  bool groupe = false;
  uint8_t identite[CPiece::kTailleIdentite] = {};
  const auto fermerGroupe = [&] {
    if (groupe) PasserSoldesCaisse(dates, &map);
    dates = PiecesParDate();
    premier = 1;
  };
  for (const long position : positions) {
    if (paiements.RePos(position) == -1) continue;
    auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
    uint8_t cettePiece[CPiece::kTailleIdentite] = {};
    cettePiece[0] = r[CPaiement::kTypePiece];
    std::memcpy(cettePiece + CPiece::kPrefixePiece, r + CPaiement::kPrefixePiece, CPaiement::kTaillePrefixe);
    std::memcpy(cettePiece + CPiece::kNumeroPiece, r + CPaiement::kNumeroPiece, sizeof(int32_t));
    if (!groupe || std::memcmp(cettePiece, identite, sizeof identite) != 0) {
      fermerGroupe();
      std::memcpy(identite, cettePiece, sizeof identite);
      groupe = true;
    }
    if (VerrouillerAvecDelai(paiements, position) == -1) {
      m_etat.nonTransferes[liste].push_back(static_cast<int32_t>(position));
      m_etat.verrouilles[liste].push_back(static_cast<int32_t>(position));
      continue;
    }
    if (paiements.RePos(position) == -1) continue;
    r = static_cast<const uint8_t*>(paiements.GetBuffer());
    ReferencerPaiementCaisse(r);
    const Chaine mode = Champ(r, dict::Paiement::CodeModeRegl);
    const bool modeLu = transfert_commun::LireParCode(*m_modes, dict::ModeRegl::Key0, mode);
    const uint8_t natureMode = modeLu ? static_cast<const uint8_t*>(m_modes->GetBuffer())[CModeRegl::kNature] : 0;
    const bool remis = r[CPaiement::kRemisEnBanque] != 0;
    const sDate remise = RecordGet<sDate>(r, kPaiementDateRemise);
    Chaine element;
    element.Format(TexteCompta(kElementRemise).GetString(), Champ(r, dict::Paiement::PrefixeRemise).GetString(),
                   static_cast<long>(RecordGet<int32_t>(r, dict::Paiement::NumeroRemise.offset)),
                   TexteDatePasse(natureMode != kNatureEspeces && r[CPaiement::kNature] != kNatureBon && remis
                                 ? remise
                                 : RecordGet<sDate>(r, CPaiement::kDatePaiement))
                       .GetString());
    if (!Progresser(kSortePaiementsCaisse, element)) {
      paiements.Unlock();
      return false;
    }
    // A ticket's payment waits for the ticket's Z report (or for that of a
    // document it settles).
    bool traite = true;
    if (r[CPaiement::kTypePiece] == TypePiece::kTicketCaisse) {
      CPiece ticket;
      ticket.SetReadLinks(false);
      const bool trouve = ticket.GetPiece(TypePiece::kTicketCaisse, Champ(r, dict::Paiement::PrefixePiece).GetString(),
                                          RecordGet<int32_t>(r, CPaiement::kNumeroPiece)) != -1;
      traite = trouve && static_cast<const uint8_t*>(ticket.GetBuffer())[kPieceClosTicket] != 0;
      for (long l = traite ? -1 : m_liens->GetFirstLienPaiement(r); l != -1 && !traite; l = m_liens->GetNext()) {
        const auto* lien = static_cast<const uint8_t*>(m_liens->GetBuffer());
        const Chaine prefixe(reinterpret_cast<const char*>(lien + CEchLink::kPrefixePiece),
                             dict::EchLink::PrefixePiece.width, true);
        const int32_t numero = RecordGet<int32_t>(lien, CEchLink::kNumeroPiece);
        for (const uint8_t t : {TypePiece::kTicketCaisse, TypePiece::kFacture})
          if (ticket.GetPiece(t, prefixe.GetString(), numero) != -1 &&
              static_cast<const uint8_t*>(ticket.GetBuffer())[kPieceClosTicket] != 0)
            traite = true;
      }
      paiements.RePos(position);
      r = static_cast<const uint8_t*>(paiements.GetBuffer());
    }
    if (traite) {
      if (IsExcluded(Champ(r, dict::Paiement::CodeDevise), typeTransfert)) {
        m_etat.nonTransferes[liste].push_back(static_cast<int32_t>(position));
      } else {
        const bool dejaJournal = r[kPaiementMarqueCaisse] != 0, deja = r[kPaiementMarque] != 0;
        if (!dejaJournal || m_options.Retransfert) {
          const bool passe = PasserReglementCaisse(&map, paiements, premier, dates);
          if (marquer && passe && !dejaJournal) m_aMarquer.paiementsCaisse.push_back(static_cast<int32_t>(position));
          paiements.RePos(position);
          r = static_cast<const uint8_t*>(paiements.GetBuffer());
        }
        if ((!deja || m_options.Retransfert) && remis && dansPeriode(remise)) {
          const bool passe = PasserRemiseCaisse(&map, paiements);
          if (marquer && passe && !deja) m_aMarquer.paiements.push_back(static_cast<int32_t>(position));
        }
      }
    }
    paiements.RePos(position);
    paiements.Unlock();
  }
  fermerGroupe();
  return true;
}

bool CTransfertComptable::PasserMouvements(bool marquer) {
  if (!Progresser(kSorteMouvements, Chaine())) return false;
  const ETimeStamp depuis(m_options.DateDebTransfert.GetSDate(), sTime());
  const ETimeStamp avant((m_options.DateFinTransfert + 1).GetSDate(), sTime());
  std::vector<long> positions;
  {
    // Movements are keyed by register first: the period is a filter.
    CMvtCaisse lecture;
    lecture.SetReadLinks(false);
    for (long p = lecture.GetFirst(dict::MvtCaisse::Key3.number); p != -1; p = lecture.GetNext()) {
      const ETimeStamp quand = RecordGet<ETimeStamp>(static_cast<const uint8_t*>(lecture.GetBuffer()), CMvtCaisse::kHorodatage);
      if (!(quand < depuis) && quand < avant) positions.push_back(p);
    }
  }
  CMvtCaisse& mouvements = *m_mvtsCaisse;
  const int decimales = Decimales();
  for (const long position : positions) {
    if (mouvements.RePos(position) == -1) continue;
    if (VerrouillerAvecDelai(mouvements, position) == -1) continue;
    if (mouvements.RePos(position) == -1) continue;
    const auto* r = static_cast<const uint8_t*>(mouvements.GetBuffer());
    Chaine element;
    element.Format(TexteCompta(kElementMouvement).GetString(),
                   Chaine(reinterpret_cast<const char*>(r + CMvtCaisse::kLibelleType), CMvtCaisse::kTailleLibelleType, true)
                       .GetString(),
                   TexteDatePasse(RecordGet<ETimeStamp>(r, CMvtCaisse::kHorodatage).GetDate()).GetString(),
                   FormatDouble(RecordGet<double>(r, CMvtCaisse::kMontant), decimales, 32, ",", false).GetString());
    if (!Progresser(kSorteMouvements, element)) {
      mouvements.Unlock();
      return false;
    }
    const bool transfere = r[kMvtTransfere] != 0;
    if ((!transfere || m_options.Retransfert) && !RecordGet<ETimeStamp>(r, CMvtCaisse::kHorodatageCloture).IsNull()) {
      PasserMouvementCaisse();
      if (marquer && !transfere) m_aMarquer.mouvements.push_back(static_cast<int32_t>(position));
    }
    mouvements.RePos(position);
    mouvements.Unlock();
  }
  return true;
}

bool CTransfertComptable::ValidateAccounts() {
  CTransfert* ecritures = m_tables.ecritures;
  if (!ecritures) return true;
  EAppServices* app = EAppServices::Get();
  if (!app) return true;
  Chaine message = TexteCompta(kEchecTransfert);
  std::vector<RefusCompte> comptes;
  std::vector<Chaine> journaux;
  const bool lie = IsDossierComptaLie();
  if (lie) m_dossier->RePos(m_positionDossier);

  // Each value of the entries' field at `offset` once, in the order of
  // `key`, whose value follows `avant` bytes of the entry's origin.
  const auto parRupture = [&](const DKeyLayout& key, int avant, int offset, int taille, const auto& verifier) {
    Chaine precedent;
    bool premier = true;
    transfert_commun::ParValeurCle(*ecritures, key.number, kEntree + kOrigine, avant, kEntree + offset, taille,
                                   [&](const uint8_t* r) {
                                     const uint8_t* e = r + kEntree;
                                     const Chaine valeur(reinterpret_cast<const char*>(e + offset), taille, true);
                                     if (!premier && valeur.CompareNoCase(precedent) == 0) return;
                                     premier = false;
                                     precedent = valeur;
                                     verifier(valeur, e);
                                   });
  };
  parRupture(dict::Transfert::Key2, kTailleOrigineCle, kCompte, kTailleCompte, [&](const Chaine& compte, const uint8_t* e) {
    Chaine contexte(reinterpret_cast<const char*>(e + kLibelle), kTailleLibelle, true);
    if (contexte.IsEmpty()) contexte = Chaine(reinterpret_cast<const char*>(e + kPiece), kTaillePiece, true);
    Chaine erreur;
    if (app->CheckCompteTransfert(compte, contexte, lie ? m_dossier.get() : nullptr, lie ? m_comptes.get() : nullptr,
                                  erreur))
      return;
    message += "\n";
    message += erreur;
    comptes.push_back({compte, erreur});
  });
  message += "\n";
  parRupture(dict::Transfert::Key1, 0, kJournal, kTailleJournal, [&](const Chaine& journal, const uint8_t*) {
    Chaine erreur;
    if (app->CheckJournalTransfert(journal, erreur)) return;
    message += "\n";
    message += erreur;
    journaux.push_back(erreur);
  });
  message += "\n";
  if (comptes.empty() && journaux.empty()) return true;

  Chaine chemin;
  if (m_etat.modeExecution == 9) {
    if (m_etat.journal) m_etat.journal(message);
    chemin = m_etat.fichierErreurs;
  } else if (m_retours.cheminErreurs) {
    chemin = m_retours.cheminErreurs(message);
  }
  if (chemin.IsEmpty()) return false;
  if (!EcrireFichierErreurs(chemin, comptes, journaux)) {
    const Chaine texte = TexteCompta(kErreurCreation);
    if (m_etat.modeExecution == 9) {
      if (m_etat.journal) m_etat.journal(texte);
    } else {
      EAppServices::ShowTaskMessage(nullptr, texte, EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconInformation, 0);
    }
    return false;
  }
  if (m_etat.modeExecution != 9 && m_retours.afficherErreurs) m_retours.afficherErreurs(chemin);
  return false;
}

bool CTransfertComptable::EcrireFichierErreurs(const Chaine& chemin, const std::vector<RefusCompte>& comptes,
                                               const std::vector<Chaine>& journaux) {
  CTransfert& ecritures = *m_tables.ecritures;
  CLigne lignes;
  lignes.SetReadLinks(false);
  Chaine texte;
  const auto ajouter = [&texte](const Chaine& morceau) { texte += morceau; };
  ecritures.SetKeyRange(dict::Transfert::Key2.number, nullptr, 0, nullptr, 0);
  for (const RefusCompte& refus : comptes) {
    ajouter(RemplirPasse(kEnteteCompte, refus.compte));
    for (long p = ecritures.GetFirst(dict::Transfert::Key2.number); p != -1; p = ecritures.GetNext()) {
      const auto* e = static_cast<const uint8_t*>(ecritures.GetBuffer()) + kEntree;
      if (Chaine(reinterpret_cast<const char*>(e + kCompte), kTailleCompte, true).CompareNoCase(refus.compte) != 0)
        continue;
      const Chaine nom(reinterpret_cast<const char*>(e + kNomCompte), kTailleNomCompte, true);
      const int32_t ligne = RecordGet<int32_t>(e, kPositionLigne);
      Chaine morceau;
      if (ligne <= 0 || lignes.RePos(ligne) == -1) {
        morceau.Format("\t%s : \t%s\n", nom.GetString(), refus.erreur.GetString());
        ajouter(morceau);
        continue;
      }
      const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
      const Chaine article = Champ(l, dict::Ligne::CodeArticle);
      if (!article.IsEmpty()) {
        ajouter(RemplirPasse(l[CLigne::kTypeLigne] == 5 ? kTexteAbonnement : kTexteArticle, article));
      } else {
        if (!nom.IsEmpty()) {
          morceau.Format("\t%s : ", nom.GetString());
          ajouter(morceau);
        }
        const Chaine client = Champ(l, dict::Ligne::CodeClient);
        if (!client.IsEmpty()) ajouter(RemplirPasse(kTexteClient, client));
      }
      morceau.Format("\t => %s\n", refus.erreur.GetString());
      ajouter(morceau);
    }
  }
  for (size_t j = 0; j < journaux.size(); ++j) {
    if (j == 0) ajouter(TexteCompta(kEnteteJournaux));
    Chaine morceau;
    morceau.Format("\t%s\n", journaux[j].GetString());
    ajouter(morceau);
  }
  std::error_code erreur;
  std::filesystem::create_directories(std::filesystem::path(ToNativePath(chemin)).parent_path(), erreur);
  ETextSink sink;
  if (!sink.Open(chemin)) return false;
  sink.Write(FinsDeLigne(texte));
  return sink.Commit();
}

// --- once the transfer is written ---------------------------------------------------------

bool CTransfertComptable::Historiser() {
  if (!m_histo || m_histo->GetCurrent() == -1) return false;
  CTransfert* ecritures = m_tables.ecritures;
  if (ecritures) {
    // Within the recording's transaction: the ids follow the highest.
    int32_t id = m_histoEcritures->DernierId();
    if (id < 0) return false;
    for (long p = ecritures->GetFirst(0); p != -1; p = ecritures->GetNext())
      if (m_histoEcritures->Ajouter(static_cast<const uint8_t*>(ecritures->GetBuffer()) + kEntree, *m_histo, ++id) == -1)
        return false;
  }
  if (CTransEch* t = m_tables.echeances)
    for (long p = t->GetFirst(0); p != -1; p = t->GetNext())
      if (m_histoEcheances->Ajouter(static_cast<const uint8_t*>(t->GetBuffer()), *m_histo) == -1) return false;
  if (CTransReg* t = m_tables.reglements)
    for (long p = t->GetNextPhysical(-1); p != -1; p = t->GetNextPhysical(p))
      if (m_histoReglements->Ajouter(static_cast<const uint8_t*>(t->GetBuffer()), *m_histo) == -1) return false;
  if (CTransAna* t = m_tables.analytiques)
    for (long p = t->GetFirst(0); p != -1; p = t->GetNext())
      if (m_histoAnalytiques->Ajouter(static_cast<const uint8_t*>(t->GetBuffer()), *m_histo) == -1) return false;
  return true;
}

bool CTransfertComptable::MarquerTransferes() {
  {
    GDataTable pieces(CPiece::kTableId);
    pieces.SetReadLinks(false);
    for (const AMarquer::Piece& piece : m_aMarquer.pieces) {
      if (pieces.RePos(piece.position) == -1) continue;  // gone since the pass
      if (VerrouillerAvecDelai(pieces, piece.position) == -1 || pieces.RePos(piece.position) == -1) return false;
      auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
      r[kPieceEtatCompta] = 2;
      if (piece.sorte != 0) r[kPieceValide] = 1;
      const bool ecrit = pieces.Update(piece.position) != -1;
      pieces.Unlock();
      if (!ecrit) return false;
    }
  }
  const auto marquerPaiements = [](const std::vector<int32_t>& positions, int offset) {
    CPaiement paiements;
    paiements.SetReadLinks(false);
    for (const int32_t position : positions) {
      if (paiements.RePos(position) == -1) continue;
      if (VerrouillerAvecDelai(paiements, position) == -1 || paiements.RePos(position) == -1) return false;
      static_cast<uint8_t*>(paiements.GetBuffer())[offset] = 1;
      const bool ecrit = paiements.Update(position) != -1;
      paiements.Unlock();
      if (!ecrit) return false;
    }
    return true;
  };
  if (!marquerPaiements(m_aMarquer.paiements, kPaiementMarque) || !marquerPaiements(m_aMarquer.paiementsCaisse, kPaiementMarqueCaisse))
    return false;
  CMvtCaisse mouvements;
  mouvements.SetReadLinks(false);
  for (const int32_t position : m_aMarquer.mouvements) {
    if (mouvements.RePos(position) == -1) continue;
    if (VerrouillerAvecDelai(mouvements, position) == -1 || mouvements.RePos(position) == -1) return false;
    static_cast<uint8_t*>(mouvements.GetBuffer())[kMvtTransfere] = 1;
    const bool ecrit = mouvements.Update(position) != -1;
    mouvements.Unlock();
    if (!ecrit) return false;
  }
  return true;
}

bool CTransfertComptable::EnregistrerTransfert(const ParamTransfert& param, const std::function<bool()>& aussi) {
  GDataTable& transaction = *m_histoEcritures;
  if (!transaction.StartTransaction()) return false;
  bool ok = true;
  if (m_histo) ok = m_histo->NoteTransfert(param.OptionsHistorique()) != -1 && Historiser();
  ok = ok && MarquerTransferes();
  ok = ok && (!aussi || aussi());
  if (ok) ok = transaction.CloseTransaction();
  if (!ok) transaction.AbortTransaction();
  if (ok) m_aMarquer = AMarquer();
  return ok;
}
