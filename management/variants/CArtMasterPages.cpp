#include "management/variants/CArtMasterPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/pictures/CImages.h"
#include "dict/ArtMaster.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/CArtImage.h"
#include "management/referenceviews/CArtTexteRiche.h"
#include "management/variants/CArtMasterFiche.h"

using M = MarquesArtMaster;

namespace {
// The settings key of the generic article window.
constexpr const char* kCleReglagesGenerique = "Fiche Articles Collectifs";

QLabel* TitrePageGenerique(const char* texte, QWidget* parent) {
  auto* label = new QLabel(ToQString(texte), parent);
  label->setWordWrap(true);
  return label;
}
}  // namespace

// --- "Statistiques" -----------------------------------------------------------------

CArtMasterStat::CArtMasterStat(QWidget* parent)
    : GResizablePage(IDD, parent), m_affichage(new QComboBox(this)), m_k(new QCheckBox(ToQString("&K"), this)),
      m_onglets(new QTabBar(this)) {
  setWindowTitle(ToQString("Statistiques"));
  auto* layout = new QGridLayout(this);
  m_onglets->setObjectName(QStringLiteral("ctl%1").arg(IDC_ONGLETS));
  m_onglets->addTab(ToQString(Texte(kTous)));
  for (int i = 1; i < CDepot::GetNbCache(); ++i) m_onglets->addTab(ToQString(CDepot::GetCacheNom(i)));
  m_onglets->setVisible(CArtMasterFiche::NbDepots() >= 2);
  layout->addWidget(m_onglets, 0, 0, 1, 3);
  m_affichage->setObjectName(QStringLiteral("ctl%1").arg(IDC_AFFICHAGE));
  for (unsigned id : {kStockQte, kStockVal, kCAMarges}) m_affichage->addItem(ToQString(Texte(id)));
  m_affichage->setCurrentIndex(0);
  auto* label = new QLabel(ToQString("&Affichage :"), this);
  label->setBuddy(m_affichage);
  layout->addWidget(label, 1, 0);
  layout->addWidget(m_affichage, 1, 1);
  m_k->setObjectName(QStringLiteral("ctl%1").arg(IDC_K));
  m_k->setChecked(ERegKey(Chaine(kCleReglagesGenerique))[Texte(kStatsEnK)].Get(0u) != 0);
  layout->addWidget(m_k, 1, 2);
  layout->setRowStretch(2, 1);
  layout->setColumnStretch(1, 1);
}

CArtMasterStat::~CArtMasterStat() {
  ERegKey(Chaine(kCleReglagesGenerique))[Texte(kStatsEnK)].Set(m_k->isChecked() ? 1u : 0u);
}

// --- "Description longue" -----------------------------------------------------------

CArtMasterDesc::CArtMasterDesc(CArtMasterFiche& fiche, QWidget* parent)
    : GResizablePage(IDD, parent),
      m_fiche(fiche),
      m_texte(new CArtTexteRiche(fiche.SourceTexte(IVueArtMaster::texteDescription), this)) {
  setWindowTitle(ToQString("Description longue"));
  auto* layout = new QVBoxLayout(this);
  QLabel* titre = TitrePageGenerique("Description longue de l'article collectif", this);
  titre->setObjectName(QStringLiteral("ctl%1").arg(IDC_TITRE));
  titre->setAlignment(Qt::AlignCenter);
  layout->addWidget(titre);
  layout->addWidget(m_texte, 1);
}

void CArtMasterDesc::Charger() { m_texte->Charger(); }

void CArtMasterDesc::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  if (!m_fiche.IsTexteCharge(IVueArtMaster::texteDescription)) Charger();
}

intptr_t CArtMasterDesc::ForwardModified(intptr_t wParam, intptr_t lParam) {
  if (wParam == CArtTexteRiche::IDC_TEXTE) m_fiche.Marquer(M::description);
  return GResizablePage::ForwardModified(wParam, lParam);
}

// --- "Infos. / Image / Vignette" ----------------------------------------------------

