// The editor's start as the register launches it, offscreen: the template
// named opens without a question; what the command line lacks is asked;
// a start that cannot go on shows no window and says why in the trace.
// Then the recent templates and the help ids.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QDialog>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>
#include <filesystem>

#include "base/NativePath.h"
#include "base/Path.h"
#include "data/EAppServices.h"
#include "editor/CMainFrame.h"
#include "editor/CPMDocTemplate.h"
#include "editor/CPMParams.h"
#include "editor/CPMRecentFileList.h"
#include "editor/CPlemoraApp.h"
#include "editor/CTemplateDoc.h"
#include "editor/TemplateLock.h"
#include "editor/TemplatePaths.h"
#include "editor/ui/CParamsDlg.h"
#include "editor/ui/CTemplateSelectDlg.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/stelmo/EButtonEdit.h"
#include "register/till/EditeurModeles.h"
#include "tests/editor/EditorFixture.h"

namespace startup_test {

using editor_fixture::EditorTest;
using editor_fixture::TemplateText;
using editor_fixture::WriteText;

class PlemoraStart : public EditorTest {
 protected:
  static Chaine Setting(const char* name) { return ERegKey(CPlemoraApp::kSettings)[name].Get(Chaine()); }
};

TEST_F(PlemoraStart, TheRegistersLaunchOpensItsTemplateWithoutAQuestion) {
  LancementEditeur launch = Launch();
  launch.DossierAncien = Path("anciens");
  launch.Pays = "es";
  launch.Macros = {Chaine("M1"), Chaine("M2")};
  launch.Famille = "Ticket";
  launch.Modele = "Standard";
  bool started = false;
  auto app = Start(Arguments(launch), &started);
  ASSERT_TRUE(started);
  EXPECT_TRUE(ModalsSeen().isEmpty()) << ModalsSeen().join(u' ').toStdString();
  CMainFrame* frame = app->GetMainWnd();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(frame->isMaximized());
  EXPECT_EQ(frame->windowTitle(), u"Ticket : Standard - Modèle Système - Plemora"_qs);
  ASSERT_TRUE(app->GetDocTemplate()->GetDocument());
  EXPECT_EQ(app->GetDocTemplate()->GetDocument()->GetPathName(), Standard());
  EXPECT_EQ(app->GetFamily(), "Ticket");
  EXPECT_EQ(app->GetPlan().familySections["Ticket"].GetSize(), 2);

  EXPECT_EQ(theParams.m_country, "ESP");
  EXPECT_EQ(theParams.m_macros.GetSize(), 2);
  EXPECT_EQ(theParams.m_folders.at(CDeviceReportList::DirLegacy), Path("anciens"));
  EXPECT_EQ(Setting("DicoPath"), m_dico);
  EXPECT_EQ(Setting("SysModelesPath"), m_system);
  EXPECT_EQ(Setting("SharedModelesPath"), m_shared);
  EXPECT_EQ(Setting("DefCountry"), "ESP");
  EXPECT_EQ((*app->GetRecentFileList())[0], CanonicalTemplatePath(Standard()));
  EXPECT_EQ(ERegKey(CPMRecentFileList::kSection)["File1"].Get(Chaine()), CanonicalTemplatePath(Standard()));
}

TEST_F(PlemoraStart, AFamilyAloneShowsTheChooser) {
  LancementEditeur launch = Launch();
  bool started = false;
  std::vector<Chaine> arguments = Arguments(launch);
  arguments.push_back("Ticket");
  OnModal(Choose(u"Ticket"_qs, u"Retour"_qs));
  auto app = Start(arguments, &started);
  ASSERT_TRUE(started);
  EXPECT_EQ(app->GetDocTemplate()->GetDocument()->GetPathName(), CombinePath(m_shared, "retour.krv"));
  // So does a template that no folder holds.
  arguments.back() = "Ticket@Absent";
  OnModal(Choose(u"Ticket"_qs, u"Standard"_qs));
  app.reset();
  app = Start(arguments, &started);
  ASSERT_TRUE(started);
  EXPECT_EQ(app->GetDocTemplate()->GetDocument()->GetPathName(), Standard());
}

// Started without a template (the register's ticket-template command),
// the chooser's "Nouveau" makes one; cancelled, the start ends and leaves
// no file.
TEST_F(PlemoraStart, WithoutATemplateTheChoosersNewMakesOne) {
  const auto chooseNew = [](QWidget* chooser) {
    auto* button = chooser->findChild<QPushButton*>(u"ctl25021"_qs);
    ASSERT_TRUE(button && button->isVisible());
    button->click();
  };
  EMessageRecorder messages;
  messages.QueueAnswer(EAppServices::kIdNo);
  OnModal(chooseNew);
  OnModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  bool started = true;
  auto app = Start(Arguments(Launch()), &started);
  EXPECT_FALSE(started);
  EXPECT_FALSE(app->GetMainWnd());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ToNativePath(m_shared)), {}), 1);

  messages.QueueAnswer(EAppServices::kIdNo);
  OnModal(chooseNew);
  OnModal([](QWidget* modal) {
    auto* dialog = dynamic_cast<CTemplateSelectDlg*>(modal);
    ASSERT_TRUE(dialog);
    dialog->GetFamilyCombo()->setCurrentIndex(dialog->GetFamilyCombo()->findText(u"Ticket"_qs));
    dialog->GetNameEdit()->setText(u"Premier"_qs);
    dialog->GetOkButton()->click();
  });
  app = Start(Arguments(Launch()), &started);
  ASSERT_TRUE(started);
  EXPECT_TRUE(app->GetMainWnd()->isVisible());
  EXPECT_EQ(app->GetDocTemplate()->GetDocument()->GetPathName(), CombinePath(m_shared, "Ticket # Premier.krv"));
}

