#include "business/company/CDeptCom.h"
#include "data/GTableClasses.h"

#include <cstring>

CDeptCom::CDeptCom() : GDataTable(kTableId) {}

CDeptCom::CDeptCom(int option1, int option2) : GDataTable(kTableId, nullptr, option1, option2, false) {}

void CDeptCom::SetRangeRepresentant(const char* code) {
  char key[kTailleCodeRepres] = {};
  std::strncpy(key, code, kTailleCodeRepres - 1);
  SetKeyRange(0, key, kTailleCodeRepres, nullptr, 0);
}

TRALON_TABLE_CLASS(CDeptCom);
