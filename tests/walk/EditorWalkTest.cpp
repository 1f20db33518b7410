// The template editor's window walk: the editor started in this process as
// the register starts it, on a real X server of the size
// TRALON_WALK_SCREEN names (see WindowWalkTest), each of its windows
// measured as it shows: the settings dialog (the dictionary left out of
// the command line), filled by a click and typed keys; the template
// chooser (a family alone named), a template chosen by double clicks; the
// main window, its about box and its recent template, reached through its
// menus; a field typed into its view and a variable searched in its
// dictionary pane; the window closed by "Fichier > Quitter", the change
// left. Then a person's editing session on the same screen: a variable and
// a device command dragged into the text, saved, and found again at the
// next start.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QApplication>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest/QTest>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "device/CDevicePlan.h"
#include "editor/CCommandTreeCtrl.h"
#include "editor/CDicoBar.h"
#include "editor/CMainFrame.h"
#include "editor/CTemplateEditView.h"
#include "framework/ketrine/DDicoBase.h"
#include "editor/CPMDocTemplate.h"
#include "editor/CPMParams.h"
#include "editor/CPlemoraApp.h"
#include "editor/ui/CSaveAsDlg.h"
#include "editor/ui/CPropertiesDlg.h"
#include "editor/ui/CTemplateSelectDlg.h"
#include "editor/CTemplateDoc.h"
#include "framework/qt/QtText.h"
#include "framework/stelmo/EButtonEdit.h"
#include "register/till/EditeurModeles.h"
#include "tests/PrivateTmpdir.h"
#include "tests/e2e/Driver.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/walk/Checks.h"
#include "tests/walk/Walker.h"

namespace {

const PrivateTmpdir& g_tmp = UsePrivateTmpdir("/tmp/editor-walk-XXXXXX");

class EditorWalk {
 public:
  EditorWalk(const QString& size, const std::set<QString>* identifiers) : m_size(size), m_identifiers(identifiers) {}

  // Measures `window` once it shows, framed, on the screen.
  void Visit(QWidget* window, const QString& way) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window, e2e::kTimeout)) << way.toStdString();
    e2e::WaitFor([&] { return window->frameGeometry() != window->geometry(); }, 3000);
    e2e::Settle();
    const QString screen = QStringLiteral("%1x%2").arg(window->screen()->geometry().width()).arg(window->screen()->geometry().height());
    EXPECT_EQ(screen, m_size);
    walk::Inspector inspector(window->screen()->availableGeometry(), m_identifiers);
    const std::vector<walk::Fault> faults = inspector.Inspect(window);
    const QString key = way + u" ["_qs + walk::ClassName(window) + u" \""_qs + window->windowTitle() + u"\"]"_qs;
    std::printf("%s%s\n", qPrintable(key), faults.empty() ? " ok" : "");
    for (const walk::Fault& fault : faults) {
      m_failing[fault.check].insert(key);
      std::printf("    %s: %s\n", walk::CheckName(fault.check), qPrintable(fault.detail));
    }
    ++m_windows;
  }

  // The editor's start on `arguments`, `steps` run in turn on the modal
  // windows it shows; the application, started or not.
  std::unique_ptr<CPlemoraApp> Start(const std::vector<Chaine>& arguments,
                                     std::vector<std::function<void(QWidget*)>> steps, bool* started) {
    size_t done = 0;
    QPointer<QWidget> last;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (done == steps.size() || !modal || modal == last || !modal->isVisible()) return;
      last = modal;
      steps[done++](modal);
    });
    poll.start();
    auto app = std::make_unique<CPlemoraApp>(arguments);
    *started = app->InitInstance();
    EXPECT_EQ(done, steps.size()) << "windows that did not show";
    return app;
  }

  int Windows() const { return m_windows; }
  const std::array<std::set<QString>, walk::kCheckCount>& Failing() const { return m_failing; }

 private:
  QString m_size;
  const std::set<QString>* m_identifiers;
  int m_windows = 0;
  std::array<std::set<QString>, walk::kCheckCount> m_failing;
};

