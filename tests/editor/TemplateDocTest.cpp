// The template document without a window: its sections by the plan, its
// save, its lock file between editors, its read-only rules; and the
// properties and save-as dialogs of a template (offscreen).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/NativePath.h"
#include "base/Path.h"
#include "editor/CPMDocTemplate.h"
#include "editor/CPMParams.h"
#include "editor/CPlemoraApp.h"
#include "editor/CTemplateDoc.h"
#include "editor/TemplateLock.h"
#include "editor/ui/CPropertiesDlg.h"
#include "editor/ui/CSaveAsDlg.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "tests/editor/EditorFixture.h"

namespace template_doc_test {

using editor_fixture::EditorAppTest;
using editor_fixture::TemplateText;
using editor_fixture::WriteText;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A view holding one section's lines, as the edit view does.
struct SectionView : ITemplateSectionView {
  void SetSectionText(const PTableau<Chaine>& text) override { lines = text; }
  PTableau<Chaine> GetSectionText() const override { return lines; }
  void SetReadOnly(bool readOnly) override { this->readOnly = readOnly; }
  PTableau<Chaine> lines;
  bool readOnly = false;
};

std::vector<std::string> Lines(const PTableau<Chaine>& lines) {
  std::vector<std::string> out;
  for (int i = 0; i < lines.GetSize(); ++i) out.emplace_back(lines[i].GetString());
  return out;
}

class TemplateDoc : public EditorAppTest {
 protected:
  void SetUp() override {
    EditorAppTest::SetUp();
    SetOptions("0");
  }
  static void SetOptions(const char* options) { ERegKey(CPlemoraApp::kSettings)["Options"].Set(Chaine(options)); }
  // Answers the next message box with `button`; its text in `text`.
  void Answer(QMessageBox::StandardButton button, QString* text = nullptr) {
    OnModal([button, text](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_TRUE(box) << modal->objectName().toStdString();
      if (text) *text = box->text();
      QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
  }
};

// A section the file lacks holds one empty line and is written by the
// save; a section the plan does not list stays in the file after the
// plan's.
TEST_F(TemplateDoc, TheSectionsFollowThePlanAndTheOthersAreKept) {
  WriteText(Retour(), TemplateText("Ticket", "Retour") + "[Ancienne]\r\n*garder\r\n");
  CTemplateDoc document;
  SectionView view;
  document.SetView(&view);
  ASSERT_TRUE(document.OnOpenDocument(Retour()));
  ASSERT_EQ(document.GetSectionCount(), 2);
  EXPECT_EQ(Lines(document.GetSection(0)), std::vector<std::string>{"Bonjour"});
  EXPECT_EQ(Lines(document.GetSection(1)), std::vector<std::string>{"\"\""});
  EXPECT_EQ(Lines(view.lines), std::vector<std::string>{"Bonjour"});
  // Switching sections marks nothing modified.
  document.SelectSection(1);
  document.SelectSection(0);
  EXPECT_FALSE(document.IsModified());
  EXPECT_EQ(document.GetTitle(), Chaine("Ticket : Retour"));
  view.lines.Add(Chaine("Merci"));
  document.SetModifiedFlag(true);
  EXPECT_EQ(document.GetTitle(), Chaine("Ticket : Retour *"));
  ASSERT_TRUE(document.DoFileSave());
  EXPECT_FALSE(document.IsModified());
  const std::string text = ReadText(ToNativePath(Retour()));
  const size_t entete = text.find("[Entete]\r\n*Bonjour\r\n*Merci"), corps = text.find("[Corps]\r\n*\"\"");
  const size_t ancienne = text.find("[Ancienne]\r\n*garder");
  EXPECT_NE(entete, std::string::npos) << text;
  EXPECT_NE(corps, std::string::npos) << text;
  ASSERT_NE(ancienne, std::string::npos) << text;
  EXPECT_GT(ancienne, corps);
  EXPECT_EQ(document.GetTemplateText(),
            Chaine("*** Entete ***\r\nBonjour\r\nMerci\r\n*** Corps ***\r\n\"\""));
}

// A save that cannot be written says so and leaves the file, the lock and
// the modified state as they were.
TEST_F(TemplateDoc, AFailedSaveLeavesEverythingAsItWas) {
  CTemplateDoc document;
  SectionView view;
  document.SetView(&view);
  ASSERT_TRUE(document.OnOpenDocument(Retour()));
  const std::string before = ReadText(ToNativePath(Retour()));
  view.lines.Add(Chaine("perdu ?"));
  document.SetModifiedFlag(true);
  QString text;
  Answer(QMessageBox::Ok, &text);
  const Chaine nowhere = Path("absent/dossier/retour.krv");
  EXPECT_FALSE(document.DoSave(nowhere, true));
  EXPECT_TRUE(text.contains(u"n'a pas pu être enregistré"_qs)) << text.toStdString();
  EXPECT_TRUE(document.IsModified());
  EXPECT_EQ(document.GetPathName(), Retour());
  EXPECT_TRUE(IsTemplateLocked(Retour()));
  EXPECT_EQ(ReadText(ToNativePath(Retour())), before);
  EXPECT_FALSE(std::filesystem::exists(ToNativePath(nowhere)));
}

// The lock: taken at the open, gone at the close; a second editor is
// refused meanwhile and opens the template afterwards; of editors taking
// it at once exactly one gets it; a dead editor's lock is taken over.
TEST_F(TemplateDoc, TheLockFileBetweenEditors) {
  const std::string lock = ToNativePath(TemplateLockPath(Retour()));
  {
    CTemplateDoc first, second;
    ASSERT_TRUE(first.OnOpenDocument(Retour()));
    EXPECT_TRUE(std::filesystem::exists(lock));
    EXPECT_EQ(ReadText(lock).substr(0, std::to_string(getpid()).size() + 1), std::to_string(getpid()) + "\n");
    EXPECT_FALSE(second.OnOpenDocument(Retour()));
    EXPECT_TRUE(second.WasLockRefused());
    first.OnCloseDocument();
    EXPECT_FALSE(std::filesystem::exists(lock));
    EXPECT_TRUE(second.OnOpenDocument(Retour()));
    // Another template: the first one's lock goes.
    ASSERT_TRUE(second.OnOpenDocument(Standard()));
    EXPECT_FALSE(std::filesystem::exists(lock));
  }
  EXPECT_FALSE(IsTemplateLocked(Standard())) << "the document's end takes its lock away";

  // Eight editors at once: one gets the lock.
  int go[2], done[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(done), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < 8; ++i) {
    const pid_t child = fork();
    if (child == 0) {
      close(go[1]);
      close(done[1]);
      char c;
      if (read(go[0], &c, 1) != 0) _exit(3);
      TemplateLock mine;
      const bool taken = mine.Take(Retour()) == TemplateLock::Result::taken;
      // Held until every editor has tried.
      if (read(done[0], &c, 1) < 0) _exit(3);
      _exit(taken ? 0 : 1);
    }
    children.push_back(child);
  }
  close(go[0]);
  close(go[1]);
  int taken = 0, refused = 0;
  close(done[0]);
  // Every child has tried once the lock exists and the rest are refused:
  // the pipe is closed when the parent has waited long enough for all.
  for (int i = 0; i < 500 && !std::filesystem::exists(lock); ++i) usleep(2000);
  usleep(200000);
  close(done[1]);
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++taken;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1) ++refused;
  }
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(refused, 7);
  std::filesystem::remove(lock);

