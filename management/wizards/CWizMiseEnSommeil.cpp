#include "management/wizards/CWizMiseEnSommeil.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/EAppServices.h"
#include "dict/Collection.h"
#include "framework/qt/QtText.h"
#include "management/app/ClassementLot.h"
#include "management/variants/VariantChamps.h"
#include "ui/controls/GEditCombo.h"

namespace {

enum : unsigned {
  kConfirmerSommeil = 5654,      // "Confirmez-vous l'opération ?"
  kAucunArticleSommeil = 4902,   // "Aucun article trouvé..."
  kTraitesSommeil = 6595,        // "%ld Fiche(s) Article traitée(s)"
  kTitre1Sommeil = 6588, kSousTitre1Sommeil = 6589,
  kAucuneSorteSommeil = 7454,    // "Indiquer quels articles (En sommeil ou Non facturable) vous voulez activer"
  kTousSommeil = 63821, kSelectionSommeil = 63822, kArticlesSommeil = 63823, kFamillesSommeil = 63824, kFournisseursSommeil = 63825,
  kDeCollectionsSommeil = 61740, kStockNulSommeil = 61741, kTraiterSommeilSommeil = 61742, kTraiterNonFacturablesSommeil = 61743,
  kDuCodeSommeil = 61745, kAuCodeSommeil = 61746, kEchecSommeil = 61747,
};

using classement::Named;
using classement::QText;
using classement::Text;

Chaine EnteteCollectionsSommeil() { return variantes::EnteteDico(dict::Collection::kTableId); }

QString FormateSommeil(unsigned id, const Chaine& valeur) {
  Chaine texte;
  texte.Format(Text(id).GetString(), valeur.GetString());
  return ToQString(texte);
}

}  // namespace

// --- The first page -----------------------------------------------------------

CWizMiseEnSommeil1::CWizMiseEnSommeil1(CWizMiseEnSommeil& sheet)
    : CWizPropertyPage(IDD, 0, kTitre1Sommeil, kSousTitre1Sommeil), m_sheet(sheet) {
  SetExterior(true);
  auto* layout = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  m_tous = Named(new QRadioButton(QText(kTousSommeil)), IDC_TOUS);
  m_selection = Named(new QRadioButton(QText(kSelectionSommeil)), IDC_SELECTION);
  g->addWidget(m_tous, 0, 0, 1, 2);
  g->addWidget(m_selection, 1, 0, 1, 2);
  const int ids[4] = {IDC_ARTICLES, IDC_FAMILLES, IDC_FOURNISSEURS, IDC_COLLECTIONS};
  const QString textes[4] = {QText(kArticlesSommeil), QText(kFamillesSommeil), QText(kFournisseursSommeil),
                             FormateSommeil(kDeCollectionsSommeil, EnteteCollectionsSommeil())};
  for (int i = 0; i < 4; ++i) {
    m_criteres[i] = Named(new QCheckBox(textes[i]), ids[i]);
    g->addWidget(m_criteres[i], 2 + i, 1);
    connect(m_criteres[i], &QCheckBox::clicked, this, [this] { MajBoutons(); });
  }
  g->setColumnMinimumWidth(0, 24);
  layout->addLayout(g);
  m_stockNul = Named(new QCheckBox(QText(kStockNulSommeil)), IDC_STOCK_NUL);
  m_sommeil = Named(new QCheckBox(QText(kTraiterSommeilSommeil)), IDC_SOMMEIL);
  m_nonFacturables = Named(new QCheckBox(QText(kTraiterNonFacturablesSommeil)), IDC_NON_FACTURABLES);
  for (QCheckBox* c : {m_stockNul, m_sommeil, m_nonFacturables}) layout->addWidget(c);
  layout->addStretch();
  connect(m_tous, &QRadioButton::clicked, this, [this] { Choisir(true); });
  connect(m_selection, &QRadioButton::clicked, this, [this] { Choisir(false); });
}

