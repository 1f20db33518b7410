#include "management/stock/CStockTabbedView.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "business/documents/TypePiece.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "management/stock/CStockDoc.h"
#include "management/stock/CStockInfosView.h"
#include "management/stock/CStockMDIChildWnd.h"
#include "management/stock/CStockView.h"

namespace {

constexpr unsigned kCorps = 4651, kInfos = 4653;

QTabWidget::TabPosition VersQt(int position) {
  switch (position) {
    case CStockTabbedView::kHaut: return QTabWidget::North;
    case CStockTabbedView::kGauche: return QTabWidget::West;
    case CStockTabbedView::kDroite: return QTabWidget::East;
    default: return QTabWidget::South;
  }
}

}  // namespace

CStockTabbedView::CStockTabbedView(CStockDoc* document, QWidget* parent)
    : QWidget(parent), m_tabs(new QTabWidget(this)), m_keyName(TypePiece::GetNomPluriel(document->GetType())) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_tabs);
  m_tabs->setObjectName(QStringLiteral("ctl%1").arg(IDC_TABS));
  const uint32_t saved = ERegKey(m_keyName)["Onglets"].Get(static_cast<uint32_t>(kBas));
  if (saved <= kDroite) m_position = static_cast<int>(saved);
  m_tabs->setTabPosition(VersQt(m_position));
  m_corps = new CStockView(document, m_tabs);
  m_tabs->addTab(m_corps, QTexte(kCorps));
  m_infos = new CStockInfosView(document, m_tabs);
  m_tabs->addTab(m_infos, QTexte(kInfos));
  QObject::connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
    CStockMDIChildWnd::OngletCourant() = index;
    if (index != 1) m_infos->EnregistrerNotes();
  });
}

CStockTabbedView::~CStockTabbedView() { ERegKey(m_keyName)["Onglets"].Set(static_cast<uint32_t>(m_position)); }

int CStockTabbedView::GetTabCount() const { return m_tabs->count(); }

void CStockTabbedView::SelectTab(int index) {
  if (index >= 0 && index < m_tabs->count()) m_tabs->setCurrentIndex(index);
}
