#include "management/recordviews/CArtInfos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "base/EResources.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CRaccourcis.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/CArtImage.h"
#include "management/referenceviews/CArtTexteRiche.h"
#include "management/referenceviews/RecordPageControls.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "management/recordviews/CArticleFiche.h"
#include "ui/controls/CAssignKeyDlg.h"
#include "ui/controls/GControls.h"

namespace {
namespace AArtInfos = dict::Article;

Chaine TextArtInfos(unsigned id) { return Chaine(id, FindResourceModule("recordviews")); }

Chaine Lien(const uint8_t* record) { return Chaine(reinterpret_cast<const char*>(record + AArtInfos::Lien.offset), AArtInfos::Lien.width, true); }
}  // namespace

// --- notes, picture and link -----------------------------------------------------

CArtInfos::CArtInfos(CArticleFiche& fiche, QWidget* parent) : GResizablePage(IDD, parent), m_fiche(fiche) {
  setWindowTitle(ToQString("Infos. / Image"));
  auto* layout = new QGridLayout(this);
  m_texte = new CArtTexteRiche(fiche.SourceTexte(CArticleFiche::texteMemo), this);
  layout->addWidget(m_texte, 0, 0);
  m_image = new CArtImage(fiche.SourceImage(CImages::imageArticle), this);
  layout->addWidget(m_image, 0, 1);
  auto* lien = new QHBoxLayout;
  m_lien = new GFileNameEdit(IDC_LIEN, this);
  lien->addWidget(m_lien, 1);
  m_ouvrir = new QPushButton(ToQString("Accéder au document"), this);
  m_ouvrir->setObjectName(QStringLiteral("ctl%1").arg(IDC_OUVRIR));
  m_ouvrir->setFlat(true);
  lien->addWidget(m_ouvrir);
  layout->addLayout(lien, 1, 0, 1, 2);
  layout->setColumnStretch(0, 2);
  layout->setColumnStretch(1, 1);
  connect(m_lien, &QLineEdit::textChanged, this, [this] { OnLienChange(); });
  connect(m_ouvrir, &QPushButton::clicked, this, [this] { OnOuvrir(); });
}

void CArtInfos::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  OnSetActive();
}

void CArtInfos::OnSetActive() {
  if (!m_fiche.GetFlag(CArticleFiche::flagMemoCharge)) m_texte->Charger();
  m_image->Refresh();
  m_fiche.SetFlag(CArticleFiche::flagMemoCharge);
  m_chargement = true;
  m_lien->setText(ToQString(Lien(m_fiche.Record())));
  m_chargement = false;
  m_ouvrir->setVisible(!m_lien->text().isEmpty());
}

void CArtInfos::OnLienChange() {
  if (m_chargement) return;
  Chaine texte = FromQString(m_lien->text());
  if (texte.GetLength() > kLienMax) {
    Chaine message;
    message.Format(TextArtInfos(kLienTropLong).GetString(), texte.GetLength(), kLienMax);
    EAppServices::ShowTaskMessage(this, message, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
    texte = texte.Left(kLienMax);
    m_chargement = true;
    m_lien->setText(ToQString(texte));
    m_chargement = false;
  }
  uint8_t* r = m_fiche.Record();
  if (texte != Lien(r)) {
    RecordPutText(r, AArtInfos::Lien.offset, AArtInfos::Lien.width, texte.GetString());
    ForwardModified(IDC_LIEN, 0);
  }
  m_ouvrir->setVisible(!texte.IsEmpty());
}

void CArtInfos::OnOuvrir() {
  QString cible = ToQString(Lien(m_fiche.Record())).trimmed();
  if (cible.startsWith(u"www", Qt::CaseInsensitive)) cible.prepend(u"http://");
  OuvrirLienExterne(FromQString(cible), this);
}

// --- long description ----------------------------------------------------------

CArtDesc::CArtDesc(CArticleFiche& fiche, QWidget* parent) : GResizablePage(IDD, parent), m_fiche(fiche) {
  setWindowTitle(ToQString("Description longue"));
  auto* layout = new QVBoxLayout(this);
  m_texte = new CArtTexteRiche(fiche.SourceTexte(CArticleFiche::texteDescription), this);
  layout->addWidget(m_texte);
}

void CArtDesc::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  OnSetActive();
}

