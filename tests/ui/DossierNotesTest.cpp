// The dossier notes file, the customer-manager launcher and the handheld
// settings.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "data/EAppServices.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/CNotesDlg.h"

namespace {

class DossierNotes : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(mkdtemp(m_root.data()));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
  }
  void TearDown() override {
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }
  std::string Path() const { return m_root + "/Notes.nts"; }
  std::string Bytes() const {
    std::ifstream in(Path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& bytes) { std::ofstream(Path(), std::ios::binary) << bytes; }
  // Opens the dialog on the folder, sets the text and the box, and OKs.
  void SaveNotes(const QString& text, bool doNotShow) {
    CNotesDlg dialog(nullptr, Chaine(m_root.c_str()));
    dialog.show();
    dialog.findChild<QPlainTextEdit*>(QStringLiteral("ctl26827"))->setPlainText(text);
    dialog.findChild<QCheckBox*>(QStringLiteral("ctl25904"))->setChecked(doNotShow);
    dialog.accept();
  }
  std::string m_root = "/tmp/notes-test-XXXXXX";
  std::unique_ptr<ScopedEnv> m_settings;
};

}  // namespace

TEST_F(DossierNotes, FileBytes) {
  SaveNotes(QString(), true);
  EXPECT_EQ(Bytes(), std::string("\x01\x20\x01\x00\x00\x00", 6));
  EXPECT_STREQ(CNotesDlg(nullptr, Chaine(m_root.c_str())).GetNotes().text, " ");

  SaveNotes(QString(255, QLatin1Char('a')), false);
  EXPECT_EQ(Bytes(), std::string("\xFF\xFF\x00", 3) + std::string(255, 'a') + std::string(4, '\0'));
  SaveNotes(QString(254, QLatin1Char('b')), false);
  EXPECT_EQ(Bytes(), std::string("\xFE", 1) + std::string(254, 'b') + std::string(4, '\0'));
  const CNotesDlg read(nullptr, Chaine(m_root.c_str()));
  EXPECT_EQ(read.GetNotes().text.GetLength(), 254);
  EXPECT_FALSE(read.GetNotes().doNotShow);
}

TEST_F(DossierNotes, ReadingBadAndWideFiles) {
  {
    const CNotesDlg none(nullptr, Chaine(m_root.c_str()));  // no file: the defaults
    EXPECT_TRUE(none.GetNotes().text.IsEmpty());
    EXPECT_TRUE(none.GetNotes().doNotShow);
  }
  // 16-bit characters: 0xFF, 0xFFFE, the length, then "é!"
  Write(std::string("\xFF\xFE\xFF\x02\xE9\x00\x21\x00\x00\x00\x00\x00", 12));
  {
    const CNotesDlg wide(nullptr, Chaine(m_root.c_str()));
    EXPECT_STREQ(wide.GetNotes().text, "\xE9!");
    EXPECT_FALSE(wide.GetNotes().doNotShow);
  }
  // truncated in the text, then in the flag: empty text, box ticked
  for (const std::string& bytes : {std::string("\x05\x61\x62", 3), std::string("\x01\x61\x00\x00", 4),
                                   std::string("\xFF\xFF\xFF\xFF\x00\x00\x10", 7)}) {
    Write(bytes);
    const CNotesDlg bad(nullptr, Chaine(m_root.c_str()));
    EXPECT_TRUE(bad.GetNotes().text.IsEmpty());
    EXPECT_TRUE(bad.GetNotes().doNotShow);
  }
}

// Cancel writes nothing; a failed write leaves the previous notes whole,
// is said, and keeps the dialog open with the text typed.
TEST_F(DossierNotes, CancelAndFailedWrite) {
  SaveNotes(QStringLiteral("garder"), false);
  const std::string before = Bytes();
  {
    CNotesDlg dialog(nullptr, Chaine(m_root.c_str()));
    dialog.show();
    dialog.findChild<QPlainTextEdit*>(QStringLiteral("ctl26827"))->setPlainText(QStringLiteral("non"));
    dialog.reject();
  }
  EXPECT_EQ(Bytes(), before);
  if (geteuid() != 0) {
    EMessageRecorder messages;
    std::filesystem::permissions(m_root, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    CNotesDlg dialog(nullptr, Chaine(m_root.c_str()));
    dialog.show();
    auto* text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("ctl26827"));
    text->setPlainText(QStringLiteral("pas perdu"));
    dialog.accept();
    std::filesystem::permissions(m_root, std::filesystem::perms::owner_all);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(text->toPlainText(), QStringLiteral("pas perdu"));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.Messages()[0].content.Find(Path().c_str()), -1);
    dialog.accept();  // the folder writable again: saved and closed
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Bytes(), std::string("\x09pas perdu\x00\x00\x00\x00", 14));
  }
}

TEST_F(DossierNotes, LauncherAndHandheld) {
  CMSFiltersDlg launcher;
  launcher.show();
  auto* button = launcher.findChild<QPushButton*>(QStringLiteral("ctl25914"));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isEnabled());

  EXPECT_FALSE(CHandheldSettings().installed);
  ERegKey key(CHandheldSettings::kKey, EREG_ROOT_PROGRAM_MACHINE);
  ASSERT_TRUE(key["Version"].Set(Chaine("1")));
  CHandheldSettings installed;
  EXPECT_TRUE(installed.installed);
  EXPECT_FALSE(installed.gprsMode);
  ASSERT_TRUE(key["Mode GPRS"].Set(1u));
  EXPECT_TRUE(CHandheldSettings().gprsMode);
  // the program's user settings are another root
  ERegKey user(CHandheldSettings::kKey, EREG_ROOT_PROGRAM);
  ASSERT_TRUE(key["Mode GPRS"].Delete() && key["Version"].Delete());
  ASSERT_TRUE(user["Version"].Set(Chaine("1")));
  EXPECT_FALSE(CHandheldSettings().installed);
}