// The folders and settings of one run at the screen, under `root`: its
// shared templates, its runtime folder and its settings; Qt at the screen.
struct ScreenRun {
  explicit ScreenRun(const std::string& root)
      : settings("TRALON_SETTINGS_ROOT", (Made(root) + "/settings").c_str()),
        runtime("XDG_RUNTIME_DIR", (root + "/run").c_str()) {
    EnsureQt();
    e2e::WorkAtScreen();
  }
  static std::string Made(const std::string& root) {
    std::filesystem::create_directories(root + "/partages");
    std::filesystem::create_directories(root + "/run");
    std::filesystem::permissions(root + "/run", std::filesystem::perms::owner_all);
    return root;
  }
  ScopedEnv settings, runtime;
};

// The register's launch on a copy, in the walk's folder `root`, of the
// system templates that come with the programs (a walk at another size
// holds its own templates' locks at the same time), and on the program's
// dictionary.
LancementEditeur Launch(const std::string& root) {
  const std::string system = root + "/Modeles";
  if (!std::filesystem::exists(system))
    std::filesystem::copy(TRALON_BIN "/Modeles", system, std::filesystem::copy_options::recursive);
  LancementEditeur launch;
  launch.DossierSysteme = system.c_str();
  launch.DossierPartage = (root + "/partages").c_str();
  launch.Dictionnaire = TRALON_BIN "/tralon.dic";
  launch.Pays = "FR";
  return launch;
}

std::vector<Chaine> Arguments(const QStringList& list) {
  std::vector<Chaine> arguments;
  for (const QString& argument : list) arguments.push_back(FromQString(argument));
  return arguments;
}

// The row of `tree` that shows `text` under `parent`.
QModelIndex Row(QTreeView* tree, const QString& text, const QModelIndex& parent = {}) {
  for (int r = 0; r < tree->model()->rowCount(parent); ++r)
    if (tree->model()->index(r, 0, parent).data().toString() == text) return tree->model()->index(r, 0, parent);
  return {};
}

// The question a system template asks when it opens read-only, measured
// and answered "Non".
std::function<void(QWidget*)> SystemTemplateQuestion(EditorWalk& walk, const QString& way) {
  return [&walk, way](QWidget* modal) {
    walk.Visit(modal, way);
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_TRUE(box) << modal->objectName().toStdString();
    EXPECT_TRUE(box->text().startsWith(u"Le modèle que vous venez d'ouvrir est un modèle système"_qs));
    ASSERT_TRUE(e2e::ClickAt(box->button(QMessageBox::No)));
  };
}

