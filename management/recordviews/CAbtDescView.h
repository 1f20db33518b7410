#pragma once
// CAbtDescView: the record window of one subscription description: code
// (typed once), label, number of uses, price including tax, validity in
// months, whether it is dormant, its account, its lines (the articles of
// one use, edited in a grid, each line written as it is left), and the
// real value of the package and its total quantity computed from the
// lines (CAbtDescFiche) on every change. Changes need right 297.
#include <memory>

#include "business/parties/CAbonnement.h"
#include "management/recordviews/CAbtDescFiche.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/CFichiersView.h"

class CGridAbtLignesMsg;
class EEdit;
class EGrid;
class GGridWnd;
class QCheckBox;
class QLabel;

class CAbtDescView : public CFichiersView {
 public:
  enum { IDD = 28143, IDC_CODE = 26563, IDC_LIBELLE = 28140, IDC_PASSAGES = 26379, IDC_PRIX = 28276 };
  enum { IDC_VALIDITE = 26692, IDC_TOTAL = 28275, IDC_SOMMEIL = 26520, IDC_COMPTE = 28280, IDC_GRILLE = 25119 };
  static constexpr int kRightAbonnements = 297;

  explicit CAbtDescView(QWidget* parent = nullptr);
  ~CAbtDescView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  bool Validate() override;
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;

  // The totals over the description's lines, shown.
  void CalculerTotaux();
  const CAbtDescFiche::Totaux& GetTotaux() const { return m_totaux; }
  EEdit* GetCodeEdit() const { return m_code; }
  QLabel* GetTotal() const { return m_total; }
  EGrid& GetGrid() { return *m_grid; }
  // The grid's display properties.
  void OnProprietes();

 private:
  EEdit* m_code = nullptr;
  EEdit* m_champs[5] = {};
  QCheckBox* m_sommeil = nullptr;
  QLabel* m_total = nullptr;
  CAbtDescFiche::Totaux m_totaux;
  CAbtDescLigne m_lignes;
  std::unique_ptr<CGridAbtLignesMsg> m_msg;
  std::unique_ptr<EGrid> m_grid;
  GLayoutSettings m_layout;
  GGridWnd* m_window = nullptr;
};
