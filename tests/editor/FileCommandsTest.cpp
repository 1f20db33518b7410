// The file commands of the editor's window, offscreen: a new template with
// its dialog, open, save, save as, properties and delete; after each
// refusal or failure, the template open, its file and its lock as they
// were.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/NativePath.h"
#include "base/Path.h"
#include "data/EAppServices.h"
#include "editor/CMainFrame.h"
#include "editor/CPMDocTemplate.h"
#include "editor/CPMParams.h"
#include "editor/CPlemoraApp.h"
#include "editor/CSectionListCtrl.h"
#include "editor/CTemplateDoc.h"
#include "editor/CTemplateEditView.h"
#include "editor/TemplateLock.h"
#include "editor/ui/CPropertiesDlg.h"
#include "editor/ui/CSaveAsDlg.h"
#include "editor/ui/CTemplateSelectDlg.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "tests/ReadOnlyFolder.h"
#include "tests/editor/EditorFixture.h"

namespace file_commands_test {

using editor_fixture::EditorTest;
using editor_fixture::TemplateText;
using editor_fixture::WriteText;

std::string ReadText(const Chaine& path) {
  std::ifstream in(ToNativePath(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Exists(const Chaine& path) { return std::filesystem::exists(ToNativePath(path)); }

class FileCommands : public EditorTest {
 protected:
  std::unique_ptr<CPlemoraApp> StartOn(const char* name) {
    LancementEditeur launch = Launch();
    launch.Famille = "Ticket";
    launch.Modele = name;
    bool started = false;
    auto app = Start(Arguments(launch), &started);
    EXPECT_TRUE(started);
    return app;
  }
  static CTemplateDoc& Document(CPlemoraApp& app) { return *app.GetDocTemplate()->GetDocument(); }
  static void Run(CPlemoraApp& app, int command) {
    QAction* action = app.GetMainWnd()->GetAction(command);
    ASSERT_TRUE(action) << command;
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
  }
  static void Type(CPlemoraApp& app, const QString& text) {
    CTemplateEditView& view = *app.GetMainWnd()->GetView();
    view.setFocus();
    view.moveCursor(QTextCursor::End);
    QTest::keyClicks(&view, text);
  }
  // The new-template dialog: `family` chosen, `name` typed, OK.
  static std::function<void(QWidget*)> NewTemplate(const QString& family, const QString& name) {
    return [family, name](QWidget* modal) {
      auto* dialog = dynamic_cast<CTemplateSelectDlg*>(modal);
      ASSERT_TRUE(dialog) << modal->objectName().toStdString();
      dialog->GetFamilyCombo()->setCurrentIndex(dialog->GetFamilyCombo()->findText(family));
      dialog->GetNameEdit()->setText(name);
      QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
    };
  }
  static std::vector<std::string> Texts(const EMessageRecorder& messages) {
    std::vector<std::string> texts;
    for (const ERecordedMessage& message : messages.Messages()) texts.push_back(message.content.GetString());
    return texts;
  }
  static void SetOptions(const char* options) { ERegKey(CPlemoraApp::kSettings)["Options"].Set(Chaine(options)); }
};

TEST_F(FileCommands, NewWithoutFamiliesKeepsOkDisabledAndCancelKeepsTheTemplate) {
  {
    CTemplateSelectDlg dialog{PTableau<Chaine>()};
    dialog.GetNameEdit()->setText(u"Neuf"_qs);
    EXPECT_EQ(dialog.GetFamilyCombo()->count(), 0);
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
  }
  auto app = StartOn("Retour");
  EMessageRecorder messages;
  messages.QueueAnswer(EAppServices::kIdNo);
  OnModal([](QWidget* modal) {
    auto* dialog = dynamic_cast<CTemplateSelectDlg*>(modal);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), u"Création d'un nouveau modèle"_qs);
    // The plan's families, sorted; none chosen.
    ASSERT_EQ(dialog->GetFamilyCombo()->count(), 2);
    EXPECT_EQ(dialog->GetFamilyCombo()->itemText(0), u"Afficheur"_qs);
    EXPECT_EQ(dialog->GetFamilyCombo()->currentIndex(), -1);
    dialog->GetNameEdit()->setText(u"Neuf"_qs);
    EXPECT_FALSE(dialog->GetOkButton()->isEnabled());
    dialog->GetFamilyCombo()->setCurrentIndex(1);
    EXPECT_TRUE(dialog->GetOkButton()->isEnabled());
    dialog->reject();
  });
  Run(*app, CMainFrame::ID_FILE_NEW);
  // The option bits asked whether it was a system template.
  EXPECT_EQ(Texts(messages), std::vector<std::string>{"Voulez-vous créer un modèle système?"});
  EXPECT_EQ(Document(*app).GetPathName(), Retour());
  EXPECT_TRUE(IsTemplateLocked(Retour()));
  EXPECT_EQ(app->GetMainWnd()->windowTitle(), u"Ticket : Retour - Plemora"_qs);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ToNativePath(m_shared)), {}), 2) << "retour and its lock";
}

