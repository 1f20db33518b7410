#pragma once
// CHistoriqueView: the sales history of one customer: the article lines of
// the customer's documents of one type (a tab per type), either over a
// period or for one article, in ascending or descending order, with the
// total of their net amounts excluding tax when a currency is chosen and
// the total asked for. The document of a line opens on request (right
// 169). A record view of the customers table; the criteria last applied
// are kept, so that a notification with the same criteria reads nothing.
// CHistoriqueFourn is its purchase twin over the suppliers table.
// User-interface thread.
#include <QTimer>
#include <memory>

#include "base/Chaine.h"
#include "business/company/CDevises.h"
#include "business/documents/CPiece.h"
#include "framework/orvasse/EData.h"
#include "framework/ketrine/DLayout.h"
#include "framework/orvasse/EDate.h"
#include "management/recordviews/CLigneHisto.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridLayout.h"
#include "ui/views/CFichiersView.h"

class CDateEdit;
class CGridData;
class EComboDefaultDate;
class GEditCombo;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QRadioButton;
class QTabBar;

class CHistoriqueView : public CFichiersView, public IGridOwner {
 public:
  enum {
    IDD = 4192,
    IDC_TYPES = 26752, IDC_DATE = 25381, IDC_ARTICLE_MODE = 25433, IDC_PERIODE = 25379, IDC_DEBUT = 25265,
    IDC_FIN = 25267, IDC_ARTICLE = 26831, IDC_DEVISE = 25506, IDC_TOTAL_BOX = 26129, IDC_TOTAL = 26828,
    IDC_ORDRE = 25168, IDC_GRILLE = 27207,
  };
  enum { ID_MODIFIER = 5581, ID_CONSULTER = 20168, ID_PROPRIETES = 5584, ID_COCHE = 2317 };
  enum { kModeDate = 2, kModeArticle = 4, kTimerTotal = 1993, IDS_TITRE = 4661, kDroit = 169, kMsgDroit = 5805 };
  // The customers table.

  // The tabs, in their order.
  static const std::vector<uint8_t>& GetTypes();

  explicit CHistoriqueView(QWidget* parent = nullptr);
  ~CHistoriqueView() override;
  // The tabs of this history, in their order.
  const std::vector<uint8_t>& GetTabTypes() const { return m_tiers.types; }

  void OnInitialUpdate() override;
  void OnUpdate(CFichiersView* sender, long hint) override;
  void UpdateTitle() override;
  void UpdateControls() override;
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  bool CanDelete() override { return false; }
  bool CanInsert() override { return false; }
  void OnDelete() override {}

  // The criteria applied: unless `force`, nothing when the type, the
  // article, the dates and the customer are those applied last.
  void ApplyCriteria(bool force);
  void BuildKeyRange();
  void StartTotal();
  void ComputeTotal();
  // Opens the document of the first selected line; false when nothing
  // opens.
  bool OpenDocument();
  void SetMode(int mode);
  void OnOrder();
  void OnTotalBox();

  bool IsCommandEnabled(int id) const;
  // IGridOwner.
  Kind GetGridOwnerKind() const override { return ownerView; }
  void OnGridCommand(int command) override;

  int GetMode() const { return m_mode; }
  uint8_t GetDocumentType() const { return m_type; }
  const Chaine& GetCurrency() const { return m_devise; }
  const Chaine& GetArticle() const { return m_article; }
  double GetTotal() const { return m_total; }
  bool IsTotalReady() const { return m_totalReady; }
  int GetReadCount() const { return m_reads; }
  CGridCtrl* GetGrid() const { return m_grid; }
  CLigneHisto& GetLignes() { return m_lignes; }
  QTabBar* GetTabs() const { return m_tabs; }
  QComboBox* GetDevises() const { return m_devises; }
  QCheckBox* GetTotalBox() const { return m_totalBox; }
  QLabel* GetTotalLabel() const { return m_totalLabel; }
  QCheckBox* GetOrderBox() const { return m_ordre; }
  QRadioButton* GetDateRadio() const { return m_radioDate; }
  QRadioButton* GetArticleRadio() const { return m_radioArticle; }
  GEditCombo* GetArticleCombo() const { return m_articleCombo; }
  CDateEdit* GetStartEdit() const { return m_debutEdit; }
  CDateEdit* GetEndEdit() const { return m_finEdit; }
  // The period, as the user types it.
  void SetPeriod(const EDate& start, const EDate& end);

 protected:
  // The party a history lists the documents of: its record's code, name
  // and currency, the tabs (document types), the right that opens a
  // document, the fields the grid's properties leave out, whether the
  // period is kept for the next window, and whether the article narrows
  // the lines of every currency too (else only with a currency chosen).
  struct Tiers {
    int idd;
    std::vector<uint8_t> types;
    int droit;
    DFieldLayout code, nom, devise;
    std::vector<uint32_t> exclus;
    bool periodeGardee;
    bool articleToutesDevises;
    bool ongletsPluriels;  // the tabs name the types in the plural
  };
  CHistoriqueView(const Tiers& tiers, QWidget* parent);

 private:
  struct Criteres {
    uint8_t type = 0;
    Chaine article, client;
    EDate debut, fin;
    bool valid = false;
  };
  Chaine CustomerCode();
  // The key range of the criteria; false when the table has no such key.
  bool MakeKeyRange(sKeyRange& range);
  void ShowTotal();
  void SaveSettings();

  Tiers m_tiers;
  CLigneHisto m_lignes;
  CPiece m_piece;
  CDevises m_devisesTable;
  std::unique_ptr<CGridData> m_data;
  CGridLayout m_layout;
  int m_mode = kModeDate;
  uint8_t m_type = 23;
  EDate m_debut, m_fin;
  Chaine m_article;
  // The article prefix the lines are filtered on when the range cannot
  // hold it (article mode, every currency).
  Chaine m_filtreArticle;
  Chaine m_devise;
  bool m_showTotal = false;
  double m_total = 0;
  bool m_totalReady = false;
  Criteres m_last;
  bool m_rowsPresent = false;
  bool m_ready = false;
  int m_reads = 0;
  QTimer m_timer;

  QTabBar* m_tabs;
  QRadioButton* m_radioDate;
  QRadioButton* m_radioArticle;
  EComboDefaultDate* m_periode;
  CDateEdit* m_debutEdit;
  CDateEdit* m_finEdit;
  QWidget* m_dateLabels[2];
  GEditCombo* m_articleCombo;
  QComboBox* m_devises;
  QCheckBox* m_totalBox;
  QLabel* m_totalLabel;
  QCheckBox* m_ordre;
  CGridCtrl* m_grid;
};

// The purchase history of one supplier: its invoices, receipt notes and
// orders (types 12, 11, 10); a document opens with right 170; the period
// of the last window closed comes back.
class CHistoriqueFourn : public CHistoriqueView {
 public:
  enum { IDD = 4374, kDroitFourn = 170 };
  explicit CHistoriqueFourn(QWidget* parent = nullptr);
};
