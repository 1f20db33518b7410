#include "register/settings/screen/CParamBtnDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/EAppServices.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "register/settings/screen/CCouleurBouton.h"
#include "register/ticket/dialogs/OutilsDialogues.h"
#include "register/touch/CHoverButtonEx.h"

namespace {

// The sizes offered, in points.
constexpr int kTaillesPoints[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The dialog's width and the gap between its groups, in dialog units.
constexpr int kLargeurDlg = 317;
constexpr int kEcartDlu = 5;

template <class W>
W* Nommer(W* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

// The points of a stored height (pixels at 96 dpi); 9 for none.
int PointsDeHauteur(int32_t hauteur) {
  if (hauteur == 0) return 9;
  return std::max(1, int(std::lround(std::abs(hauteur) * 72.0 / 96.0)));
}

}  // namespace

CParamBtnDlg::CParamBtnDlg(const screen_store::LogFont* police, QWidget* parent) : CCaisseDialog(IDD, parent) {
  if (police) m_police = *police;
  setWindowTitle(QStringLiteral("Paramétrage du bouton"));
  const auto Dlu = [](int x, int y, int w, int h) { return CCaisseDialog::Dlu(x, y, w, h); };

  // The font part.
  Nommer(new QLabel(QStringLiteral("&Police :"), this), IDC_LIB_FACE)->setGeometry(Dlu(7, 5, 130, 9));
  m_face = Nommer(new QFontComboBox(this), IDC_FACE);
  m_face->setGeometry(Dlu(7, 15, 130, 14));
  Nommer(new QLabel(QStringLiteral("St&yle :"), this), IDC_LIB_STYLE)->setGeometry(Dlu(145, 5, 75, 9));
  m_style = Nommer(new QListWidget(this), IDC_STYLE);
  m_style->setGeometry(Dlu(145, 15, 75, 60));
  for (const char* s : {"Normal", "Italique", "Gras", "Gras italique"}) m_style->addItem(ToQString(Chaine(s)));
  m_libTaille = Nommer(new QLabel(QStringLiteral("&Taille :"), this), IDC_LIB_TAILLE);
  m_libTaille->setGeometry(Dlu(228, 5, 45, 9));
  m_taille = Nommer(new QListWidget(this), IDC_TAILLE);
  m_taille->setGeometry(Dlu(228, 15, 45, 60));
  m_barre = Nommer(new QCheckBox(QStringLiteral("&Barré"), this), IDC_BARRE);
  m_barre->setGeometry(Dlu(7, 35, 70, 12));
  m_souligne = Nommer(new QCheckBox(QStringLiteral("&Souligné"), this), IDC_SOULIGNE);
  m_souligne->setGeometry(Dlu(7, 49, 70, 12));
  (new QLabel(QStringLiteral("&Couleur :"), this))->setGeometry(Dlu(80, 37, 40, 9));
  m_couleur = Nommer(new CCouleurBouton(this), IDC_COULEUR);
  m_couleur->setGeometry(Dlu(80, 48, 55, 14));
  Nommer(new QGroupBox(QStringLiteral("Exemple"), this), IDC_EXEMPLE)->setGeometry(Dlu(7, 80, 303, 50));
  m_exemple = Nommer(new QLabel(QStringLiteral("AaBbYyZz"), this), IDC_TEXTE_EXEMPLE);
  m_exemple->setAlignment(Qt::AlignCenter);
  m_exemple->setGeometry(Dlu(14, 92, 289, 32));

  // The link group, the preview and the picture group; placed by Disposer.
  m_groupeLien = Nommer(new QGroupBox(this), IDC_GROUPE_LIEN);
  m_libLien = Nommer(new QLabel(QStringLiteral("Famille d'articles :"), this), IDC_LIB_LIEN);
  m_comboLien = Nommer(new QComboBox(this), IDC_LIEN);
  m_apercu = new CHoverButtonEx(this);
  m_apercu->Create(QString(), false, Dlu(14, 92, 50, 25), this, IDC_APERCU);
  m_legende = Nommer(new QPushButton(this), IDC_LEGENDE);
  m_legende->setFlat(true);
  m_legende->hide();
  m_groupeImg = Nommer(new QGroupBox(QStringLiteral("Image"), this), IDC_GROUPE_IMAGE);
  m_aucune = Nommer(new QRadioButton(QStringLiteral("&Aucune image"), m_groupeImg), IDC_AUCUNE_IMAGE);
  m_defaut = Nommer(new QRadioButton(QStringLiteral("Image par &défaut"), m_groupeImg), IDC_IMAGE_DEFAUT);
  m_suivante = Nommer(new QRadioButton(QStringLiteral("Image suivante :"), m_groupeImg), IDC_IMAGE_SUIVANTE);
  m_fichier = Nommer(new QLineEdit(m_groupeImg), IDC_FICHIER);
  m_parcourir = Nommer(new QPushButton(QStringLiteral("..."), m_groupeImg), IDC_PARCOURIR);
  m_masquer = Nommer(new QCheckBox(QStringLiteral("&Masquer le texte"), m_groupeImg), IDC_MASQUER_TEXTE);
  m_boutonsBas = {dialogues_vente::Bouton(this, QStringLiteral("OK"), 1, Dlu(180, 0, 60, 20)),
                  dialogues_vente::Bouton(this, QStringLiteral("Annuler"), 2, Dlu(248, 0, 60, 20))};

  connect(m_apercu, &QAbstractButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(screen_store::ColorFromRef(m_apercu->GetFaceColor()), this);
    if (c.isValid()) ChoisirCouleurFond(screen_store::RefFromColor(c));
  });
  connect(m_legende, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(screen_store::ColorFromRef(m_apercu->GetFaceColor()), this);
    if (c.isValid()) ChoisirCouleurFond(screen_store::RefFromColor(c));
  });
  for (QRadioButton* radio : {m_aucune, m_defaut, m_suivante}) connect(radio, &QRadioButton::toggled, this, &CParamBtnDlg::MajImage);
  connect(m_parcourir, &QPushButton::clicked, this, &CParamBtnDlg::Parcourir);
  connect(m_face, &QFontComboBox::currentFontChanged, this, [this] {
    m_faceChoisie = true;
    MajApercu();
  });
  connect(m_style, &QListWidget::currentRowChanged, this, &CParamBtnDlg::MajApercu);
  connect(m_taille, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row != m_tailleInitiale) m_tailleChoisie = true;
    MajApercu();
  });
  for (QCheckBox* c : {m_barre, m_souligne}) connect(c, &QCheckBox::toggled, this, &CParamBtnDlg::MajApercu);
  connect(m_couleur, &CCouleurBouton::couleurChoisie, this, &CParamBtnDlg::MajApercu);
  connect(m_comboLien, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index < 0 || !m_lien.table) return;
    m_apercu->setText(m_comboLien->itemText(index));
  });
}

