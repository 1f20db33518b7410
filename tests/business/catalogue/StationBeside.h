#pragma once
// Another workstation working beside the test's own on a dossier that a
// server holds: a child process with a connection of its own that runs
// its steps one at a time, each once the test lets it, and tells in memory
// both processes share how many it got through. Tests of transactions
// that run beside others drive the two stations with it, the test's
// process being the first: what each step waits for on the server shows as
// a step that does not end.
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "framework/orvasse/ETestDossiers.h"
#include "tests/data/TralonDossier.h"
#include "tests/fixtures/ChildProcess.h"

class StationBeside {
 public:
  // The station opens the dossier of `folder` (from a data folder of its
  // own holding its connection file, as another computer would) and waits
  // for the first Next.
  StationBeside(const std::string& folder, std::vector<std::function<bool()>> steps) {
    void* shared = mmap(nullptr, sizeof(State), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return;
    m_state = new (shared) State();
    char name[] = "/tmp/tralon-station-XXXXXX";
    if (!mkdtemp(name)) return;
    m_own = name;
    std::error_code error;
    std::filesystem::copy_file(folder + "/" + ESchema::kConnectionFile, m_own + "/" + ESchema::kConnectionFile,
                               error);
    WaitForWorkerThreads();
    m_pid = fork();
    if (m_pid == 0) {
      {
        TralonDossier dossier(m_own, false);
        m_state->session = ETestDossiers::CurrentSession();
        m_state->open = dossier.IsOpen() ? 1 : -1;
        for (const std::function<bool()>& step : steps) {
          if (!dossier.IsOpen() || m_go.Receive() != 'g') break;
          if (!step()) {
            m_state->failed = true;
            break;
          }
          ++m_state->done;
        }
        m_go.Receive();
      }
      _exit(0);
    }
  }
  ~StationBeside() {
    if (m_pid > 0) KillAndWait(m_pid);
    // What the station's session held on the server is free once the
    // session is gone, not when the process is.
    if (m_state) ETestDossiers::EndSession(m_state->session);
    std::error_code error;
    if (!m_own.empty()) std::filesystem::remove_all(m_own, error);
    if (m_state) munmap(m_state, sizeof(State));
  }
  StationBeside(const StationBeside&) = delete;
  StationBeside& operator=(const StationBeside&) = delete;

  // Whether the station opened the dossier, waiting for it a few seconds.
  bool IsReady() {
    return m_pid > 0 && Eventually([&] { return m_state->open != 0; }) && m_state->open == 1;
  }
  // Lets the next step run.
  void Next() { m_go.Send('g'); }
  // Whether `steps` of them are through within `within`; false at once
  // when one failed.
  bool Done(int steps, std::chrono::milliseconds within = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + within;
    while (m_state->done < steps && !m_state->failed && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return m_state->done >= steps;
  }
  bool Failed() const { return m_state->failed; }

 private:
  struct State {
    std::atomic<int> open{0};  // 1 opened, -1 could not
    std::atomic<int> done{0};
    std::atomic<bool> failed{false};
    std::atomic<int> session{0};  // its session on a server
  };
  State* m_state = nullptr;
  pid_t m_pid = -1;
  std::string m_own;
  Pipe m_go;
};
