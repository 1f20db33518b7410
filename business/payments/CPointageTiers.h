#pragma once
// CPointageTiers: the allocation of all of a party's payments and due dates
// at once and its maintenance: "Tout p&ointer" (every payment and due date
// under one new allocation number), "&Dépointage global..." (every link
// gone, the payments renumbered from 1 in date order, every due date open
// again and renumbered within its invoice, then each payment tied to an
// invoice allocated again to its due date of exactly its amount) and
// "&Recalcul du SOC" (the running balance and the due total rebuilt from
// the payments and due dates not ignored), "Tout &dépointer" (the
// payments released but those transferred, remitted or tied to an
// existing document), "Dépointage de la sélection..." (one payment
// released and tied again, then the balance rebuilt) and the copy of the
// amounts into the allocated amounts. Each command writes everything
// or nothing, in one transaction under the party's lock.
// User-interface thread.
#include <cstdint>

class CEchLink;
class CGEcheance;
class CPaiement;

#include "base/Chaine.h"
#include "business/payments/CAffectationPaiement.h"

class CPointageTiers {
 public:
  using Resultat = CAffectationPaiement::Resultat;
  // The rights of the global release and of the balance's recalculation
  // (beside the payments right every bulk command takes).
  static constexpr int kDroitDepointageGlobal = 20114, kDroitRecalculSOC = 20536, kDroitDepointageSelection = 20735;
  static constexpr unsigned kMsgDroit = 29508;

  CPointageTiers(uint8_t origine, const Chaine& codeTiers);
  void SetAttenteVerrou(int ms) { m_attenteMs = ms; }

  Resultat ToutPointer();
  Resultat DepointageGlobal();
  Resultat RecalculSOC();
  // Every payment released, but one transferred to accounting, remitted or
  // tied to an existing document unless the party is globally allocated
  // (`globalementPointe`: every payment and every due date); a due date
  // grouped without payment opens again; each payment tied to an invoice
  // and left unallocated is tied again to its due date of its amount.
  Resultat ToutDepointer(bool globalementPointe);
  // The payment at `position` released whatever it is, tied again to its
  // invoice's due date of its amount, then the balance rebuilt.
  Resultat DepointerSelection(long position);
  // When the allocated due dates and the allocated payments balance and
  // are not 0: every allocated payment's allocated amounts become its
  // amounts.
  Resultat CopierMontantsAffectes();
  // "Ignorer la &ligne sélectionnée" (`ignorer`) and "Rétablir la ligne
  // &sélectionnée": the payment at `position` and the due dates it settles
  // (by its links, else by its allocation number) take the flag; then the
  // balance rebuilt. "&Rétablir tout": every payment and due date of the
  // party restored, then the balance rebuilt.
  Resultat IgnorerLigne(long position, bool ignorer);
  Resultat RetablirTout();

 private:
  // One payment released (read at `position` of `paiements`): its
  // allocated amounts 0 and its number cleared; the due dates it named by
  // its links, or those of its number when it has none, open again, those
  // named by a link renumbered within their invoice; its links gone.
  bool DepointerPaiement(CPaiement& paiements, long position);
  // The due date read in `ech` cleared of its allocation; with `renumeroter`
  // given the next number of its document.
  bool OuvrirEcheance(CGEcheance& ech, long position, bool renumeroter);
  // The payment at `position`, tied to a document and not allocated, tied
  // to that document's open due date of exactly its amount, when one is.
  // `lettrage`: the next allocation number, asked of the file when 0 and
  // moved on by each allocation made.
  bool Relier(CPaiement& paiements, long position, CEchLink& liens, CGEcheance& ech, int32_t& lettrage);
  // The same on the payment record `p` (not written): `alloue` tells
  // whether it was allocated and so changed.
  bool Allouer(uint8_t* p, CEchLink& liens, CGEcheance& ech, int32_t& lettrage, bool& alloue);
  Resultat Recalculer();
  // `travail` under the party's lock in one transaction, after the rights.
  template <typename Travail>
  Resultat Commande(std::initializer_list<int> droits, Travail&& travail);
  uint8_t TypeFacture() const;
  bool MajTiers(double solde, double du);

  uint8_t m_origine;
  Chaine m_tiers;
  int m_attenteMs = CAffectationPaiement::kAttenteVerrouMs;
};