CParamBtnDlg::~CParamBtnDlg() = default;

void CParamBtnDlg::ApplyButtonTheme() {
  for (CHoverButtonEx* bouton : findChildren<CHoverButtonEx*>())
    if (bouton != m_apercu) ThemeButton(bouton, true);
}

void CParamBtnDlg::ChoisirCouleurFond(uint32_t couleur) {
  m_apercu->SetFaceColor(couleur & 0xFFFFFF);
  MajApercu();
}

Chaine CParamBtnDlg::ChampRecord(const void* record, int offset, int taille) {
  if (!record || offset < 0 || taille <= 0) return Chaine();
  const char* debut = static_cast<const char*>(record) + offset;
  const void* zero = std::memchr(debut, 0, size_t(taille));
  const size_t n = zero ? size_t(static_cast<const char*>(zero) - debut) : size_t(taille);
  return Chaine(std::string(debut, n).c_str());
}

bool CParamBtnDlg::ImageValide(const Chaine& path) {
  const QString chemin = ToQString(path);
  const QFileInfo info(chemin);
  if (!info.isFile() || info.size() > kImageOctetsMax) return false;
  QImageReader lecteur(chemin);
  lecteur.setAllocationLimit(int(kImageOctetsMax >> 20) * 4);
  const QSize taille = lecteur.size();
  if (!taille.isValid() || taille.width() > kImageCoteMax || taille.height() > kImageCoteMax) return false;
  return !lecteur.read().isNull();
}