// Each start that cannot go on ends with no window and the reason in the
// trace.
TEST_F(PlemoraStart, AStartThatCannotGoOnShowsNoWindowAndTracesWhy) {
  {
    // Dictionary and system folder given, neither there: no question, the
    // plan is not read.
    TraceStart();
    LancementEditeur launch = Launch();
    launch.Dictionnaire = Path("nulle-part/tralon.dic");
    launch.DossierSysteme = Path("nulle-part/Modeles");
    launch.Famille = "Ticket";
    launch.Modele = "Standard";
    bool started = true;
    auto app = Start(Arguments(launch), &started);
    EXPECT_FALSE(started);
    EXPECT_EQ(ModalsSeen().size(), 1) << "the trace's categories alone";
    EXPECT_FALSE(app->GetMainWnd());
    const std::string trace = TraceText();
    EXPECT_NE(trace.find(ToNativePath(Path("nulle-part/Modeles/Caisse.msv"))), std::string::npos) << trace;
  }
  {
    // The chooser cancelled.
    TraceStart();
    OnModal(Choose(u"Ticket"_qs, QString()));
    bool started = true;
    auto app = Start(Arguments(Launch()), &started);
    EXPECT_FALSE(started);
    EXPECT_FALSE(app->GetMainWnd());
    EXPECT_NE(TraceText().find("Choix du mod"), std::string::npos) << TraceText();
  }
  {
    // The template named is locked: 4011, then the start ends.
    TraceStart();
    WriteText(TemplateLockPath(Standard()), "");
    EMessageRecorder messages;
    bool started = true;
    auto app = Start(OnStandard(), &started);
    EXPECT_FALSE(started);
    EXPECT_FALSE(app->GetMainWnd());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].content,
              "Le modele Standard est déja ouvert par un autre utilisateur, veuillez le fermer pour pouvoir l'utiliser.");
    EXPECT_EQ(messages.Messages()[0].icon, EAppServices::kTaskIconError);
    EXPECT_NE(TraceText().find(ToNativePath(Standard())), std::string::npos);
  }
}

