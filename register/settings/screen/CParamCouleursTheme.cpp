#include "register/settings/screen/CParamCouleursTheme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/AtomicFile.h"
#include "base/NativePath.h"
#include "base/RegularFile.h"
#include "data/EAppServices.h"
#include "framework/nardel/EXMLReader.h"
#include "framework/qt/QtText.h"
#include "register/settings/CFichierBoutons.h"
#include "register/settings/RegisterTheme.h"
#include "register/settings/ScreenThemes.h"

namespace {

int Question(QWidget* parent, const QString& texte) {
  return EAppServices::ShowTaskMessage(parent, FromQString(texte), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                       Chaine(), EAppServices::kTaskIconWarning, EAppServices::kTaskButtonNo);
}

void Avertir(QWidget* parent, const QString& texte) {
  EAppServices::ShowTaskMessage(parent, FromQString(texte), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
}

void RemplirThemes(QComboBox* combo, const Chaine& dossier) {
  combo->clear();
  for (const Chaine& nom : screen_themes::Lister(dossier)) combo->addItem(ToQString(nom));
}

QString NomRefuse(const QString& nom) {
  return QStringLiteral("Le nom « %1 » ne peut pas nommer un thème : il faut de 1 à %2 caractères, sans « / », "
                        "« \\ » ni caractère de contrôle, et ni « . », « .. » ni un nom réservé du système.")
      .arg(nom)
      .arg(screen_themes::kMaxNom);
}

}  // namespace

// --- the page ---------------------------------------------------------------------

CParamCouleursTheme::CParamCouleursTheme(SEcranTheme ecran, QWidget* parent)
    : CParamCouleursPropertyPage(IDD, ToQString(Chaine("Thèmes")), parent),
      m_supprimer(new QPushButton(QStringLiteral("Supprimer"), this)),
      m_combo(new QComboBox(this)),
      m_ecran(std::move(ecran)) {
  m_combo->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_THEME)));
  m_supprimer->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_SUPPRIMER)));
  m_supprimer->setEnabled(false);
  auto* enregistrer = new QPushButton(QStringLiteral("Enregistrer sous..."), this);
  enregistrer->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_ENREGISTRER)));
  auto* grille = new QGridLayout(this);
  grille->addWidget(new QLabel(ToQString(Chaine("Thème :")), this), 0, 0);
  grille->addWidget(m_combo, 0, 1);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  boutons->addWidget(enregistrer);
  boutons->addWidget(m_supprimer);
  grille->addLayout(boutons, 1, 0, 1, 2);
  grille->setRowStretch(2, 1);
  grille->setColumnStretch(1, 1);
  connect(m_combo, &QComboBox::activated, this, &CParamCouleursTheme::OnSelEndOkTheme);
  connect(m_supprimer, &QPushButton::clicked, this, &CParamCouleursTheme::OnSupprimer);
  connect(enregistrer, &QPushButton::clicked, this, &CParamCouleursTheme::OnEnregistrerSous);

  m_dossier = screen_themes::Dossier();
  if (!screen_themes::CreerDossier(m_dossier)) return;
  RemplirListe();
}

void CParamCouleursTheme::RemplirListe() {
  RemplirThemes(m_combo, m_dossier);
  m_combo->setCurrentIndex(-1);
}

void CParamCouleursTheme::Dire(const QString& texte) { Avertir(this, texte); }

void CParamCouleursTheme::OnSelEndOkTheme() {
  const bool choisi = !m_combo->currentText().isEmpty();
  SetModified(choisi);
  m_supprimer->setEnabled(choisi);
}

void CParamCouleursTheme::OnSupprimer() {
  const QString nom = m_combo->currentText();
  const Chaine theme = screen_themes::FichierTheme(m_dossier, FromQString(nom));
  if (theme.IsEmpty()) return;
  if (Question(this, ToQString(Chaine("Etes vous sûr de vouloir supprimer le thème \"%1\" ?")).arg(nom)) !=
      EAppServices::kTaskButtonYes)
    return;
  // The theme's file only: its button file and picture stay.
  if (!theme.FileExists() || ::unlink(ToNativePath(theme).c_str()) != 0) return;
  m_combo->removeItem(m_combo->currentIndex());
  m_combo->setCurrentIndex(-1);
}

