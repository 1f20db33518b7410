#pragma once
// The bank remittance of customer payments, without windows: which
// payments a remittance lists (its key range and filter), their ticking and
// totals, the check of a remittance number, and the recording of a
// remittance, whole, in one transaction: the counter, every ticked payment
// remitted with its number, bank, label and date, and what the caller adds
// (the mandates of a SEPA direct debit). User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "framework/orvasse/EData.h"
#include "framework/orvasse/EDate.h"

class CSociete;

namespace remise_bq {

// The source tabs of the window.
enum Source : int { kBackOffice = 1, kCaisses = 2, kTous = 3 };
// The payment type "Tous" of the type combo.
inline constexpr int kTypeTous = 100;
// Payment kinds the list treats apart.
inline constexpr uint8_t kNatureEspeces = 4, kNatureExclue = 15, kNatureCaisseExclue = 16, kNatureMvtCaisse = 17;
// The payment-mode type of a payment difference: never remitted.
inline constexpr uint8_t kTypeEcart = 13;
// The document type of a register ticket.
inline constexpr uint8_t kTypeTicket = 24;
// The counter of bank remittances in the company record.
inline constexpr uint8_t kCompteurRemise = 0;

// What the window chose.
struct Filtre {
  int source = kBackOffice;
  Chaine caisse;          // source "Caisses (Tessary)": one register, empty all
  int type = kTypeTous;   // payment type, kTypeTous for every type
  int sequence = 0;       // type 2: 0 every sequence, else the mandate sequence 1-4
  Chaine mode;            // empty: every mode
  Chaine devise;          // empty: every currency
  EDate du, au;           // payment dates, both included
  // The party kind the list keeps, -1 for the source's.
  int origine = -1;
  // The key of a sort index (by document number, or by date and document
  // number) the list follows; -1 for the keys of the table.
  int cleTri = -1;
};

// The fields of the sort index of `filtre` (dictionary ids), by document
// number or by date and document number: the party kind (but for "Tous"),
// the remitted flag, the mode when one is chosen, then the order's fields.
std::vector<uint32_t> ChampsTri(const Filtre& filtre, bool parDate);

// The type that decides a validation's dialog and file, from the chosen
// mode's type and the type combo: 1 (bills) when either is 1, else 2
// (direct debits), else 8 (transfers), else the combo's type (no file).
int TypeValidation(int typeCombo, int typeMode);

// The three totals over the ticked payments.
struct Totaux {
  double montant = 0;        // signed amounts
  double montantDevise = 0;  // in the payment currency
  double absolu = 0;         // absolute amounts: 0 greys "Valider" and "Imprimer"
  void Ajouter(const uint8_t* paiement, int signe);
};

// The kind of a remittance: the counter of its numbers and the party kinds
// of its payments, which share those numbers.
struct Sorte {
  uint8_t compteur;
  std::vector<uint8_t> origines;
};
// Bank remittances of customer payments, back office and registers.
inline const Sorte kRemiseClients{0, {0, 1}};
// Credit-transfer remittances of supplier payments ("Décaissements").
inline const Sorte kRemiseFournisseurs{2, {2}};

// A remittance number: prefix (up to 3 characters) and number.
struct Numero {
  char prefixe[4] = {};
  int32_t numero = 0;
  Chaine Prefixe() const { return Chaine(prefixe, static_cast<int>(sizeof prefixe), true); }
};

}  // namespace remise_bq

// The payments of a bank remittance as the window lists them: the key
// range of the filter, then `IsInFilter`.
class CPaiementRemise : public CPaiement {
 public:
  CPaiementRemise();
  ~CPaiementRemise() override;

  // The filter the list follows; null lists nothing but what the range
  // holds. Sets the key range too.
  void SetFiltre(const remise_bq::Filtre* filtre);
  const remise_bq::Filtre* GetFiltre() const { return m_filtre; }
  // The key range of `filtre` on the payments: key 19 or 1 with a mode
  // (source "Tous" or one party kind), else key 18 or 4; on a sort index,
  // its leading party kind, remitted flag and mode.
  static sKeyRange KeyRange(const remise_bq::Filtre& filtre);

  bool IsInFilter() override;
  // Light reading: the stored fields only, no computed display field and
  // no linked record (the totals, the recording); the mode types cached.
  void SetLeger(bool leger);
  bool IsLeger() const { return m_leger; }
  void CalcExtensions() override;

