// The driver file editor and the command editor, offscreen: what OK writes,
// which files are made, kept or removed, and what is refused.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/NativePath.h"
#include "data/EAppServices.h"
#include "device/CCOMDriver.h"
#include "device/DeviceResources.h"
#include "device/config/CDeviceCommandEditDlg.h"
#include "device/config/CDevicePropertiesDlg.h"
#include "device/config/CDevicesConfiguration.h"
#include "device/config/CListCtrlCommands.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EIniFile.h"
#include "framework/wistral/EWistral.h"
#include "tests/trace/TraceTestSupport.h"

namespace DriverEditTest {

namespace fs = std::filesystem;

constexpr int64_t kSerialPrinter = 0x4000000000800000LL;

const char* const kDriver =
    "[GENERAL]\r\nNAME=Epsilon TM\r\nTYPE=4611686018435776512\r\nVERSION=2\r\nHEXADECIMALDISPLAY=Non\r\n"
    "[CONNEXION]\r\nSPEED=9600\r\nBIT=8\r\nPARITY=0\r\nBITSTOP=0\r\nHANDSHAKING=1\r\n"
    "[TIMEOUT]\r\nPH1ACK=700\r\n"
    "[CODES]\r\nCoupure=29 86 0###\r\nTiroir=27 112 0 25 250#4#2#8\r\n";

// The trace tests' fixture gives the program's one application object.
class DriverEditTest : public TraceTest {
 protected:
  void SetUp() override {
    TraceTest::SetUp();
    char base[] = "/tmp/tralon-driver-edit-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    m_folder = base;
    CCOMDriver::SetDriversFolder(base);
  }
  void TearDown() override {
    chmod(m_folder.c_str(), 0755);
    CCOMDriver::SetDriversFolder(Chaine());
    fs::remove_all(m_folder);
    TraceTest::TearDown();
  }
  Chaine Path(const std::string& name) const { return FromNativePath((m_folder / name).string()); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(m_folder / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(m_folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  template <class T>
  static T* Control(QWidget& dialog, int id) {
    return dialog.findChild<T*>(QStringLiteral("ctl%1").arg(id));
  }
  static int Row(CDevicePropertiesDlg& dialog, const char* name) {
    const CCommandsModel* model = Control<CListCtrlCommands>(dialog, CDevicePropertiesDlg::kIdList)->GetModel();
    for (int row = 0; row < model->rowCount(); ++row)
      if (model->Text(row, 0) == QLatin1String(name)) return row;
    return -1;
  }

  // The text of the message `i` shown.
  Chaine Said(size_t i) const {
    const ERecordedMessage& message = m_messages.Messages().at(i);
    return message.content.IsEmpty() ? message.instruction : message.content;
  }

  fs::path m_folder;
  EMessageRecorder m_messages;
};

// A driver read back: the value of a line.
std::string Line(const std::string& text, const char* section, const char* key) {
  return EIniFile(Chaine(), text).GetString(section, key).GetString();
}

TEST_F(DriverEditTest, DuplicateWritesACopyAndLeavesTheSource) {
  Write("pilote.ini", kDriver);
  CDevicePropertiesDlg dialog(Path("pilote.ini"), kSerialPrinter, nullptr);
  EXPECT_EQ(dialog.GetSpeed(), 9600);
  EXPECT_EQ(dialog.GetHandshaking(), 1);
  ASSERT_GE(Row(dialog, "Tiroir"), 0);
  QTest::mouseClick(Control<QPushButton>(dialog, CDevicePropertiesDlg::kIdDuplicate), Qt::LeftButton);
  EXPECT_EQ(dialog.GetMode(), CDevicePropertiesDlg::kDuplicate);
  auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  EXPECT_FALSE(ok->isEnabled());
  Control<QLineEdit>(dialog, CDevicePropertiesDlg::kIdDescription)->setText("Copie");
  QTest::keyClicks(Control<QLineEdit>(dialog, CDevicePropertiesDlg::kIdFileName), "copie");
  ASSERT_TRUE(ok->isEnabled());
  dialog.accept();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.GetResultPath(), Path("copie.ini"));
  EXPECT_EQ(Read("pilote.ini"), kDriver);
  const std::string copy = Read("copie.ini");
  EXPECT_EQ(Line(copy, "GENERAL", "NAME"), "Copie");
  EXPECT_EQ(Line(copy, "CODES", "Tiroir"), "27 112 0 25 250#4#2#8");
  EXPECT_EQ(Line(copy, "CODES", "Coupure"), "29 86 0###");
  EXPECT_EQ(Line(copy, "CONNEXION", "SPEED"), "9600");
  EXPECT_EQ(Line(copy, "CONNEXION", "HANDSHAKING"), "1");
  EXPECT_EQ(Line(copy, "TIMEOUT", "PH1ACK"), "700");
  EXPECT_TRUE(m_messages.Messages().empty());
}

// A new name: No keeps the dialog and the files; Yes writes the new file
// and only then removes the old one. A name another file has, whatever its
// case, is refused.
TEST_F(DriverEditTest, RenameNeedsConsentAndAFreeName) {
  Write("pilote.ini", kDriver);
  Write("Autre.INI", "[GENERAL]\r\nNAME=x\r\nTYPE=1\r\n");
  CDevicePropertiesDlg dialog(Path("pilote.ini"), kSerialPrinter, nullptr);
  auto* fileName = Control<QLineEdit>(dialog, CDevicePropertiesDlg::kIdFileName);
  fileName->setText("autre");
  dialog.accept();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(Said(0), DeviceText(CDevicePropertiesDlg::kTextNameTaken));

  fileName->setText("nouveau");
  m_messages.QueueAnswer(EAppServices::kIdNo);
  dialog.accept();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Files(), (std::vector<std::string>{"Autre.INI", "pilote.ini"}));

  m_messages.QueueAnswer(EAppServices::kIdYes);
  dialog.accept();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Files(), (std::vector<std::string>{"Autre.INI", "nouveau.ini"}));
  EXPECT_EQ(Line(Read("nouveau.ini"), "CODES", "Tiroir"), "27 112 0 25 250#4#2#8");
}

// Without the right to configure the peripherals, neither OK nor
// "Supprimer" touches a file.
TEST_F(DriverEditTest, WithoutTheRightNothingIsWrittenOrDeleted) {
  Write("pilote.ini", kDriver);
  EWistral::SetCurrentUser("VENDEUR", {204, 258});
  CDevicePropertiesDlg dialog(Path("pilote.ini"), kSerialPrinter, nullptr);
  Control<QLineEdit>(dialog, CDevicePropertiesDlg::kIdDescription)->setText("Autre nom");
  dialog.accept();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  QTest::mouseClick(Control<QPushButton>(dialog, CDevicePropertiesDlg::kIdDelete), Qt::LeftButton);
  EWistral::ResetCurrentUser();
  EXPECT_FALSE(dialog.IsDeleted());
  ASSERT_EQ(m_messages.Messages().size(), 2u);
  EXPECT_EQ(Said(0), DeviceText(CDevicePropertiesDlg::kTextNoRight));
  EXPECT_EQ(Read("pilote.ini"), kDriver);
}

TEST_F(DriverEditTest, BadNamesAndUnwritableFolderKeepTheDialogOpen) {
  CDevicePropertiesDlg dialog(Chaine(), kSerialPrinter, nullptr);
  Control<QLineEdit>(dialog, CDevicePropertiesDlg::kIdDescription)->setText("Neuf");
  auto* fileName = Control<QLineEdit>(dialog, CDevicePropertiesDlg::kIdFileName);
  QTest::keyClicks(fileName, "ticket.txt");
  EXPECT_EQ(fileName->text(), "tickettxt");
  ASSERT_FALSE(m_messages.Messages().empty());
  EXPECT_EQ(Said(0), DeviceText(CDevicePropertiesDlg::kTextNoDot));
  fileName->clear();
  m_messages.Clear();
  QTest::keyClicks(fileName, "../x");
  EXPECT_EQ(fileName->text(), "/x");
  m_messages.Clear();
  dialog.accept();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(Said(0), DeviceText(CDevicePropertiesDlg::kTextBadName));
  EXPECT_TRUE(Files().empty());
  EXPECT_FALSE(fs::exists(m_folder.parent_path() / "x.ini"));

  if (geteuid() != 0) {
    fileName->setText("neuf");
    ASSERT_EQ(chmod(m_folder.c_str(), 0555), 0);
    m_messages.Clear();
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconError);
    chmod(m_folder.c_str(), 0755);
    EXPECT_TRUE(Files().empty());
  }
}

