#include "device/config/CDevicesConfigDlg.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/AppIdentity.h"
#include "data/EAppServices.h"
#include "device/CDeviceFactory.h"
#include "device/config/CDeviceConfigPage.h"
#include "device/config/CDevicesConfiguration.h"
#include "device/config/CWizNewDevice.h"
#include "device/ports/CPortFactory.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "tests/device/ConfigDevices.h"
#include "tests/trace/TraceTestSupport.h"

namespace DeviceConfigSheetTest {

namespace fs = std::filesystem;

using namespace ConfigDevices;

// A configured device as the pages write it, with more variables.
void Configure(CDevicesConfiguration& store, int64_t type, const char* name,
               std::initializer_list<std::pair<const char*, const char*>> more = {}) {
  store.SetDeviceVariable(type, name, "DeviceName", Chaine(name));
  store.SetDeviceVariable(type, name, "DeviceType", EVariant(type));
  for (const auto& [variable, value] : more) store.SetDeviceVariable(type, name, variable, Chaine(value));
}
void Port(CDevicesConfiguration& store, const char* name, const char* speed) {
  store.SetVariable("Ports COM", name, "BaudRate", Chaine(speed));
}

class SheetTest : public TraceTest {
 protected:
  void SetUp() override {
    TraceTest::SetUp();
    RegisterConfigDevices();
    Factory().Clean();
    CPortFactory::GetFactory().Get()->Clean();
    g_count = {};
    g_fakes = {};
    m_root = m_Folder + "/appdata";
    setenv("TRALON_COMMON_APPDATA", m_root.c_str(), 1);
    SetAppSocietyID("Zelk");
    SetAppName("Tessary");
    fs::create_directories(m_root + "/Zelk/Tessary");
    m_file = m_root + "/Zelk/Tessary/device.xml";
    m_old = m_root + "/Zelk/Tessary/device.old";
    EWistral::ResetCurrentUser();
  }
  void TearDown() override {
    Factory().Clean();
    CPortFactory::GetFactory().Get()->Clean();
    unsetenv("TRALON_COMMON_APPDATA");
    EWistral::ResetCurrentUser();
    TraceTest::TearDown();
    EXPECT_EQ(g_fakes.alive, 0) << "a device outlived the test";
  }
  static CDeviceFactory& Factory() { return *CDeviceFactory::GetFactory().Get(); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Writes the file through a store of its own.
  template <class Fill>
  void Write(Fill fill) const {
    CDevicesConfiguration store(true);
    fill(store);
    ASSERT_TRUE(store.Save());
  }
  // The usual file: a serial printer on ttyA, a serial display on ttyB.
  void WriteTwoDevices() const {
    Write([](CDevicesConfiguration& store) {
      Configure(store, kSerialPrinter, "ttyA");
      Configure(store, kSerialDisplay, "ttyB");
      Port(store, "ttyA", "19200");
      Port(store, "ttyB", "4800");
    });
  }
  static QStringList TopNodes(const CDevicesConfigDlg& sheet) {
    QStringList names;
    for (int i = 0; i < sheet.GetTree()->topLevelItemCount(); ++i) names << sheet.GetTree()->topLevelItem(i)->text(0);
    return names;
  }
  template <class T>
  static T* PageNamed(const CDevicesConfigDlg& sheet, const char* name) {
    for (CDeviceConfigBase* page : sheet.GetPageList())
      if (auto* device = dynamic_cast<T*>(page); device && device->GetDeviceName() == name) return device;
    return nullptr;
  }

  EMessageRecorder m_messages;
  std::string m_root, m_file, m_old;
};

const QStringList kClasses = {QStringLiteral("Tiroir caisse"), QStringLiteral("Terminal de paiement électronique"),
                              QStringLiteral("Afficheur client"), QStringLiteral("Lecteur de cartes magnétiques"),
                              QStringLiteral("Imprimante POS"), QStringLiteral("Scanneur de codes barres")};

TEST_F(SheetTest, WithoutDevicesTheSixClassNodesEachHaveTheirAddPage) {
  CDevicesConfigDlg sheet;
  ASSERT_TRUE(sheet.IsUsable());
  EXPECT_EQ(TopNodes(sheet), kClasses);
  ASSERT_EQ(sheet.GetPageList().size(), 6u);
  for (int i = 0; i < 6; ++i) {
    QTreeWidgetItem* node = sheet.GetTree()->topLevelItem(i);
    EXPECT_EQ(node->childCount(), 0);
    auto* page = dynamic_cast<CDeviceConfigGeneral*>(sheet.GetPageList()[static_cast<size_t>(i)]);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCaption(), kClasses[i]);  // the class name alone
    EXPECT_EQ(sheet.FindItem(page), node);
    EXPECT_EQ(page->GetAddButton()->text(), QStringLiteral("&Ajouter un périphérique"));
  }
  EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Configuration des périphériques"));
  EXPECT_FALSE(fs::exists(m_old));  // no file, nothing to copy
}

TEST_F(SheetTest, DevicePagesAreCaptionedWithTheirClassAndFiledUnderIt) {
  WriteTwoDevices();
  CDevicesConfigDlg sheet;
  sheet.show();
  auto* printer = PageNamed<TestPage>(sheet, "ttyA");
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(printer->GetCaption(), "Imprimante POS::ttyA");
  QTreeWidgetItem* item = sheet.FindItem(printer);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(0), "ttyA");
  EXPECT_EQ(item->parent()->text(0), "Imprimante POS");
  EXPECT_TRUE(item->parent()->isExpanded());
  sheet.GetTree()->setCurrentItem(item);
  EXPECT_EQ(sheet.GetActivePage(), printer);
  EXPECT_EQ(sheet.GetCaptionLabel()->text(), "Imprimante POS - ttyA");
  EXPECT_TRUE(printer->GetDeleteButton()->isVisible());
  // The devices were only borrowed.
  EXPECT_EQ(g_fakes.alive, 0);
  EXPECT_EQ(Factory().GetCachedCount(), 0);
}

