#include "framework/orvasse/ERubricReOrg.h"

#include <memory>

#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"

ERubricReOrg::ERubricReOrg(DRubricTable* rubric, ESchema* schema, bool old)
    : m_rubric(rubric), m_schema(schema), m_old(old),
      m_buffer(rubric && rubric->GetRecordSize() > 0 ? rubric->GetRecordSize() : 0, 0) {}

EDataTable* ERubricReOrg::AllocEData() const {
  if (!m_rubric || !m_schema) return nullptr;
  auto table = std::make_unique<EDataTable>(m_schema);
  if (!table->Open(m_rubric, Chaine(), 0, false, nullptr)) return nullptr;
  return table.release();
}
