#include "ui/browse/CLigSearchPanel.h"

#include <QCheckBox>
#include <QComboBox>

#include "base/StringText.h"
#include "data/EFilters.h"
#include "dict/Article.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "framework/yelbrin/EIxIndex.h"
#include "ui/browse/CRechercheLignesView.h"
#include "ui/browse/CSearchDateDlg.h"
#include "ui/browse/CBrowseGridLignesMethod.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/controls/EEditVariable.h"
#include "ui/controls/GEditCombo.h"

namespace {

using MLigSearchPanel = CBrowseGridLignesMethod;

constexpr const char* kCleFiltres = "FiltresLignes";
constexpr const char* kValeurFiltre = "Filtre";

}  // namespace

CLigSearchPanel::CLigSearchPanel(QWidget* parent) : CSearchPanel(parent), m_cleFiltres(kCleFiltres) {}

CLigSearchPanel::~CLigSearchPanel() = default;

void CLigSearchPanel::CreateGroups() {
  const uint8_t type = m_view ? m_view->GetDocumentType() : 0;
  AddGroup(kGroupeDate, Texte(kGroupeDate));
  m_dates = new CSearchDateDlg(this);
  AddControlItem(kGroupeDate, m_dates);
  m_dates->Create(m_view ? m_view->GetTitle() : Chaine(), COpenLigne::kTableId, type);

  AddGroup(kGroupeArticle, Texte(kGroupeArticle));
  m_article = new GEditCombo(IDC_ARTICLE, this);
  m_article->setFixedHeight(20);
  m_article->Init(dict::Article::kTableId, dict::Article::Key0.number, -1, dict::Article::CodeArt.id);
  AddControlItem(kGroupeArticle, m_article);
  SetOwnerWindow(m_article, this);

  AddGroup(kGroupeNumero, Texte(kGroupeNumero));
  m_numero = new EEditNoPiece(IDC_NUMERO, this);
  m_numero->setFixedHeight(20);
  m_numero->InitMask();
  m_numero->SetNoPiece(&m_noPiece);
  AddControlItem(kGroupeNumero, m_numero);
  SetOwnerWindow(m_numero, this);

  AddGroup(kGroupeAutre, Texte(kGroupeAutre));
  m_tri = new CTriVariableCombo(IDC_TRI, this);
  m_tri->SetExcludedKeys({kCleExclue1, kCleExclue2});
  // The type leads every order already: alone it would offer key 0, the
  // order of the document numbers, which has its group.
  m_tri->SetExcludedVariables({MLigSearchPanel::kChampType, MLigSearchPanel::kChampDate, MLigSearchPanel::kChampArticle, MLigSearchPanel::kChampNumero, MLigSearchPanel::kChampPrefixe});
  AddControlItem(kGroupeAutre, m_tri);
  m_recherche = new EEditVariable(IDC_RECHERCHE, this);
  m_recherche->hide();
  AddControlItem(kGroupeAutre, m_recherche);
  QWidget* editors[] = {m_recherche->GetTextEditor(), m_recherche->GetCheckBox(), m_recherche->GetDateEditor()};
  for (QWidget* editor : editors) {
    AddControlItem(kGroupeAutre, editor);
    SetOwnerWindow(editor, this);
  }
  m_recherche->SetTaskPanelItems(editors[0], editors[1], editors[2]);

  Group* filtres = AddGroup(kGroupeFiltres, Texte(kGroupeFiltres));
  filtres->expandable = false;
  filtres->body->setVisible(true);
  m_filtres = std::make_unique<EFilters>();
  SetFilterStorage(std::make_unique<CFilterTableStorage>(m_filtres.get()));
  m_filtre = new QComboBox(this);
  m_filtre->setObjectName(QStringLiteral("ctl%1").arg(IDC_FILTRE));
  AddControlItem(kGroupeFiltres, m_filtre);
  FillFilterCombo(m_filtre, false);
  const int saved = m_filtre->findText(ToQString(m_cleFiltres[kValeurFiltre].Get(Chaine())), Qt::MatchExactly);
  if (saved >= 0) {
    const QSignalBlocker quiet(m_filtre);
    m_filtre->setCurrentIndex(saved);
  }
  connect(m_filtre, &QComboBox::currentIndexChanged, this, [this] { OnFilterSelected(m_filtre); });
  ApplyControlFonts();
}

EIxIndex* CLigSearchPanel::BuildSearchIndex() {
  auto index = std::make_unique<EIxIndex>(-1, std::vector<uint32_t>{MLigSearchPanel::kChampType});
  switch (GetExpandedGroup()) {
    case kGroupeDate: index->AddField(MLigSearchPanel::kChampDate); break;
    case kGroupeArticle: index->AddField(MLigSearchPanel::kChampArticle); break;
    case kGroupeNumero:
      index->AddField(MLigSearchPanel::kChampPrefixe);
      index->AddField(MLigSearchPanel::kChampNumero);
      break;
    case kGroupeAutre:
      if (m_tri)
        for (uint32_t field : m_tri->GetExtraSegments(false)) index->AddField(field);
      break;
    default: break;
  }
  SetSearchIndex(std::move(index));
  return GetSearchIndex();
}

void CLigSearchPanel::ExpandGroupForField(uint32_t fieldId) {
  switch (fieldId) {
    case MLigSearchPanel::kChampPrefixe:
    case MLigSearchPanel::kChampNumero: ExpandOnlyGroup(kGroupeNumero); break;
    case MLigSearchPanel::kChampArticle: ExpandOnlyGroup(kGroupeArticle); break;
    case MLigSearchPanel::kChampDate: ExpandOnlyGroup(kGroupeDate); break;
    default: ExpandOtherSearchGroup(); break;
  }
}

void CLigSearchPanel::OnDocumentTypeChanged() {
  if (!m_dates || !m_view) return;
  m_dates->GetCombo()->CalcPeriodeToutes(m_view->GetDocumentType());
  const QSignalBlocker quietStart(m_dates->GetStartEdit()), quietEnd(m_dates->GetEndEdit());
  m_dates->GetStartEdit()->SetDate(m_dates->m_debut);
  m_dates->GetEndEdit()->SetDate(m_dates->m_fin);
}

void CLigSearchPanel::ApplyControlFonts() {
  for (QWidget* combo : {static_cast<QWidget*>(m_tri), static_cast<QWidget*>(m_filtre)})
    if (combo) combo->setFont(font());
}

void CLigSearchPanel::OnGroupExpanded(Group* group) {
  CSearchPanel::OnGroupExpanded(group);
  if (!m_view || !group->expanded) return;
  if (m_view->IsSearchArmed()) {
    m_view->RunSearch(true, false, false);
    if (CBrowseGridLignesMethod* method = m_view->GetMethod()) method->UpdateSortColumn();
  } else {
    m_view->ArmSearch();
  }
}

void CLigSearchPanel::OnFilterSelected(QComboBox* combo) {
  if (!combo || !m_view) return;
  m_view->ApplyFilter();
  m_cleFiltres[kValeurFiltre].Set(FromQString(combo->currentText()));
}