TEST_F(FileCommands, ANewTemplateIsWrittenAtOnceAndGoesWhenNeverSaved) {
  auto app = StartOn("Retour");
  EMessageRecorder messages;
  // A name the family has: 4005, the dialog stays; then a free one.
  messages.QueueAnswer(EAppServices::kIdNo);
  OnModal([](QWidget* modal) {
    auto* dialog = dynamic_cast<CTemplateSelectDlg*>(modal);
    ASSERT_TRUE(dialog);
    NewTemplate(u"Ticket"_qs, u"Retour"_qs)(modal);
    EXPECT_TRUE(dialog->isVisible());
    NewTemplate(u"Ticket"_qs, u"Neuf"_qs)(modal);
  });
  Run(*app, CMainFrame::ID_FILE_NEW);
  ASSERT_EQ(Texts(messages).size(), 2u);
  EXPECT_EQ(Texts(messages)[1], "Ce nom de modèle existe déja, veuillez en choisir un autre.");
  CTemplateDoc& document = Document(*app);
  const Chaine neuf = CombinePath(m_shared, "Ticket # Neuf.krv");
  ASSERT_EQ(document.GetPathName(), neuf);
  // The header alone, the sections one empty line each; the locks moved.
  const std::string header = ReadText(neuf);
  for (const char* line : {"[KRD]", "Famille=Ticket", "Modele=Neuf", "Version=2", "PrintFormation=1"})
    EXPECT_NE(header.find(line), std::string::npos) << line << "\n" << header;
  EXPECT_EQ(header.find("[Entete]"), std::string::npos) << header;
  ASSERT_EQ(document.GetSectionCount(), 2);
  EXPECT_EQ(document.GetSection(0)[0], Chaine("\"\""));
  EXPECT_EQ(document.GetSection(1)[0], Chaine("\"\""));
  EXPECT_TRUE(IsTemplateLocked(neuf));
  EXPECT_FALSE(IsTemplateLocked(Retour()));
  EXPECT_EQ(app->GetMainWnd()->GetSectionPane()->count(), 2);
  EXPECT_FALSE(app->GetMainWnd()->GetAction(CMainFrame::ID_FILE_SAVE)->isEnabled());
  // Saved, it stays.
  Type(*app, u"Bienvenue"_qs);
  Run(*app, CMainFrame::ID_FILE_SAVE);
  EXPECT_NE(ReadText(neuf).find("[Entete]\r\n*Bienvenue\r\n[Corps]\r\n*\"\""), std::string::npos) << ReadText(neuf);

  // A system template, in the system folder; left unsaved for another new
  // one, it goes with its lock.
  messages.QueueAnswer(EAppServices::kIdYes);
  OnModal(NewTemplate(u"Afficheur"_qs, u"Accueil"_qs));
  Run(*app, CMainFrame::ID_FILE_NEW);
  const Chaine accueil = CombinePath(m_system, "Afficheur # Accueil.krd");
  ASSERT_EQ(document.GetPathName(), accueil);
  EXPECT_TRUE(Exists(accueil));
  EXPECT_EQ(document.GetSectionCount(), 1);
  messages.QueueAnswer(EAppServices::kIdNo);
  OnModal(NewTemplate(u"Ticket"_qs, u"Brouillon"_qs));
  Run(*app, CMainFrame::ID_FILE_NEW);
  EXPECT_FALSE(Exists(accueil));
  EXPECT_FALSE(Exists(TemplateLockPath(accueil)));
  // And when the window closes.
  const Chaine brouillon = document.GetPathName();
  EXPECT_TRUE(Exists(brouillon));
  EXPECT_TRUE(app->GetMainWnd()->close());
  EXPECT_FALSE(Exists(brouillon));
  EXPECT_FALSE(Exists(TemplateLockPath(brouillon)));
  EXPECT_TRUE(Exists(neuf));
  EXPECT_FALSE(Exists(TemplateLockPath(neuf)));
}