TEST_F(PlemoraStart, TheSettingsDialogAsksWhatTheCommandLineLacks) {
  // No dictionary: the command line's folders and country fill the
  // dialog; its legacy folder is not used afterwards.
  LancementEditeur launch = Launch();
  launch.DossierAncien = Path("anciens");
  launch.Pays = "CH";
  launch.Famille = "Ticket";
  launch.Modele = "Standard";
  std::vector<Chaine> arguments = Arguments(launch);
  std::vector<Chaine> withoutDico;
  for (size_t i = 0; i < arguments.size(); ++i)
    if (arguments[i] == "-Dico")
      ++i;
    else
      withoutDico.push_back(arguments[i]);
  OnModal([&](QWidget* modal) {
    auto& dialog = *static_cast<CParamsDlg*>(modal);
    EXPECT_EQ(dialog.objectName(), u"dlg4004"_qs);
    EXPECT_TRUE(dialog.m_dicoPath.IsEmpty());
    EXPECT_EQ(dialog.m_systemFolder, m_system);
    EXPECT_EQ(dialog.m_userFolder, m_shared);
    EXPECT_EQ(dialog.m_country, "CHE");
    auto* dico = dialog.findChild<EButtonEdit*>(u"ctl1001"_qs);
    auto* ok = dialog.findChild<QPushButton*>(u"ctl1"_qs);
    EXPECT_FALSE(ok->isEnabled());
    dico->GetEdit()->setFocus();
    QTest::keyClicks(dico->GetEdit(), ToQString(m_dico));
    EXPECT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  bool started = false;
  auto app = Start(withoutDico, &started);
  ASSERT_TRUE(started);
  EXPECT_EQ(theParams.m_dicoPath, m_dico);
  EXPECT_EQ(theParams.m_folders.size(), 2u);
  EXPECT_EQ(theParams.m_folders.count(CDeviceReportList::DirLegacy), 0u);
  EXPECT_EQ(theParams.m_country, "CHE");
  EXPECT_EQ(Setting("DicoPath"), m_dico);
}

TEST_F(PlemoraStart, WithNeitherDictionaryNorSystemFolderTheLastSettingsFillTheDialog) {
  {
    const ERegKey settings(CPlemoraApp::kSettings);
    settings["DicoPath"].Set(m_dico);
    settings["SysModelesPath"].Set(m_system);
    settings["SharedModelesPath"].Set(m_shared);
    settings["DefCountry"].Set(Chaine("FRA"));
  }
  OnModal([&](QWidget* modal) {
    auto& dialog = *static_cast<CParamsDlg*>(modal);
    EXPECT_EQ(dialog.m_dicoPath, m_dico);
    EXPECT_EQ(dialog.m_systemFolder, m_system);
    EXPECT_EQ(dialog.m_userFolder, m_shared);
    EXPECT_EQ(dialog.m_country, "FRA");
    dialog.reject();
  });
  // Cancelled: the start ends there.
  bool started = true;
  auto app = Start({Chaine("Ticket@Standard")}, &started);
  EXPECT_FALSE(started);
  EXPECT_FALSE(app->GetMainWnd());
  EXPECT_TRUE(theParams.m_dicoPath.IsEmpty());
}

TEST_F(PlemoraStart, TheRecentTemplates) {
  const Chaine locked = CombinePath(m_shared, "verrou.krv");
  WriteText(locked, TemplateText("Ticket", "Verrou"));
  const Chaine ampersand = CombinePath(m_shared, "ab.krv");
  WriteText(ampersand, TemplateText("Ticket", "A&B"));
  const Chaine gone = CombinePath(m_shared, "parti.krv");
  {
    const ERegKey recent(CPMRecentFileList::kSection);
    recent["File1"].Set(CanonicalTemplatePath(ampersand));
    recent["File2"].Set(gone);
    recent["File3"].Set(CanonicalTemplatePath(locked));
  }
  bool started = false;
  auto app = Start(OnStandard(), &started);
  ASSERT_TRUE(started);
  CMainFrame& frame = *app->GetMainWnd();
  const auto items = [&frame] {
    emit frame.GetFileMenu()->aboutToShow();
    QStringList texts;
    // The recent templates' items.
    for (QAction* action : frame.GetFileMenu()->actions())
      if (action->isVisible() && action->text().size() > 1 && action->text()[0] == u'&' && action->text()[1].isDigit())
        texts << action->text();
    return texts;
  };
  EXPECT_EQ(items(), (QStringList{u"&1 Ticket : Standard"_qs, u"&2 Ticket : A&&B"_qs, u"&3 "_qs, u"&4 Ticket : Verrou"_qs}));

  EMessageRecorder messages;
  // The template open here, even where its own lock is found: only shown,
  // also by another spelling of its path.
  WriteText(TemplateLockPath(Standard()), "");
  app->OnOpenRecentFile(0);
  EXPECT_EQ(app->OpenDocumentFile(CombinePath(m_system, "../systeme/./Ticket # Standard.krd")),
            app->GetDocTemplate()->GetDocument());
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(app->GetDocTemplate()->GetDocument()->GetPathName(), Standard());
  // A template another editor holds: 4011, and it leaves the list.
  WriteText(TemplateLockPath(locked), "");
  frame.GetAction(CPMRecentFileList::kFirstCommand + 3)->trigger();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].content,
            "Le modele Verrou est déja ouvert par un autre utilisateur, veuillez le fermer pour pouvoir l'utiliser.");
  EXPECT_EQ(app->GetDocTemplate()->GetDocument()->GetPathName(), Standard());
  EXPECT_EQ(items(), (QStringList{u"&1 Ticket : Standard"_qs, u"&2 Ticket : A&&B"_qs, u"&3 "_qs}));
  EXPECT_TRUE(ERegKey(CPMRecentFileList::kSection)["File4"].Get(Chaine()).IsEmpty());
  // One that opens moves to the head of the list.
  frame.GetAction(CPMRecentFileList::kFirstCommand + 1)->trigger();
  EXPECT_EQ(app->GetDocTemplate()->GetDocument()->GetPathName(), CanonicalTemplatePath(ampersand));
  EXPECT_EQ(frame.windowTitle(), u"Ticket : A&B - Plemora"_qs);
  EXPECT_EQ(items(), (QStringList{u"&1 Ticket : A&&B"_qs, u"&2 Ticket : Standard"_qs, u"&3 "_qs}));
  // A file that no longer opens leaves the list too.
  frame.GetAction(CPMRecentFileList::kFirstCommand + 2)->trigger();
  EXPECT_EQ(items(), (QStringList{u"&1 Ticket : A&&B"_qs, u"&2 Ticket : Standard"_qs}));
  EXPECT_EQ(messages.Messages().size(), 1u);
}

