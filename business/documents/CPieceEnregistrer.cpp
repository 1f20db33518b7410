// Saving a whole document: the save of documents built by program, the
// working copy the document window edits, and the write-back of that copy
// over the stored document with all its effects on other tables. Each save
// is one transaction (a savepoint inside a caller's transaction): a save
// that fails at any step changes nothing and says why.
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/ArticleStockTables.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CNumTemp.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/CPieceID.h"
#include "business/documents/CReservArt.h"
#include "business/documents/EtapesEnregistrement.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Avoirs.h"
#include "dict/BonAchats.h"
#include "dict/LigneComp.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/wistral/EWistral.h"

using namespace totaux;
using Reglements::SansLiens;
namespace etapes = etapes_enregistrement;

namespace {

// Messages.
constexpr unsigned kMsgAcompteSur = 5226, kMsgArticlesSupprimes = 5884, kMsgNonEnregistree = 64993,
                   kRaisonNumero = 64994, kRaisonReglement = 64995, kRaisonLigne = 64996, kRaisonEntete = 64997,
                   kRaisonFactureAcompte = 64998, kRaisonEcheance = 64999, kRaisonBon = 65000,
                   kRaisonTiers = 65001, kRaisonChronologie = 65002, kRaisonArticle = 65003,
                   kRaisonAnciens = 65004, kRaisonVerrouillee = 65005;

// Company record: documents numbered when they are created, not at save.
constexpr int kSocieteNumeroVentesCreation = dict::Societe::LivraisonBonsEtCommandes.offset,
              kSocieteNumeroAchatsCreation = dict::Societe::FacturesEtReceptionBons.offset;

// Header: the label payments take when either counter is set, and the
// state flag cleared when an order closes.
constexpr int kLibelleReglements = dict::Piece::RenduLibelleRegls.offset;
constexpr int kEtatCommande = dict::Piece::Partiel.offset;
// Party block copied into a down-payment invoice: from the party code up
// to the party's byte.
constexpr int kTailleBlocAcompte = CPiece::kOctetTiers + 1 - CPiece::kCodeTiers;

// Register ticket lines that collect a reserved article, or reserve one.
enum : uint8_t { kTicketRetrait = 3, kTicketReservation = 4 };

// Component lines: the party code.
constexpr int kComposantCodeTiers = dict::LigneComp::CodeTiers.offset;

// Vouchers and credit notes, read as plain tables at their offsets.
constexpr int kTableBonsPieceEnregistrer = dict::BonAchats::kTableId, kBonCleUtilisation = 5,
              kBonUtilisation = dict::BonAchats::ReglPrefixe.offset, kBonEtatPieceEnregistrer = dict::BonAchats::EtatBon.offset;
constexpr int kTableAvoirs = dict::Avoirs::kTableId, kAvoirCleEmission = 1, kAvoirCleUtilisation = 2,
              kAvoirEtat = dict::Avoirs::EtatAvoir.offset, kAvoirEmission = dict::Avoirs::EmisPrefixe.offset,
              kAvoirUtilisation = dict::Avoirs::UtilPrefixe.offset;
constexpr int kTailleReference = dict::Avoirs::EmisPosition.End() - dict::Avoirs::EmisPrefixe.offset;
enum : int32_t { kBonRegle = 5, kAvoirEmis = 0, kAvoirUtilise = 2 };
enum : uint8_t { kNatureBonAchat = 15, kNatureAvoir = 16 };

CPiece::ChoixFacturesAcompte& Choix() {
  static CPiece::ChoixFacturesAcompte choix;
  return choix;
}

bool EstFacturePieceEnregistrer(uint8_t type) { return type == TypePiece::kFacture || type == TypePiece::kFactureFournisseur; }

bool EstDocumentStock(uint8_t type) {
  return type == TypePiece::kInventaire || type == TypePiece::kEntreeStock || type == TypePiece::kSortieStock ||
         type == TypePiece::kOrdreFabrication || type == TypePiece::kTransfertDepots;
}

// A down payment that asks for an invoice it has not got yet.
bool AcompteSansFacture(const uint8_t* p) {
  return p[CPaiement::kAvecFactureAcompte] && p[CPaiement::kPrefixeAcompte] == 0 &&
         RecordGet<int32_t>(p, CPaiement::kNumeroAcompte) == 0;
}

// Whether a payment of the working copy `copie` (its payments' range set)
// may have the save write its down payment's invoice, a document of its
// own: never on the register.
bool FactureAcomptePossible(CPiece& copie) {
  const EAppServices* app = EAppServices::Get();
  if (app && app->IsFrontOffice()) return false;
  CPaiement& paiements = *copie.GetPaiements();
  for (long pos = paiements.GetFirst(CPaiement::kCleDocument); pos >= 0; pos = paiements.GetNext())
    if (AcompteSansFacture(static_cast<const uint8_t*>(paiements.GetBuffer()))) return true;
  return false;
}

// A down payment that names its invoice.
bool AcompteAvecFacture(const uint8_t* p) {
  return p[CPaiement::kAvecFactureAcompte] &&
         (p[CPaiement::kPrefixeAcompte] != 0 || RecordGet<int32_t>(p, CPaiement::kNumeroAcompte) != 0);
}

bool MemeFactureAcompte(const uint8_t* a, const uint8_t* b) {
  return std::memcmp(a + CPaiement::kPrefixeAcompte, b + CPaiement::kPrefixeAcompte, CPiece::kTaillePrefixe) == 0 &&
         RecordGet<int32_t>(a, CPaiement::kNumeroAcompte) == RecordGet<int32_t>(b, CPaiement::kNumeroAcompte);
}

// The reference of a payment in vouchers and credit notes: prefix and
// number of its document, its number and order value.
void ReferencePaiement(const uint8_t* p, uint8_t (&ref)[kTailleReference]) {
  std::memcpy(ref, p + CPaiement::kPrefixePiece, 8);
  std::memcpy(ref + 8, p + CPaiement::kNumPaiement, 12);
}

CSociete* Societe() {
  EAppServices* app = EAppServices::Get();
  return app ? dynamic_cast<CSociete*>(app->GetSociete()) : nullptr;
}

// The line map's key: the line's place in its document.
std::vector<uint8_t> CleLigne(const uint8_t* l) {
  return std::vector<uint8_t>(l + CLigne::kGroupe, l + CLigne::kTailleCle);
}

// A transaction of the document's database, nested as a savepoint when
// the caller has one open: rolled back unless committed.
class TransactionEnregistrement {
 public:
  explicit TransactionEnregistrement(GDataTable& table) : m_table(table), m_ouverte(table.StartTransaction()) {}
  ~TransactionEnregistrement() {
    if (m_ouverte) m_table.AbortTransaction();
  }
  bool IsOuverte() const { return m_ouverte; }
  // A commit the database refuses leaves the transaction to the
  // destructor, which rolls it back and frees the dossier.
  bool Valider() {
    if (!m_table.CloseTransaction()) return false;
    m_ouverte = false;
    return true;
  }
  TransactionEnregistrement(const TransactionEnregistrement&) = delete;
  TransactionEnregistrement& operator=(const TransactionEnregistrement&) = delete;

