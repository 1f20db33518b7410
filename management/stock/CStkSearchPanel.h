#pragma once
// CStkSearchPanel: the search pane of the stock document list: "Date" (the
// period), "Numéro de pièce", "Dépôt" (with two depots or more) and
// "Filtres" (two three-state boxes on inventories: validated, rotating;
// clear: all, ticked: only those, undetermined: only the others). The
// expanded group decides the list's order: by date, by prefix and number,
// by depot; none: by date.
// COuvrirPiecesStockMDI: the window of the list with the pane docked
// beside it.
#include "ui/browse/CSearchMDIChildWnd.h"
#include "ui/browse/CSearchPanel.h"
#include "ui/controls/EEditNoPiece.h"

class COuvrirPiecesStock;
class CPieceStockMultiDocTemplate;
class CSearchDateDlg;
class QCheckBox;
class QComboBox;

class CStkSearchPanel : public CSearchPanel {
 public:
  enum { kGroupeDepot = 6878 };
  enum { IDC_NUMERO = 25165, IDC_DEPOT = 26241, IDC_VALIDES = 27674, IDC_TOURNANTS = 25827 };
  enum : unsigned { kTousDepots = 6858, kValides = 4535, kTournants = 4536 };

  explicit CStkSearchPanel(QWidget* parent = nullptr);
  ~CStkSearchPanel() override;

  void SetView(COuvrirPiecesStock* view) { m_view = view; }
  void CreateGroups() override;
  EIxIndex* BuildSearchIndex() override;
  bool ExpandOtherSearchGroup() override { return ExpandOnlyGroup(kGroupeAutre); }
  bool ExpandDefaultGroup() override { return ExpandOnlyGroup(kGroupeNumero); }
  void ExpandGroupForField(uint32_t fieldId) override;

  CSearchDateDlg* GetDates() const { return m_dates; }
  EEditNoPiece* GetNumero() const { return m_numero; }
  const SNoPiece& GetNoPiece() const { return m_noPiece; }
  QComboBox* GetDepot() const { return m_depot; }
  QCheckBox* GetValides() const { return m_valides; }
  QCheckBox* GetTournants() const { return m_tournants; }
  // The depot chosen; empty for all depots.
  Chaine GetCodeDepot() const;
  // A box's three states as the list's filter: 0 all, 1 only, 2 the others.
  static int Filtre(const QCheckBox* box);

 protected:
  void OnGroupExpanded(Group* group) override;

 private:
  COuvrirPiecesStock* m_view = nullptr;
  CSearchDateDlg* m_dates = nullptr;
  EEditNoPiece* m_numero = nullptr;
  SNoPiece m_noPiece;
  QComboBox* m_depot = nullptr;
  QCheckBox* m_valides = nullptr;
  QCheckBox* m_tournants = nullptr;
};

class COuvrirPiecesStockMDI : public CSearchMDIChildWnd {
 public:
  COuvrirPiecesStockMDI(CPieceStockMultiDocTemplate* editeur, uint8_t type, QWidget* parent = nullptr);
  ~COuvrirPiecesStockMDI() override;
  CSearchPanel* GetSearchPanel() override { return m_panel; }
  CStkSearchPanel* GetPanel() const { return m_panel; }
  COuvrirPiecesStock* GetView() const { return m_view; }

 private:
  CStkSearchPanel* m_panel;
  COuvrirPiecesStock* m_view;
};
