#pragma once
// COuvrirPiecesView: the sales document list: one tab per sales type
// (down-payment invoices, quotes, orders, delivery notes, invoices,
// register tickets), the list grid of the documents of the tab's type, and
// beside it the search pane, whose open group sorts and bounds the list and
// whose "Filtres" group filters it. From the list the user opens and
// creates documents and runs the batch commands on the selected ones
// (validate, close, group, copy, delete, quote status, delivery, settle,
// deal code, print, mail, labels). User-interface thread.
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/TypePiece.h"
#include "business/company/CDevises.h"
#include "business/parties/CClient.h"
#include "business/parties/CRepresentant.h"
#include "framework/orvasse/EDate.h"
#include "management/editor/CGridDataPieceVente.h"
#include "ui/browse/COpenPiece.h"
#include "management/editor/CTransfertPieces.h"
#include "ui/browse/CVueListePieces.h"
#include "management/editor/PieceIdentite.h"
#include "ui/controls/EEditNoPiece.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridLayout.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/EFormView.h"

class CBrowseGridPiecesMethod;
class CCliSearchPanel;
class CCondition;
class COuvrirPiecesDoc;
class CPieceMultiDocTemplate;
class ETabCtrl;
class QLabel;

// The dialogs and procedures of other parts of the program that some batch
// commands run; a command whose dialog is not given stays greyed.
struct CListePiecesServices {
  // What the copy dialog chose for the new documents.
  struct Copie {
    uint8_t type = 0;
    EDate date;
    Chaine client;  // single document: the customer (supplier) of the copy
    // Single document: the number typed in the dialog, already reserved.
    bool numeroChoisi = false;
    SNoPiece numero;
    bool lignesTexte = true;
    bool inverser = false;
    bool depotTiers = false;
  };
  // The copy dialog on the selection; false when not confirmed. The
  // editor's own by default.
  static bool Copier(const std::vector<long>& selection, Copie& copie, QWidget* parent);
  std::function<bool(const std::vector<long>& selection, Copie& copie, QWidget* parent)> copie = &Copier;
  // The grouping wizard on the headers gathered (target type, source
  // type), its grouping run when finished; false when cancelled. The
  // editor's own by default (CWizRegroupementBL).
  static bool Regrouper(uint8_t cible, uint8_t source, const std::vector<std::vector<uint8_t>>& entetes,
                        QWidget* parent);
  std::function<bool(uint8_t cible, uint8_t source, const std::vector<std::vector<uint8_t>>& entetes,
                     QWidget* parent)> regroupement = &Regrouper;
  // The delivery of the orders given, globally or partly.
  std::function<void(const std::vector<PieceIdentite>& commandes, bool globale, QWidget* parent)> livraison;
  // The reception of the supplier orders given, globally or partly.
  std::function<void(const std::vector<PieceIdentite>& commandes, bool globale, QWidget* parent)> reception;
  // The settle dialog on the invoice in `facture`'s buffer; true on OK.
  // The editor's own by default.
  static bool Regler(CPiece& facture, QWidget* parent);
  std::function<bool(CPiece& facture, QWidget* parent)> reglement = &Regler;
  // The deal assignment dialog on the selection; true on OK. The editor's
  // own by default.
  static bool AffecterAffaire(const std::vector<long>& selection, QWidget* parent);
  std::function<bool(const std::vector<long>& selection, QWidget* parent)> affaire = &AffecterAffaire;
  // The article labels of the selected documents (nothing without one).
  // The labels' own dialog by default.
  static void Etiquettes(EDataTable& table, const std::vector<long>& selection);
  std::function<void(EDataTable& table, const std::vector<long>& selection)> etiquettes = &Etiquettes;
  // The line search window opened by `command` on document type `type`.
  std::function<void(int command, uint8_t type)> rechercheLignes;
  // The dialogs of the transfer of documents; the editor's own by
  // default.
  static CTransfertPieces::Dialogues DialoguesTransfert();
  CTransfertPieces::Dialogues transfert = DialoguesTransfert();
  // The sending of the selected documents of type `type` to another
  // installation (the exchange's, set by the program).
  std::function<void(uint8_t type, const std::vector<long>& selection, QWidget* parent)> envoi;

  static CListePiecesServices& Get();
};