 private:
  GDataTable& m_table;
  bool m_ouverte;
};

// Linked reading off on a document's child tables while it lives.
struct SansLiensPiece {
  explicit SansLiensPiece(CPiece& p)
      : lignes(*p.GetLignes()), composants(*p.GetLignesComp()), paiements(*p.GetPaiements()),
        echeances(*p.GetEcheances()) {}
  SansLiens lignes, composants, paiements, echeances;
};

}  // namespace

// What the save of a working copy builds before its transaction, from the
// copy alone, which no other station reads or changes: each line's record
// but for the document's identity (its number is taken under the dossier's
// lock). Whatever the dossier holds (articles, stock, counters, the party)
// is read under the lock. The tables the writing goes through are opened
// under it too: opened outside a transaction, a server dossier's tables
// ask the server more often.
struct CPiece::PreparationCopie {
  struct Ligne {
    std::vector<uint8_t> record;
    std::string description;
  };
  std::vector<Ligne> lignes;
  // The article codes of the component lines written.
  std::vector<std::string> composants;
};

bool CPiece::LireStocksLignes(ArticleStockTables& stock, const PreparationCopie& preparation) {
  std::vector<const uint8_t*> lignes;
  for (const PreparationCopie::Ligne& ligne : preparation.lignes) {
    const uint8_t* l = ligne.record.data();
    // As the movement reads them (EffetStockLigne).
    if (l[CLigne::kTypeLigne] == CLigne::kLigneArticle && l[CLigne::kCodeArticle] != 0) lignes.push_back(l);
  }
  return stock.LireMouvements(lignes, preparation.composants);
}

void CPiece::SetChoixFacturesAcompte(ChoixFacturesAcompte choix) { Choix() = std::move(choix); }

bool CPiece::RefuserEnregistrement(unsigned raison, const Chaine& detail) {
  Chaine texte;
  if (detail.IsEmpty())
    texte.LoadString(raison);
  else
    texte.FormatId(raison, detail);
  char prefixe[kTaillePrefixe + 1] = {};
  int32_t numero = 0;
  GetPrefixeNumero(prefixe, numero);
  Chaine nom;
  nom.Format("%s %ld", prefixe, static_cast<long>(numero));
  m_erreurEnregistrement.FormatId(kMsgNonEnregistree, nom, texte);
  return false;
}

bool CPiece::IsTenueAilleurs() {
  char prefixe[kTaillePrefixe + 1] = {};
  int32_t numero = 0;
  GetPrefixeNumero(prefixe, numero);
  SaveBuffer();
  const long pos = GetPiece(Record()[kTypePiece], prefixe, numero);
  RestoreBuffer();
  if (pos < 0 || !IsLockedElsewhere(pos)) return false;
  m_status = dbRecordLocked;
  return true;
}

bool CPiece::EnregistrerIdentite() {
  CPieceID& gardee = m_identites.Get();
  if (gardee.GetSchema() == GetSchema()) return gardee.Enregistrer(Record());
  CPieceID ids(GetSchema());
  return ids.Enregistrer(Record());
}

bool CPiece::RefuserEntete() {
  return RefuserEnregistrement(IsError() == dbRecordLocked ? kRaisonVerrouillee : kRaisonEntete);
}

// --- documents built by program ------------------------------------------------------------

long CPiece::EnregistrerPiece(bool nouveau, int option, ListeProgression* progress, int pas) {
  (void)option;
  m_erreurEnregistrement.Empty();
  uint8_t* r = Record();
  Ecrire(r, kResteEcheances, 0);
  TransactionEnregistrement transaction(*this);
  if (!transaction.IsOuverte()) return RefuserEnregistrement(kRaisonEntete), -1;
  // The lines brought in line with the header (a stop asked through the
  // progress saves nothing), then prepared with their stock effects.
  if (!RecalculLignes(nullptr, progress, false, false, pas, true)) return RefuserEnregistrement(kRaisonLigne), -1;
  if (!PreparerLignes(true, progress)) {
    RefuserEnregistrement(kRaisonLigne);
    if (!m_erreurStock.IsEmpty()) m_erreurEnregistrement += Chaine(" ") + m_erreurStock;
    return -1;
  }
  CalcTotalReglements(nullptr, false);
  CalcResteAPayer();
  long pos;
  if (nouveau) {
    Reglements::Ecrire(r, kCodeUtilisateur, kTailleCodeUtilisateur, EWistral::GetCurrentUserCode());
    pos = Insert();
  } else if (EAppServices::CurrentRecalculEnCours()) {
    // A header that comes out of the recalculation as it is stored is not
    // written again; what goes with its write (its links to other
    // documents) is.
    pos = GetCurrent();
    std::vector<uint8_t> stockee(static_cast<size_t>(GetSizeBuffer()));
    const bool stocke = pos >= 0 && ReadStoredAt(pos, stockee.data());
    PreparerMiseAJour();
    // An invoice's open total on its due dates is set once they are in line.
    if (stocke && ResteEcheancesApresRecalcul())
      std::memcpy(stockee.data() + kResteEcheances, r + kResteEcheances, sizeof(double));
    if (!stocke || std::memcmp(stockee.data(), r, kTailleRecord) != 0) pos = GDataTable::Update(pos);
  } else {
    pos = Update(GetCurrent());
  }
  if (pos < 0) return RefuserEnregistrement(kRaisonEntete), -1;
  if (!EnregistrerIdentite()) return RefuserEnregistrement(kRaisonEntete), -1;
  Chaine raison;
  if (!m_sansCumulsTiers && !MajCumulsTiers(true, true, &raison)) return RefuserEnregistrement(kRaisonTiers), -1;
  if (!transaction.Valider()) return RefuserEnregistrement(kRaisonEntete), -1;
  return pos;
}

// --- the working copy -----------------------------------------------------------------------

