#pragma once
// The X and Z reports of the till: what one register, or every active one,
// sold and took since its last closing (the X/Z record that the templates
// read as "X/Z de Caisse", and the breakdown rows by family, salesperson,
// location, payment mode, later settlement and VAT rate), and the closing
// writes of a Z: every ticket, payment and cash movement of the period gets
// the closing moment, declared differences become movements and the next
// period's float is recorded, all in one transaction.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/Chaine.h"
#include "base/ETimeStamp.h"
#include "dict/XZCaisse.h"
#include "framework/orvasse/EDate.h"
#include "register/till/STotauxCaisse.h"

class CVentilation;
class QWidget;

// The five kinds a cashier declares, in the order of the X/Z record.
struct MontantsCaisse {
  double Especes = 0;
  double Cheques = 0;
  double Cartes = 0;
  double TitresRestaurant = 0;
  double ChequesVacances = 0;

  static constexpr int kNombre = 5;
  double& operator[](int i);
  double operator[](int i) const { return const_cast<MontantsCaisse&>(*this)[i]; }
};

// The declared and the theoretical amounts of each register (by its number
// text), as the declaration of a Z hands them over.
struct DeclarationCaisses {
  std::map<Chaine, MontantsCaisse> Declares;
  std::map<Chaine, MontantsCaisse> Theoriques;
};

// The X/Z record, 195 bytes as the templates read it.
class SXZCaisse {
 public:
  uint8_t Octets[dict::XZCaisse::kSize] = {};

  void Effacer();
  ETimeStamp Horodatage() const;
  void SetHorodatage(const ETimeStamp& moment);
  Chaine CodeUtilisateur() const;
  void SetCodeUtilisateur(const Chaine& code);
  uint16_t IDCaisse() const;
  void SetIDCaisse(uint16_t id);
  int32_t NbTicketsVente() const;
  uint16_t NbTicketsSansVente() const;
  double QuantiteArticles() const;
  double PanierMoyenTTC() const;
  double QuantiteMoyenne() const;
  // 0 cash, 1 cheques, 2 cards, 3 meal vouchers, 4 holiday vouchers.
  double Ecart(int i) const;
  void SetEcart(int i, double montant);
  // The same five, then 5 credit notes and 6 credits.
  double TotalCalcule(int i) const;
  void SetTotalCalcule(int i, double montant);
  double MontantDeclare(int i) const;
  void SetMontantDeclare(int i, double montant);
  int32_t NbLignesAbonnement() const;
  int32_t NbUtilisationsAbonnement() const;

  double Double(int offset) const;
  void SetDouble(int offset, double valeur);
  int32_t Entier(int offset) const;
  void SetEntier(int offset, int32_t valeur);
};

// What chose the report: its date, a reprint of which closing, and whether
// it closes the period.
struct OptionsXZ {
  EDate Date;                       // the chosen day
  bool Reimpression = false;        // print a closing again
  ETimeStamp HorodatageReimprime;   // the closing reprinted
  bool Cloture = false;             // a Z
  bool Declaration = false;         // a Z whose cashier declares the amounts
  bool Centraliser = false;         // every active register at once
  ETimeStamp Maintenant;            // the clock; null: now
};

class CCalculXZCaisse {
 public:
  // A reprint clears the closing, the declaration and the centralising.
  explicit CCalculXZCaisse(const OptionsXZ& options);

  const OptionsXZ& Options() const { return m_options; }
  // The register numbers the report covers, in order.
  const std::vector<Chaine>& Caisses() const { return m_caisses; }
  // The moment that closes the period (or the closing reprinted).
  const ETimeStamp& HorodatageCloture() const { return m_cloture; }
  // The totals of each register up to the closing moment, in register
  // order; the credits are those of the whole dossier, counted once.
  const std::vector<STotauxCaisse>& Totaux() const { return m_totaux; }

  // The breakdown rows and the record: tickets, their lines and payments,
  // later settlements, averages, shares and the computed totals. The
  // record's user, register and timestamp are set; `parent` carries the
  // progress window of the credits.
  void Calculer(SXZCaisse& xz, CVentilation& ventilation, QWidget* parent = nullptr);
  // True when the report has no breakdown row and no register has a cash
  // movement other than its float in the period: nothing to print.
  bool RienAImprimer(CVentilation& ventilation) const;
  // The differences declared minus theoretical of every register into the
  // record (their sums, after clearing).
  static void AppliquerDeclaration(SXZCaisse& xz, const DeclarationCaisses& declaration,
                                   const std::vector<Chaine>& caisses);
  // For a reprint: the differences the closing booked.
  void AppliquerEcartsEnregistres(SXZCaisse& xz) const;

  // The tickets of the report, by register, as record positions.
  const std::map<Chaine, std::vector<long>>& Tickets() const { return m_tickets; }

  // One payment into the payment-mode rows.
  static void CumulerReglementVentilation(const uint8_t* paiement, CVentilation& ventilation);

 private:
  void CalculerTickets(const Chaine& caisse, SXZCaisse& xz, CVentilation& ventilation);
  void CalculerReglementsUlterieurs(const Chaine& caisse, CVentilation& ventilation);

  OptionsXZ m_options;
  std::vector<Chaine> m_caisses;
  ETimeStamp m_cloture;
  ETimeStamp m_maintenant;
  std::vector<STotauxCaisse> m_totaux;
  std::map<Chaine, std::vector<long>> m_tickets;
  double m_denominateurVentes = 0;
  double m_denominateurReglements = 0;
};

// The card payments a closing leaves to remit, by remittance group code
// (case-insensitive), as payment record positions.
using GroupesRemise = std::map<Chaine, std::vector<long>, bool (*)(const Chaine&, const Chaine&)>;
GroupesRemise NouveauxGroupesRemise();

// The closing writes of a confirmed Z, in one transaction: the declared
// differences as movements (with a declaration), the tickets and their
// payments, the later settlements, the period's cash movements and the next
// float. The cash-movement payments take `modeEspeces`. False, with nothing
// written and the user told, when a write failed; else the card payments
// to remit are in `groupes`.
bool EcrireClotureXZ(const CCalculXZCaisse& calcul, const DeclarationCaisses* declaration,
                     const Chaine& modeEspeces, GroupesRemise& groupes, QWidget* parent = nullptr);

// The bank remittance of the card groups after a closing: asks 4521, marks
// every payment not yet in a remittance, and has `imprimer` print the
// remittance slips; when it does not complete them, the marks are removed
// again. Without a printer nothing is asked or marked. True when remitted.
using ImprimerRemise = std::function<bool(const GroupesRemise& groupes, QWidget* parent)>;
bool RemettreCartesXZ(const GroupesRemise& groupes, const ImprimerRemise& imprimer, QWidget* parent = nullptr);

// True when a held ticket of register `caisse` (empty: this workstation's)
// would stop a Z.
bool PiecesEnAttenteXZ(const Chaine& caisse = Chaine());
