// The standard letters: where their templates live and how names become
// paths, the letter page's tree and commands, and the merge of a template
// with customers into letter files that only the user reads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/NativePath.h"
#include "business/catalogue/RecordBytes.h"
#include "business/parties/CHistAction.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/palvik/PrivateOutputFolder.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "framework/wistral/ELogin2.h"
#include "framework/wistral/EWistral.h"
#include "management/letters/CLettreTypeDlg.h"
#include "management/letters/CLettreVariablesDlg.h"
#include "management/letters/LetterFolders.h"
#include "management/letters/LetterShell.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/reports/ReportBench.h"

namespace letters_test {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
void WriteAll(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}
// What a message said: its instruction, or its content when it had only
// that (the message function then shows the instruction as the content).
Chaine Said(const ERecordedMessage& message) {
  return message.instruction.IsEmpty() ? message.content : message.instruction;
}
int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

const char* kTemplate =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Madame, Monsieur $\\{Client.Nom\\}, "
    "$\\{Client.AdresseFacturation\\} / $\\{Client.AdresseLivraison\\} par $\\{Systeme.Utilisateur\\}\\par}";

class Letters : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DialogTest::SetUp());
    m_root = FromQString(m_dir.path());
    SpecialZelkPath::Set(8, m_root + "/docs");
    SpecialZelkPath::Set(7, m_root + "/systeme");
    SpecialZelkPath::AddRule("UserDocuments", 8, "Documents");
    SpecialZelkPath::AddRule("DocumentsSysteme", 7, "Documents");
    m_system = ToNativePath(m_root) + "/systeme/Documents/Lettres";
    m_user = ToNativePath(m_root) + "/docs/Documents/Lettres";
    WriteAll(m_system + "/Client.rtf", kTemplate);
    WriteAll(m_system + "/Client/Bienvenue.rtf", kTemplate);
    m_shell = LetterShell::Get();
    LetterShell::Get().open = [this](const Chaine& path) {
      m_opened.push_back(ToNativePath(path));
      m_contents.push_back(ReadAll(ToNativePath(path)));
      return 42;
    };
    LetterShell::Get().print = [this](const Chaine& path, Chaine&) {
      m_printed.push_back(ToNativePath(path));
      m_contents.push_back(ReadAll(ToNativePath(path)));
      return true;
    };
  }
  void TearDown() override {
    LetterShell::Get() = m_shell;
    SpecialZelkPath::Reset();
    EWistral::ResetCurrentUser();
  }

  // The letter dialog on the customers at `positions`, its page shown.
  std::unique_ptr<CDlgLettreType> Dialog(const std::vector<int32_t>& positions) {
    auto dialog = std::make_unique<CDlgLettreType>(CLettreTypeDlg::kTableClients);
    dialog->GetLetterPage()->SetSelection(CLettreTypeDlg::kTableClients, &positions);
    dialog->OnInitDialog();
    Show(*dialog);
    return dialog;
  }
  static bool Select(CLettreTypeDlg& page, const QString& name, const QString& binder = QString()) {
    QTreeWidget* tree = page.GetTree();
    for (QTreeWidgetItem* item : tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive))
      if ((item->parent() ? item->parent()->text(0) : QString()) == binder) {
        tree->setCurrentItem(item);
        return true;
      }
    return false;
  }

  Chaine m_root;
  std::string m_system, m_user;
  LetterShell m_shell;
  std::vector<std::string> m_opened, m_printed, m_contents;
};

TEST_F(Letters, TheFirstUseCopiesTheSystemLettersAndALaterUseLeavesTheFolderAlone) {
  ASSERT_FALSE(letters::LettersRoot().IsEmpty());
  EXPECT_EQ(ReadAll(m_user + "/Client.rtf"), kTemplate);
  EXPECT_TRUE(fs::exists(m_user + "/Client/Bienvenue.rtf"));

  // An existing folder, even empty, is the user's: nothing is copied.
  fs::remove_all(m_user);
  fs::create_directories(m_user);
  ASSERT_FALSE(letters::LettersRoot().IsEmpty());
  EXPECT_TRUE(fs::is_empty(m_user));
}