TEST_F(FileCommands, SaveWaitsForAChangeAndAReadOnlyTemplateSavesNothing) {
  SetOptions("0");
  EMessageRecorder messages;
  // The system template's offer of a copy: "Non".
  messages.QueueAnswer(EAppServices::kIdNo);
  auto app = StartOn("Standard");
  CMainFrame& frame = *app->GetMainWnd();
  ASSERT_TRUE(Document(*app).IsReadOnly());
  emit frame.GetFileMenu()->aboutToShow();
  EXPECT_FALSE(frame.GetAction(CMainFrame::ID_FILE_SAVE)->isEnabled());
  EXPECT_FALSE(frame.GetAction(CMainFrame::ID_FILE_SAVE_AS)->isEnabled());
  EXPECT_TRUE(frame.GetAction(CMainFrame::ID_FILE_PROPERTIES)->isEnabled());
  // A user template: Save once it is changed.
  OnModal(Choose(u"Ticket"_qs, u"Retour"_qs));
  Run(*app, CMainFrame::ID_FILE_OPEN);
  ASSERT_EQ(Document(*app).GetPathName(), Retour());
  EXPECT_FALSE(frame.GetAction(CMainFrame::ID_FILE_SAVE)->isEnabled());
  Type(*app, u"!"_qs);
  EXPECT_TRUE(frame.GetAction(CMainFrame::ID_FILE_SAVE)->isEnabled());
  EXPECT_TRUE(frame.GetAction(CMainFrame::ID_FILE_SAVE_AS)->isEnabled());
  Run(*app, CMainFrame::ID_FILE_SAVE);
  EXPECT_FALSE(frame.GetAction(CMainFrame::ID_FILE_SAVE)->isEnabled());
  EXPECT_NE(ReadText(Retour()).find("*Bonjour!"), std::string::npos);
}

TEST_F(FileCommands, OpenAsksToKeepChangesAndRefusesATemplateLocked) {
  WriteText(CombinePath(m_shared, "jour.krv"), TemplateText("Ticket", "Jour"));
  auto app = StartOn("Retour");
  EMessageRecorder messages;
  Type(*app, u" change"_qs);
  // The change kept ("Oui"), then the template chosen opens.
  messages.QueueAnswer(EAppServices::kIdYes);
  OnModal([](QWidget* chooser) {
    EXPECT_TRUE(chooser->findChild<QPushButton*>(u"ctl25021"_qs) == nullptr ||
                chooser->findChild<QPushButton*>(u"ctl25021"_qs)->isHidden())
        << "no \"Nouveau\" in Open";
    Choose(u"Ticket"_qs, u"Jour"_qs)(chooser);
  });
  Run(*app, CMainFrame::ID_FILE_OPEN);
  EXPECT_EQ(Texts(messages), std::vector<std::string>{"Enregistrer les modifications apportées à Retour ?"});
  EXPECT_NE(ReadText(Retour()).find("*Bonjour change"), std::string::npos);
  EXPECT_EQ(Document(*app).GetPathName(), CombinePath(m_shared, "jour.krv"));
  EXPECT_FALSE(IsTemplateLocked(Retour()));
  // The template open here: its own lock refuses it.
  messages.Clear();
  OnModal(Choose(u"Ticket"_qs, u"Jour"_qs));
  Run(*app, CMainFrame::ID_FILE_OPEN);
  EXPECT_EQ(Texts(messages), std::vector<std::string>{"Le modele Jour est déja ouvert par un autre utilisateur, "
                                                      "veuillez le fermer pour pouvoir l'utiliser."});
  EXPECT_EQ(Document(*app).GetPathName(), CombinePath(m_shared, "jour.krv"));
  EXPECT_TRUE(IsTemplateLocked(CombinePath(m_shared, "jour.krv")));
}

