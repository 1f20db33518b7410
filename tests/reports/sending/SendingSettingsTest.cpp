// The e-mail settings kept per document kind or reminder date.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <fstream>

#include "framework/quenti/EIniFile.h"
#include "reports/sending/SendingSettings.h"

namespace {

class SendingSettingsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    setenv("TRALON_SETTINGS_ROOT", m_dir.path().toUtf8().constData(), 1);
  }
  void TearDown() override { unsetenv("TRALON_SETTINGS_ROOT"); }
  std::string File(const char* name, const char* text) {
    const std::string path = m_dir.filePath(QString::fromUtf8(name)).toStdString();
    std::ofstream(path) << text;
    return path;
  }
  QTemporaryDir m_dir;
};

}  // namespace

TEST_F(SendingSettingsFixture, ReminderDatesUseOneFileEach) {
  const Chaine first = sending::SettingsPath(sending::ReminderCaption(EDate(2026, 12, 31)));
  const Chaine second = sending::SettingsPath(sending::ReminderCaption(EDate(2027, 1, 1)));
  EXPECT_NE(first, second);
  // The date's slashes never make a folder of the name.
  const QFileInfo file(QString::fromUtf8(first.GetString()));
  EXPECT_EQ(file.absolutePath(), m_dir.path());
  EXPECT_TRUE(file.fileName().startsWith(QStringLiteral("Relance au ")));
  EXPECT_FALSE(file.fileName().contains(QLatin1Char('/')));
  sending::MailSettings settings;
  settings.subject = "Votre relance";
  ASSERT_TRUE(sending::WriteSettings(first, "Relance au 31/12/2026", settings));
  sending::MailSettings read;
  EXPECT_TRUE(sending::ReadSettings(second, "Relance au 01/01/2027", read));
  EXPECT_EQ(read.subject, Chaine("Relance au 01/01/2027"));
  EXPECT_TRUE(sending::ReadSettings(first, "Relance au 31/12/2026", read));
  EXPECT_EQ(read.subject, Chaine("Votre relance"));
}

TEST_F(SendingSettingsFixture, DefaultTextsAreNotWrittenAndFilesOnlyWhileResent) {
  const Chaine path = sending::SettingsPath("Facture");
  const std::string kept = File("kept.txt", "x");
  sending::MailSettings settings;
  settings.subject = "Facture N° F1";  // the caption: not written
  settings.message = "Bonjour";
  settings.files = {Chaine(kept.c_str())};
  settings.resendFiles = false;
  ASSERT_TRUE(sending::WriteSettings(path, "Facture N° F1", settings));
  EIniFile ini(path);
  EXPECT_FALSE(ini.FindSectionDesc("Envoi")->Exist("Subject"));
  EXPECT_EQ(ini.GetString("Envoi", "Message"), Chaine("Bonjour"));
  EXPECT_FALSE(ini.FindSectionDesc("Envoi")->Exist("Fichiers"));
  // The next document of the kind gets its own caption.
  sending::MailSettings read;
  sending::ReadSettings(path, "Facture N° F2", read);
  EXPECT_EQ(read.subject, Chaine("Facture N° F2"));
  EXPECT_TRUE(read.files.empty());

  settings.resendFiles = true;
  settings.files.push_back(Chaine(m_dir.path().toUtf8().constData()));  // a folder is never kept
  ASSERT_TRUE(sending::WriteSettings(path, "Facture N° F1", settings));
  sending::ReadSettings(path, "Facture N° F2", read);
  EXPECT_EQ(read.files, (std::vector<Chaine>{Chaine(kept.c_str())}));
  // Unchecked again: the files written before are not read.
  EIniFile edit;
  ASSERT_TRUE(edit.Open(path, false));
  edit.Section("Envoi").SetValue("ReEnvoyerFichiers", "0");
  ASSERT_TRUE(edit.Close());
  sending::ReadSettings(path, "Facture N° F2", read);
  EXPECT_TRUE(read.files.empty());
}

TEST_F(SendingSettingsFixture, FormatsOutsideWhatTheEngineWritesReadAsPdf) {
  for (const char* format : {"0", "2", "3", "7", "-1", "abc"}) {
    const std::string path = File("f.ini", (std::string("[Envoi]\nFormat=") + format + "\n").c_str());
    sending::MailSettings read;
    EXPECT_TRUE(sending::ReadSettings(Chaine(path.c_str()), "x", read));
    EXPECT_EQ(read.format, sending::kFormatPdf) << format;
  }
  // A file that cannot be read leaves the defaults and is not written.
  sending::MailSettings read;
  EXPECT_FALSE(sending::ReadSettings(Chaine(m_dir.path().toUtf8().constData()), "x", read));
  EXPECT_EQ(read.subject, Chaine("x"));
  EXPECT_FALSE(sending::WriteSettings(Chaine(m_dir.path().toUtf8().constData()), "x", read));
}