class COuvrirPiecesView : public CVueListePieces {
 public:
  enum { IDS_TITRE = 5953, IDS_ACOMPTE = 4056 };
  enum {
    WM_VALUE_MODIFIED = 2125, WM_ASK_LIST = 2128, WM_SELECTION = 2162, WM_FOCUS_GRID = 2366,
    WM_RIGHT_CLICK = 2367, WM_SORT_FIELD = 2368, WM_COLUMNS_SWAPPED = 2369, WM_PAINTED = 2370,
  };
  // Commands of the list.
  enum {
    ID_MODIFIER = 5581, ID_MODIFIER_PIECES = 5543, ID_NOUVELLE = 5582, ID_NOUVELLE2 = 20244, ID_NOUVELLE3 = 20231,
    ID_SELECTIONNER = 20246, ID_IMPRIMER = 57607, ID_FAX = 6158, ID_MAIL = 20203, ID_MAIL2 = 4604,
    ID_ETIQUETTES = 4599, ID_ETIQUETTES2 = 6481, ID_FILTRE = 6200, ID_FILTRE2 = 6201, ID_FILTRE3 = 20245,
    ID_PROPRIETES = 5584, ID_RAFRAICHIR = 2761, ID_PREMIER = 59648, ID_DERNIER = 59649, ID_SUIVANT = 59650,
    ID_PRECEDENT = 59651, ID_RECHERCHE_LIGNES = 20403, ID_COCHE = 2305, ID_ENREGISTRER = 57603,
    ID_VALIDER = 20489, ID_CLOTURER = 20137, ID_CLOTURER2 = 6480, ID_REGROUPER = 27211, ID_REGROUPER2 = 6281,
    ID_COPIER = 5615, ID_COPIER2 = 6171, ID_COPIER3 = 20230, ID_SUPPRIMER = 5614, ID_SUPPRIMER2 = 5580,
    ID_DEVIS_PREPARATION = 20572, ID_DEVIS_EN_COURS = 20573, ID_DEVIS_ACCEPTE = 20574, ID_DEVIS_REFUSE = 20575,
    ID_LIVRAISON_GLOBALE = 20552, ID_LIVRAISON_PARTIELLE = 20553, ID_REGLER = 20225, ID_AFFAIRE = 20255,
    ID_TRANSFERT = 6479, ID_MAJ_TVA = 20778, ID_ENVOI_ZEPHAL = 20219,
  };
  // Rights by number.
  enum {
    kDroitOuvrir = 169, kDroitCloturer = 112, kDroitEtatDevis = 106, kDroitLivraison = 118, kDroitRegler = 123,
    kDroitAffaire = 180, kDroitValider = 20489,
  };

  COuvrirPiecesView(COuvrirPiecesDoc* document, CCliSearchPanel* panel, QWidget* parent = nullptr);
  ~COuvrirPiecesView() override;

  // The template of the document windows the list opens documents in.
  // The template of the document windows; the list shows each document
  // saved through it.
  void SetEditeur(CPieceMultiDocTemplate* editeur);
  // A document of the list's kinds was saved (`entete` its stored header,
  // `position` its record): read again, the list shows it, current on the
  // list's tab of its type.
  void ApresEnregistrement(const uint8_t* entete, long position);
  CPieceMultiDocTemplate* GetEditeur() const { return m_editeur; }

  void OnInitialUpdate() override;

  // --- IListePieces -------------------------------------------------------------
  bool IsPanneauPret() const override { return m_panneauPret; }
  void SetPanneauPret() override { m_panneauPret = true; }
  void RefreshList(bool requery, bool buildIndex, bool force) override;
  void SetEtatFiltre(int control, int state) override;
  int ApplySavedFilter() override;
  EDataTable* GetListTable() const override { return const_cast<COpenPiece*>(&m_table); }
  uint8_t GetTypePiece() const override { return m_type; }

  // A search control changed (2125): its criterion, then the search again
  // (the first change after the opening only arms the list).
  intptr_t OnCritereModifie(int control);
  // The tab of type `type` is chosen.
  void SelectType(uint8_t type);

  // Commands; `fromTaskPanel` when the main window's task panel sent it.
  virtual bool OnCommand(int id, bool fromTaskPanel = false);
  virtual bool IsCommandEnabled(int id, bool fromTaskPanel = false);
  virtual bool IsCommandChecked(int id);

  // The record positions of the selected rows, in selection order.
  std::vector<long> GetSelection();
  bool IsListeNonVide() const { return m_nonVide; }
  bool IsInitDone() const { return m_initDone; }
  const SFiltresPieceVente& GetFiltres() const { return m_filtres; }
  COpenPiece& GetTable() { return m_table; }
  CGridDataPieceVente& GetRows() { return m_rows; }
  CCliSearchPanel* GetPanel() const { return m_panel; }
  COuvrirPiecesDoc* GetDocument() const { return m_document; }
  const Chaine& GetLayoutName() const { return m_layoutName; }
  // The columns of a list never laid out.
  static std::vector<uint32_t> ColonnesParDefaut(uint8_t type);
  // The rights to create and to delete documents of a sales type (0 for
  // the types that need none).
  static int DroitCreation(uint8_t type);
  static int DroitSuppression(uint8_t type);