TEST_F(FileCommands, SaveAsMovesTheLockOnlyOnceTheFileIsWritten) {
  WriteText(CombinePath(m_shared, "jour.krv"), TemplateText("Ticket", "Jour"));
  auto app = StartOn("Retour");
  CTemplateDoc& document = Document(*app);
  EMessageRecorder messages;
  Type(*app, u" encore"_qs);
  const auto saveAs = [](const QString& name) {
    return [name](QWidget* modal) {
      auto* dialog = dynamic_cast<CSaveAsDlg*>(modal);
      ASSERT_TRUE(dialog) << modal->objectName().toStdString();
      dialog->GetNameEdit()->setText(name);
      QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
    };
  };
  const auto unchanged = [&](const char* why) {
    EXPECT_EQ(document.GetPathName(), Retour()) << why;
    EXPECT_EQ(document.GetModele().GetName(), Chaine("Retour")) << why;
    EXPECT_EQ(document.GetLock().GetLockPath(), TemplateLockPath(Retour())) << why;
    EXPECT_TRUE(Exists(TemplateLockPath(Retour()))) << why;
    EXPECT_TRUE(document.IsModified()) << why;
  };
  // Into a folder that cannot be written.
  {
    const Chaine shared = theParams.Folder(CDeviceReportList::DirShared);
    std::filesystem::create_directories(NativePath("lecture"));
    ReadOnlyFolder readOnly(NativePath("lecture"));
    ASSERT_TRUE(readOnly.Active()) << "no folder can be made read-only here";
    theParams.Folder(CDeviceReportList::DirShared) = Path("lecture");
    OnModal(saveAs(u"Copie"_qs));
    Run(*app, CMainFrame::ID_FILE_SAVE_AS);
    theParams.Folder(CDeviceReportList::DirShared) = shared;
  }
  ASSERT_EQ(Texts(messages).size(), 1u);
  EXPECT_EQ(Texts(messages)[0].find("Le modèle n'a pas pu être enregistré"), 0u) << Texts(messages)[0];
  EXPECT_TRUE(std::filesystem::is_empty(NativePath("lecture")));
  unchanged("unwritable");
  // Over a template another editor holds ("Oui" to replacing it): 4011,
  // its file untouched.
  WriteText(TemplateLockPath(CombinePath(m_shared, "jour.krv")), "");
  messages.Clear();
  messages.QueueAnswer(EAppServices::kIdYes);
  OnModal(saveAs(u"Jour"_qs));
  Run(*app, CMainFrame::ID_FILE_SAVE_AS);
  ASSERT_EQ(Texts(messages).size(), 2u);
  EXPECT_EQ(Texts(messages)[1].find("Le modele Jour est déja ouvert"), 0u) << Texts(messages)[1];
  EXPECT_EQ(ReadText(CombinePath(m_shared, "jour.krv")), TemplateText("Ticket", "Jour"));
  unchanged("locked");
  // A new name: the lock goes with the file.
  messages.Clear();
  OnModal(saveAs(u"Copie"_qs));
  Run(*app, CMainFrame::ID_FILE_SAVE_AS);
  EXPECT_TRUE(messages.Messages().empty());
  const Chaine copie = CombinePath(m_shared, "Ticket # Copie.krv");
  EXPECT_EQ(document.GetPathName(), copie);
  EXPECT_NE(ReadText(copie).find("*Bonjour encore"), std::string::npos);
  EXPECT_TRUE(IsTemplateLocked(copie));
  EXPECT_FALSE(Exists(TemplateLockPath(Retour())));
  EXPECT_EQ(ReadText(Retour()), TemplateText("Ticket", "Retour"));
  EXPECT_EQ(app->GetMainWnd()->windowTitle(), u"Ticket : Copie - Plemora"_qs);
}

TEST_F(FileCommands, PropertiesMoveTheLockWithTheFile) {
  auto app = StartOn("Retour");
  OnModal([](QWidget* modal) {
    auto* dialog = dynamic_cast<CPropertiesDlg*>(modal);
    ASSERT_TRUE(dialog);
    dialog->GetFileEdit()->setText(u"Renomme"_qs);
    QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
  });
  Run(*app, CMainFrame::ID_FILE_PROPERTIES);
  const Chaine renamed = CombinePath(m_shared, "Renomme.krv");
  CTemplateDoc& document = Document(*app);
  EXPECT_EQ(document.GetPathName(), renamed);
  EXPECT_TRUE(document.IsModified());
  EXPECT_TRUE(IsTemplateLocked(renamed));
  EXPECT_FALSE(Exists(Retour()));
  EXPECT_FALSE(Exists(TemplateLockPath(Retour())));
}