bool CWizMiseEnSommeil1::OnInitDialog() {
  const SommeilArticles& c = m_sheet.m_choix;
  m_tous->setChecked(c.tous);
  m_selection->setChecked(!c.tous);
  const bool criteres[4] = {c.parArticles, c.parFamilles, c.parFournisseurs, c.parCollections};
  for (int i = 0; i < 4; ++i) m_criteres[i]->setChecked(criteres[i]);
  m_stockNul->setChecked(c.stockNul);
  m_sommeil->setChecked(c.sommeil);
  m_nonFacturables->setChecked(c.nonFacturables);
  Choisir(c.tous);
  return CWizPropertyPage::OnInitDialog();
}

void CWizMiseEnSommeil1::Choisir(bool tous) {
  for (QCheckBox* c : m_criteres) c->setEnabled(!tous);
  MajBoutons();
}

void CWizMiseEnSommeil1::MajBoutons() {
  m_sheet.m_choix.tous = m_tous->isChecked();
  bool* criteres[4] = {&m_sheet.m_choix.parArticles, &m_sheet.m_choix.parFamilles, &m_sheet.m_choix.parFournisseurs,
                       &m_sheet.m_choix.parCollections};
  bool coche = false;
  for (int i = 0; i < 4; ++i) coche = (*criteres[i] = m_criteres[i]->isChecked()) || coche;
  if (m_sheet.m_choix.tous) SetWizardButtons(CWizPropertySheet::kFinish);
  else SetWizardButtons(coche ? CWizPropertySheet::kNext : 0);
}

void CWizMiseEnSommeil1::OnSetActive() {
  const bool activation = m_sheet.m_choix.mode == SommeilArticles::modeActivation;
  m_stockNul->setVisible(!activation);
  m_sommeil->setVisible(activation);
  m_nonFacturables->setVisible(activation);
  MajBoutons();
}

