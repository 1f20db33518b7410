#pragma once
// CCouponSuppView: the record window of one extra coupon that the
// register prints with its tickets: code (typed once, for a new coupon),
// label, validity dates, whether it goes with every ticket, its line
// width and its two texts, rewrapped at the width on every change
// (CCouponFiche). A text that would pass 255 characters is refused with a
// message and stays as it was. Unless it goes with every ticket, a coupon
// goes with the tickets that hold one of its articles or an article of one
// of its families: two grids edit those conditions in working copies,
// written after the coupon in its transaction (nothing stored changes when
// either fails). An empty code is refused at the save; changes need right
// 312.
#include <memory>
#include <vector>

#include "business/parties/CCouponSupp.h"
#include "management/recordviews/CFicheTravailView.h"
#include "ui/layout/GLayoutSettings.h"

class CGridCodeMsg;
class EEdit;
class EGrid;
class GGridWnd;
class QAction;
class QCheckBox;
class QDateEdit;
class QPlainTextEdit;
class QRadioButton;

class CCouponSuppView : public CFicheTravailView {
 public:
  enum { IDD = 4985, IDC_CODE = 25262, IDC_LIBELLE = 25264, IDC_DEBUT = 25265, IDC_FIN = 25267 };
  enum { IDC_TOUS = 25739, IDC_LIBRE = 28138, IDC_30 = 26554, IDC_40 = 26556, IDC_48 = 28139 };
  enum { IDC_TEXTE1 = 28319, IDC_TEXTE2 = 28321, IDC_ARTICLES = 26210, IDC_FAMILLES = 26744 };
  // The two kinds of conditions, and their grids in that order.
  enum { kArticles = 0, kFamilles = 1 };
  static constexpr int kRightCoupons = 312;
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;
  // The widths of the radio buttons, in their order.
  static constexpr int kLargeurs[4] = {0, 30, 40, 48};

  explicit CCouponSuppView(QWidget* parent = nullptr);
  ~CCouponSuppView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  // Articles or families chosen in their list become conditions.
  void OnChosenRecords(const std::vector<int32_t>& positions, EEditCombo* combo) override;

  // The width chosen as its radio button would (index in kLargeurs).
  void ChoisirLargeur(int index);

  EEdit* GetCodeEdit() const { return m_code; }
  QPlainTextEdit* GetTexte(int i) const { return m_textes[i]; }
  QRadioButton* GetLargeur(int index) const { return m_largeurs[index]; }
  QCheckBox* GetTousTickets() const { return m_tous; }
  EGrid& GetGrid(int kind) { return *m_grids[kind]; }
  CGridCodeMsg& GetGridMsg(int kind) { return *m_msgs[kind]; }
  GGridWnd* GetGridWnd(int kind) const { return m_windows[kind]; }

 private:
  bool ValiderFiche() override;
  bool EcrireTravail() override;
  // The working rows of the coupon whose record is `coupon`, dropped.
  void OublierConditions(const uint8_t* coupon);
  // The stored conditions of the coupon shown, into the working copies
  // (a saved coupon only), and the grids on them.
  void ChargerConditions();
  // Both working copies on the code shown.
  void Restreindre();
  void ActiverGrilles();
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
  CCouponArtFamTemp m_travail[2];
  std::unique_ptr<CGridCodeMsg> m_msgs[2];
  std::unique_ptr<EGrid> m_grids[2];
  GLayoutSettings m_layouts[2];
  GGridWnd* m_windows[2] = {};
  // The record last shown, whose working rows go when another comes.
  std::vector<uint8_t> m_copie;
};
