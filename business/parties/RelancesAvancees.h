#pragma once
// The advanced reminders: at a reference date, the customers whose unpaid
// due dates are late enough to be reminded, each due date with its
// reminder level (1 to 3), and per customer the number of due dates and
// the amount to remind. The level rule here is the one the dunning letters
// apply too. User-interface thread.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CGEcheance.h"
#include "business/parties/CClient.h"
#include "dict/GEcheance.h"
#include "framework/orvasse/EDate.h"

class CCondition;
class CDevises;
class CEchLink;
class CPaiement;

// The currency of a due date: its own, else its document's.
Chaine DeviseEcheance(const uint8_t* echeance);

// `montant` in `devise` turned into the company currency at `date`, rounded
// to the amount decimals; false when the currency has no rate (a damaged
// record), `converti` then unchanged.
bool ConvertirEnDeviseSociete(CDevises& devises, double montant, const char* devise, const EDate& date,
                              double& converti);

// Whether due date `echeance` has payments linked (its marker set) and the
// payment of its first link no longer exists.
bool PaiementLiePerdu(CEchLink& liens, CPaiement& paiements, const uint8_t* echeance);

// What decides a due date's reminder level.
struct RegleNiveauRelance {
  enum Mode : int32_t { modeIndique = 1, modeAuto = 2, modeFiche = 3, modeJours = 4 };
  EDate dateReference;
  int32_t joursMini = 0;
  int32_t mode = modeAuto;
  // With `lePlusHaut` asked by the caller, the highest level found so far.
  uint8_t niveauLePlusHaut = 1;
  int32_t niveauAtteint = 0;
  int32_t niveauIndique = 1;
  int32_t joursNiveau[3] = {};
};

// The level (0 to 3) of due date `echeance` for customer `client` (its
// outstanding amount computed); 0: not to be reminded.
int NiveauRelance(const RegleNiveauRelance& regle, const uint8_t* echeance, const uint8_t* client, bool lePlusHaut);

// The criteria of an advanced-reminder selection, copied whole between
// the window and the runs that use it.
struct CriteresRelance {
  enum TypeRelance : uint8_t { typeTous = 0, typeMail = 1, typeCourrier = 2, typeTelecopie = 3 };

  int32_t joursMini = 0;
  double seuilFixe = 0;
  EDate dateReference;
  int32_t mode = RegleNiveauRelance::modeAuto;
  uint8_t niveauLePlusHaut = 1;
  // A customer whose due dates keep the level they had may be reminded.
  uint8_t renvoyer = 1;
  // The threshold is the customer's own maximum outstanding amount.
  uint8_t seuilAuto = 1;
  // Raised by each selection to the highest level it met.
  int32_t niveauAtteint = 0;
  uint8_t niveauIndique = 1;
  int32_t statut = 0;
  int32_t joursNiveau[3] = {};
  int32_t filtre = 0;
  char codeDe[11] = {}, codeA[11] = {};
  char nomDe[37] = {}, nomA[37] = {};
  char cpDe[10] = {}, cpA[10] = {};
  char representantDe[7] = {}, representantA[7] = {};
  char familleDe[7] = {}, familleA[7] = {};
  EDate dates[2];
  // Currency labels as the currency combos show them; both empty: every
  // currency.
  char deviseDe[41] = {}, deviseA[41] = {};
  int32_t indexDeviseDe = 0, indexDeviseA = 0;
  uint8_t deviseLocale = 0;
  uint8_t masquerRecentes = 0;
  uint16_t joursMasquer = 0;
  uint8_t typeRelance = typeTous;
  uint8_t telephone = 0;

  // The defaults of a new window: reference date today.
  static CriteresRelance Defaut();
  RegleNiveauRelance Regle() const;
  // Empty when the levels and days may be applied; the refusal's text
  // otherwise. When they may, the minimum days and the level-1 days are
  // made equal (in mode 4 from the level-1 days, else from the minimum).
  Chaine Valider();
  // The customer's own bounds (type, recent reminder, ranges, status),
  // before its due dates are read.
  bool AdmetClient(const uint8_t* client) const;
};

// Texts of the refusals of CriteresRelance::Valider.
extern const char* const kTexteNiveauRelanceHorsBornes;
extern const char* const kTexteJoursNiveauxCroissants;

// The customers as a selection weighs them: of the figures a read
// computes, the outstanding amount alone.
class CClientEncours : public CClient {
 public:
  void CalcExtensions() override;
};

// Due dates within a currency range; with SetResteSeul, reads compute the
// remaining amount alone; with SetMontantsSociete, the remaining amount
// and the amount read in the company currency.
class CEcheanceRelanceAvancee : public CGEcheance {
 public:
  CEcheanceRelanceAvancee();
  ~CEcheanceRelanceAvancee() override;
  void SetDevises(const Chaine& from, const Chaine& to);
  void SetResteSeul(bool on) { m_resteSeul = on; }
  void SetMontantsSociete(bool on) { m_montantsSociete = on; }
  // Keeps only the due dates of that level (1 to 3) for `client` under
  // `regle`; null: no level test.
  void SetNiveauPour(const RegleNiveauRelance* regle, const uint8_t* client) {
    m_regle = regle;
    m_client = client;
  }
  // The due dates of customer `code`.
  void SetClient(const char* code);
  bool IsInFilter() override;
  void CalcExtensions() override;

 private:
  Chaine m_from, m_to;
  bool m_resteSeul = false, m_montantsSociete = false;
  const RegleNiveauRelance* m_regle = nullptr;
  const uint8_t* m_client = nullptr;
  std::unique_ptr<CDevises> m_devises;
};

// One customer a selection keeps.
struct ClientARelancer {
  long position = -1;
  Chaine code, nom;
  int nombre = 0;
  // The amount to remind: in the company currency when the criteria show
  // it so, else the remaining amounts as they stand.
  double montant = 0;
  // The due dates counted, in the company currency.
  double montantSociete = 0;
  int niveau = 0;
};

struct ResultatRelances {
  std::vector<ClientARelancer> clients;
  // The highest level met.
  int niveauAtteint = 0;
  // Customers left out because one of their currencies has no rate.
  std::vector<Chaine> sansTaux;
  bool interrompue = false;
};

// The selection at the criteria's reference date, over the customers of
// their code range that `condition` (a saved filter; null: none) admits.
// `avance`, called once per customer read, returns false to stop.
ResultatRelances SelectionnerRelances(const CriteresRelance& criteres, const CCondition* condition = nullptr,
                                       const std::function<bool(const Chaine& code, const Chaine& nom)>& avance = {});

// The customers of a selection as a list reads them: the others are left
// out, and each kept one carries its number of due dates and its amount to
// remind in its two reminder fields.
class CClientRelanceAvancee : public CClient {
 public:
  // Until the first selection, no customer is listed.
  void SetSelection(const ResultatRelances& selection);
  bool IsInFilter() override;
  void CalcExtensions() override;
  size_t GetNombreRetenus() const { return m_retenus.size(); }

 private:
  struct Retenu {
    int nombre = 0;
    double montant = 0;
  };
  std::map<std::string, Retenu> m_retenus;
};
