#pragma once
// CFactureView: the lines page of a document window. It shows the editable
// grid of the working copy's lines (the rules of its cells are
// CFactureMsg's), a header strip (date, party, depot, price basis and
// currency), the buttons beside the grid and the three totals under it.
// It chooses and keeps the grid's columns per document type and price
// basis, inserts lines in batches (articles chosen in a list, linked
// articles, lines prepared elsewhere), inserts sub-total and text lines,
// moves lines and keeps the sub-totals in step. While it lives it holds
// the exclusive lock file of its document type, so that the operations on
// every document of the type see that one is being edited.
// User-interface thread only.
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "management/editor/CFactureMsg.h"
#include "management/editor/CFacturePage.h"
#include "ui/layout/GLayoutSettings.h"

class CFactureDoc;
class CLigne;
class EGrid;
class CLockDossier;
class GGridWnd;
class QCheckBox;
class QComboBox;
class QPushButton;

class CFactureView : public QWidget, public CFacturePage {
 public:
  enum { IDD = 4181, IDC_GRILLE = 26742 };
  // The stock pane of the main frame's status bar and its width.
  enum { kIndicateurStock = 6113, kLargeurIndicateur = 200 };
  // Buttons and boxes of the page.
  enum {
    IDC_AJOUTER = 26140, IDC_SUPPRIMER = 26145, IDC_MONTER = 26136, IDC_DESCENDRE = 26138,
    IDC_SOUS_TOTAL = 26150, IDC_TEXTE = 26154, IDC_FICHE_ARTICLE = 26161, IDC_COMPOSE = 26166,
    IDC_GROSSISTE = 27578, IDC_TTC = 25064, IDC_DEVISE = 25506, IDC_DEPOT = 26241, IDC_TIERS = 26311
  };
  // Messages: the variants of a generic article (lParam its code, a
  // Chaine the page frees), the linked articles of
  // a line (wParam 1 on request, lParam a line record the page frees),
  // records chosen in a list opened from a cell.
  enum { WM_VARIANTES = 1144, WM_ARTICLES_LIES = 1145, WM_LISTE_CHOISIE = 2136, WM_LISTE_FERMEE = 2130 };
  using Lignes = std::vector<std::vector<uint8_t>>;

  CFactureView(CFactureDoc* document, QWidget* parent);
  ~CFactureView() override;

  QWidget* GetWidget() override { return this; }
  void OnUpdate(CFacturePage* sender, long hint) override;
  // The page shown: the stock pane joins the main frame's status bar; the
  // page left: the pane goes.
  void OnActivateView(bool active, CFacturePage* other) override;
  // The stock pane (6113) of the main frame's status bar added or removed;
  // nothing without a main frame.
  void AjouterIndicateurStock(bool on);
  // The pane shows the document's current article stock.
  void RafraichirIndicateurStock();
  QLabel* GetIndicateurStock() const { return m_indicateurStock; }
  bool SaveGridEdit() override;
  // The grid lets go of the working copy's lines before they go.
  void DetachDocument() override;

  EGrid& GetGrille() { return *m_grille; }
  CFactureMsg& GetMsg() { return m_msg; }
  // The key the grid's columns are kept under.
  Chaine GetCleLayout() const;
  // Whether the page holds its type's lock file.
  bool HasTypeLock() const { return m_verrou != nullptr; }
  // The wholesale mode of a sale: a generic article chosen opens the
  // quantities of its variants.
  bool IsModeGrossiste() const { return m_grossiste; }
  // The quantities of the variants of the generic article `generique`
  // chosen on the focused line (message 1144, lParam a Chaine freed
  // here): the lines chosen take the line's place; Annuler cancels the
  // line's entry. The number of lines inserted.
  int SaisirVariantes(const Chaine& generique);

