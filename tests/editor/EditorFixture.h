#pragma once
// What the editor's tests share: a folder of their own holding a system
// template folder (its plan and a template), a shared folder and a
// dictionary; the program's settings in that folder; and the modal
// windows the editor shows answered in turn, each seen noted.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "register/till/EditeurModeles.h"

class CPlemoraApp;

namespace editor_fixture {

// The plan of the test folders: "Ticket" with two sections, "Afficheur"
// with one.
extern const char* const kPlan;

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // `name` below the test's folder.
  Chaine Path(const std::string& name) const;
  std::string NativePath(const std::string& name) const { return m_root + "/" + name; }

  // Runs `step` on the next modal window that shows; the windows seen are
  // noted by their object names. A modal window nobody expects is closed
  // and fails the test.
  void OnModal(std::function<void(QWidget*)> step);
  const QStringList& ModalsSeen() const { return m_seen; }

  // Switches tracing on into "trace.txt", the editor's category ticked in
  // the category dialog that the start shows first.
  void TraceStart();
  // The trace file's text.
  std::string TraceText() const;

  // The editor started on `arguments`; its start's result in `started`.
  std::unique_ptr<CPlemoraApp> Start(const std::vector<Chaine>& arguments, bool* started);

  // The register's launch on the test folders, as arguments.
  LancementEditeur Launch() const;
  static std::vector<Chaine> Arguments(const LancementEditeur& launch);
  // The register's launch on its template "Ticket" / "Standard".
  std::vector<Chaine> OnStandard() const;
  // The system template "Standard" and the user template "Retour".
  Chaine Standard() const;
  Chaine Retour() const;
  // The chooser's template `name` of family `family`, then "OK"; or
  // Cancel when `name` is empty.
  static std::function<void(QWidget*)> Choose(const QString& family, const QString& name);

  Chaine m_system, m_shared, m_dico;

 private:
  void Poll();

  std::string m_root;
  QTimer m_poll;
  std::deque<std::function<void(QWidget*)>> m_steps;
  QPointer<QWidget> m_current;
  QElapsedTimer m_shownFor;
  QStringList m_seen;
};

// The same with the application of the editor made, its folders those of
// the test and its plan read, as a template's document needs them.
class EditorAppTest : public EditorTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<CPlemoraApp> m_app;
};

// A file holding `text`, its folders made.
void WriteText(const Chaine& path, const std::string& text);
// A ticket template of that family and name.
std::string TemplateText(const std::string& family, const std::string& name);

}  // namespace editor_fixture
