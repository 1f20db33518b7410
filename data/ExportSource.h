#pragma once
// ExportSourceTable: one table offered to an export: its title and file
// name, the fields of its records (its own, then those of the tables its
// links reach, one level deep), the walk through its records and its
// progress. ExportEData offers a data table over its key ranges, filter and
// condition. The offered fields view the record buffers: moving to another
// record changes what they read. A variable flagged not to be exported
// (dictionary flag 0x100: a password, its hash) is never offered.
// User-interface thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "data/ERecord.h"
#include "data/ErFieldComposite.h"

class DRubric;
class DRubricTable;
class EDataTable;

class ExportSourceTable {
 public:
  // Options bits that enter the build flags.
  enum { optionNoFlagged = 0x20, optionNoKind7 = 0x04 };

  ExportSourceTable();
  virtual ~ExportSourceTable();
  ExportSourceTable(const ExportSourceTable&) = delete;
  ExportSourceTable& operator=(const ExportSourceTable&) = delete;

  virtual bool MoveFirst() = 0;
  virtual bool MoveNext() = 0;
  // The rubric's header (its file name without one).
  virtual Chaine GetTitle();
  virtual Chaine GetFileName();
  virtual void* GetRecordBuffer() { return nullptr; }
  // Percent of the walk done; -1 when unknown. It counts the records
  // before the current one: a walk asks it now and then, not per record.
  virtual int GetPercentage() { return -1; }
  // About how many records a walk reads (the quick count); -1 when unknown.
  virtual long GetRecordCount() { return -1; }
  virtual DRubricTable* GetRubric() { return nullptr; }
  // Builds the record and the offered fields again from the dictionary.
  virtual void BuildFields();
  // The record buffer of the table link `linkId` reaches; null.
  virtual void* GetLinkedBuffer(uint32_t /*linkId*/) { return nullptr; }

  // 0x2000A, less 7 with option 0x20, less 2 with option 0x04.
  int GetBuildFlags() const;
  void SetOptions(int32_t options) { m_options = options; }
  int32_t GetOptions() const { return m_options; }

  // The offered fields: a field's name is its record name, a linked
  // field's "link.field"; its title the variable's header, a linked
  // field's "link header»field header". A linked field is an ErFieldLinked
  // over the linked table's record, whose GetName gives that title.
  const ErFieldComposite& GetFields() const { return m_fields; }
  int GetFieldCount() const { return m_fields.GetSize(); }
  const Chaine& GetFieldTitle(int index) const { return m_titles[static_cast<size_t>(index)]; }

 protected:
  void AddLinkedFields(const Chaine& namePrefix, const Chaine& titlePrefix);

  ERecord m_record;
  ErFieldComposite m_fields;
  std::vector<Chaine> m_titles;
  int32_t m_options = -1;
  // The temporary records of the linked tables, whose fields the offered
  // fields copy.
  std::vector<std::unique_ptr<ERecord>> m_linked;
};

class ExportEData : public ExportSourceTable {
 public:
  // Over `table`, which stays the caller's; its key ranges, condition,
  // link reading and links are set before. The table's links are added.
  explicit ExportEData(EDataTable* table);
  // Over a table of its own: `rubric`'s table in the database at `path`
  // (the current dossier's when empty), opened at once; a failure stays
  // readable through IsError. With `addLinks` the table's links are added.
  // The caller makes sure the table exists: an open creates a missing one.
  ExportEData(DRubric* rubric, bool addLinks, const Chaine& path);
  ~ExportEData() override;

  bool MoveFirst() override;
  bool MoveNext() override;
  void* GetRecordBuffer() override;
  int GetPercentage() override;
  long GetRecordCount() override;
  DRubricTable* GetRubric() override;
  void* GetLinkedBuffer(uint32_t linkId) override;
  // The table's status (0 when usable).
  int IsError() const;

 private:
  std::unique_ptr<EDataTable> m_own;
  EDataTable* m_table;
  // The position of the walk of a table without a key; -2 for a walk by
  // key.
  long m_physical = -2;
};

// The CSV text of an export, as the program's other CSV files (CsvLine):
// UTF-8, cells separated by ';', a line a record.
// Whether an offered field has a text to write (not raw bytes nor a
// picture, sound or video).
bool IsExportFieldWritable(const ExportSourceTable& source, int field);
// The offered fields that have a text to write, in their order.
std::vector<int> ExportWritableFields(const ExportSourceTable& source);
// The line of the titles of `fields` (indexes of offered fields).
std::string ExportTitleLine(const ExportSourceTable& source, const std::vector<int>& fields);
// The line of the current record: each value as shown, without thousands
// grouping, trimmed.
std::string ExportRecordLine(const ExportSourceTable& source, const std::vector<int>& fields);
