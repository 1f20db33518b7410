#pragma once
// A dossier with its company record (and so its main depot "1") read by the
// application's company object, and the depot cache loaded; plus another
// workstation of the same dossier, a child process that holds a record
// locked while the test runs.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "business/catalogue/CDepot.h"
#include "business/company/CSociete.h"
#include "framework/orvasse/ETestDossiers.h"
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
  // The rate of VAT code `code` in the company record, in percent.
  void SetTauxTVA(int code, double rate) {
    std::memcpy(static_cast<uint8_t*>(m_societe.GetBuffer()) + CSociete::kTableTVA + CSociete::kTailleTaux * code,
                &rate, sizeof rate);
  }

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
// killed. A dossier on a server is opened from a data folder of the
// station's own naming the same schema, as from another computer: nothing
// passes between the stations through the dossier's files.
class OtherStation {
 public:
  OtherStation(const std::string& folder, const std::function<bool()>& work) {
    std::string opened = folder;
    if (ESchema::IsServerFolder(folder.c_str())) {
      char name[] = "/tmp/tralon-station-XXXXXX";
      if (mkdtemp(name)) {
        m_own = name;
        std::error_code error;
        std::filesystem::copy_file(folder + "/" + ESchema::kConnectionFile, m_own + "/" + ESchema::kConnectionFile,
                                   error);
        opened = m_own;
      }
    }
    WaitForWorkerThreads();
    m_pid = fork();
    if (m_pid == 0) {
      char answer = 'n';
      {
        TralonDossier dossier(opened, false);
        if (dossier.IsOpen() && work()) answer = 'y';
        m_toParent.Send(answer);
        // The station's session on a server, which the parent ends once it
        // killed the station: what the station holds is then free at once.
        const int session = ETestDossiers::CurrentSession();
        for (int shift = 0; shift < 32; shift += 8) m_toParent.Send(static_cast<char>((session >> shift) & 0xFF));
        m_toChild.Receive();
      }
      _exit(0);
    }
    m_ready = m_toParent.Receive() == 'y';
    for (int shift = 0; shift < 32; shift += 8)
      m_session |= static_cast<int>(static_cast<unsigned char>(m_toParent.Receive())) << shift;
  }
  ~OtherStation() {
    if (m_pid > 0) KillAndWait(m_pid);
    ETestDossiers::EndSession(m_session);
    std::error_code error;
    if (!m_own.empty()) std::filesystem::remove_all(m_own, error);
  }
  OtherStation(const OtherStation&) = delete;
  OtherStation& operator=(const OtherStation&) = delete;
  bool IsReady() const { return m_ready; }

 private:
  pid_t m_pid = -1;
  bool m_ready = false;
  int m_session = 0;  // its session on a server
  std::string m_own;  // the station's own data folder, for a dossier on a server
  Pipe m_toParent, m_toChild;
};
