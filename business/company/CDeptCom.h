#pragma once
// CDeptCom: the departments assigned to a sales representative, his
// territory (key 0: representative code, department, country).
#include "data/GDataTable.h"
#include "dict/DeptCom.h"

class CDeptCom : public GDataTable {
 public:
  static constexpr int kTableId = dict::DeptCom::kTableId;
  static constexpr int kCodeRepres = dict::DeptCom::CodeRepres.offset;
  static constexpr int kTailleCodeRepres = dict::DeptCom::CodeRepres.width;

  CDeptCom();
  // With the framework's options of a secondary or temporary file.
  CDeptCom(int option1, int option2);

  // Restricts key 0 to the departments of a representative.
  void SetRangeRepresentant(const char* code);
};

// The working copy of a territory that the representative's view edits.
class CDeptComTemp : public CDeptCom {
 public:
  CDeptComTemp() : CDeptCom(-1, 0) {}
};