bool CPiece::CreerCopieTravail(CPiece& copie, ListeProgression* progress, int pas) {
  uint8_t* r = Record();
  const uint8_t type = r[kTypePiece];
  char prefixe[kTaillePrefixe + 1] = {};
  int32_t numero = 0;
  GetPrefixeNumero(prefixe, numero);
  SaveBuffer();
  const long ancienne = copie.GetPiece(type, prefixe, numero);
  RestoreBuffer();
  if (ancienne >= 0) {
    const bool cascade = m_cascade, cascadeCopie = copie.m_cascade;
    m_cascade = copie.m_cascade = false;
    copie.DeleteOne(ancienne);
    m_cascade = cascade;
    copie.m_cascade = cascadeCopie;
  }
  std::memcpy(copie.GetBuffer(), r, kTailleRecord);
  copie.SetKeyRangeLignes();
  copie.SetKeyRangePaiements();
  copie.SetKeyRangeEcheances();
  {
    SansLiensPiece sansLiens(copie);
    auto vider = [](GDataTable& table, int cle) {
      std::vector<long> positions;
      for (long pos = table.GetFirst(cle); pos >= 0; pos = table.GetNext()) positions.push_back(pos);
      for (const long pos : positions) table.GDataTable::DeleteOne(pos);
    };
    vider(*copie.GetLignes(), CLigne::kCleLigne);
    CLigneComp& composantsCopie = *copie.GetLignesComp();
    composantsCopie.SetKeyRange(0, r, kTailleIdentite, nullptr, 0);
    vider(composantsCopie, 0);
    vider(*copie.GetPaiements(), CPaiement::kCleDocument);
    vider(*copie.GetEcheances(), CGEcheance::kCleDocument);
  }
  copie.Insert();

  bool resultat = true;
  if (!EstDocumentStock(type)) resultat = CalcTotalReglements(&copie, false);
  MajEcheancesPiece(&copie, false, true);

  // The lines and their component lines, recalculated into the copy; a
  // stop asked through the progress leaves the copy as far as it got.
  if (type != TypePiece::kFactureAcompte && !RecalculLignes(&copie, progress, false, false, pas, true)) return false;

  InitTauxTVA();
  std::memcpy(copie.GetBuffer(), r, kTailleRecord);
  copie.m_cumuls = m_cumuls;
  std::memcpy(copie.m_detailTVASaisie, m_detailTVASaisie, sizeof m_detailTVASaisie);
  copie.m_detailTVASaisieEnAttente = m_detailTVASaisieEnAttente;
  {
    SaveBuffer();
    const long pos = copie.GetPiece(type, prefixe, numero);
    RestoreBuffer();
    std::memcpy(copie.GetBuffer(), r, kTailleRecord);
    if (pos >= 0) copie.GDataTable::Update(pos);
  }
  copie.SetKeyRangeLignes();
  CNumTemp::ReserverAuMoins(numero);
  return resultat;
}

// --- writing the working copy back ----------------------------------------------------------

bool CPiece::EnregistrerCopieTravail(bool existante, CPiece& copie) {
  m_erreurEnregistrement.Empty();
  uint8_t* r = Record();
  // The header as it came: a refused save leaves it for another try.
  const std::vector<uint8_t> avant(r, r + kTailleRecord);
  const CumulLignes cumulsAvant = m_cumuls;
  etapes::Depart();
  bool ok;
  if (existante && IsTenueAilleurs()) {
    // Left alone before anything is touched, as its update and delete are.
    ok = RefuserEnregistrement(kRaisonVerrouillee);
  } else {
    SansLiensPiece sansLiens(*this);
    SansLiensPiece sansLiensCopie(copie);
    PreparationCopie preparation;
    PreparerCopie(copie, preparation);
    etapes::Marquer(etapes::kAvant);
    TransactionEnregistrement transaction(*this);
    etapes::Marquer(etapes::kDebut);
    ok = transaction.IsOuverte() ? EcrireCopieTravail(existante, copie, preparation)
                                 : RefuserEnregistrement(kRaisonEntete);
    if (ok && !transaction.Valider()) ok = RefuserEnregistrement(kRaisonEntete);
    etapes::Marquer(etapes::kValidation);
    if (etapes::Courant()) ++etapes::Courant()->enregistrements;
  }
  if (!ok) {
    std::memcpy(r, avant.data(), kTailleRecord);
    m_cumuls = cumulsAvant;
    m_tablesStock.Oublier();
  }
  SetKeyRangeLignes();
  return ok;
}

void CPiece::PreparerCopie(CPiece& copie, PreparationCopie& preparation) {
  uint8_t* r = Record();
  const uint8_t type = r[kTypePiece];
  copie.SetKeyRangeLignes();
  const auto* c = static_cast<const uint8_t*>(copie.GetBuffer());
  CLigne& lignesCopie = *copie.GetLignes();
  CLigne& lignes = *m_lignes;
  lignes.SetEntete(r);
  for (long pos = lignesCopie.GetFirst(CLigne::kCleLigne); pos >= 0; pos = lignesCopie.GetNext()) {
    const auto* s = static_cast<const uint8_t*>(lignesCopie.GetBuffer());
    lignes.InitBuffer();
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    CLigne::CopierDonnees(l, s);
    std::memcpy(l + CLigne::kCodeTiers, c + kCodeTiers, CLigne::kTailleCodeTiers);
    std::memcpy(l + CLigne::kCodeDevise, c + kCodeDevise, CLigne::kTailleCodeDevise);
    RecordPut<EDate>(l, CLigne::kDatePiece, RecordGet<EDate>(c, kDatePiece));
    if (!RecordGet<EDate>(l, CLigne::kDateLivraison).IsValid())
      RecordPut<EDate>(l, CLigne::kDateLivraison, RecordGet<EDate>(c, kDateLivraison));
    if (l[CLigne::kTypeLigne] == CLigne::kLigneArticle && l[CLigne::kCodeArticle] == 0)
      l[CLigne::kTypeLigne] = CLigne::kLigneTexte;
    if (type < TypePiece::kDevis && type != TypePiece::kEntreeStock)
      RecordPut<double>(l, CLigne::kPxRevient, lignes.GetCalcul().CalcRemiseLigne(0, false));
    // A register ticket's lines are stored with their amounts, which the
    // till's figures and its VAT read: in the ticket's own transaction, not
    // left to the receipt's recalculation.
    if (type == TypePiece::kTicketCaisse) CalcMontantsLigne(lignes);
    // The description goes in with the line.
    std::memcpy(l + CLigne::kCommentaire, s + CLigne::kCommentaire, 4);
    preparation.lignes.push_back({std::vector<uint8_t>(l, l + lignes.GetSizeBuffer()), lignesCopie.GetDescription()});
  }
}

