#pragma once
// CStockView: the body page of a stock document window: the header (date,
// number, rotating-inventory mark, depot and, for a transfer, destination
// depot), the editable grid of the working copy's lines (its rules are
// CStockGridMsg's) and the stock figures of the focused line's article.
// It keeps the lines in step with the header when the date, the number or
// a depot changes and carries the window's commands. While it lives it
// holds the exclusive lock file of its document type.
// User-interface thread only.
#include <QWidget>
#include <memory>

#include "base/Chaine.h"
#include "management/stock/CStockDoc.h"
#include "management/stock/CDlgSearchArtMvt.h"
#include "management/stock/CStockGridMsg.h"
#include "ui/controls/EEditNoPiece.h"
#include "ui/layout/GLayoutSettings.h"

class EGrid;
class CLockDossier;
class GGridWnd;
class QCheckBox;
class QComboBox;
class QDateEdit;
class CStockFigures;
class QLabel;
class QMenu;

class CStockView : public QWidget, public CStockPage {
 public:
  enum { IDD = 4144 };
  enum {
    IDC_DATE = 27073, IDC_NUMERO = 25450, IDC_TOURNANT = 28149, IDC_LIBELLE_DEPOT = 28073, IDC_DEPOT = 26241,
    IDC_LIBELLE_DEST = 28074, IDC_DEPOT_DEST = 26242, IDC_GRILLE = 27107
  };
  // Commands.
  enum {
    ID_INSERER = 5743, ID_SUPPRIMER = 5745, ID_VALIDER = 57603, ID_ENREGISTRER = 20242, ID_IMPRIMER = 57607,
    ID_PROPRIETES = 5584, ID_RECHERCHER = 20144, ID_TRI_CODE = 20141, ID_TRI_DESIGNATION = 20142,
    ID_TRI_FAMILLE = 20143, ID_TRI_LOCALISATION = 20498, ID_TRI_CODE_BARRE = 20585, ID_TRI_DEPOT = 20524,
    ID_AVEC_DEPOT = 20525, ID_SANS_DEPOT = 20526, ID_ETIQUETTES = 4599
  };
  // Messages.
  enum : unsigned { kNumeroExiste = 5047, kModifierDepotLignes = 7175, kLignesEnDouble = 7176, kTousDepots = 6858 };

  CStockView(CStockDoc* document, QWidget* parent);
  ~CStockView() override;

  void OnUpdate(long hint) override;
  void OnEtat(int garde) override;
  bool ValiderLigne() override;
  bool IsGrilleVide() const override;

  EGrid& GetGrille() { return *m_grille; }
  CStockGridMsg& GetMsg() { return m_msg; }
  CStockDoc* GetDocument() const { return m_document; }
  bool HasTypeLock() const { return m_verrou != nullptr; }
  // The key the grid's columns are kept under.
  Chaine GetCleLayout() const;
  // A command of the window; false when it did nothing.
  bool OnCommande(int commande);
  // The first line, in the order of the article codes from the code the
  // criterion gives, whose field of the criterion (the line's designation
  // or location, its article's family or barcode) starts with `texte`,
  // case ignored; with the article code criterion the first line from that
  // code. The line is focused; its record position, -1 when none matched
  // (nothing changes then). The text and criterion are kept for the next
  // search.
  long RechercherLigne(const Chaine& texte, CDlgSearchArtMvt::Critere critere);
  const Chaine& GetTexteRecherche() const { return m_recherche; }
  CDlgSearchArtMvt::Critere GetCritereRecherche() const { return m_critere; }
  // The lines renumbered 1, 2, 3... in the order of the criterion (a sort
  // command's), grouped by depot first when the by-depot flag is set;
  // lines without article code go. False, the lines as they were, when a
  // line could not be rewritten.
  bool TrierLignes(int commande);
  bool IsTriParDepot() const { return m_triDepot; }
  // Whether a command of the view may run now, and its check mark.
  bool IsCommandeActive(int commande) const;
  bool IsCommandeCochee(int commande) const;
  // Line records from a dialog written as new lines after the focused one
  // (a refused one passed over); the line the dialog was asked from goes.
  // The number written.
  int AjouterLignes(const std::vector<std::vector<uint8_t>>& lignes);
  // The distribution of the article `article` (its record) over the depots.
  void RepartirDepots(const std::vector<uint8_t>& article);
  // The quantities of the variants of the focused line's generic article:
  // the lines chosen take the line's place. The number written.
  int SaisirVariantes();
  // The grid's context menu: over the column titles (`titres`) the grid
  // properties (menu 4466), else, when the grid holds lines, the line
  // commands (menu 4478), those that change the document greyed while it
  // cannot be saved. The caller owns it.
  QMenu* CreerMenu(bool titres);
  // The save command: the line being typed, then the document's save.
  void OnValider();
  // The header's number, date or depot was changed in its control.
  void ChangerNumero();
  void ChangerDate();
  // `destination`: the destination combo, else the depot combo.
  void ChangerDepot(bool destination);
  // The seven figures shown.
  void AfficherFigures(const CStockGridMsg::Figures& figures);
  QString GetTexteFigure(int index) const;
  // The number field's value.
  const SNoPiece& GetNoPiece() const { return m_noPiece; }

 protected:
  bool event(QEvent* event) override;
  // Shown, a document that can be saved has the focus in its lines.
  void showEvent(QShowEvent* event) override;

 private:
  void CreerColonnes();
  void RemplirEntete();
  void RemplirDepots();
  // The code of the depot chosen in a combo; empty for "all depots".
  Chaine DepotChoisi(const QComboBox* combo) const;
  void SelectionnerDepot(QComboBox* combo, const Chaine& code);
  // Every line of the working copy changed by `changer` and written.
  void MajLignes(const std::function<void(uint8_t*)>& changer);

  CStockDoc* m_document;
  CStockGridMsg m_msg;
  std::unique_ptr<EGrid> m_grille;
  GGridWnd* m_fenetre = nullptr;
  GLayoutSettings m_layout;
  std::unique_ptr<CLockDossier> m_verrou;
  QDateEdit* m_date = nullptr;
  EEditNoPiece* m_numero = nullptr;
  SNoPiece m_noPiece;
  QCheckBox* m_tournant = nullptr;
  QLabel* m_libelleDepot = nullptr;
  QComboBox* m_depot = nullptr;
  QLabel* m_libelleDest = nullptr;
  QComboBox* m_depotDest = nullptr;
  CStockFigures* m_figures = nullptr;
  bool m_majCombos = false;
  Chaine m_recherche;
  CDlgSearchArtMvt::Critere m_critere = CDlgSearchArtMvt::critCode;
  int m_tri = ID_TRI_CODE;
  bool m_triDepot = false;
};
