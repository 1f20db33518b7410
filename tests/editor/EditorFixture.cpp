#include "tests/editor/EditorFixture.h"

#include <stdlib.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/NativePath.h"
#include "base/Path.h"
#include "editor/CPMParams.h"
#include "editor/CPlemoraApp.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "tests/fixtures/QtWindows.h"

namespace editor_fixture {

const char* const kPlan =
    "# plan\r\n"
    "{Ticket : ticket de vente\r\n>Entete\r\n  Piece\r\n>Corps\r\n  Ligne\r\n}\r\n"
    "{Afficheur : afficheur client\r\n>Ligne\r\n  Ligne\r\n}\r\n$\r\n";

void WriteText(const Chaine& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(ToNativePath(path)).parent_path());
  std::ofstream(ToNativePath(path), std::ios::binary) << text;
}

std::string TemplateText(const std::string& family, const std::string& name) {
  return "[KRD]\r\nFamille=" + family + "\r\nModele=" + name + "\r\nVersion=2\r\nPrintFormation=1\r\n[Entete]\r\n*Bonjour\r\n";
}

void EditorTest::SetUp() {
  EnsureQt();
  char pattern[] = "/tmp/plemora-XXXXXX";
  m_root = mkdtemp(pattern);
  setenv("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str(), 1);
  ERegKey::SetDefaultRoot("Plemora", "Zelk");
  // The editor of the tests may change system templates, as a
  // maintainer's does: opening one asks nothing. The tests of read-only
  // templates set the options themselves.
  ERegKey(CPlemoraApp::kSettings)["Options"].Set(Chaine("0x202"));
  theParams = CPMParams();
  m_system = Path("systeme");
  m_shared = Path("partages");
  std::filesystem::create_directories(NativePath("partages"));
  WriteText(CombinePath(m_system, "Caisse.msv"), kPlan);
  WriteText(CombinePath(m_system, "Ticket # Standard.krd"), TemplateText("Ticket", "Standard"));
  WriteText(CombinePath(m_shared, "retour.krv"), TemplateText("Ticket", "Retour"));
  m_dico = Path("dossier/tralon.dic");
  std::filesystem::create_directories(NativePath("dossier"));
  std::filesystem::copy_file(TRALON_TEST_DIC, NativePath("dossier/tralon.dic"));
  m_poll.setInterval(5);
  QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
  m_poll.start();
}

void EditorTest::TearDown() {
  m_poll.stop();
  EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " modal windows expected never showed";
  theParams = CPMParams();
  std::filesystem::remove_all(m_root);
  unsetenv("TRALON_SETTINGS_ROOT");
}

Chaine EditorTest::Path(const std::string& name) const { return FromNativePath(m_root + "/" + name); }

void EditorTest::OnModal(std::function<void(QWidget*)> step) { m_steps.push_back(std::move(step)); }

void EditorTest::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return;
  if (modal == m_current) {
    // A window its step left open would hold the test for ever.
    if (m_shownFor.elapsed() > 5000) {
      ADD_FAILURE() << "window left open: " << modal->objectName().toStdString();
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      else modal->close();
    }
    return;
  }
  m_current = modal;
  m_shownFor.start();
  m_seen << modal->objectName();
  if (m_steps.empty()) {
    ADD_FAILURE() << "unexpected window " << modal->objectName().toStdString() << " \""
                  << modal->windowTitle().toStdString() << "\"";
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    return;
  }
  const std::function<void(QWidget*)> step = std::move(m_steps.front());
  m_steps.pop_front();
  step(modal);
}

void EditorTest::TraceStart() {
  const ERegKey key("Vistrel");
  ASSERT_TRUE(key["EnableTrace"].Set(1u));
  ASSERT_TRUE(key["TracePath"].Set(Path("trace.txt")));
  OnModal([](QWidget* dialog) {
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("ctl3910"));
    ASSERT_TRUE(list);
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->data(Qt::UserRole).toUInt() & CPlemoraApp::kTraceEditor)
        list->item(i)->setCheckState(Qt::Checked);
    dialog->findChild<QPushButton*>(QStringLiteral("ctl1"))->click();
  });
}

std::string EditorTest::TraceText() const {
  std::ifstream in(NativePath("trace.txt"), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::unique_ptr<CPlemoraApp> EditorTest::Start(const std::vector<Chaine>& arguments, bool* started) {
  auto app = std::make_unique<CPlemoraApp>(arguments);
  *started = app->InitInstance();
  return app;
}

LancementEditeur EditorTest::Launch() const {
  LancementEditeur launch;
  launch.DossierSysteme = m_system;
  launch.DossierPartage = m_shared;
  launch.Dictionnaire = m_dico;
  return launch;
}

std::vector<Chaine> EditorTest::Arguments(const LancementEditeur& launch) {
  std::vector<Chaine> arguments;
  for (const QString& argument : ArgumentsEditeurModeles(launch)) arguments.push_back(FromQString(argument));
  return arguments;
}

std::vector<Chaine> EditorTest::OnStandard() const {
  LancementEditeur launch = Launch();
  launch.Famille = "Ticket";
  launch.Modele = "Standard";
  return Arguments(launch);
}

Chaine EditorTest::Standard() const { return CombinePath(m_system, "Ticket # Standard.krd"); }
Chaine EditorTest::Retour() const { return CombinePath(m_shared, "retour.krv"); }

std::function<void(QWidget*)> EditorTest::Choose(const QString& family, const QString& name) {
  return [family, name](QWidget* chooser) {
    EXPECT_EQ(chooser->objectName(), u"dlg8856"_qs);
    if (name.isEmpty()) return static_cast<QDialog*>(chooser)->reject();
    auto* tree = chooser->findChild<QTreeView*>(u"ctl25020"_qs);
    const QAbstractItemModel* model = tree->model();
    for (int f = 0; f < model->rowCount(); ++f) {
      const QModelIndex index = model->index(f, 0);
      if (index.data().toString() != family) continue;
      for (int t = 0; t < model->rowCount(index); ++t)
        if (model->index(t, 0, index).data().toString() == name) tree->setCurrentIndex(model->index(t, 0, index));
    }
    chooser->findChild<QPushButton*>(u"ctl1"_qs)->click();
  };
}

void EditorAppTest::SetUp() {
  EditorTest::SetUp();
  theParams.Folder(CDeviceReportList::DirSystem) = m_system;
  theParams.Folder(CDeviceReportList::DirShared) = m_shared;
  m_app = std::make_unique<CPlemoraApp>(std::vector<Chaine>());
  m_app->GetPlan().SetPath(m_system);
  ASSERT_TRUE(m_app->GetPlan().ReadPlan(Chaine()));
}

void EditorAppTest::TearDown() {
  m_app.reset();
  EditorTest::TearDown();
}

}  // namespace editor_fixture
