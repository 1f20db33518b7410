// The export of contacts: the contacts the selection page chooses (party
// kind, code range), the fields offered (the contact's own, then its
// customer's, never a password), the file written, and the command run
// through its sheet and wizard as a user would, with its refusals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "data/ErFieldLinked.h"
#include "data/ExportSource.h"
#include "dict/Client.h"
#include "dict/Contacts.h"
#include "dict/Fourn.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/CExportPropSheet.h"
#include "reports/framework/COptionContact.h"
#include "reports/framework/ExportWizard.h"
#include "tests/management/app/DossierFixture.h"
#include "ui/controls/GEditCombo.h"

namespace {

class ExportContacts : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    for (const char* code : {"C1", "C2", "C3"}) AddParty(dict::Client::kTableId, code, (std::string("Société ") + code).c_str());
    for (const char* code : {"F1", "F7"}) AddParty(dict::Fourn::kTableId, code, code);
    AddContact(0, "C1", "Durand; Paul", "=1+1");
    AddContact(0, "C1", "Martin", "martin@exemple.fr");
    AddContact(0, "C2", "Petit", "");
    AddContact(0, "C3", "Grand", "");
    AddContact(2, "F1", "Fournier", "");
    AddContact(2, "F7", "Sept", "");
    AddContact(3, "", "Seul", "");
  }
  static void AddParty(uint32_t table, const char* code, const char* name) {
    EDataTable data(table, nullptr);
    data.InitBuffer();
    std::strcpy(static_cast<char*>(data.GetBuffer()), code);
    std::strcpy(static_cast<char*>(data.GetBuffer()) + 11, name);
    ASSERT_GE(data.Insert(), 0) << code;
  }
  static void AddContact(uint8_t kind, const char* code, const char* name, const char* mail) {
    CContacts contacts;
    contacts.InitBuffer();
    auto* r = static_cast<uint8_t*>(contacts.GetBuffer());
    r[CContacts::kTypeTiers] = kind;
    std::strcpy(reinterpret_cast<char*>(r) + CContacts::kCodeTiers, code);
    std::strcpy(reinterpret_cast<char*>(r) + dict::Contacts::NomContact.offset, name);
    std::strcpy(reinterpret_cast<char*>(r) + dict::Contacts::AdresseMail.offset, mail);
    std::strcpy(reinterpret_cast<char*>(r) + CContacts::kMotDePasseWeb, "secret");
    ASSERT_GE(contacts.Insert(), 0) << name;
  }
  // The combo on the record of `code` of its table.
  static void Choose(GEditCombo* combo, const char* code) {
    EDataTable* data = combo->GetData();
    char key[11] = {};
    std::strncpy(key, code, sizeof key - 1);
    const long position = data->GetEqual(0, key, sizeof key);
    ASSERT_GE(position, 0) << code;
    combo->SetData(position);
  }
  static void Kind(COptionContact& page, int kind) {
    page.GetKindCombo()->setCurrentIndex(page.GetKindCombo()->findData(kind));
    page.OnSelchangeTypeContact();
    page.OnApplyPrintOptions();
  }
  // The contacts' names in key order.
  static std::string Names(CContacts& contacts) {
    std::string names;
    for (long p = contacts.GetFirst(); p >= 0; p = contacts.GetNext())
      names += std::string(static_cast<const char*>(contacts.GetBuffer()) + dict::Contacts::NomContact.offset) + "|";
    return names;
  }
  static QString Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  QString Path(const char* name) const { return QString::fromStdString(m_root + "/" + name); }
};

// Runs `step` on the modal dialog of class `name` as soon as it shows;
// the watch goes once it ran.
QPointer<QTimer> OnModal(const char* name, std::function<void(QWidget*)> step) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, name, step] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->objectName() != QLatin1String(name)) return;
    timer->stop();
    timer->deleteLater();
    step(modal);
  });
  timer->start();
  return timer;
}

}  // namespace

