// The commands of the reorder (6245) and assembly (6175) wizards: each
// checks its right when it runs, whether it came from the menu or from the
// toolbar, and a user without it gets the refusal and no wizard.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <vector>

#include "data/EAppServices.h"
#include "data/ui/DataUiText.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CAppCommandTargets.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "tests/management/app/AppFolders.h"

namespace {

class BatchWizardCommands : public AppFolders {
 protected:
  bool Refused() {
    Chaine refus;
    refus.LoadString(IDS_NO_RIGHT);
    for (const ERecordedMessage& m : m_messages.Messages())
      if (m.instruction == refus || m.content == refus) return true;
    return false;
  }
  EMessageRecorder m_messages;
};

TEST_F(BatchWizardCommands, AUserWithoutTheRightGetsTheRefusalFromTheMenuAndFromTheToolbar) {
  auto app = StartApp();
  ASSERT_TRUE(app->IsDossierOpen());
  EXPECT_FALSE(app->HasCommand(6245)) << "no wizard, no command";
  int reorders = 0, assemblies = 0;
  app->GetCommandTargets().reorder = [&reorders](CTralonApp&) { ++reorders; };
  app->GetCommandTargets().assembly = [&assemblies](CTralonApp&) { ++assemblies; };
  CMainFrame& frame = *app->GetMainFrame();
  // The menu's state follows the commands the application now has.
  frame.OnUpdateCommands();
  QMenu* achats = frame.menuBar()->findChild<QMenu*>(QStringLiteral("menu61224"));
  QMenu* stock = frame.menuBar()->findChild<QMenu*>(QStringLiteral("menu61225"));
  ASSERT_TRUE(achats && stock);
  auto entree = [](QMenu* menu, int id) -> QAction* {
    for (QAction* a : menu->actions())
      if (a->data().toInt() == id) return a;
    return nullptr;
  };
  QAction* reappro = entree(achats, 6245);
  QAction* assemblage = entree(stock, 6175);
  ASSERT_TRUE(reappro && assemblage);
  EXPECT_EQ(reappro->text(), QStringLiteral("Réapprovisionnement au&tomatique..."));
  QToolBar* barre = frame.findChild<QToolBar*>(QStringLiteral("bar4920"));
  ASSERT_TRUE(barre);
  auto* bouton = qobject_cast<QToolButton*>(barre->widgetForAction(reappro));
  ASSERT_TRUE(bouton) << "the reorder is on the lists' toolbar";

  // A user without the rights: the entries stay enabled, and the command
  // refuses from the menu and from the button.
  EWistral::SetCurrentUser("U1", {});
  frame.OnUpdateCommands();
  ASSERT_TRUE(reappro->isEnabled());
  ASSERT_TRUE(assemblage->isEnabled());
  struct Cas {
    const char* nom;
    std::function<void()> lancer;
    int* compte;
  } cas[] = {
      {"reorder from the menu", [&] { reappro->trigger(); }, &reorders},
      {"reorder from the toolbar", [&] { bouton->click(); }, &reorders},
      {"assembly from the menu", [&] { assemblage->trigger(); }, &assemblies},
      {"assembly as a command", [&] { app->ExecuteCommand(6175); }, &assemblies},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    m_messages.Clear();
    c.lancer();
    EXPECT_TRUE(Refused());
    EXPECT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(*c.compte, 0);
  }
  // With the rights the wizards open.
  EWistral::SetCurrentUser("U2", {6245, 6175});
  m_messages.Clear();
  bouton->click();
  assemblage->trigger();
  EXPECT_FALSE(Refused());
  EXPECT_EQ(reorders, 1);
  EXPECT_EQ(assemblies, 1);
  EWistral::ResetCurrentUser();
}

TEST_F(BatchWizardCommands, TheArticleSleepCommandsCheckTheirRightAndGiveTheirMode) {
  auto app = StartApp();
  ASSERT_TRUE(app->IsDossierOpen());
  EXPECT_FALSE(app->HasCommand(20415)) << "no wizard, no command";
  std::vector<int> modes;
  app->GetCommandTargets().articleSleep = [&modes](CTralonApp&, int mode) { modes.push_back(mode); };
  CMainFrame& frame = *app->GetMainFrame();
  frame.OnUpdateCommands();
  QMenu* stock = frame.menuBar()->findChild<QMenu*>(QStringLiteral("menu61225"));
  ASSERT_TRUE(stock);
  QAction* sommeil = nullptr;
  QAction* activation = nullptr;
  for (QAction* a : stock->actions()) {
    if (a->data().toInt() == 20415) sommeil = a;
    if (a->data().toInt() == 20807) activation = a;
  }
  ASSERT_TRUE(sommeil && activation);
  EXPECT_EQ(sommeil->text(), QStringLiteral("Mise en sommeil des artic&les..."));
  EXPECT_EQ(activation->text(), QStringLiteral("Mise en statut \"Actif\" des articles..."));
  EWistral::SetCurrentUser("U1", {20415});
  frame.OnUpdateCommands();
  ASSERT_TRUE(activation->isEnabled());
  m_messages.Clear();
  activation->trigger();
  EXPECT_TRUE(Refused()) << "the activation has a right of its own";
  EXPECT_TRUE(modes.empty());
  m_messages.Clear();
  sommeil->trigger();
  EXPECT_FALSE(Refused());
  EWistral::SetCurrentUser("U2", {20807});
  activation->trigger();
  EXPECT_EQ(modes, (std::vector<int>{1, 0}));
  EWistral::ResetCurrentUser();
}

}  // namespace
