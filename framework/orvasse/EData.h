#pragma once
// EData: the record side of a table: its buffer, the current key, the key
// range, order, filter and condition of its reads, and the last status.
// EDataTable adds the reads and writes.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/lunaro/EFieldSet.h"
#include "framework/orvasse/EDbEngine.h"

class DKey;
class DRubricTable;
class EFieldKeyRange;

// A key range as a record: the key number and two bounds of key bytes
// (segments side by side, as in the record), each with its length.
struct sKeyRange {
  int32_t key = 0;
  uint8_t low[255] = {};
  int32_t lowLength = 0;
  uint8_t high[255] = {};
  int32_t highLength = 0;
};

class EData {
 public:
  // Statuses of IsError beyond the engine's (EDbStatus).
  enum { statusInvalidPosition = 8, statusBufferTooShort = 22 };

  EData() = default;
  virtual ~EData() = default;
  EData(const EData&) = delete;
  EData& operator=(const EData&) = delete;

  // The last status: 0, or 4 key not found, 5 duplicate key, 8 no current
  // record, 9 end of file, 10 key not modifiable, 84 record locked, ...
  int IsError() const { return m_status; }

  // The record buffer that reads fill and writes take (the table's own
  // unless one is attached). AttachBuffer makes the table use `buffer` of
  // `length` bytes; null goes back to the own buffer. A buffer shorter than
  // the record is refused (status 22), the buffer in use kept.
  void* GetBuffer() const { return m_buffer; }
  int GetSizeBuffer() const { return m_size; }
  virtual void AttachBuffer(void* buffer, int length);
  virtual void DetachBuffer();
  // Empties the buffer and writes every variable's default into it.
  virtual void InitBuffer();
  // Keeps a copy of the buffer aside / puts the last kept copy back.
  virtual void SaveBuffer();
  virtual void RestoreBuffer();
  // Copies the buffer to `destination` (GetSizeBuffer() bytes).
  void CopyBufferToBuffer(void* destination) const;
  virtual void CopyBuffer(void* destination) { CopyBufferToBuffer(destination); }
  // Copies GetSizeBuffer() bytes of `source` into the buffer.
  virtual void ReceiveBuffer(const void* source);

  DRubricTable* GetRubric() const { return m_rubric; }
  // The fields of the record buffer (bound again when another buffer is
  // attached).
  EFieldSet& Fields();
  int CurKey() const { return m_key; }
  // The key description of the current key; null when the table has none.
  virtual DKey* GetKeyDesc(int key) const;

  // Key range: reads keep to the records whose key lies between the two
  // prefixes, both included; a minimum alone keeps the keys beginning with
  // it; no bounds at all clears the range. The key becomes the current key.
  virtual void SetKeyRange(int key, const void* min, int minLength, const void* max, int maxLength);
  virtual void SetKeyRange(const sKeyRange* range);
  // Also takes the range's padding of its maximum (bytes compared as they
  // are, see EFieldKeyRange::SetMaxPadding).
  virtual void SetKeyRange(const EFieldKeyRange& range);
  // Leaves the records of the current range's minimum (`low`) and / or of
  // its maximum (`high`) out of it. A new range starts with both included.
  virtual void SetKeyRangeExclude(bool low, bool high);
  // Fills segment `segment` of `range`'s key from the value bytes of that
  // segment: mode 0 the minimum, 1 the maximum, 2 both. False when the
  // segment does not exist.
  bool InitSegment(int segment, sKeyRange* range, const void* value, int mode) const;
  virtual bool IsRange() const { return m_rangeActive; }
  // True when the current record lies in the range (always without one).
  virtual bool IsInRange() const;
  // Whether IsInRange reads the record (a minimum alone, its prefix tested
  // on the key's fields); else the engine's bounds keep to the range.
  bool RangeTestsRecord() const { return m_rangeActive && !m_lowExact && m_minOnly; }

  // Direction of the reads: GetFirst starts at the highest key when false.
  void SetOrder(bool ascending) { m_ascending = ascending; }
  bool GetOrder() const { return m_ascending; }

  // Walks (GetFirst, GetNext, ...) skip the records that IsInFilter
  // refuses. SetFilter hands the caller's criteria to IsInFilter through
  // GetFilter; null removes them.
  void SetFilter(void* context, int kind);
  void* GetFilter() const { return m_filter; }
  int GetFilterKind() const { return m_filterKind; }
  virtual bool IsFilter() const { return m_filterOn; }
  virtual bool IsInFilter() { return true; }
  // A saved filter's condition; IsInCondition is true without one.
  void SetCondition(void* condition) { m_condition = condition; }
  virtual bool IsCondition() const { return m_condition != nullptr; }
  virtual bool IsInCondition() { return true; }
  // Derived fields of the record just read (run after every read).
  virtual void CalcExtensions() {}

  // Whether reads load the variable-length values (see EDataTable).
  void ReadBlobs(bool on) { m_readBlobs = on; }
  bool MustReadBlobs() const { return m_readBlobs; }

 protected:
  void SetRubric(DRubricTable* rubric);
  // True, with status 22, when `buffer` cannot hold a record.
  bool RefuseBuffer(const void* buffer, int length);
  // Stored-form bounds of the current range for the engine.
  EDbBounds Bounds() const;
  // The engine's bounds from the prefixes and the exclusions.
  void SetBounds();

  int m_status = 0;
  DRubricTable* m_rubric = nullptr;
  // The variables' defaults InitBuffer writes, by offset, gathered from the
  // rubric at the first InitBuffer after SetRubric: an empty record is
  // made often, and the rubric has many variables and few defaults.
  struct DefautVariable {
    int offset;
    std::string bytes;
  };
  std::vector<DefautVariable> m_defauts;
  bool m_defautsLus = false;
  std::vector<uint8_t> m_own;
  void* m_buffer = nullptr;
  int m_size = 0;
  std::vector<std::vector<uint8_t>> m_saved;
  int m_key = 0;
  bool m_ascending = true;

  bool m_rangeActive = false;
  int m_rangeKey = 0;
  bool m_hasLow = false, m_hasHigh = false;
  std::string m_low, m_high;       // stored form: low included, high excluded
  std::string m_minPrefix, m_maxPrefix;  // stored form of the bounds as given
  bool m_hasMin = false, m_hasMax = false;
  bool m_excludeLow = false, m_excludeHigh = false;
  std::string m_lowRaw;            // the minimum alone, checked when not exact
  bool m_lowExact = true;
  bool m_minOnly = false;
  int m_padFrom = -1, m_padTo = -1;  // of the maximum being set

  void* m_filter = nullptr;
  int m_filterKind = 0;
  bool m_filterOn = false;
  void* m_condition = nullptr;
  bool m_readBlobs = false;
  EFieldSet m_fields;
};
