#pragma once
// CFactureDoc: the document of a document window: one sales or purchase
// document held twice, as stored (its logical lock held while the window
// is open) and as the working copy on temporary files that every page of
// the window reads and writes. Only validation writes the stored document.
// A user without the modify right of the type reads the document and
// never makes it modified.
//
// Hints of UpdateAllViews: 0 due dates regenerated, 1 identity, party or
// header changed, 2 payment totals, 4 currency, 7 new document started by
// validate-and-new, 8 lines to redraw, 14 lines repriced, a footer
// control + 2 a footer value changed.
#include <QObject>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/company/CDevises.h"
#include "business/documents/CPiece.h"
#include "business/documents/CPieceTxt.h"
#include "management/editor/CFacturePage.h"
#include "management/editor/PieceIdentite.h"
#include "framework/qt/GDocument.h"

class CPieceMultiDocTemplate;
class EEditCombo;
class GEditCombo;
class QMenu;
class QWidget;

class CFactureDoc : public GDocument {
 public:
  // Messages posted to the pages.
  enum { WM_VALIDATION_CHANGED = 2328, WM_TOTALS_CHANGED = 2334, WM_REFRESH_DUE_DATES = 2383 };
  // The user rights of creating and modifying documents, by type; 0 for a
  // type without one.
  static int GetDroitModif(uint8_t type);

  explicit CFactureDoc(CPieceMultiDocTemplate* owner = nullptr);
  ~CFactureDoc() override;
  CFactureDoc(const CFactureDoc&) = delete;
  CFactureDoc& operator=(const CFactureDoc&) = delete;

  // A new document of the window's type (the first time the preset type of
  // the application): not stored, not validable, not modified.
  bool OnNewDocument();
  // Reads the stored document of `identite` and makes its working copy.
  // False when it is missing, already open in another window (that window
  // is activated) or a batch operation on its type forbids the work. The
  // caller holds the document's lock.
  bool OnOpenDocument(const PieceIdentite& identite);
  // Releases the lock and the working copy's rows.
  void OnCloseDocument() override;

  // The title, rebuilt from the document.
  void SetTitle();
  // The caption taken again from the working copy (an invoice whose amount
  // turned negative is named a credit note, and back), then the title.
  void RenommerPiece();
  Chaine GetTitle() const override { return m_title; }
  bool IsModified() const override { return m_modified; }
  // Nothing changes without the modify right.
  void SetModifiedFlag(bool modified = true);
  // --- Validation (CFactureDocValidation.cpp) ------------------------------
  // Validation commands and the controls they name.
  enum { ID_VALIDER = 57603, ID_VALIDER_NOUVELLE = 5627, ID_ECHEANCES = 20017, ID_REGLEMENTS = 20027 };
  // The validation command: SaveModified, then with `nouvelle` (and the
  // modify right) the same window starts a new document of the same type.
  bool Valider(bool nouvelle);
  // The validation command of a page: Valider without a new document,
  // after which a new document with nothing to save is dropped (not
  // modified, its window closed). False when the validation failed.
  bool ValiderPage();
  // Whether the window may go on (close, or carry on after a validation):
  // true when nothing was to be saved, the user dropped the changes or they
  // were saved; false keeps the document open and modified. A call made
  // while one runs (an event pumped by the first) answers false at once.
  bool SaveModified();
  bool DoSave() override { return DoFileSave(); }
  // Writes the stored document from the working copy: numbering, lock of
  // a new document, lines, payments, due dates and text in one
  // transaction; false with nothing written.
  bool DoFileSave() { return EnregistrerPiece(); }
  bool EnregistrerPiece();
  // False, after its message with that window brought to the front, while
  // a record window that the document reads (its party, an article, a
  // family) is being modified.
  bool CheckFichesEnCours();
  // The requested number of a new document: true when free. With `ecrire`
  // it becomes the stored header's number and the type's counter; a number
  // in use asks (5571) for the next one instead.
  bool CheckNumeroPiece(bool ecrire);
  // A delivery date or representative changed in the header: the lines
  // may take it.
  void CheckDateLivraison();
  void CheckCommercial();
  // The amount paid of the working copy from its payments, then its totals
  // and amount still due; hint 2.
  void MajTotalReglements();
  // Sends `command` to the sales footers; with `changerOnglet` their tab
  // (the due dates, 5) comes to the front first.
  void SendFooterCommand(int command, bool changerOnglet);
  // The header's number field (25450) changed.
  void SetNumeroDemande(const PieceIdentite& numero) { m_numeroDemande = numero; }
  bool IsEnregistrement() const { return m_enregistrement != 0; }
  bool IsFermeture() const { return m_fermeture != 0; }

