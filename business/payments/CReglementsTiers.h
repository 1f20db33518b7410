#pragma once
// The lists and totals of a party's payments window, without a window: the
// filter of its tabs ("Tous", "Pointés", "Non pointés", the remitted ones
// and those still to remit) over the payments of the documents' currency
// (and of the period, for a customer), the due dates of that currency, and
// the six totals of the window's header with what they allow ("Tout
// p&ointer", whether the party is allocated as a whole).
// CPaiementRegl is the payments table of such a window: its writes and
// deletions go through the window's payment lines (CLignesReglements), so
// that a payment, its allocation and the party's balance go together.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "framework/orvasse/EDate.h"

struct FiltreReglements {
  enum Onglet { ongletTous = 1, ongletPointes = 2, ongletNonPointes = 3, ongletRemis = 4, ongletADeposer = 5 };
  uint8_t origine = 0;  // 0 customer, 2 supplier
  Chaine tiers;
  Chaine devise;        // the documents' currency shown
  bool periode = true;  // the customers' period applies
  EDate du, au;
  bool triDate = false;
  int onglet = ongletTous;
  // A tab read from the settings: 1 to 5, anything else the first.
  static int OngletValide(long valeur) { return valeur >= 1 && valeur <= 5 ? static_cast<int>(valeur) : 1; }
};

class CPaiementRegl : public CPaiement {
 public:
  // The filter of the window (null: every payment passes the tab test
  // alone, without the payment-mode test of the remittance tab).
  void SetFiltre(const FiltreReglements* filtre) { m_filtre = filtre; }
  const FiltreReglements* GetFiltre() const { return m_filtre; }
  // The key range of the filter: by date or by number for tabs 1, 4, 5,
  // the party's allocation key for tabs 2 and 3.
  void Appliquer();
  bool IsInFilter() override;
  // Given each payment record passing the filter, as a walk reads it.
  std::function<void(const uint8_t* p)> passe;
  // The filter reads stored fields only.
  bool ExtensionsSkippable() const override { return true; }
  // The filter's test of the payment record `p` (`types` gives a payment
  // mode's type, 0xFF when unknown).
  static bool Passe(const uint8_t* p, const FiltreReglements* filtre, const std::function<uint8_t(const Chaine&)>& types);
  // The writes of the window's grid.
  std::function<long(long position)> ecrire;
  std::function<bool(long position)> supprimer;
  long Insert() override { return ecrire ? ecrire(-1) : CPaiement::Insert(); }
  long Update(long position = -1) override {
    return ecrire ? ecrire(position < 0 ? GetCurrent() : position) : CPaiement::Update(position);
  }
  bool DeleteOne(long position = -1) override {
    return supprimer ? supprimer(position < 0 ? GetCurrent() : position) : CPaiement::DeleteOne(position);
  }

 private:
  uint8_t TypeMode(const Chaine& code);
  const FiltreReglements* m_filtre = nullptr;
  std::map<std::string, uint8_t> m_types;
};

class CEcheanceRegl : public CGEcheance {
 public:
  void SetFiltre(const FiltreReglements* filtre) { m_filtreRegl = filtre; }
  bool IsInFilter() override;
  static bool Passe(const uint8_t* e, const FiltreReglements* filtre);
  // The party's due dates (key 1 on its kind and code); the position of
  // the first, -1 when it has none.
  long Positionner();

 private:
  const FiltreReglements* m_filtreRegl = nullptr;
};

struct TotauxReglements {
  double echeances = 0, paiements = 0, ecart = 0;
  double echeancesPointees = 0, paiementsPointes = 0, ecartPointe = 0;
  bool globalementPointe = false;
  bool aEcheances = false;
  // "Tout p&ointer": due dates left to allocate and payments that settle
  // exactly what is due.
  bool PointerToutPossible() const;
  // The payments' part of the totals, one payment at a time, each record as
  // a walk of the payments with `filtre` on tab "Tous" reads it.
  class Paiements {
   public:
    explicit Paiements(const FiltreReglements& filtre);
    ~Paiements();
    Paiements(const Paiements&) = delete;
    Paiements& operator=(const Paiements&) = delete;
    void Ajouter(const uint8_t* p);
    // Every stored payment of the party added up (one visit).
    void Lire();

   private:
    friend struct TotauxReglements;
    struct Cumul;
    std::unique_ptr<Cumul> m_cumul;
  };
  // The totals of the party and currency of `filtre` (its tab aside);
  // ignored payments and due dates count only for a supplier.
  static TotauxReglements Calculer(const FiltreReglements& filtre);
  // The same with the party's payments added up as they were read: not
  // read again.
  static TotauxReglements Calculer(const FiltreReglements& filtre, Paiements& paiements);
};