TEST_F(ExportContacts, ThePageChoosesTheKindAndTheCodesOfTheParties) {
  COptionContact page;
  page.OnInitDialog();
  struct Case {
    int kind;
    const char *from, *to;
    const char* names;
  };
  // Customers without a lower code: every customer's contact; with a range:
  // the codes of the range, both ends kept; another kind ignores the
  // customer range.
  const Case cases[] = {
      {COptionContact::kindCustomer, nullptr, nullptr, "Durand; Paul|Martin|Petit|Grand|"},
      {COptionContact::kindCustomer, "C2", "C3", "Petit|Grand|"},
      {COptionContact::kindCustomer, "C1", "C1", "Durand; Paul|Martin|"},
      {COptionContact::kindSupplier, nullptr, nullptr, "Fournier|Sept|"},
      {COptionContact::kindSupplier, "F7", "F7", "Sept|"},
      {COptionContact::kindOther, "C2", "C3", "Seul|"},
  };
  for (const Case& c : cases) {
    Kind(page, c.kind);
    GEditCombo* from = c.kind == COptionContact::kindSupplier ? page.GetSupplierFrom() : page.GetCustomerFrom();
    GEditCombo* to = c.kind == COptionContact::kindSupplier ? page.GetSupplierTo() : page.GetCustomerTo();
    if (c.from) {
      Choose(from, c.from);
      Choose(to, c.to);
    }
    std::unique_ptr<CContacts> contacts = CTralonApp::PrepareExportContacts(page);
    EXPECT_EQ(Names(*contacts), c.names) << c.kind << " " << (c.from ? c.from : "");
  }
}

TEST_F(ExportContacts, TheFieldsAreTheContactsThenItsCustomersWithoutPasswords) {
  COptionContact page;
  page.OnInitDialog();
  std::unique_ptr<CContacts> contacts = CTralonApp::PrepareExportContacts(page);
  ExportEData source(contacts.get());
  ASSERT_EQ(source.IsError(), 0);
  EXPECT_EQ(source.GetBuildFlags(), 0x20001);
  std::vector<std::string> names, titles;
  for (int i = 0; i < source.GetFieldCount(); ++i) {
    names.emplace_back(source.GetFields().GetAt(i).GetFieldName().GetString());
    titles.emplace_back(source.GetFieldTitle(i).GetString());
  }
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names[0], "TypeTiers");
  EXPECT_EQ(names[1], "CodeTiers");
  EXPECT_EQ(titles[1], "Code tiers");
  for (const std::string& name : names) {
    EXPECT_EQ(name.find("MotDePasse"), std::string::npos) << name;
  }
  // The customer's fields follow all the contact's own.
  const auto code = std::find(names.begin(), names.end(), "Client.Code");
  ASSERT_NE(code, names.end());
  EXPECT_EQ(titles[static_cast<size_t>(code - names.begin())], "Client\xBB" "Code");
  for (auto it = names.begin(); it != code; ++it) EXPECT_EQ(it->find('.'), std::string::npos) << *it;
  for (auto it = code; it != names.end(); ++it) EXPECT_EQ(it->rfind("Client.", 0), 0u) << *it;
  // The walk's progress: none before it starts.
  EXPECT_EQ(source.GetPercentage(), 0);
}

