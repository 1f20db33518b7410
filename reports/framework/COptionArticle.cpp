#include "reports/framework/COptionArticle.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

#include "business/catalogue/CGamme.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/Collection.h"
#include "dict/Famille.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportHelpers.h"
#include "ui/controls/EEditCombos.h"

namespace {

template <class Combo>
ArticleRange NewRange(QWidget* page, QVBoxLayout* layout, const QString& caption, int fromId, int toId,
                      const char* fromLabel = "De :", const char* toLabel = "A :") {
  ArticleRange range;
  range.group = new QGroupBox(caption, page);
  auto* form = new QFormLayout(range.group);
  range.from = new Combo(fromId, range.group);
  range.to = new Combo(toId, range.group);
  form->addRow(Text(fromLabel), range.from);
  form->addRow(Text(toLabel), range.to);
  layout->addWidget(range.group);
  return range;
}

void InitRange(const ArticleRange& range, uint32_t table, int key, uint32_t variable) {
  InitComboOnKey(*range.from, table, key, variable, false);
  InitComboOnKey(*range.to, table, key, variable, true);
}

QCheckBox* NewBreakBox(QGroupBox* group, int id) {
  auto* box = new QCheckBox(Text("Imprimer les ruptures"), group);
  box->setObjectName(QStringLiteral("ctl%1").arg(id));
  static_cast<QFormLayout*>(group->layout())->addRow(box);
  return box;
}

}  // namespace

Chaine ArticleRange::Bound(bool upper) const { return COptionRanges::GetBound(upper ? to : from); }

void ArticleRange::Show(bool shown) const {
  if (group) group->setVisible(shown);
}

bool ArticleRange::IsShown() const { return group && !group->isHidden(); }

// --- COptionArticle ------------------------------------------------------------------------

COptionArticle::COptionArticle(QWidget* parent) : CPrintDefaultPage(IDD, Text("Articles"), hasFilter, parent) {
  auto* layout = new QVBoxLayout;
  auto* state = new QFormLayout;
  auto* label = new QLabel(Text("Nature : "), this);
  label->setObjectName(QStringLiteral("ctl%1").arg(IDC_STATE_LABEL));
  m_stateCombo = new QComboBox(this);
  m_stateCombo->setObjectName(QStringLiteral("ctl%1").arg(IDC_STATE));
  state->addRow(label, m_stateCombo);
  layout->addLayout(state);
  m_ranges[rangeCode] = NewRange<EEditCodeArt>(this, layout, Text("&Codes "), IDC_CODE_FROM, IDC_CODE_TO);
  m_ranges[rangeDesignation] =
      NewRange<EEditDesigArt>(this, layout, Text("&Désignations "), IDC_DESIGNATION_FROM, IDC_DESIGNATION_TO,
                              "De : ");
  m_ranges[rangeFamily] = NewRange<EEditCodeFam>(this, layout, Text("Fa&milles "), IDC_FAMILY_FROM, IDC_FAMILY_TO);
  connect(m_stateCombo, &QComboBox::activated, this, [this] { OnSelchangeEtat(); });
  GetLayout()->insertLayout(0, layout);
}

DRubricTable* COptionArticle::GetDicoTable() const {
  return GetDialog() ? GetDialog()->GetTable() : CPrintDefaultPage::GetDicoTable();
}

void COptionArticle::FillStateCombo(QComboBox* combo) {
  const QSignalBlocker block(combo);
  combo->clear();
  combo->addItem(Text("Tous"), -1);
  combo->addItem(Text("Actifs"), 1);
  combo->addItem(Text("En sommeil"), 2);
  combo->addItem(Text("Non facturables"), 0);
  combo->setCurrentIndex(0);
}

void COptionArticle::OnInitDialog() {
  if (IsInitialised()) return;
  SetDicoTable(dict::Article::kTableId);
  CPrintDefaultPage::OnInitDialog();
  InitRange(m_ranges[rangeCode], dict::Article::kTableId, dict::Article::Key0.number, dict::Article::CodeArt.id);
  InitRange(m_ranges[rangeDesignation], dict::Article::kTableId, dict::Article::Key1.number,
            dict::Article::Designation.id);
  InitRange(m_ranges[rangeFamily], dict::Famille::kTableId, dict::Famille::Key0.number, dict::Famille::Code.id);
  FillFilterCombo();
  FillStateCombo(m_stateCombo);
}

