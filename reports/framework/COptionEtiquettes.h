#pragma once
// COptionEtiquettes: the general page of the article and supplier lists
// when they print labels. It keeps its choices as members that the owning
// dialog copies into its provider: the labels per record (the current
// stock, the packing or a number of copies, 1 to 99) and, for articles,
// the promotional price over a period or a range of promotion codes and
// the articles left out. The article layout keeps its promotion settings
// under the report key ("Promo Appliquee", "Exclure Hors Promo", "Debut
// Promo", "Fin Promo"), but only when the dossier has promotions.
#include "framework/orvasse/EDate.h"
#include "reports/framework/COptionDocumentPages.h"
#include "reports/framework/CPrintDefaultPage.h"

class CDateEdit;
class GEditCombo;
class QGroupBox;
class QLabel;
class QRadioButton;

class COptionEtiquettes : public CPrintDefaultPage {
 public:
  enum {
    IDD = 4298,
    IDC_STOCK = 25996,
    IDC_PACKING = 28138,
    IDC_COPIES_CHOICE = 25997,
    IDC_COPIES_LABEL = 25922,
    IDC_COPIES = 25289,
    IDC_PROMOTIONS = 28083,
    IDC_PROMO_APPLIED = 27578,
    IDC_PROMO_CHOICE = 28084,
    IDC_BY_PERIOD = 25381,
    IDC_BY_CODES = 25532,
    IDC_START_LABEL = 27359,
    IDC_END_LABEL = 28085,
    IDC_START = 27299,
    IDC_END = 27300,
    IDC_CODE_FROM_LABEL = 26480,
    IDC_CODE_TO_LABEL = 27631,
    IDC_CODE_FROM = 26367,
    IDC_CODE_TO = 26018,
    IDC_EXCLUDE_LABEL = 28090,
    IDC_EXCLUDE_OUTSIDE = 26540,
    IDC_EXCLUDE_INSIDE = 26541,
  };
  // The report dialog refreshes its depot page on a change of the choice.
  enum { WM_QUANTITY_CHOICE = 2381 };
  enum { kPromoCodeSize = 11 };

  explicit COptionEtiquettes(QWidget* parent = nullptr);

  void OnInitDialog() override;
  // Refused (1, said) when the copies are outside 1 to 99.
  int OnApplyPrintOptions() override;
  bool IsValid() const { return m_valid; }
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;
  // The value-changed message: `id` the control.
  void OnControlModified(int id);
  void OnStockActuel();
  void OnColisage();
  void OnNombreExemplaires();
  void OnPeriode();
  void OnCodesPromotion();

  bool ModeArticles = false;
  int NbExemplaires = 1;
  bool StockActuel = true;
  bool Colisage = false;
  bool PromoAppliquee = false;
  bool ExclureHorsPromo = false;
  bool ExclureEnPromo = false;
  bool ParPeriode = false;
  EDate DebutPromo;
  EDate FinPromo;
  char PromoDe[kPromoCodeSize] = {};
  char PromoA[kPromoCodeSize] = {};

  QWidget* Control(int id) const;
  CCopiesEdit& CopiesEdit() { return m_copies; }

 private:
  void EnablePromotionControls();
  void SendQuantityChoice();
  void ReadPromotionCodes();

  CCopiesEdit m_copies;
  QRadioButton* m_stock = nullptr;
  QRadioButton* m_packing = nullptr;
  QRadioButton* m_copiesChoice = nullptr;
  QCheckBox* m_applied = nullptr;
  QRadioButton* m_byPeriod = nullptr;
  QRadioButton* m_byCodes = nullptr;
  CDateEdit* m_start = nullptr;
  CDateEdit* m_end = nullptr;
  GEditCombo* m_codeFrom = nullptr;
  GEditCombo* m_codeTo = nullptr;
  QCheckBox* m_outside = nullptr;
  QCheckBox* m_inside = nullptr;
  bool m_valid = true;
};