TEST_F(ExportContacts, TheFileHoldsTheTitlesThenARecordALineAsASpreadsheetReadsThem) {
  COptionContact page;
  page.OnInitDialog();
  std::unique_ptr<CContacts> contacts = CTralonApp::PrepareExportContacts(page);
  ExportEData source(contacts.get());
  std::vector<int> fields;
  for (const char* name : {"CodeTiers", "NomContact", "AdresseMail", "Client.Nom"})
    fields.push_back(source.GetFields().IndexOf(name));
  ASSERT_EQ(std::count(fields.begin(), fields.end(), -1), 0);
  QString error;
  ASSERT_TRUE(ExportWizard::WriteFile(source, fields, Path("contacts.csv"), error)) << error.toStdString();
  EXPECT_EQ(Read(Path("contacts.csv")),
            QStringLiteral("Code tiers;Nom contact;Adresse e-mail;Client»Nom\n"
                           "C1;\"Durand; Paul\";'=1+1;Société C1\n"
                           "C1;Martin;martin@exemple.fr;Société C1\n"
                           "C2;Petit;;Société C2\n"
                           "C3;Grand;;Société C3\n"));
  // A file that cannot be written says why and leaves nothing.
  EXPECT_FALSE(ExportWizard::WriteFile(source, fields, Path("absent/contacts.csv"), error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(Path("absent/contacts.csv")));
}

TEST_F(ExportContacts, TheCommandRunsTheSheetThenTheWizardAndStopsWhereTheUserDoes) {
  m_messages.Clear();
  // Cancelled at the sheet: no wizard, no file.
  bool wizardShown = false;
  OnModal("CExportPropSheet", [](QWidget* sheet) { static_cast<QDialog*>(sheet)->reject(); });
  QPointer<QTimer> watch = OnModal("ExportWizard", [&](QWidget* wizard) {
    wizardShown = true;
    static_cast<QDialog*>(wizard)->reject();
  });
  m_app->OnExportContacts();
  QApplication::processEvents();
  EXPECT_FALSE(wizardShown);
  delete watch.data();

  // The suppliers' contacts, written by the wizard's Export button.
  OnModal("CExportPropSheet", [](QWidget* sheet) {
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Export du fichier des contacts"));
    auto* page = static_cast<CExportPropSheet*>(sheet)->GetContactPage();
    Kind(*page, COptionContact::kindSupplier);
    static_cast<CExportPropSheet*>(sheet)->OnOK();
  });
  const QString path = Path("fournisseurs.csv");
  OnModal("ExportWizard", [path](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), QStringLiteral("Export Contact"));
    auto* wizard = static_cast<ExportWizard*>(modal);
    EXPECT_EQ(wizard->GetSetting() & 4, 4);
    QListWidget* list = wizard->GetFieldList();
    for (int row = 0; row < list->count(); ++row)
      if (list->item(row)->toolTip() != QStringLiteral("NomContact")) list->item(row)->setCheckState(Qt::Unchecked);
    wizard->GetPathEdit()->setText(path);
    modal->findChild<QPushButton*>(QStringLiteral("ctlExport"))->click();
  });
  m_app->OnExportContacts();
  EXPECT_EQ(Read(path), QStringLiteral("Nom contact\nFournier\nSept\n"));

  // A file already there stays as it was when the user says no; a folder
  // that does not exist is refused; the wizard stays open each time.
  m_messages.QueueAnswer(EAppServices::kIdNo);
  OnModal("CExportPropSheet", [](QWidget* sheet) { static_cast<CExportPropSheet*>(sheet)->OnOK(); });
  OnModal("ExportWizard", [path, this](QWidget* modal) {
    auto* wizard = static_cast<ExportWizard*>(modal);
    wizard->GetPathEdit()->setText(path);
    EXPECT_FALSE(wizard->Finish());
    EXPECT_TRUE(modal->isVisible());
    wizard->GetPathEdit()->setText(Path("absent/c.csv"));
    EXPECT_FALSE(wizard->Finish());
    EXPECT_TRUE(modal->isVisible());
    wizard->reject();
  });
  m_app->OnExportContacts();
  EXPECT_EQ(Read(path), QStringLiteral("Nom contact\nFournier\nSept\n"));
  EXPECT_FALSE(QFile::exists(Path("absent/c.csv")));
  EXPECT_EQ(m_messages.Messages().size(), 2u);
}

TEST_F(ExportContacts, ALinkedFieldReadsTheRecordItsLinkReachesAndNothingWithout) {
  AddContact(0, "C9", "Orphelin", "");  // a customer code no customer bears
  COptionContact page;
  page.OnInitDialog();
  std::unique_ptr<CContacts> contacts = CTralonApp::PrepareExportContacts(page);
  ExportEData source(contacts.get());
  const int nom = source.GetFields().IndexOf("Client.Nom");
  const int contact = source.GetFields().IndexOf("NomContact");
  ASSERT_GE(nom, 0);
  ASSERT_GE(contact, 0);
  const ErField& linked = source.GetFields().GetAt(nom);
  ASSERT_NE(dynamic_cast<const ErFieldLinked*>(&linked), nullptr);
  EXPECT_EQ(linked.GetName(), source.GetFieldTitle(nom));
  EXPECT_EQ(linked.GetFieldName(), Chaine("Client.Nom"));
  // Each contact reads its own customer's name: the field follows the
  // link as the walk moves; a missing customer leaves it empty, not the
  // name read for the contact before it.
  std::string seen;
  for (bool more = source.MoveFirst(); more; more = source.MoveNext())
    seen += ExportRecordLine(source, {contact, nom}) + "|";
  EXPECT_EQ(QString::fromStdString(seen),
            QStringLiteral("\"Durand; Paul\";Société C1\n|Martin;Société C1\n|Petit;Société C2\n|"
                           "Grand;Société C3\n|Orphelin;\n|"));
}
