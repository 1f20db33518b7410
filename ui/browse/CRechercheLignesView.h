#pragma once
// CRechercheLignesView: the line search ("Recherche sur les lignes de
// pièces"): the lines of every document of one type, one tab per type, in
// a list grid beside the search pane (CLigSearchPanel). The pane's open
// group and its criteria make the key range of the lines listed; a saved
// filter chosen in the pane narrows them; the document of a line opens,
// with the right that its type asks for; the lines found, or those
// selected, print.
//
// The first search runs once the view is open; setting the pane's
// controls while it opens runs nothing, the first group the pane opens
// afterwards only arms the search and the first criteria change only arms
// the automatic search. The back office's and the register's line
// searches derive from it: they open the document of a line and print the
// lines each their own way. User-interface thread only.
#include <QWidget>
#include <cstdint>
#include <memory>

#include "base/Chaine.h"
#include "business/documents/CPiece.h"
#include "framework/orvasse/EDate.h"
#include "ui/browse/COpenLigne.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridLayout.h"

class CBrowseGridLignesMethod;
class CCondition;
class CGridData;
class CLigSearchPanel;
class ETabCtrl;
class QAction;
class QLabel;
class QMenu;

class CRechercheLignesView : public QWidget, public IGridOwner {
 public:
  enum {
    IDD = 4614,
    IDC_TYPES = 27465,
    IDC_MESSAGE = 26860,
    IDC_GRILLE = 27207,
    IDS_TITRE = 6574,
    IDM_PIECE = 20628,
  };
  enum {
    ID_MODIFIER = 5581, ID_SUPPRIMER = 5580, ID_IMPRIMER = 57607, ID_NOUVEAU_FILTRE = 6200,
    ID_FILTRES = 6201, ID_PROPRIETES = 5584, ID_ENREGISTRER = 57603, ID_RECHERCHE = 2305,
    ID_RECHERCHE_CAISSE = 2311, ID_PREMIER = 59648, ID_DERNIER = 59649, ID_SUIVANT = 59650, ID_PRECEDENT = 59651,
  };
  enum { kDroitAchat = 170, kDroitVente = 169, kDroitAutre = 171, kMsgDroit = 5805 };
  // The pane's controls whose changes are criteria.
  enum { IDC_ARTICLE = 5528, IDC_NUMERO = 25165, IDC_DEBUT = 25265, IDC_FIN = 25267 };


  // The tabs, in their order.
  static const std::vector<uint8_t>& GetTypes();
  // The right that opening a document of `type` asks for.
  static int DroitOuverture(uint8_t type);

  CRechercheLignesView(CLigSearchPanel* panel, uint8_t type, QWidget* parent = nullptr);
  ~CRechercheLignesView() override;

  // The opening: tabs, layouts, the pane's groups, the first search.
  void OnInitialUpdate();

  // The search (see the file's comment).
  void RunSearch(bool refresh, bool force, bool firstTime);
  bool IsSearchArmed() const { return m_searchArmed; }
  void ArmSearch() { m_searchArmed = true; }
  // A pane control changed (2125).
  void OnValueModified(int id);
  // The tab of `type` selected as the user does (nothing without one).
  bool SelectType(uint8_t type);
  // The saved filter chosen in the pane's filter combo.
  void ApplyFilter();

  // Commands.
  virtual bool OnCommand(int id);
  bool IsCommandEnabled(int id, bool fromTaskPanel = false) const;
  bool IsCommandChecked(int id) const { return id == ID_RECHERCHE; }
  // Opens the document of the selected line (or the current one); false
  // when nothing opens.
  bool OpenDocument();
  // The document of a line opened in its editor: the program's (the back
  // office's editor, the register's sales screen); false when nothing
  // opens.
  virtual bool OuvrirPieceLigne(uint8_t, const Chaine&, int32_t) { return false; }
  // The columns of a list never laid out.
  virtual std::vector<uint32_t> ColonnesParDefaut() const;
  static bool IsTypeStock(uint8_t type);
  void ManageFilters();
  // The lines printed through the report engine (the back office's).
  virtual void Print() {}
  // The context menu as it shows at `point` (grid coordinates); the caller
  // owns it.
  std::unique_ptr<QMenu> BuildContextMenu();

  // IGridOwner.
  Kind GetGridOwnerKind() const override { return ownerView; }
  void OnGridCommand(int command) override;
  void OnGridMessage(int message, long first, long second) override;
  void OnGridClose() override;

  uint8_t GetDocumentType() const;
  CGridCtrl* GetGrid() const { return m_grid; }
  CGridData* GetData() const;
  ETabCtrl* GetTabs() const { return m_tabs; }
  QLabel* GetMessage() const { return m_message; }
  COpenLigne& GetLignes() { return m_lignes; }
  CPiece& GetPiece() { return m_piece; }
  CBrowseGridLignesMethod* GetMethod() const { return m_method.get(); }
  CLigSearchPanel* GetPanel() const { return m_panel; }
  CGridLayout& GetGridLayout() { return m_gridLayout; }
  CCondition* GetFilterCondition() const { return m_condition.get(); }
  // The saved filter applied (0: none).
  int32_t GetFilterId() const { return m_filterId; }
  bool HasRows() const { return m_hasRows; }
  // The sort, the columns and the window's placement, kept for the next
  // opening (once, when the window closes).
  void SaveState();
  const Chaine& GetTitle() const { return m_title; }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void InsertTabs();
  void UpdateWindowTitle();
  void UpdateHasRows();
  void OnTabChanged();
  void GoToLast();

  CLigSearchPanel* m_panel;
  uint8_t m_initialType;
  ETabCtrl* m_tabs;
  QLabel* m_message;
  CGridCtrl* m_grid;
  std::unique_ptr<CGridData> m_data;
  CPiece m_piece;
  COpenLigne m_lignes;
  std::unique_ptr<CBrowseGridLignesMethod> m_method;
  CGridLayout m_gridLayout;
  Chaine m_title;
  EDate m_lastStart, m_lastEnd;
  std::unique_ptr<CCondition> m_condition;
  int32_t m_filterId = 0;
  bool m_searchArmed = false;
  bool m_changeArmed = false;
  bool m_hasRows = false;
  bool m_open = false;
  bool m_saved = false;
};
