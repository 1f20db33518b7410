#pragma once
// The run of the payment generation: the open due dates of the invoices
// (customers, type 23) or of the supplier invoices (type 12) of a period,
// in one currency, of the chosen parties and payment modes, proposed as one
// payment each in a temporary table, each document locked once for the
// run; then the ticked proposals written as payments that settle their due
// dates (with their links and the documents' open totals) and move the
// parties' balances, all in one transaction: a failure or a cancel leaves
// none of them. The documents are released when the run ends, whatever
// its outcome. User-interface thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CPaiement.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "framework/orvasse/EDate.h"

class CGEcheance;
class QWidget;

// The proposals: the payment table on a temporary file, whose computed
// part shows each proposal's due date (read from the run's due dates)
// unless switched off while the table is filled.
class CPaiementTempValidRegl : public CPaiementTemp {
 public:
  CPaiementTempValidRegl();
  ~CPaiementTempValidRegl() override;
  void CalcExtensions() override;
  void SetAvecEcheance(bool on) { m_avecEcheance = on; }
  // Off: reads give the stored proposal alone, without any computed field
  // (the writing of the payments needs no more).
  void SetAvecCalculs(bool on) { m_avecCalculs = on; }

  // The tick of the validation (0 or 1) and the proposed amount.
  static constexpr int kCoche = dict::Paiement::TickDialogValidation.offset;
  // The due date's key 0 (type, prefix, number, due-date number and
  // position) built from a payment record.
  static void CleEcheance(const uint8_t* paiement, uint8_t (&cle)[21]);

 private:
  std::unique_ptr<CGEcheance> m_echeances;  // opened by the first look-up
  bool m_avecEcheance = true;
  bool m_avecCalculs = true;
};

struct ChoixGeneration {
  enum { kClients = 0, kFournisseurs = 1 };
  // "Tous": no test of the payment-mode type.
  static constexpr int kTousTypes = 100;
  int sorte = kClients;
  EDate du, au;                 // the due dates' period
  Chaine devise;                // the due dates' currency
  int type = kTousTypes;        // a payment-mode type 0 to 18, or kTousTypes
  Chaine modeDe, modeA;         // the payment-mode codes; empty: no bound
  EDate datePaiement;
  Chaine commentaire;           // up to 80 characters
  ClientFilter clients;         // the parties' criteria
  SupplierFilter fournisseurs;
  // The key of the hand-over to the remittance windows.
  Chaine CleRegistre() const;
  // Writes the hand-over: type, currency, payment date and the mode when
  // both its bounds are the same code.
  void Memoriser() const;
};

class GenerationReglements {
 public:
  explicit GenerationReglements(const ChoixGeneration& choix);
  // Releases every document the run locked and empties the proposals.
  ~GenerationReglements();
  GenerationReglements(const GenerationReglements&) = delete;
  GenerationReglements& operator=(const GenerationReglements&) = delete;

  // The detail shown while a run goes on (a document's caption): false
  // cancels it.
  using Progression = std::function<bool(const Chaine& detail)>;

  enum class Preparation { proposee, aucune, arretee };
  // Fills the proposals. `arretee`: a document held by another station
  // (told over `parent`) or a cancel; `aucune`: no due date qualifies.
  Preparation Preparer(QWidget* parent, const Progression& progression = {});
  // Writes the ticked proposals in one transaction: their count, or -1
  // with nothing written (a failed write is told over `parent`, a cancel
  // is not). A due date settled meanwhile is passed over.
  long Generer(QWidget* parent, const Progression& progression = {});

  CPaiementTempValidRegl& Propositions() { return *m_propositions; }
  CGEcheance& Echeances() { return *m_echeances; }
  const ChoixGeneration& Choix() const { return m_choix; }
  // The documents locked for the run (type, prefix and number).
  size_t NombreVerrous() const { return m_verrous.size(); }

  // Whether the due-date record `e` qualifies, its party aside.
  bool EcheanceRetenue(const uint8_t* e);

 private:
  // A party met by the run, read once: whether its criteria retain it
  // and, for a customer, its bank and mandate blocks as read then.
  struct TiersGeneration {
    bool retenu = false;
    std::vector<uint8_t> banque, mandat;
  };
  // The party of the due-date record `e`; null when not retained.
  const TiersGeneration* TiersRetenu(const uint8_t* e);
  void Liberer();

  ChoixGeneration m_choix;
  std::unique_ptr<CGEcheance> m_echeances;
  std::unique_ptr<CPaiementTempValidRegl> m_propositions;
  std::unique_ptr<CClient> m_clients;
  std::unique_ptr<CFourn> m_fournisseurs;
  std::map<std::string, TiersGeneration> m_tiers;  // by origin and code
  std::unique_ptr<class CModeRegl> m_modes;
  std::unique_ptr<class CPiece> m_pieces;
  // The documents' logical locks, one table for the run.
  std::unique_ptr<class CLock> m_locks;
  // Each locked document's identity (type, prefix and number) and position.
  struct VerrouGeneration {
    std::vector<uint8_t> identite;
    long position;
  };
  std::vector<VerrouGeneration> m_verrous;
};