bool CPiece::EcrireCopieTravail(bool existante, CPiece& copie, PreparationCopie& preparation) {
  uint8_t* r = Record();
  const uint8_t type = r[kTypePiece];
  Ecrire(r, kTotalEcheances, 0);
  Ecrire(r, kTotalMarge, 0);
  Ecrire(r, kResteEcheances, 0);

  std::map<std::vector<uint8_t>, int32_t> idLignes;
  if (existante) {
    RecordPut<int32_t>(r, kVersion, VersionDictionnaire());
    SetKeyRangeLignes();
    CLigne& lignes = *m_lignes;
    std::vector<long> positions;
    for (long pos = lignes.GetFirst(CLigne::kCleLigne); pos >= 0; pos = lignes.GetNext()) {
      const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
      idLignes[CleLigne(l)] = RecordGet<int32_t>(l, CLigne::kIdLigne);
      positions.push_back(pos);
    }
    for (const long pos : positions)
      if (lignes.RePos(pos) < 0 || !lignes.DeleteOne(pos)) return RefuserEnregistrement(kRaisonAnciens);
    CLigneComp& composants = *m_lignesComp;
    composants.SetKeyRange(0, r, kTailleIdentite, nullptr, 0);
    positions.clear();
    for (long pos = composants.GetFirst(0); pos >= 0; pos = composants.GetNext()) positions.push_back(pos);
    for (const long pos : positions)
      if (!composants.GDataTable::DeleteOne(pos)) return RefuserEnregistrement(kRaisonAnciens);

    SetKeyRangePaiements();
    positions.clear();
    for (long pos = m_paiements->GetFirst(CPaiement::kCleDocument); pos >= 0; pos = m_paiements->GetNext())
      positions.push_back(pos);
    const bool sansCascade = m_paiements->IsSansCascade();
    m_paiements->SetSansCascade(true);
    bool supprimes = true;
    for (const long pos : positions) {
      supprimes = m_paiements->RePos(pos) >= 0;
      if (!supprimes) break;
      const std::vector<uint8_t> paiement(static_cast<const uint8_t*>(m_paiements->GetBuffer()),
                                          static_cast<const uint8_t*>(m_paiements->GetBuffer()) +
                                              CPaiement::kTailleRecord);
      supprimes = SupprimerFactureAcompte(paiement.data(), &copie) && m_paiements->RePos(pos) >= 0 &&
                  m_paiements->DeleteOne(pos);
      if (!supprimes) break;
    }
    m_paiements->SetSansCascade(sansCascade);
    if (!supprimes) return RefuserEnregistrement(kRaisonAnciens);
    if (type != TypePiece::kTicketCaisse && !DefaireAffectationsEcheances()) return RefuserEnregistrement(kRaisonAnciens);
  }

  copie.SetKeyRangeLignes();
  copie.SetKeyRangePaiements();
  copie.SetKeyRangeEcheances();

  if (!existante && !m_numeroDonne) {
    const uint8_t* societe = EAppServices::CurrentSocieteRecord();
    const bool numeroterAchats = !societe || societe[kSocieteNumeroAchatsCreation] == 0;
    const bool numeroterVentes = !societe || societe[kSocieteNumeroVentesCreation] == 0;
    const EAppServices* app = EAppServices::Get();
    const bool frontOffice = app && app->IsFrontOffice();
    // The register numbers only its tickets here.
    if (frontOffice ? type == TypePiece::kTicketCaisse
                    : type == TypePiece::kFacture || type == TypePiece::kTicketCaisse ||
                          (TypePiece::IsAchat(type) ? numeroterAchats : numeroterVentes)) {
      // A document that cannot take its number is not written.
      CSociete* numeros = Societe();
      if (!numeros || !numeros->NumeroterPiece(nullptr, this, type == TypePiece::kTicketCaisse ? "CAI" : "NEW", false))
        return RefuserEnregistrement(kRaisonNumero);
    }
  }
  etapes::Marquer(etapes::kNumero);

  // A new register ticket's header goes in once, with its final figures:
  // nothing its lines, payments and customer's figures write reads it back
  // from the dossier. Where a down payment's invoice may be written (another
  // document), the header goes in first, as for any other document.
  const bool enteteUnique = !existante && type == TypePiece::kTicketCaisse && !FactureAcomptePossible(copie);
  if (!enteteUnique && EnregistrerEntete() < 0) return RefuserEntete();

  // Component lines.
  const auto* c = static_cast<const uint8_t*>(copie.GetBuffer());
  struct SansComposantsStockes {
    bool& sans;
    ~SansComposantsStockes() { sans = false; }
  } sansComposantsStockes{m_sansComposantsStockes};
  int composantsEcrits = 0;
  {
    CLigneComp& composantsCopie = *copie.GetLignesComp();
    CLigneComp& composants = *m_lignesComp;
    composantsCopie.SetKeyRange(0, c, kTailleIdentite, nullptr, 0);
    for (long pos = composantsCopie.GetFirst(0); pos >= 0; pos = composantsCopie.GetNext()) {
      const auto* s = static_cast<const uint8_t*>(composantsCopie.GetBuffer());
      if (std::memcmp(s, c, kTailleIdentite) != 0) continue;
      composants.InitBuffer();
      auto* d = static_cast<uint8_t*>(composants.GetBuffer());
      std::memcpy(d, s, CLigneComp::kTailleDonnees);
      std::memcpy(d, r, kTailleIdentite);
      std::memcpy(d + kComposantCodeTiers, c + kCodeTiers, kTailleCodeTiers);
      std::memcpy(d + CLigneComp::kCodeDevise, c + kCodeDevise, CLigneComp::kTailleCodeDevise);
      RecordPut<EDate>(d, CLigneComp::kDatePiece, RecordGet<EDate>(c, kDatePiece));
      d[CLigneComp::kSaisieTTC] = c[kSaisieTTC];
      if (!RecordGet<EDate>(d, CLigneComp::kDateLivraison).IsValid())
        RecordPut<EDate>(d, CLigneComp::kDateLivraison, RecordGet<EDate>(c, kDateLivraison));
      if (type < TypePiece::kDevis && type != TypePiece::kEntreeStock) composants.CalcRemiseComposant(0, false);
      if (composants.GDataTable::Insert() < 0) return RefuserEnregistrement(kRaisonLigne);
      ++composantsEcrits;
      if (d[CLigneComp::kCodeArticle])
        preparation.composants.emplace_back(reinterpret_cast<const char*>(d + CLigneComp::kCodeArticle),
                                            strnlen(reinterpret_cast<const char*>(d + CLigneComp::kCodeArticle),
                                                    CLigneComp::kTailleCodeArticle));
    }
  }

  m_sansComposantsStockes = !existante && composantsEcrits == 0;
  etapes::Marquer(etapes::kEntete);
  if (!EcrireLignesCopie(idLignes, preparation)) return false;

  int32_t numEcheance = 1;
  if (!EcrireReglementsCopie(copie, numEcheance)) return false;
  etapes::Marquer(etapes::kReglements);
  Ecrire(r, kTotalRegle, ArrondiMontant(Lire(r, kTotalRegle) - Lire(r, kRenduMonnaie)));
  if (EstFacturePieceEnregistrer(type) && !r[kSansEcheances] && !EcrireEcheancesCopie(copie, numEcheance)) return false;
  etapes::Marquer(etapes::kEcheances);

  CalcTotalHTNetPort();
  CalcMargeNetAPayer();
  Chaine raison;
  if (!MajCumulsTiers(true, true, &raison)) return RefuserEnregistrement(kRaisonTiers);
  etapes::Marquer(etapes::kCumulsTiers);
  if (!MajTotalEcheances()) return RefuserEnregistrement(kRaisonEcheance);
  etapes::Marquer(etapes::kTotalEcheances);
  // The figures the writing gave (amount paid, due dates, closing) stored.
  if (m_avantEnteteFinal) m_avantEnteteFinal(*this);
  if (EnregistrerEntete() < 0) return RefuserEntete();
  etapes::Marquer(etapes::kEnteteFinal);
  return true;
}

