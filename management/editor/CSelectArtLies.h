#pragma once
// CSelectArtLies: the linked articles of a document line ("Ajout des
// articles liés"). The links of the line's article are copied into a table
// of this object's own; the user ticks and changes them there, and the
// document lines to add are built from those copies. The stored links are
// never written: what is chosen serves the current insertion only.
//
// The dialog comes in two looks: the back office's, whose grid is edited
// in place, and the register's, with touch buttons and a keypad whose
// typed value becomes the quantity of the focused link (keys of the grid
// do the same). User-interface thread only.
#include <QPoint>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/CArtLie.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "ui/GDialog.h"
#include "ui/layout/GLayoutSettings.h"

class CSelectArtLies;
class EGrid;
class GGridWnd;
class QLabel;
class QPushButton;

class CGridMsgSelectArtLies : public EGridMsg {
 public:
  explicit CGridMsgSelectArtLies(CSelectArtLies& dialog) : m_dialog(dialog) {}
  // No focused row: nothing; the linked article's code never.
  int IsEditCol(uint32_t column) override;
  // A negative quantity is stored positive.
  int BeforeWriteLine() override;
  void OnMenu(int zone, QPoint point) override;
  // Register look: keys of the keypad, Enter and Escape.
  int OnKeyDown(int key, int repeat, unsigned flags) override;
  // Register look: a touch on a flag column toggles it.
  void OnClick(long line, uint32_t column) override;
  // Register look: each row starts a new entry.
  void OnSetFocusLine(long line, uint32_t column) override;

 private:
  CSelectArtLies& m_dialog;
};

class CSelectArtLies : public GDialog {
 public:
  enum {
    IDD = 28030, IDC_ARTICLE = 25262, IDC_DESIGNATION = 4561, IDC_GRILLE = 28132, IDC_TOUT = 25693,
    IDC_RIEN = 25696, IDC_AIDE = 25628, IDC_PROPRIETES = 5584, IDC_PAVE_0 = 26610, IDC_VIRGULE = 26626,
    IDC_EFFACER = 26630, IDC_AFFICHAGE = 26649
  };
  enum Look { lookBureau, lookCaisse };
  using Lignes = std::vector<std::vector<uint8_t>>;

  // `ligne` the main line (a document line record), `entete` its header.
  CSelectArtLies(const uint8_t* ligne, const uint8_t* entete, QWidget* parent, Look look = lookBureau);
  ~CSelectArtLies() override;

  // The lines to add for the main line into `lignes`: on request
  // (`surDemande`) nothing is proposed ticked and the dialog always shows;
  // otherwise the stored ticks are proposed, or taken without a dialog when
  // the company inserts linked articles automatically. With `avecLigne`
  // the main line heads the list.
  Lignes& SelectionnerArticlesLies(Lignes& lignes, bool surDemande, bool avecLigne);
  // Every link ticked, or none.
  void MarquerTout(bool coche);

  // The register's keypad.
  void OnChiffre(int chiffre);
  void OnVirgule();
  void OnEffacer();
  Chaine GetAffichage() const { return m_affichage; }
  Look GetLook() const { return m_look; }

  EGrid& GetGrille() { return *m_grille; }
  // The links as chosen so far.
  CArtLie& GetChoix() { return m_choix; }
  QPushButton* GetBouton(int id) const;

 protected:
  bool OnInitDialog() override;
  void done(int result) override;

 private:
  friend class CGridMsgSelectArtLies;
  // The links of the main article that pass the filter, copied into the
  // table of choices; their number.
  int LireArticlesLies(bool surDemande);
  // The focused link changed by `changer` and written.
  void EcrireLien(const std::function<void(uint8_t*)>& changer);
  // The typed value as the focused link's quantity.
  void EcrireQuantite();
  void AfficherSaisie();
  void Proprietes();
  Chaine CodeArticle() const;

  Look m_look;
  std::vector<uint8_t> m_ligne, m_entete;
  CArtLieTemp m_choix;
  CGridMsgSelectArtLies m_msg;
  std::unique_ptr<EGrid> m_grille;
  GGridWnd* m_fenetre = nullptr;
  GLayoutSettings m_layout;
  QLabel* m_affichageCtrl = nullptr;
  std::vector<std::pair<int, QPushButton*>> m_boutons;
  // The keypad's entry: the value and the decimals typed (-1: no point).
  float m_valeur = 0;
  int m_decimales = -1;
  Chaine m_affichage = "0";
};
