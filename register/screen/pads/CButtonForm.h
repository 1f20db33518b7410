#pragma once
// CButtonForm: the common base of the sales screen's button pads (the
// department, family and article pads). It lays its touch buttons out as
// a grid of equal cells sized from the pad's screen settings, builds them
// page by page from its table (reading from the recorded start of the page
// on, never the whole table), keeps the state behind the pane's "<<" and
// ">>", and reports the pane's colours to the screen's theme. In a
// customised screen the buttons are those of the button layout file and
// the pad does not page.
#include <QElapsedTimer>
#include <QWidget>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/palvik/ERegKey.h"
#include "register/screen/pads/PadGrid.h"
#include "register/settings/SBoutonCaisse.h"
#include "register/touch/CXTCaptionCaisse.h"
#include "register/touch/CXTPReportControlCaisse.h"

class CEcranVenteFrame;
class CHoverButtonEx;
class CXTPDockingPaneCaisse;

// A caption from the data, its "&" shown as such.
QString LibelleBouton(const Chaine& texte);
// The text field of `taille` bytes at `offset` of a record.
Chaine ChampTexte(const uint8_t* record, int offset, int taille);
// The table's current record.
inline const uint8_t* RecordCourant(const EDataTable& table) {
  return static_cast<const uint8_t*>(table.GetBuffer());
}
// The record of `table` whose key 0 is `code` (`taille` bytes with its
// terminator); null when none has that code.
const uint8_t* LireRecordParCode(EDataTable& table, const Chaine& code, int taille);
// The selected code of `codes`: the record of `table` whose key 0 it is,
// null when `index` selects none of them or no record has it.
const uint8_t* LireSelection(EDataTable& table, const std::vector<Chaine>& codes, int index, int taille);
// Reads the record of `table` whose key 0 is `code` (`taille` bytes with
// its terminator): the text field at `offset` of `largeur` bytes, empty
// when no record has that code.
Chaine LireParCode(EDataTable& table, const Chaine& code, int taille, int offset, int largeur);

class CButtonForm : public QWidget, public ICaissePaneInfos, public IPaneCommandTarget {
  Q_OBJECT

 public:
  // The bitmap of the navigation buttons in a customised screen.
  static constexpr int kBitmapCoche = 4806;
  // Identifiers of the first button a pad accepts; at most 1000 each.
  static constexpr int kMaxBoutons = 1000;

  // The pad of `pane` (its store key names the pad's settings) in
  // `frame`; its buttons are numbered from `premierId`.
  CButtonForm(CEcranVenteFrame* frame, CXTPDockingPaneCaisse* pane, int premierId);
  ~CButtonForm() override;

  // The grid of a pad of cx × cy pixels (0, 0: the pad's size), with the
  // button size of the pad's settings.
  virtual void CalculerDisposition(int cx, int cy);
  // Builds or refreshes the buttons of the current page; `raz` first
  // blanks every button kept.
  virtual void CreerBoutons(bool raz);
  // The pad's layout from the button layout file (customised screen);
  // false without a layout document.
  virtual bool ChargerParametrage() = 0;
  virtual bool EnregistrerParametrage() = 0;
  // The navigation buttons of the pane from the paging state.
  void MAJNavigation();
  // The view is ready: from now on every size change rebuilds.
  virtual void Initialiser();
  // The screen settings changed: the pad's settings read again and its
  // first page started anew (the order may have changed).
  void Refiltrer();

  // "<<" and ">>" of the pane.
  void OnPaneCommand(int id, QWidget* sender) override;

  uint32_t GetCouleurFond1() const override;
  uint32_t GetCouleurFond2() const override;
  uint32_t GetCouleurPolice() const override;
  uint32_t GetCouleurBoutonNavigation() const override;

  const pad_grid::Disposition& GetDisposition() const { return m_disposition; }
  const CPaginationPad& GetPagination() const { return m_pagination; }
  int GetNbBoutons() const { return int(m_boutons.size()); }
  CHoverButtonEx* GetBouton(int i) const;
  CXTPDockingPaneCaisse* GetPane() const { return m_pane; }
  // The pad's key in the screen settings store.
  ERegKey Cle() const;
  bool IsInitialise() const { return m_initialise; }

