#pragma once
// ECancellableThread: marks the calling thread as a worker whose task the
// user can cancel, for as long as the object lives on that thread. Code
// that would otherwise ask the user (a wait cursor, a status text, a key
// to stop) asks GetCancellableThread first and stays silent on a worker.
class ECancellableThread {
 public:
  ECancellableThread();
  ~ECancellableThread();
  ECancellableThread(const ECancellableThread&) = delete;
  ECancellableThread& operator=(const ECancellableThread&) = delete;

  // Any thread may ask the task to stop; the worker polls IsCancelled.
  void Cancel() { m_cancelled = true; }
  bool IsCancelled() const { return m_cancelled; }

 private:
  ECancellableThread* m_outer;
  volatile bool m_cancelled = false;
};

// The cancellable task of the calling thread; null on any other thread.
ECancellableThread* GetCancellableThread();
