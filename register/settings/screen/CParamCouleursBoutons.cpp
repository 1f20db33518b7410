// The button pane pages, the numeric pad page and the ticket page of the
// screen settings sheet.
#include "register/settings/screen/CParamCouleursBoutons.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>

#include "base/StringText.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/qt/WindowText.h"
#include "register/settings/screen/CCouleurBouton.h"
#include "register/settings/screen/CParamBtnDlg.h"
#include "register/touch/CCaisseDialog.h"
#include "register/touch/CHoverButtonEx.h"

namespace {

constexpr unsigned kPaneArticles = 6529;
constexpr unsigned kPanePaveNum = 6532;

template <class W>
W* NommerPage(W* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

QLabel* LibelleBoutons(const char* texte, QWidget* parent) { return new QLabel(ToQString(Chaine(texte)), parent); }

// The parent of the button editor opened from a page: the sales screen
// under the sheet, else the sheet.
QWidget* ParentEditeur(QWidget* page) {
  QWidget* feuille = page->window();
  return feuille->parentWidget() ? feuille->parentWidget() : feuille;
}

void ChargerPreview(CHoverButtonEx* apercu, const ERegKey& cle, const screen_store::LogFont& base) {
  apercu->SetFaceColor(screen_store::ReadColour(cle, "Bouton Couleur", screen_store::kOrange), false);
  apercu->SetTextColor(screen_store::ReadColour(cle, "Bouton Couleur Police", 0), false);
  screen_store::LogFont police = base;
  screen_store::ReadFont(cle, "Bouton Police", police);
  apercu->SetFont(police);
}

void EcrirePreview(const CHoverButtonEx* apercu, const ERegKey& cle) {
  cle["Bouton Couleur"].Set(apercu->GetFaceColor());
  cle["Bouton Couleur Police"].Set(apercu->GetTextColor());
  screen_store::WriteFont(cle, "Bouton Police", apercu->GetFont());
}

// What the editor's OK gives the preview.
void ReprendreEditeur(CHoverButtonEx* apercu, const CParamBtnDlg& editeur) {
  apercu->SetFont(editeur.m_police, false);
  apercu->SetTextColor(editeur.m_couleurTexte, false);
  apercu->SetFaceColor(editeur.m_couleurFond);
}

}  // namespace

// --- the button panes ------------------------------------------------------------------

CParamCouleursListeBtns::CParamCouleursListeBtns(QWidget* parent)
    : CParamCouleursPropertyPage(IDD, QString(), parent),
      m_transparente(NommerPage(new QCheckBox(QStringLiteral("Image Transparente"), this), IDC_TRANSPARENTE)),
      m_libNavigation(NommerPage(LibelleBoutons("boutons de navigation :", this), IDC_LIB_NAVIGATION)),
      m_masquer(NommerPage(new QCheckBox(QStringLiteral("&Masquer le texte"), this), IDC_MASQUER_TEXTE)),
      m_afficherImage(NommerPage(new QCheckBox(QStringLiteral("Afficher l'image"), this), IDC_AFFICHER_IMAGE)),
      m_afficherCode(NommerPage(new QCheckBox(QStringLiteral("Afficher le code"), this), IDC_AFFICHER_CODE)),
      m_trier(NommerPage(new QCheckBox(ToQString(Chaine("Trier par désignation")), this), IDC_TRIER)),
      m_navigation(NommerPage(new CCouleurBouton(this), IDC_NAVIGATION)),
      m_fond2(NommerPage(new CCouleurBouton(this), IDC_FOND2)),
      m_fond1(NommerPage(new CCouleurBouton(this), IDC_FOND1)),
      m_apercu(new CHoverButtonEx),
      m_hauteur(NommerPage(new QLineEdit(this), IDC_HAUTEUR)),
      m_largeur(NommerPage(new QLineEdit(this), IDC_LARGEUR)),
      m_ligneTaille(new QWidget(this)),
      m_zoneApercu(new QWidget(this)) {
  m_trier->hide();
  // The preview lies in a zone that holds the largest size, about its centre.
  m_zoneApercu->setFixedSize(kLargeurMax + 8, kHauteurMax + 8);
  m_apercu->Create(QString(), false, QRect(0, 0, m_l, m_h), m_zoneApercu, IDC_APERCU);
  for (QLineEdit* edit : {m_largeur, m_hauteur}) {
    edit->setParent(m_ligneTaille);
    edit->setMaximumWidth(60);
  }
  auto* ligne = new QHBoxLayout(m_ligneTaille);
  ligne->setContentsMargins(0, 0, 0, 0);
  ligne->addWidget(m_largeur);
  ligne->addWidget(new QLabel(QStringLiteral("x"), m_ligneTaille));
  ligne->addWidget(m_hauteur);
  ligne->addWidget(new QLabel(QStringLiteral("pixels"), m_ligneTaille));
  ligne->addStretch();

  auto* gauche = new QGridLayout;
  gauche->addWidget(m_ligneTaille, 0, 0, 1, 3);
  gauche->addWidget(LibelleBoutons("Couleur de fond :", this), 1, 0);
  gauche->addWidget(m_fond1, 1, 1);
  gauche->addWidget(m_fond2, 1, 2);
  gauche->addWidget(m_libNavigation, 2, 0);
  gauche->addWidget(m_navigation, 2, 1);
  gauche->setRowStretch(3, 1);
  auto* droite = new QVBoxLayout;
  droite->addWidget(m_zoneApercu);
  for (QCheckBox* c : {m_afficherImage, m_masquer, m_transparente, m_afficherCode, m_trier}) droite->addWidget(c);
  droite->addStretch();
  auto* page = new QHBoxLayout(this);
  page->addLayout(gauche, 1);
  page->addLayout(droite);

  for (QLineEdit* edit : {m_largeur, m_hauteur}) connect(edit, &QLineEdit::textEdited, this, &CParamCouleursListeBtns::OnTaille);
  for (CCouleurBouton* b : {m_fond1, m_fond2, m_navigation})
    connect(b, &CCouleurBouton::couleurChoisie, this, [this] { SetModified(true); });
  for (QCheckBox* c : {m_masquer, m_afficherCode, m_transparente, m_trier})
    connect(c, &QCheckBox::clicked, this, [this] { SetModified(true); });
  connect(m_afficherImage, &QCheckBox::clicked, this, [this] {
    SetModified(true);
    MajImage();
  });
  connect(m_apercu, &QAbstractButton::clicked, this, &CParamCouleursListeBtns::OnApercu);
}

void CParamCouleursListeBtns::SetPane(unsigned id) {
  m_pane = id;
  m_cle = screen_store::PaneKey(Texte(id).GetString());
  SetTitre(ToQString(Texte(id)));
}

QCheckBox* CParamCouleursListeBtns::GetCheck(int id) const {
  for (QCheckBox* c : {m_transparente, m_masquer, m_afficherImage, m_afficherCode, m_trier})
    if (c->objectName() == QStringLiteral("ctl%1").arg(id)) return c;
  return nullptr;
}

void CParamCouleursListeBtns::OnInitDialog() {
  if (!m_optionsAffichage)
    for (QCheckBox* c : {m_transparente, m_masquer, m_afficherCode, m_afficherImage}) c->hide();
  m_libNavigation->setVisible(m_optionNavigation);
  m_navigation->setVisible(m_optionNavigation);
  m_ligneTaille->setVisible(m_optionTaille);
  m_apercu->setText(ToQString(Texte(m_pane)));
  m_apercu->SetHorizontal(true);
  m_apercu->LoadSkin(4807, 400, 50);
  m_trier->setVisible(m_optionsAffichage && m_pane == kPaneArticles);
  Placer();
}

void CParamCouleursListeBtns::Placer() {
  const QPoint centre = m_zoneApercu->rect().center();
  m_apercu->SetButtonSize(m_l, m_h);
  m_apercu->move(centre.x() - m_l / 2, centre.y() - m_h / 2);
}

void CParamCouleursListeBtns::MajImage() {
  const bool image = m_afficherImage->isChecked();
  m_masquer->setEnabled(image);
  m_transparente->setEnabled(image);
}

void CParamCouleursListeBtns::OnSetActive() {
  if (IsModified()) return;
  m_chargement = true;
  m_l = int(m_cle["Bouton Largeur"].Get(70u));
  m_h = int(m_cle["Bouton Hauteur"].Get(40u));
  m_largeur->setText(QString::number(m_l));
  m_hauteur->setText(QString::number(m_h));
  m_fond1->SetCouleur(screen_store::ReadColour(m_cle, "Couleur Fond 1", screen_store::kOrange));
  m_fond2->SetCouleur(screen_store::ReadColour(m_cle, "Couleur Fond 2", screen_store::kCream));
  m_navigation->SetCouleur(screen_store::ReadColour(m_cle, "Couleur Bouton Navigation", screen_store::kOrange));
  if (m_optionsAffichage) {
    m_transparente->setChecked(m_cle["Image Transparente"].GetBool(false));
    m_masquer->setChecked(m_cle["Masquer Texte"].GetBool(false));
    m_afficherCode->setChecked(m_cle["Afficher Code"].Get(0u) != 0);
    m_afficherImage->setChecked(m_cle["Afficher Image"].Get(0u) != 0);
    MajImage();
    if (m_pane == kPaneArticles) m_trier->setChecked(m_cle["Tri Design Article"].Get(0u) != 0);
  }
  Placer();
  ChargerPreview(m_apercu, m_cle, screen_store::LogFont());
  m_chargement = false;
}

bool CParamCouleursListeBtns::LireTaille(bool dire) {
  if (!m_optionTaille) return true;
  EDataExchange dx;
  dx.dialog = this;
  dx.saveAndValidate = true;
  int l = m_l, h = m_h;
  // With `dire`, the framework's exchange and its range message; else the
  // values are only checked.
  if (dire) {
    DDX_Int(dx, IDC_LARGEUR, l);
    if (!dx.failed) DDV_MinMaxInt(dx, l, 1, kLargeurMax);
    if (!dx.failed) DDX_Int(dx, IDC_HAUTEUR, h);
    if (!dx.failed) DDV_MinMaxInt(dx, h, 1, kHauteurMax);
    if (dx.failed) return false;
  } else {
    bool okL = false, okH = false;
    l = m_largeur->text().trimmed().toInt(&okL);
    h = m_hauteur->text().trimmed().toInt(&okH);
    if (!okL || !okH || l < 1 || l > kLargeurMax || h < 1 || h > kHauteurMax) return false;
  }
  m_l = l;
  m_h = h;
  return true;
}

void CParamCouleursListeBtns::OnTaille() {
  if (m_chargement || !LireTaille(true)) return;
  Placer();
  SetModified(true);
}

void CParamCouleursListeBtns::OnApercu() {
  if (!LireTaille(true)) return;
  const screen_store::LogFont police = m_apercu->GetFont();
  CParamBtnDlg editeur(&police, ParentEditeur(this));
  editeur.m_titre = editeur.m_texte = Texte(m_pane);
  editeur.m_largeur = m_l;
  editeur.m_hauteur = m_h;
  editeur.m_skin = 4807;
  editeur.m_couleurTexte = m_apercu->GetTextColor();
  editeur.m_couleurFond = m_apercu->GetFaceColor();
  editeur.m_compact = true;
  if (editeur.exec() != QDialog::Accepted) return;
  SetModified(true);
  ReprendreEditeur(m_apercu, editeur);
}

bool CParamCouleursListeBtns::Valider() { return !IsModified() || LireTaille(true); }

void CParamCouleursListeBtns::OnOK() {
  if (!IsModified() || !LireTaille(false)) return;
  if (m_optionTaille) {
    m_cle["Bouton Largeur"].Set(uint32_t(m_l));
    m_cle["Bouton Hauteur"].Set(uint32_t(m_h));
  }
  m_cle["Couleur Fond 1"].Set(m_fond1->GetCouleur());
  m_cle["Couleur Fond 2"].Set(m_fond2->GetCouleur());
  if (m_optionNavigation) m_cle["Couleur Bouton Navigation"].Set(m_navigation->GetCouleur());
  EcrirePreview(m_apercu, m_cle);
  if (m_optionsAffichage) {
    m_cle["Image Transparente"].Set(uint32_t(m_transparente->isChecked()));
    m_cle["Masquer Texte"].Set(uint32_t(m_masquer->isChecked()));
    m_cle["Afficher Code"].Set(uint32_t(m_afficherCode->isChecked()));
    m_cle["Afficher Image"].Set(uint32_t(m_afficherImage->isChecked()));
    if (m_pane == kPaneArticles) m_cle["Tri Design Article"].Set(uint32_t(m_trier->isChecked()));
  }
  SetModified(false);
}

bool CParamCouleursListeBtns::event(QEvent* event) {
  // The preview blends over what lies under it: taken again after a change.
  if (event->type() == QEvent::Show || event->type() == QEvent::Resize || event->type() == QEvent::PaletteChange)
    m_apercu->ResetBackground();
  return CParamCouleursPropertyPage::event(event);
}

// --- the numeric pad's display preview ------------------------------------------------------

CApercuAfficheur::CApercuAfficheur(QWidget* parent) : QWidget(parent) { setMinimumSize(120, 36); }

void CApercuAfficheur::SetColors(uint32_t cadre, uint32_t fond, uint32_t texte) {
  m_cadre = cadre & 0xFFFFFF;
  m_fond = fond & 0xFFFFFF;
  m_texte = texte & 0xFFFFFF;
  update();
}

void CApercuAfficheur::SetLogFont(const screen_store::LogFont& police) {
  m_police = police;
  update();
}

void CApercuAfficheur::SetTexte(const QString& texte) {
  m_affiche = texte;
  update();
}

void CApercuAfficheur::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), screen_store::ColorFromRef(m_cadre));
  const QRect interieur = rect().adjusted(2, 2, -2, -2);
  painter.fillRect(interieur, screen_store::ColorFromRef(m_fond));
  painter.setPen(screen_store::ColorFromRef(m_texte));
  painter.setFont(screen_store::FontFromLogFont(m_police));
  painter.drawText(interieur.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_affiche);
}

