#pragma once
// CLignesReglements: the rules of the payment lines of a party's payments
// grid, without a window: the numbering and position of a new line, which
// cells may be edited, the amounts recomputed between the payment's
// currency and the documents' currency, the payment mode's mandate, the
// checks before a write and the due dates a new payment may settle, the
// write itself and the refusals of a deletion. A write stores the payment,
// its allocation when one was chosen and the party's balance in one
// transaction; a refused write stores nothing. User-interface thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/payments/CAffectationPaiement.h"

class CClient;
class CDevises;
class CFourn;
class CGEcheance;
class CModeRegl;
class GDataTable;
class CPaiement;

class CLignesReglements {
 public:
  using Resultat = CAffectationPaiement::Resultat;
  // Grid columns (dictionary rubrics of the payment).
  enum Colonne : uint32_t {
    colDate = 1949,
    colMode = 1948,
    colDevise = 13741,
    colMontantDevise = 1956,
    colMontant = 1955,
    colTaux = 14690,
    colRefMandat = 28718,
    colDateMandat = 28719,
    colSequence = 28720,
  };
  // Messages.
  static constexpr unsigned kMsgTransfere = 5847, kMsgRemis = 5848, kMsgLiePiece = 5045, kMsgTauxNul = 29507;
  static constexpr uint8_t kTypePrelevement = 2;

  CLignesReglements(uint8_t origine, const Chaine& codeTiers, const Chaine& devisePieces);
  ~CLignesReglements();
  // The party (and its documents' currency) the next lines are for: one
  // object then writes the lines of many parties with the same tables.
  void Cibler(uint8_t origine, const Chaine& codeTiers, const Chaine& devisePieces);

  // The new line `ligne` (a payment record) between `precedente` and
  // `suivante` (null: none): party, number, position, date, currencies.
  void NouvelleLigne(uint8_t* ligne, const uint8_t* precedente, const uint8_t* suivante);
  // The position halfway between two lines, never beyond either.
  static double PositionEntre(double a, double b) { return a / 2 + b / 2; }
  // Whether column `colonne` of the line may be edited (an empty date
  // becomes today, as asking does).
  bool IsEditable(uint8_t* ligne, uint32_t colonne) const;
  // The amounts after column `colonne` was edited; `ancienTaux` the rate
  // before the edit. A rate of 0 refuses the conversion, naming the
  // currency, and leaves the amounts.
  Resultat Recalculer(uint8_t* ligne, uint32_t colonne, double ancienTaux);
  // A payment mode chosen: a direct debit takes the party's first
  // mandate, any other mode clears the line's mandate.
  void ChoisirMode(uint8_t* ligne, const Chaine& code);
  // A payment currency chosen: its rate at the payment date and the amount.
  Resultat ChoisirDevise(uint8_t* ligne, const Chaine& code);
  // The line may be written: an amount, a payment mode that exists.
  bool Ecrivable(const uint8_t* ligne) const;
  // The IBAN rebuilt from the four parts of its French bank identity when
  // they were changed; left as it was when they do not make one.
  static void RebatirIBAN(uint8_t* ligne);
  // The party's unallocated due dates of exactly the payment's amount.
  std::vector<long> Candidats(const uint8_t* ligne) const;
  // Writes the line (new when `position` is -1), allocated to the due date
  // at `echeance` when not -1 (the payment then takes its document with
  // `copierPiece`); the party's balance follows the amount. Its position
  // in `nombre`'s place: see PositionEcrite. `options`: see Option.
  Resultat Ecrire(uint8_t* ligne, long position, long echeance, bool copierPiece, unsigned options = 0);
  enum Option : unsigned {
    // The due date at `echeance` is in Echeances()'s buffer as just read
    // there: it is not read again.
    kEcheanceLue = 1u << 0,
    // A new payment numbered after every payment of its party: it has no
    // link yet, and its allocation's link is made without being asked for.
    kSansLien = 1u << 1,
  };
  // The due-date table the writes allocate through.
  CGEcheance& Echeances();
  long PositionEcrite() const { return m_ecrite; }
  // The payment at `position` deleted, with the party's balance, unless
  // transferred (5847), remitted (5848), tied to an existing document
  // (5045 with its caption) or allocated (refused without a message:
  // message empty).
  Resultat Supprimer(long position);
  // Transferred to accounting (either mark).
  static bool IsTransfere(const uint8_t* paiement);
  // The payment names a document that exists; its caption in `titre`.
  static bool IsLiePieceExistante(const uint8_t* paiement, Chaine* titre = nullptr);
  // The Delete key on the new line not yet written does nothing.
  static bool IsLigneVide(const uint8_t* ligne);
  // The payment's amount in the company currency, for the balance.
  double MontantSociete(const uint8_t* ligne);

 private:
  double Taux(const Chaine& de, const Chaine& vers, const EDate& date);
  Resultat RefusTaux(const Chaine& devise) const;
  // `verrouille`: the party's record position under the lock held (-1: none).
  bool MajSolde(double montant, bool ajout, long verrouille);
  uint8_t TypeMode(const Chaine& code) const;
  // The party's table its record lock is taken through, kept apart from
  // the balance's.
  GDataTable& TableVerrou();

  uint8_t m_origine;
  Chaine m_tiers, m_devise;
  std::unique_ptr<CDevises> m_devises;
  long m_ecrite = -1;
  // The tables the writes use, made at the first one.
  std::unique_ptr<CPaiement> m_paiements;
  std::unique_ptr<CGEcheance> m_echeances;
  std::unique_ptr<CClient> m_clients;
  std::unique_ptr<CFourn> m_fournisseurs;
  std::unique_ptr<GDataTable> m_verrouClients, m_verrouFournisseurs;
  mutable std::unique_ptr<CModeRegl> m_modes;
};