// The main window measured, its about box, its recent template, the
// properties of its template (a system template's: only "Annuler"), its
// copy under another name through "Enregistrer sous", the print dialog,
// the chooser of a template to delete, a new template, then its end by
// "Fichier > Quitter".
void WalkMainWindow(EditorWalk& walk, CPlemoraApp& app, const QString& copy) {
  CMainFrame* frame = app.GetMainWnd();
  ASSERT_TRUE(frame);
  walk.Visit(frame, u"la fenêtre principale"_qs);
  e2e::Driver user(*frame);
  user.Modal([&] { user.Menu({u"?"_qs, u"A propos de Plemora..."_qs}); },
             [&](QWidget* about) {
               walk.Visit(about, u"? > A propos de Plemora..."_qs);
               user.Click(user.Button(about, u"OK"_qs));
             });
  CTemplateDoc* document = app.GetDocTemplate()->GetDocument();
  const Chaine path = document->GetPathName();
  // The template open is the first recent one: choosing it keeps it.
  user.Menu({u"Fichier"_qs, u"1 Ticket : Standard"_qs});
  EXPECT_EQ(app.GetDocTemplate()->GetDocument(), document);
  EXPECT_EQ(document->GetPathName(), path);
  EXPECT_TRUE(document->IsReadOnly());
  user.Modal([&] { user.Menu({u"Fichier"_qs, u"Propriétés"_qs}); },
      [&](QWidget* properties) {
        walk.Visit(properties, u"propriétés du modèle"_qs);
        EXPECT_FALSE(user.Find<QPushButton>(properties, 1)->isEnabled());
        user.Click(user.Button(properties, u"Annuler"_qs));
      });
  user.Modal([&] { document->OnFileSaveAs(frame); },
             [&](QWidget* saveAs) {
               walk.Visit(saveAs, u"enregistrer sous"_qs);
               user.Type(user.Find(saveAs, CSaveAsDlg::IDC_NOM), copy, false);
               user.Click(user.Button(saveAs, u"OK"_qs));
             });
  // The copy is the user's: written in the shared folder, and open.
  EXPECT_EQ(ToQString(document->GetPathName().GetFileName()), u"Ticket # "_qs + copy + u".krv"_qs);
  EXPECT_TRUE(std::filesystem::exists(document->GetPathName().GetString()));
  EXPECT_FALSE(document->IsReadOnly());
  // The print dialog, left with "Cancel".
  user.Modal([&] { user.Menu({u"Fichier"_qs, u"Imprimer..."_qs}); },
             [&](QWidget* print) {
               walk.Visit(print, u"Fichier > Imprimer..."_qs);
               auto* buttons = print->findChild<QDialogButtonBox*>();
               ASSERT_TRUE(buttons && buttons->button(QDialogButtonBox::Cancel));
               user.Click(buttons->button(QDialogButtonBox::Cancel));
             });
  // The chooser of a template to delete, left with "Annuler".
  user.Modal([&] { user.Menu({u"Fichier"_qs, u"Supprimer"_qs}); },
             [&](QWidget* chooser) {
               walk.Visit(chooser, u"Fichier > Supprimer"_qs);
               user.Click(user.Button(chooser, u"Annuler"_qs));
             });
  // A new template: its family chosen, its name typed.
  user.Modal([&] { user.Menu({u"Fichier"_qs, u"Nouveau"_qs}); },
             [&](QWidget* dialog) {
               walk.Visit(dialog, u"Fichier > Nouveau"_qs);
               user.Choose(user.Find<QComboBox>(dialog, CTemplateSelectDlg::IDC_FAMILLE), u"Ticket"_qs);
               user.Type(user.Find(dialog, CTemplateSelectDlg::IDC_NOM), copy + u" neuf"_qs, false);
               user.Click(user.Button(dialog, u"OK"_qs));
             });
  EXPECT_EQ(ToQString(document->GetModele().GetName()), copy + u" neuf"_qs);
  EXPECT_TRUE(document->IsUnsavedNew());
  const Chaine created = document->GetPathName();
  // A field typed at the end of the section turns blue with its brace.
  CTemplateEditView* view = frame->GetView();
  ASSERT_TRUE(view);
  ASSERT_TRUE(e2e::ClickAt(view->viewport()));
  e2e::PressKey(Qt::Key_End, Qt::ControlModifier);
  e2e::PressKey(Qt::Key_Return);
  e2e::TypeKeys(u"${Nom}"_qs);
  EXPECT_TRUE(view->toPlainText().endsWith(u"\n${Nom}"_qs)) << view->toPlainText().toStdString();
  const QTextBlock last = view->document()->lastBlock();
  ASSERT_FALSE(last.layout()->formats().isEmpty());
  EXPECT_EQ(last.layout()->formats().back().format.foreground().color(), CTemplateHighlighter::FieldColour());
  EXPECT_TRUE(document->IsModified());
  // Enter in the dictionary's search box selects a variable of that name;
  // the pane stays.
  CDicoBar* dico = frame->GetDicoBar();
  ASSERT_TRUE(dico && frame->GetCommandPane());
  EXPECT_GT(frame->GetCommandPane()->topLevelItemCount(), 0);
  ASSERT_TRUE(e2e::ClickAt(dico->GetSearchBox()->GetEdit()));
  e2e::TypeKeys(u"CodeTiers"_qs);
  e2e::PressKey(Qt::Key_Return);
  const DDicoBase* found = dico->GetTree()->GetItem(dico->GetTree()->currentIndex());
  ASSERT_TRUE(found);
  EXPECT_EQ(ToQString(found->GetName()), u"CodeTiers"_qs);
  EXPECT_TRUE(dico->isVisible());
  // Quitting asks whether to keep the change: "Non".
  user.Modal([&] { user.Menu({u"Fichier"_qs, u"Quitter"_qs}); },
             [&](QWidget* question) {
               walk.Visit(question, u"Fichier > Quitter après une modification"_qs);
               auto* box = qobject_cast<QMessageBox*>(question);
               ASSERT_TRUE(box);
               ASSERT_TRUE(e2e::ClickAt(box->button(QMessageBox::No)));
             });
  EXPECT_TRUE(e2e::WaitFor([&] { return !frame->isVisible(); }, 3000));
  // The new template left unsaved went.
  EXPECT_FALSE(std::filesystem::exists(created.GetString()));
}