// A device of the working store, not yet saved, uses the file: the name
// box and "Supprimer" stay disabled; without it, "Supprimer" removes the
// file after consent.
TEST_F(DriverEditTest, FileInUseIsLockedAndAFreeOneCanBeDeleted) {
  Write("pilote.ini", kDriver);
  CDevicesConfiguration store(true);
  store.SetDeviceVariable(kSerialPrinter, "ttyS0", "DeviceName", Chaine("ttyS0"));
  store.SetDeviceVariable(kSerialPrinter, "ttyS0", "DeviceType", EVariant(kSerialPrinter));
  store.SetDeviceVariable(kSerialPrinter, "ttyS0", "Driver", Chaine("PILOTE.ini"));
  {
    CDevicePropertiesDlg dialog(Path("pilote.ini"), kSerialPrinter, &store);
    EXPECT_TRUE(dialog.IsFileNameLocked());
    EXPECT_FALSE(Control<QLineEdit>(dialog, CDevicePropertiesDlg::kIdFileName)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(dialog, CDevicePropertiesDlg::kIdDelete)->isEnabled());
  }
  CDevicesConfiguration empty(true);
  CDevicePropertiesDlg dialog(Path("pilote.ini"), kSerialPrinter, &empty);
  auto* remove = Control<QPushButton>(dialog, CDevicePropertiesDlg::kIdDelete);
  ASSERT_TRUE(remove->isEnabled());
  m_messages.QueueAnswer(EAppServices::kIdNo);
  QTest::mouseClick(remove, Qt::LeftButton);
  EXPECT_EQ(Files(), std::vector<std::string>{"pilote.ini"});
  EXPECT_FALSE(dialog.IsDeleted());
  m_messages.QueueAnswer(EAppServices::kIdYes);
  QTest::mouseClick(remove, Qt::LeftButton);
  EXPECT_TRUE(dialog.IsDeleted());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(Files().empty());
}

