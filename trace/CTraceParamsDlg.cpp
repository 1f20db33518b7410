#include "trace/CTraceParamsDlg.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/qt/QtText.h"
#include "trace/TraceResources.h"

CTraceParamsDlg::CTraceParamsDlg(const FAssociative<uint16_t, Chaine>& categories,
                                 QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(TraceString(IDS_TRACE_PARAMS_CAPTION));

  m_pList = new QListWidget(this);
  m_pList->setObjectName("ctl3910");
  for (int i = 0; i < categories.GetSize(); ++i) {
    auto* line = new QListWidgetItem(ToQString(categories[i].value), m_pList);
    line->setData(Qt::UserRole, categories[i].key);
    line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    line->setCheckState(Qt::Unchecked);
  }
  m_pList->sortItems();

  auto* selectAll = new QPushButton(TraceString(IDS_TRACE_SELECT_ALL), this);
  selectAll->setObjectName("ctl3911");
  auto* deselectAll = new QPushButton(TraceString(IDS_TRACE_DESELECT_ALL), this);
  deselectAll->setObjectName("ctl3912");
  m_pOk = new QPushButton(TraceString(IDS_TRACE_OK), this);
  m_pOk->setObjectName("ctl1");
  m_pOk->setDefault(true);

  auto* buttons = new QVBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(selectAll);
  buttons->addWidget(deselectAll);
  buttons->addStretch(1);
  buttons->addWidget(m_pOk);
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(m_pList, 1);
  layout->addLayout(buttons);

  connect(selectAll, &QPushButton::clicked, this, [this] { SetAllTicks(true); });
  connect(deselectAll, &QPushButton::clicked, this, [this] { SetAllTicks(false); });
  connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_pList, &QListWidget::itemChanged, this, [this] { UpdateOk(); });
  UpdateOk();
}

uint16_t CTraceParamsDlg::GetSelectedMask() const {
  uint16_t mask = 0;
  for (int i = 0; i < m_pList->count(); ++i) {
    const QListWidgetItem* line = m_pList->item(i);
    if (line->checkState() == Qt::Checked)
      mask = static_cast<uint16_t>(mask | line->data(Qt::UserRole).toUInt());
  }
  return mask;
}

void CTraceParamsDlg::SetAllTicks(bool ticked) {
  for (int i = 0; i < m_pList->count(); ++i)
    m_pList->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void CTraceParamsDlg::UpdateOk() {
  bool any = false;
  for (int i = 0; i < m_pList->count() && !any; ++i)
    any = m_pList->item(i)->checkState() == Qt::Checked;
  m_pOk->setEnabled(any);
}
