#pragma once
// CSoldeEcheancier: ignoring or restoring a customer's schedule up to two
// dates: the open due dates of the documents' currency due by one date,
// and the payments in that currency dated by the other with the due dates
// they settle. Restoring reaches exactly what ignoring the same dates set.
// One transaction under the customer's lock. User-interface thread.
#include <vector>

#include "business/payments/CAffectationPaiement.h"

class CSoldeEcheancier {
 public:
  CSoldeEcheancier(const Chaine& codeClient, const Chaine& devisePieces);
  void SetAttenteVerrou(int ms) { m_moteur.SetAttenteVerrou(ms); }
  // `ignorer`: 1 ignores, 0 restores. `nombre` counts the records changed.
  CAffectationPaiement::Resultat Appliquer(bool ignorer, const EDate& paiementsAu, const EDate& echeancesAu);

 private:
  CAffectationPaiement m_moteur;
};

// The open due dates of the party (the left list of a window without
// payment, in the documents' currency) whose remaining amount is exactly
// `montant`: the candidates a new payment of that amount may settle.
std::vector<long> EcheancesDuMontant(uint8_t origine, const Chaine& codeTiers, const Chaine& devisePieces,
                                     double montant);