TEST_F(SheetTest, ANewDisplayNameRenamesTheEntryAndTheCaption) {
  WriteTwoDevices();
  CDevicesConfigDlg sheet;
  auto* printer = PageNamed<TestPage>(sheet, "ttyA");
  ASSERT_TRUE(sheet.SetActivePage(printer));
  printer->display = "Epson TM";
  printer->UpdateCaption();
  EXPECT_EQ(printer->GetCaption(), "Imprimante POS::Epson TM");
  EXPECT_EQ(sheet.GetPageCaption(printer), "Imprimante POS::Epson TM");
  EXPECT_EQ(sheet.FindItem(printer)->text(0), "Epson TM");
  EXPECT_EQ(sheet.FindItem(printer)->parent()->text(0), "Imprimante POS");
  EXPECT_EQ(sheet.GetCaptionLabel()->text(), "Imprimante POS - Epson TM");
}

TEST_F(SheetTest, DevicesTheRegisterHoldsStayOpenButASharedPrinterIsReleased) {
  Write([](CDevicesConfiguration& store) {
    Configure(store, kSerialDisplay, "ttyB");
    Configure(store, kOposPrinter, "Caisse", {{"PrintShared", "1"}});
  });
  CDevice* display = Factory().GetDevice(kSerialDisplay, "ttyB", true, true, true, nullptr, false);
  ASSERT_NE(Factory().GetDevice(kOposPrinter, "Caisse", true, true, true, nullptr, false), nullptr);
  ASSERT_EQ(Factory().GetCachedCount(), 2);
  {
    CDevicesConfigDlg sheet;
    EXPECT_NE(PageNamed<TestPage>(sheet, "Caisse"), nullptr);
  }
  EXPECT_EQ(Factory().GetCachedCount(), 1);
  EXPECT_EQ(Factory().GetDevice(kSerialDisplay, "ttyB", true, true, true, nullptr, false), display);
  EXPECT_EQ(g_fakes.alive, 1);
}

TEST_F(SheetTest, LeavingADevicePageSavesItIntoTheWorkingStore) {
  WriteTwoDevices();
  CDevicesConfigDlg sheet;
  sheet.show();
  auto* printer = PageNamed<TestPage>(sheet, "ttyA");
  ASSERT_TRUE(sheet.SetActivePage(printer));
  printer->speed = "57600";
  const int before = g_count.saves;
  ASSERT_TRUE(sheet.SetActivePage(PageNamed<TestPage>(sheet, "ttyB")));
  EXPECT_EQ(g_count.saves, before + 1);
  EXPECT_EQ(sheet.GetStore().GetVariable("Ports COM", "ttyA", "BaudRate").AsChaine(), "57600");
  // Left again without a change: saved all the same.
  ASSERT_TRUE(sheet.SetActivePage(printer));
  ASSERT_TRUE(sheet.SetActivePage(sheet.GetPageList().front()));
  EXPECT_EQ(g_count.saves, before + 3);
}

