#pragma once
// Vistrel: scope tracing into a text file.
//
// A traced function builds a Vistrel on the stack with its name and one
// category bit: the constructor writes a begin record, the destructor an
// end record with the elapsed milliseconds, and Print a comment under the
// scope. Nothing is written unless the program called InitTrace, tracing is
// switched on in the settings ("EnableTrace" of the key "Vistrel" under the
// program's root) and the user ticked the scope's category. Scopes may be
// opened on any thread; each thread has its own depth.
#include <cstdint>

#include "base/Chaine.h"
#include "base/EAssociative.h"
#include "base/ETimeZone.h"

// The category of payment-terminal exchanges: card numbers written through
// a scope of this category are masked but for their last four digits.
constexpr uint16_t TRACE_LEVEL_PAYMENT_TERMINAL = 0x10;

class Vistrel {
 public:
  Vistrel(const Chaine& function, uint16_t level);
  // A copy writes nothing now and its own end record when destroyed.
  Vistrel(const Vistrel& other) = default;
  Vistrel& operator=(const Vistrel& other) = default;
  virtual ~Vistrel();

  // Writes `text` as a comment under the scope, with the scope's thread and
  // depth, whichever thread calls it.
  void Print(const Chaine& text) const;

 protected:
  // Thread id to the current depth of that thread.
  static FAssociative<int32_t, int16_t> m_Levels;

 private:
  uint32_t m_ThreadId = 0;
  int16_t m_Depth = 0;  // 0: the scope is not traced
  Chaine m_Function;
  SYSTEMTIME m_StartTime;
  uint16_t m_Level;
  int64_t m_StartTick = 0;  // monotonic milliseconds
};

// Reads the settings, shows the reader first when "ShowReader" is set, asks
// which categories to trace and starts a new trace file. Called once, on
// the user-interface thread, before any scope; `categories` gives each
// category bit its name.
void InitTrace(const FAssociative<uint16_t, Chaine>& categories);

// Shows the trace reader window and returns when the user closes it.
void ShowTraceReader();