bool CParamBtnDlg::OnInitDialog() {
  m_initiale = m_police;
  setWindowTitle(ToQString(m_titre));

  // The font part takes the initial font.
  const QFont police = screen_store::FontFromLogFont(m_initiale);
  m_face->setCurrentFont(police);
  const bool gras = m_initiale.weight >= 600, italique = m_initiale.italic != 0;
  m_style->setCurrentRow((gras ? 2 : 0) + (italique ? 1 : 0));
  const int points = PointsDeHauteur(m_initiale.height);
  std::vector<int> tailles(std::begin(kTaillesPoints), std::end(kTaillesPoints));
  if (std::find(tailles.begin(), tailles.end(), points) == tailles.end()) {
    tailles.push_back(points);
    std::sort(tailles.begin(), tailles.end());
  }
  m_taille->clear();
  for (int p : tailles) m_taille->addItem(QString::number(p));
  const int ligne = int(std::find(tailles.begin(), tailles.end(), points) - tailles.begin());
  m_tailleInitiale = ligne;
  m_taille->setCurrentRow(ligne);
  m_barre->setChecked(m_initiale.strikeOut != 0);
  m_souligne->setChecked(m_initiale.underline != 0);
  m_couleur->SetCouleur(m_couleurTexte);
  m_tailleChoisie = m_faceChoisie = false;

  // The preview.
  m_apercu->SetHorizontal(true);
  m_apercu->LoadSkin(m_skin, m_skinLargeur, m_skinHauteur);
  m_apercu->SetFaceColor(m_couleurFond, false);
  m_apercu->SetTextColor(m_couleurTexte, false);
  m_apercu->SetFont(m_initiale, false);
  m_apercu->setText(ToQString(m_texte));

  RemplirLien();

  // The picture group.
  if (m_groupeImage) {
    m_fichier->setText(QString());
    if (!m_imageAffichee) {
      m_aucune->setChecked(true);
    } else if (!m_fichierImage.IsEmpty() && QFileInfo(ToQString(m_fichierImage)).isFile()) {
      m_suivante->setChecked(true);
      m_fichier->setText(ToQString(m_fichierImage));
    } else {
      m_defaut->setChecked(true);
    }
    m_masquer->setChecked(m_texteMasque);
    MajImage();
  } else {
    for (QWidget* w : std::initializer_list<QWidget*>{m_groupeImg, m_aucune, m_defaut, m_suivante, m_fichier, m_parcourir, m_masquer}) {
      w->setEnabled(false);
    }
    m_groupeImg->hide();
  }
  if (m_masquerTaille) {
    m_libTaille->hide();
    m_taille->hide();
  }
  Disposer();
  if (m_apercuLegende) {
    // The caption in place of the button, the same size.
    m_legende->setGeometry(QRect(m_apercu->pos(), m_apercu->GetButtonSize()));
    m_legende->setText(ToQString(m_texte));
    m_legende->show();
    m_apercu->hide();
  }
  const bool resultat = CCaisseDialog::OnInitDialog();
  MajApercu();
  return resultat;
}

void CParamBtnDlg::RemplirLien() {
  m_comboLien->blockSignals(true);
  m_comboLien->clear();
  if (m_lien.table && m_lien.tailleCode > 0) {
    EDataTable& table = *m_lien.table;
    int choisi = -1;
    Chaine texteChoisi;
    long position = table.GetFirst(0);
    for (int n = 0; position >= 0 && n < kLienMax; ++n, position = table.GetNext()) {
      const Chaine code = ChampRecord(table.GetBuffer(), m_lien.champCode, m_lien.tailleCode);
      const Chaine texte = m_lien.champTexte >= 0 ? ChampRecord(table.GetBuffer(), m_lien.champTexte, m_lien.tailleTexte) : code;
      m_comboLien->addItem(ToQString(texte.IsEmpty() ? code : texte), ToQString(code));
      if (choisi < 0 && !m_codeLien.IsEmpty() && code == m_codeLien) {
        choisi = m_comboLien->count() - 1;
        texteChoisi = texte.IsEmpty() ? code : texte;
      }
    }
    m_comboLien->setCurrentIndex(choisi);
    if (m_texte.IsEmpty() && choisi >= 0) m_apercu->setText(ToQString(texteChoisi));
  } else if (!m_texte.IsEmpty()) {
    m_comboLien->addItem(ToQString(m_texte));
    m_comboLien->setEnabled(false);
  }
  m_comboLien->blockSignals(false);
}

