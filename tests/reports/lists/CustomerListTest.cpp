// The customer list, labels and exceeded outstanding, run on the report
// bench: which sections play for each customer by the mode, the invoice
// period, the outstanding and the selection; and the dialog that collects
// the criteria.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CClient.h"
#include "dict/Client.h"
#include "dict/Compte.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionEtiquettes.h"
#include "reports/framework/CPrintDefaultPage.h"
#include "reports/lists/PrintClients.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace customer_list_test {

using report_bench::Section;
using S = SPrintClients;

const std::vector<Section> kSections = {
    {S::sectionClient, {"Client.Code", "Client.DepassementEncours", "Client.Encours"}},
    {S::sectionFacture, {"Piece.NumeroPiece", "Piece.CodeDevise"}},
    {S::sectionAvantPeriodiques, {"Client.Code"}},
    {S::sectionPeriodique, {"FactPeriode.CodeTiers"}},
    {S::sectionApresPeriodiques, {"Client.Code"}},
    {S::sectionAvantContacts, {"Client.Code"}},
    {S::sectionContact, {"Contacts.NomContact"}},
    {S::sectionApresContacts, {"Client.Code"}},
    {S::sectionAvantAdresses, {"Client.Code"}},
    {S::sectionAdresse, {"Adresses.Ville"}},
    {S::sectionApresAdresses, {"Client.Code"}},
};

class CustomerList : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    // The dossier's own customer (the register's default one) out of
    // the way; the register's test makes it again.
    CClient clients;
    for (long p = clients.GetFirst(); p >= 0; p = clients.GetFirst()) ASSERT_TRUE(clients.GDataTable::DeleteOne(p));
  }
  long Contact(const char* customer, const char* name) {
    return m_dossier.Add("Contacts", {{"TypeTiers", 0}, {"CodeTiers", customer}, {"NomContact", name}});
  }
  long Address(const char* customer, const char* town, int use = 0, int main = 0) {
    return m_dossier.Add("Adresses", {{"TypeTiers", 0}, {"CodeTiers", customer}, {"NumAdresse", ++m_addresses},
                                      {"Usage", use}, {"Principale", main}, {"Adresse", town}, {"Ville", town}});
  }
  void Invoice(const char* customer, int number, const EDate& date, const char* currency = nullptr) {
    report_bench::Fields fields;
    if (currency) fields.push_back({"CodeDevise", currency});
    m_dossier.AddDocument(TypePiece::kFacture, "FA", number, date, customer, fields);
  }
  S* Provider(bool labels, bool exceeded = false, int copies = 1) {
    auto* provider = new S;
    provider->SetModelFamily(labels     ? kFamilleClientsEtiquettes
                             : exceeded ? kFamilleClientsEncours
                                        : kFamilleClientsListe);
    provider->m_labels = labels ? 1 : 0;
    provider->m_exceeded = exceeded ? 1 : 0;
    provider->m_copies = copies;
    return provider;
  }
  // A provider whose criteria hold the invoice period [from, to].
  S* WithPeriod(S* provider, const EDate& from, const EDate& to) {
    provider->m_criteria.factureDu = from.GetSDate();
    provider->m_criteria.factureAu = to.GetSDate();
    provider->AttachCriteria(nullptr);
    return provider;
  }
  int Play(S* provider, std::vector<Section> sections = kSections) {
    m_run = std::make_unique<report_bench::Run>(provider->GetModelFamily().GetString(), std::move(sections));
    return m_run->Play(provider, PrintClientsCallback);
  }
  std::vector<int> Sections() const { return m_run->Sections(); }
  std::vector<std::string> Codes() const {
    std::vector<std::string> codes;
    for (const report_bench::Played& played : m_run->Of(S::sectionClient)) codes.push_back(played["Client.Code"]);
    return codes;
  }
  std::vector<std::string> Invoices() const {
    std::vector<std::string> numbers;
    for (const report_bench::Played& played : m_run->Of(S::sectionFacture))
      numbers.push_back(played["Piece.NumeroPiece"] + "/" + played["Piece.CodeDevise"]);
    return numbers;
  }

  report_bench::Dossier m_dossier;
  std::unique_ptr<report_bench::Run> m_run;
  int m_addresses = 0;
};

