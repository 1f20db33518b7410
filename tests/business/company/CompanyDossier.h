#pragma once
// A dossier of the program's dictionary, open for the record layer, with an
// application that shows nothing and a recorder of the messages.
#include "data/EAppServices.h"
#include "framework/orvasse/EDate.h"
#include "tests/data/TestAppServices.h"
#include "tests/data/TralonDossier.h"

class CompanyDossier {
 public:
  CompanyDossier() {
    m_app.SetDossierOpen(true);
    EAppServices::Register(&m_app);
  }
  ~CompanyDossier() { EAppServices::Register(nullptr); }
  CompanyDossier(const CompanyDossier&) = delete;
  CompanyDossier& operator=(const CompanyDossier&) = delete;

  bool IsOpen() const { return m_dossier.IsOpen(); }
  ESchema* Schema() { return m_dossier.Schema(); }
  const std::string& Folder() const { return m_dossier.Folder(); }
  TestAppServices& App() { return m_app; }
  EMessageRecorder& Messages() { return m_messages; }

 private:
  TralonDossier m_dossier;
  TestAppServices m_app;
  EMessageRecorder m_messages;
};
