#pragma once
// GDataTable: the base of every data table of the programs, over the data
// framework's table. It adds the feedback of long operations (status text,
// wait cursor, Ctrl+Break), the application's count of open transactions,
// exact record counts along the table's own reads, the initialisation of an
// attached buffer, unlocking only with a current record, a field view of
// the current record as stored, and two counters for the list windows.
// A table is used by the thread that built it.
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/lunaro/EFieldSet.h"
#include "framework/orvasse/EDataTable.h"

class DRubric;
class EAuxImport;
class ErFieldComposite;

class GDataTable : public EDataTable {
 public:
  // Long-operation modes.
  enum { longSilent = 0, longShown = 1 };
  // Status text of a long operation.
  static constexpr unsigned kLongOperationText = 4696;

  // The table of dictionary id `id` in the open dossier.
  explicit GDataTable(int id);
  // Opened at once on `rubric` in the database at `path`; the caller tests
  // IsError.
  GDataTable(DRubric* rubric, const Chaine& path, int mode, bool flag);
  // The structure of table `id` in a file of its own (option1 -1: a
  // temporary table).
  GDataTable(unsigned id, const char* path, int option1, int option2, bool option3);
  ~GDataTable() override;

  // 0 switches off the initialisation of attached buffers.
  void SetInitBufferOnAttach(int on) { m_initOnAttach = on; }
  // longSilent, longShown, or any other value to refuse long operations.
  void SetLongOperationMode(int mode) { m_longMode = mode; }
  // The fields of the current record as stored, beside the table's buffer
  // (which stays as the caller edited it). Empty without a rubric.
  EFieldSet& GetSnapshotFields();

  // Initialises the attached buffer (InitBuffer) unless switched off.
  void AttachBuffer(void* buffer, int length) override;
  // Reaches the framework only with a current record.
  void Unlock() override;
  // exact: the records GetFirst and GetNext of this table yield (range,
  // filter and the class's own reads apply; the last one stays current).
  long GetNbDatas(bool exact) override;
  bool OnLongOperationDetected(unsigned elapsed) override;
  void OnLongOperationEnded() override;
  // The position of the record whose key `key` is `value` (`length`
  // bytes): read, or, when missing and `create`, inserted once `build` has
  // made it in the buffer. An insertion refused because a transaction
  // beside this one inserted the same key meanwhile (dbDuplicateKey) reads
  // the record that one made. -1 when none is read or inserted.
  long GetOrInsert(int key, const void* value, int length, bool create, const std::function<void()>& build);
  // Counted by the application, so that it knows while any table has a
  // transaction open.
  bool StartTransaction() override;
  bool StartConcurrentTransaction() override;
  bool CloseTransaction() override;
  bool AbortTransaction() override;
  // Counted; the linked tables read their own links in turn.
  void ReadLinks() override;
  // The condition given to SetCondition is a saved filter's CCondition:
  // walks keep the records it accepts.
  bool IsInCondition() override;

  // Import of records, row by row, by the import engine; the table
  // classes replace these steps to apply their rules and options.
  // InitImporte binds the companion's record to the table's buffer (its
  // fields and keys) and chooses the first key without duplicates, with
  // its length, to find existing records (none: -1); a class may choose
  // another key after it.
  virtual bool InitImporte(ErFieldComposite& fields, EAuxImport* aux);
  // Whether the record built in the buffer may be written: true here; the
  // form with the companion asks the plain one.
  virtual bool OnVerifyImporte();
  virtual bool OnVerifyImporte(EAuxImport* aux, bool existing);
  // Copies the row's values into the record's fields of the same names
  // (converted to their types); fields of the row the record lacks are
  // left to the classes.
  virtual bool OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing);
  // One row: the record OnImporteSeek finds is updated, else a new record
  // (InitBuffer) is inserted, once OnImporteFieldsInBuffer and
  // OnVerifyImporte accept it. Counts the rows inserted, updated, left
  // unchanged (the stored record already held them) and refused or not
  // written; false for those last ones.
  virtual bool OnImporte(ErFieldComposite& fields, EAuxImport* aux);
  // The stored record whose chosen key the row's values give, read into
  // the buffer: its position, or -1 (no such record, or no key chosen).
  virtual long OnImporteSeek(ErFieldComposite& fields, EAuxImport* aux);
  // The end of an import: the companion's record leaves the table's buffer.
  virtual void EndImporte(EAuxImport* aux);

  // Tables constructed in the process; user-interface thread only.
  static int32_t ConstructCount;
  static int32_t ReadLinksCount;

 protected:
  std::unique_ptr<EDataTable> NewLinkedTable(int id) override;

 private:
  void Constructed();
  // `started` counted, when true.
  bool TransactionStarted(bool started);
  void TransactionEnded();

  bool m_statusShown = false;
  // Transactions this table began and has not ended.
  int m_transactions = 0;
  int32_t m_longMode = longShown;
  int32_t m_initOnAttach = 1;
  EFieldSet m_snapshotFields;
  std::unique_ptr<uint8_t[]> m_snapshot;
};