TEST_F(CustomerList, EachCustomerIsFollowedByItsPeriodicInvoicingContactsAndAddressesWithHeadersOnlyWhenThereAreAny) {
  m_dossier.Customer("C1", "Un");
  m_dossier.Add("FactPeriode", {{"GenreTiers", 0}, {"CodeTiers", "C1"}, {"Periodicite", 1}});
  Contact("C1", "Jean");
  m_dossier.Customer("C2", "Deux");
  Contact("C2", "Paul");
  Contact("C2", "Anne");
  Address("C2", "Lyon");
  m_dossier.Customer("C3", "Trois");  // nothing attached
  // A family's setting is not the customer's.
  m_dossier.Add("FactPeriode", {{"GenreTiers", 1}, {"CodeTiers", "C3"}, {"Periodicite", 1}});
  EXPECT_EQ(Play(Provider(false)), 0);
  EXPECT_EQ(Sections(), (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 0, 5, 6, 6, 7, 8, 9, 10, 0})) << m_run->Text();
  EXPECT_EQ(m_run->Of(S::sectionPeriodique).at(0)["FactPeriode.CodeTiers"], "C1");
  EXPECT_EQ(m_run->Of(S::sectionAdresse).at(0)["Adresses.Ville"], "Lyon");
  EXPECT_TRUE(m_run->Produced());
}

TEST_F(CustomerList, TheInvoicePeriodKeepsTheCustomersWithAnInvoiceInItAndListsThemInEveryCurrency) {
  m_dossier.Customer("C1", "Un");
  m_dossier.Customer("C2", "Deux");  // only CHF invoices
  m_dossier.Customer("C3", "Trois");  // invoices outside the period only
  m_dossier.Customer("C4", "Quatre");  // none
  Invoice("C1", 1, EDate(2026, 12, 31));  // the day before: out
  Invoice("C1", 2, EDate(2027, 1, 1));    // the first day: in
  Invoice("C1", 3, EDate(2027, 1, 31));   // the last day: in
  Invoice("C2", 4, EDate(2027, 1, 15), "CHF");
  Invoice("C2", 5, EDate(2027, 1, 20), "CHF");
  Invoice("C3", 6, EDate(2027, 2, 1));  // the day after: out
  m_dossier.AddDocument(TypePiece::kCommandeClient, "CC", 7, EDate(2027, 1, 10), "C4");  // not an invoice
  std::vector<Section> withCriteria = kSections;
  withCriteria[S::sectionClient].fields.push_back("Clients!Liste.DateFactureA");
  EXPECT_EQ(Play(WithPeriod(Provider(false), EDate(2027, 1, 1), EDate(2027, 1, 31)), withCriteria), 0);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C1", "C2"})) << m_run->Text();
  // The criteria reach the model under the list's family.
  EXPECT_EQ(m_run->Stream().at(0)["Clients!Liste.DateFactureA"], "31/01/2027") << m_run->Text();
  EXPECT_EQ(Invoices(), (std::vector<std::string>{"2/EUR", "3/EUR", "4/CHF", "5/CHF"})) << m_run->Text();
  EXPECT_EQ(Sections(), (std::vector<int>{0, 1, 1, 0, 1, 1})) << m_run->Text();

  // Labels under the same period: one label per copy, no invoice.
  EXPECT_EQ(Play(WithPeriod(Provider(true, false, 2), EDate(2027, 1, 1), EDate(2027, 1, 31))), 0);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C1", "C1", "C2", "C2"})) << m_run->Text();
  EXPECT_TRUE(m_run->Of(S::sectionFacture).empty());

  // The criteria without a period (the box unchecked): no invoice at all.
  S* plain = Provider(false);
  plain->AttachCriteria(nullptr);
  EXPECT_EQ(Play(plain), 0);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C1", "C2", "C3", "C4"})) << m_run->Text();
  EXPECT_TRUE(m_run->Of(S::sectionFacture).empty());
}

