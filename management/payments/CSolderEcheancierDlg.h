#pragma once
// "Solder l'échancier": ignoring (or restoring) a customer's payments up
// to one date and open due dates up to another (CSoldeEcheancier), with a
// status line of what is being handled. Both dates are today at first.
#include <QLabel>

#include "base/Chaine.h"
#include "business/payments/CSoldeEcheancier.h"
#include "ui/GDialog.h"

class GDateEdit;

class CSolderEcheancierDlg : public GDialog {
 public:
  enum { IDD = 4774, IDC_PAIEMENTS = 28081, IDC_ECHEANCES = 28082, IDC_ETAT = 28091 };
  // `ignorer`: 1 ignores ("Ignorer pour une période"), 0 restores.
  CSolderEcheancierDlg(const Chaine& codeClient, const Chaine& devisePieces, bool ignorer, QWidget* parent);
  GDateEdit* GetPaiements() const { return m_paiements; }
  GDateEdit* GetEcheances() const { return m_echeances; }
  const CAffectationPaiement::Resultat& GetResultat() const { return m_resultat; }

 protected:
  void OnOK() override;

 private:
  CSoldeEcheancier m_solde;
  bool m_ignorer;
  GDateEdit* m_paiements = nullptr;
  GDateEdit* m_echeances = nullptr;
  QLabel* m_etat = nullptr;
  CAffectationPaiement::Resultat m_resultat;
};
