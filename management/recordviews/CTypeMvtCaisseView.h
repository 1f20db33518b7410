#pragma once
// CTypeMvtCaisseView: the record window of one kind of cash movement: its
// label, money in ("Entrée") or out ("Sortie"), and for money out whether
// it is to be deposited in the bank (the box is cleared and greyed for
// money in). A new type is money in; the float and difference types that
// the till needs keep their kind. The label is required. Cash-movement
// types reach every register's till: changes need the right of their
// list's command. A type is never deleted from here.
#include "management/recordviews/CFicheCodeView.h"

class QCheckBox;
class QComboBox;

class CTypeMvtCaisseView : public CFicheCodeView {
 public:
  enum { IDD = 4533, IDC_LIBELLE = 25264, IDC_GENRE = 26135, IDC_BANQUE = 26530 };
  // The command of the cash-movement types' list.
  static constexpr int kRightTypesMvtCaisse = 20275;
  // "Vous devez saisir un libellé..."
  static constexpr unsigned kLibelleVide = 5656;

  explicit CTypeMvtCaisseView(QWidget* parent = nullptr);

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool Validate() override;

  EEdit* GetLibelleEdit() const { return GetEdit(IDC_LIBELLE); }
  QComboBox* GetGenre() const { return m_genre; }
  QCheckBox* GetBanque() const { return m_banque; }

 private:
  // The kind confirmed in the list.
  void OnGenre(int index);

  QComboBox* m_genre;
  QCheckBox* m_banque;
  bool m_filling = false;
};