TEST_F(CustomerList, ExceededModeListsOnlyTheCustomersOverTheirMaximumAndNeverWritesThem) {
  const long over = m_dossier.Customer("C1", "Dessus", {{"EncoursMax", 500.0}, {"CAVentes", 500.01}});
  m_dossier.Customer("C2", "Egal", {{"EncoursMax", 500.0}, {"CAVentes", 500.0}});
  m_dossier.Customer("C3", "Sans maximum", {{"EncoursMax", 0.0}, {"CAVentes", 9999.0}});
  m_dossier.Customer("C4", "Presque", {{"EncoursMax", 500.0}, {"CAVentes", 500.004}});  // 500.00 as shown
  Contact("C1", "Jean");
  EXPECT_EQ(Play(Provider(false, true)), 0);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C1"})) << m_run->Text();
  EXPECT_EQ(m_run->Stream().at(0)["Client.DepassementEncours"], "0.01") << m_run->Text();
  // No detail section in this mode.
  EXPECT_EQ(Sections(), (std::vector<int>{0})) << m_run->Text();
  CClient clients;
  ASSERT_EQ(clients.RePos(over), over);
  // The stored figures stay, and so does the outstanding read from them.
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(clients.GetBuffer()), CClient::kCAVentes), 500.01);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(clients.GetBuffer()), CClient::kEncours), 500.01);

  // A selection prints every customer chosen, over or not, with its details.
  S* chosen = Provider(false, true);
  chosen->m_printSelection = 1;
  chosen->Selection() = {static_cast<int32_t>(m_dossier.Customer("C5", "Sage")), static_cast<int32_t>(over)};
  EXPECT_EQ(Play(chosen), 0);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C5", "C1"})) << m_run->Text();
  EXPECT_EQ(Sections(), (std::vector<int>{0, 0, 5, 6, 7})) << m_run->Text();
}

TEST_F(CustomerList, WithTheAccountingLinkTheAccountsBalanceDecidesAndAMissingAccountKeepsTheStoredAmount) {
  m_dossier.Customer("C1", "Compte dessus", {{"EncoursMax", 500.0}, {"CAVentes", 10.0}, {"NoCompte", "411C1"}});
  m_dossier.Customer("C2", "Compte dessous", {{"EncoursMax", 500.0}, {"CAVentes", 900.0}, {"NoCompte", "411C2"}});
  m_dossier.Customer("C3", "Sans compte", {{"EncoursMax", 500.0}, {"CAVentes", 600.0}, {"NoCompte", "411XX"}});
  m_dossier.Add("Compte", {{"NumeroCompte", "411C1"}, {"DebitTotalCompte", 800.0}, {"CreditTotalCompte", 100.0}});
  m_dossier.Add("Compte", {{"NumeroCompte", "411C2"}, {"DebitTotalCompte", 300.0}, {"CreditTotalCompte", 0.0}});
  m_dossier.App().SetLienComptaActif(true);
  EXPECT_EQ(Play(Provider(false, true)), 0);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C1", "C3"})) << m_run->Text();
  EXPECT_EQ(m_run->Stream().at(0)["Client.DepassementEncours"], "200") << m_run->Text();
  // The register never reads the chart of accounts.
  S* till = Provider(false, true);
  till->SetRegister(Chaine());
  EXPECT_EQ(Play(till), 0);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C2", "C3"})) << m_run->Text();
  m_dossier.App().SetLienComptaActif(false);
}

TEST_F(CustomerList, LabelsPlayTheCopiesInTheSelectionOrderWithTheBillingContactAndAddressAtHand) {
  const long c1 = m_dossier.Customer("C1", "Un");
  const long c2 = m_dossier.Customer("C2", "Deux");
  m_dossier.Customer("C3", "Trois");
  Contact("C2", "Paul");
  Address("C2", "Livraison", CAdresses::usageLivraison, 1);
  Address("C2", "Facture", CAdresses::usageFacturation, 1);
  std::vector<Section> sections = {{S::sectionClient, {"Client.Code", "Contacts.NomContact", "Adresses.Ville"}}};
  EXPECT_EQ(Play(Provider(true, false, 2), sections), 0);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C1", "C1", "C2", "C2", "C3", "C3"})) << m_run->Text();
  S* provider = Provider(true, false, 3);
  provider->m_printSelection = 1;
  provider->Selection() = {static_cast<int32_t>(c2), 999999, static_cast<int32_t>(c1)};
  EXPECT_EQ(Play(provider, sections), 0);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C2", "C2", "C2", "C1", "C1", "C1"})) << m_run->Text();
  EXPECT_EQ(m_run->Stream()[0]["Contacts.NomContact"], "Paul");
  EXPECT_EQ(m_run->Stream()[0]["Adresses.Ville"], "Facture");
  // C1 has none: nothing of C2's is left in the buffers.
  EXPECT_EQ(m_run->Stream()[3]["Contacts.NomContact"], "");
  EXPECT_EQ(m_run->Stream()[3]["Adresses.Ville"], "");
}