  // --- Header and footer changes (CFactureDocEntete.cpp) -----------------
  enum {
    IDC_TTC = 25064, IDC_DATE = 25066, IDC_NUMERO = 25450, IDC_DEVISE = 25506, IDC_CODE_TIERS = 25514,
    IDC_GRILLE = 26725, IDC_REGIME = 27156, IDC_TARIF = 27157, IDC_CONTACT_FACT = 27158, IDC_CONTACT_LIV = 27159,
    IDC_NOM_TIERS = 27253, IDC_AUTOLIQUIDATION = 28359, IDC_AUTOLIQUIDATION_PIECE = 28361
  };
  enum {
    IDC_FRAIS_PORT = 25090, IDC_MONTANT_REMISE = 25104, IDC_TAUX_REMISE = 25106, IDC_TAUX_REMISE_SUPP = 25785,
    IDC_MONTANT_REMISE_SUPP = 25788, IDC_TAUX_ESCOMPTE = 27153, IDC_DIVERS_TTC = 27151, IDC_ACOMPTES = 27152,
    IDC_ARRONDI = 26493, IDC_REGLEMENT = 27154, IDC_JOURS = 26891, IDC_JOUR_MOIS = 26893, IDC_REGLE = 25446,
    IDC_CODE_FRAIS_PORT = 25089, IDC_MODE_REGLEMENT = 25108
  };
  // A header field (control `control`) was changed in the working copy;
  // `choisi` the record a contact combo chose.
  void OnEnteteModified(int control, const uint8_t* choisi = nullptr);
  // The stock of an article for the lines page, in `depot` when the
  // dossier has several: 0 for an article unknown or not stock-managed.
  void CalcStockArticle(const Chaine& article, const Chaine& depot);
  double GetStockArticle() const { return m_stockArticle; }
  // The document currency differs from the snapshot's: rate, lines,
  // payments and due dates follow it.
  void OnChangeDevise();
  // A footer field was changed in the working copy.
  void OnPiedModified(int control);
  // A footer combo chose its record (the shipping cost, the payment mode).
  void OnPiedComboChoisi(int control);
  // The footer's single payment kept in the payment table; with
  // `convertir` every payment takes the document currency.
  void SyncReglementPied(bool convertir);
  // Records whether the document may be validated and tells the pages
  // (2328: the header pages with `control`, the others with 0).
  void SetValidable(bool validable, int control);
  // False when the user refuses to go on with an inactive party or
  // representative (records as read).
  bool CheckClientInactif(const uint8_t* client);
  bool CheckFournInactif(const uint8_t* fournisseur);
  bool CheckCommercialInactif(const uint8_t* representant);
  bool IsTiersManquant() const { return m_tiersManquant != 0; }
  // False while a party is being applied to the header: the header pages
  // then take no change of theirs for the user's.
  bool IsTiersApplique() const { return m_tiersApplique != 0; }

  // --- Due dates and payments (CFactureDocEcheances.cpp) -----------------
  // Due dates for the amount not covered yet (one only with `unique` or
  // for a negative amount); hint 0.
  void GenererEcheancesReste(bool unique);
  // Due dates from the party's terms for the amount not covered
  // (`reinitialiser`: the terms taken from the party again); the due-date
  // page refreshes.
  void CalcEcheances(bool reinitialiser);
  // Every due date deleted, then CalcEcheances.
  void RecalcEcheances(bool reinitialiser);
  // The due dates of an invoice checked against its amount: false when
  // they did not match and were deleted.
  bool CheckEcheances();
  // The three figures of the due-date page after an edit: the net sum, the
  // due-date total and the part not covered (the "Solder" button is
  // enabled only while it is not 0).
  struct TotauxEcheances {
    double net = 0, echeances = 0, reste = 0;
  };
  TotauxEcheances RefreshEcheances();
  // The answer of the new-due-dates dialog: `nombre` due dates every
  // `jours` days from the document date in the payment mode `mode`, the
  // remainder of the division on the last one; every earlier due date
  // not standing for a payment goes. False when none could be made.
  bool NouvellesEcheances(int nombre, int jours, const Chaine& mode);
  // The due dates standing for the payments made again from them, one
  // settled due date per payment, and the amount paid summed again; with
  // `garder` the other due dates stay, else they all go first.
  void RecalcReglements(bool garder);
  // The due-date total plus or minus `montant`.
  void AjouterTotalEcheances(double montant, bool ajout);
  // The header's totals plus or minus one payment record.
  void MajTotauxReglement(const uint8_t* paiement, bool ajout);
  // Message 2128 of a combo of the due-date or payment page: the modal
  // chooser of its table; of the header or footer: the list window of
  // its table, linked to it. -1, the answer of that message.
  int OuvrirListeCombo(GEditCombo* combo);
  int OuvrirListeFiche(EEditCombo* combo);
  // The payment page's figures after an edit: net sum, amount paid, what
  // remains.
  struct TotauxReglements {
    double net = 0, regle = 0, reste = 0;
  };
  TotauxReglements RefreshTotauxReglements();