bool CPiece::EcrireLignesCopie(const std::map<std::vector<uint8_t>, int32_t>& idLignes,
                               PreparationCopie& preparation) {
  uint8_t* r = Record();
  const uint8_t type = r[kTypePiece];
  const int decimalesQte = EAppServices::CurrentDecimals().quantities;
  const bool commande = type == TypePiece::kCommandeClient || type == TypePiece::kCommandeFournisseur;
  bool toutLivre = true;
  int ecrites = 0;
  ArticleStockTables& stock = m_tablesStock.Get();
  // The tables of an order a line delivers, made for the first such line.
  std::unique_ptr<CPiece> origine;
  CLigne& lignes = *m_lignes;
  lignes.SetEntete(r);
  // The register keeps the reservations of its tickets' lines; a rewritten
  // ticket gives up those it made and collected before, so that its lines
  // make them again once.
  const bool reservations =
      type == TypePiece::kTicketCaisse && EAppServices::Get() && EAppServices::Get()->IsFrontOffice();
  CReservArt reservArt;
  if (reservations) {
    char prefixe[kTaillePrefixe + 1] = {};
    int32_t numero = 0;
    GetPrefixeNumero(prefixe, numero);
    reservArt.AnnulerTicket(prefixe, numero);
  }
  if (type != TypePiece::kDevis && !LireStocksLignes(stock, preparation))
    return RefuserEnregistrement(kRaisonLigne);
  // Before the first number taken as the customer's last + 1 (its actions
  // here, its payments and matchings next).
  if (!VerrouillerClient()) return RefuserEnregistrement(kRaisonTiers);
  for (PreparationCopie::Ligne& preparee : preparation.lignes) {
    // The record as prepared, from a buffer initialised then.
    lignes.ReceiveBuffer(preparee.record.data());
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    std::memcpy(l, r, kTailleIdentite);
    if (l[CLigne::kTypeLigne] == CLigne::kLigneBonAchat && !lignes.MajBonAchat(m_cascade, false, false))
      return RefuserEnregistrement(kRaisonBon);
    const auto id = idLignes.find(CleLigne(l));
    lignes.SetDescription(preparee.description);
    etapes::Marquer(etapes::kLignesCopie);
    if (lignes.Inserer(id == idLignes.end() ? 0 : id->second) < 0) return RefuserEnregistrement(kRaisonLigne);
    ++ecrites;
    etapes::Marquer(etapes::kLignesEcrire);
    if (!origine && RecordGet<int32_t>(static_cast<const uint8_t*>(lignes.GetBuffer()), CLigne::kIdLigneOrigine) != 0)
      origine = std::make_unique<CPiece>();
    if (origine && !MajQteLivreeOrigine(stock, *origine, true)) return RefuserEnregistrement(kRaisonLigne);
    etapes::Marquer(etapes::kLignesOrigine);
    l = static_cast<uint8_t*>(lignes.GetBuffer());
    // A line of no customer (or of the register's own) reserves nothing,
    // and a collection that matches no reservation is a plain sale.
    if (reservations && l[CLigne::kTypeLigneTicket] == kTicketReservation)
      reservArt.CreerReservation(l);
    else if (reservations && l[CLigne::kTypeLigneTicket] == kTicketRetrait)
      reservArt.SolderReservation(l);
    if (l[CLigne::kTypeLigne] == CLigne::kLigneArticle && type != TypePiece::kDevis) {
      const EffetStock effet = EffetStockLigne(stock, true, true);
      if (effet == EffetStock::sansArticle) {
        Chaine titre, texte;
        texte.LoadString(kMsgArticlesSupprimes);
        EAppServices::ShowTaskMessage(nullptr, titre, EAppServices::kTaskButtonOk, texte,
                                      EAppServices::kTaskIconError, 0);
        RefuserEnregistrement(kRaisonArticle);
        return false;
      }
      if (effet == EffetStock::echec) {
        RefuserEnregistrement(kRaisonLigne);
        if (!m_erreurStock.IsEmpty()) m_erreurEnregistrement += Chaine(" ") + m_erreurStock;
        return false;
      }
    }
    etapes::Marquer(etapes::kLignesStock);
    if (commande && toutLivre) {
      const double quantite = RecordGet<double>(l, CLigne::kQuantite);
      const double livree = RecordGet<double>(l, CLigne::kQteLivree);
      if (Arrondi(quantite - livree, decimalesQte) != 0 || (quantite == 0 && livree == 0)) toutLivre = false;
    }
  }
  if (commande && ecrites > 0 && toutLivre && r[kCloture] == 0) {
    r[kCloture] = 1;
    r[kEtatCommande] = 0;
  }
  return true;
}