// What a new driver writes: the chosen defaults, the edited rows, and no
// line for a command left empty.
TEST_F(DriverEditTest, NewDriverWritesItsDefaultsAndRows) {
  CDevicePropertiesDlg dialog(Chaine(), kSerialPrinter, nullptr);
  EXPECT_FALSE(Control<QPushButton>(dialog, CDevicePropertiesDlg::kIdDuplicate)->isEnabled());
  auto* speed = Control<QComboBox>(dialog, CDevicePropertiesDlg::kIdSpeed);
  speed->setCurrentIndex(speed->findText("57600"));
  EXPECT_EQ(dialog.GetSpeed(), 57600);
  Control<QCheckBox>(dialog, CDevicePropertiesDlg::kIdHexadecimal)->click();
  CCommandsModel* model = Control<CListCtrlCommands>(dialog, CDevicePropertiesDlg::kIdList)->GetModel();
  ASSERT_GT(model->rowCount(), 1);
  model->SetText(0, 1, "1D 56 00");
  model->SetText(1, 4, "FF");
  const std::string first = FromQString(model->Text(0, 0)).GetString();
  const std::string second = FromQString(model->Text(1, 0)).GetString();
  Control<QLineEdit>(dialog, CDevicePropertiesDlg::kIdDescription)->setText("Neuf");
  Control<QLineEdit>(dialog, CDevicePropertiesDlg::kIdFileName)->setText("neuf");
  dialog.accept();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  const std::string text = Read("neuf.ini");
  EXPECT_EQ(Line(text, "CONNEXION", "SPEED"), "57600");
  EXPECT_EQ(Line(text, "CONNEXION", "PARITY"), "-1");
  EXPECT_EQ(Line(text, "GENERAL", "TYPE"), "4611686018435776512");
  EXPECT_EQ(Line(text, "GENERAL", "VERSION"), "2");
  EXPECT_EQ(Line(text, "CODES", first.c_str()), "29 86 0###");
  EXPECT_EQ(Line(text, "CODES", second.c_str()), "###255");
  EXPECT_EQ(EIniFile(Chaine(), text).GetKeys("CODES").size(), 2u);
}

