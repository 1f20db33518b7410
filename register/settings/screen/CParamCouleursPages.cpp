// The banner and keyboard pages of the screen settings sheet.
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/EAppServices.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "register/settings/screen/CCouleurBouton.h"
#include "register/settings/screen/CParamBtnDlg.h"
#include "register/settings/screen/CParamCouleurs.h"
#include "register/touch/CHoverButtonEx.h"
#include "register/touch/TactileControls.h"

namespace {

const char kValeurFond[] = "Couleur Fond 1";

// The stored banner picture, read and written as it is.
Chaine LireImageStockee() { return screen_store::PaneKey("Bandeau")["Fichier image"].Get(Chaine()); }
bool EcrireImageStockee(const Chaine& path) {
  const ERegKey cle = screen_store::PaneKey("Bandeau");
  if (path.IsEmpty() || !path.FileExists()) {
    cle.Delete("Fichier image");
    return true;
  }
  return cle["Fichier image"].Set(path);
}

QLabel* LibellePage(const char* texte, QWidget* parent) { return new QLabel(ToQString(Chaine(texte)), parent); }

}  // namespace

// --- "Bandeau" -----------------------------------------------------------------------

CParamCouleursBandeau::CParamCouleursBandeau(SImageBandeau image, QWidget* parent)
    : CParamCouleursPropertyPage(IDD, QStringLiteral("Bandeau"), parent),
      m_image(std::move(image)),
      m_cle(screen_store::PaneKey("Bandeau")),
      m_fichier(new QLineEdit(this)),
      m_position(new QComboBox(this)),
      m_couleur(new CCouleurBouton(this)) {
  if (!m_image.lire) m_image.lire = LireImageStockee;
  if (!m_image.ecrire) m_image.ecrire = EcrireImageStockee;
  m_fichier->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_FICHIER)));
  m_position->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_POSITION)));
  m_couleur->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_COULEUR)));
  auto* parcourir = new QPushButton(QStringLiteral("..."), this);
  parcourir->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_PARCOURIR)));
  for (const char* texte : {"Centrer", "Centrer/redimensionner", "Haut Gauche", "Etirer"})
    m_position->addItem(ToQString(Chaine(texte)));

  auto* grille = new QGridLayout(this);
  auto* ligneFichier = new QHBoxLayout;
  ligneFichier->addWidget(m_fichier, 1);
  ligneFichier->addWidget(parcourir);
  grille->addWidget(LibellePage("Image :", this), 0, 0);
  grille->addLayout(ligneFichier, 0, 1);
  grille->addWidget(LibellePage("Couleur de fond :", this), 1, 0);
  grille->addWidget(m_couleur, 1, 1, Qt::AlignLeft);
  grille->addWidget(LibellePage("Position :", this), 2, 0);
  grille->addWidget(m_position, 2, 1);
  grille->setRowStretch(3, 1);

  connect(m_fichier, &QLineEdit::textChanged, this, [this] { SetModified(true); });
  connect(m_position, &QComboBox::currentIndexChanged, this, [this] { SetModified(true); });
  connect(m_couleur, &CCouleurBouton::couleurChoisie, this, [this] { SetModified(true); });
  connect(parcourir, &QPushButton::clicked, this, &CParamCouleursBandeau::Parcourir);
}

void CParamCouleursBandeau::OnSetActive() {
  if (IsModified()) return;
  m_chargement = true;
  m_couleur->SetCouleur(screen_store::ReadColour(m_cle, kValeurFond, screen_store::kOrange));
  m_fichier->setText(ToQString(m_image.lire()));
  const int position = int(m_cle["Position"].Get(1u));
  m_position->setCurrentIndex(position >= 0 && position < m_position->count() ? position : 1);
  m_chargement = false;
}

