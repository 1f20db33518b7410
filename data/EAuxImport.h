#pragma once
// EAuxImport: what the import engine keeps per imported table: the table's
// record, the key that finds an existing record, and the import counters.
// The import routines of the table classes derive from it.
#include <cstdint>

#include "base/Chaine.h"
#include "base/FDictionnary.h"
#include "data/ERecord.h"

class EAuxImport {
 public:
  EAuxImport() = default;
  virtual ~EAuxImport() = default;
  EAuxImport(const EAuxImport&) = delete;
  EAuxImport& operator=(const EAuxImport&) = delete;

  // Packs the chosen key from the record into `data`.
  void LoadSeekKey(void* data);
  // The length override when set, else the chosen key's length (0 when
  // no key is chosen).
  int GetSeekKeyLength();
  // The key index and its length (-1: none, or the key's own length).
  void SetSeekKey(int index, int length) {
    m_nSeekKey = index;
    m_nSeekKeyLength = length;
  }
  int GetSeekKey() const { return m_nSeekKey; }
  // Why the table refused the row being imported, for the import's log
  // line; the engine takes it (and clears it) after each refused row.
  void SetRefusal(const Chaine& reason) { m_refusal = reason; }
  Chaine TakeRefusal() {
    Chaine reason = m_refusal;
    m_refusal = Chaine();
    return reason;
  }

  // A named value as an integer, `fallback` when the name is absent.
  int GetInt(const Chaine& name, int fallback) const;
  // Sets the named value to the decimal text of `value`.
  void SetInt(const Chaine& name, int value);
  // The counters by their meaning.
  int32_t& nbInserted() { return m_nCounters[0]; }
  int32_t& nbUpdated() { return m_nCounters[1]; }
  int32_t& nbUnchanged() { return m_nCounters[2]; }
  int32_t& nbIncorrect() { return m_nCounters[3]; }

  ERecord m_record;
  int32_t m_nSeekKey = -1;
  int32_t m_nSeekKeyLength = -1;
  // Records inserted, records updated, and two for the table classes.
  int32_t m_nCounters[4] = {0, 0, 0, 0};
  FDictionnaryNoCase<Chaine> m_values;
  int32_t m_nValue = 0;
  Chaine m_text;

 private:
  Chaine m_refusal;
};