void CApercuAfficheur::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

// --- "Pavé Numérique" -----------------------------------------------------------------------

screen_store::LogFont CParamCouleursPaveNum::PoliceDefaut() {
  screen_store::LogFont police;
  police.height = -13;
  police.weight = 400;
  police.outPrecision = 3;
  police.clipPrecision = 2;
  police.quality = 1;
  police.pitchAndFamily = 0x22;
  std::snprintf(police.faceName, sizeof police.faceName, "%s", "Verdana");
  return police;
}

CParamCouleursPaveNum::CParamCouleursPaveNum(QWidget* parent)
    : CParamCouleursPropertyPage(IDD, ToQString(Chaine("Pavé Numérique")), parent),
      m_cle(screen_store::PaneKey(Texte(kPanePaveNum).GetString())),
      m_afficheur(NommerPage(new CApercuAfficheur(this), IDC_AFFICHEUR)),
      m_fond2(NommerPage(new CCouleurBouton(this), IDC_FOND2)),
      m_fond1(NommerPage(new CCouleurBouton(this), IDC_FOND1)),
      m_fonction(new CHoverButtonEx(this)),
      m_chiffre(new CHoverButtonEx(this)),
      m_fondAfficheur(NommerPage(new CCouleurBouton(this), IDC_AFFICHEUR_FOND)),
      m_cadre(NommerPage(new CCouleurBouton(this), IDC_AFFICHEUR_CADRE)) {
  m_afficheur->SetTexte(QStringLiteral("0.00"));
  m_fonction->Create(ToQString(Chaine("Qté")), false, QRect(0, 0, 70, 45), this, IDC_FONCTION);
  m_chiffre->Create(QStringLiteral("0"), false, QRect(0, 0, 70, 45), this, IDC_CHIFFRE);
  for (CHoverButtonEx* touche : {m_chiffre, m_fonction}) {
    touche->SetHorizontal(true);
    touche->LoadSkin(4803, 400, 50);
    touche->SetButtonSize(70, 45);
    touche->setMinimumSize(70, 45);
  }
  auto* grille = new QGridLayout(this);
  grille->addWidget(LibelleBoutons("Boutons :", this), 0, 0);
  grille->addWidget(m_chiffre, 0, 1);
  grille->addWidget(m_fonction, 0, 2);
  grille->addWidget(LibelleBoutons("Afficheur :", this), 1, 0);
  grille->addWidget(m_cadre, 1, 1);
  grille->addWidget(m_fondAfficheur, 1, 2);
  grille->addWidget(m_afficheur, 2, 1, 1, 2);
  grille->addWidget(LibelleBoutons("Fond :", this), 3, 0);
  grille->addWidget(m_fond1, 3, 1);
  grille->addWidget(m_fond2, 3, 2);
  grille->setRowStretch(4, 1);

  for (CCouleurBouton* b : {m_fond1, m_fond2})
    connect(b, &CCouleurBouton::couleurChoisie, this, [this] { SetModified(true); });
  for (CCouleurBouton* b : {m_cadre, m_fondAfficheur}) {
    connect(b, &CCouleurBouton::couleurChoisie, this, [this] {
      SetModified(true);
      m_afficheur->SetColors(m_cadre->GetCouleur(), m_fondAfficheur->GetCouleur(), m_afficheur->GetTexte());
      m_afficheur->repaint();
    });
  }
  connect(m_chiffre, &QAbstractButton::clicked, this, [this] { OnTouche(m_chiffre); });
  connect(m_fonction, &QAbstractButton::clicked, this, [this] { OnTouche(m_fonction); });
  connect(m_afficheur, &CApercuAfficheur::clicked, this, &CParamCouleursPaveNum::OnAfficheur);
}

