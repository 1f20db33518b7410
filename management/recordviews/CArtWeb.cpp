#include "management/recordviews/CArtWeb.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <cstring>

#include "business/catalogue/CFamille.h"
#include "business/catalogue/CJlEnvoiOxatis.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/CArtImage.h"
#include "management/referenceviews/CArtTexteRiche.h"
#include "management/referenceviews/RecordPageControls.h"
#include "management/recordviews/CArticleFiche.h"
#include "management/recordviews/CArticleView.h"
#include "ui/controls/GEditCombo.h"
#include "ui/views/EPropertySheet.h"

namespace {
namespace AArtWeb = dict::Article;

// The label of family `code`; empty when it names none.
Chaine LibelleFamille(const uint8_t* code) {
  char cle[CFamille::kCodeSize] = {};
  std::memcpy(cle, code, CFamille::kCodeSize - 1);
  if (!cle[0]) return Chaine();
  CFamille familles;
  if (familles.GetEqual(0, cle, sizeof cle) < 0) return Chaine();
  return Chaine(reinterpret_cast<const char*>(static_cast<const uint8_t*>(familles.GetBuffer()) + CFamille::kLibelle),
                CFamille::kLibelleSize, true);
}
}  // namespace

CArtWebDateEnvoi::CArtWebDateEnvoi(QWidget* page, CArticleFiche& fiche)
    : m_fiche(fiche), m_titre(new QLabel(ToQString("Date du dernier envoi :"), page)), m_date(new QLabel(page)) {
  m_titre->setObjectName(QStringLiteral("ctl26278"));
  m_date->setObjectName(QStringLiteral("ctl26221"));
}

void CArtWebDateEnvoi::AddTo(QGridLayout& layout, int row) {
  layout.addWidget(m_titre, row, 0);
  layout.addWidget(m_date, row, 1);
}

void CArtWebDateEnvoi::Refresh() {
  CJlEnvoiOxatis journal;
  uint8_t cle[CJlEnvoiOxatis::kCleSize] = {CJlEnvoiOxatis::typeArticle};
  std::memcpy(cle + CJlEnvoiOxatis::kCode, m_fiche.Record() + AArtWeb::CodeArt.offset, AArtWeb::CodeArt.width);
  EDate date;
  if (m_fiche.Record()[AArtWeb::CodeArt.offset] && journal.GetEqual(0, cle, sizeof cle) >= 0)
    date = RecordGet<EDate>(static_cast<const uint8_t*>(journal.GetBuffer()), CJlEnvoiOxatis::kDateEnvoi);
  m_titre->setVisible(date.IsValid());
  m_date->setVisible(date.IsValid());
  m_date->setText(date.IsValid() ? ToQString(date.DateToString()) : QString());
}

// --- "Web" ------------------------------------------------------------------------

CArtWebPresentation::CArtWebPresentation(CArticleFiche& fiche, QWidget* parent)
    : GResizablePage(IDD, parent), m_fiche(fiche) {
  setWindowTitle(ToQString("Web"));
  auto* layout = new QGridLayout(this);
  m_web = new QCheckBox(ToQString("En vente sur le &Web"), this);
  m_web->setObjectName(QStringLiteral("ctl%1").arg(IDC_WEB));
  layout->addWidget(m_web, 0, 0, 1, 2);
  m_envoi = new CArtWebDateEnvoi(this, fiche);
  m_envoi->AddTo(*layout, 1);
  layout->setRowStretch(2, 1);
  connect(m_web, &QCheckBox::clicked, this, [this](bool on) {
    m_fiche.Record()[AArtWeb::bWeb.offset] = on;
    ForwardModified(IDC_WEB, 0);
    auto* view = dynamic_cast<CArticleView*>(GetOwningView());
    if (!view) return;
    // The web pages follow at once; a web page that goes leaves "Web" active.
    QWidget* current = view->GetSheet()->currentWidget();
    view->RefreshPages(true);
    if (view->GetSheet()->indexOf(current) < 0) view->GetSheet()->setCurrentWidget(this);
  });
}

CArtWebPresentation::~CArtWebPresentation() { delete m_envoi; }

void CArtWebPresentation::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  OnSetActive();
}

void CArtWebPresentation::OnSetActive() {
  m_web->setChecked(m_fiche.Record()[AArtWeb::bWeb.offset] != 0);
  m_envoi->Refresh();
}

// --- "Web::Principal" ----------------------------------------------------------------

