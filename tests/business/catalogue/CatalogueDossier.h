#pragma once
// A dossier with its company record (and so its main depot "1") read by the
// application's company object, and the depot cache loaded; plus another
// workstation of the same dossier, a child process that holds a record
// locked while the test runs.
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "business/catalogue/CDepot.h"
#include "business/company/CSociete.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/ChildProcess.h"

class CatalogueDossier : public CompanyDossier {
 public:
  CatalogueDossier() {
    m_societePos = m_societe.InitSociete();
    App().SetSociete(&m_societe);
    CDepot depots;
    depots.ChargerCache();
  }
  ~CatalogueDossier() { App().SetSociete(nullptr); }
  bool IsReady() const { return IsOpen() && m_societePos >= 0; }
  CSociete& Societe() { return m_societe; }

  // Adds a depot through the table (the cache follows).
  long AddDepot(const char* code, const char* name) {
    CDepot depots;
    depots.InitBuffer();
    auto* r = static_cast<char*>(depots.GetBuffer());
    std::strcpy(r + CDepot::kCode, code);
    std::strcpy(r + CDepot::kLibelle, name);
    return depots.Insert();
  }

 private:
  CSociete m_societe;
  long m_societePos = -1;
};

// Another workstation: a child process that opens the dossier, runs `work`
// (true when it holds what it was asked to), answers, and waits to be
// killed.
class OtherStation {
 public:
  OtherStation(const std::string& folder, const std::function<bool()>& work) {
    m_pid = fork();
    if (m_pid == 0) {
      char answer = 'n';
      {
        TralonDossier dossier(folder, false);
        if (dossier.IsOpen() && work()) answer = 'y';
        m_toParent.Send(answer);
        m_toChild.Receive();
      }
      _exit(0);
    }
    m_ready = m_toParent.Receive() == 'y';
  }
  ~OtherStation() {
    if (m_pid > 0) KillAndWait(m_pid);
  }
  OtherStation(const OtherStation&) = delete;
  OtherStation& operator=(const OtherStation&) = delete;
  bool IsReady() const { return m_ready; }

 private:
  pid_t m_pid = -1;
  bool m_ready = false;
  Pipe m_toParent, m_toChild;
};