void CParamCouleursPaveNum::LireTouche(CHoverButtonEx* apercu, const char* sous) {
  ChargerPreview(apercu, m_cle.SubKey(sous), PoliceDefaut());
}

void CParamCouleursPaveNum::EcrireTouche(const CHoverButtonEx* apercu, const char* sous) {
  EcrirePreview(apercu, m_cle.SubKey(sous));
}

void CParamCouleursPaveNum::OnSetActive() {
  if (IsModified()) return;
  m_chargement = true;
  m_fond1->SetCouleur(screen_store::ReadColour(m_cle, "Couleur Fond 1", screen_store::kOrange));
  m_fond2->SetCouleur(screen_store::ReadColour(m_cle, "Couleur Fond 2", screen_store::kCream));
  m_cadre->SetCouleur(screen_store::ReadColour(m_cle, "Couleur Afficheur Cadre", 0x1F61E9));
  m_fondAfficheur->SetCouleur(screen_store::ReadColour(m_cle, "Couleur Afficheur Fond", 0x3EA7F7));
  LireTouche(m_fonction, "Fonctions");
  LireTouche(m_chiffre, "Chiffres");
  const ERegKey afficheur = m_cle.SubKey("Afficheur");
  screen_store::LogFont police = PoliceDefaut();
  // No font stored, or one without a face: the system's own.
  if (!screen_store::ReadFont(afficheur, "Bouton Police", police) || police.faceName[0] == 0)
    police = screen_store::LogFontFromFont(QApplication::font());
  m_afficheur->SetLogFont(police);
  m_afficheur->SetColors(screen_store::ReadColour(afficheur, "Couleur Afficheur Cadre", 0x1F61E9),
                         screen_store::ReadColour(afficheur, "Couleur Afficheur Fond", 0x3EA7F7),
                         screen_store::ReadColour(afficheur, "Bouton Couleur Police", 0x80));
  m_afficheur->SetTexte(QStringLiteral("123.45"));
  m_chargement = false;
}

