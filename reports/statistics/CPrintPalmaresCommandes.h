#pragma once
// The order rankings' dialog: its "Général" page (the side, the ranking
// quantity or value, the first N and the grouping levels), then the
// article, generic article, collection, supplier, currency and depot
// pages. RunPalmaresCommandes runs it, fills the work records and prints
// them.
#include <vector>

#include "reports/framework/COptionPeriode.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/statistics/SPrintPalmaresCommandesArt.h"

class COptionArticle;
class COptionArticleGenerique;
class COptionCollection;
class COptionFournisseur;
class COptionPrintDepots;
class COptionPrintDevises;
class COptionsCumulListBox;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;
class SPrintPalmaresCommandesArt;

// The controls the ranking pages share, added to `column` of `page`:
// "Im&primer les :" with its spin (0 to 1000) and `countText`, the box
// "Regrouper par :" and the list of grouping levels with its buttons
// "Monter" and "Descendre"; the list is enabled while the box is checked.
class PalmaresGroupingControls {
 public:
  enum { IDC_COUNT = 26125, IDC_GROUP = 27578, IDC_LEVELS = 27614, IDC_UP = 26136, IDC_DOWN = 26138 };
  enum { kMaxCount = 1000, kStringUp = 20533, kStringDown = 20534 };

  PalmaresGroupingControls(QWidget* page, QVBoxLayout* column, const char* countText);
  // Fills the list with `choices` (none ticked), disabled, and the count.
  void Init(const std::vector<palmares::Level>& choices, int count);
  // The ticked levels in list order; grouping when the box is checked and
  // a level is ticked.
  void Read(std::vector<palmares::Level>& levels, bool& grouping) const;

  QSpinBox* count = nullptr;
  QCheckBox* group = nullptr;
  COptionsCumulListBox* levels = nullptr;
  QPushButton* up = nullptr;
  QPushButton* down = nullptr;
};

class COptionPalmaresCommande : public COptionPeriode {
 public:
  enum {
    IDD = 4466,
    IDC_CLIENTS = 26119,
    IDC_SUPPLIERS = 26120,
    IDC_QUANTITY = 25893,
    IDC_VALUE = 26121,
    IDC_COUNT = 26125,
    IDC_SPIN = 26785,
    IDC_GROUP = 27578,
    IDC_LEVELS = 27614,
    IDC_UP = 26136,
    IDC_DOWN = 26138,
  };
  enum { kMaxCount = 1000, kStringUp = 20533, kStringDown = 20534 };

  explicit COptionPalmaresCommande(QWidget* parent = nullptr);
  void OnInitDialog() override;

  bool Clients = true;
  bool SurQuantite = true;
  int NombrePremiers = 0;
  // Called when the side changes.
  std::function<void()> onSideChanged;

  QRadioButton* Choice(int id) const;
  QSpinBox* GetCountEdit() const { return m_grouping.count; }
  QCheckBox* GetGroupBox() const { return m_grouping.group; }
  COptionsCumulListBox* GetLevels() const { return m_grouping.levels; }
  QPushButton* GetUp() const { return m_grouping.up; }
  QPushButton* GetDown() const { return m_grouping.down; }
  const PalmaresGroupingControls& Grouping() const { return m_grouping; }

 private:
  void BuildChoices();

  // In this order: the choices are built into the column before the
  // shared controls.
  QVBoxLayout* m_column;
  QRadioButton* m_choices[4] = {};
  PalmaresGroupingControls m_grouping;
};

class CPrintPalmaresCommandes : public CPrintDlg {
 public:
  explicit CPrintPalmaresCommandes(SPrintPalmaresCommandesArt* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool ApplyOptions() override;
  // The side chosen on the first page: the model family follows it.
  void OnOrderSideChanged();

  COptionPalmaresCommande* GetGeneralPage() const { return m_general; }
  COptionArticle* GetArticlePage() const { return m_articles; }
  COptionCollection* GetCollectionPage() const { return m_collections; }
  COptionFournisseur* GetSupplierPage() const { return m_suppliers; }
  COptionPrintDevises* GetCurrencyPage() const { return m_currencies; }
  COptionPrintDepots* GetDepotPage() const { return m_depots; }

 private:
  SPrintPalmaresCommandesArt* m_provider;
  COptionPalmaresCommande* m_general = nullptr;
  COptionArticle* m_articles = nullptr;
  COptionArticleGenerique* m_generic = nullptr;
  COptionCollection* m_collections = nullptr;
  COptionFournisseur* m_suppliers = nullptr;
  COptionPrintDevises* m_currencies = nullptr;
  COptionPrintDepots* m_depots = nullptr;
};

// The command "&Palmarès des commandes...": the dialog, then the fill and
// the report; "Il n'y a rien à imprimer" when nothing was ordered.
void RunPalmaresCommandes(QWidget* parent);
