#include "reports/framework/RunStructure.h"

#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/ESchema.h"

CRunStructure::~CRunStructure() {
  if (!m_rubric) return;
  DDicoHandler* handler = m_rubric->GetDicoHandler();
  if (handler && handler->GetDico()) {
    handler->Lock(1);
    handler->GetDico()->DeleteChild(m_rubric);
    handler->UnLock(1);
  }
}

bool CRunStructure::Create(const Chaine& name, int size) {
  if (m_rubric) return false;
  ESchema* schema = ESchema::GetCurrent();
  DDicoHandler* handler = schema ? schema->GetDico() : nullptr;
  if (!handler || !handler->GetDico() || handler->GetDico()->FindRubric(name)) return false;
  handler->Lock(1);
  m_rubric = handler->GetDico()->CreateChild(DDicoBase::kindTable, name, 1);
  if (m_rubric) static_cast<DRubricTable*>(m_rubric)->SetRecordSize(size);
  handler->UnLock(1);
  m_name = name;
  return m_rubric != nullptr;
}

bool CRunStructure::AddField(const Chaine& name, int16_t type, int offset, int width, int repeat, int decimals) {
  if (!m_rubric) return false;
  DDicoHandler* handler = m_rubric->GetDicoHandler();
  handler->Lock(1);
  auto* variable = static_cast<DVariable*>(m_rubric->CreateChild(DDicoBase::kindVariable, name, 0));
  if (variable) {
    variable->SetType(type);
    variable->SetSize(width);
    variable->SetOffset(offset);
    variable->SetRepetitions(repeat);
    variable->SetDecimals(decimals);
    // Laid out in memory only: the dossier's dictionary does not count it
    // as a change.
    m_rubric->SetInternalFlag(DDicoBase::internalModified, false);
    handler->GetDico()->SetInternalFlag(DDicoBase::internalModified, false);
  }
  handler->UnLock(1);
  return variable != nullptr;
}