TEST_F(SheetTest, OkAfterRemovingAPageDropsTheDeviceAndItsOwnPort) {
  WriteTwoDevices();
  fs::permissions(m_file, fs::perms::owner_read | fs::perms::owner_write);
  CDevicesConfigDlg sheet;
  sheet.show();
  QPointer<TestPage> printer = PageNamed<TestPage>(sheet, "ttyA");
  ASSERT_TRUE(printer);
  EXPECT_TRUE(fs::exists(m_old));
  QTest::mouseClick(printer->GetDeleteButton(), Qt::LeftButton);
  // Gone at once, without a question.
  EXPECT_TRUE(m_messages.Messages().empty());
  EXPECT_EQ(PageNamed<TestPage>(sheet, "ttyA"), nullptr);
  EXPECT_EQ(sheet.GetTree()->topLevelItem(4)->childCount(), 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(printer.isNull());

  sheet.accept();
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  CDevicesConfiguration written;
  EXPECT_EQ(written.GetStoredDevices(kDeviceClassPosPrinter).size(), 0u);
  ASSERT_EQ(written.GetStoredDevices(kDeviceClassLineDisplay).size(), 1u);
  EXPECT_FALSE(written.ExistElement("Ports COM", "ttyA"));
  EXPECT_EQ(written.GetVariable("Ports COM", "ttyB", "BaudRate").AsChaine(), "4800");
  EXPECT_FALSE(fs::exists(m_old));
}

TEST_F(SheetTest, ARefusedPageKeepsTheSheetOpenAndTheFileAsItWas) {
  WriteTwoDevices();
  const std::string before = Read(m_file);
  CDevicesConfigDlg sheet;
  g_count.failSave = true;
  sheet.accept();
  EXPECT_NE(sheet.result(), QDialog::Accepted);
  EXPECT_EQ(Read(m_file), before);
  EXPECT_TRUE(fs::exists(m_old));  // kept for Cancel
  g_count.failSave = false;
  sheet.reject();
  EXPECT_FALSE(fs::exists(m_old));
}

TEST_F(SheetTest, ADeviceTheFactoryCannotBuildKeepsEveryVariable) {
  // A serial scanner (no driver here) and an OPOS card reader (no service
  // object): both kept by OK, with all they held.
  Write([](CDevicesConfiguration& store) {
    Configure(store, kSerialScanner, "ttyS", {{"Driver", "Douchette.drv"}, {"Suffixe", "13"}});
    Configure(store, kDeviceKindOpos | kDeviceClassStripeReader, "Lecteur1", {{"Pistes", "2"}});
    Port(store, "ttyS", "2400");
  });
  const CDevicesConfiguration before;
  CDevicesConfigDlg sheet;
  sheet.show();
  auto* scanner = PageNamed<CDeviceConfigKept>(sheet, "ttyS");
  ASSERT_NE(scanner, nullptr);
  EXPECT_EQ(scanner->GetCaption(), "Scanneur de codes barres::ttyS");
  const QString summary = scanner->findChild<QLabel*>("summary")->text();
  EXPECT_TRUE(summary.contains("ttyS") && summary.contains("Scanneur de codes barres")) << summary.toStdString();
  EXPECT_FALSE(scanner->GetTestButton()->isVisible());  // nothing to test with
  ASSERT_NE(PageNamed<CDeviceConfigKept>(sheet, "Lecteur1"), nullptr);
  sheet.accept();
  ASSERT_EQ(sheet.result(), QDialog::Accepted);
  const CDevicesConfiguration after;
  const auto variables = [](const CDevicesConfiguration& store, int64_t type, const char* name) {
    std::vector<std::string> out;
    for (const auto& [variable, value] : store.GetVariables(CDevicesConfiguration::GetDeviceTypeName(type),
                                                            CDevicesConfiguration::GetDeviceClassName(type), name))
      out.push_back(std::string(variable) + "=" + std::string(value.AsChaine()));
    return out;
  };
  EXPECT_EQ(variables(after, kSerialScanner, "ttyS").size(), 4u);
  EXPECT_EQ(variables(after, kSerialScanner, "ttyS"), variables(before, kSerialScanner, "ttyS"));
  EXPECT_EQ(variables(after, kDeviceKindOpos | kDeviceClassStripeReader, "Lecteur1"),
            variables(before, kDeviceKindOpos | kDeviceClassStripeReader, "Lecteur1"));
  EXPECT_EQ(after.GetVariable("Ports COM", "ttyS", "BaudRate").AsChaine(), "2400");
}

TEST_F(SheetTest, CancelPutsBackTheBytesOfTheOpeningAndRemovesAStaleBackup) {
  WriteTwoDevices();
  const std::string before = Read(m_file);
  std::ofstream(m_old, std::ios::binary) << "<Device>an older opening</Device>";
  CDevicesConfigDlg sheet;
  ASSERT_TRUE(sheet.IsUsable());
  EXPECT_EQ(Read(m_old), before);  // this opening's copy, not the stale one
  // Changes in the sheet, and the file changed under it meanwhile.
  QTest::mouseClick(PageNamed<TestPage>(sheet, "ttyB")->GetDeleteButton(), Qt::LeftButton);
  std::ofstream(m_file, std::ios::binary | std::ios::trunc) << "<Device/>";
  sheet.reject();
  EXPECT_EQ(Read(m_file), before);
  EXPECT_FALSE(fs::exists(m_old));
}

TEST_F(SheetTest, WithoutACopyTheSheetDoesNotOpenForChanges) {
  WriteTwoDevices();
  const std::string before = Read(m_file);
  // A backup that cannot be replaced: a folder of that name, not empty.
  fs::create_directories(m_old + "/inside");
  EXPECT_EQ(ShowDeviceConfigDlg(), 2);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_NE(std::string(m_messages.Messages()[0].content).find("device.old"), std::string::npos);
  EXPECT_EQ(Read(m_file), before);
  EXPECT_TRUE(fs::is_directory(m_old + "/inside"));
}

TEST_F(SheetTest, AnUnreadableFileIsNeverReplaced) {
  std::ofstream(m_file, std::ios::binary) << "<Device><unclosed>";
  CDevicesConfigDlg sheet;
  EXPECT_FALSE(sheet.IsUsable());
  EXPECT_TRUE(sheet.GetPageList().empty());
  sheet.accept();
  sheet.reject();
  EXPECT_EQ(Read(m_file), "<Device><unclosed>");
  EXPECT_FALSE(fs::exists(m_old));
}

TEST_F(SheetTest, OnlyAUserWithThePeripheralRightOpensTheSheet) {
  WriteTwoDevices();
  EWistral::SetCurrentUser("VENDEUR", {204, 258});
  EXPECT_EQ(ShowDeviceConfigDlg(), 2);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(std::string(m_messages.Messages()[0].content), "Vous n'avez pas le droit d'utiliser cette fonctionnalité !");
  EXPECT_FALSE(fs::exists(m_old));  // nothing was opened
}

TEST_F(SheetTest, ADevicePageFromTheWizardJoinsItsClassAndIsWritten) {
  CDevicesConfigDlg sheet;
  TestPage filled(kSerialPrinter, Chaine(), false, nullptr);
  filled.chosen = "ttyN";
  filled.speed = "38400";
  sheet.OnDevicePageAdded(&filled);
  auto* page = PageNamed<TestPage>(sheet, "ttyN");
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page, &filled);
  EXPECT_EQ(page->speed, "38400");  // loaded back from the working store
  EXPECT_EQ(sheet.FindItem(page)->parent()->text(0), "Imprimante POS");
  sheet.accept();
  const CDevicesConfiguration written;
  ASSERT_EQ(written.GetStoredDevices(kDeviceClassPosPrinter).size(), 1u);
  EXPECT_EQ(written.GetVariable("Ports COM", "ttyN", "BaudRate").AsChaine(), "38400");
}

