#pragma once
// CParamCouleurs "Paramétrage Ecran": the sheet in which the look of the
// sales screen is set, one page per part of the screen, with OK, Annuler
// and Appliquer. Each page reads the screen settings when it is shown and
// keeps what the user changed across tab changes; OK and Appliquer write
// the pages that were changed, and only those, then tell the sales screen
// to read its look again (parametresModifies), whether or not anything
// was written. Annuler writes nothing.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "framework/palvik/ERegKey.h"
#include "register/settings/ScreenSettingsStore.h"

class CCouleurBouton;
class CHoverButtonEx;
class CTactileEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The base of the sheet's pages: the modified flag that enables the
// sheet's Appliquer, the load when the page is shown and the write on OK.
class CParamCouleursPropertyPage : public QWidget {
  Q_OBJECT

 public:
  CParamCouleursPropertyPage(unsigned templateId, const QString& titre, QWidget* parent = nullptr);

  unsigned GetTemplateId() const { return m_templateId; }
  QString GetTitre() const { return m_titre; }
  // The tab's title, before the page is added to the sheet.
  void SetTitre(const QString& titre) { m_titre = titre; }
  // The flag; set, it enables the sheet's Appliquer.
  void SetModified(bool modifie = true);
  bool IsModified() const { return m_modifie; }

  // The page shown: loaded from the settings unless it holds changes.
  virtual void OnSetActive() {}
  // OK or Appliquer: the page written when it holds changes, then the
  // flag cleared.
  virtual void OnOK() {}
  // Before OK or Appliquer writes any page: false, with the reason shown,
  // when the page holds a value it refuses; nothing is then written.
  virtual bool Valider() { return true; }

 signals:
  void modifiee();

 protected:
  // While the page fills its controls, their changes are not the user's.
  bool m_chargement = false;

 private:
  unsigned m_templateId;
  QString m_titre;
  bool m_modifie = false;
};

// How the banner's picture is found and kept: the sales screen gives its
// banner's rules; without them the stored path is read and written as it
// is (a path naming no file removes the value).
struct SImageBandeau {
  std::function<Chaine()> lire;
  std::function<bool(const Chaine&)> ecrire;
};

// What the theme page reaches of the sales screen: its pane layout kept in
// and read back from the settings, its button layout file written to a
// path and read again from its own file, its customer display and window
// redrawn, and the banner's picture brought into the themes folder.
// Without the screen each is missing, and what it would do is not done.
struct SEcranTheme {
  std::function<bool()> enregistrerDisposition;
  std::function<bool()> chargerDisposition;
  std::function<bool(const Chaine&)> enregistrerBoutons;
  std::function<void(const Chaine&)> chargerBoutons;
  Chaine fichierBoutons;  // the sales screen's button layout file
  std::function<void()> appliquerAfficheur;
  std::function<void()> redessiner;
  std::function<Chaine()> lireImage;                    // the banner's picture, resolved
  std::function<bool(const Chaine&)> copierImageTheme;  // into the themes folder
};

// "Bandeau": the banner's picture, its placement and its background colour.
class CParamCouleursBandeau : public CParamCouleursPropertyPage {
  Q_OBJECT

 public:
  enum : int { IDD = 4545, IDC_FICHIER = 26565, IDC_PARCOURIR = 26566, IDC_POSITION = 26233, IDC_COULEUR = 26545 };

  explicit CParamCouleursBandeau(SImageBandeau image, QWidget* parent = nullptr);

  void OnSetActive() override;
  void OnOK() override;

  QLineEdit* GetFichier() const { return m_fichier; }
  QComboBox* GetPosition() const { return m_position; }
  CCouleurBouton* GetCouleur() const { return m_couleur; }

 private:
  void Parcourir();
  SImageBandeau m_image;
  ERegKey m_cle;
  QLineEdit* m_fichier;
  QComboBox* m_position;
  CCouleurBouton* m_couleur;
};

// "Clavier Visuel": the on-screen keyboard's background and its keys'
// colours and font, tried at once on a test zone.
class CParamCouleursClavierVisuel : public CParamCouleursPropertyPage {
  Q_OBJECT

 public:
  enum : int { IDD = 4546, IDC_TEST = 26568, IDC_POLICE = 26567, IDC_COULEUR = 26566 };

  explicit CParamCouleursClavierVisuel(QWidget* parent = nullptr);

  void OnSetActive() override;
  void OnOK() override;
  // The button editor on the keys' look (the "Police" button).
  void OnPolice();

  CTactileEdit* GetTest() const { return m_test; }
  CHoverButtonEx* GetApercu() const { return m_apercu; }
  CCouleurBouton* GetCouleur() const { return m_couleur; }

 private:
  void AppliquerAuTest();
  ERegKey m_cle;
  CTactileEdit* m_test;
  CHoverButtonEx* m_apercu;
  CCouleurBouton* m_couleur;
};

class CParamCouleurs : public QDialog {
  Q_OBJECT

 public:
  // The right that guards the screen settings: the command's own number.
  static constexpr int kDroit = 6536;
  enum : int { IDC_APPLIQUER = 0x3021 };

  // The sheet and its pages, `premiere` shown first.
  CParamCouleurs(const Chaine& titre, QWidget* parent, int premiere = 0, SImageBandeau image = {}, SEcranTheme ecran = {});
  ~CParamCouleurs() override;

  // A page added at the end of the tabs.
  void AjouterPage(CParamCouleursPropertyPage* page);
  int GetPageCount() const { return int(m_pages.size()); }
  CParamCouleursPropertyPage* GetPage(int index) const;
  void SetActivePage(int index);
  QPushButton* GetApplyButton() const { return m_appliquer; }
  QTabWidget* GetTabs() const { return m_onglets; }

  // Appliquer: the changed pages written, the screen told; the sheet stays.
  void Appliquer();
  // Every page shown accepts its values; else the first that does not is
  // shown.
  bool Valider();

  // Opens the sheet modally over the sales screen `ecran` when the user
  // holds its right (else says so): `recharger` is run at each OK and
  // Appliquer. True on OK.
  static bool Ouvrir(QWidget* ecran, const SImageBandeau& image, const std::function<void()>& recharger,
                     const SEcranTheme& theme = {});

 signals:
  // The screen settings were validated: the sales screen reads its look
  // again.
  void parametresModifies();

 public:
  void accept() override;

 private:
  void Activer(int index);
  QTabWidget* m_onglets;
  QPushButton* m_appliquer;
  std::vector<CParamCouleursPropertyPage*> m_pages;
  std::vector<bool> m_vues;  // the pages shown at least once
};