TEST(DriverEditTexts, BytesCodesAndSortKeys) {
  EXPECT_EQ(CDevicePropertiesDlg::ByteText(10, true), "0A");
  EXPECT_EQ(CDevicePropertiesDlg::ByteText(0, false), "00");
  EXPECT_EQ(CDevicePropertiesDlg::ByteText(27, false), "27");
  EXPECT_EQ(CDevicePropertiesDlg::ConvertBytes("27  112 0", true), "1B 70 00");
  EXPECT_EQ(CDevicePropertiesDlg::ConvertBytes("1B 70 00", false), "27 112 0");
  const struct {
    const char* bytes;
    const char* read;
    const char* test;
    const char* mask;
    bool hex;
    const char* value;
  } codes[] = {
      {"1D 56 00", "", "", "", true, "29 86 0###"},
      {"", "", "", "", false, ""},
      {" ", "", "", "", true, ""},
      {"", "", "", "FF", true, "###255"},
      {"16 4", "2", "1", "8", false, "16 4#2#1#8"},
  };
  for (const auto& c : codes)
    EXPECT_EQ(CDevicePropertiesDlg::CodeValue(c.bytes, c.read, c.test, c.mask, c.hex), c.value) << c.bytes;
  EXPECT_EQ(CDevicePropertiesDlg::SortKey("FinAfficheur"), "DebutAfficheur");
  EXPECT_EQ(CDevicePropertiesDlg::SortKey("finX"), "DebutX");
  EXPECT_EQ(CDevicePropertiesDlg::SortKey("NonGras"), "Gras");
  EXPECT_EQ(CDevicePropertiesDlg::SortKey("Tiroir"), "Tiroir");
  for (const char* bad : {"", "a/b", "a\\b", "..", "a.b", "a\tb"})
    EXPECT_FALSE(CDevicePropertiesDlg::IsValidFileName(bad)) << bad;
  EXPECT_TRUE(CDevicePropertiesDlg::IsValidFileName("Epsilon TM-88"));
}

TEST_F(DriverEditTest, CommandEditorFiltersAndOk) {
  SCommandTexts command{"Coupure", "29 86", "", "", ""};
  CDeviceCommandEditDlg dialog(command, false, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Commande : Coupure");
  auto* bytes = dialog.findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CDeviceCommandEditDlg::kIdBytes));
  auto* mask = dialog.findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CDeviceCommandEditDlg::kIdMask));
  auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  ASSERT_TRUE(ok->isEnabled());
  bytes->selectAll();
  QTest::keyClick(bytes, Qt::Key_Delete);
  EXPECT_FALSE(ok->isEnabled());
  QTest::keyClicks(bytes, "1b2");
  EXPECT_EQ(bytes->text(), "12");
  EXPECT_TRUE(ok->isEnabled());
  QTest::keyClicks(mask, "2555");
  EXPECT_EQ(mask->text(), "255");
  dialog.accept();
  EXPECT_EQ(command.bytes, "12");
  EXPECT_EQ(command.mask, "255");
  EXPECT_EQ(command.name, "Coupure");

  SCommandTexts hex{"Tiroir", "", "", "", ""};
  CDeviceCommandEditDlg hexDialog(hex, true, nullptr);
  auto* hexBytes = hexDialog.findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CDeviceCommandEditDlg::kIdBytes));
  auto* hexMask = hexDialog.findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CDeviceCommandEditDlg::kIdMask));
  EXPECT_FALSE(hexDialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
  // The caret stays after what was typed.
  QTest::keyClicks(hexBytes, "1b 2g");
  EXPECT_EQ(hexBytes->text(), "1B 2");
  QTest::keyClicks(hexMask, "ffx0");
  EXPECT_EQ(hexMask->text(), "FF0");
  hexDialog.reject();
  EXPECT_EQ(hex.bytes, "");
}

}  // namespace DriverEditTest
