#include "ui/browse/CVueListePieces.h"

#include <QLabel>
#include <QVBoxLayout>
#include <vector>

#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "ui/browse/CBrowseGridPiecesMethod.h"
#include "ui/browse/CCliSearchPanel.h"
#include "ui/grid/CGridData.h"
#include "ui/views/ETabCtrl.h"

CVueListePieces::CVueListePieces(QWidget* parent, std::unique_ptr<CGridData> rows)
    : EFormView(IDD, parent), m_lignes(std::move(rows)) {
  m_tabs = new ETabCtrl(IDC_TABS, this);
  m_warning = new QLabel(this);
  m_warning->setObjectName(QStringLiteral("ctl%1").arg(IDC_WARNING));
  m_warning->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
  m_warning->hide();
  m_grid = new CGridCtrl(this, this, *m_lignes);
  m_grid->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRID));
  m_method = std::make_unique<CBrowseGridPiecesMethod>(this);
}

// The grid goes before the rows it shows.
CVueListePieces::~CVueListePieces() { delete m_grid; }

void CVueListePieces::ReleaseMethod() { m_method.reset(); }

void CVueListePieces::PlaceControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(0);
  layout->addWidget(m_tabs);
  layout->addWidget(m_warning);
  layout->addWidget(m_grid, 1);
}

void CVueListePieces::PreparePanel(CCliSearchPanel* panel, const Chaine& titre, EDataTable& table, uint8_t type,
                                   const std::function<void()>& creerGroupes) {
  if (!panel) {
    m_method->SetControls(nullptr, nullptr, nullptr, nullptr, m_warning);
    return;
  }
  panel->SetRubric(table.GetRubric());
  panel->SetListe(titre, &table, type);
  panel->SetActiveView(this);
  creerGroupes();
  panel->RestoreExpandedGroup(titre);
  panel->OnDocumentTypeChanged();
  m_method->SetControls(panel->GetTri(), panel->GetRecherche(), nullptr, nullptr, m_warning);
}

void CVueListePieces::ClearRows(CGridData& rows) {
  std::vector<int> all(static_cast<size_t>(rows.rowCount()));
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  rows.RemoveRows(std::move(all));
}