  // --- Commands shared by the pages (CFactureDocCommandes.cpp) ------------
  enum {
    ID_FICHE_CLIENT = 5620, ID_FICHE_FOURNISSEUR = 6232, ID_FICHE_COMMERCIAL = 20014, ID_FICHE_MODE_REGL = 20015,
    ID_FICHE_FRAIS_PORT = 20016, ID_GEOLOCALISER = 6323, ID_HISTORIQUE = 6496, ID_ECRITURES = 6173,
    ID_LETTRES = 6177, ID_TEXTE_STANDARD = 20243, ID_AFFAIRE = 20255, ID_IMPRIMER = 57607, ID_TELECOPIER = 6158,
    ID_ETIQUETTES = 4599, ID_REMISE_TTC = 20538, ID_ONGLETS_GAUCHE = 20198, ID_ONGLETS_DROITE = 20199,
    ID_ONGLETS_HAUT = 20200, ID_ONGLETS_BAS = 20201, ID_FICHE_PAYS = 26306, ID_FICHE_GRILLE = 26310,
    ID_FICHE_CONTACT = 26312, ID_FICHE_ADRESSE_FACT = 25406, ID_FICHE_ADRESSE_LIV = 25408
  };
  enum { IDS_SANS_RELATION_CLIENT = 63980 };
  // The window a command opens on a record (the party, its payment mode,
  // ...): its table's position, -1 for a new record. Registered by the
  // record views; a command without one stays disabled.
  using OuvreurFiche = std::function<bool(CFactureDoc& document, long position)>;
  static void SetOuvreurFiche(int command, OuvreurFiche ouvreur);
  // The user right a record command asks first; 0 for none.
  static int GetDroitCommande(int command);
  // Whether the command may run from this document now.
  bool IsCommandeActive(int command);
  // Runs a shared command; false when it was refused (5805 without its
  // right) or did nothing. `depuisReglements`: the payment-mode window is
  // asked for from the footer's payment, whose mode comes first.
  bool OnCommande(int command, QWidget* owner, bool depuisReglements = false);
  // The context menu of every page ("PIECE" of menu 4474 or 4508), its
  // states set; the caller shows and deletes it.
  QMenu* CreerMenuContextuel(QWidget* owner);
  // The payment mode the payment-mode window opens on: with
  // `depuisReglements` the footer payment's (the first payment's when the
  // header has none), else or failing it the document's shown mode, else
  // (not from the payments) the mode of its terms, the first due date's
  // when it has none. Its position; -1 when none names a stored mode.
  long PositionModeRegl(bool depuisReglements);
  void ShowContextMenu(QWidget* owner, const QPoint& point);
  // The tab side of every tabbed view of the document.
  void SetPositionOnglets(int position);
  int GetPositionOnglets() const;
  // Every tabbed view selects tab `index`.
  void SelectOnglet(int index);
  // Centralised register transfers: tabs 5, 4 and 3 are switched off.
  void MasquerOngletsCentralisation();
  bool OnImprimer(QWidget* owner, int mode);
  // The deal and its object of the line record `ligne` chosen in the deal
  // dialog; false when the user lacks the right (5805), the customer does
  // not exist or keeps no customer relations (63980), or the dialog was
  // cancelled.
  bool OnAffecterAffaire(QWidget* owner, uint8_t* ligne);

  void InitDroitModif();
  bool HasDroitModif() const { return m_droitModif != 0; }
  bool IsStored() const { return m_stored; }
  // The stored document's lock was taken by the opener: released at close.
  void SetVerrouille(bool locked) { m_locked = locked; }
  bool IsVerrouille() const { return m_locked; }
  bool IsValidable() const { return m_validable; }
  void SetValidable(bool validable) { m_validable = validable; }
  // Loaded: opened with its party, so that its commands work even while
  // it may not be validated.
  bool IsCharge() const { return m_charge; }
  void SetCharge(bool charge) { m_charge = charge; }
  const Chaine& GetCaption() const { return m_caption; }
  // The identity of the working copy's header.
  PieceIdentite GetIdentite() const;
  bool IsPieceOuverte(const PieceIdentite& identite) const;
  uint8_t GetTypeNouvellePiece() const { return m_typeNouvellePiece; }
  const PieceIdentite& GetNumeroDemande() const { return m_numeroDemande; }

  CPiece& GetPiece() { return m_piece; }
  CPiece& GetCopie() { return *m_copie; }
  CPieceTxt& GetTexte() { return m_texte; }
  CDevises& GetDevise() { return m_devise; }

  // Pages.
  void AddView(CFacturePage* view);
  void RemoveView(CFacturePage* view);
  const std::vector<CFacturePage*>& GetViews() const { return m_views; }
  template <class View>
  View* FindView() const {
    for (CFacturePage* view : m_views)
      if (auto* found = dynamic_cast<View*>(view)) return found;
    return nullptr;
  }
  void UpdateAllViews(CFacturePage* sender, long hint);
  // Each page commits the grid cell being edited.
  bool SaveGridEdits();
  // SaveGridEdits before the document is saved or closed: a row refused
  // without a message of its own tells why; on closing the user may give
  // the row up and go on. False keeps the document open on the row.
  bool TerminerSaisiesGrilles();
  // Posts `message` to every page of class `View`.
  template <class View>
  void PostToViews(int message) {
    for (CFacturePage* view : m_views)
      if (dynamic_cast<View*>(view)) PostMessage(view->GetWidget(), message);
  }
  // Posts `message` (with `wParam`) to the pages of these kinds
  // (CFactureTabbedView::Page).
  void PostToPages(std::initializer_list<int> kinds, int message, intptr_t wParam = 0);
  // The window messages are shown over.
  QWidget* GetParentWindow() const;
  // Tab 0 of every tabbed view of the document.
  void SelectFirstTab();
  // The window showing the document; null before it exists.
  QWidget* GetFrame() const { return m_frame; }
  void SetFrame(QWidget* frame) { m_frame = frame; }

 private:
  static void PostMessage(QWidget* view, int message);
  void InitNouvellePiece();
  // A document not validated that moves stock, dated before the last
  // inventory: a warning when one of its article lines is dated before the
  // last inventory of its depot. The open goes on.
  void AvertirInventaire();
  void PrendreInstantane();
  // Positions the currency table on the header's currency; false when the
  // table lacks it.
  bool PositionnerDevise();
  void PrendreDeviseSociete();
  // The steps of the save.
  bool NumeroterNouvelle();
  // Whether the working copy of a new document holds lines or payments.
  bool APartiesSaisies();
  // The document just saved printed when its print model asks for it at
  // each validation ("Print Fact").
  void ImprimerSiDemande();
  // A new document of the window's type: not stored, not validable, not
  // modified, titled as new.
  void CommencerNouvellePiece();
  // The working copy's header deleted without its effects.
  void SupprimerEnteteCopie();
  // Deletes the working copy's rows under `identite`, without effects.
  void EffacerCopie(const PieceIdentite& identite);
  // The company's next number of the type into the working copy's header,
  // shown in the number field, without moving the counter.
  void ProposerNumero();
  bool IsNumeroPropose() const;
  void AppliquerTiers();
  // The document currency's rate at the document date, when it has one.
  void MajTauxDevise();
  // Re-pricing of the lines around the lines page's grid.
  bool ModifTarifLignes(int mode);
  void RecalculerLignes();
  // The due dates of the amount `montant` by the document's terms, at most
  // 10; the total of those made.
  double CreerEcheancesTermes(double montant, bool unique);
  uint8_t* Copie() const { return static_cast<uint8_t*>(m_copie->GetBuffer()); }

  CPieceMultiDocTemplate* m_owner;
  CPiece m_piece;
  std::unique_ptr<CPieceTemp> m_copie;
  CPieceTxt m_texte;
  CDevises m_devise;
  Chaine m_caption;
  Chaine m_title;
  bool m_modified = false;
  bool m_stored = false;
  bool m_validable = false;
  bool m_locked = false;
  bool m_charge = false;
  uint8_t m_droitModif = 1;
  uint8_t m_typeNouvellePiece = 0;
  PieceIdentite m_numeroDemande;
  PieceIdentite m_numeroEfface;
  std::vector<uint8_t> m_instantane;
  EDate m_dateLivraisonCreation, m_dateLivraisonConfirmee;
  uint8_t m_fermeture = 0;
  // A validation asked by the user (Ctrl+S) is under way, not a closing.
  bool m_validation = false;
  uint8_t m_enregistrement = 0;
  // The header's date was changed: the save asks about a quote's validity.
  bool m_dateModifiee = false;
  int m_tiersManquant = 0;
  double m_stockArticle = 0;
  uint8_t m_tiersApplique = 1;
  std::vector<CFacturePage*> m_views;
  QWidget* m_frame = nullptr;
};
