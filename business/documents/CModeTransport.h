#pragma once
// CModeTransport: the transport modes (key 0: the code, key 1: the label),
// a plain table of the data framework.
#include "dict/ModeTransport.h"
#include "framework/orvasse/EDataTable.h"

class CModeTransport : public EDataTable {
 public:
  static constexpr int kTableId = dict::ModeTransport::kTableId;
  static constexpr int kCode = dict::ModeTransport::Code.offset;
  static constexpr int kLibelle = dict::ModeTransport::Libelle.offset;

  CModeTransport();
};