void COptionArticle::OnSelchangeEtat() {
  if (m_stateCombo->currentIndex() < 0) return;
  m_etat = static_cast<int16_t>(m_stateCombo->currentData().toInt());
  CPrintDefaultPage* first = GetDialog() ? GetDialog()->GetOptionPage(0) : nullptr;
  if (first && first->GetSortCombo()) first->GetSortCombo()->SetEtat(m_etat);
}

int COptionArticle::OnApplyPrintOptions() {
  CPrintDefaultPage::OnApplyPrintOptions();
  if (m_stateCombo->currentIndex() >= 0) m_etat = static_cast<int16_t>(m_stateCombo->currentData().toInt());
  return 0;
}

// --- COptionArticleGenerique --------------------------------------------------------------

COptionArticleGenerique::COptionArticleGenerique(QWidget* parent)
    : CPrintDefaultPage(IDD, ToQString(CGamme1::GetLibellesGammesMasque(0xE)), hasFilter, parent) {
  auto* layout = new QVBoxLayout;
  m_ranges[rangeCode] = NewRange<EEditArtMaster>(this, layout, QString(), IDC_CODE_FROM, IDC_CODE_TO);
  m_ranges[rangeAxis1] = NewRange<EEditGamme1>(this, layout, QString(), IDC_AXIS1_FROM, IDC_AXIS1_TO);
  m_ranges[rangeAxis2] = NewRange<EEditGamme2>(this, layout, QString(), IDC_AXIS2_FROM, IDC_AXIS2_TO);
  m_ranges[rangeAxis3] = NewRange<EEditGamme3>(this, layout, QString(), IDC_AXIS3_FROM, IDC_AXIS3_TO);
  m_ranges[rangeLabel] = NewRange<EEditLibArtMaster>(this, layout, Text("&Désignations"), IDC_LABEL_FROM, IDC_LABEL_TO);
  const int breakIds[4] = {IDC_BREAK_CODE, IDC_BREAK_AXIS1, IDC_BREAK_AXIS2, IDC_BREAK_AXIS3};
  for (int i = 0; i < 4; ++i) m_breaks[i] = NewBreakBox(m_ranges[rangeCode + i].group, breakIds[i]);
  GetLayout()->insertLayout(0, layout);
}

DRubricTable* COptionArticleGenerique::GetDicoTable() const {
  return GetDialog() ? GetDialog()->GetTable() : CPrintDefaultPage::GetDicoTable();
}

void COptionArticleGenerique::OnInitDialog() {
  if (IsInitialised()) return;
  SetDicoTable(dict::Article::kTableId);
  CPrintDefaultPage::OnInitDialog();
  m_ranges[rangeAxis1].group->setTitle(ToQString(CGamme1::GetLibelleGamme(1)));
  m_ranges[rangeAxis2].group->setTitle(ToQString(CGamme1::GetLibelleGamme(2)));
  m_ranges[rangeAxis3].group->setTitle(ToQString(CGamme1::GetLibelleGamme(3)));
  m_ranges[rangeCode].group->setTitle(TableHeader(dict::ArtMaster::kTableId));
  InitRange(m_ranges[rangeAxis1], dict::Gamme1::kTableId, dict::Gamme1::Key0.number, dict::Gamme1::Code.id);
  InitRange(m_ranges[rangeCode], dict::ArtMaster::kTableId, dict::ArtMaster::Key0.number, dict::ArtMaster::CodeArtMaster.id);
  InitRange(m_ranges[rangeLabel], dict::ArtMaster::kTableId, dict::ArtMaster::Key2.number,
            dict::ArtMaster::Designation.id);
  m_breaks[0]->setVisible(m_showBreaks);
  m_breaks[1]->setVisible(m_showBreaks);
  const int axes = AxesInUse();
  m_ranges[rangeAxis2].Show(axes >= 2);
  m_breaks[2]->setVisible(axes >= 2 && m_showBreaks);
  if (axes >= 2)
    InitRange(m_ranges[rangeAxis2], dict::Gamme2::kTableId, dict::Gamme2::Key0.number, dict::Gamme2::Code.id);
  m_ranges[rangeAxis3].Show(axes >= 3);
  m_breaks[3]->setVisible(axes >= 3 && m_showBreaks);
  if (axes >= 3)
    InitRange(m_ranges[rangeAxis3], dict::Gamme3::kTableId, dict::Gamme3::Key0.number, dict::Gamme3::Code.id);
  m_ranges[rangeLabel].Show(m_showLabels);
}

