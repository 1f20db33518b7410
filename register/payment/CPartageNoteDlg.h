#pragma once
// CPartageNoteDlg ("Partage"): the bill split of the ticket, on a touch
// screen. The units still to share in one grid, the parts paid in another,
// the keypad, the payment-mode keys page by page, "Multi-règlements",
// "Partage Produit" and "Calc"; what it knows and decides is its model's
// (CPartageNoteModele). "Valider" hands back the payment entries in their
// final order; "Annuler" drops them. It writes nothing to the dossier.
// User-interface thread.
#include <QStyledItemDelegate>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "register/payment/CPartageNoteModele.h"
#include "register/payment/CReglementsModele.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/CCaisseDialog.h"
#include "register/touch/CXTPReportControlCaisse.h"

class CCreditAuthorizationTerminal;
class CPiece;
class CRegisterSettings;
class QLabel;
class QFrame;

// The captions of the split's grids: in the cell narrowed by 2 pixels on
// each side and 1 at the top, on one line ending in an ellipsis, 8 pixels
// down.
class CXTPReportPartagePaintManager : public QStyledItemDelegate {
  Q_OBJECT

 public:
  static constexpr int kHauteurLigne = 34;
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Where a caption is drawn in a cell.
  static QRect RectangleTexte(const QRect& cellule);
};

// A grid of the split: the register's grid over a CPartageListe.
class CXTPReportControlPartage : public CXTPReportControlCaisse {
  Q_OBJECT

 public:
  explicit CXTPReportControlPartage(QWidget* parent = nullptr);
  // The colours of the selected row.
  void SetCouleursSelection(const QColor& fond, const QColor& texte);
  // While a button or Space is held down on the grid, its selected row
  // takes the system's highlight colours (the units grid).
  void SetSurbrillanceAppui(bool oui) { m_surbrillanceAppui = oui; }

 signals:
  // Space let go on the grid: the same as a tap on its current row.
  void toucheEspace(const QModelIndex& index);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Appui(bool enfonce);
  void AppliquerCouleurs(const QColor& fond, const QColor& texte);

  bool m_surbrillanceAppui = false;
  QColor m_fond, m_texte;
};

// The look the split's dialogs take from the screen settings: the buttons'
// font, the header gradient and the line colour of the grids, the colour of
// the keypad display.
struct SLookPartage {
  screen_store::LogFont police;  // "Bouton Police"
  uint32_t clair = screen_store::kOrange;  // "Couleur Fond 1"
  uint32_t fonce = screen_store::kCream;   // "Couleur Fond 2"
  uint32_t ligne = 0x0986E6;               // "Couleur ligne"
  uint32_t affichage = 0xFFFFFF;           // "Bouton Couleur" of the display

  static SLookPartage Lire();
  bool AvecPolice() const { return police.height != 0 || police.faceName[0] != 0; }
  // The font at another weight.
  QFont Police(int32_t graisse) const;
  // The headers in bold 800, the rows in bold 700, the gradient, the
  // selected row in the line colour with white text; the columns stay put.
  void AppliquerGrille(CXTPReportControlPartage* grille) const;
  // The keypad display: bold Courier 5 pixels less than the display, in
  // the display's colour on black.
  void AppliquerAffichage(QLabel* affichage) const;
  // "Afficher Code": the payment-mode keys show the mode's code.
  static bool AfficherCode();
  // The payment-mode keys of a dialog (children named "ctl26631" to
  // "ctl26634") from a page: caption, tooltip, colours and font; a key
  // without a mode hidden.
  static void PoserModes(const QWidget* dialogue, const CPagesModesPartage::PageModes& page);
};

class CPartageNoteDlg : public CCaisseDialog, public IPartageHote {
  Q_OBJECT

 public:
  enum : int {
    IDD = 4796,
    IDC_UNITES = 25940,
    IDC_PARTIES = 25939,
    IDC_SAISIE = 26649,
    IDC_CHIFFRE_0 = 26610,  // to 26619
    IDC_VIRGULE = 26626,
    IDC_EFFACER = 26630,
    IDC_QUANTITE = 4574,
    IDC_MODE_1 = 26631,  // to 26634
    IDC_PAGE_PRECEDENTE = 26638,
    IDC_PAGE_SUIVANTE = 26420,
    IDC_TITRE_MODES = 26650,
    IDC_UNITE_PRECEDENTE = 26622,
    IDC_UNITE_SUIVANTE = 26629,
    IDC_PARTIE_PRECEDENTE = 26621,
    IDC_PARTIE_SUIVANTE = 26628,
    IDC_MULTI_REGLEMENTS = 28215,
    IDC_PARTAGE_PRODUIT = 28216,
    IDC_CALC = 28222,
    IDC_NET_A_PAYER = 27040,
    IDC_LIBELLE_TROP_PERCU = 28208,
    IDC_TROP_PERCU = 27043,
    IDC_TRAIT_BAS = 27041,
    IDC_TRAIT_GRILLES = 27042,
  };
  static constexpr int kTimerInit = 1111;
  static constexpr int kDelaiInit = 10;
  // The sales screen's ticket state of a loyalty discount given as a rate
  // on the whole ticket.
  static constexpr int kEtatRemiseFidelite = 3;

