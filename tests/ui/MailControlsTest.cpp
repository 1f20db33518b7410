// The controls of the mail dialogs: the sizes the attachment list shows,
// what it opens, and the recipients the address-book button keeps.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "data/EAppServices.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/controls/CAttachementsCtrl.h"

namespace {

class FakeBook : public EAddressBook {
 public:
  std::vector<ERecipient> entries;
  bool answer = true;
  std::vector<ERecipient> pick;
  mutable int asked = 0;
  std::vector<ERecipient> GetEntries() const override { return entries; }
  bool FindRecipient(const Chaine& name, ERecipient& found) const override {
    for (const ERecipient& e : entries)
      if (e.name == name) return found = e, true;
    return false;
  }
  bool SelectRecipients(QWidget*, std::vector<ERecipient>& chosen) const override {
    ++asked;
    if (answer) chosen = pick;
    return answer;
  }
};

class MailControls : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(mkdtemp(m_root.data()));
  }
  void TearDown() override { std::filesystem::remove_all(m_root); }
  std::string File(const char* name, std::uintmax_t size, int mode = 0644) {
    const std::string path = m_root + "/" + name;
    std::ofstream(path).close();
    std::filesystem::resize_file(path, size);
    chmod(path.c_str(), mode);
    return path;
  }
  std::string m_root = "/tmp/mail-controls-XXXXXX";
};

}  // namespace

TEST_F(MailControls, SizeTexts) {
  const struct {
    int64_t size;
    const char* text;
  } cases[] = {{0, "0 o"},           {1023, "1023 o"},          {1024, "1 Ko"},       {1048575, "1023 Ko"},
               {1048576, "1 Mo"},    {1073741823, "1023 Mo"},   {1073741824, ""},     {5368709120, ""}};
  for (const auto& c : cases) EXPECT_STREQ(AttachmentSizeText(c.size), c.text) << c.size;

  CAttachementsCtrl list;
  list.AddFile(Chaine(File("grand.bin", 1073741824).c_str()));
  list.AddFile(Chaine((m_root + "/absent.pdf").c_str()));  // not listed
  list.SetFiles({Chaine(File("devis.pdf", 1024).c_str()), Chaine((m_root + "/devis.pdf").c_str())});
  ASSERT_EQ(list.count(), 3);  // appended, the same file twice
  EXPECT_EQ(list.item(0)->text(), QStringLiteral("grand.bin ()"));
  EXPECT_EQ(list.item(1)->text(), QStringLiteral("devis.pdf (1 Ko)"));
  EXPECT_EQ(list.GetFiles().size(), 3u);
  list.item(0)->setSelected(true);
  list.item(2)->setSelected(true);
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(&list, &del);
  ASSERT_EQ(list.count(), 1);
  EXPECT_STREQ(list.GetFiles()[0], (m_root + "/devis.pdf").c_str());
}

// Only a plain file that is no program is opened, and only once the user
// saw its path and said yes; programs are refused without a question.
TEST_F(MailControls, OpensOnlyPlainFilesAfterShowingThem) {
  CAttachementsCtrl list;
  list.AddFile(Chaine(File("script.sh", 10, 0755).c_str()));
  list.AddFile(Chaine(File("lanceur.desktop", 10).c_str()));
  list.AddFile(Chaine(File("facture.pdf", 10).c_str()));
  ASSERT_EQ(list.count(), 3);
  EMessageRecorder messages;
  messages.QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(list.OpenItem(0));
  EXPECT_FALSE(list.OpenItem(1));
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_FALSE(list.OpenItem(2));  // the user said no
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(messages.Messages()[0].content.Find((m_root + "/facture.pdf").c_str()), -1);
  std::filesystem::remove(m_root + "/facture.pdf");
  EXPECT_FALSE(list.OpenItem(2));  // gone since it was listed
  EXPECT_EQ(messages.Messages().size(), 1u);
  EXPECT_FALSE(list.OpenItem(7));
}

TEST_F(MailControls, Recipients) {
  FakeBook book;
  book.entries = {{"Martin", "martin@exemple.fr"}, {"Durand", "durand@exemple.fr"}};
  CButtonAdrBook button;
  button.SetAddressBook(&book);
  // two alike: the second under its address; a name with ";" looked up by
  // pieces; an empty name dropped
  button.SetRecipients({{"Dupont", "a@exemple.fr"}, {"Dupont", "b@exemple.fr"}, {"Martin;Inconnu", "x@y"},
                        {"", "vide@exemple.fr"}});
  const std::vector<ERecipient> kept = button.GetRecipients();
  const std::vector<ERecipient> expected = {{"Dupont", "a@exemple.fr"},
                                            {"Inconnu", ""},
                                            {"Martin", "martin@exemple.fr"},
                                            {"b@exemple.fr", "b@exemple.fr"}};
  ASSERT_EQ(kept.size(), expected.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_STREQ(kept[i].name, i == 3 ? "Dupont" : expected[i].name.GetString());
    EXPECT_STREQ(kept[i].address, expected[i].address);
  }

  int told = 0;
  QObject::connect(&button, &CButtonAdrBook::Chosen, [&told] { ++told; });
  book.answer = false;
  button.click();  // cancelled: nothing changes, nobody is told
  EXPECT_EQ(book.asked, 1);
  EXPECT_EQ(told, 0);
  EXPECT_EQ(button.GetRecipients().size(), 4u);
  book.answer = true;
  book.pick = {book.entries[1]};
  button.click();
  EXPECT_EQ(told, 1);
  ASSERT_EQ(button.GetRecipients().size(), 1u);
  EXPECT_STREQ(button.GetRecipients()[0].address, "durand@exemple.fr");
}