// "Tester" on a serial payment terminal: asked first, traced when run.
TEST_F(SheetTest, TheCreditTestIsAskedFirstAndTracedWhenRun) {
  Write([](CDevicesConfiguration& store) { Configure(store, kSerialTerminal, "ttyT"); });
  Settings(1, m_TracePath);
  StartTracing(0xFFFF);
  CDevicesConfigDlg sheet;
  auto* terminal = PageNamed<TestPage>(sheet, "ttyT");
  ASSERT_NE(terminal, nullptr);
  CPortFactory& ports = *CPortFactory::GetFactory().Get();
  ports.GetPort("ttyT");

  m_messages.QueueAnswer(EAppServices::kIdCancel);
  terminal->OnTest();
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_NE(std::string(m_messages.Messages()[0].content).find("test de crédit"), std::string::npos);
  EXPECT_EQ(ports.GetPortCount(), 1);  // untouched
  EXPECT_EQ(g_count.tests, 0);
  EXPECT_EQ(Read(m_TracePath).find("Test du périphérique"), std::string::npos);
  EXPECT_TRUE(terminal->GetTestButton()->isEnabled());

  m_messages.QueueAnswer(EAppServices::kIdOk);
  terminal->OnTest();
  EXPECT_EQ(g_count.tests, 1);
  EXPECT_EQ(ports.GetPortCount(), 0);  // closed so that the device could open its port
  const std::string trace = Read(m_TracePath);
  EXPECT_NE(trace.find("Test du périphérique Terminal de paiement électronique::ttyT"), std::string::npos) << trace;
  EXPECT_NE(trace.find(std::string(EWistral::GetCurrentUserCode())), std::string::npos);
  EXPECT_TRUE(terminal->GetTestButton()->isEnabled() && terminal->GetDeleteButton()->isEnabled());
  StopTracing();
}

