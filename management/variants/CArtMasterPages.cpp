#include "management/variants/CArtMasterPages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "business/catalogue/pictures/CImages.h"
#include "dict/ArtMaster.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/CArtImage.h"
#include "management/referenceviews/CArtTexteRiche.h"
#include "management/variants/CArtMasterFiche.h"

using M = MarquesArtMaster;

namespace {

QLabel* TitrePageGenerique(const char* texte, QWidget* parent) {
  auto* label = new QLabel(ToQString(texte), parent);
  label->setWordWrap(true);
  return label;
}
}  // namespace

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