bool CPiece::EcrireReglementsCopie(CPiece& copie, int32_t& numEcheance) {
  uint8_t* r = Record();
  const uint8_t type = r[kTypePiece];
  const bool frontOffice = EAppServices::Get() && EAppServices::Get()->IsFrontOffice();
  Ecrire(r, kTotalRegle, 0);
  CPaiement& paiementsCopie = *copie.GetPaiements();

  // The down payments that ask for an invoice: the chronology of the
  // invoices first, then the user's choice.
  std::vector<ChoixAcompte> choix;
  if (!frontOffice) {
    CModeRegl modes;
    modes.SetReadLinks(false);
    CSociete* societe = Societe();
    for (long pos = paiementsCopie.GetFirst(CPaiement::kCleDocument); pos >= 0; pos = paiementsCopie.GetNext()) {
      const auto* p = static_cast<const uint8_t*>(paiementsCopie.GetBuffer());
      if (!AcompteSansFacture(p)) continue;
      if (societe && !societe->CheckChronologiePiece(nullptr, TypePiece::kFactureAcompte,
                                                     RecordGet<EDate>(p, CPaiement::kDatePaiement), "FAC", this, true))
        return RefuserEnregistrement(kRaisonChronologie);
      const Chaine code = Reglements::Texte(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl);
      Chaine nom;
      if (modes.GetEqual(0, p + CPaiement::kCodeModeRegl, CModeRegl::kTailleCode) >= 0)
        nom = Reglements::Texte(static_cast<const uint8_t*>(modes.GetBuffer()), CModeRegl::kLibelle,
                                CModeRegl::kTailleLibelle);
      double montant = RecordGet<double>(p, CPaiement::kMontant);
      ChoixAcompte item;
      item.texte.Format("%s %s : %s", code.GetString(), nom.GetString(),
                        FormatAmount(montant, DecimalesMontant(), false).GetString());
      choix.push_back(item);
    }
    if (!choix.empty() && Choix()) Choix()(choix);
  }

  size_t acompte = 0;
  EDate aujourdhui;
  aujourdhui.Today();
  const uint8_t origine = TypePiece::GetOrigineReglement(type);
  for (long pos = paiementsCopie.GetFirst(CPaiement::kCleDocument); pos >= 0; pos = paiementsCopie.GetNext()) {
    const auto* s = static_cast<const uint8_t*>(paiementsCopie.GetBuffer());
    Ajouter(r, kTotalRegle, RecordGet<double>(s, CPaiement::kMontant));
    m_paiements->InitBuffer();
    auto* p = static_cast<uint8_t*>(m_paiements->GetBuffer());
    std::memcpy(p, s, CPaiement::kTailleRecord);
    std::memcpy(p + CPaiement::kCodeTiers, r + kCodeTiers, CPaiement::kTailleCodeTiers);
    p[CPaiement::kTypePiece] = type;
    char prefixe[kTaillePrefixe + 1] = {};
    int32_t numero = 0;
    GetPrefixeNumero(prefixe, numero);
    std::memcpy(p + CPaiement::kPrefixePiece, prefixe, kTaillePrefixe);
    RecordPut<int32_t>(p, CPaiement::kNumeroPiece, numero);
    const bool avecEcheances = EstFacturePieceEnregistrer(type) && !r[kSansEcheances];
    if (avecEcheances) {
      CGEcheance echeances;
      RecordPut<int32_t>(p, CPaiement::kNumLettrage,
                         echeances.LettrageSuivant(reinterpret_cast<const char*>(r + kCodeTiers), origine));
    } else if (RecordGet<int32_t>(r, kCompteurReserve1) != 0 || RecordGet<int32_t>(r, kCompteurReserve2) != 0) {
      Reglements::Ecrire(p, CPaiement::kLibelle, CPaiement::kTailleLibelle,
                         Reglements::Texte(r, kLibelleReglements, CPaiement::kTailleLibelle));
    } else if (p[CPaiement::kLibelle] == 0 && !r[kSansEcheances] && type != TypePiece::kFactureAcompte &&
               !frontOffice) {
      Chaine libelle;
      libelle.FormatId(kMsgAcompteSur, GetTitrePiece(false));
      Reglements::Ecrire(p, CPaiement::kLibelle, CPaiement::kTailleLibelle, libelle);
    }
    if (AcompteSansFacture(p)) {
      const bool coche = !frontOffice && acompte < choix.size() && choix[acompte].coche;
      ++acompte;
      if (coche) {
        if (!CreerFactureAcompte(p)) {
          const Chaine date = RecordGet<EDate>(p, CPaiement::kDatePaiement).DateToString();
          return RefuserEnregistrement(kRaisonFactureAcompte, date);
        }
      } else {
        p[CPaiement::kAvecFactureAcompte] = 0;
        p[CPaiement::kCodeTVAAcompte] = 0;
        RecordPut<double>(p, CPaiement::kTauxTVAAcompte, 0);
      }
    }
    if (!RecordGet<EDate>(p, CPaiement::kDatePaiement).IsValid()) RecordPut<EDate>(p, CPaiement::kDatePaiement, aujourdhui);
    p[CPaiement::kOrigine] = origine;
    m_paiements->InitNumeroPaiement(false);
    const double montant = RecordGet<double>(p, CPaiement::kMontant);
    if (m_paiements->InsererPaiement(true) < 0) {
      double affiche = montant;
      return RefuserEnregistrement(kRaisonReglement, FormatAmount(affiche, DecimalesMontant(), false));
    }
    p = static_cast<uint8_t*>(m_paiements->GetBuffer());
    if (avecEcheances) {
      CPaiementID ids;
      if (!ids.Enregistrer(p)) {
        double affiche = montant;
        return RefuserEnregistrement(kRaisonReglement, FormatAmount(affiche, DecimalesMontant(), false));
      }
      // The due date the payment settles.
      m_echeances->InitBuffer();
      auto* e = static_cast<uint8_t*>(m_echeances->GetBuffer());
      std::memcpy(e, r, kTailleIdentite);
      RecordPut<int32_t>(e, CGEcheance::kNumEcheance, numEcheance++);
      RecordPut<int32_t>(e, CGEcheance::kNumLettrage, RecordGet<int32_t>(p, CPaiement::kNumLettrage));
      RecordPut<double>(e, CGEcheance::kMontant, montant);
      RecordPut<double>(e, CGEcheance::kMontantRegle, montant);
      RecordPut<double>(e, CGEcheance::kMontantDevise, RecordGet<double>(p, CPaiement::kMontantDevise));
      RecordPut<double>(e, CGEcheance::kMontantRegleDevise, RecordGet<double>(p, CPaiement::kMontantDevise));
      std::memcpy(e + CGEcheance::kCodeDeviseEcheance, p + CPaiement::kCodeDevise, CGEcheance::kTailleCodeDevise);
      std::memcpy(e + CGEcheance::kCodeDevisePiece, static_cast<const uint8_t*>(copie.GetBuffer()) + kCodeDevise, CGEcheance::kTailleCodeDevise);
      std::memcpy(e + CGEcheance::kCodeModeRegl, p + CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl);
      if (InsererEcheance(e, p, nullptr) < 0) return RefuserEnregistrement(kRaisonEcheance);
      Ajouter(r, kTotalEcheances, montant);
      p = static_cast<uint8_t*>(m_paiements->GetBuffer());
    }

    // The voucher or credit note the payment spends or issues.
    const uint8_t nature = p[CPaiement::kNature];
    if (nature == kNatureBonAchat || nature == kNatureAvoir) {
      uint8_t ancienne[kTailleReference], nouvelle[kTailleReference];
      ReferencePaiement(s, ancienne);
      ReferencePaiement(p, nouvelle);
      const bool bon = nature == kNatureBonAchat;
      const bool emis = !bon && montant < 0;
      EDataTable table(bon ? kTableBonsPieceEnregistrer : kTableAvoirs, GetSchema());
      table.SetReadLinks(false);
      // Read to be written again: beside other transactions, with its row
      // held to the end of the transaction.
      table.LockRowsRead(true);
      const int cle = bon ? kBonCleUtilisation : emis ? kAvoirCleEmission : kAvoirCleUtilisation;
      const int champ = bon ? kBonUtilisation : emis ? kAvoirEmission : kAvoirUtilisation;
      const long posBon = table.GetEqual(cle, ancienne, kTailleReference);
      if (posBon >= 0) {
        auto* b = static_cast<uint8_t*>(table.GetBuffer());
        std::memcpy(b + champ, nouvelle, kTailleReference);
        RecordPut<int32_t>(b, bon ? kBonEtatPieceEnregistrer : kAvoirEtat, bon ? kBonRegle : emis ? kAvoirEmis : kAvoirUtilise);
        if (table.Update(posBon) < 0) return RefuserEnregistrement(kRaisonBon);
      }
    }
  }
  return true;
}

