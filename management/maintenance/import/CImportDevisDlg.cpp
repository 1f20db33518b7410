#include "management/maintenance/import/CImportDevisDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <sys/stat.h>

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "management/maintenance/import/ImportCommande.h"
#include "management/maintenance/import/ImportDevisRun.h"

namespace {

enum : unsigned {
  kImportDevisDlgTitre = 53363,      // "Import Tralon Devis"
  kImportDevisDlgChemin = 53364,     // "&Chemin :"
  kImportDevisDlgSupprimer = 53365,  // "Suppression des fichiers d'importation"
  kImportDevisDlgFichier = 53366,    // "Fichier en cours d'importation : "
  kImportDevisDlgFermer = 53367,     // "Fermer"
  kImportDevisDlgDossier = 53368,    // the folder picker's title
  kImportDevisDlgAucun = 6943,       // "Aucun fichier pour l'import ..."
};

// The folder the quoting product exports into.
constexpr const char* kImportDevisDlgDefaut = "/var/lib/tralon/devis/Export";
constexpr int kImportDevisDlgMaxChemin = 260;

bool ImportDevisDlgEstDossier(const Chaine& path) {
  struct stat st {};
  return !path.IsEmpty() && ::stat(path.GetString(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

CImportDevisDlg::CImportDevisDlg(EDicoLoader* loader, QWidget* parent) : GDialog(IDD, parent), m_loader(loader) {
  setWindowTitle(QTexte(kImportDevisDlgTitre));
  auto* layout = new QVBoxLayout(this);
  auto* ligne = new QHBoxLayout;
  auto* label = new QLabel(QTexte(kImportDevisDlgChemin), this);
  m_chemin = new QLineEdit(this);
  m_chemin->setObjectName(QStringLiteral("ctl%1").arg(IDC_CHEMIN));
  m_chemin->setMaxLength(kImportDevisDlgMaxChemin);
  m_chemin->setMinimumWidth(320);
  label->setBuddy(m_chemin);
  m_parcourir = new QToolButton(this);
  m_parcourir->setText(QStringLiteral("..."));
  m_parcourir->setObjectName(QStringLiteral("ctl%1Parcourir").arg(IDC_CHEMIN));
  ligne->addWidget(label);
  ligne->addWidget(m_chemin, 1);
  ligne->addWidget(m_parcourir);
  layout->addLayout(ligne);

  m_supprimer = new QCheckBox(QTexte(kImportDevisDlgSupprimer), this);
  m_supprimer->setObjectName(QStringLiteral("ctl%1").arg(IDC_SUPPRIMER));
  m_supprimer->setChecked(true);
  layout->addWidget(m_supprimer);
  m_resume = new QListWidget(this);
  m_resume->setObjectName(QStringLiteral("ctl%1").arg(IDC_RESUME));
  m_resume->setVisible(false);
  layout->addWidget(m_resume);

  m_prefixe = Texte(kImportDevisDlgFichier);
  m_fichier = new QLabel(ToQString(m_prefixe), this);
  m_fichier->setObjectName(QStringLiteral("ctl%1").arg(IDC_FICHIER));
  m_fichier->setVisible(false);
  layout->addWidget(m_fichier);
  m_progression = new QProgressBar(this);
  m_progression->setObjectName(QStringLiteral("ctl%1").arg(IDC_PROGRESSION));
  m_progression->setRange(0, 100);
  m_progression->setVisible(false);
  layout->addWidget(m_progression);

  auto* boutons = new QDialogButtonBox(this);
  m_ok = boutons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  m_ok->setDefault(true);
  m_fermer = boutons->addButton(QTexte(kImportDevisDlgFermer), QDialogButtonBox::RejectRole);
  layout->addWidget(boutons);
  connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_fermer, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_parcourir, &QToolButton::clicked, this, [this] { OnBrowseFolder(); });

  m_choix = [](QWidget* parent, const Chaine& courant) {
    const QString choisi = QFileDialog::getExistingDirectory(parent, QTexte(kImportDevisDlgDossier), ToQString(courant),
                                                             QFileDialog::ShowDirsOnly);
    return choisi.isEmpty() ? courant : FromQString(choisi);
  };
  const Chaine defaut(kImportDevisDlgDefaut);
  if (ImportDevisDlgEstDossier(defaut)) m_chemin->setText(ToQString(defaut));
}

void CImportDevisDlg::OnBrowseFolder() {
  if (!m_choix) return;
  m_chemin->setText(ToQString(m_choix(this, FromQString(m_chemin->text()))));
}

void CImportDevisDlg::Etat(bool enCours) {
  m_progression->setValue(0);
  m_progression->setRange(0, 100);
  m_progression->setVisible(enCours);
  m_fichier->setVisible(enCours);
  m_fermer->setEnabled(!enCours);
  m_ok->setEnabled(!enCours);
  m_chemin->setEnabled(!enCours);
  m_parcourir->setEnabled(!enCours);
  m_supprimer->setEnabled(!enCours);
}

void CImportDevisDlg::OnOK() {
  if (!m_ok->isEnabled()) return;
  ImportExclusif exclusif(m_loader, this);
  if (!exclusif.IsHeld()) return;
  m_resume->setVisible(false);
  Etat(true);
  ImportDevisRun run(FromQString(m_chemin->text()));
  const bool ok = run.Executer([this](const Chaine& fichier, int position) {
    m_fichier->setText(ToQString(m_prefixe + fichier));
    if (position > 100 && m_progression->maximum() != 200) m_progression->setRange(0, 200);
    m_progression->setValue(position);
  });
  Etat(false);
  if (!ok) {
    ImportErreur(this, run.GetErreur());
    return;
  }
  if (run.GetResume().IsEmpty()) {
    EAppServices::ShowTaskMessage(this, Texte(kImportDevisDlgAucun), EAppServices::kTaskButtonNo, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return;
  }
  std::vector<Chaine> lignes = run.GetResume().Lignes();
  // The files go only after a whole successful run, and only those read.
  if (m_supprimer->isChecked())
    for (const Chaine& erreur : ImportDevisFichiers::Supprimer(run.GetLus())) lignes.push_back(erreur);
  m_supprimer->setVisible(false);
  m_resume->clear();
  for (const Chaine& ligne : lignes) m_resume->addItem(ToQString(ligne));
  m_resume->setVisible(true);
  m_ok->setEnabled(false);
  m_chemin->setEnabled(false);
  m_parcourir->setEnabled(false);
}
