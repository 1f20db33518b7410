#include "ui/controls/EEditVariable.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>

#include "base/Chaine.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/yelbrin/EIxIndex.h"
#include "ui/controls/CDateEdit.h"

EEditVariable::EEditVariable(int id, QWidget* parent)
    : QWidget(parent), m_text(new EEdit(kText, this)), m_check(new QCheckBox(this)), m_date(new CDateEdit(kDate, this)) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  m_check->setObjectName(QStringLiteral("ctl%1").arg(kCheck));
  m_check->setText(ToQString(Chaine("Vrai")));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* editor : {static_cast<QWidget*>(m_text), static_cast<QWidget*>(m_check), static_cast<QWidget*>(m_date)})
    layout->addWidget(editor);
  m_check->hide();
  m_date->hide();
}

void EEditVariable::AdaptToIndex(const EIxIndex* index, int position, const DRubricTable* table) {
  if (!index || index->Count() == 0 || !table) return;
  if (position >= index->Count()) position = 0;
  const DVariable* variable = table->FindVariable(index->GetField(position));
  if (!variable) return;
  m_type = variable->GetType();
  m_text->setValidator(nullptr);
  m_text->clear();
  m_active = nullptr;
  QString allowed;
  switch (m_type) {
    case 2: case 12: case 20: case 23: case 29: allowed = QStringLiteral("[-+]?[0-9 ]*[.,]?[0-9]*"); break;
    case 1: case 13: case 15: case 22: case 26: allowed = QStringLiteral("[-+]?[0-9]*"); break;
    case 14: case 16: case 18: case 27: allowed = QStringLiteral("[0-9]*"); break;
    case 5: allowed = QStringLiteral("[0-9:]*"); break;
    default: break;
  }
  m_text->hide();
  m_check->hide();
  m_date->hide();
  if (m_type == 4) {
    m_active = m_date;
  } else if (m_type == 19) {
    m_active = m_check;
  } else {
    m_active = m_text;
    if (!allowed.isEmpty()) m_text->setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), m_text));
    int size;
    if (m_type == 0 || m_type == 7 || m_type == 9)
      size = (variable->GetSize() > 0 ? variable->GetSize() : 40) - 2;
    else
      size = m_type == 28 ? 32 : 15;
    m_text->setMaxLength(size);
  }
  m_active->show();
}

QVariant EEditVariable::GetValue() const {
  if (m_active == m_text) return m_text->text();
  if (m_active == m_check) return m_check->isChecked() ? 1u : 0u;
  if (m_active == m_date) return m_date->date().toString(Qt::ISODate);
  return 0;
}

bool EEditVariable::IsEmpty() const { return !m_active || (m_active == m_text && m_text->text().isEmpty()); }
