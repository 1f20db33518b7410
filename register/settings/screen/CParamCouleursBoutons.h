#pragma once
// The pages of the screen settings sheet that style the sales screen's
// button panes, its numeric pad and its ticket: each reads its pane of
// the screen settings when shown, unless it holds changes, and writes the
// pane on OK or Appliquer only when changed.
#include <QWidget>
#include <cstdint>

#include "framework/palvik/ERegKey.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/settings/screen/CParamCouleurs.h"

class CCouleurBouton;
class CHoverButtonEx;
class QCheckBox;
class QLabel;
class QLineEdit;

// One button pane ("Fonctions de caisse", "Rayons", "Familles
// d'articles", "Articles", "Boîtes de dialogue"): the default look of its
// buttons, tried on a preview at the chosen size, its background gradient,
// its navigation buttons' colour and, for the articles, how their buttons
// show pictures and codes.
class CParamCouleursListeBtns : public CParamCouleursPropertyPage {
  Q_OBJECT

 public:
  enum : int {
    IDD = 4547,
    IDC_TRANSPARENTE = 26573, IDC_LIB_NAVIGATION = 26576, IDC_MASQUER_TEXTE = 26557, IDC_AFFICHER_IMAGE = 27283,
    IDC_AFFICHER_CODE = 26539, IDC_TRIER = 26127, IDC_NAVIGATION = 26572, IDC_FOND2 = 26570, IDC_FOND1 = 26569,
    IDC_APERCU = 26571, IDC_HAUTEUR = 26575, IDC_LARGEUR = 26574,
  };
  static constexpr int kLargeurMax = 200, kHauteurMax = 100;

  explicit CParamCouleursListeBtns(QWidget* parent = nullptr);

  // The pane, by the string that names it, also the tab's title.
  void SetPane(unsigned id);
  unsigned GetPane() const { return m_pane; }
  // Set before OnInitDialog: the picture and code checks, the navigation
  // colour, the button size.
  bool m_optionsAffichage = false;
  bool m_optionNavigation = true;
  bool m_optionTaille = true;

  // Hides what the options leave out.
  void OnInitDialog();
  void OnSetActive() override;
  void OnOK() override;
  bool Valider() override;
  // The button editor on the preview.
  void OnApercu();

  CHoverButtonEx* GetApercu() const { return m_apercu; }
  QLineEdit* GetLargeur() const { return m_largeur; }
  QLineEdit* GetHauteur() const { return m_hauteur; }
  CCouleurBouton* GetFond1() const { return m_fond1; }
  CCouleurBouton* GetFond2() const { return m_fond2; }
  CCouleurBouton* GetNavigation() const { return m_navigation; }
  QCheckBox* GetCheck(int id) const;

 protected:
  bool event(QEvent* event) override;

 private:
  // The size edits read and checked; false, with the range message, when
  // one is refused.
  bool LireTaille(bool dire);
  void OnTaille();
  void Placer();
  void MajImage();
  unsigned m_pane = 0;
  ERegKey m_cle;
  QCheckBox* m_transparente;
  QLabel* m_libNavigation;
  QCheckBox* m_masquer;
  QCheckBox* m_afficherImage;
  QCheckBox* m_afficherCode;
  QCheckBox* m_trier;
  CCouleurBouton* m_navigation;
  CCouleurBouton* m_fond2;
  CCouleurBouton* m_fond1;
  CHoverButtonEx* m_apercu;
  QLineEdit* m_hauteur;
  QLineEdit* m_largeur;
  QWidget* m_ligneTaille;
  QWidget* m_zoneApercu;
  int m_l = 70, m_h = 40;  // the size accepted last
};

// The display above the numeric pad as the page shows it: its border of 2,
// its background, its text in its colour and font. A click opens the
// button editor on it.
class CApercuAfficheur : public QWidget {
  Q_OBJECT

 public:
  explicit CApercuAfficheur(QWidget* parent = nullptr);
  void SetColors(uint32_t cadre, uint32_t fond, uint32_t texte);
  void SetLogFont(const screen_store::LogFont& police);
  uint32_t GetCadre() const { return m_cadre; }
  uint32_t GetFond() const { return m_fond; }
  uint32_t GetTexte() const { return m_texte; }
  const screen_store::LogFont& GetLogFont() const { return m_police; }
  void SetTexte(const QString& texte);
  QString GetTexteAffiche() const { return m_affiche; }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  uint32_t m_cadre = 0, m_fond = 0, m_texte = 0;
  screen_store::LogFont m_police;
  QString m_affiche;
};

// "Pavé Numérique": the pad's background, its digit and operation keys, and
// its amount display. The display's colours are written both at the pane
// and in its "Afficheur" key, which the pad reads.
class CParamCouleursPaveNum : public CParamCouleursPropertyPage {
  Q_OBJECT

 public:
  enum : int {
    IDD = 4548,
    IDC_AFFICHEUR = 26581, IDC_FOND2 = 26570, IDC_FOND1 = 26569, IDC_FONCTION = 26578, IDC_CHIFFRE = 26577,
    IDC_AFFICHEUR_FOND = 26580, IDC_AFFICHEUR_CADRE = 26579,
  };
  // The keys' font when none is stored.
  static screen_store::LogFont PoliceDefaut();

  explicit CParamCouleursPaveNum(QWidget* parent = nullptr);

  void OnSetActive() override;
  void OnOK() override;
  // The button editor on a key preview, and on the display.
  void OnTouche(CHoverButtonEx* apercu);
  void OnAfficheur();

  CHoverButtonEx* GetChiffre() const { return m_chiffre; }
  CHoverButtonEx* GetFonction() const { return m_fonction; }
  CApercuAfficheur* GetAfficheur() const { return m_afficheur; }
  CCouleurBouton* GetFond1() const { return m_fond1; }
  CCouleurBouton* GetFond2() const { return m_fond2; }
  CCouleurBouton* GetAfficheurCadre() const { return m_cadre; }
  CCouleurBouton* GetAfficheurFond() const { return m_fondAfficheur; }

 protected:
  bool event(QEvent* event) override;

 private:
  void LireTouche(CHoverButtonEx* apercu, const char* sous);
  void EcrireTouche(const CHoverButtonEx* apercu, const char* sous);
  ERegKey m_cle;
  CApercuAfficheur* m_afficheur;
  CCouleurBouton* m_fond2;
  CCouleurBouton* m_fond1;
  CHoverButtonEx* m_fonction;
  CHoverButtonEx* m_chiffre;
  CCouleurBouton* m_fondAfficheur;
  CCouleurBouton* m_cadre;
};

// "Ticket": the six colours of the ticket pane: its column headers, its
// background, its lines and its navigation buttons.
class CParamCouleursTicket : public CParamCouleursPropertyPage {
  Q_OBJECT

 public:
  enum : int {
    IDD = 4551,
    IDC_NAVIGATION = 26572, IDC_LIGNE = 26587, IDC_FOND2 = 26570, IDC_FOND1 = 26569, IDC_ENTETE1 = 27320,
    IDC_ENTETE2 = 26583,
  };
  // The six values, in the order they are read and written, with their
  // control and default.
  struct SCouleur {
    const char* valeur;
    int id;
    uint32_t defaut;
  };
  static const SCouleur kCouleurs[6];

  explicit CParamCouleursTicket(QWidget* parent = nullptr);

  void OnSetActive() override;
  void OnOK() override;
  CCouleurBouton* GetCouleur(int id) const;

 private:
  ERegKey m_cle;
  CCouleurBouton* m_pickers[6];
};