  // The grid's columns: the kept ones, else the defaults of the type and
  // price basis.
  void CreerColonnes();
  // Inserts the prepared line records after the focused line, in order; a
  // refused one is passed over. Unless `garderCourante`, the focused line
  // then goes (the inserted lines take its place). The number inserted.
  int AjouterLignes(const Lignes& lignes, bool garderCourante);
  // The articles (record positions) chosen in the list of the article code
  // cell, inserted before the focused line in the order chosen; a sale's
  // lines take their first valid promotion. With `references` the records
  // are supplier's references, whose articles the lines take (with the
  // reference, without promotion).
  int InsererArticlesChoisis(const std::vector<long>& positions, bool references = false);
  // The linked articles of the main line `ligne`, proposed and inserted in
  // place of it (on request: after it).
  void ProposerArticlesLies(const std::vector<uint8_t>& ligne, bool surDemande);
  // A package line (in the buffer of `lignes`) takes the totals of its
  // components: false when nothing had to change.
  bool AppliquerTotauxForfait(CLigne& lignes, double totalPrix, double totalRevient);
  // The components of the focused line (command 6309): a package's in
  // their dialog, whose totals the line then takes (no component left:
  // the line goes); a composed article's weights, after which the line's
  // eco-furniture contribution is computed again from its components and
  // the line written again. False when the line has no components.
  bool DetailComposants();
  // The stored line in the buffer of `lignes` (of the article positioned in
  // `articles`): its components' eco-furniture contributions and the line
  // that sums them written in one transaction; false, nothing written and
  // the buffer as it was, when a write failed.
  bool RecalculerEcoComposants(CLigne& lignes, const CArticle& articles);
  // The deal and its object of the focused line (command 20255), chosen in
  // the deal dialog, written into the line; false when nothing changed.
  bool AffecterAffaire();
  // The package line at `position` takes the totals of its components.
  void AppliquerComposantsForfait(long position);
  // A sub-total line record summing quantities and numbers as asked.
  std::vector<uint8_t> InitSousTotal(bool quantites, bool nombres);
  void InsererSousTotal(bool quantites, bool nombres);
  // A text line before the focused line.
  void InsererTexte();
  // The focused line one place up or down.
  void DeplacerLigne(bool haut);
  // Every sub-total line takes the sum of the article lines since the one
  // before it.
  void RecalculerSousTotaux();
  // The selected lines deleted (sub-totals then recomputed).
  void SupprimerLignes();
  void RafraichirTotaux();
  // The header's date and party name, above the lines.
  void RafraichirEntete();
  // A command of the page or of the grid's menu; false when it did
  // nothing.
  bool OnCommande(int commande);
  Chaine GetTexteTotal(int quel) const;
  QPushButton* GetBoutonTiers() const { return m_tiers; }

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  uint8_t* Entete() const;
  bool IsVente() const;
  // A new row at `row` (a stored line: before it; the new-line row: in
  // its place), filled by the grid's callbacks.
  bool OuvrirLigne(int row);
  // The new row takes `record` but keeps its own key and identity, and is
  // written; false (the row given up) when it was refused.
  bool EcrireNouvelleLigne(const uint8_t* record);
  // Reads the line at `row` into `out`; false for a new-line row.
  bool LireLigne(int row, std::vector<uint8_t>& out);
  void ActiverBoutons();
  // The currency chosen in the strip becomes the document's.
  void ChangerDevise();
  // The depot chosen becomes the document's default one.
  void ChangerDepot(int index);

  CFactureMsg m_msg;
  std::unique_ptr<EGrid> m_grille;
  GGridWnd* m_fenetre = nullptr;
  GLayoutSettings m_layout;
  std::unique_ptr<CLockDossier> m_verrou;
  bool m_grossiste = false;
  // This page turned the application's supplier-reference column flag on.
  bool m_refFournisseur = false;
  QPointer<QLabel> m_indicateurStock;
  QLabel* m_date = nullptr;
  QPushButton* m_tiers = nullptr;
  QCheckBox* m_ttc = nullptr;
  QComboBox* m_devise = nullptr;
  QComboBox* m_depot = nullptr;
  QLabel* m_totaux[3] = {};
  std::vector<QPushButton*> m_boutons;
};