void CParamCouleursBandeau::Parcourir() {
  const QFileInfo actuel(m_fichier->text());
  const QString choisi = QFileDialog::getOpenFileName(
      this, QStringLiteral("Image"), m_fichier->text().isEmpty() ? QString() : actuel.absolutePath(),
      QStringLiteral("Fichier bitmap (*.bmp);;Images (*.bmp *.png *.jpg *.jpeg *.gif);;Tous les fichiers (*)"));
  if (choisi.isEmpty()) return;
  if (!CParamBtnDlg::ImageValide(FromQString(choisi))) {
    EAppServices::ShowTaskMessage(this, FromQString(QStringLiteral("Le fichier %1 n'est pas une image lisible.").arg(choisi)),
                                  EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
    return;
  }
  m_fichier->setText(choisi);
}

void CParamCouleursBandeau::OnOK() {
  if (!IsModified()) return;
  m_cle[kValeurFond].Set(m_couleur->GetCouleur());
  const Chaine fichier = FromQString(m_fichier->text().trimmed());
  if (!m_image.ecrire(fichier))
    EAppServices::ShowTaskMessage(this, FromQString(QStringLiteral("L'image %1 n'a pas pu être retenue pour le bandeau.").arg(m_fichier->text())),
                                  EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconWarning, 0);
  m_cle["Position"].Set(uint32_t(std::max(0, m_position->currentIndex())));
  SetModified(false);
}

// --- "Clavier Visuel" ------------------------------------------------------------------

CParamCouleursClavierVisuel::CParamCouleursClavierVisuel(QWidget* parent)
    : CParamCouleursPropertyPage(IDD, QStringLiteral("Clavier Visuel"), parent),
      m_cle(screen_store::PaneKey("Clavier Visuel")),
      m_test(new CTactileEdit(this)),
      m_apercu(new CHoverButtonEx(this)),
      m_couleur(new CCouleurBouton(this)) {
  m_test->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_TEST)));
  m_couleur->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_COULEUR)));
  m_apercu->Create(QStringLiteral("Clavier Visuel"), false, QRect(0, 0, 200, 40), this, IDC_POLICE);
  m_apercu->SetHorizontal(true);
  m_apercu->LoadSkin(4803, 400, 50);
  m_apercu->SetButtonSize(200, 40);
  m_apercu->setMinimumSize(200, 40);
  // The test zone opens the keyboard whatever the register's setting.
  m_test->force = true;

  auto* grille = new QGridLayout(this);
  grille->addWidget(LibellePage("Couleur de dégradé des boutons :", this), 0, 0);
  grille->addWidget(m_couleur, 0, 1, Qt::AlignLeft);
  grille->addWidget(LibellePage("Style des boutons :", this), 1, 0);
  grille->addWidget(m_apercu, 1, 1, Qt::AlignLeft);
  grille->addWidget(LibellePage("Zone de test :", this), 2, 0);
  grille->addWidget(m_test, 2, 1);
  grille->setRowStretch(3, 1);

  connect(m_couleur, &CCouleurBouton::couleurChoisie, this, [this] {
    SetModified(true);
    AppliquerAuTest();
  });
  connect(m_apercu, &QAbstractButton::clicked, this, &CParamCouleursClavierVisuel::OnPolice);
}

void CParamCouleursClavierVisuel::OnSetActive() {
  if (IsModified()) return;
  m_chargement = true;
  m_couleur->SetCouleur(screen_store::ReadColour(m_cle, kValeurFond, screen_store::kOrange));
  m_apercu->SetFaceColor(screen_store::ReadColour(m_cle, "Bouton Couleur", screen_store::kOrange), false);
  m_apercu->SetTextColor(screen_store::ReadColour(m_cle, "Bouton Couleur Police", 0), false);
  screen_store::LogFont police;
  screen_store::ReadFont(m_cle, "Bouton Police", police);
  m_apercu->SetFont(police);
  m_chargement = false;
}

void CParamCouleursClavierVisuel::AppliquerAuTest() {
  m_test->SetKeyboardLook(m_couleur->GetCouleur(), m_apercu->GetFaceColor(), m_apercu->GetTextColor(), m_apercu->GetFont());
}

void CParamCouleursClavierVisuel::OnPolice() {
  const screen_store::LogFont police = m_apercu->GetFont();
  CParamBtnDlg editeur(&police, window()->parentWidget() ? window()->parentWidget() : window());
  editeur.m_skin = 4803;
  editeur.m_skinLargeur = 400;
  editeur.m_skinHauteur = 50;
  editeur.m_texte = editeur.m_titre = Chaine("Clavier Visuel");
  editeur.m_couleurTexte = m_apercu->GetTextColor();
  editeur.m_couleurFond = m_apercu->GetFaceColor();
  editeur.m_compact = true;
  if (editeur.exec() == QDialog::Accepted) {
    SetModified(true);
    m_apercu->SetFont(editeur.m_police, false);
    m_apercu->SetTextColor(editeur.m_couleurTexte, false);
    m_apercu->SetFaceColor(editeur.m_couleurFond);
  }
  AppliquerAuTest();
}

void CParamCouleursClavierVisuel::OnOK() {
  if (!IsModified()) return;
  m_cle[kValeurFond].Set(m_couleur->GetCouleur());
  m_cle["Bouton Couleur"].Set(m_apercu->GetFaceColor());
  m_cle["Bouton Couleur Police"].Set(m_apercu->GetTextColor());
  screen_store::WriteFont(m_cle, "Bouton Police", m_apercu->GetFont());
  SetModified(false);
}
