#pragma once
// CCouponSuppView: the record window of one extra coupon that the
// register prints with its tickets: code (typed once, for a new coupon),
// label, validity dates, whether it goes with every ticket, its line
// width and its two texts, rewrapped at the width on every change
// (CCouponFiche). A text that would pass 255 characters is refused with a
// message and stays as it was. An empty code is refused at the save;
// changes need right 312.
#include "ui/views/CFichiersView.h"

class EEdit;
class QAction;
class QCheckBox;
class QDateEdit;
class QPlainTextEdit;
class QRadioButton;

class CCouponSuppView : public CFichiersView {
 public:
  enum { IDD = 4985, IDC_CODE = 25262, IDC_LIBELLE = 25264, IDC_DEBUT = 25265, IDC_FIN = 25267 };
  enum { IDC_TOUS = 25739, IDC_LIBRE = 28138, IDC_30 = 26554, IDC_40 = 26556, IDC_48 = 28139 };
  enum { IDC_TEXTE1 = 28319, IDC_TEXTE2 = 28321 };
  static constexpr int kRightCoupons = 312;
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;
  // The widths of the radio buttons, in their order.
  static constexpr int kLargeurs[4] = {0, 30, 40, 48};

  explicit CCouponSuppView(QWidget* parent = nullptr);

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  bool Validate() override;

  // The width chosen as its radio button would (index in kLargeurs).
  void ChoisirLargeur(int index);

  EEdit* GetCodeEdit() const { return m_code; }
  QPlainTextEdit* GetTexte(int i) const { return m_textes[i]; }
  QRadioButton* GetLargeur(int index) const { return m_largeurs[index]; }
  QCheckBox* GetTousTickets() const { return m_tous; }

 private:
  // Text `i` of the record (0 or 1) shown in its edit.
  void ShowTexte(int i);
  // Text `i` as typed, wrapped at the width and stored; false, with the
  // stored text shown again, when it would not fit.
  bool PrendreTexte(int i, const QString& typed);
  int Offset(int i) const;

  EEdit* m_code = nullptr;
  QDateEdit* m_debut = nullptr;
  QDateEdit* m_fin = nullptr;
  QCheckBox* m_tous = nullptr;
  QRadioButton* m_largeurs[4] = {};
  QPlainTextEdit* m_textes[2] = {};
};
