#include "management/recordviews/CCollectionView.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <cstring>

#include "business/catalogue/CDepot.h"
#include "data/GDataTable.h"
#include "dict/Collection.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/statpages/CArtEtatStock.h"
#include "management/statpages/CArtStat.h"
#include "management/statpages/StatPages.h"
#include "management/recordviews/RecordViewPages.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/EPropertySheet.h"

namespace {
namespace CollectionViewC = dict::Collection;
constexpr unsigned kNoRightCollectionView = 5805;
const char* const kSettingsKeyCollectionView = "Fiche Collections";
}  // namespace

CCollectionView::CCollectionView(IStatistiquesFiche* statistiques, QWidget* parent)
    : CFichiersView(IDD, parent), m_statistiques(statistiques) {
  SetKeyText(CollectionViewC::Code.offset, CollectionViewC::Code.width);
  auto* grid = new QGridLayout(this);
  m_code = new EEdit(IDC_CODE, this);
  m_code->Bind(FieldDesc(CollectionViewC::Code));
  m_code->setMaxLength(CollectionViewC::Code.width - 1);
  m_libelle = new EEdit(IDC_LIBELLE, this);
  m_libelle->Bind(FieldDesc(CollectionViewC::Libelle));
  m_libelle->setMaxLength(CollectionViewC::Libelle.width - 1);
  const struct {
    const char* label;
    EEdit* edit;
  } fields[] = {{"&Code :", m_code}, {"&Libellé :", m_libelle}};
  int row = 0;
  for (const auto& field : fields) {
    auto* caption = new QLabel(ToQString(field.label), this);
    caption->setBuddy(field.edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(field.edit, row++, 1);
  }
  connect(m_code, &QLineEdit::textEdited, m_code, [this](const QString& text) {
    const int at = m_code->cursorPosition();
    m_code->setText(text.toUpper());
    m_code->setCursorPosition(at);
  });
  m_sheet = new EPropertySheet(this);
  m_sheet->setObjectName(QStringLiteral("ctl%1").arg(IDC_PAGES));
  grid->addWidget(m_sheet, row, 0, 1, 2);
  grid->setRowStretch(row, 1);
  grid->setContentsMargins(10, 10, 10, 10);
}

CCollectionView::~CCollectionView() {
  // The pages save their grids' layouts when they were shown; they go
  // telling nothing.
  disconnect(m_sheet, nullptr, this, nullptr);
  delete m_sheet;
}

void CCollectionView::ClearCopiedFields(uint8_t* record) { std::memset(record + CollectionViewC::Code.offset, 0, CollectionViewC::Code.width); }

void CCollectionView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  uint8_t* record = GetBuffer();
  if (GetPosition() == -1) {
    const Chaine text = ListSearchText(*this);
    if (!text.IsEmpty()) {
      std::strncpy(reinterpret_cast<char*>(record + CollectionViewC::Libelle.offset), text.GetString(), CollectionViewC::Libelle.width - 1);
      std::strncpy(reinterpret_cast<char*>(record + CollectionViewC::Code.offset), text.Left(CollectionViewC::Code.width - 1).GetString(),
                   CollectionViewC::Code.width - 1);
      GDataTable collections(CollectionViewC::kTableId);
      if (collections.GetEqual(0, record + CollectionViewC::Code.offset, CollectionViewC::Code.width) >= 0) {
        std::memset(record + CollectionViewC::Code.offset, 0, CollectionViewC::Code.width);
        std::memset(record + CollectionViewC::Libelle.offset, 0, CollectionViewC::Libelle.width);
      }
    }
    EControl::SetOrigin(this, record);
    if (record[CollectionViewC::Code.offset] || record[CollectionViewC::Libelle.offset]) SetModified(true);
  } else {
    UpdateTitle();
  }
  m_stat = new CCollectionStat(m_statistiques, kSettingsKeyCollectionView, m_sheet);
  m_stat->SetRecord(record);
  m_sheet->addTab(m_stat, m_stat->windowTitle());
  if (CDepot::IsMultiDepots()) {
    m_etatStock = new CCollectionEtatStock(m_statistiques, m_sheet);
    m_etatStock->SetRecord(record);
    m_sheet->addTab(m_etatStock, m_etatStock->windowTitle());
  }
  m_sheet->setCurrentWidget(m_stat);
  connect(m_sheet, &QTabWidget::currentChanged, this, [this] { RefreshPages(); });
  UpdateControls();
  m_code->setFocus();
}

void CCollectionView::UpdateControls() {
  CFichiersView::UpdateControls();
  m_code->setReadOnly(GetPosition() != -1);
  RefreshPages();
  UpdateTitle();
}

void CCollectionView::RefreshPages() {
  if (!m_sheet || !m_stat) return;
  for (int i = 0; i < m_sheet->count(); ++i)
    SendWindowMessage(m_sheet->widget(i), WM_RECORD_CHANGED, reinterpret_cast<intptr_t>(this), 0);
  RafraichirStatistiques(m_sheet->currentWidget());
}

bool CCollectionView::CanModify() {
  if (EWistral::HasRight(kRightCollections)) return true;
  ShowError(kNoRightCollectionView);
  return false;
}

bool CCollectionView::Validate() {
  if (GetBuffer()[CollectionViewC::Code.offset]) return true;
  m_code->setFocus();
  ShowError(kCodeVide);
  return false;
}

void CCollectionView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }
