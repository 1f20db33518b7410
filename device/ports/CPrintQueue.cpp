#include "device/ports/CPrintQueue.h"

#include <QCoreApplication>
#include <QMetaObject>

CPrintQueue& CPrintQueue::Get() {
  // Never destroyed: a job may still be told at the process's end, after
  // the static objects of other files are gone.
  static CPrintQueue* queue = new CPrintQueue;
  return *queue;
}

void CPrintQueue::Post(const std::string& port, Job job, End end) {
  if (!QCoreApplication::instance()) {
    WaitFor(port);
    const int result = job();
    if (end) end(result);
    return;
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  ++m_pending[port];
  m_waiting.push_back({port, std::move(job), std::move(end)});
  if (!m_started) {
    m_started = true;
    m_thread = std::thread([this] { Run(); });
    m_thread.detach();
  }
  m_changed.notify_all();
}

void CPrintQueue::Run() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [this] { return !m_waiting.empty(); });
    SPosted posted = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_running = true;
    lock.unlock();
    const int result = posted.job ? posted.job() : 0;
    posted.job = nullptr;
    lock.lock();
    m_done.push_back({std::move(posted.end), result});
    if (--m_pending[posted.port] <= 0) m_pending.erase(posted.port);
    m_running = false;
    m_changed.notify_all();
    // The end is told on the window thread, whatever it is doing.
    if (QCoreApplication* application = QCoreApplication::instance())
      QMetaObject::invokeMethod(application, [this] { TellEnds(); }, Qt::QueuedConnection);
  }
}

void CPrintQueue::TellEnds() {
  // One at a time, the lock released: an end may show a message, whose
  // event loop tells the next ones, or drain the queue.
  for (;;) {
    SDone done;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_done.empty()) return;
      done = std::move(m_done.front());
      m_done.pop_front();
    }
    if (done.end) done.end(done.result);
  }
}

void CPrintQueue::Drain() {
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_waiting.empty() && !m_running; });
  }
  TellEnds();
}

void CPrintQueue::WaitFor(const std::string& port) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_changed.wait(lock, [&] { return m_pending.find(port) == m_pending.end(); });
}

bool CPrintQueue::IsIdle() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_waiting.empty() && !m_running;
}
