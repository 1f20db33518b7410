#pragma once
// CEcheancesTabView: the due-date tab of a document window: the working
// copy's due dates in an editable grid, the net to pay, the due-date total
// and the part not covered yet, and three ways to make due dates: equal
// ones at a fixed interval (CNouvellesEcheances), the part not covered
// ("Solder") and all of them again from the party's terms.
#include <memory>

#include "framework/orvasse/grid/EGrid.h"
#include "management/editor/CEcheancesPieceMsg.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFacturePage.h"
#include "ui/GDialog.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/ETabFormView.h"

class GEditCombo;
class GGridWnd;
class GURLButton;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;

class CEcheancesTabView : public CFacturePageOf<ETabFormView> {
 public:
  enum {
    IDD = 4219, IDC_DATE = 25234, IDC_GROUPE_TIERS = 25422, IDC_TIERS = 26311, IDC_NET = 27193,
    IDC_TOTAL = 27195, IDC_RESTE = 27194, IDC_GRILLE = 26892
  };
  enum {
    ID_NOUVELLES = 6156, ID_SOLDER = 6157, ID_REINITIALISER = 20580, kEnregistrer = 20242, ID_INSERER = 5608,
    ID_SUPPRIMER = 5607, ID_PROPRIETES = 5584
  };
  // The key of the grid's layout.
  static Chaine NomDisposition();

  CEcheancesTabView(CFactureDoc* document, QWidget* parent);
  ~CEcheancesTabView() override;

  void OnActivateView(bool active, CFacturePage* other) override;
  bool SaveGridEdit() override;
  // The grid shows the document's due dates: it goes with the document.
  void DetachDocument() override;
  // Runs a command of the tab; false when it is not the tab's or did
  // nothing.
  bool OnCommande(int id);
  bool OnCommandePage(int command) override;
  // The due dates checked against the document (made again when they
  // do not match), then the three figures drawn again; "Solder" enabled
  // while a part is not covered.
  void RafraichirMontants();
  // The figures as the header holds them.
  void AfficherMontants();

  // The grid's context menu (4470), the caller's to delete.
  QMenu* CreerMenuGrille();

  EGrid& GetGrid() { return *m_grid; }
  GLayoutSettings& GetLayout() { return m_layout; }
  CEcheancesPieceMsg& GetMsg() { return m_msg; }

 protected:
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void AjouterColonne(uint32_t id, int largeur = 0, uint32_t flags = 0);
  // The stored columns, else the default ones.
  void AjouterColonnes();
  void SauverColonnes();
  void AfficherMontants(const CFactureDoc::TotauxEcheances& totaux);
  void RelireEcheances();

  // The callbacks outlive the grid that calls them.
  CEcheancesPieceMsg m_msg;
  std::unique_ptr<EGrid> m_grid = std::make_unique<EGrid>();
  GLayoutSettings m_layout;
  GGridWnd* m_fenetre;
  QLabel* m_date;
  GURLButton* m_tiers;
  QLabel* m_net;
  QLabel* m_total;
  QLabel* m_reste;
  QPushButton* m_nouvelles;
  QPushButton* m_solder;
  QPushButton* m_reinitialiser;
  // The part not covered as last shown.
  double m_resteNonCouvert = 0;
  bool m_active = false;
};

// The new-due-dates dialog: how many, how many days apart, which payment
// mode. OK only with a known payment mode.
class CNouvellesEcheances : public GDialog {
 public:
  enum { IDD = 4184, IDC_NOMBRE = 26741, IDC_JOURS = 26740, IDC_MODE = 26734 };
  enum { kNombreMax = 99, kJoursMax = 999, kModeManquant = 5649, kModeIncorrect = 5645 };

  explicit CNouvellesEcheances(CFactureDoc* document);
  int GetNombre() const;
  int GetJours() const;
  Chaine GetMode() const;
  // OK's checks; false, after the message, keeps the dialog open.
  bool Controler();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CFactureDoc* m_document;
  QSpinBox* m_nombre;
  QSpinBox* m_jours;
  GEditCombo* m_mode;
};