TEST_F(FileCommands, DeleteAsksOffersNoSystemTemplateAndLosesNothingOnARefusal) {
  for (const char* name : {"Jour", "Verrou", "Dossier"}) {
    std::string file = name;
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    WriteText(CombinePath(m_shared, (file + ".krv").c_str()), TemplateText("Ticket", name));
  }
  auto app = StartOn("Retour");
  auto messages = std::make_unique<EMessageRecorder>();
  // The chooser, titled, without the system templates; `name` chosen.
  const auto choose = [](const QString& name) {
    return [name](QWidget* chooser) {
      EXPECT_EQ(chooser->windowTitle(), u"Supprimer un modèle"_qs);
      auto* tree = chooser->findChild<QTreeView*>(u"ctl25020"_qs);
      ASSERT_TRUE(tree);
      for (int f = 0; f < tree->model()->rowCount(); ++f) {
        const QModelIndex family = tree->model()->index(f, 0);
        for (int t = 0; t < tree->model()->rowCount(family); ++t)
          EXPECT_NE(tree->model()->index(t, 0, family).data().toString(), u"Standard"_qs);
      }
      Choose(u"Ticket"_qs, name)(chooser);
    };
  };
  const Chaine jour = CombinePath(m_shared, "jour.krv"), verrou = CombinePath(m_shared, "verrou.krv"),
               dossier = CombinePath(m_shared, "dossier.krv");
  WriteText(TemplateLockPath(verrou), "");
  const struct {
    const char* name;
    int answer;  // to 4008; 0: not asked
    std::vector<std::string> said;
    Chaine kept;  // the file still there; empty: removed
  } cases[] = {
      {"Retour", 0, {"Ce modèle est en cours d'édition, veuillez en sortir avant de le supprimer."}, Retour()},
      {"Jour", EAppServices::kIdNo, {"Voulez-vous vraiment supprimer le modèle Jour?"}, jour},
      {"Verrou", EAppServices::kIdYes,
       {"Voulez-vous vraiment supprimer le modèle Verrou?",
        "Le modele Verrou est déja ouvert par un autre utilisateur, veuillez le fermer pour pouvoir l'utiliser."},
       verrou},
      {"Jour", EAppServices::kIdYes, {"Voulez-vous vraiment supprimer le modèle Jour?"}, Chaine()},
  };
  for (const auto& c : cases) {
    messages->Clear();
    if (c.answer) messages->QueueAnswer(c.answer);
    OnModal(choose(QString::fromUtf8(c.name)));
    Run(*app, CMainFrame::ID_FILE_DELETE);
    EXPECT_EQ(Texts(*messages), c.said) << c.name;
    if (c.kept.IsEmpty()) {
      EXPECT_FALSE(Exists(jour)) << c.name;
      EXPECT_FALSE(Exists(TemplateLockPath(jour))) << c.name;
    } else {
      EXPECT_TRUE(Exists(c.kept)) << c.name;
    }
  }
  EXPECT_TRUE(Exists(TemplateLockPath(verrou))) << "another editor's lock stays";
  EXPECT_TRUE(IsTemplateLocked(Retour()));
  // A removal that fails says so: the file became a folder meanwhile.
  messages.reset();
  OnModal(choose(u"Dossier"_qs));
  QString said;
  OnModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_TRUE(box);
    std::filesystem::remove(ToNativePath(dossier));
    std::filesystem::create_directories(ToNativePath(dossier) + "/dedans");
    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
  });
  OnModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_TRUE(box);
    said = box->text();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  Run(*app, CMainFrame::ID_FILE_DELETE);
  EXPECT_TRUE(said.startsWith(u"Le modèle "_qs + QString::fromStdString(ToNativePath(dossier)) +
                              u" n'a pas pu être supprimé"_qs))
      << said.toStdString();
  EXPECT_TRUE(std::filesystem::exists(ToNativePath(dossier) + "/dedans"));
  EXPECT_FALSE(Exists(TemplateLockPath(dossier)));
}

}  // namespace file_commands_test
