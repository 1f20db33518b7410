#pragma once
// The dialog of the import of the quoting product's files (command
// 20384): the folder that holds them, whether they are deleted after a
// whole successful run, the run's progress and, once done, its summary.
//
// Ready: folder, box and "OK" enabled. Running: the bar and the current
// file shown, "Fermer" disabled. Done: the summary in place of the box,
// "OK" disabled. A run that imported nothing, or that stopped on a fault
// (told with the file and the line), comes back to Ready with the files
// left where they were.
#include <functional>

#include "base/Chaine.h"
#include "ui/GDialog.h"

class EDicoLoader;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;

class CImportDevisDlg : public GDialog {
 public:
  enum { IDD = 4699, IDC_CHEMIN = 27456, IDC_SUPPRIMER = 27464, IDC_PROGRESSION = 25240, IDC_RESUME = 27457,
         IDC_FICHIER = 27458 };
  // `loader`: the dossier's, for its exclusive use during a run.
  CImportDevisDlg(EDicoLoader* loader, QWidget* parent);

  // The folder picker (title, folder shown first): the folder chosen, or
  // the one given when the user cancels.
  using ChoixDossier = std::function<Chaine(QWidget*, const Chaine&)>;
  void SetChoixDossier(const ChoixDossier& choix) { m_choix = choix; }

  // The run of "OK".
  void OnOK();
  void OnBrowseFolder();

  QLineEdit* GetChemin() const { return m_chemin; }
  QToolButton* GetParcourir() const { return m_parcourir; }
  QCheckBox* GetSupprimer() const { return m_supprimer; }
  QListWidget* GetResume() const { return m_resume; }
  QProgressBar* GetProgression() const { return m_progression; }
  QLabel* GetFichier() const { return m_fichier; }
  QPushButton* GetOk() const { return m_ok; }
  QPushButton* GetFermer() const { return m_fermer; }

 private:
  void Etat(bool enCours);

  EDicoLoader* m_loader;
  ChoixDossier m_choix;
  QCheckBox* m_supprimer;
  QLabel* m_fichier;
  QLineEdit* m_chemin;
  QToolButton* m_parcourir;
  QProgressBar* m_progression;
  QListWidget* m_resume;
  QPushButton* m_ok;
  QPushButton* m_fermer;
  Chaine m_prefixe;
};
