#pragma once
// ZephalGenRubricElement: a record element of the generating family over
// its rubric: WriteRecord writes every field of the record but the
// excluded ones, in the output form on the stream (output mode) or in the
// tree form into its element (input mode); ReadRecord reads every field
// found (ZephalRecordFields.h).
#include "exchange/ZephalGenElement.h"

class ZephalGenRubricElement : public ZephalGenElement {
 public:
  void WriteRecord(const void* record, int size) override;
  void ReadRecord(void* record, int size) override;
  void ReadRecordPart(void* record, int size, int from, int to) override;
};