void CParamCouleursTheme::OnEnregistrerSous() {
  if (!screen_themes::CreerDossier(m_dossier)) {
    Dire(ToQString(Chaine("Le dossier des thèmes %1 n'existe pas et n'a pas pu être créé.")).arg(ToQString(m_dossier)));
    return;
  }
  CParamCouleursThemeEnreg dialogue(m_dossier, this);
  if (dialogue.exec() != QDialog::Accepted) return;
  const Chaine nom = dialogue.m_nom;
  if (m_ecran.enregistrerDisposition) m_ecran.enregistrerDisposition();
  if (!EcrireTheme(nom)) return;
  RemplirListe();
  m_combo->setCurrentIndex(m_combo->findText(ToQString(nom), Qt::MatchFixedString | Qt::MatchCaseSensitive));
  m_supprimer->setEnabled(true);
  if (m_ecran.enregistrerBoutons) m_ecran.enregistrerBoutons(screen_themes::FichierBoutons(m_dossier, nom));
}

bool CParamCouleursTheme::EcrireTheme(const Chaine& nom) {
  const Chaine theme = screen_themes::FichierTheme(m_dossier, nom);
  if (theme.IsEmpty()) {
    Dire(NomRefuse(ToQString(nom)));
    return false;
  }
  // The banner's picture: a copy in the themes folder, named by the theme
  // by its bare name.
  if (m_ecran.lireImage && m_ecran.copierImageTheme) {
    const Chaine image = m_ecran.lireImage();
    if (!m_ecran.copierImageTheme(image)) {
      Dire(ToQString(Chaine("L'image du bandeau %1 n'a pas pu être copiée dans le dossier des thèmes : le thème "
                            "« %2 » n'est pas enregistré."))
               .arg(ToQString(image), ToQString(nom)));
      return false;
    }
  }
  if (!SaveRegisterTheme(theme)) {
    Dire(ToQString(Chaine("Le thème « %1 » n'a pas pu être enregistré dans %2.")).arg(ToQString(nom), ToQString(theme)));
    return false;
  }
  return true;
}

void CParamCouleursTheme::OnOK() {
  if (!IsModified()) return;
  SetModified(false);
  AppliquerTheme(FromQString(m_combo->currentText()));
}

bool CParamCouleursTheme::AppliquerTheme(const Chaine& nom) {
  const Chaine theme = screen_themes::FichierTheme(m_dossier, nom);
  const Chaine boutons = screen_themes::FichierBoutons(m_dossier, nom);
  if (theme.IsEmpty() || boutons.IsEmpty()) {
    if (!nom.IsEmpty() && !m_dossier.IsEmpty()) Dire(NomRefuse(ToQString(nom)));
    return false;
  }
  // A theme whose file is gone: nothing applied, nothing said.
  if (!theme.FileExists()) return false;
  const QString refuse = ToQString(Chaine("Le thème « %1 » ne peut pas être appliqué : %2. Le paramétrage de "
                                          "l'écran reste tel qu'il était."));
  Chaine texte;
  if (ReadRegisterTheme(theme, RegisterImagesFolder(), texte) != ThemeResult::kApplied) {
    Dire(refuse.arg(ToQString(nom), ToQString(theme) + QStringLiteral(" est illisible ou endommagé")));
    return false;
  }
  // The theme's buttons, read whole and checked before anything changes.
  EXMLReader document;
  const bool avecBoutons = boutons.FileExists();
  if (avecBoutons && !document.Read(boutons, CFichierBoutons::Limits())) {
    Dire(refuse.arg(ToQString(nom), ToQString(boutons) + QStringLiteral(" est illisible ou endommagé")));
    return false;
  }
  // What the pads held, kept beside their file.
  const Chaine& ecran = m_ecran.fichierBoutons;
  std::string avant;
  bool avaitBoutons = false;
  if (!ecran.IsEmpty()) {
    const int erreur = ReadRegularFile(ToNativePath(ecran), CFichierBoutons::Limits().size, avant);
    avaitBoutons = erreur == 0;
    const Chaine old = screen_themes::Sauvegarde(ecran);
    if ((erreur != 0 && erreur != ENOENT) ||
        (avaitBoutons && ReplaceFileContent(ToNativePath(old), avant.data(), avant.size()) != 0)) {
      Dire(refuse.arg(ToQString(nom), ToQString(Chaine("les boutons de l'écran n'ont pas pu être gardés dans ")) +
                                          ToQString(old)));
      return false;
    }
    const bool ecrit = avecBoutons ? document.Write(ecran) : (!avaitBoutons || ::unlink(ToNativePath(ecran).c_str()) == 0);
    if (!ecrit) {
      Dire(refuse.arg(ToQString(nom), ToQString(Chaine("le fichier des boutons ")) + ToQString(ecran) +
                                          QStringLiteral(" n'a pas pu être remplacé")));
      return false;
    }
  }
  if (!ReplaceRegisterTrees(texte)) {
    // The pads as they were.
    if (avaitBoutons)
      ReplaceFileContent(ToNativePath(ecran), avant.data(), avant.size());
    else if (!ecran.IsEmpty())
      ::unlink(ToNativePath(ecran).c_str());
    Dire(refuse.arg(ToQString(nom), QStringLiteral("le paramétrage n'a pas pu être écrit")));
    return false;
  }
  if (m_ecran.appliquerAfficheur) m_ecran.appliquerAfficheur();
  if (m_ecran.chargerBoutons && !ecran.IsEmpty()) m_ecran.chargerBoutons(ecran);
  if (m_ecran.chargerDisposition) m_ecran.chargerDisposition();
  if (m_ecran.redessiner) m_ecran.redessiner();
  return true;
}