TEST_F(Letters, TheTreeListsBindersTheirTemplatesAndEveryFileOfTheFolder) {
  letters::LettersRoot();
  WriteAll(m_user + "/Client/notes.txt", "pense-bête");
  WriteAll(m_user + "/Client/Clients VIP/Relance.RTF", kTemplate);
  WriteAll(m_user + "/Client/Clients VIP/lisez-moi.txt", "");
  auto dialog = Dialog({});
  CLettreTypeDlg& page = *dialog->GetLetterPage();
  QTreeWidget* tree = page.GetTree();
  QStringList roots;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) roots << tree->topLevelItem(i)->text(0);
  roots.sort();
  EXPECT_EQ(roots, (QStringList{u"Bienvenue"_qs, u"Clients VIP"_qs, u"notes"_qs}));
  QTreeWidgetItem* vip = tree->findItems(u"Clients VIP"_qs, Qt::MatchExactly).value(0);
  ASSERT_TRUE(vip);
  ASSERT_EQ(vip->childCount(), 1);
  EXPECT_EQ(vip->child(0)->text(0), u"Relance"_qs);

  // "Editer" and "Modifier" follow the selection: a template, not a binder.
  tree->setCurrentItem(vip);
  EXPECT_FALSE(page.GetButton(CLettreTypeDlg::IDC_MODIFIER)->isEnabled());
  EXPECT_FALSE(dialog->GetPreviewButton()->isEnabled());
  ASSERT_TRUE(Select(page, u"notes"_qs));
  EXPECT_TRUE(page.GetButton(CLettreTypeDlg::IDC_MODIFIER)->isEnabled());
  EXPECT_TRUE(dialog->GetPreviewButton()->isEnabled());
  // The "notes" template is "notes.rtf", which is not there: an empty letter.
  EXPECT_EQ(ToNativePath(page.BuildTemplatePath("notes", Chaine())), m_user + "/Client/notes.rtf");
}

TEST_F(Letters, NamesThatWouldLeaveTheLettersFolderAreRefused) {
  const Chaine folder = letters::LettersFolder("Client");
  struct Case {
    const char* name;
    letters::Made made;
  } cases[] = {{"../x", letters::Made::kRefused}, {"a/b", letters::Made::kRefused},
               {"a\\b", letters::Made::kRefused}, {"..", letters::Made::kRefused},
               {"tab\tname", letters::Made::kRefused}, {"Clients VIP", letters::Made::kMade},
               {"Clients VIP", letters::Made::kExists}};
  for (const Case& c : cases) EXPECT_EQ(letters::MakeBinder(folder, c.name), c.made) << c.name;
  EXPECT_FALSE(fs::exists(m_user + "/x"));
  EXPECT_FALSE(fs::exists(m_user + "/Client/a"));
  EXPECT_TRUE(letters::TemplatePath(folder, "Relance", "../..").IsEmpty());
  EXPECT_TRUE(letters::TemplatePath(folder, "../Relance", "").IsEmpty());

  // Through the dialog: the message names the field and the dialog stays.
  EMessageRecorder messages;
  for (const char* name : {"../x", "Clients VIP"}) {
    CNouveauClasseurDlg binder(folder, nullptr);
    binder.GetEdit()->setText(ToQString(Chaine(name)));
    bool accepted = false;
    QObject::connect(&binder, &QDialog::accepted, [&] { accepted = true; });
    binder.accept();
    EXPECT_FALSE(accepted) << name;
  }
  ASSERT_EQ(messages.Messages().size(), 2u);
  for (const ERecordedMessage& message : messages.Messages())
    EXPECT_EQ(Said(message), FromQString(u"Un élément dans la liste porte déjà ce nom.\nVeuillez saisir un autre nom."_qs));
  EXPECT_NE(messages.Messages()[0].content.Find(FromQString(u"Intitulé du classeur"_qs)), -1);
  EXPECT_FALSE(fs::exists(m_user + "/x"));
}