TEST_F(CustomerList, TheRegistersListLeavesItsDefaultCustomerOutAndHasNoPeriodicInvoicing) {
  m_dossier.Customer("DIV001", "Divers");
  m_dossier.Customer("DIV0011", "Autre");  // the default code is a prefix of it: kept
  m_dossier.Customer("C1", "Un");
  m_dossier.Add("FactPeriode", {{"GenreTiers", 0}, {"CodeTiers", "C1"}, {"Periodicite", 1}});
  S* till = Provider(false);
  till->SetRegister(Chaine("DIV001"));
  EXPECT_EQ(Play(till), 0);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C1", "DIV0011"})) << m_run->Text();
  EXPECT_TRUE(m_run->Of(S::sectionPeriodique).empty()) << m_run->Text();
}

TEST_F(CustomerList, TheClassificationAndTheRangesChooseTheCustomersALowerBoundAloneLeavingTheUpperEndOpen) {
  m_dossier.Customer("C1", "Un", {{"CodeRepresentant", "R1"}, {"CodeFamille", "F1"}, {"Statut", 1}});
  m_dossier.Customer("C2", "Deux", {{"CodeRepresentant", "R2"}, {"CodeFamille", "F2"}, {"Statut", 2}});
  m_dossier.Customer("C3", "Trois", {{"CodeRepresentant", "R3"}, {"CodeFamille", "F3"}, {"Statut", 2}});
  const EIxIndex byRep = m_dossier.Sort("Client", {"CodeRepresentant"});
  const EIxIndex byFamily = m_dossier.Sort("Client", {"CodeFamille"});
  const struct {
    const EIxIndex* sort;
    const char* repFrom;
    const char* familyFrom;
    std::vector<std::string> codes;
  } cases[] = {
      {&byRep, "R2", "", {"C2", "C3"}},
      {&byFamily, "", "F2", {"C2", "C3"}},
      {&byRep, "", "", {"C1", "C2", "C3"}},
  };
  for (const auto& c : cases) {
    S* provider = Provider(false);
    std::strcpy(provider->m_criteria.filter.representantDe, c.repFrom);
    std::strcpy(provider->m_criteria.filter.familleDe, c.familyFrom);
    provider->AttachCriteria(nullptr);
    provider->KeyRange().key = c.sort->KeyNumber();
    ClientsKeyRange(c.sort, *provider);
    EXPECT_EQ(provider->m_bounded, c.repFrom[0] || c.familyFrom[0] ? 1 : 0) << c.repFrom << c.familyFrom;
    EXPECT_EQ(Play(provider), 0);
    EXPECT_EQ(Codes(), c.codes) << c.repFrom << " " << c.familyFrom << ": " << m_run->Text();
  }
  // The classification, while the company uses them.
  auto* company = const_cast<uint8_t*>(EAppServices::CurrentSocieteRecord());
  ASSERT_NE(company, nullptr);
  company[CSociete::kModeStatuts] = 1;
  S* provider = Provider(false);
  provider->m_criteria.filter.statut = 2;
  provider->AttachCriteria(nullptr);
  EXPECT_EQ(Play(provider), 0);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"C2", "C3"})) << m_run->Text();
  company[CSociete::kModeStatuts] = 0;
}

TEST_F(CustomerList, AFailedPlayStopsTheRunWithoutItsEnd) {
  for (const char* code : {"C1", "C2", "C3"}) {
    m_dossier.Customer(code);
    Contact(code, "X");
  }
  std::vector<Section> sections = kSections;
  sections[S::sectionContact].stop = true;
  auto* provider = new report_bench::Stopping<S>(2);
  provider->SetModelFamily(kFamilleClientsListe);
  EXPECT_EQ(Play(provider, sections), 1);
  EXPECT_EQ(Sections(), (std::vector<int>{0, 5, 6, 7, 0, 5, 6})) << m_run->Text();
  EXPECT_FALSE(m_run->Produced());
}

