#pragma once
// The records of the trace file: one line each, fields joined by
// TRACE_SEPARATOR.
//
//   "##"    date and time   program name
//   "BEGIN" time  thread id  depth  function name
//   "END"   time  thread id  depth  elapsed ms  function name
//   "RUN"   time  thread id  depth  comment
#include <cstdint>

#include "base/Chaine.h"
#include "base/PTableau.h"
#include "base/ETimeZone.h"

enum TraceKind : int32_t {
  TRACE_BEGIN = 0,
  TRACE_END = 1,
  TRACE_COMMENT = 2,
  TRACE_HEADER = 3,
};

class TraceBase {
 public:
  virtual ~TraceBase() = default;

  // Appends the record's fields, texts escaped; true.
  virtual bool ToFields(PTableau<Chaine>& fields) const = 0;
  // Fills the record from the fields of a line; false when their number is
  // not the record's.
  virtual bool FromFields(const PTableau<Chaine>& fields) = 0;

  SYSTEMTIME m_Time;  // begin, end or comment time; header: date and time
  Chaine m_Text;     // function name, comment, or program name (header)
  uint32_t m_ThreadId = 0;
  int32_t m_Kind;
  int16_t m_Depth = 0;

 protected:
  explicit TraceBase(int32_t kind) : m_Kind(kind) {}
};

class TraceHeader : public TraceBase {
 public:
  TraceHeader() : TraceBase(TRACE_HEADER) {}
  bool ToFields(PTableau<Chaine>& fields) const override;
  bool FromFields(const PTableau<Chaine>& fields) override;
};

class TraceBegin : public TraceBase {
 public:
  TraceBegin() : TraceBase(TRACE_BEGIN) {}
  bool ToFields(PTableau<Chaine>& fields) const override;
  bool FromFields(const PTableau<Chaine>& fields) override;

 protected:
  explicit TraceBegin(int32_t kind) : TraceBase(kind) {}
};

// A comment has the fields of a begin record under its own tag.
class TraceComment : public TraceBegin {
 public:
  TraceComment() : TraceBegin(TRACE_COMMENT) {}
};

class TraceEnd : public TraceBase {
 public:
  TraceEnd() : TraceBase(TRACE_END) {}
  bool ToFields(PTableau<Chaine>& fields) const override;
  bool FromFields(const PTableau<Chaine>& fields) override;

  int32_t m_Elapsed = 0;  // milliseconds
};