TEST_F(SheetTest, OtherDevicesAreTestedWithoutAQuestion) {
  WriteTwoDevices();
  CDevicesConfigDlg sheet;
  PageNamed<TestPage>(sheet, "ttyA")->OnTest();
  EXPECT_TRUE(m_messages.Messages().empty());
  EXPECT_EQ(g_count.tests, 1);
  EXPECT_EQ(Factory().GetCachedCount(), 0);
}

TEST(DeviceConfigBackup, TheExtensionOfTheLastElementIsReplaced) {
  EXPECT_EQ(std::string(CDevicesConfigDlg::GetBackupPath("/a/b/device.xml")), "/a/b/device.old");
  EXPECT_EQ(std::string(CDevicesConfigDlg::GetBackupPath("/a.b/device")), "/a.b/device.old");
}

// --- the wizard -------------------------------------------------------------------------

class WizardTest : public SheetTest {
 protected:
  static void Choose(CWizNewDevice& wizard, int64_t kind) {
    QComboBox* list = wizard.GetTypePage()->GetList();
    list->setCurrentIndex(kind == 0 ? -1 : list->findText(ToQString(CDevicesConfiguration::GetDeviceTypeName(kind))));
  }
  static bool Enabled(CWizNewDevice& wizard, QWizard::WizardButton which) {
    return wizard.button(which)->isVisible() && wizard.button(which)->isEnabled();
  }
};

TEST_F(WizardTest, EachChoiceOfKindReplacesTheSecondPage) {
  CWizNewDevice wizard(kDeviceClassPosPrinter);
  wizard.show();
  EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Ajout d'un nouveau périphérique"));
  ASSERT_EQ(wizard.GetPages().size(), 1u);
  // Nothing chosen: neither Next nor Finish.
  EXPECT_FALSE(Enabled(wizard, QWizard::CustomButton2));
  EXPECT_FALSE(Enabled(wizard, QWizard::CustomButton3));

  Choose(wizard, kDeviceKindSerial);
  ASSERT_EQ(wizard.GetPages().size(), 2u);
  QPointer<CDeviceConfigPage> serial = wizard.GetDevicePage();
  ASSERT_TRUE(serial);
  EXPECT_EQ(serial->GetDeviceType(), kSerialPrinter);
  EXPECT_EQ(serial->GetCaption(), "Imprimante POS");  // titled with the class
  EXPECT_TRUE(Enabled(wizard, QWizard::CustomButton2));

  Choose(wizard, kDeviceKindOpos);
  ASSERT_EQ(wizard.GetPages().size(), 2u);
  EXPECT_TRUE(serial.isNull());
  EXPECT_EQ(wizard.GetPages()[1], wizard.GetDevicePage());
  EXPECT_EQ(wizard.GetDevicePage()->GetDeviceType(), kOposPrinter);

  Choose(wizard, 0);
  EXPECT_EQ(wizard.GetPages().size(), 1u);
  EXPECT_EQ(wizard.GetDevicePage(), nullptr);
  EXPECT_FALSE(Enabled(wizard, QWizard::CustomButton2));
  EXPECT_EQ(g_fakes.alive, 0);
}

TEST_F(WizardTest, CancelAfterAChoiceLeavesNoPageAndNoDevice) {
  CWizNewDevice wizard(kDeviceClassPosPrinter);
  wizard.show();
  Choose(wizard, kDeviceKindSerial);
  QPointer<CDeviceConfigPage> page = wizard.GetDevicePage();
  ASSERT_TRUE(wizard.PressNext());
  ASSERT_EQ(wizard.GetActivePage(), page.data());
  EXPECT_FALSE(page->GetTestButton()->isVisible());  // a new page has neither button
  QTest::mouseClick(wizard.button(QWizard::CancelButton), Qt::LeftButton);
  EXPECT_TRUE(page.isNull());
  EXPECT_EQ(Factory().GetCachedCount(), 0);
  EXPECT_EQ(g_fakes.alive, 0);
}

}  // namespace DeviceConfigSheetTest
