#pragma once
// CListeTicketsView: the register's list of sale tickets. Five tabs split
// them by state ("Validés", "Réglés", "En compte", "Transférés en
// factures", "En Attente"); the search pane of the document lists beside
// it, with two options of the register's own ("Tickets de cette caisse",
// "Clôturés"), sorts and bounds the list. From the list the user takes a
// ticket back into the sales screen, deletes tickets, settles a ticket
// whose balance is nil and starts the grouping of tickets into invoices.
// User-interface thread.
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CPiece.h"
#include "register/till/CListeTickets.h"
#include "ui/browse/CCliSearchPanel.h"
#include "ui/browse/CVueListePieces.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/grid/CGridLayout.h"
#include "ui/views/EFormView.h"

class CBrowseGridPiecesMethod;
class CCondition;
class CRegisterSettings;
class EIxIndex;
class ETabCtrl;
class QCheckBox;
class QDialog;
class QLabel;

// The search pane of the ticket list: the document list's without its
// sales state boxes, with "Tickets de cette caisse" (checked when built)
// and the three states of "Clôturés" (clear when built) in its "Filtres"
// group.
class CFOSearchPanel : public CCliSearchPanel {
 public:
  enum { IDC_CETTE_CAISSE = 28611, IDC_CLOTURES = 28612 };
  explicit CFOSearchPanel(QWidget* parent = nullptr) : CCliSearchPanel(parent) {}
  void CreateGroups() override;
  QCheckBox* GetCetteCaisse() const { return m_cetteCaisse; }
  CCaseTroisEtats* GetClotures() const { return m_clotures; }

 private:
  QCheckBox* m_cetteCaisse = nullptr;
  CCaseTroisEtats* m_clotures = nullptr;
};

// What the list needs of the sales screen, which lies above the till: the
// screen opened (false when it could not be), then the ticket current in
// `pieces` loaded into it, `repris` for a stored ticket taken back. The
// program gives them; without them "Modifier" does nothing.
struct SListeTicketsServices {
  std::function<bool()> ouvrirEcranVente;
  std::function<bool(CPiece& pieces, bool repris)> reprendreTicket;
  // The grouping of on-account tickets into invoices.
  std::function<void(QWidget* parent)> regrouperTickets;
};

class CListeTicketsView : public CVueListePieces {
 public:
  enum {
    ID_MODIFIER = 5581, ID_SUPPRIMER = 5580, ID_IMPRIMER = 57607, ID_REGROUPER = 6281, ID_FACTURE = 20694,
    ID_SOLDER = 20760, ID_LISTE_TICKETS = 20304,
  };
  enum { WM_VALUE_MODIFIED = 2125 };

  CListeTicketsView(CFOSearchPanel* panel, CRegisterSettings* settings, QWidget* parent = nullptr);
  ~CListeTicketsView() override;

  void SetServices(SListeTicketsServices services) { m_services = std::move(services); }
  // How "Imprimer..." runs its dialog (tests); empty: modal.
  void SetImpression(CListeTickets::SImpression impression) { m_impression = std::move(impression); }
  // The record positions of the invoices the selected tickets were
  // grouped into, each once, in selection order.
  std::vector<int32_t> FacturesAssociees();
  // `attente`: the list opens on the held tickets.
  void OnInitialUpdate(bool attente);
  void OnInitialUpdate() override { OnInitialUpdate(false); }
  // The list closed but kept: its sort, its columns and its pane's period
  // saved, as when it goes.
  void Fermer();
  // The kept list opened again as a new one opens: the settings of the
  // register read again, its first tab, the pane's options and criteria
  // as they start, the saved sort, and the rows read again.
  void Rouvrir(bool attente);

  // --- IListePieces ------------------------------------------------------------
  bool IsPanneauPret() const override { return m_panneauPret; }
  void SetPanneauPret() override { m_panneauPret = true; }
  void RefreshList(bool requery, bool buildIndex, bool force) override;
  void SetEtatFiltre(int control, int state) override;
  int ApplySavedFilter() override;
  EDataTable* GetListTable() const override;
  uint8_t GetTypePiece() const override { return m_type; }

  // The tab shown.
  int GetOnglet() const { return m_onglet; }
  void SelectOnglet(int onglet);

  // The grid on the last ticket of the tab, the rows read around it.
  void AllerAuDernier();

  bool OnCommand(int id);
  bool IsCommandEnabled(int id);
  // The record positions of the selected rows, in selection order.
  std::vector<long> GetSelection();

  CGridData& GetRows() { return m_rows; }
  CFOSearchPanel* GetPanel() const { return m_panel; }
  const SFiltreTickets& GetFiltre() const { return m_filtre; }
  // The columns of a list never laid out, for the tickets and the held ones.
  static std::vector<uint32_t> ColonnesParDefaut(bool attente);

  // --- IGridOwner ----------------------------------------------------------------
  IGridOwner::Kind GetGridOwnerKind() const override { return ownerView; }
  void OnGridCommand(int command) override { OnCommand(command); }
  void OnGridMessage(int message, long first, long second) override;
  // Escape in the grid closes the list's window, and nothing beyond it.
  void OnGridClose() override;
  void SortByField(uint32_t field) override;

 protected:
  bool event(QEvent* event) override;

 private:
  void OnTabChanged();
  // The grid bound to the current tab's table, its columns as laid out.
  void Rebind();
  // What the list reads of the register when it opens.
  void LireCaisse();
  // The pane's sort on the held tickets' table.
  EIxIndex IndexAttente(const EIxIndex& index) const;
  void LoadLayout();
  void OnModifier();
  void OnSupprimer();
  void OnSolder();
  void OnImprimerFactures();
  bool ListeNonVide() const { return m_rows.rowCount() > 0; }
  CPiece& TableCourante() { return m_onglet == liste_tickets::kEnAttente ? static_cast<CPiece&>(m_attente) : m_table; }

  CGridData& m_rows = *m_lignes;
  COpenTicket m_table;
  CPieceFO m_attente;
  std::unique_ptr<CCondition> m_condition, m_conditionAttente;
  CFOSearchPanel* m_panel;
  CRegisterSettings* m_settings;
  SListeTicketsServices m_services;
  CListeTickets::SImpression m_impression;
  SFiltreTickets m_filtre;
  Chaine m_titre;
  int m_onglet = liste_tickets::kValides;
  uint8_t m_type = 24;
  bool m_panneauPret = false;
  bool m_initDone = false;
};

// The list in a window of its own over `parent`, the search pane beside
// it, until the user closes it; the window alone, not shown, and its list
// in `vue`.
// The window is made once for `parent` and kept, hidden, between
// openings, each opening showing it as new.
void OuvrirListeTickets(CRegisterSettings& settings, SListeTicketsServices services, QWidget* parent);
std::unique_ptr<QDialog> FenetreListeTickets(CRegisterSettings& settings, SListeTicketsServices services,
                                             QWidget* parent, CListeTicketsView** vue);
