#pragma once
// CModeTransport: the transport modes (key 0: the code, key 1: the label),
// a plain table of the data framework.
#include "framework/orvasse/EDataTable.h"

class CModeTransport : public EDataTable {
 public:
  static constexpr int kTableId = 9006;
  static constexpr int kCode = 0;
  static constexpr int kLibelle = 4;

  CModeTransport();
};
