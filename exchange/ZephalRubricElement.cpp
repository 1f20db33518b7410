#include "exchange/ZephalRubricElement.h"

#include "exchange/ZephalDoc.h"

void ZephalRubricElement::WriteRecord(const void* record, int size) {
  WriteRecordFields(record, size, GetRubric(), GetElement(), GetExcludedFields(),
                    GetDoc() ? &GetDoc()->GetFieldsCache() : nullptr);
}

void ZephalRubricElement::ReadRecord(void* record, int size) {
  ReadRecordFields(GetElement(), record, size, GetRubric(), GetDoc() ? &GetDoc()->GetFieldsCache() : nullptr);
}
