#pragma once
// ImportDestinationTable: a table as the import engine writes it: the fields
// it offers to the file's columns, built from the dictionary rubric over
// the destination's record buffer, and the three steps of an import (start,
// one row, end) that the concrete destinations give.
//
// ImportEData: the destination over a data table of the dossier: its steps
// are the table's own import operations (GDataTable::InitImporte,
// OnImporte, EndImporte), so that a table class's rules run on each row.
#include <cstdint>

#include "base/Chaine.h"
#include "data/ERecord.h"
#include "data/ErFieldComposite.h"

class DRubricTable;
class EAuxImport;
class GDataTable;

class ImportDestinationTable {
 public:
  // Build flags of GetFields.
  enum { buildWithKind7 = 0x04, buildPlain = 0x20 };

  ImportDestinationTable() = default;
  ImportDestinationTable(const ImportDestinationTable&) = delete;
  ImportDestinationTable& operator=(const ImportDestinationTable&) = delete;
  virtual ~ImportDestinationTable() = default;

  // The start of an import; false refuses it.
  virtual bool InitImporte(ErFieldComposite& fields, EAuxImport* aux) = 0;
  // One row, in `fields` (named as GetFields names them); false when the
  // row was refused (the destination counts it in the auxiliary data).
  virtual bool OnImporte(ErFieldComposite& fields, EAuxImport* aux) = 0;
  virtual void EndImporte(EAuxImport* aux) = 0;
  // The fields offered to the file's columns, built again when the flags
  // differ from the last build's.
  virtual ErFieldComposite& GetFields(int32_t flags);
  // The rubric's header, or GetFileName when there is no header.
  virtual Chaine GetTitle();
  // The rubric's file (DDF) name; empty without rubric.
  virtual Chaine GetFileName();
  virtual DRubricTable* GetRubric() = 0;
  virtual void* GetBuffer() = 0;
  // Builds the record over the buffer with the flags of the last GetFields,
  // repeated variables as "name[i]": with buildPlain every variable, else
  // without those kept out of every export; without buildWithKind7 also
  // without the variables of type 7. Copies the record's fields and gives
  // the number of the first key that allows no duplicates (-1: none).
  virtual int BuildFields();

  // The import's writes in one transaction of the destination's database:
  // the engine starts it before the first row and closes it after the last,
  // or aborts it when the import fails or is cancelled. True here (a
  // destination without a database).
  virtual bool StartTransaction() { return true; }
  virtual bool CloseTransaction() { return true; }
  virtual bool AbortTransaction() { return true; }

  int32_t GetBuildFlags() const { return m_buildFlags; }
  int16_t GetKeyIndex() const { return m_keyIndex; }
  ERecord& GetRecord() { return m_record; }

 protected:
  ERecord m_record;
  ErFieldComposite m_fields;
  int32_t m_buildFlags = -1;
  int16_t m_keyIndex = -1;
};

class ImportEData : public ImportDestinationTable {
 public:
  // `owned`: the destination deletes the table with itself.
  explicit ImportEData(GDataTable* table, bool owned = false) : m_table(table), m_owned(owned) {}
  ~ImportEData() override;

  bool InitImporte(ErFieldComposite& fields, EAuxImport* aux) override;
  bool OnImporte(ErFieldComposite& fields, EAuxImport* aux) override;
  void EndImporte(EAuxImport* aux) override;
  DRubricTable* GetRubric() override;
  void* GetBuffer() override;
  bool StartTransaction() override;
  bool CloseTransaction() override;
  bool AbortTransaction() override;

  GDataTable* GetTable() const { return m_table; }

 private:
  GDataTable* m_table;
  bool m_owned;
};
