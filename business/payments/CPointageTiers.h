#pragma once
// CPointageTiers: the allocation of all of a party's payments and due dates
// at once and its maintenance: "Tout p&ointer" (every payment and due date
// under one new allocation number), "&Dépointage global..." (every link
// gone, the payments renumbered from 1 in date order, every due date open
// again and renumbered within its invoice, then each payment tied to an
// invoice allocated again to its due date of exactly its amount) and
// "&Recalcul du SOC" (the running balance and the due total rebuilt from
// the payments and due dates not ignored). Each command writes everything
// or nothing, in one transaction under the party's lock.
// User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "business/payments/CAffectationPaiement.h"

class CPointageTiers {
 public:
  using Resultat = CAffectationPaiement::Resultat;
  // The rights of the global release and of the balance's recalculation
  // (beside the payments right every bulk command takes).
  static constexpr int kDroitDepointageGlobal = 20114, kDroitRecalculSOC = 20536;
  static constexpr unsigned kMsgDroit = 29508;

  CPointageTiers(uint8_t origine, const Chaine& codeTiers);
  void SetAttenteVerrou(int ms) { m_attenteMs = ms; }

  Resultat ToutPointer();
  Resultat DepointageGlobal();
  Resultat RecalculSOC();

 private:
  // `travail` under the party's lock in one transaction, after the rights.
  template <typename Travail>
  Resultat Commande(std::initializer_list<int> droits, Travail&& travail);
  uint8_t TypeFacture() const;
  bool MajTiers(double solde, double du);

  uint8_t m_origine;
  Chaine m_tiers;
  int m_attenteMs = CAffectationPaiement::kAttenteVerrouMs;
};