bool CPiece::EcrireEcheancesCopie(CPiece& copie, int32_t& numEcheance) {
  uint8_t* r = Record();
  auto* c = static_cast<uint8_t*>(copie.GetBuffer());
  if (Lire(c, kTotalEcheances) != 0) {
    Ecrire(r, kResteEcheances, 0);
    CGEcheance& echeancesCopie = *copie.GetEcheances();
    for (long pos = echeancesCopie.GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = echeancesCopie.GetNext()) {
      const auto* s = static_cast<const uint8_t*>(echeancesCopie.GetBuffer());
      if (RecordGet<int32_t>(s, CGEcheance::kNumLettrage) != 0) continue;
      m_echeances->InitBuffer();
      auto* e = static_cast<uint8_t*>(m_echeances->GetBuffer());
      std::memcpy(e, s, CGEcheance::kTailleRecord);
      RecordPut<int32_t>(e, CGEcheance::kNumEcheance, numEcheance++);
      Ajouter(r, kTotalEcheances, RecordGet<double>(e, CGEcheance::kMontant));
      RecordPut<double>(e, CGEcheance::kMontantRegle, 0);
      RecordPut<double>(e, CGEcheance::kMontantRegleDevise, 0);
      if (e[CGEcheance::kCodeModeRegl] == 0)
        std::memcpy(e + CGEcheance::kCodeModeRegl, c + kCodeReglementDefaut, kTailleCodeReglement);
      if (e[CGEcheance::kCodeModeRegl] == 0 && s[CGEcheance::kPourcentage] != 0) {
        const std::vector<uint8_t> echeance(e, e + CGEcheance::kTailleRecord);
        copie.InitConditionsReglement(true);
        std::memcpy(e, echeance.data(), CGEcheance::kTailleRecord);
        if (c[kCodeReglementDefaut] != 0) {
          std::memcpy(e + CGEcheance::kCodeModeRegl, c + kCodeReglementDefaut, kTailleCodeReglement);
          RecordPut<uint16_t>(e, CGEcheance::kNbJours, RecordGet<uint16_t>(c, kJoursEcheance));
          e[CGEcheance::kParamEcheance] = c[kModeCalculEcheance];
          e[CGEcheance::kRegleEcheance] = c[kTypeEcheance];
          e[CGEcheance::kJourEcheance] = c[kJourEcheance];
          RecordPut<EDate>(e, CGEcheance::kDateEcheance,
                           CalcEcheance(RecordGet<EDate>(c, kDatePiece), RecordGet<uint16_t>(c, kJoursEcheance),
                                        c[kTypeEcheance], c[kJourEcheance], c[kModeCalculEcheance],
                                        RecordGet<int32_t>(c, kVersion)));
        }
      }
      if (InsererEcheance(e, nullptr, nullptr) < 0) return RefuserEnregistrement(kRaisonEcheance);
    }
    Ecrire(r, kResteEcheances, Lire(c, kResteEcheances));
  }

  // The rest by the terms of the party.
  const double reste = ArrondiMontant(Lire(c, kResteAPayer) - Lire(r, kTotalEcheances) + Lire(c, kTotalRegle));
  if (reste == 0) return true;
  CPiece* termes = c[kCodeTiers] != 0 ? &copie : this;
  termes->InitConditionsReglement(true);
  if (termes == &copie && c[kPourcentEcheance] == 0) {
    termes = this;
    InitConditionsReglement(true);
  }
  double restant = reste;
  for (int i = 0; i < kNbTermes; ++i) {
    m_echeances->InitBuffer();
    auto* e = static_cast<uint8_t*>(m_echeances->GetBuffer());
    if (!termes->CalcEcheanceTerme(e, i, reste, restant, reste < 0)) break;
    std::memcpy(e, r, kTailleIdentite);
    RecordPut<int32_t>(e, CGEcheance::kNumEcheance, numEcheance++);
    if (InsererEcheance(e, nullptr, nullptr) < 0) return RefuserEnregistrement(kRaisonEcheance);
    Ajouter(r, kTotalEcheances, RecordGet<double>(e, CGEcheance::kMontant));
  }
  Ajouter(r, kResteEcheances, reste);
  return true;
}