void CParamCouleursPaveNum::OnTouche(CHoverButtonEx* apercu) {
  const screen_store::LogFont police = apercu->GetFont();
  CParamBtnDlg editeur(&police, this);
  editeur.m_titre = editeur.m_texte = Texte(kPanePaveNum);
  editeur.m_couleurTexte = apercu->GetTextColor();
  editeur.m_couleurFond = apercu->GetFaceColor();
  editeur.m_compact = true;
  editeur.m_masquerTaille = true;
  if (editeur.exec() != QDialog::Accepted) return;
  SetModified(true);
  ReprendreEditeur(apercu, editeur);
}

void CParamCouleursPaveNum::OnAfficheur() {
  const screen_store::LogFont police = m_afficheur->GetLogFont();
  CParamBtnDlg editeur(&police, this);
  editeur.m_titre = Texte(kPanePaveNum);
  editeur.m_texte = "123.45";
  editeur.m_couleurTexte = m_afficheur->GetTexte();
  editeur.m_couleurFond = m_afficheur->GetFond();
  editeur.m_compact = editeur.m_sansLien = true;
  editeur.m_masquerTaille = true;
  if (editeur.exec() != QDialog::Accepted) return;
  SetModified(true);
  m_afficheur->SetLogFont(editeur.m_police);
  m_afficheur->SetColors(m_cadre->GetCouleur(), m_fondAfficheur->GetCouleur(), editeur.m_couleurTexte);
  m_afficheur->repaint();
}