TEST_F(Letters, ANewTemplateInABinderIsACopyOfTheDefaultOpenedForEditing) {
  letters::LettersRoot();
  fs::create_directories(m_user + "/Client/Clients VIP");
  auto dialog = Dialog({});
  CLettreTypeDlg& page = *dialog->GetLetterPage();
  ASSERT_TRUE(Select(page, u"Clients VIP"_qs));
  EXPECT_TRUE(OnModalOf([&] { page.OnCreer(); },
                        [](QWidget* modal) {
                          auto* create = dynamic_cast<CNouvelleLettreTypeDlg*>(modal);
                          ASSERT_TRUE(create);
                          // The binder of the selected item is proposed.
                          EXPECT_EQ(create->GetCombo()->currentText(), u"Clients VIP"_qs);
                          create->GetEdit()->setText(u"Relance"_qs);
                          create->accept();
                        }));
  const std::string made = m_user + "/Client/Clients VIP/Relance.rtf";
  EXPECT_EQ(ReadAll(made), kTemplate);
  ASSERT_EQ(m_opened.size(), 1u);
  EXPECT_EQ(m_opened[0], made);
  // With the field picker, which offers the customer's fields.
  CLettreVariablesDlg* picker = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* found = dynamic_cast<CLettreVariablesDlg*>(top)) picker = found;
  ASSERT_TRUE(picker);
  picker->Filter(u"AdresseFact"_qs);
  QTreeWidgetItem* field = nullptr;
  for (QTreeWidgetItem* item :
       picker->GetTree()->findItems(u"${Client.AdresseFacturation}"_qs, Qt::MatchExactly | Qt::MatchRecursive))
    if (!item->isHidden() && item->parent() && item->parent()->text(0) == u"Client"_qs) field = item;
  ASSERT_TRUE(field);
  picker->GetTree()->setCurrentItem(field);
  EXPECT_TRUE(picker->CopySelected());
  EXPECT_EQ(QApplication::clipboard()->text(), u"${Client.AdresseFacturation}"_qs);
  picker->close();

  // A template of that name exists: refused, the file kept.
  WriteAll(made, "mine");
  m_opened.clear();
  EMessageRecorder messages;
  EXPECT_TRUE(OnModalOf([&] { page.OnCreer(); },
                        [](QWidget* modal) {
                          auto* create = dynamic_cast<CNouvelleLettreTypeDlg*>(modal);
                          ASSERT_TRUE(create);
                          create->GetEdit()->setText(u"Relance"_qs);
                          create->accept();
                          EXPECT_TRUE(create->isVisible());
                          create->reject();
                        }));
  EXPECT_EQ(ReadAll(made), "mine");
  EXPECT_TRUE(m_opened.empty());
  ASSERT_EQ(messages.Messages().size(), 1u);
}