  // A lock whose editor is gone from this host is taken over.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  WriteText(TemplateLockPath(Retour()), std::to_string(gone) + "\n" + host + "\n0\n");
  EXPECT_FALSE(IsTemplateLocked(Retour()));
  CTemplateDoc third;
  EXPECT_TRUE(third.OnOpenDocument(Retour()));
  EXPECT_EQ(ReadText(lock).substr(0, std::to_string(getpid()).size()), std::to_string(getpid()));
  // One of another host, or without its lines, holds.
  third.OnCloseDocument();
  WriteText(TemplateLockPath(Retour()), std::to_string(gone) + "\nautre-poste\n0\n");
  EXPECT_TRUE(IsTemplateLocked(Retour()));
  WriteText(TemplateLockPath(Retour()), "");
  EXPECT_TRUE(IsTemplateLocked(Retour()));
}

// A system template is read-only without the option bits, with the
// title's two suffixes; with them it can be changed.
TEST_F(TemplateDoc, ASystemTemplateIsReadOnlyUnlessTheOptionsAllowIt) {
  {
    CTemplateDoc document;
    SectionView view;
    document.SetView(&view);
    ASSERT_TRUE(document.OnOpenDocument(Standard()));
    EXPECT_TRUE(document.IsReadOnly());
    EXPECT_TRUE(view.readOnly);
    EXPECT_EQ(ToQString(document.GetTitle()), u"Ticket : Standard - Modèle Système - (Lecture Seule)"_qs);
  }
  SetOptions("0x202");
  CTemplateDoc document;
  ASSERT_TRUE(document.OnOpenDocument(Standard()));
  EXPECT_FALSE(document.IsReadOnly());
  EXPECT_EQ(ToQString(document.GetTitle()), u"Ticket : Standard - Modèle Système"_qs);
}

// A template whose folder cannot be written opens read-only, with a
// message saying so; no other program is started.
TEST_F(TemplateDoc, AFolderThatCannotBeWrittenOpensTheTemplateReadOnly) {
  if (geteuid() == 0) {
    // As root every folder is writable: the open runs in a child of
    // another user.
    chmod(NativePath("").c_str(), 0755);
    chmod(ToNativePath(m_shared).c_str(), 0755);
    const pid_t child = fork();
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
      EAppServices::Register(nullptr);  // no message box in the child: the answer is Cancel
      CTemplateDoc document;
      const bool opened = document.OnOpenDocument(Retour());
      _exit(opened && document.IsReadOnly() && !document.GetLock().IsHeld() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "no other user to run as";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(IsTemplateLocked(Retour()));
    return;
  }
  chmod(ToNativePath(m_shared).c_str(), 0555);
  QString text;
  Answer(QMessageBox::Ok, &text);
  CTemplateDoc document;
  EXPECT_TRUE(document.OnOpenDocument(Retour()));
  chmod(ToNativePath(m_shared).c_str(), 0755);
  EXPECT_TRUE(document.IsReadOnly());
  EXPECT_TRUE(text.contains(u"ne peut pas être écrit"_qs)) << text.toStdString();
}

// --- the dialogs ------------------------------------------------------------------------

TEST_F(TemplateDoc, ThePropertiesDialog) {
  // A system template without option bits: only Cancel.
  {
    CDeviceModele standard;
    ASSERT_TRUE(standard.Open(Standard(), false));
    CPropertiesDlg dialog(standard);
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
  }
  WriteText(CombinePath(m_shared, "Caisse"), "pas un modèle");
  CDeviceModele retour;
  ASSERT_TRUE(retour.Open(Retour(), false));
  const struct {
    const char* typed;
    const char* file;  // "" : refused, the dialog stays open
  } cases[] = {
      {"Caisse", "Caisse.krv"},        // the kind's extension added
      {"Ticket.txt", "Ticket.krv"},    // another one replaced
      {"Jour.KRV", "Jour.KRV"},        // the right one in capitals kept
      {"../../x", ""},                 // stays in the folder: the name made valid
  };
  Chaine current = Retour();
  for (const auto& c : cases) {
    ASSERT_TRUE(retour.Open(current, false));
    CPropertiesDlg dialog(retour);
    dialog.show();
    dialog.GetFileEdit()->setText(QString::fromUtf8(c.typed));
    QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
    if (*c.file == 0) {
      // "../../x" becomes a name of the folder itself.
      ASSERT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
      EXPECT_EQ(dialog.GetNewPath().GetDirectory(), m_shared) << dialog.GetNewPath().GetString();
    } else {
      ASSERT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
      EXPECT_EQ(dialog.GetNewPath(), CombinePath(m_shared, c.file));
      EXPECT_EQ(dialog.GetFileEdit()->text(), QString::fromUtf8(c.file));
    }
    EXPECT_TRUE(std::filesystem::exists(ToNativePath(dialog.GetNewPath())));
    EXPECT_FALSE(std::filesystem::exists(ToNativePath(current)));
    current = dialog.GetNewPath();
  }
  EXPECT_EQ(ReadText(NativePath("partages/Caisse")), "pas un modèle") << "a move replaces no file";

  // A file name another file has: 4006, nothing moved.
  ASSERT_TRUE(retour.Open(current, false));
  WriteText(CombinePath(m_shared, "Pris.krv"), "autre");
  {
    CPropertiesDlg dialog(retour);
    dialog.show();
    dialog.GetFileEdit()->setText(u"Pris"_qs);
    QString text;
    Answer(QMessageBox::Ok, &text);
    QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(text, u"Ce nom de fichier existe déja, veuillez en choisir un autre."_qs);
    EXPECT_EQ(ReadText(NativePath("partages/Pris.krv")), "autre");
    EXPECT_TRUE(std::filesystem::exists(ToNativePath(current)));
  }
  // The template's name alone, even one the family has: no test.
  {
    CPropertiesDlg dialog(retour);
    dialog.show();
    dialog.GetNameEdit()->setText(u"Standard"_qs);
    QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(retour.GetName(), Chaine("Standard"));
  }
  // A new name the family has, with a new file: 4005.
  {
    CPropertiesDlg dialog(retour);
    dialog.show();
    dialog.GetNameEdit()->setText(u"Retour"_qs);
    CDeviceModele other;
    dialog.GetFileEdit()->setText(u"Neuf"_qs);
    WriteText(CombinePath(m_shared, "jour2.krv"), TemplateText("Ticket", "Jour"));
    dialog.GetNameEdit()->setText(u"Jour"_qs);
    QString text;
    Answer(QMessageBox::Ok, &text);
    QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(text, u"Ce nom de modèle existe déja, veuillez en choisir un autre."_qs);
    EXPECT_FALSE(std::filesystem::exists(NativePath("partages/Neuf.krv")));
  }
}

TEST_F(TemplateDoc, TheSaveAsDialog) {
  WriteText(CombinePath(m_shared, "jour.krv"), TemplateText("Ticket", "Jour"));
  CDeviceModele retour;
  ASSERT_TRUE(retour.Open(Retour(), false));
  {
    CSaveAsDlg dialog(retour);
    EXPECT_TRUE(dialog.GetSystemBox()->isHidden()) << "without the option bits";
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled()) << "the current name";
    dialog.GetNameEdit()->setText(u"retour"_qs);
    EXPECT_TRUE(dialog.GetOkButton()->isEnabled()) << "another case is another name";
    dialog.GetNameEdit()->setText(QString());
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
    // A free name: a new file of the user folder.
    dialog.GetNameEdit()->setText(u"Soldes"_qs);
    QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetChosenPath(), CombinePath(m_shared, "Ticket # Soldes.krv"));
    EXPECT_EQ(retour.GetName(), Chaine("Soldes"));
  }
  // A name of the family: No keeps the dialog open, Yes takes that
  // template's file whatever the system box says.
  SetOptions("0x101");
  ASSERT_TRUE(retour.Open(Retour(), false));
  CSaveAsDlg dialog(retour);
  dialog.show();
  EXPECT_FALSE(dialog.GetSystemBox()->isHidden());
  dialog.GetNameEdit()->setText(u"Jour"_qs);
  dialog.GetSystemBox()->setChecked(true);
  QString text;
  Answer(QMessageBox::No, &text);
  QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
  EXPECT_EQ(text, u"Le modèle Jour existe déja. Voulez-vous le remplacer?"_qs);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(retour.GetName(), Chaine("Retour"));
  Answer(QMessageBox::Yes);
  QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.GetChosenPath(), CombinePath(m_shared, "jour.krv"));
}