void CParamCouleursPaveNum::OnOK() {
  if (!IsModified()) return;
  m_cle["Couleur Fond 1"].Set(m_fond1->GetCouleur());
  m_cle["Couleur Fond 2"].Set(m_fond2->GetCouleur());
  m_cle["Couleur Afficheur Cadre"].Set(m_cadre->GetCouleur());
  m_cle["Couleur Afficheur Fond"].Set(m_fondAfficheur->GetCouleur());
  EcrireTouche(m_chiffre, "Chiffres");
  EcrireTouche(m_fonction, "Fonctions");
  const ERegKey afficheur = m_cle.SubKey("Afficheur");
  afficheur["Couleur Afficheur Cadre"].Set(m_afficheur->GetCadre());
  afficheur["Couleur Afficheur Fond"].Set(m_afficheur->GetFond());
  afficheur["Bouton Couleur Police"].Set(m_afficheur->GetTexte());
  screen_store::WriteFont(afficheur, "Bouton Police", m_afficheur->GetLogFont());
  SetModified(false);
}

bool CParamCouleursPaveNum::event(QEvent* event) {
  if (event->type() == QEvent::Show || event->type() == QEvent::Resize || event->type() == QEvent::PaletteChange)
    m_chiffre->ResetBackground();
  return CParamCouleursPropertyPage::event(event);
}