TEST(EditorWalk, TheEditorsWindowsFitTheScreenAndArePutToUseByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  QElapsedTimer clock;
  clock.start();
  const std::string root = g_tmp.Path() + "/" + screenSize.toStdString();
  const ScreenRun run(root);
  std::set<QString> identifiers = walk::Identifiers();
  ASSERT_FALSE(identifiers.empty());
  // The section pane shows the templates' own section names, as the plan
  // of the shipped templates writes them: some are field names too.
  {
    CDevicePlan plan;
    plan.SetPath(TRALON_BIN "/Modeles");
    ASSERT_TRUE(plan.ReadPlan(Chaine()));
    for (const auto& [family, sections] : plan.familySections)
      for (int i = 0; i < sections.GetSize(); ++i) identifiers.erase(ToQString(sections[i]));
  }
  EditorWalk walk(screenSize, &identifiers);

  // The register's launch without its dictionary: the settings dialog,
  // filled by a person.
  {
    LancementEditeur launch = Launch(root);
    launch.Famille = "Ticket";
    launch.Modele = "Standard";
    QStringList arguments = ArgumentsEditeurModeles(launch);
    const qsizetype dico = arguments.indexOf(u"-Dico"_qs);
    arguments.remove(dico, 2);
    bool started = false;
    auto app = walk.Start(Arguments(arguments), {[&](QWidget* dialog) {
      walk.Visit(dialog, u"le lancement sans dictionnaire"_qs);
      auto* ok = dialog->findChild<QPushButton*>(u"ctl1"_qs);
      auto* edit = dialog->findChild<EButtonEdit*>(u"ctl1001"_qs);
      ASSERT_TRUE(ok && edit);
      EXPECT_FALSE(ok->isEnabled());
      ASSERT_TRUE(e2e::ClickAt(edit->GetEdit()));
      EXPECT_TRUE(e2e::WaitFor([&] { return edit->GetEdit()->hasFocus(); }, 3000));
      e2e::TypeKeys(QStringLiteral(TRALON_BIN "/tralon.dic"));
      EXPECT_TRUE(e2e::WaitFor([&] { return ok->isEnabled(); }, 3000));
      ASSERT_TRUE(e2e::ClickAt(ok));
    }, SystemTemplateQuestion(walk, u"le lancement sans dictionnaire > modèle système"_qs)}, &started);
    ASSERT_TRUE(started);
    EXPECT_EQ(theParams.m_dicoPath, TRALON_BIN "/tralon.dic");
    WalkMainWindow(walk, *app, u"Copie de la caisse"_qs);
  }

  // The register's launch on a family alone: the chooser, a template
  // chosen by double clicks.
  {
    LancementEditeur launch = Launch(root);
    QStringList arguments = ArgumentsEditeurModeles(launch);
    arguments << u"Ticket"_qs;
    bool started = false;
    auto app = walk.Start(Arguments(arguments), {[&](QWidget* chooser) {
      walk.Visit(chooser, u"le lancement sur une famille"_qs);
      auto* tree = chooser->findChild<QTreeView*>(u"ctl25020"_qs);
      ASSERT_TRUE(tree);
      const QModelIndex family = Row(tree, u"Ticket"_qs);
      ASSERT_TRUE(family.isValid());
      ASSERT_TRUE(e2e::ClickAt(tree->viewport(), tree->visualRect(family).center(), Qt::LeftButton, true));
      EXPECT_TRUE(e2e::WaitFor([&] { return tree->isExpanded(family); }, 3000));
      const QModelIndex standard = Row(tree, u"Standard"_qs, family);
      ASSERT_TRUE(standard.isValid());
      ASSERT_TRUE(e2e::ClickAt(tree->viewport(), tree->visualRect(standard).center(), Qt::LeftButton, true));
    }, SystemTemplateQuestion(walk, u"le lancement sur une famille > modèle système"_qs)}, &started);
    ASSERT_TRUE(started);
    EXPECT_EQ(app->GetDocTemplate()->GetDocument()->GetPathName(), Chaine((root + "/Modeles/Ticket # Standard.krd").c_str()));
    WalkMainWindow(walk, *app, u"Autre copie"_qs);
  }

  EXPECT_EQ(walk.Windows(), 20);
  walk::Report(screenSize, walk.Windows(), clock.elapsed() / 1000.0, walk.Failing());
}

