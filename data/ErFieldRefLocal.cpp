#include "data/ErFieldRefLocal.h"

ErFieldRefLocal::ErFieldRefLocal(const ErFieldRefLocal& other) : ErField() { CopyFrom(other); }

ErField* ErFieldRefLocal::Clone() const { return new ErFieldRefLocal(*this); }
ErField* ErFieldRefLocal::CloneReference() const { return Clone(); }

void ErFieldRefLocal::CopyFrom(const ErField& other) {
  CopyField(other);
  if (auto* local = dynamic_cast<const ErFieldRefLocal*>(&other)) m_refName = local->m_refName;
}
