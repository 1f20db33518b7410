#pragma once
// Payment modes as the tests of the document window store them.
#include <gtest/gtest.h>

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CModeRegl.h"

// The payment mode `code` of that nature, added or changed.
inline void AjouterMode(const char* code, uint8_t nature) {
  CModeRegl modes;
  char cle[CModeRegl::kTailleCode] = {};
  std::strncpy(cle, code, sizeof cle - 1);
  const long pos = modes.GetEqual(0, cle, sizeof cle);
  auto* r = static_cast<uint8_t*>(modes.GetBuffer());
  if (pos < 0) {
    modes.InitBuffer();
    RecordPutText(r, CModeRegl::kCode, CModeRegl::kTailleCode, code);
  }
  r[CModeRegl::kNature] = nature;
  ASSERT_GE(pos < 0 ? modes.Insert() : modes.Update(pos), 0) << code;
}
