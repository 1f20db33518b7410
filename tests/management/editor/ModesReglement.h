#pragma once
// Payment modes, and customers' mandates, as the tests of the document
// window store them.
#include <gtest/gtest.h>

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CModeRegl.h"
#include "business/parties/CClient.h"
#include "dict/Client.h"
#include "framework/orvasse/EDate.h"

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

// Customer `code`'s payment mode and first direct-debit mandate.
inline void MandatClient(const char* code, const char* mode, const char* reference, const EDate& signature,
                         uint8_t sequence) {
  namespace C = dict::Client;
  CClient clients;
  char cle[C::Code.width] = {};
  std::strncpy(cle, code, sizeof cle - 1);
  const long pos = clients.GetEqual(0, cle, sizeof cle);
  ASSERT_GE(pos, 0) << code;
  auto* r = static_cast<uint8_t*>(clients.GetBuffer());
  RecordPutText(r, C::CodeModeRegl.offset, C::CodeModeRegl.width, mode);
  RecordPutText(r, C::RefMandat0.offset, C::RefMandat0.width, reference);
  RecordPut<EDate>(r, C::DateSignatureMandat0.offset, signature);
  r[C::SequenceMandat0.offset] = sequence;
  ASSERT_GE(clients.Update(pos), 0);
}