TEST_F(PlemoraStart, AFileDroppedOnTheWindowOpensAsARecentTemplateDoes) {
  bool started = false;
  auto app = Start(OnStandard(), &started);
  ASSERT_TRUE(started);
  CMainFrame& frame = *app->GetMainWnd();
  const auto drop = [&frame](const Chaine& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(ToNativePath(path)))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &event);
  };
  EMessageRecorder messages;
  const Chaine retour = CombinePath(m_shared, "retour.krv");
  drop(retour);
  EXPECT_EQ(app->GetDocTemplate()->GetDocument()->GetPathName(), retour);
  EXPECT_EQ((*app->GetRecentFileList())[0], CanonicalTemplatePath(retour));
  // The one open, even with its lock: only shown; one locked: 4011.
  WriteText(TemplateLockPath(retour), "");
  drop(retour);
  EXPECT_TRUE(messages.Messages().empty());
  WriteText(TemplateLockPath(Standard()), "");
  drop(Standard());
  EXPECT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(app->GetDocTemplate()->GetDocument()->GetPathName(), retour);
}

TEST_F(PlemoraStart, AnEmptyRecentListShowsItsItemDisabled) {
  CPMRecentFileList list;
  QMenu menu;
  QAction* placeholder = menu.addAction(u"Fichier récent"_qs);
  list.UpdateMenu(&menu, placeholder, [](int) {});
  EXPECT_TRUE(placeholder->isVisible());
  EXPECT_FALSE(placeholder->isEnabled());
  int shown = 0;
  for (QAction* action : menu.actions()) shown += action->isVisible();
  EXPECT_EQ(shown, 1);
}

TEST_F(PlemoraStart, HelpShowsItsIdUnderTheOptionBits) {
  bool started = false;
  auto app = Start(OnStandard(), &started);
  ASSERT_TRUE(started);
  QStatusBar* bar = app->GetMainWnd()->findChild<QStatusBar*>(u"ctl59393"_qs);
  ASSERT_TRUE(bar);
  const struct {
    const char* options;
    unsigned command;
    bool shown;
  } cases[] = {{"0x100", CPlemoraApp::kHelpContext, true},  {"1", CPlemoraApp::kHelpContextPopup, true},
               {"0x200", CPlemoraApp::kHelpContext, false}, {"0", CPlemoraApp::kHelpContext, false},
               {"0x101", 3, false}};
  for (const auto& c : cases) {
    ERegKey(CPlemoraApp::kSettings)["Options"].Set(Chaine(c.options));
    bar->clearMessage();
    app->WinHelp(0x30001, c.command);
    EXPECT_EQ(bar->currentMessage(), c.shown ? u"Aide Windows id : 196609 (0x30001)"_qs : QString()) << c.options;
  }
  // F1 in the settings dialog asks for its own help.
  CParamsDlg dialog(app->GetMainWnd());
  dialog.show();
  QTest::keyClick(&dialog, Qt::Key_F1);
  EXPECT_EQ(bar->currentMessage(), u"Aide Windows id : 196609 (0x30001)"_qs);
}

}  // namespace startup_test
