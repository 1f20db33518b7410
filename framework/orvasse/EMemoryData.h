#pragma once
// EMemoryData: records of memory laid out by a rubric that is no table of
// the dossier (the rows a data explorer computed, a matrix of values), kept
// one after the other. It has the record buffer, the rubric and the fields
// of EData, no database: a grid shows and edits it as it does a table
// (EGrid::Init), and a record written back goes through WriteRecord, which
// a derived class extends to tell its views. User-interface thread.
#include <cstdint>
#include <vector>

#include "framework/orvasse/EData.h"

class EMemoryData : public EData {
 public:
  // Records of `rubric` (not owned, kept while it lays the records out;
  // its record size is the records'), none at first.
  explicit EMemoryData(DRubricTable* rubric = nullptr);

  long GetCount() const { return m_size > 0 ? static_cast<long>(m_records.size() / static_cast<size_t>(m_size)) : 0; }
  int GetRecordSize() const { return m_size; }
  // Record `index`; null out of range.
  const uint8_t* GetRecord(long index) const;
  uint8_t* GetRecord(long index);
  // Replaces record `index` by the GetRecordSize() bytes at `record`;
  // false out of range.
  virtual bool WriteRecord(long index, const void* record);

 protected:
  // Appends a record (GetRecordSize() bytes) or, with null, a zeroed one;
  // its index.
  long AppendRecord(const void* record);
  void RemoveAllRecords() { m_records.clear(); }
  // Another layout: the records are dropped.
  void SetLayout(DRubricTable* rubric);

 private:
  std::vector<uint8_t> m_records;
};