CArtWebPrincipal::CArtWebPrincipal(CArticleFiche& fiche, QWidget* parent)
    : GResizablePage(IDD, parent), m_fiche(fiche) {
  setWindowTitle(ToQString("Web::Principal"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(ToQString("Catégorie &1 :"), this), 0, 0);
  m_categorie1 = new QLabel(this);
  m_categorie1->setObjectName(QStringLiteral("ctl%1").arg(IDC_CATEGORIE1));
  layout->addWidget(m_categorie1, 0, 1);
  const int ids[2] = {IDC_CATEGORIE2, IDC_CATEGORIE3};
  const DFieldLayout* champs[2] = {&AArtWeb::CodeFamSecond, &AArtWeb::CodeFamTroisieme};
  const char* titres[2] = {"Catégorie &2 :", "Catégorie &3 :"};
  for (int k = 0; k < 2; ++k) {
    m_categories[k] = new GEditCombo(ids[k], this);
    m_categories[k]->Bind(FieldDesc(*champs[k]));
    m_categories[k]->Init(dict::Famille::kTableId, dict::Famille::Key0.number, -1, dict::Famille::Code.id);
    auto* label = new QLabel(ToQString(titres[k]), this);
    label->setBuddy(m_categories[k]);
    layout->addWidget(label, 1 + k, 0);
    layout->addWidget(m_categories[k], 1 + k, 1);
  }
  m_envoi = new CArtWebDateEnvoi(this, fiche);
  m_envoi->AddTo(*layout, 3);
  m_texte = new CArtTexteRiche(fiche.SourceTexte(CArticleFiche::texteWeb), this, kTexteMax);
  layout->addWidget(m_texte, 4, 0, 1, 2);
  m_image = new CArtImage(fiche.SourceImage(CImages::imageArticleWeb), this);
  layout->addWidget(m_image, 0, 2, 5, 1);
}

CArtWebPrincipal::~CArtWebPrincipal() { delete m_envoi; }

void CArtWebPrincipal::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  OnSetActive();
}

void CArtWebPrincipal::OnSetActive() {
  m_categorie1->setText(ToQString(LibelleFamille(m_fiche.Record() + AArtWeb::CodeFam.offset)));
  m_envoi->Refresh();
  if (!m_fiche.GetFlag(CArticleFiche::flagTexteWebCharge)) m_texte->Charger();
  m_image->Refresh();
  m_fiche.SetFlag(CArticleFiche::flagTexteWebCharge);
}

intptr_t CArtWebPrincipal::ForwardModified(intptr_t wParam, intptr_t lParam) {
  const DFieldLayout* champ = wParam == IDC_CATEGORIE2 ? &AArtWeb::CodeFamSecond
                              : wParam == IDC_CATEGORIE3 ? &AArtWeb::CodeFamTroisieme
                                                         : nullptr;
  if (champ && LibelleFamille(m_fiche.Record() + champ->offset).IsEmpty())
    std::memset(m_fiche.Record() + champ->offset, 0, static_cast<size_t>(champ->width));
  return GResizablePage::ForwardModified(wParam, lParam);
}

// --- "Web::Référencement" -------------------------------------------------------------

CArtWebReferencement::CArtWebReferencement(CFichiersView& view, QWidget* parent)
    : CFamWebReferencement(IDD, view, parent, true) {
  QGridLayout* grille = Grille();
  int row = kNbMetas;
  m_marque = new EEdit(IDC_MARQUE, this);
  m_marque->Bind(FieldDesc(AArtWeb::Marque));
  auto* titre = new QLabel(ToQString("&Marque :"), this);
  titre->setBuddy(m_marque);
  grille->addWidget(titre, row, 0);
  grille->addWidget(m_marque, row++, 1);
  m_collection = new RecordCheck(this, [this] { return Record(); }, AArtWeb::bCollectionMarque.offset, IDC_COLLECTION,
                                 "Utiliser la &Collection en tant que Marque");
  m_collection->OnChange([this] { ActiverMarque(); });
  grille->addWidget(m_collection->Box(), row++, 1);
  auto* frais = new EEdit(IDC_FRAIS_LIVRAISON, this);
  frais->Bind(FieldDesc(AArtWeb::FraisLivraisonTTC));
  titre = new QLabel(ToQString("&Frais de livraison TTC :"), this);
  titre->setBuddy(frais);
  grille->addWidget(titre, row, 0);
  grille->addWidget(frais, row++, 1);
  grille->setRowStretch(row, 1);
}

void CArtWebReferencement::OnSetActive() {
  m_collection->Show();
  ActiverMarque();
}

void CArtWebReferencement::ActiverMarque() {
  const uint8_t* r = Record();
  m_marque->setEnabled(r && r[AArtWeb::bCollectionMarque.offset] == 0);
}