bool CWizMiseEnSommeil1::Prendre() {
  SommeilArticles& c = m_sheet.m_choix;
  c.stockNul = m_stockNul->isChecked();
  c.sommeil = m_sommeil->isChecked();
  c.nonFacturables = m_nonFacturables->isChecked();
  if (c.mode == SommeilArticles::modeActivation && !c.sommeil && !c.nonFacturables) {
    EAppServices::ShowTaskMessage(this, Text(kAucuneSorteSommeil), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
    return false;
  }
  return true;
}

int CWizMiseEnSommeil1::OnWizardNext() {
  if (!Prendre()) return -1;
  const unsigned suivante = m_sheet.Suivante(-1, 1);
  return suivante ? static_cast<int>(suivante) : -1;
}

bool CWizMiseEnSommeil1::OnWizardFinish() { return Prendre(); }

// --- The range pages ----------------------------------------------------------

namespace {
struct PageSommeil {
  unsigned titre, sousTitre;
  CWizPageBornes::Table table;
  CWizPageBornes::Controles controles;
};
int IndexSommeil(unsigned templateId) {
  for (int i = 0; i < 4; ++i)
    if (CWizMiseEnSommeil::kBornes[i] == templateId) return i;
  return 0;
}
PageSommeil BornesSommeil(unsigned templateId) {
  static const PageSommeil pages[4] = {
      {6590, 6591, CWizPageBornes::tArticles, {25533, 25534, 25333, 25334}},
      {6592, 6593, CWizPageBornes::tFamilles, {25535, 25536, 25335, 25336}},
      {6594, 6596, CWizPageBornes::tFournisseurs, {25526, 25527, 25338, 25337}},
      {6597, 6598, CWizPageBornes::tCollections, {27504, 27507, 27355, 27356}},
  };
  return pages[IndexSommeil(templateId)];
}
}  // namespace

CWizMiseEnSommeilBornes::CWizMiseEnSommeilBornes(CWizMiseEnSommeil& sheet, unsigned templateId)
    : CWizPageBornes(templateId, BornesSommeil(templateId).titre, BornesSommeil(templateId).sousTitre,
                     BornesSommeil(templateId).table, BornesSommeil(templateId).controles),
      m_sheet(sheet) {}

bool CWizMiseEnSommeilBornes::OnInitDialog() {
  const bool ok = CWizPageBornes::OnInitDialog();
  // The collections' captions name them as the dictionary does.
  if (GetTemplateId() == IDD_COLLECTIONS)
    for (QLabel* label : findChildren<QLabel*>()) {
      if (label->buddy() == GetFrom()) label->setText(FormateSommeil(kDuCodeSommeil, EnteteCollectionsSommeil()));
      if (label->buddy() == GetTo()) label->setText(FormateSommeil(kAuCodeSommeil, EnteteCollectionsSommeil()));
    }
  return ok;
}

void CWizMiseEnSommeilBornes::OnSetActive() {
  const bool suite = m_sheet.Suivante(IndexSommeil(GetTemplateId()), 1) != 0;
  SetWizardButtons(CWizPropertySheet::kBack | (suite ? CWizPropertySheet::kNext : CWizPropertySheet::kFinish));
}

int CWizMiseEnSommeilBornes::OnWizardNext() {
  const unsigned suivante = m_sheet.Suivante(IndexSommeil(GetTemplateId()), 1);
  return suivante ? static_cast<int>(suivante) : -1;
}

int CWizMiseEnSommeilBornes::OnWizardBack() {
  return static_cast<int>(m_sheet.Suivante(IndexSommeil(GetTemplateId()), -1));
}

// --- The sheet ----------------------------------------------------------------

CWizMiseEnSommeil::CWizMiseEnSommeil(int mode, QWidget* parent)
    : CWizPropertySheet(mode == SommeilArticles::modeSommeil ? IDS_SOMMEIL : IDS_ACTIVATION, parent) {
  setObjectName("wizMiseEnSommeil");
  m_choix.mode = mode;
  AddPage(new CWizMiseEnSommeil1(*this));
  for (unsigned page : kBornes) AddPage(new CWizMiseEnSommeilBornes(*this, page));
}

bool CWizMiseEnSommeil::Coche(int index) const {
  const bool criteres[4] = {m_choix.parArticles, m_choix.parFamilles, m_choix.parFournisseurs, m_choix.parCollections};
  return !m_choix.tous && index >= 0 && index < 4 && criteres[index];
}

unsigned CWizMiseEnSommeil::Suivante(int index, int sens) const {
  for (int i = index + sens; i >= 0 && i < 4; i += sens)
    if (Coche(i)) return kBornes[i];
  return sens > 0 ? 0 : static_cast<unsigned>(CWizMiseEnSommeil1::IDD);
}

SommeilArticles CWizMiseEnSommeil::GetChoix() const {
  SommeilArticles choix = m_choix;
  Chaine* bornes[4][2] = {{&choix.articleDe, &choix.articleA},
                          {&choix.familleDe, &choix.familleA},
                          {&choix.fournDe, &choix.fournA},
                          {&choix.collectionDe, &choix.collectionA}};
  for (int i = 0; i < 4; ++i) {
    if (!Coche(i)) continue;
    auto* page = dynamic_cast<CWizPageBornes*>(GetPage(kBornes[i]));
    if (!page) continue;
    *bornes[i][0] = page->GetDe();
    *bornes[i][1] = page->GetA();
  }
  return choix;
}

void CWizMiseEnSommeil::Executer(QWidget* parent, int mode) {
  CWizMiseEnSommeil sheet(mode, parent);
  sheet.exec();
  if (!sheet.IsFinished()) return;
  if (EAppServices::ShowTaskMessage(nullptr, Text(kConfirmerSommeil), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    Chaine(), EAppServices::kTaskIconInformation, 0) != EAppServices::kIdYes)
    return;
  const classement::Result result = sheet.GetChoix().Traiter(parent);
  if (result.held) return;  // the held article was named
  Chaine message = Text(result.failed ? kEchecSommeil : kAucunArticleSommeil);
  if (!result.failed && result.count > 0) message.Format(Text(kTraitesSommeil).GetString(), result.count);
  EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(),
                                result.failed ? EAppServices::kTaskIconError : EAppServices::kTaskIconInformation, 0);
}