  // --- the batch commands ---------------------------------------------------------
  void OnValiderFactures();
  void OnCloturerCommandes();
  void OnRegrouper();
  void OnCopier();
  // The copy of the selection as the copy dialog chose it.
  void CopierSelection(const CListePiecesServices::Copie& copie);
  void OnSupprimer();
  void OnEtatDevis(uint8_t etat);
  void OnLivraison(bool globale);
  // The selected orders of type `type` not transferred yet.
  std::vector<PieceIdentite> CommandesOuvertes(uint8_t type);
  void OnRegler();
  void OnImprimer(int mode);

  // --- IGridOwner -------------------------------------------------------------------
  // A view: Enter and a double click open the document, Insert and Delete
  // make and delete one.
  IGridOwner::Kind GetGridOwnerKind() const override { return ownerView; }
  void OnGridCommand(int command) override { OnCommand(command); }
  void OnGridMessage(int message, long first, long second) override;
  void OnGridClose() override;
  void SortByField(uint32_t field) override;

 protected:
  bool event(QEvent* event) override;
  // The document window that holds the list (whose placement is the
  // list's), else the list's own top window.
  QWidget* DocumentFrame() const;

  // What tells one list from the other: the title, the types of its tabs,
  // the application's last type of the list's kind, the rights of its
  // commands, the items of its "Piece" menu and the fields its columns
  // page never offers.
  virtual unsigned GetTitreId() const { return IDS_TITRE; }
  virtual uint8_t PremierType() const { return TypePiece::kFactureAcompte; }
  virtual uint8_t DernierType() const { return TypePiece::kTicketCaisse; }
  virtual uint8_t GetTypeCourant() const;
  virtual void SetTypeCourant(uint8_t type);
  virtual int DroitOuvrir() const { return kDroitOuvrir; }
  virtual int DroitCreationType(uint8_t type) const { return DroitCreation(type); }
  virtual int DroitSuppressionType(uint8_t type) const { return DroitSuppression(type); }
  virtual int DroitCloture() const { return kDroitCloturer; }
  virtual int DroitReglement() const { return kDroitRegler; }
  virtual int DroitRegroupement() const;
  // A closed order is also marked closed.
  virtual bool MarqueCloture() const { return false; }
  // The list's own refusal to delete the document read in `piece`, its
  // message shown; the deletion then stops.
  virtual bool SuppressionRefusee(CPiece&) { return false; }
  virtual std::vector<std::pair<int, const char*>> MenuPiece() const;
  virtual std::vector<uint32_t> ChampsExclus() const;
  // The linked tables whose fields the display properties do not offer.
  virtual std::vector<uint32_t> TablesExclues() const;

  // The common commands.
  void OnNouvelle();
  void OnModifier();
  void OnNaviguer(int id);
  void OnRechercheLignes();
  void OnMajTVA();
  void OnTransferer();
  void ShowRefus();
  bool Droit(int right);
  void UpdateNonVide();
  // The message dialog of the list.
  int Message(unsigned instruction, const Chaine& content, int buttons, int icon, int defaultButton = 0);

  CPiece m_lecteur;

 private:
  // Loads the grid's layout of `type` (defaults when none was saved).
  void LoadLayout(uint8_t type);
  Chaine LayoutOf(uint8_t type) const;
  void OnTabChanged();
  void OnSelectionner();
  void ApplyFilterObject(bool tickets);

 protected:
  CGridDataPieceVente& m_rows = static_cast<CGridDataPieceVente&>(*m_lignes);
  EDate m_dernierDebut, m_dernierFin;
  CDevises m_devises;
  COpenPiece m_table;
  CClient m_clients;
  CRepresentant m_representants;
  Chaine m_layoutName;
  GLayoutSettings m_window;
  CCliSearchPanel* m_panel;
  COuvrirPiecesDoc* m_document;
  CPieceMultiDocTemplate* m_editeur = nullptr;
  bool m_panneauPret = false;
  bool m_initDone = false;
  bool m_creationPanneau = false;
  uint8_t m_type = 0;
  uint8_t m_typePrecedent = 0;
  bool m_nonVide = false;
  SFiltresPieceVente m_filtres;
  std::unique_ptr<CCondition> m_condition;
};
