#include "tests/e2e/ProgramRun.h"

#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <utility>

#include "base/EResources.h"
#include "framework/dravik/CDlgSauvegarderDossier.h"
#include "framework/qt/QtTranslations.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "tests/fixtures/QtWindows.h"

namespace e2e {

ProgramRun::ProgramRun(const std::string& root, Prepare prepare) : m_root(root), m_prepare(std::move(prepare)) {
  for (const char* folder : {"/data", "/config", "/cache", "/settings", "/run", "/documents"})
    std::filesystem::create_directories(m_root + folder);
  // The runtime folder is the user's alone, as the system makes it.
  std::filesystem::permissions(m_root + "/run", std::filesystem::perms::owner_all);
  const std::pair<const char*, std::string> folders[] = {{"XDG_DATA_HOME", m_root + "/data"},
                                                         {"XDG_CONFIG_HOME", m_root + "/config"},
                                                         // The dashboard's pages are made there: a run beside
                                                         // this one (the walk at the other screen size) writes
                                                         // and removes the same page names.
                                                         {"XDG_CACHE_HOME", m_root + "/cache"},
                                                         {"TRALON_SETTINGS_ROOT", m_root + "/settings"},
                                                         {"XDG_RUNTIME_DIR", m_root + "/run"},
                                                         {"XDG_DOCUMENTS_DIR", m_root + "/documents"}};
  for (const auto& [name, path] : folders) m_env.emplace_back(std::make_unique<ScopedEnv>(name, path.c_str()));
  // No batch credentials from outside: the user logs in as the session's.
  for (const char* variable : {"TRALON_USER", "TRALON_PASSWORD", "TRALON_PASSWORD_FILE"})
    m_env.emplace_back(std::make_unique<ScopedEnv>(variable, nullptr));
  SpecialZelkPath::Reset();
  // Quitting ends the day without the backup proposal.
  CDlgSauvegarderDossier::SetMustShow(false);
  // The Qt application as the program makes it, once the folders are set.
  EnsureQt();
  static const bool translated = InstallQtTranslations(QCoreApplication::instance(), GetResourceUILanguage());
  (void)translated;
}

ProgramRun::~ProgramRun() {
  EWistral::ResetCurrentUser();
  SpecialZelkPath::Reset();
}

CMainFrame& ProgramRun::Frame() const { return *m_app->GetMainFrame(); }

void ProgramRun::Session(const std::function<void(Driver& user)>& steps) {
  m_app = std::make_unique<CTralonApp>();
  m_prepare(*m_app);
  const bool started = m_app->InitInstance();
  EXPECT_TRUE(started) << "the program did not start";
  if (started && m_app->GetMainFrame()) {
    m_user = std::make_unique<Driver>(*m_app->GetMainFrame());
    // The steps begin once the program takes input, as a person waits for
    // it: work of the start (a page generated under its progress window)
    // holds the main window and runs the message loop itself, and steps
    // started from there would run inside that work.
    std::function<void()> begin;
    begin = [this, &steps, &begin] {
      if (m_app->GetMainFrame() && !m_app->GetMainFrame()->isEnabled()) {
        QTimer::singleShot(20, m_app->GetMainFrame(), begin);
        return;
      }
      steps(*m_user);
      // A step that failed may leave the program open: it ends anyway.
      if (m_app->GetMainFrame() && m_app->GetMainFrame()->isVisible())
        m_user->Menu({u"Fichier"_qs, u"Quitter"_qs});
      if (m_app->GetMainFrame() && m_app->GetMainFrame()->isVisible()) {
        ADD_FAILURE() << "the program did not end: " << Describe(QApplication::activeModalWidget()).toStdString();
        QCoreApplication::quit();
      }
    };
    QTimer::singleShot(0, m_app->GetMainFrame(), begin);
    m_app->Run();
    m_user.reset();
  }
  m_app->ExitInstance();
  m_app.reset();
  Settle();
}

}  // namespace e2e