// Opened by the document template, a system template offers its save
// under another name; No leaves it read-only.
TEST_F(TemplateDoc, ASystemTemplateOpenedOffersItsCopy) {
  CPMDocTemplate documents;
  QString text;
  Answer(QMessageBox::No, &text);
  CTemplateDoc* document = documents.OpenDocumentFile(Standard(), false);
  ASSERT_TRUE(document);
  EXPECT_TRUE(text.startsWith(u"Le modèle que vous venez d'ouvrir est un modèle système"_qs)) << text.toStdString();
  EXPECT_TRUE(document->IsReadOnly());
  // Yes: the copy under a new name is the user's, and writable.
  document->OnCloseDocument();
  Answer(QMessageBox::Yes);
  OnModal([](QWidget* modal) {
    auto* dialog = dynamic_cast<CSaveAsDlg*>(modal);
    ASSERT_TRUE(dialog);
    dialog->GetNameEdit()->setText(u"Ma copie"_qs);
    QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
  });
  document = documents.OpenDocumentFile(Standard(), false);
  ASSERT_TRUE(document);
  EXPECT_EQ(document->GetPathName(), CombinePath(m_shared, "Ticket # Ma copie.krv"));
  EXPECT_FALSE(document->IsReadOnly());
  EXPECT_FALSE(IsTemplateLocked(Standard()));
  EXPECT_TRUE(IsTemplateLocked(document->GetPathName()));
}

}  // namespace template_doc_test
