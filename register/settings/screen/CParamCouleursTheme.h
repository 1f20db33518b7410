#pragma once
// "Thèmes", the last page of the screen settings sheet: the named themes of
// the themes folder. A theme chosen is applied when the sheet is validated,
// over what the other pages wrote; "Supprimer" removes a theme's file;
// "Enregistrer sous..." keeps the sales screen's look as a theme.
//
// A theme is applied only once its file and its button file have both
// been read and checked; then the screen settings are replaced in one
// write, and the sales screen's button file, kept first beside itself as
// ".old", by the theme's.
#include <QDialog>

#include "base/Chaine.h"
#include "register/settings/screen/CParamCouleurs.h"

class QComboBox;
class QPushButton;

class CParamCouleursTheme : public CParamCouleursPropertyPage {
  Q_OBJECT

 public:
  enum : int { IDD = 4549, IDC_THEME = 26237, IDC_ENREGISTRER = 26582, IDC_SUPPRIMER = 4562 };

  explicit CParamCouleursTheme(SEcranTheme ecran = {}, QWidget* parent = nullptr);

  void OnOK() override;
  void OnSelEndOkTheme();
  void OnSupprimer();
  void OnEnregistrerSous();
  // Fills the list with the themes of the folder.
  void RemplirListe();
  // Applies the theme `nom`; false, nothing changed, when it cannot be
  // (a message then says why, but for a theme whose file is gone).
  bool AppliquerTheme(const Chaine& nom);
  // Keeps the sales screen's look as the theme `nom`; false, with a
  // message, when its file could not be written.
  bool EcrireTheme(const Chaine& nom);

  const Chaine& GetDossier() const { return m_dossier; }
  QComboBox* GetCombo() const { return m_combo; }
  QPushButton* GetSupprimer() const { return m_supprimer; }

 private:
  void Dire(const QString& texte);
  QPushButton* m_supprimer;
  QComboBox* m_combo;
  Chaine m_dossier;
  SEcranTheme m_ecran;
};

// "Enregistrer sous...": the name of the theme to save, typed or chosen
// among the themes; a name that cannot name a theme is refused, and one
// already used is replaced only when the user says so.
class CParamCouleursThemeEnreg : public QDialog {
  Q_OBJECT

 public:
  enum : int { IDD = 4550, IDC_NOM = 26237 };

  CParamCouleursThemeEnreg(const Chaine& dossier, QWidget* parent);

  // The name, after OK.
  Chaine m_nom;
  QComboBox* GetCombo() const { return m_combo; }

  void accept() override;

 private:
  QComboBox* m_combo;
  Chaine m_dossierCalcule;
  Chaine m_dossier;
};