void CArtDesc::OnSetActive() {
  if (!m_fiche.GetFlag(CArticleFiche::flagDescriptionChargee)) m_texte->Charger();
  m_fiche.SetFlag(CArticleFiche::flagDescriptionChargee);
}

// --- thumbnail and shortcut --------------------------------------------------------

CArtVignette::CArtVignette(CArticleFiche& fiche, QWidget* parent) : GResizablePage(IDD, parent), m_fiche(fiche) {
  setWindowTitle(ToQString("Vignette, Raccourci Clavier et Fidélité"));
  auto* layout = new QGridLayout(this);
  m_image = new CArtImage(fiche.SourceImage(CImages::imageArticleVignette), this);
  layout->addWidget(m_image, 0, 0, 1, 3);
  layout->addWidget(new QLabel(ToQString("Raccourci clavier :"), this), 1, 0);
  m_raccourci = new QLabel(this);
  m_raccourci->setObjectName(QStringLiteral("ctl%1").arg(IDC_RACCOURCI));
  layout->addWidget(m_raccourci, 1, 1);
  auto* nouveau = new QPushButton(ToQString("&Nouveau"), this);
  nouveau->setObjectName(QStringLiteral("ctl%1").arg(IDC_NOUVEAU));
  m_supprimer = new QPushButton(ToQString("S&upprimer"), this);
  m_supprimer->setObjectName(QStringLiteral("ctl%1").arg(IDC_SUPPRIMER));
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(nouveau);
  boutons->addWidget(m_supprimer);
  layout->addLayout(boutons, 1, 2);
  connect(nouveau, &QPushButton::clicked, this, [this] { OnNouveau(); });
  connect(m_supprimer, &QPushButton::clicked, this, [this] { SetRaccourci(0); });
  m_exclure = new RecordCheck(this, [this] { return m_fiche.Record(); }, AArtInfos::OptionFamille1.offset, IDC_EXCLURE,
                              "Exclure de la fidélité");
  m_exclure->OnChange([this] { ShowFidelite(); });
  layout->addWidget(m_exclure->Box(), 2, 0, 1, 3);
  m_points = new EEdit(IDC_POINTS, this);
  m_points->Bind(FieldDesc(AArtInfos::ValeurFamille));
  auto* points = new QLabel(ToQString("N&ombre de points :"), this);
  points->setBuddy(m_points);
  layout->addWidget(points, 3, 0);
  layout->addWidget(m_points, 3, 1);
  layout->setRowStretch(4, 1);
  // The register shows the loyalty settings without editing them.
  if (CArticleFiche::IsCaisse()) {
    m_exclure->Box()->setEnabled(false);
    m_points->setReadOnly(true);
  }
}

void CArtVignette::ShowFidelite() {
  m_exclure->Show();
  m_points->UpdateFromRecord();
  m_points->setEnabled(!m_fiche.Record()[AArtInfos::OptionFamille1.offset]);
}

void CArtVignette::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  OnSetActive();
}

void CArtVignette::OnSetActive() {
  m_image->Refresh();
  ShowRaccourci();
  ShowFidelite();
  m_fiche.SetFlag(CArticleFiche::flagVignetteVue);
}

void CArtVignette::ShowRaccourci() {
  const int32_t key = m_fiche.GetRaccourci();
  m_raccourci->setText(ToQString(CRaccourcis::GetNomCle(key)));
  m_supprimer->setEnabled(key != 0);
}

void CArtVignette::OnNouveau() {
  CAssignKeyDlg dialog(0, Chaine(reinterpret_cast<const char*>(m_fiche.Record() + AArtInfos::CodeArt.offset)), this);
  dialog.m_hotKey = m_fiche.GetRaccourci();
  if (dialog.exec() != QDialog::Accepted) return;
  SetRaccourci(dialog.m_hotKey);
}

void CArtVignette::SetRaccourci(int32_t key) {
  m_fiche.SetRaccourci(key);
  ShowRaccourci();
  ForwardModified(IDC_RACCOURCI, 0);
}