void CParamBtnDlg::Disposer() {
  const auto Dlu = [](int x, int y, int w, int h) { return CCaisseDialog::Dlu(x, y, w, h); };
  const int ecart = Dlu(0, 0, 0, kEcartDlu).height();
  QRect exemple = Dlu(7, 80, 303, 50);
  int bas = exemple.bottom() + 1;  // the bottom of what is shown so far
  const QSize apercu(std::max(1, m_largeur), std::max(1, m_hauteur));

  if (m_sansLien) {
    // No link group: the preview stays in the sample, the dialog without
    // the group's height.
    m_groupeLien->hide();
    m_libLien->hide();
    m_comboLien->hide();
    const QSize taille = apercu.boundedTo(QSize(exemple.width() - 16, exemple.height() - 20));
    m_apercu->move(exemple.left() + 8, exemple.top() + 16);
    m_apercu->SetButtonSize(taille.width(), taille.height());
    m_exemple->hide();
  } else {
    QRect groupe = Dlu(7, 135, 303, 34);
    groupe.moveTop(bas + ecart);
    const QRect combo(groupe.left() + Dlu(0, 0, 110, 0).width(), groupe.top() + Dlu(0, 0, 0, 11).height(),
                      Dlu(0, 0, 185, 0).width(), Dlu(0, 0, 0, 14).height());
    if (m_compact) {
      // The preview up in the place of the combo; the group holds it.
      m_libLien->hide();
      m_comboLien->hide();
      m_apercu->move(groupe.left() + 8, combo.top());
      groupe.setHeight(std::max(groupe.height(), combo.top() - groupe.top() + apercu.height() + 8));
    } else {
      m_libLien->setText(ToQString(m_titre) + QStringLiteral(" :"));
      m_libLien->setGeometry(groupe.left() + 8, combo.top() + 2, combo.left() - groupe.left() - 12, combo.height() - 2);
      m_comboLien->setGeometry(combo);
      m_apercu->move(groupe.left() + 8, combo.bottom() + 6);
      groupe.setHeight(groupe.height() + apercu.height());
    }
    m_apercu->SetButtonSize(apercu.width(), apercu.height());
    m_groupeLien->setGeometry(groupe);
    m_groupeLien->lower();
    bas = groupe.bottom() + 1;
  }

  if (m_groupeImage) {
    QRect groupe(exemple.left(), bas + ecart, exemple.width(), Dlu(0, 0, 0, 66).height());
    m_groupeImg->setGeometry(groupe);
    const int l = Dlu(0, 0, 0, 13).height(), x = 8;
    m_aucune->setGeometry(x, l, 160, l);
    m_defaut->setGeometry(x, 2 * l, 160, l);
    m_suivante->setGeometry(x, 3 * l, 140, l);
    m_fichier->setGeometry(x + 145, 3 * l - 2, groupe.width() - x - 190, l + 2);
    m_parcourir->setGeometry(groupe.width() - 40, 3 * l - 2, 30, l + 2);
    m_masquer->setGeometry(x, 4 * l + 2, 200, l);
    bas = groupe.bottom() + 1;
  }

  const QRect ok = Dlu(180, 0, 60, 20);
  for (QWidget* bouton : m_boutonsBas) bouton->move(bouton->x(), bas + ecart);
  resize(CCaisseDialog::DluSize(kLargeurDlg, 0).width(), bas + ecart + ok.height() + ecart + kFrame);
}

void CParamBtnDlg::MajImage() {
  const bool suivante = m_suivante->isChecked();
  m_fichier->setEnabled(m_groupeImage && suivante);
  m_parcourir->setEnabled(m_groupeImage && suivante);
  m_masquer->setEnabled(m_groupeImage && !m_aucune->isChecked());
}

