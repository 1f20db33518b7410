#pragma once
// CBrowseFormCaisse: the sales screen's pane "Liste d'articles", a list of
// the articles (or, on its second tab, of the generic articles) searched,
// sorted and filtered as every list of the program. Choosing rows adds
// them to the ticket: an article by its code, a generic article through
// the variant choice; the numeric pad's pending operation follows each
// new line. The pane asks the sales screen for those through SActions.
#include <QWidget>
#include <functional>
#include <memory>

#include "base/Chaine.h"
#include "register/touch/CXTPReportControlCaisse.h"
#include "ui/controls/IListHost.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridLayout.h"

class CBrowseGridMethod;
class CTriVariableCombo;
class EEditVariable;
class ETabCtrl;
class GDataTable;
class QComboBox;
class QLabel;
class QVBoxLayout;

class CBrowseFormCaisse : public QWidget, public IGridOwner, public IListHost, public ICaissePaneInfos {
  Q_OBJECT

 public:
  enum : uint32_t { kTableArticles = 1116, kTableGeneriques = 19744 };
  enum : int { kCmdChoisir = 5581, kCmdProprietes = 5584, kMenuGrille = 4466 };

  // What the sales screen does for the pane.
  struct SActions {
    std::function<bool()> modeParametrage;               // the screen's layout-edit mode
    std::function<void(const Chaine& code)> ajouterArticle;  // a line of that article
    std::function<bool(const Chaine& generique)> choisirGamme;  // the variant choice; true: a line added
    std::function<void()> appliquerOperation;            // the pad's pending operation on the new line
    std::function<void()> effacerPave;                   // the pad cleared, its operation cancelled
  };

  CBrowseFormCaisse(uint32_t tableId, SActions actions, QWidget* parent = nullptr);
  ~CBrowseFormCaisse() override;

  // Adds the selected rows to the ticket (outside the layout-edit mode).
  void Choisir();

  uint32_t GetTableId() const { return m_tableId; }
  CGridCtrl* GetGrid() const { return m_grid; }
  CBrowseGridMethod* GetMethod() const { return m_method.get(); }
  EEditVariable* GetSearch() const { return m_search; }
  ETabCtrl* GetTabs() const { return m_tabs; }
  CGridLayout& GetGridLayout() { return m_gridLayout; }

  // --- ICaissePaneInfos: the "Articles" pane of the screen settings ----------
  uint32_t GetCouleurFond1() const override;
  uint32_t GetCouleurFond2() const override;
  uint32_t GetCouleurPolice() const override;
  uint32_t GetCouleurBoutonNavigation() const override;

  // --- IGridOwner / IListHost ------------------------------------------------
  IGridOwner::Kind GetGridOwnerKind() const override { return ownerBrowseView; }
  bool IsChoiceMode() const override { return true; }
  void ChooseRecord() override { Choisir(); }
  void OnGridCommand(int command) override;
  void OnGridMessage(int message, long first, long second) override;
  QWidget* GetSearchBox() const override;
  void SortByField(uint32_t field) override;
  IListHost::Kind GetListKind() const override { return IListHost::browseView; }
  QWidget* GetListGrid() const override { return m_grid; }

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void MiseAJourInitiale();
  // The strategy and its table for `table`, over the current grid.
  void CreerMethode(uint32_t table);
  void Lier();
  void ChangerOnglet();
  void Enregistrer();
  // After a search, the first row found is the one chosen unless another is.
  void PremiereLigne();

  uint32_t m_tableId;
  SActions m_actions;
  EEditVariable* m_search;
  QComboBox* m_another;
  QComboBox* m_second;
  QComboBox* m_filter;
  CTriVariableCombo* m_sort;
  QLabel* m_message;
  ETabCtrl* m_tabs;
  CGridCtrl* m_grid;
  QVBoxLayout* m_layout = nullptr;
  CGridLayout m_gridLayout;
  std::unique_ptr<GDataTable> m_table;
  std::unique_ptr<CBrowseGridMethod> m_method;
  int32_t m_filtreDepot = 1;
  int m_onglet = 0;
  bool m_initialise = false;
};
