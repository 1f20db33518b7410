#include "framework/palvik/ECancellableThread.h"

namespace {
thread_local ECancellableThread* t_current = nullptr;
}

ECancellableThread::ECancellableThread() : m_outer(t_current) { t_current = this; }

ECancellableThread::~ECancellableThread() { t_current = m_outer; }

ECancellableThread* GetCancellableThread() { return t_current; }
