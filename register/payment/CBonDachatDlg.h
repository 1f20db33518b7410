#pragma once
// CBonDachatDlg ("Bons d'achat"): what to do with the vouchers a sale has
// just earned for its customer. It shows the text the loyalty calculation
// prepared and three answers; the caller reads the choice once it closes
// (Escape leaves it at "Générer et imprimer").
#include "base/Chaine.h"
#include "register/touch/CCaisseDialog.h"

class QLabel;

class CBonDachatDlg : public CCaisseDialog {
  Q_OBJECT

 public:
  enum : int { IDD = 28191, IDC_TEXTE = 28371, IDC_IMPRIMER = 27320, IDC_GENERER = 28205, IDC_RIEN = 28369 };
  // The choices.
  enum : int { kGenererImprimer = 0, kGenererSeulement = 1, kRien = 2 };

  CBonDachatDlg(QWidget* parent, const Chaine& texte);

  int m_nChoix = kGenererImprimer;

  CHoverButtonEx* Bouton(int id) const;
  QLabel* GetTexte() const { return m_texte; }

 protected:
  bool OnInitDialog() override;

 private:
  void Choisir(int choix);

  Chaine m_chaine;
  QLabel* m_texte = nullptr;
};
