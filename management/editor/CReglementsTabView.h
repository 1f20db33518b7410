#pragma once
// CReglementsTabView: the payments tab of a document window: the payments
// recorded on the document in an editable grid over the working copy's
// payment table, with the document's total, the amount paid, the amount
// still to pay and, while the document carries deposits, their figures.
// The grid's columns are stored under "Règlements Pièce/Client2" (sales)
// or "Règlements Pièce/Fourn" (purchases).
#include <memory>

#include "framework/orvasse/grid/EGrid.h"
#include "management/editor/CFacturePage.h"
#include "management/editor/CReglementsPieceMsg.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/ETabFormView.h"

class CFactureDoc;
class ECurrencyStatic;
class GGridWnd;
class GURLButton;
class QGroupBox;
class QLabel;
class QMenu;

class CReglementsTabView : public CFacturePageOf<ETabFormView> {
 public:
  enum { IDD = 4220 };
  enum {
    IDC_GRILLE = 25260, IDC_DATE = 25234, IDC_GROUPE_TIERS = 25422, IDC_TIERS = 26311, IDC_TOTAL_TTC = 25258,
    IDC_TOTAL_REGLEMENTS = 25259, IDC_NET_A_PAYER = 25194, IDC_LIBELLE_HT = 26406, IDC_MONTANT_HT = 26407,
    IDC_LIBELLE_ACOMPTES = 26410, IDC_ACOMPTES = 25263, IDC_LIBELLE_NET_HT = 26411, IDC_NET_HT = 25266,
    IDC_LIBELLE_TVA = 26412, IDC_TVA = 25268
  };
  enum { ID_INSERER = 5608, ID_SUPPRIMER = 5607, ID_PROPRIETES = 5584, ID_ENREGISTRER = 20242 };

  CReglementsTabView(CFactureDoc* document, QWidget* parent);
  // The page of a document window, initialised (the tabbed view's factory).
  static CFacturePage* Creer(CFactureDoc* document, QWidget* parent);
  ~CReglementsTabView() override;

  void OnInitialUpdate();
  // This tab becomes the current one: from another tab of the document,
  // the deposit figures and the footer's payment are taken again.
  void OnActivateView(bool active, CFacturePage* other) override;
  void OnUpdate(CFacturePage* sender, long hint) override;
  bool SaveGridEdit() override;
  Chaine GridEditRefusal() const override;
  void AbandonGridEdit() override;
  // The commands of the tab; false when it does not handle `id`.
  bool OnCommande(int id);
  bool IsCommandeActive(int id);
  // The commands of the document's menu the tab answers itself.
  bool OnCommandePage(int command) override;
  // The grid's menu: "&Insérer" and "&Supprimer" (greyed without exactly
  // one row in focus), "&Propriétés..."; the caller shows and deletes it.
  QMenu* CreerMenuGrille();

  EGrid& GetGrid() { return *m_grid; }
  void DetachDocument() override;
  CReglementsPieceMsg& GetMsg() { return m_msg; }
  // The figures shown: net sum, amount paid, amount still to pay.
  void RafraichirMontants();
  // The deposit figures, shown only while the document carries deposits.
  void RafraichirAcomptes();

 protected:
  bool event(QEvent* event) override;
  // The context menu shared by the document's tabs.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void AjouterColonnesDefaut();
  void SauverColonnes();

  CReglementsPieceMsg m_msg;
  GLayoutSettings m_layout;
  // Over the document's payment table: it goes with the document when the
  // document goes first.
  std::unique_ptr<EGrid> m_grid;
  GGridWnd* m_fenetre;
  QGroupBox* m_groupeTiers;
  GURLButton* m_tiers;
  QLabel* m_date;
  QLabel* m_totalTTC;
  QLabel* m_totalReglements;
  QLabel* m_netAPayer;
  QLabel* m_acomptes[8] = {};
  bool m_active = false;
};
