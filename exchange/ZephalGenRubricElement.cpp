#include "exchange/ZephalGenRubricElement.h"

#include "exchange/ZephalGenDoc.h"

void ZephalGenRubricElement::WriteRecord(const void* record, int size) {
  ZephalFieldsCache* cache = GetDoc() ? &GetDoc()->GetFieldsCache() : nullptr;
  if (GetDoc() && !GetDoc()->IsOutput())
    WriteRecordFields(record, size, GetRubric(), GetElement(), GetExcludedFields(), cache);
  else
    WriteRecordFieldsGen(record, size, GetRubric(), GetOutputElement(), GetExcludedFields(), cache);
}

void ZephalGenRubricElement::ReadRecord(void* record, int size) {
  ReadRecordFieldsGen(GetElement(), record, size, GetRubric(), GetDoc() ? &GetDoc()->GetFieldsCache() : nullptr);
}

void ZephalGenRubricElement::ReadRecordPart(void* record, int size, int from, int to) {
  ReadRecordFields(GetElement(), record, size, GetRubric(), GetDoc() ? &GetDoc()->GetFieldsCache() : nullptr, from, to);
}