// --- "Enregistrer sous..." -----------------------------------------------------------

CParamCouleursThemeEnreg::CParamCouleursThemeEnreg(const Chaine& dossier, QWidget* parent)
    : QDialog(parent), m_combo(new QComboBox(this)), m_dossier(dossier) {
  setObjectName(QStringLiteral("dlg%1").arg(int(IDD)));
  setWindowTitle(QStringLiteral("Enregistrer sous..."));
  m_combo->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_NOM)));
  m_combo->setEditable(true);
  m_combo->setInsertPolicy(QComboBox::NoInsert);
  m_combo->setMinimumWidth(220);
  auto* valider = new QPushButton(QStringLiteral("Valider"), this);
  auto* annuler = new QPushButton(QStringLiteral("Annuler"), this);
  valider->setObjectName(QStringLiteral("ctl1"));
  annuler->setObjectName(QStringLiteral("ctl2"));
  valider->setDefault(true);
  auto* colonne = new QVBoxLayout(this);
  auto* ligne = new QHBoxLayout;
  ligne->addWidget(new QLabel(ToQString(Chaine("Nom du Thème :")), this));
  ligne->addWidget(m_combo, 1);
  colonne->addLayout(ligne);
  auto* bas = new QHBoxLayout;
  bas->addStretch();
  bas->addWidget(valider);
  bas->addWidget(annuler);
  colonne->addLayout(bas);
  connect(valider, &QPushButton::clicked, this, &QDialog::accept);
  connect(annuler, &QPushButton::clicked, this, &QDialog::reject);

  m_dossierCalcule = screen_themes::Dossier();
  if (screen_themes::CreerDossier(m_dossierCalcule)) RemplirThemes(m_combo, m_dossierCalcule);
  m_combo->setCurrentIndex(-1);
  m_combo->setEditText(QString());
}

void CParamCouleursThemeEnreg::accept() {
  const QString nom = m_combo->currentText();
  const Chaine theme = screen_themes::FichierTheme(m_dossier, FromQString(nom));
  if (theme.IsEmpty()) {
    Avertir(this, NomRefuse(nom));
    return;
  }
  if (theme.PathExists() &&
      Question(this, ToQString(Chaine("Le thème %1 existe déja. Voulez vous l'écraser ?")).arg(nom)) !=
          EAppServices::kTaskButtonYes)
    return;
  m_nom = FromQString(nom);
  QDialog::accept();
}