// --- "Ticket" ---------------------------------------------------------------------------------

const CParamCouleursTicket::SCouleur CParamCouleursTicket::kCouleurs[6] = {
    {"Couleur Bouton Navigation", IDC_NAVIGATION, 0x53A8F4}, {"Couleur ligne", IDC_LIGNE, 0x0986E6},
    {"Couleur Fond 1", IDC_FOND1, 0x53A8F4},                 {"Couleur Fond 2", IDC_FOND2, 0xC4F3F8},
    {"Couleur En-tête 1", IDC_ENTETE1, 0x53A8F4},            {"Couleur En-tête 2", IDC_ENTETE2, 0xC4F3F8},
};

CParamCouleursTicket::CParamCouleursTicket(QWidget* parent)
    : CParamCouleursPropertyPage(IDD, QStringLiteral("Ticket"), parent), m_cle(screen_store::PaneKey(Texte(6527).GetString())) {
  for (int i = 0; i < 6; ++i) {
    m_pickers[i] = NommerPage(new CCouleurBouton(this), kCouleurs[i].id);
    connect(m_pickers[i], &CCouleurBouton::couleurChoisie, this, [this] { SetModified(true); });
  }
  auto* grille = new QGridLayout(this);
  grille->addWidget(LibelleBoutons("En-tête :", this), 0, 0);
  grille->addWidget(GetCouleur(IDC_ENTETE1), 0, 1);
  grille->addWidget(GetCouleur(IDC_ENTETE2), 0, 2);
  grille->addWidget(LibelleBoutons("Fond :", this), 1, 0);
  grille->addWidget(GetCouleur(IDC_FOND1), 1, 1);
  grille->addWidget(GetCouleur(IDC_FOND2), 1, 2);
  grille->addWidget(LibelleBoutons("Ligne :", this), 2, 0);
  grille->addWidget(GetCouleur(IDC_LIGNE), 2, 2);
  grille->addWidget(LibelleBoutons("Boutons de navigation :", this), 3, 0);
  grille->addWidget(GetCouleur(IDC_NAVIGATION), 3, 2);
  grille->setRowStretch(4, 1);
  grille->setColumnStretch(3, 1);
}

CCouleurBouton* CParamCouleursTicket::GetCouleur(int id) const {
  for (int i = 0; i < 6; ++i)
    if (kCouleurs[i].id == id) return m_pickers[i];
  return nullptr;
}

void CParamCouleursTicket::OnSetActive() {
  if (IsModified()) return;
  for (int i = 0; i < 6; ++i) m_pickers[i]->SetCouleur(screen_store::ReadColour(m_cle, kCouleurs[i].valeur, kCouleurs[i].defaut));
}

void CParamCouleursTicket::OnOK() {
  if (!IsModified()) return;
  ERegBatch lot;
  for (int i = 0; i < 6; ++i) m_cle[kCouleurs[i].valeur].Set(m_pickers[i]->GetCouleur());
  lot.Close();
  SetModified(false);
}
