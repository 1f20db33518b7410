#pragma once
// "Affectation %s : %f": a new payment that several open due dates match
// by their amount chooses the one it settles. The list shows each due
// date's amount, its document and its date; OK gives the chosen due date's
// position (-1: none), "Annuler" leaves the payment unallocated. The check
// box "Copier le paiement dans la pièce" is kept under the caller's key.
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <vector>

#include "base/Chaine.h"
#include "ui/GDialog.h"

class CAffectReglDlg : public GDialog {
 public:
  enum { IDD = 4079, IDC_LISTE = 25320, IDC_COPIE = 27578 };
  // `paiement`: the new payment's record; `candidats`: due-date positions;
  // `cle`: the caller's settings key ("Copie Paiement dans la Pièce").
  CAffectReglDlg(const uint8_t* paiement, const std::vector<long>& candidats, const Chaine& cle, QWidget* parent);
  long GetResultat() const { return m_resultat; }
  bool GetCopie() const { return m_copie; }
  QListWidget* GetListe() const { return m_liste; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  const uint8_t* m_paiement;
  std::vector<long> m_candidats;
  Chaine m_cle;
  QListWidget* m_liste = nullptr;
  QCheckBox* m_copieCase = nullptr;
  QPushButton* m_ok = nullptr;
  long m_resultat = -1;
  bool m_copie = false;
};