screen_store::LogFont CParamBtnDlg::PoliceChoisie() const {
  screen_store::LogFont f = m_initiale;
  // The face as stored until the user picks another (the list may show a
  // substitute for it).
  const QString famille = m_face->currentFont().family();
  if (m_faceChoisie && famille != screen_store::FontFromLogFont(m_initiale).family()) {
    std::memset(f.faceName, 0, sizeof f.faceName);
    const QByteArray nom = famille.toLatin1().left(int(sizeof f.faceName) - 1);
    std::memcpy(f.faceName, nom.constData(), size_t(nom.size()));
  }
  const int style = std::max(0, m_style->currentRow());
  const bool gras = style >= 2;
  if (gras != (m_initiale.weight >= 600)) f.weight = gras ? 700 : 400;
  f.italic = (style % 2) != 0;
  f.underline = m_souligne->isChecked();
  f.strikeOut = m_barre->isChecked();
  if (!m_masquerTaille && m_tailleChoisie && m_taille->currentItem()) {
    const int points = m_taille->currentItem()->text().toInt();
    if (points > 0) f.height = -int(std::lround(points * 96.0 / 72.0));
  }
  return f;
}

void CParamBtnDlg::MajApercu() {
  if (!m_apercu) return;
  m_apercu->SetFont(PoliceChoisie(), false);
  m_exemple->setFont(screen_store::FontFromLogFont(PoliceChoisie()));
  QPalette palette = m_exemple->palette();
  palette.setColor(QPalette::WindowText, screen_store::ColorFromRef(m_couleur->GetCouleur()));
  m_exemple->setPalette(palette);
  m_apercu->SetTextColor(m_couleur->GetCouleur());
  if (m_apercuLegende) {
    const uint32_t fond = m_apercu->GetFaceColor();
    m_legende->setFont(screen_store::FontFromLogFont(PoliceChoisie()));
    m_legende->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; }")
                                 .arg(screen_store::ColorFromRef(fond).name(),
                                      screen_store::ColorFromRef(m_couleur->GetCouleur()).name(),
                                      screen_store::ColorFromRef(screen_store::BorderColour(fond)).name()));
  }
}

void CParamBtnDlg::Parcourir() {
  QString dossier;
  const QFileInfo actuel(m_fichier->text());
  if (!m_fichier->text().isEmpty()) dossier = actuel.absolutePath();
  const QString choisi = QFileDialog::getOpenFileName(
      this, QStringLiteral("Image"), dossier,
      QStringLiteral("Fichier bitmap (*.bmp);;Images (*.bmp *.png *.jpg *.jpeg *.gif);;Tous les fichiers (*)"));
  if (choisi.isEmpty()) return;
  if (!ImageValide(FromQString(choisi))) {
    EAppServices::ShowTaskMessage(this, FromQString(QStringLiteral("Le fichier %1 n'est pas une image lisible.").arg(choisi)),
                                  EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
    return;
  }
  m_fichier->setText(choisi);
}

void CParamBtnDlg::OnOK() {
  const bool suivante = m_groupeImage && m_suivante->isChecked();
  const Chaine fichier = suivante ? FromQString(m_fichier->text().trimmed()) : Chaine();
  if (!fichier.IsEmpty() && !ImageValide(fichier)) {
    EAppServices::ShowTaskMessage(this, FromQString(QStringLiteral("Le fichier %1 n'est pas une image lisible.").arg(ToQString(fichier))),
                                  EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
    return;
  }
  if (m_groupeImage) {
    m_imageAffichee = !m_aucune->isChecked();
    m_texteMasque = m_masquer->isChecked();
    m_fichierImage = fichier;
  }
  m_police = PoliceChoisie();
  m_couleurTexte = m_couleur->GetCouleur();
  m_couleurFond = m_apercu->GetFaceColor();
  m_texte = FromQString(m_apercu->text());
  if (m_lien.table && m_comboLien->currentIndex() >= 0) m_codeLien = FromQString(m_comboLien->currentData().toString());
  CCaisseDialog::OnOK();
}