TEST_F(Letters, DocumentModeMergesEachSelectedCustomerIntoOnePrivateFile) {
  letters::LettersRoot();
  WriteAll(m_user + "/Client/Clients VIP/Relance.rtf", kTemplate);
  // The binder's template differs from the root's of the same name.
  WriteAll(m_user + "/Client/Relance.rtf", "{\\rtf1 racine\\par}");
  const long dupont = m_dossier.Customer("C001", "Dupont", {{"AdresseFacturation", "1 rue A"}});
  const long durand = m_dossier.Customer("C002", "Durand");
  EWistral::SetCurrentUser("MCURIE", {});
  auto dialog = Dialog({static_cast<int32_t>(dupont), static_cast<int32_t>(durand)});
  CLettreTypeDlg& page = *dialog->GetLetterPage();
  ASSERT_TRUE(Select(page, u"Relance"_qs, u"Clients VIP"_qs));
  dialog->OnOutputCommand(CDlgLettreType::ID_IMPRIMER);

  ASSERT_EQ(m_printed.size(), 1u);
  EXPECT_TRUE(m_opened.empty());
  const std::string& letter = m_contents[0];
  EXPECT_EQ(CountOf(letter, "Madame, Monsieur Dupont, 1 rue A"), 1) << letter;
  EXPECT_EQ(CountOf(letter, "Madame, Monsieur Durand"), 1);
  EXPECT_EQ(CountOf(letter, "\\page"), 1);
  EXPECT_EQ(CountOf(letter, "racine"), 0);
  EXPECT_EQ(CountOf(letter, "par MCURIE"), 2);
  // Only the user reads it, in the program's private folder.
  EXPECT_TRUE(PrivateOutputFolder::Contains(FromNativePath(m_printed[0])));
  struct stat info {};
  ASSERT_EQ(stat(m_printed[0].c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 077, 0u);
  ASSERT_EQ(stat(fs::path(m_printed[0]).parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 077, 0u);
}

TEST_F(Letters, NoCustomerFoundShowsItsMessageAndOpensNothing) {
  letters::LettersRoot();
  const long gone = m_dossier.Customer("C009", "Parti");
  EDataTable customers(CLettreTypeDlg::kTableClients, nullptr);
  ASSERT_GE(customers.RePos(gone), 0);
  ASSERT_TRUE(customers.DeleteOne(gone));
  EMessageRecorder messages;
  auto dialog = Dialog({static_cast<int32_t>(gone)});
  ASSERT_TRUE(Select(*dialog->GetLetterPage(), u"Bienvenue"_qs));
  dialog->OnOutputCommand(CDlgLettreType::ID_EDITER);
  EXPECT_TRUE(m_opened.empty());
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(Said(messages.Messages()[0]), FromQString(u"Aucune fiche tiers trouvée !"_qs));
  EXPECT_EQ(messages.Messages()[0].icon, EAppServices::kTaskIconInformation);
}

TEST_F(Letters, AddressOverridesOfASingleCustomerAreMergedInPlaceOfItsOwn) {
  letters::LettersRoot();
  const long dupont =
      m_dossier.Customer("C001", "Dupont", {{"AdresseFacturation", "1 rue A"}, {"AdresseLivraison", "2 rue B"}});
  std::vector<uint8_t> billing(CLettreTypeDlg::kAddressBlock, 0), delivery(CLettreTypeDlg::kAddressBlock, 0);
  std::strcpy(reinterpret_cast<char*>(billing.data()), "9 quai Facture");
  std::strcpy(reinterpret_cast<char*>(delivery.data()), "8 place Livre");
  auto dialog = Dialog({static_cast<int32_t>(dupont)});
  dialog->GetLetterPage()->SetAddressOverrides(billing.data(), delivery.data());
  ASSERT_TRUE(Select(*dialog->GetLetterPage(), u"Bienvenue"_qs));
  dialog->OnOutputCommand(CDlgLettreType::ID_EDITER);
  ASSERT_EQ(m_contents.size(), 1u);
  EXPECT_NE(m_contents[0].find("9 quai Facture / 8 place Livre"), std::string::npos) << m_contents[0];
  EXPECT_EQ(m_contents[0].find("1 rue A"), std::string::npos);
}

TEST_F(Letters, RecordedActionsGiveEachRelationCustomerItsOwnStoredLetter) {
  letters::LettersRoot();
  const long suivi1 = m_dossier.Customer("C001", "Dupont", {{"RelationClient", 1}});
  const long libre = m_dossier.Customer("C002", "Durand");
  const long suivi2 = m_dossier.Customer("C/03", "Martin", {{"RelationClient", 1}});
  const std::vector<int32_t> all{static_cast<int32_t>(suivi1), static_cast<int32_t>(libre), static_cast<int32_t>(suivi2)};
  // Without the customer-relations right nothing is recorded.
  EWistral::SetCurrentUser("VENDEUR", {});
  {
    auto refused = Dialog(all);
    refused->GetLetterPage()->SetRecordActions(true);
    ASSERT_TRUE(Select(*refused->GetLetterPage(), u"Bienvenue"_qs));
    refused->OnOutputCommand(CDlgLettreType::ID_EDITER);
    CHistAction none;
    EXPECT_LT(none.GetFirst(0), 0);
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(CountOf(m_contents[0], "Madame, Monsieur"), 3);
    m_opened.clear();
    m_contents.clear();
  }
  EWistral::SetCurrentUser("RELATIONS", {CLettreTypeDlg::kRightRelations});
  auto dialog = Dialog(all);
  dialog->GetLetterPage()->SetRecordActions(true);
  ASSERT_TRUE(Select(*dialog->GetLetterPage(), u"Bienvenue"_qs));
  dialog->OnOutputCommand(CDlgLettreType::ID_EDITER);

  // Each relation customer's letter is stored by its action and opened
  // from there; the other customer's goes into the shared file.
  CHistAction history;
  std::vector<std::string> stored;
  for (long p = history.GetFirst(0); p >= 0; p = history.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(history.GetBuffer());
    EXPECT_EQ(RecordGet<uint16_t>(r, CHistAction::kTypeAction), CLettreTypeDlg::kActionLettre);
    stored.push_back(reinterpret_cast<const char*>(r + CHistAction::kFichier));
  }
  ASSERT_EQ(stored.size(), 2u);
  ASSERT_EQ(m_opened.size(), 3u);
  int own = 0;
  for (size_t i = 0; i < m_opened.size(); ++i) {
    const bool isStored = std::find(stored.begin(), stored.end(), m_opened[i]) != stored.end();
    own += isStored ? 1 : 0;
    if (isStored) {
      EXPECT_EQ(CountOf(m_contents[i], "Madame, Monsieur"), 1) << m_opened[i];
    }
  }
  EXPECT_EQ(own, 2);
  // The customer code with a "/" is made a valid file name: the "/" goes.
  EXPECT_EQ(std::count_if(stored.begin(), stored.end(), [](const std::string& s) { return s.find(" C03 ") != std::string::npos; }), 1) << stored[0] << " " << stored[1];
}

TEST_F(Letters, PrintingWithoutTheOfficeSuiteSaysWhichProgramIsMissing) {
  QTemporaryDir empty;
  ScopedEnv path("PATH", empty.path().toUtf8());
  Chaine failure;
  EXPECT_FALSE(LetterShell::Desktop().print("/nonexistent/lettre.rtf", failure));
  EXPECT_NE(failure.Find("soffice"), -1) << failure.GetString();
}

TEST(LetterBirthdays, PeriodsWithinAYearAcrossTwoAndWhole) {
  struct Case {
    EDate start, end;
    int day, month;
    bool in;
  } cases[] = {
      {EDate(2026, 12, 15), EDate(2027, 1, 15), 3, 1, true},
      {EDate(2026, 12, 15), EDate(2027, 1, 15), 20, 12, true},
      {EDate(2026, 12, 15), EDate(2027, 1, 15), 16, 1, false},
      {EDate(2026, 12, 15), EDate(2027, 1, 15), 14, 12, false},
      {EDate(2026, 3, 1), EDate(2026, 6, 30), 30, 6, true},
      {EDate(2026, 3, 1), EDate(2026, 6, 30), 1, 7, false},
      {EDate(2026, 3, 1), EDate(2026, 6, 30), 1, 3, true},
      {EDate(2026, 3, 1), EDate(2027, 3, 1), 15, 9, true},   // a whole year
      {EDate(2026, 3, 1), EDate(2028, 1, 1), 15, 2, true},
      {EDate(2026, 3, 1), EDate(2026, 6, 30), 0, 4, false},  // no birthday
      {EDate(2026, 6, 30), EDate(2026, 3, 1), 1, 4, false},  // end before start
  };
  for (const Case& c : cases)
    EXPECT_EQ(CLettreTypeDlg::BirthdayInPeriod(c.day, c.month, c.start, c.end), c.in)
        << c.day << "/" << c.month << " in " << c.start.GetDay() << "/" << c.start.GetMonth() << "-"
        << c.end.GetDay() << "/" << c.end.GetMonth() << "/" << c.end.GetYear();
}

}  // namespace letters_test
