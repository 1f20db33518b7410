#pragma once
// The work tables of an accounting transfer: entries, addresses of the
// parties, analytic lines, due dates and payments. The transfer fills them
// before the writer of the accounting package's file reads them; the
// re-transfer of an earlier transfer fills them from its history. The Temp
// forms open a temporary file of the same structure, the CreateTemp forms
// one created for the run.
#include "data/GDataTable.h"
#include "dict/TransAdr.h"
#include "dict/TransAna.h"
#include "dict/TransEch.h"
#include "dict/TransReg.h"
#include "dict/EcrituresCompta.h"
#include "dict/Transfert.h"

// One work table of dictionary id `Id`: the dossier's file by default, or
// the form the five arguments give.
template <unsigned Id>
class CTransfertTable : public GDataTable {
 public:
  static constexpr int kTableId = static_cast<int>(Id);
  CTransfertTable() : GDataTable(Id, nullptr, 1, 0, false) {}
  CTransfertTable(unsigned id, const char* path, int option1, int option2, bool option3)
      : GDataTable(id, path, option1, option2, option3) {}
};

// The form (-1, 0, 0: temporary file; -2, 0, 1: temporary file created for
// the run) of a work table.
template <class Table, int Option1, bool Option3>
class CTransfertTempForm : public Table {
 public:
  CTransfertTempForm() : Table(Table::kTableId, nullptr, Option1, 0, Option3) {}
};

// Entries: an int32 id (0 on insert, given by the engine) and the entry.
class CTransfert : public CTransfertTable<dict::Transfert::kTableId> {
 public:
  using CTransfertTable::CTransfertTable;
  // The entry line after the id (business/company/EcritureTransfert.h).
  static constexpr int kEntree = dict::Transfert::ID.End();
  static constexpr int kTailleEntree = dict::EcrituresCompta::LigneEntree.width;
};
class CTransAdr : public CTransfertTable<dict::TransAdr::kTableId> {};
class CTransAna : public CTransfertTable<dict::TransAna::kTableId> {
 public:
  using CTransfertTable::CTransfertTable;
};
class CTransEch : public CTransfertTable<dict::TransEch::kTableId> {
 public:
  using CTransfertTable::CTransfertTable;
};
class CTransReg : public CTransfertTable<dict::TransReg::kTableId> {
 public:
  using CTransfertTable::CTransfertTable;
};

class CTransfertTemp : public CTransfertTempForm<CTransfert, -1, false> {};
class CTransfertCreateTemp : public CTransfertTempForm<CTransfert, -2, true> {};
class CTransAnaTemp : public CTransfertTempForm<CTransAna, -1, false> {};
class CTransAnaCreateTemp : public CTransfertTempForm<CTransAna, -2, true> {};
class CTransEchCreateTemp : public CTransfertTempForm<CTransEch, -2, true> {};
class CTransRegCreateTemp : public CTransfertTempForm<CTransReg, -2, true> {};
