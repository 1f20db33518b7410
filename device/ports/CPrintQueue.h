#pragma once
// CPrintQueue: the writes that may keep a printer's line waiting (a serial
// printer holding its flow control) run here, on a thread of their own,
// one after the other in the order they were posted, so that the window
// thread goes on while a receipt waits. Each job's end is told on the
// window thread, in the same order.
//
// A job touches no device object: it writes bytes to a port by its name
// (CCOMDevice::SendBytesTo), which the port factory finds under its lock
// and the port's mutex keeps from any other use meanwhile. The port factory
// drains the queue before it deletes its ports.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class CPrintQueue {
 public:
  // Runs on the queue's thread; its result goes to the job's end.
  using Job = std::function<int()>;
  // Runs on the window thread with the job's result.
  using End = std::function<void(int result)>;

  // The process's queue.
  static CPrintQueue& Get();

  // Queues `job`, a write to the port named `port`; `end` gets its result
  // on the window thread once it ran (through the application's event
  // loop). Without an application object (no event loop to come back
  // through), the job runs at once and its end with it.
  void Post(const std::string& port, Job job, End end);
  // Waits until no job of `port` waits or runs: a write made at once on
  // that port comes after the ones queued before it.
  void WaitFor(const std::string& port);
  // Waits until every job posted ran, then tells their ends that were not
  // told yet, on the calling (window) thread.
  void Drain();
  // Whether no job waits or runs.
  bool IsIdle();

 private:
  CPrintQueue() = default;
  ~CPrintQueue() = delete;  // lives until the process ends
  void Run();
  void TellEnds();

  struct SPosted {
    std::string port;
    Job job;
    End end;
  };
  struct SDone {
    End end;
    int result;
  };
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<SPosted> m_waiting;
  std::deque<SDone> m_done;
  std::map<std::string, int> m_pending;  // jobs waiting or running, by port
  bool m_running = false;  // a job runs
  bool m_started = false;  // the thread was started
  std::thread m_thread;
};