TEST_F(CustomerList, TheProgramsModelsPrintTheListTheExceededOutstandingAndTheLabels) {
  m_dossier.Customer("C1", "Menuiserie Alpine", {{"CP", "38000"}, {"Ville", "Grenoble"}, {"EncoursMax", 500.0},
                                                 {"CAVentes", 750.0}});
  Contact("C1", "Jeanne Martin");
  Address("C1", "Quai des Planches", CAdresses::usageFacturation, 1);
  Invoice("C1", 41, EDate(2027, 1, 15), "CHF");
  m_dossier.Customer("C2", "Verrerie Nord");
  QTemporaryDir folder;
  const QString list = report_bench::PlayProgramModel(Provider(false), PrintClientsCallback,
                                                      folder.filePath(QStringLiteral("liste.pdf")));
  for (const char* text : {"Liste des clients", "Menuiserie Alpine", "38000", "Grenoble", "Contacts",
                           "Jeanne Martin", "Adresses", "Quai des Planches", "Verrerie Nord"})
    EXPECT_TRUE(list.contains(QString::fromUtf8(text))) << text << " in " << list.toStdString();
  const QString invoices = report_bench::PlayProgramModel(
      WithPeriod(Provider(false), EDate(2027, 1, 1), EDate(2027, 1, 31)), PrintClientsCallback,
      folder.filePath(QStringLiteral("factures.pdf")));
  for (const char* text : {"Menuiserie Alpine", "Facture", "41", "15/01/2027", "CHF"})
    EXPECT_TRUE(invoices.contains(QString::fromUtf8(text))) << text << " in " << invoices.toStdString();
  EXPECT_FALSE(invoices.contains(QStringLiteral("Verrerie Nord"))) << invoices.toStdString();
  const QString exceeded = report_bench::PlayProgramModel(Provider(false, true), PrintClientsCallback,
                                                          folder.filePath(QStringLiteral("encours.pdf")));
  for (const QString& text : {QStringLiteral("Encours dépassés"), QStringLiteral("Menuiserie Alpine"),
                              QStringLiteral("750,00"), QStringLiteral("500,00"), QStringLiteral("250,00")})
    EXPECT_TRUE(exceeded.contains(text)) << text.toStdString() << " in " << exceeded.toStdString();
  EXPECT_FALSE(exceeded.contains(QStringLiteral("Verrerie Nord"))) << exceeded.toStdString();
  const QString labels = report_bench::PlayProgramModel(Provider(true, false, 2), PrintClientsCallback,
                                                        folder.filePath(QStringLiteral("etiquettes.pdf")));
  EXPECT_EQ(labels.count(QStringLiteral("Menuiserie Alpine")), 2) << labels.toStdString();
  EXPECT_EQ(labels.count(QStringLiteral("Jeanne Martin")), 2) << labels.toStdString();
  EXPECT_EQ(labels.count(QStringLiteral("Verrerie Nord")), 2) << labels.toStdString();
}

