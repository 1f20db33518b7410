#pragma once
// CArtTarifs: the pages "Tarifs" and "Nouveaux Tarifs" of the article
// record view: the purchase price with the cost price and landed costs it
// gives, and the five sale tariffs in an editable grid (coefficient, HT
// and TTC prices, margin, margin rate, VAT code, rounding method). The
// rules are CArtTarifsCalc's; the page edits the rows and shows them. The
// prices page opens the landed-cost formula dialog; the new-prices page
// has the application date.
#include <memory>

#include "management/recordviews/CArtTarifsCalc.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/GResizablePage.h"

class CArticleFiche;
class EEdit;
class EGrid;
class EGridWnd;
class QCheckBox;
class QComboBox;
class QDate;
class QDateEdit;
class QLabel;
class QPushButton;

class CArtTarifs : public GResizablePage {
 public:
  enum { IDD_TARIFS = 4120, IDD_NOUVEAUX = 4470 };
  enum { IDC_ACHAT = 25117, IDC_GRILLE = 25116, IDC_FRAIS = 25403, IDC_TTC = 28093, IDC_DATE = 25792 };
  enum { IDC_DEEE = 27633, IDC_ECO = 27663, IDC_ECO_MONTANT = 28332, IDC_TPF = 27136 };

  CArtTarifs(CArticleFiche& fiche, bool nouveaux, QWidget* parent = nullptr);
  ~CArtTarifs() override;

  CArtTarifsCalc& GetCalc() { return m_calc; }
  EGrid& GetGrid() { return *m_grid; }
  EGridWnd* GetGridWnd() const { return m_window; }
  EEdit* GetAchat() const { return m_achat; }
  QLabel* GetRevient() const { return m_revient; }
  QCheckBox* GetDateCheck() const { return m_dateCheck; }

  // The grid's columns and heights kept under the page's layout key
  // ("Grilles/Article/Tarifs" or "Grilles/Article/Nouveaux Tarifs").
  void SaveLayout();
  // The grid's display properties (its menu's "&Propriétés..."), on the
  // page's layout.
  void OnProprietes();
  const GLayoutSettings& GetLayout() const { return m_layout; }
  // The rows and the prices from the record again.
  void FillGrid();
  // The purchase price, cost price, landed costs and date shown again.
  void RefreshPrices();
  // Every tariff recomputed (the page is shown: with `ignoreFamily`).
  void RecalcTariffs(bool ignoreFamily);
  // The page is shown: every tariff from its coefficient; the pending
  // prices' page tells the view it was shown.
  void OnSetActive();
  // The landed-cost formula dialog, then the prices follow (prices page).
  void OnFraisApproche();
  // The question of the price the coefficients give (HT or TTC), then
  // that choice (prices page).
  void OnCalculTTC();
  void SetCalculTTC(bool ttc);
  QPushButton* GetCalculTTCButton() const { return m_ttcButton; }
  QPushButton* GetFraisButton() const { return m_fraisButton; }
  EEdit* GetDEEE() const { return m_deee; }
  EEdit* GetEcoMobilier() const { return m_eco; }
  EEdit* GetEcoMontant() const { return m_ecoMontant; }
  QLabel* GetDEEETexte() const { return m_deeeTexte; }
  QLabel* GetEcoTexte() const { return m_ecoTexte; }
  // A TPF code chosen (prices page): every tariff again.
  void OnTPF(int code);
  QComboBox* GetTPF() const { return m_tpf; }
  // The TPF code, the scales' labels and the forced amount's state again
  // (prices page).
  void RefreshBaremes();
  void OnDateCheck(bool on);
  // A date chosen in the picker (pending prices, while a date is set)
  // becomes the application date.
  void OnDateChanged(const QDate& date);
  QDateEdit* GetDate() const { return m_date; }

 protected:
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;
  void showEvent(QShowEvent* event) override;
  // A price left in its cell when the page goes is taken.
  void hideEvent(QHideEvent* event) override;

 private:
  class GridMsg;
  CArticleFiche& m_fiche;
  CArtTarifsCalc& m_calc;
  std::unique_ptr<GridMsg> m_msg;
  std::unique_ptr<EGrid> m_grid;
  GLayoutSettings m_layout;
  EGridWnd* m_window = nullptr;
  EEdit* m_achat = nullptr;
  QLabel* m_revient = nullptr;
  QLabel* m_frais = nullptr;
  QPushButton* m_ttcButton = nullptr;
  QPushButton* m_fraisButton = nullptr;
  QCheckBox* m_dateCheck = nullptr;
  QDateEdit* m_date = nullptr;
  bool m_fillingDate = false;
  QComboBox* m_tpf = nullptr;
  EEdit* m_deee = nullptr;
  EEdit* m_eco = nullptr;
  EEdit* m_ecoMontant = nullptr;
  QLabel* m_deeeTexte = nullptr;
  QLabel* m_ecoTexte = nullptr;
};