CArtMasterInfos::CArtMasterInfos(CArtMasterFiche& fiche, QWidget* parent)
    : GResizablePage(IDD, parent),
      m_fiche(fiche),
      m_texte(new CArtTexteRiche(fiche.SourceTexte(IVueArtMaster::texteInfos), this)),
      m_image(new CArtImage(fiche.SourceImage(CImages::imageGenerique), this)),
      m_vignette(new CArtImage(fiche.SourceImage(CImages::imageGeneriqueVignette), this)) {
  setWindowTitle(ToQString("Infos. / Image / Vignette"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(m_texte, 0, 0, 4, 1);
  layout->addWidget(TitrePageGenerique("Image :", this), 0, 1);
  layout->addWidget(m_image, 1, 1);
  layout->addWidget(TitrePageGenerique("Vignette :", this), 2, 1);
  layout->addWidget(m_vignette, 3, 1);
  layout->setColumnStretch(0, 2);
  layout->setColumnStretch(1, 1);
}

void CArtMasterInfos::Charger() {
  m_texte->Charger();
  m_image->Refresh();
  m_vignette->Refresh();
}

void CArtMasterInfos::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  if (!m_fiche.IsTexteCharge(IVueArtMaster::texteInfos)) m_texte->Charger();
  m_image->Refresh();
  m_vignette->Refresh();
}

intptr_t CArtMasterInfos::ForwardModified(intptr_t wParam, intptr_t lParam) {
  if (wParam == CArtTexteRiche::IDC_TEXTE) m_fiche.Marquer(M::infos);
  if (wParam == CArtImage::IDC_IMAGE) m_fiche.ImagesModifiees();
  return GResizablePage::ForwardModified(wParam, lParam);
}

// --- "Web" --------------------------------------------------------------------------

CArtMasterWeb::CArtMasterWeb(CArtMasterFiche& fiche, std::function<void()> changer, QWidget* parent)
    : GResizablePage(IDD, parent),
      m_fiche(fiche),
      m_changer(std::move(changer)),
      m_web(new QCheckBox(ToQString("En vente sur le &Web"), this)) {
  setWindowTitle(ToQString("Web"));
  auto* layout = new QVBoxLayout(this);
  m_web->setObjectName(QStringLiteral("ctl%1").arg(IDC_WEB));
  layout->addWidget(m_web);
  QLabel* texte = TitrePageGenerique(
      "Les articles de cet article collectif sont proposés sur la boutique web quand la case est cochée : "
      "cocher ou décocher la case l'applique à chacun d'eux.",
      this);
  texte->setObjectName(QStringLiteral("ctl%1").arg(IDC_TEXTE));
  layout->addWidget(texte);
  layout->addStretch(1);
  connect(m_web, &QCheckBox::toggled, this, [this](bool on) {
    if (m_chargement) return;
    const_cast<uint8_t*>(m_fiche.GetArtMaster())[dict::ArtMaster::Web.offset] = on ? 1 : 0;
    ForwardModified(IDC_WEB, 0);
    if (m_changer) m_changer();
  });
}

void CArtMasterWeb::Charger() {
  m_chargement = true;
  m_web->setChecked(m_fiche.IsWeb());
  m_chargement = false;
}

void CArtMasterWeb::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  Charger();
}

// --- "Web::Principal" ---------------------------------------------------------------

CArtMasterWebPrincipal::CArtMasterWebPrincipal(CArtMasterFiche& fiche, QWidget* parent)
    : GResizablePage(IDD, parent),
      m_fiche(fiche),
      m_texte(new CArtTexteRiche(fiche.SourceTexte(IVueArtMaster::texteWeb), this)),
      m_image(new CArtImage(fiche.SourceImage(CImages::imageGeneriqueWeb), this)) {
  setWindowTitle(ToQString("Web::Principal"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(TitrePageGenerique("Description web :", this), 0, 0);
  layout->addWidget(m_texte, 1, 0);
  layout->addWidget(TitrePageGenerique("Image web :", this), 0, 1);
  layout->addWidget(m_image, 1, 1);
  layout->setColumnStretch(0, 2);
  layout->setColumnStretch(1, 1);
}

void CArtMasterWebPrincipal::Charger() {
  m_texte->Charger();
  m_image->Refresh();
}

void CArtMasterWebPrincipal::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  if (!m_fiche.IsTexteCharge(IVueArtMaster::texteWeb)) m_texte->Charger();
  m_image->Refresh();
}

intptr_t CArtMasterWebPrincipal::ForwardModified(intptr_t wParam, intptr_t lParam) {
  if (wParam == CArtTexteRiche::IDC_TEXTE) m_fiche.Marquer(M::descriptionWeb);
  if (wParam == CArtImage::IDC_IMAGE) m_fiche.ImagesModifiees();
  return GResizablePage::ForwardModified(wParam, lParam);
}