TEST_F(CustomerList, TheProviderOfEachModeHasItsFamilyAndItsPreviewTitle) {
  const struct {
    bool labels, exceeded;
    const char* family;
    const char* title;
  } cases[] = {
      {false, false, kFamilleClientsListe, "Aperçu de la liste des clients"},
      {true, false, kFamilleClientsEtiquettes, "Aperçu des étiquettes Clients"},
      {false, true, kFamilleClientsEncours, "Aperçu des encours dépassés"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<S> provider(NewClientsProvider(nullptr, c.labels, c.exceeded));
    EXPECT_EQ(provider->GetModelFamily(), Chaine(c.family));
    EXPECT_EQ(provider->GetDocumentTitle(), Chaine(c.title));
  }
}

// --- the dialog ----------------------------------------------------------------------------

class CustomerListDialog : public report_bench::DialogTest {};

TEST_F(CustomerListDialog, TheCustomerPageWhenShownAttachesItsRangesAndItsInvoicePeriodOnlyWhenItsBoxIsChecked) {
  m_dossier.Customer("C1", "Un");
  {
    S provider;
    provider.SetModelFamily(kFamilleClientsListe);
    CDlgOptionClients dialog(&provider);
    Show(dialog);
    ASSERT_TRUE(dialog.ApplyOptions());
    EXPECT_FALSE(provider.HasCriteria());
    EXPECT_EQ(dialog.GetReportName(), Chaine("Impression de la liste des clients"));
    EXPECT_TRUE(dialog.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
    ASSERT_NE(dialog.GetGeneralPage(), nullptr);
    EXPECT_NE(dialog.GetGeneralPage()->GetSortCombo(), nullptr);
  }
  S provider;
  provider.SetModelFamily(kFamilleClientsListe);
  CDlgOptionClients dialog(&provider);
  Show(dialog);
  dialog.ActivatePage(dialog.GetCustomerPage());
  QCheckBox* box = dialog.GetCustomerPage()->GetDateFilterBox();
  ASSERT_NE(box, nullptr);
  box->setChecked(false);
  dialog.GetCustomerPage()->OnFiltreDate();
  ASSERT_TRUE(dialog.ApplyOptions());
  EXPECT_TRUE(provider.HasCriteria());
  EXPECT_FALSE(provider.m_criteria.HasInvoicePeriod());
  box->setChecked(true);
  dialog.GetCustomerPage()->OnFiltreDate();
  ASSERT_TRUE(dialog.ApplyOptions());
  EXPECT_TRUE(provider.m_criteria.HasInvoicePeriod());
  EXPECT_EQ(EDate(provider.m_criteria.factureDu), dialog.GetCustomerPage()->GetStart());
  EXPECT_EQ(EDate(provider.m_criteria.factureAu), dialog.GetCustomerPage()->GetEnd());
}

TEST_F(CustomerListDialog, AChosenClassificationBeginsEveryOrderAndIsKeptWithoutAKeyRange) {
  auto* company = const_cast<uint8_t*>(EAppServices::CurrentSocieteRecord());
  ASSERT_NE(company, nullptr);
  company[CSociete::kModeStatuts] = 1;
  S provider;
  provider.SetModelFamily(kFamilleClientsListe);
  CDlgOptionClients dialog(&provider);
  Show(dialog);
  dialog.ActivatePage(dialog.GetCustomerPage());
  QComboBox* status = dialog.GetCustomerPage()->GetStatusCombo();
  ASSERT_NE(status, nullptr);
  ASSERT_TRUE(status->isEnabled());
  ASSERT_GT(status->count(), 1);
  const int16_t chosen = static_cast<int16_t>(status->itemData(1).toInt());
  status->setCurrentIndex(1);
  dialog.GetCustomerPage()->OnSelchangeStatut();
  EXPECT_EQ(dialog.GetGeneralPage()->GetSortCombo()->GetPrefix().Fields(),
            (std::vector<uint32_t>{CTriVariableComboPrintStatClient::kFieldStatus}));
  ASSERT_TRUE(dialog.ApplyOptions());
  EXPECT_EQ(provider.m_criteria.filter.statut, chosen);
  EXPECT_EQ(provider.m_sortFieldId, static_cast<int>(CTriVariableComboPrintStatClient::kFieldStatus));
  EXPECT_EQ(provider.m_bounded, 0);
  company[CSociete::kModeStatuts] = 0;
}

TEST_F(CustomerListDialog, TheLabelsAndTheExceededModesHaveTheirOwnFirstPage) {
  S labels;
  labels.m_labels = 1;
  labels.SetModelFamily(kFamilleClientsEtiquettes);
  CDlgOptionClients labelDialog(&labels);
  Show(labelDialog);
  EXPECT_EQ(labelDialog.GetReportName(), Chaine("Impression des étiquettes Clients"));
  ASSERT_NE(labelDialog.GetLabelPage(), nullptr);
  EXPECT_FALSE(labelDialog.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
  for (int refused : {0, 100}) {
    labelDialog.GetLabelPage()->CopiesEdit().Edit()->setValue(refused);
    EXPECT_FALSE(labelDialog.ApplyOptions()) << refused;
    EXPECT_EQ(labels.m_copies, 1) << refused;
  }
  labelDialog.GetLabelPage()->CopiesEdit().Edit()->setValue(5);
  ASSERT_TRUE(labelDialog.ApplyOptions());
  EXPECT_EQ(labels.m_copies, 5);
  EXPECT_EQ(labels.GetPrinterId(), SPrintOption::kPrinterLabels);

  S exceeded;
  exceeded.m_exceeded = 1;
  exceeded.SetModelFamily(kFamilleClientsEncours);
  CDlgOptionClients exceededDialog(&exceeded);
  Show(exceededDialog);
  EXPECT_EQ(exceededDialog.GetReportName(), Chaine("Impression des encours dépassés"));
  ASSERT_NE(exceededDialog.GetGeneralPage(), nullptr);
  EXPECT_EQ(exceededDialog.GetGeneralPage()->GetAscendingBox(), nullptr);
  ASSERT_TRUE(exceededDialog.ApplyOptions());
  EXPECT_EQ(exceeded.m_copies, 1);
}

}  // namespace customer_list_test