  // The number of shares of one unit: false when cancelled.
  using NombrePartage = std::function<bool(uint8_t initial, const Chaine& produit, QWidget* parent, int& nombre)>;
  // The register's entry dialog of that number, installed by the ticket's
  // dialogs.
  static void SetNombrePartage(NombrePartage nombre);

  struct Contexte {
    const CRegisterSettings* settings = nullptr;
    // The sale screen: its ticket's loyalty state; may be null.
    IReglementsHote* hote = nullptr;
    // The ticket's number of covers, the first number of shares.
    uint8_t couverts = 0;
    // By default the one SetNombrePartage installed.
    NombrePartage nombrePartage;
    // The payment terminal; by default the register's (silent).
    std::function<CCreditAuthorizationTerminal*()> terminal;
  };

  CPartageNoteDlg(CPiece& piece, const Contexte& contexte, QWidget* parent = nullptr);
  ~CPartageNoteDlg() override;

  // The payment dialog's "Partage": runs the split over the ticket and
  // gives back its entries; false when it was cancelled.
  static bool Partager(CPiece& piece, const Contexte& contexte, std::vector<SReglementPartage>& entrees);

  CPartageNoteModele& GetModele() { return *m_modele; }
  // The entries, shared.
  CReglementsPartage GetReglements() const { return m_modele->Reglements(); }
  CHoverButtonEx* Bouton(int id) const;
  QWidget* GetControle(int id) const;
  CXTPReportControlPartage* GetUnites() const { return m_unites; }
  CXTPReportControlPartage* GetParties() const { return m_parties; }

  void AfficherModesReglement();
  void AfficherFlechesModes();
  void MAJBoutonsReglement();
  void AfficherResteAPayer();
  void AfficherPartieClient();
  void RestaurerSaisie(double saisie, double montantPartie);
  void PartagerProduit();
  // A key of the keypad, a payment-mode key or "Multi-règlements".
  void OnTouche(int id);
  // A touch on a part: its breakdown, and its cancelling.
  void OuvrirDetailsPartie(int ligne);
  void OnValider();

  // The questions, the drawer, the terminal and the two dialogs of paying
  // a part.
  bool Demander(const Chaine& texte) override;
  void Avertir(const Chaine& texte) override;
  double EspecesEnCaisse() override;
  void OuvrirTiroir() override;
  int AutoriserCarte(double montant) override;
  bool MultiReglements(double total, double montant, int quantite, const Chaine& code,
                       std::vector<sReglementMultiple>& lignes) override;
  bool DetailsPartie(const sDetailsVentilation& details, int annulationPossible) override;
  void OnCalculatrice();

 protected:
  bool OnInitDialog() override;
  void OnTimer(int id);
  virtual void RemplirArticles(const QFont& police);
  virtual void InitialiserGrilles(const QFont& police, uint32_t fonce, uint32_t clair);
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Construire();
  CHoverButtonEx* AjouterBouton(int id, const char* legende, const QRect& place, std::function<void()> action);
  void AfficherSaisie();
  void Rafraichir();
  void Disposer();
  void OnPage(int sens);
  void OnToucheUnite(const QModelIndex& index);
  void ColorerSelectionUnites();

  CPiece& m_piece;
  Contexte m_ctx;
  std::unique_ptr<CPartageNoteModele> m_modele;
  QTimer m_timerInit;
  uint32_t m_couleurLigne = 0x0986E6;
  uint32_t m_couleurMarque = 0xFF;
  bool m_bMonnaieTR = false, m_bTropPercu = false;

  CXTPReportControlPartage* m_unites = nullptr;
  CXTPReportControlPartage* m_parties = nullptr;
  QLabel* m_affichage = nullptr;
  QLabel* m_net = nullptr;
  QLabel* m_libelleNet = nullptr;
  QLabel* m_tropPercu = nullptr;
  QFrame* m_traitBas = nullptr;
  QFrame* m_traitGrilles = nullptr;
  QSize m_tailleBase;
};
