#pragma once
// COptionStatCroiseesMensuelles: the general page of the customer crossed
// statistics: monthly or daily figures over a period, the kinds of
// documents counted, the levels that print a total, and the nesting order
// of the levels (year, month, sales representative, customer, article
// family, article), which the user sets by dragging them in a tree. The
// choices go into the provider and under the report key.
#include <vector>

#include "reports/framework/COptionPeriode.h"
#include "reports/framework/SStatCroiseesMensuelles.h"
#include "reports/framework/SStatistiquesCroiseesFourn.h"

class CDateEdit;
class COrdreTree;
class EComboDefaultDate;
class QCheckBox;
class QRadioButton;
class QTreeWidgetItem;

class COptionStatCroiseesMensuelles : public COptionPeriodeMensuelle {
 public:
  enum {
    IDD = 4328,
    IDC_MONTHLY = 25600,
    IDC_DAILY = 25608,
    IDC_DAY_PERIOD = 25382,
    IDC_DAY_START = 25781,
    IDC_DAY_END = 25783,
    IDC_VENTES = 25746,
    IDC_BL = 25744,
    IDC_COMMANDES = 25770,
    IDC_TICKETS = 27407,
    IDC_TOTAL_ANNEE = 25725,
    IDC_TOTAL_MOIS = 25767,
    IDC_TOTAL_COMMERCIAL = 25769,
    IDC_TOTAL_TIERS = 25765,
    IDC_TOTAL_FAMILLES = 25766,
    IDC_TOTAL_ARTICLES = 25764,
    IDC_ORDRE = 25768,
  };
  // The levels; on the customer page their codes, the supplier page has no
  // sales representative and numbers the others from 2 on.
  enum Level { levelAnnee, levelMois, levelCommercial, levelTiers, levelFamilles, levelArticles, levelCount };
  // The customer page's kinds of documents.
  enum Document { docVentes, docBL, docCommandes, docTickets, docCount };

  explicit COptionStatCroiseesMensuelles(QWidget* parent = nullptr);

  void SetProvider(SStatCroiseesMensuelles* provider) { m_provider = provider; }
  // Binds the daily controls to the dates, read first from `key`.
  void SetPeriode(EDate* start, EDate* end, const Chaine& key);
  void OnInitDialog() override;
  int OnApplyPrintOptions() override;
  // Shows the controls of the chosen type and sets its period combo up
  // again; "Aperçu" only with a kind of document to count.
  void UpdateTypeStatistiques();
  void OnType(bool monthly);
  void OnTotal(Level level);
  void OnDocument(int document);
  // Moves `dragged` right after `target`, or first under an expanded
  // target (the root); nothing for a missing item, the root or itself.
  void MoveItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target);

  void SaveDialogParameters(QWidget* window, const Chaine& key) override;
  void RestoreDialogParameters(QWidget* window, const Chaine& key, bool force) override;
  void ResetDialogParameters(QWidget* window, const Chaine& key) override;

  std::vector<int> GetOrdre() const;
  QTreeWidgetItem* GetRoot() const { return m_root; }
  // Null for a level without a total on the page.
  QCheckBox* GetTotalBox(Level level) const { return m_totals[level]; }
  QCheckBox* GetDocumentBox(int document) const { return m_documents[document]; }
  QRadioButton* GetMonthlyButton() const { return m_monthly; }
  QRadioButton* GetDailyButton() const { return m_daily; }
  EComboDefaultDate* GetDayCombo() const { return m_days; }
  CDateEdit* GetDayStartEdit() const { return m_dayStart; }
  CDateEdit* GetDayEndEdit() const { return m_dayEnd; }

 protected:
  struct Box {
    int id;
    const char* text;
  };
  // A page of `levels` (in code order) with the kinds of documents `documents`
  // and the total box 25765 captioned `partyCaption`.
  COptionStatCroiseesMensuelles(unsigned templateId, std::vector<Level> levels, std::vector<Box> documents,
                                const char* partyCaption, QWidget* parent);
  // The provider's fields: a level's total (null: none), a kind of
  // document, whether one kind is counted, the type and the level order.
  virtual bool* TotalField(Level level);
  virtual bool* DocumentField(int document);
  virtual bool AnyDocument() const;
  virtual void SetMensuelle(bool monthly);
  virtual void SetOrdre(const std::vector<int>& ordre);
  bool IsReady() const { return m_ready; }

 private:
  void BuildDefaultTree();
  void AddLevel(int code, int position = -1);
  bool ReadOrder(const Chaine& key);
  void BindDays();

  SStatCroiseesMensuelles* m_provider = nullptr;
  QRadioButton* m_monthly = nullptr;
  QRadioButton* m_daily = nullptr;
  EComboDefaultDate* m_days = nullptr;
  CDateEdit* m_dayStart = nullptr;
  CDateEdit* m_dayEnd = nullptr;
  std::vector<Level> m_levels;
  std::vector<QCheckBox*> m_documents;
  QCheckBox* m_totals[levelCount] = {};
  COrdreTree* m_tree = nullptr;
  QTreeWidgetItem* m_root = nullptr;
  EDate* m_start = nullptr;
  EDate* m_end = nullptr;
  bool m_ready = false;
  bool m_orderRestored = false;
};

// The general page of the supplier crossed statistics: purchases, receipts
// and orders counted; the levels year, month, supplier, article family and
// article. The totals chosen last time are ticked again at the opening.
class COptionStatCroiseesFourn : public COptionStatCroiseesMensuelles {
 public:
  enum { IDD = 4329, IDC_ACHATS = 25748, IDC_RECEPTIONS = 25771, IDC_COMMANDES_FOURN = 25772 };
  enum DocumentFourn { docAchats, docReceptions, docCommandesFourn, docFournCount };

  explicit COptionStatCroiseesFourn(QWidget* parent = nullptr);
  void SetProvider(SStatistiquesCroiseesFourn* provider) { m_fournProvider = provider; }
  void OnInitDialog() override;

 protected:
  bool* TotalField(Level level) override;
  bool* DocumentField(int document) override;
  bool AnyDocument() const override;
  void SetMensuelle(bool monthly) override;
  void SetOrdre(const std::vector<int>& ordre) override;

 private:
  SStatistiquesCroiseesFourn* m_fournProvider = nullptr;
};