// --- COptionArticleMaster -----------------------------------------------------------------

COptionArticleMaster::COptionArticleMaster(QWidget* parent)
    : CPrintDefaultPage(IDD, TableHeader(dict::ArtMaster::kTableId), hasFilter, parent) {
  auto* layout = new QVBoxLayout;
  m_ranges[rangeCode] = NewRange<EEditArtMaster>(this, layout, Text("&Codes "), IDC_CODE_FROM, IDC_CODE_TO);
  m_ranges[rangeLabel] = NewRange<EEditLibArtMaster>(this, layout, Text("&Désignations"), IDC_LABEL_FROM, IDC_LABEL_TO);
  m_subtotals = new QCheckBox(Text("Sous totaux par article collectif"), this);
  m_subtotals->setObjectName(QStringLiteral("ctl%1").arg(IDC_SUBTOTALS));
  layout->addWidget(m_subtotals);
  GetLayout()->insertLayout(0, layout);
}

DRubricTable* COptionArticleMaster::GetDicoTable() const {
  return GetDialog() ? GetDialog()->GetTable() : CPrintDefaultPage::GetDicoTable();
}

void COptionArticleMaster::OnInitDialog() {
  if (IsInitialised()) return;
  SetDicoTable(dict::Article::kTableId);
  CPrintDefaultPage::OnInitDialog();
  InitRange(m_ranges[rangeCode], dict::ArtMaster::kTableId, dict::ArtMaster::Key0.number, dict::ArtMaster::CodeArtMaster.id);
  InitRange(m_ranges[rangeLabel], dict::ArtMaster::kTableId, dict::ArtMaster::Key2.number,
            dict::ArtMaster::Designation.id);
  m_ranges[rangeCode].Show(m_showCodes);
  m_subtotals->setVisible(m_showSubtotals);
}

// --- COptionCollection --------------------------------------------------------------------

COptionCollection::COptionCollection(QWidget* parent)
    : CPrintDefaultPage(IDD, TableHeader(dict::Collection::kTableId), hasFilter, parent) {
  auto* layout = new QVBoxLayout;
  m_ranges[rangeCode] = NewRange<EEditCollection>(this, layout, QString(), IDC_CODE_FROM, IDC_CODE_TO, "Du :", "Au :");
  m_ranges[rangeLabel] =
      NewRange<EEditLibCollection>(this, layout, Text("&Désignations "), IDC_LABEL_FROM, IDC_LABEL_TO, "De : ");
  GetLayout()->insertLayout(0, layout);
}

void COptionCollection::OnInitDialog() {
  if (IsInitialised()) return;
  CPrintDefaultPage::OnInitDialog();
  InitRange(m_ranges[rangeLabel], dict::Collection::kTableId, dict::Collection::Key1.number,
            dict::Collection::Libelle.id);
  InitRange(m_ranges[rangeCode], dict::Collection::kTableId, dict::Collection::Key0.number, dict::Collection::Code.id);
  m_ranges[rangeLabel].Show(!m_hideLabels);
}

void ReadArticleSelection(const COptionArticle* articles, const COptionArticleGenerique* generic,
                          CArticle::Selection& a) {
  a = CArticle::Selection();
  if (articles && articles->IsShown()) {
    a.codeDe = articles->GetBound(COptionArticle::rangeCode, false);
    a.codeA = articles->GetBound(COptionArticle::rangeCode, true);
    a.designationDe = articles->GetBound(COptionArticle::rangeDesignation, false);
    a.designationA = articles->GetBound(COptionArticle::rangeDesignation, true);
    a.familleDe = articles->GetBound(COptionArticle::rangeFamily, false);
    a.familleA = articles->GetBound(COptionArticle::rangeFamily, true);
    a.statut = articles->GetEtat();
  }
  if (generic && generic->IsShown()) {
    a.genericDe = generic->GetBound(COptionArticleGenerique::rangeCode, false);
    a.genericA = generic->GetBound(COptionArticleGenerique::rangeCode, true);
    const COptionArticleGenerique::Range axes[] = {COptionArticleGenerique::rangeAxis1,
                                                   COptionArticleGenerique::rangeAxis2,
                                                   COptionArticleGenerique::rangeAxis3};
    for (int n = 0; n < std::min(AxesInUse(0), 3); ++n) {
      a.gammeDe[n] = generic->GetBound(axes[n], false);
      a.gammeA[n] = generic->GetBound(axes[n], true);
    }
  }
}