 protected:
  // What a pad reads and how it fills its buttons.
  // Opens the table on the pad's filter.
  virtual EDataTable& Table() = 0;
  // The first record the pad shows (from the table's start) or the next
  // one after the current record; its position, -1 at the end.
  virtual long Suivant(bool depuisDebut) = 0;
  // Fills button `i` from the current record and moves to the next
  // record shown: its position, -1 at the end.
  virtual long Remplir(int i, CHoverButtonEx& bouton) = 0;
  // A touch on button `i`.
  virtual void OnBouton(int i) = 0;
  // The frame's selected button index of this pad (family and department
  // pads; null for the article pad): button `i` is checked when it is `i`,
  // paging clears it, and in a customised screen in layout-edit mode a
  // right click on a button not checked selects it first.
  virtual int* Selection() const { return nullptr; }
  bool EstCoche(int i) const { return Selection() && *Selection() == i; }
  // The department pad ignores `raz`, leaves an empty cell shown and sets
  // no tooltip.
  virtual bool EstRayons() const { return false; }
  // The article pad creates its buttons disabled and moves a kept one only
  // when its place changed.
  virtual bool EstArticles() const { return false; }

  // The button layout: the defaults of a button of this pad, and the
  // record of button `i` read from `holder` over them.
  SBoutonCaisse BoutonDefaut() const;
  // Applies the layout record's face, font and text colours to a button.
  static void AppliquerStyle(CHoverButtonEx& bouton, const SBoutonCaisse& b);
  // Writes the pad's buttons into `holder`: code `codes[i]` with each
  // button's colours and font.
  void EcrireBoutons(class EXMLElement holder, const std::vector<Chaine>& codes);
  // Fills the buttons from the layout `holder` (customised screen): the
  // codes into `codes` (emptied first with `vider`), each button's style,
  // its caption by LegenderParametre; a button without code is shown only
  // in layout-edit mode.
  void ChargerBoutons(class EXMLElement holder, std::vector<Chaine>& codes, bool vider);
  virtual void LegenderParametre(CHoverButtonEx& bouton, const Chaine& code) = 0;
  // The frame's selection state changed: every button checked by EstCoche.
  void MAJCoches();
  // Whether the screen is customised / in layout-edit mode.
  bool EcranParametre() const;
  bool ModeParametrage() const;
  // Sets the pane's title when the pane is shown.
  void SetTitre(const Chaine& titre);
  // Blanks button `b`: hidden, no picture, empty caption, unchecked,
  // disabled, no tooltip.
  static void Vider(CHoverButtonEx& b);
  // A touch that the same button, showing the same `contenu` (what it
  // sells), already had within the double-click interval (the second half
  // of a double click): true, to be dropped. The pad shown again with
  // other keys makes a touch at that place a new one.
  bool ToucheRepetee(int i, const Chaine& contenu);

  void resizeEvent(class QResizeEvent* event) override;
  void paintEvent(class QPaintEvent* event) override;
  void contextMenuEvent(class QContextMenuEvent* event) override;
  // A right click on button `i` in layout-edit mode; false leaves it to
  // the pane's menu. The button editor is not part of the register yet.
  bool OnClicDroitBouton(int i);

  CEcranVenteFrame* m_frame;
  CXTPDockingPaneCaisse* m_pane;
  int m_premierId;
  std::vector<CHoverButtonEx*> m_boutons;
  pad_grid::Disposition m_disposition;
  int m_largeur = 150, m_hauteur = 60;
  bool m_construction = false;
  bool m_initialise = false;
  // The pad's settings, read at its creation, at each change of size and
  // of the screen settings, not at each page.
  struct SReglages {
    bool afficherCode = false, afficherImage = false, imageTransparente = false, masquerTexte = false;
    bool triDesignation = false;
    SBoutonCaisse style;  // face and caption colours, font
    Chaine skin;          // "ImageRaw" when it names an existing file
    int skinLargeur = 0, skinHauteur = 0, redimensionnement = 0;
  } m_reglages;
  void LireReglages();
  CPaginationPad m_pagination;

 private:
  void CreerBouton(int i, const QRect& rect);
  int m_derniereTouche = -1;
  Chaine m_contenuTouche;
  QElapsedTimer m_horlogeTouche;
};