  // The totals over the ticked payments of the list.
  remise_bq::Totaux Totaliser();
  // Ticks or unticks the payment at `position`, locked while it changes:
  // false, nothing changed, when it cannot be locked or saved. `totaux`
  // follows a change.
  bool Pointer(long position, bool pointe, remise_bq::Totaux& totaux);
  // Ticks or unticks every payment of the list whose mark differs, in one
  // transaction: false with nothing changed when one cannot be saved. The
  // totals are those of the list afterwards.
  bool PointerTout(bool pointe, remise_bq::Totaux& totaux);
  // The positions of the ticked payments of the list, in its order.
  std::vector<long> Pointes();

 protected:
  // The payment-mode type of `code`; -1 for a mode since deleted.
  int TypeMode(const char* code);

 private:
  // Rule 2 of the filter: a register's payment.
  bool EstRefuseeCaisse(const uint8_t* p);
  // The register ticket the payment pays, or one its due-date links reach,
  // is not closed.
  bool TicketNonClos(const uint8_t* p);

  const remise_bq::Filtre* m_filtre = nullptr;
  bool m_leger = false;
  std::vector<std::pair<std::string, int>> m_typesModes;  // cache of the light reading
  CModeRegl m_modes;
  CEchLink m_liens;
  std::unique_ptr<EDataTable> m_pieces;
};

// The supplier payments of a credit-transfer remittance: the filter's
// party kind is the supplier's (2); a payment is refused outside the
// period, of a customer (party kind 0), of a payment difference's mode, of
// a mode of another type than the chosen one, of another currency; a mode
// since deleted passes.
class CPaiementRemiseVirement : public CPaiementRemise {
 public:
  bool IsInFilter() override;
};

namespace remise_bq {

// What the generation of payments hands over to a remittance window under
// the registry key `cle` ("Générer Règlements/Client" or
// "Générer Règlements/Fourn"), each value taken once: read, then cleared
// ("" or 0). The payment type "Type Mode de règlement" is read only when
// `avecType` (the disbursements').
struct Reprise {
  Chaine mode;    // "Mode de règlement"; empty: none
  EDate date;     // "Date de Paiements générés"; not valid: none
  Chaine devise;  // "Devise"; empty: none
  int type = 0;   // "Type Mode de règlement"; 0: none
};
Reprise PrendreReprise(const Chaine& cle, bool avecType);

// Whether a payment of the remittances of `sorte` already carries the
// remittance number `numero` (key 6).
bool NumeroUtilise(EDataTable& paiements, const Numero& numero, const Sorte& sorte = kRemiseClients);
// The first number of the prefix from `numero` on that no payment carries.
Numero NumeroLibre(EDataTable& paiements, Numero numero, const Sorte& sorte = kRemiseClients);
// The next number of the counter of `sorte`, not stored.
bool NumeroSuivant(CSociete& societe, Numero& numero, const Sorte& sorte = kRemiseClients);

// Writes the remittance's number, bank, label (up to 40 characters) and
// date into the payment record `p` (the buffer only).
void PorterRemise(uint8_t* p, const Numero& numero, const Chaine& codeBanque, const Chaine& libelle, const EDate& date);

// A remittance to record.
struct Enregistrement {
  Sorte sorte = kRemiseClients;
  Numero numero;
  Chaine codeBanque;
  Chaine libelle;  // up to 40 characters
  EDate date;
  // Run inside the transaction with the records of the payments just
  // remitted (the FIRST mandates of a SEPA direct debit): false undoes all.
  std::function<bool(const std::vector<std::vector<uint8_t>>& remis)> dansLaTransaction;
};

enum class Resultat { enregistre, numeroUtilise, rien, echec };

// Records the remittance of the ticked payments of `paiements` (its filter
// and key range): in one transaction, the counter moves to the number (never
// back), each ticked payment is remitted with the number, bank, label and
// date and its code cleared, then `dansLaTransaction`.
// `numeroUtilise`: the number is carried by a payment already, nothing
// written, `libre` the next free number. `rien`: no payment ticked. `echec`:
// a record could not be written, nothing written.
Resultat Enregistrer(CPaiementRemise& paiements, CSociete& societe, const Enregistrement& remise, Numero* libre,
                     std::vector<std::vector<uint8_t>>* remis = nullptr);

}  // namespace remise_bq
