#include "trace/Vistrel.h"

#include <unistd.h>

#include <climits>
#include <mutex>

#include "trace/ETraceClock.h"
#include "trace/ETraceState.h"
#include "trace/TraceBase.h"
#include "trace/TraceFile.h"
#include "trace/TraceText.h"

FAssociative<int32_t, int16_t> Vistrel::m_Levels;

namespace {

// Guards m_Levels, which every thread looks up and changes.
std::mutex g_levelsLock;

Chaine Masked(const Chaine& text, uint16_t level) {
  return (level & TRACE_LEVEL_PAYMENT_TERMINAL) ? MaskCardNumbers(text) : text;
}

}  // namespace

Vistrel::Vistrel(const Chaine& function, uint16_t level) : m_Level(level) {
  if (!ETraceState::Get().Traces(level)) return;
  const ETraceClock& clock = ETraceClock::Get();
  m_StartTime = clock.LocalTime();
  m_StartTick = clock.Milliseconds();
  m_ThreadId = static_cast<uint32_t>(gettid());
  {
    std::lock_guard<std::mutex> hold(g_levelsLock);
    int16_t& depth = m_Levels.GetAt(static_cast<int32_t>(m_ThreadId));
    m_Depth = ++depth;
  }
  m_Function = Masked(function, level);

  TraceBegin begin;
  begin.m_Time = m_StartTime;
  begin.m_ThreadId = m_ThreadId;
  begin.m_Depth = m_Depth;
  begin.m_Text = m_Function;
  TraceFile().Write(begin);
}

Vistrel::~Vistrel() {
  // Only a scope traced when it was opened closes; one opened before
  // InitTrace must not touch its thread's depth.
  if (m_Depth == 0) return;
  const ETraceClock& clock = ETraceClock::Get();
  const int64_t elapsed = clock.Milliseconds() - m_StartTick;

  TraceEnd end;
  end.m_Time = clock.LocalTime();
  end.m_ThreadId = m_ThreadId;
  end.m_Depth = m_Depth;
  end.m_Elapsed = static_cast<int32_t>(elapsed < 0 ? 0 : (elapsed > INT_MAX ? INT_MAX : elapsed));
  end.m_Text = m_Function;
  TraceFile().Write(end);

  std::lock_guard<std::mutex> hold(g_levelsLock);
  m_Levels.SetAt(static_cast<int32_t>(m_ThreadId), static_cast<int16_t>(m_Depth - 1));
}

void Vistrel::Print(const Chaine& text) const {
  if (m_Depth == 0) return;
  TraceComment comment;
  comment.m_Time = ETraceClock::Get().LocalTime();
  comment.m_ThreadId = m_ThreadId;
  comment.m_Depth = m_Depth;
  comment.m_Text = Masked(text, m_Level);
  TraceFile().Write(comment);
}
