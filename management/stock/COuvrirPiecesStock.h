#pragma once
// COuvrirPiecesStock: the list of the stock documents of one kind at a
// time, a tab per kind (entries, exits, manufacturing orders, inventories
// and, with two depots or more, transfers) above a list grid of the
// documents of the kind by date. From it the user opens, creates and
// deletes stock documents, each under the right of its kind; deleting a
// document takes its lines' stock effects back.
// COpenPieceStock: the document table of the list, which keeps, on the
// inventories tab, the inventories the rotating and validated filters
// ask for (0 all, 1 only those, 2 only the others).
// User-interface thread only.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "business/documents/CPiece.h"
#include "ui/browse/IListeRafraichissable.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"

class CPieceStockMultiDocTemplate;
class CStkSearchPanel;
class QLabel;
class QMenu;
class QTabBar;

class COpenPieceStock : public CPiece {
 public:
  bool IsInFilter() override;
  uint8_t m_type = 13;
  Chaine m_depot;  // empty: every depot
  int m_tournant = 0;
  int m_valide = 0;
};

class COuvrirPiecesStock : public QWidget, public IGridOwner, public IListeRafraichissable {
 public:
  enum { IDD = 4241, IDC_TABS = 26752, IDC_GRILLE = 27207, IDC_WARNING = 26860 };
  enum {
    ID_MODIFIER = 5543, ID_VISUALISER = 5581, ID_CONSULTER = 20241, ID_NOUVELLE = 5582, ID_NOUVELLE2 = 20244,
    ID_SUPPRIMER = 5580, ID_IMPRIMER = 57607, ID_ETIQUETTES = 6481, ID_DEVALIDER = 20832
  };
  enum : unsigned {
    kTitre = 5956, kDroitRefuse = 5805, kSuppressionImpossible = 5843, kConfirmerSuppression = 5653, kPasDernierInventaire = 65112,
    kEvenementDevalidation = 65111
  };
  // Commands of the main window the list starts (the assembly 6175, the
  // inventory entry 6263).
  enum { kCommandeAssemblage = 6175, kCommandeInventaire = 6263 };
  // The usage event and the event log's kind of a de-validation.
  static constexpr int kUsageDevalidation = 6000;
  static constexpr const char* kTypeEvenementDevalidation = "DEI";
  // The rights of viewing, creating and deleting documents of a kind; 0
  // for none.
  static int GetDroitVoir(uint8_t type);
  static int GetDroitCreer(uint8_t type);
  static int GetDroitSupprimer(uint8_t type);

  COuvrirPiecesStock(CPieceStockMultiDocTemplate* editeur, uint8_t type, QWidget* parent);
  ~COuvrirPiecesStock() override;

  void SetCommande(std::function<void(int command)> commande) { m_commande = std::move(commande); }
  // The search pane beside the list (null: none): its expanded group
  // orders the list, its period, number, depot and boxes restrict it.
  void SetPanel(CStkSearchPanel* panel) { m_panel = panel; }
  CStkSearchPanel* GetPanel() const { return m_panel; }
  // The tab of kind `type` becomes the list's kind.
  void SelectType(uint8_t type);
  uint8_t GetType() const { return m_table.m_type; }
  // The inventory filters (0 all, 1 only those, 2 only the others).
  void SetFiltresInventaire(int tournant, int valide);
  // Reads the documents of the kind again.
  void Refresh();
  bool OnCommand(int id);
  // The context menu of the list (menu 4616), its items greyed as the
  // selection asks; the caller owns it.
  QMenu* CreerMenu();
  // The record positions of the selected documents.
  std::vector<long> GetSelection();
  CGridCtrl* GetGrid() const { return m_grid; }
  CGridData& GetRows() { return m_rows; }
  QTabBar* GetTabs() const { return m_tabs; }

  // IGridOwner.
  // A view: Insert, Delete and Return in the grid are its commands.
  Kind GetGridOwnerKind() const override { return ownerView; }
  void OnGridCommand(int command) override { OnCommand(command); }
  void ChooseRecord() override { OnCommand(ID_VISUALISER); }
  void OnGridMessage(int message, long first, long second) override;

  // IListeRafraichissable: the documents of the kind read again.
  void RefreshList(bool, bool, bool) override { Refresh(); }

 protected:
  bool event(QEvent* event) override;

 private:
  bool Droit(int right);
  void Ouvrir();
  void Nouvelle();
  void Supprimer();
  // Reopens the selected validated inventory when it is the last one by
  // prefix and number; true when it was reopened.
  bool Devalider();

  CPieceStockMultiDocTemplate* m_editeur;
  COpenPieceStock m_table;
  CGridData m_rows;
  CGridCtrl* m_grid;
  QTabBar* m_tabs;
  QLabel* m_warning;
  std::function<void(int)> m_commande;
  CStkSearchPanel* m_panel = nullptr;
};
