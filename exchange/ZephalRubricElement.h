#pragma once
// ZephalRubricElement: a record element of the tree family over its
// rubric: WriteRecord writes every field of the record but the excluded
// ones in the tree form, ReadRecord reads every field found
// (ZephalRecordFields.h).
#include "exchange/ZephalElement.h"

class ZephalRubricElement : public ZephalElement {
 public:
  void WriteRecord(const void* record, int size) override;
  void ReadRecord(void* record, int size) override;
};