bool CPiece::DefaireAffectationsEcheances() {
  uint8_t* r = Record();
  const uint8_t type = r[kTypePiece];
  const uint8_t origine = TypePiece::IsAchat(type) ? CPaiement::origineAchat : CPaiement::origineVente;
  SetKeyRangeEcheances();
  std::vector<long> anciennes;
  for (long pos = m_echeances->GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = m_echeances->GetNext())
    anciennes.push_back(pos);
  CEchLink liens, liensPaiement;
  liens.SetReadLinks(false);
  liensPaiement.SetReadLinks(false);
  CPaiement paiements;
  paiements.SetReadLinks(false);
  CGEcheance autres;
  autres.SetReadLinks(false);
  for (const long posEcheance : anciennes) {
    if (m_echeances->RePos(posEcheance) < 0) return false;
    const std::vector<uint8_t> echeance(static_cast<const uint8_t*>(m_echeances->GetBuffer()),
                                        static_cast<const uint8_t*>(m_echeances->GetBuffer()) +
                                            CGEcheance::kTailleRecord);
    const uint8_t* e = echeance.data();
    // The links of the due date: origin kind, party, document, due date.
    uint8_t cle[CEchLink::kTailleCleEcheance] = {origine};
    std::memcpy(cle + 1, r + kCodeTiers, kTailleCodeTiers);
    std::memcpy(cle + 12, r + kPrefixePiece, 8);
    std::memcpy(cle + 20, e + CGEcheance::kNumEcheance, 12);
    std::vector<long> liensEcheance;
    liens.SetKeyRange(CEchLink::kCleEcheance, cle, sizeof cle, cle, sizeof cle);
    for (long pos = liens.GetFirst(CEchLink::kCleEcheance); pos >= 0; pos = liens.GetNext())
      liensEcheance.push_back(pos);
    for (const long posLien : liensEcheance) {
      if (liens.RePos(posLien) < 0) continue;
      const std::vector<uint8_t> lien(static_cast<const uint8_t*>(liens.GetBuffer()),
                                      static_cast<const uint8_t*>(liens.GetBuffer()) + CEchLink::kTailleCleLien);
      paiements.SetKeyRange(CPaiement::kCleNumero, lien.data(), CPaiement::kTailleCleNumero, lien.data(),
                            CPaiement::kTailleCleNumero);
      for (long posP = paiements.GetFirst(CPaiement::kCleNumero); posP >= 0; posP = paiements.GetNext()) {
        auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
        if (std::memcmp(p + CPaiement::kPrefixePiece, r + kPrefixePiece, 8) != 0) continue;
        RecordPut<int32_t>(p, CPaiement::kNumLettrage, 0);
        RecordPut<double>(p, CPaiement::kMontantAffecte, 0);
        RecordPut<double>(p, CPaiement::kMontantAffecteDevise, 0);
        if (paiements.GDataTable::Update(posP) < 0) return false;
        // Every link of that payment to a due date of this document type.
        std::vector<long> liensP;
        uint8_t clePaiement[CEchLink::kTailleClePaiement];
        std::memcpy(clePaiement, lien.data(), sizeof clePaiement);
        liensPaiement.SetKeyRange(CEchLink::kCleLien, clePaiement, sizeof clePaiement, clePaiement,
                                  sizeof clePaiement);
        for (long pl = liensPaiement.GetFirst(CEchLink::kCleLien); pl >= 0; pl = liensPaiement.GetNext())
          liensP.push_back(pl);
        for (const long pl : liensP) {
          if (liensPaiement.RePos(pl) < 0) continue;
          const auto* l = static_cast<const uint8_t*>(liensPaiement.GetBuffer());
          uint8_t cleE[CGEcheance::kTailleCle0] = {type};
          std::memcpy(cleE + 1, l + CEchLink::kPrefixePiece, 8);
          std::memcpy(cleE + 9, l + CEchLink::kNumEcheance, 12);
          const long posE = autres.GetEqual(CGEcheance::kCleDocument, cleE, sizeof cleE);
          if (posE < 0) continue;
          if (!liensPaiement.GDataTable::DeleteOne(pl)) return false;
          // A due date left without links is paid no more.
          uint8_t cleLiens[CEchLink::kTailleCleEcheance] = {origine};
          std::memcpy(cleLiens + 1, r + kCodeTiers, kTailleCodeTiers);
          std::memcpy(cleLiens + 12, cleE + 1, 20);
          CEchLink restants;
          restants.SetReadLinks(false);
          restants.SetKeyRange(CEchLink::kCleEcheance, cleLiens, sizeof cleLiens, cleLiens, sizeof cleLiens);
          if (restants.GetFirst(CEchLink::kCleEcheance) < 0 && autres.RePos(posE) >= 0) {
            auto* a = static_cast<uint8_t*>(autres.GetBuffer());
            RecordPut<double>(a, CGEcheance::kMontantRegle, 0);
            RecordPut<double>(a, CGEcheance::kMontantRegleDevise, 0);
            RecordPut<int32_t>(a, CGEcheance::kNumLettrage, 0);
            if (autres.GDataTable::Update(posE) < 0) return false;
          }
        }
        break;
      }
      if (liens.RePos(posLien) >= 0 && !liens.GDataTable::DeleteOne(posLien)) return false;
    }
    if (m_echeances->RePos(posEcheance) >= 0 && !m_echeances->GDataTable::DeleteOne(posEcheance)) return false;
  }
  return true;
}

// --- down-payment invoices ------------------------------------------------------------------

bool CPiece::CreerFactureAcompte(uint8_t* paiement) {
  const uint8_t* r = Record();
  CSociete* societe = Societe();
  if (!societe) return false;
  CPiece facture;
  facture.InitBuffer();
  auto* f = static_cast<uint8_t*>(facture.GetBuffer());
  f[kTypePiece] = TypePiece::kFactureAcompte;
  RecordPut<EDate>(f, kDatePiece, RecordGet<EDate>(paiement, CPaiement::kDatePaiement));
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  const bool creation = s && s[kSocieteNumeroVentesCreation] != 0;
  // The counter moves: two invoices never take the same number.
  const bool numerote = creation ? societe->GetNumeroPiece(nullptr, TypePiece::kFactureAcompte, f + kPrefixePiece,
                                                           true, false)
                                 : societe->NumeroterPiece(nullptr, &facture, "FAC", false);
  if (!numerote) return false;
  f[kTypeTransfert] = r[kTypePiece];
  std::memcpy(f + kPrefixeTransfert, r + kPrefixePiece, 8);
  std::memcpy(f + kCodeTiers, r + kCodeTiers, kTailleBlocAcompte);
  std::memcpy(f + kContactFacturation, r + kContactFacturation, kTailleContact);
  std::memcpy(f + kContactLivraison, r + kContactLivraison, kTailleContact);
  std::memcpy(paiement + CPaiement::kPrefixeAcompte, f + kPrefixePiece, 8);
  std::memcpy(f + kCodeDevise, paiement + CPaiement::kCodeDevise, kTailleCodeDevise);
  std::memcpy(f + kCodeReglementTicket, paiement + CPaiement::kCodeModeRegl, kTailleCodeReglement);
  std::memcpy(f + kCodeReglementDefaut, paiement + CPaiement::kCodeModeRegl, kTailleCodeReglement);
  return facture.Insert() >= 0;
}

bool CPiece::SupprimerFactureAcompte(const uint8_t* paiement, CPiece* copie) {
  if (!AcompteAvecFacture(paiement)) return true;
  // The rewritten payment keeps its invoice when the copy still has it.
  if (copie) {
    CPaiement& paiementsCopie = *copie->GetPaiements();
    for (long pos = paiementsCopie.GetFirst(CPaiement::kCleDocument); pos >= 0; pos = paiementsCopie.GetNext())
      if (AcompteAvecFacture(static_cast<const uint8_t*>(paiementsCopie.GetBuffer())) &&
          MemeFactureAcompte(static_cast<const uint8_t*>(paiementsCopie.GetBuffer()), paiement))
        return true;
  }
  CPaiement paiements;
  paiements.SetReadLinks(false);
  paiements.InitBuffer();
  std::memcpy(paiements.GetBuffer(), paiement, CPaiement::kTailleRecord);
  return paiements.SupprimerFactureAcompte();
}
