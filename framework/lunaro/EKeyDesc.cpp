#include "framework/lunaro/EKeyDesc.h"

#include "framework/ketrine/DRubricTable.h"

EKeyDesc::EKeyDesc(int index, const DRubricTable* rubric)
    : m_index(index), m_key(rubric ? rubric->GetKey(index) : nullptr) {}
