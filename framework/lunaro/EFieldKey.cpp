#include "framework/lunaro/EFieldKey.h"

#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DVariable.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/lunaro/EKeyDesc.h"

bool EFieldKey::Attach(const EKeyDesc& desc, EFieldSet& fields, bool check) {
  m_key = nullptr;
  m_fields.clear();
  const DKey* key = desc.GetKey();
  if (!key) return false;
  for (int i = 0; i < key->GetNbSegments(); ++i) {
    const DVariable* variable = key->GetSegment(i).variable;
    EField field = variable ? fields[variable->GetAccelerator()] : EField();
    if (check && !field.IsBound()) {
      m_fields.clear();
      return false;
    }
    m_fields.push_back(field);
  }
  m_key = key;
  m_index = desc.GetIndex();
  return true;
}