// A person's editing session, from the register's launch on a template of
// the shared folder to the next start, driven by clicks, keys and drags at
// the screen: a variable found in the dictionary and dragged into the
// text, a device command dragged after it, the template saved from the
// menu, the editor closed and started again on it.
TEST(EditorWalk, AnEditingSessionFromTheRegistersLaunchToTheNextStart) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  const std::string root = g_tmp.Path() + "/session-" + screenSize.toStdString();
  const ScreenRun run(root);
  const std::string path = root + "/partages/Ticket # Session.krv";
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    std::fputs("[KRD]\r\nFamille=Ticket\r\nModele=Session\r\nVersion=2\r\nPrintFormation=1\r\n[Debut]\r\n*Bonjour\r\n", file);
    std::fclose(file);
  }
  LancementEditeur launch = Launch(root);
  launch.Famille = "Ticket";
  launch.Modele = "Session";
  const std::vector<Chaine> arguments = Arguments(ArgumentsEditeurModeles(launch));
  EditorWalk walk(screenSize, nullptr);
  {
    bool started = false;
    auto app = walk.Start(arguments, {}, &started);
    ASSERT_TRUE(started);
    CMainFrame* frame = app->GetMainWnd();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame, e2e::kTimeout));
    e2e::Settle();
    e2e::Driver user(*frame);
    CTemplateEditView* view = frame->GetView();
    EXPECT_EQ(view->toPlainText(), u"Bonjour"_qs);
    // Below the last line, where a drop goes to the end of the text.
    const QPoint end(40, view->viewport()->height() - 20);
    // The variable found by its name, then dragged into the text.
    CDicoBar* dico = frame->GetDicoBar();
    ASSERT_TRUE(e2e::ClickAt(dico->GetSearchBox()->GetEdit()));
    e2e::TypeKeys(u"CodeTiers"_qs);
    e2e::PressKey(Qt::Key_Return);
    QTreeView* tree = dico->GetTree();
    const QModelIndex variable = tree->currentIndex();
    ASSERT_TRUE(variable.isValid());
    tree->scrollTo(variable);
    e2e::Settle();
    ASSERT_TRUE(e2e::DragAt(tree->viewport(), tree->visualRect(variable).center(), view->viewport(), end));
    EXPECT_TRUE(e2e::WaitFor([&] { return view->toPlainText().contains(u"${CodeTiers"_qs); }, 3000))
        << view->toPlainText().toStdString();
    // "Gras" of the POS printer, its class opened by a double click.
    CCommandTreeCtrl* commands = frame->GetCommandPane();
    QTreeWidgetItem* printer = commands->GetClassItems().back();
    ASSERT_TRUE(e2e::ClickAt(commands->viewport(), commands->visualItemRect(printer).center(), Qt::LeftButton, true));
    EXPECT_TRUE(e2e::WaitFor([&] { return printer->isExpanded(); }, 3000));
    QTreeWidgetItem* gras = nullptr;
    for (int i = 0; i < printer->childCount(); ++i)
      if (printer->child(i)->text(0) == u"Gras"_qs) gras = printer->child(i);
    ASSERT_TRUE(gras);
    commands->scrollToItem(gras);
    e2e::Settle();
    ASSERT_TRUE(e2e::DragAt(commands->viewport(), commands->visualItemRect(gras).center(), view->viewport(), end));
    EXPECT_TRUE(e2e::WaitFor([&] { return view->toPlainText().endsWith(u"${#Gras#}"_qs); }, 3000))
        << view->toPlainText().toStdString();
    EXPECT_TRUE(app->GetDocTemplate()->GetDocument()->IsModified());
    // Saved from the menu, then closed.
    user.Menu({u"Fichier"_qs, u"Enregistrer"_qs});
    EXPECT_FALSE(app->GetDocTemplate()->GetDocument()->IsModified());
    user.Menu({u"Fichier"_qs, u"Quitter"_qs});
    EXPECT_TRUE(e2e::WaitFor([&] { return !frame->isVisible(); }, 3000));
  }
  EXPECT_FALSE(std::filesystem::exists(root + "/partages/Ticket # Session.lck"));
  // The next start shows what was saved.
  bool started = false;
  auto app = walk.Start(arguments, {}, &started);
  ASSERT_TRUE(started);
  const QString text = app->GetMainWnd()->GetView()->toPlainText();
  EXPECT_TRUE(text.startsWith(u"Bonjour"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"${CodeTiers"_qs)) << text.toStdString();
  EXPECT_TRUE(text.endsWith(u"${#Gras#}"_qs)) << text.toStdString();
  app->GetMainWnd()->close();
}

}  // namespace
