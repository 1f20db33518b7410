// The supplier list and labels, run on the report bench: which sections
// play for each supplier, by the criteria, the selection and the copies;
// and the dialog that collects them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <memory>

#include "business/catalogue/pictures/CImages.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CFourn.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionEtiquettes.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/CPrintDefaultPage.h"
#include "reports/lists/PrintFournisseurs.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace supplier_list_test {

using report_bench::Section;
using S = SPrintFournisseurs;

const std::vector<Section> kSections = {
    {S::sectionFournisseur, {"Fourn.Code"}},
    {S::sectionAvantContacts, {"Fourn.Code"}},
    {S::sectionContact, {"Contacts.NomContact"}},
    {S::sectionApresContacts, {"Fourn.Code"}},
    {S::sectionAvantAdresses, {"Fourn.Code"}},
    {S::sectionAdresse, {"Adresses.Ville"}},
    {S::sectionApresAdresses, {"Fourn.Code"}},
};

class SupplierList : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
  }
  long Contact(const char* supplier, const char* name) {
    return m_dossier.Add("Contacts", {{"TypeTiers", 2}, {"CodeTiers", supplier}, {"NomContact", name}});
  }
  long Address(const char* supplier, const char* town, int use = 0, int main = 0) {
    return m_dossier.Add("Adresses", {{"TypeTiers", 2}, {"CodeTiers", supplier}, {"NumAdresse", ++m_addresses},
                                      {"Usage", use}, {"Principale", main}, {"Adresse", town}, {"Ville", town}});
  }
  S* Provider(bool labels, int copies = 1) {
    auto* provider = new S;
    provider->SetModelFamily(labels ? kFamilleFournisseursEtiquettes : kFamilleFournisseursListe);
    provider->m_labels = labels ? 1 : 0;
    provider->m_copies = copies;
    return provider;
  }
  int Play(S* provider, std::vector<Section> sections = kSections) {
    m_run = std::make_unique<report_bench::Run>(provider->GetModelFamily().GetString(), std::move(sections));
    return m_run->Play(provider, PrintFournisseursCallback);
  }
  std::vector<int> Sections() const { return m_run->Sections(); }
  std::vector<std::string> Codes() const {
    std::vector<std::string> codes;
    for (const report_bench::Played& played : m_run->Of(S::sectionFournisseur)) codes.push_back(played["Fourn.Code"]);
    return codes;
  }

  report_bench::Dossier m_dossier;
  std::unique_ptr<report_bench::Run> m_run;
  int m_addresses = 0;
};

TEST_F(SupplierList, ContactsAndAddressesFollowEachSupplierWithTheirHeadersOnlyWhenThereAreAny) {
  m_dossier.Supplier("F1", "Un");
  Contact("F1", "Jean");
  m_dossier.Supplier("F2", "Deux");
  Contact("F2", "Paul");
  Contact("F2", "Anne");
  Address("F2", "Lyon");
  m_dossier.Supplier("F3", "Trois");  // nothing attached
  EXPECT_EQ(Play(Provider(false)), 0);
  EXPECT_EQ(Sections(), (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 2, 3, 4, 5, 6, 0})) << m_run->Text();
  EXPECT_EQ(m_run->Stream()[1]["Fourn.Code"], "F1");
  EXPECT_EQ(m_run->Of(S::sectionAdresse).at(0)["Adresses.Ville"], "Lyon");
  EXPECT_TRUE(m_run->Produced());
}

TEST_F(SupplierList, TheStateAndTheRangesChooseTheSuppliersOnceTheCriteriaAreAttached) {
  m_dossier.Supplier("A1", "Actif", {{"Etat", 0}});
  m_dossier.Supplier("I1", "Inactif", {{"Etat", 1}});
  m_dossier.Supplier("I2", "Autre", {{"Etat", 1}, {"CodeFamille", "FAM"}});
  const struct {
    int16_t state;
    const char* familyFrom;
    std::vector<std::string> codes;
  } cases[] = {
      {1, "", {"I1", "I2"}},        // "Inactif"
      {0, "", {"A1"}},              // "Actif"
      {2, "", {"A1", "I1", "I2"}},  // "Tous"
      {2, "FAM", {"I2"}},           // family from "FAM", upper end open
  };
  std::vector<Section> withCriteria = kSections;
  withCriteria[S::sectionFournisseur].fields = {"Fourn.Code", "Fournisseur!Liste.Etat", "Fournisseur!Liste.FamilleDe"};
  for (const auto& c : cases) {
    S* provider = Provider(false);
    provider->m_criteria.etat = c.state;
    std::strcpy(provider->m_criteria.familleDe, c.familyFrom);
    provider->AttachCriteria(nullptr);
    EXPECT_EQ(Play(provider, withCriteria), 0);
    EXPECT_EQ(Codes(), c.codes) << c.state << " " << c.familyFrom << ": " << m_run->Text();
    // The criteria reach the model under the list's family.
    EXPECT_EQ(m_run->Stream().at(0)["Fournisseur!Liste.Etat"], std::to_string(c.state)) << m_run->Text();
    EXPECT_EQ(m_run->Stream().at(0)["Fournisseur!Liste.FamilleDe"], c.familyFrom) << m_run->Text();
  }
  // Criteria never attached (the page never shown): every supplier.
  S* untouched = Provider(false);
  untouched->m_criteria.etat = 1;
  EXPECT_EQ(Play(untouched), 0);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"A1", "I1", "I2"})) << m_run->Text();
}

TEST_F(SupplierList, LabelsPlayTheCopiesInTheSelectionOrderWithTheMainContactAndBillingAddressAtHand) {
  const long f1 = m_dossier.Supplier("F1", "Un");
  const long f2 = m_dossier.Supplier("F2", "Deux");
  m_dossier.Supplier("F3", "Trois");
  Contact("F2", "Paul");
  Address("F2", "Autre", CAdresses::usageFacturation);
  Address("F2", "Retrait", CAdresses::usageLivraison, 1);
  Address("F2", "Facture", CAdresses::usageFacturation, 1);
  S* provider = Provider(true, 3);
  provider->m_printSelection = 1;
  provider->Selection() = {static_cast<int32_t>(f2), static_cast<int32_t>(f1)};
  std::vector<Section> sections = {{S::sectionFournisseur, {"Fourn.Code", "Contacts.NomContact", "Adresses.Ville"}}};
  EXPECT_EQ(Play(provider, sections), 0);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"F2", "F2", "F2", "F1", "F1", "F1"})) << m_run->Text();
  EXPECT_EQ(m_run->Stream()[0]["Contacts.NomContact"], "Paul");
  EXPECT_EQ(m_run->Stream()[0]["Adresses.Ville"], "Facture");
  // F1 has none: nothing of F2's is left in the buffers.
  EXPECT_EQ(m_run->Stream()[3]["Contacts.NomContact"], "");
  EXPECT_EQ(m_run->Stream()[3]["Adresses.Ville"], "");
}

TEST_F(SupplierList, ASelectionPrintsTheSameSectionsAsTheFullPassAndSkipsSuppliersGone) {
  const long f1 = m_dossier.Supplier("F1", "Un");
  Contact("F1", "Jean");
  Address("F1", "Lyon");
  EXPECT_EQ(Play(Provider(false)), 0);
  const std::vector<int> full = Sections();
  S* provider = Provider(false);
  provider->m_printSelection = 1;
  provider->Selection() = {static_cast<int32_t>(f1), 999999};
  EXPECT_EQ(Play(provider), 0);
  EXPECT_EQ(Sections(), full) << m_run->Text();

  // A selection of suppliers gone only: the report still ends, empty.
  S* gone = Provider(false);
  gone->m_printSelection = 1;
  gone->Selection() = {999999};
  EXPECT_EQ(Play(gone), 0);
  EXPECT_TRUE(Sections().empty()) << m_run->Text();
  EXPECT_TRUE(m_run->Produced());
}

TEST_F(SupplierList, AFailedPlayStopsTheRunWithoutItsEnd) {
  for (const char* code : {"F1", "F2", "F3"}) {
    m_dossier.Supplier(code);
    Contact(code, "X");
  }
  std::vector<Section> sections = kSections;
  sections[S::sectionContact].stop = true;
  auto* provider = new report_bench::Stopping<S>(2);
  provider->SetModelFamily(kFamilleFournisseursListe);
  EXPECT_EQ(Play(provider, sections), 1);
  // The section after the second contact is refused: neither that
  // footer nor the third supplier follows, and the report is not ended.
  EXPECT_EQ(Sections(), (std::vector<int>{0, 1, 2, 3, 0, 1, 2})) << m_run->Text();
  EXPECT_FALSE(m_run->Produced());
}

TEST_F(SupplierList, APictureFileWrittenForTheRunIsGoneAfterIt) {
  m_dossier.Supplier("F1");
  {
    QTemporaryDir source;
    const QString png = source.filePath(QStringLiteral("f1.bmp"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));
    CImages images;
    images.InitBuffer();
    ASSERT_TRUE(images.LoadFromFile(FromQString(png)));
    ASSERT_GE(images.Enregistrer(CImages::imageFournisseur, "F1"), 0);
  }
  // The file the picture reader writes, and another one the run did not
  // make beside it.
  CImages reader(true);
  ASSERT_GE(reader.Find(CImages::imageFournisseur, "F1"), 0);
  const QString written = ToQString(reader.GetFichier());
  ASSERT_FALSE(written.isEmpty());
  ASSERT_TRUE(QFile::remove(written));
  const QString other = QFileInfo(written).dir().filePath(QStringLiteral("autre-fichier.bmp"));
  {
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
  }
  std::vector<Section> sections = {{S::sectionFournisseur, {"Fourn.Code"}}};
  EXPECT_EQ(Play(Provider(true, 2), sections), 0);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"F1", "F1"})) << m_run->Text();
  EXPECT_FALSE(QFile::exists(written));
  EXPECT_TRUE(QFile::exists(other));
  QFile::remove(other);
}

TEST_F(SupplierList, ThePdfIsNamedAfterTheModelFamily) {
  for (bool labels : {false, true}) {
    std::unique_ptr<S> provider(NewFournisseursProvider(nullptr, labels));
    EXPECT_EQ(provider->GetModelFamily(), Chaine(labels ? kFamilleFournisseursEtiquettes : kFamilleFournisseursListe));
    EXPECT_EQ(provider->GetDocumentTitle(), provider->GetModelFamily());
    const QString pdf = QFileInfo(ToQString(DesktopPdfPath(provider->GetDocumentTitle()))).fileName();
    EXPECT_NE(pdf, QStringLiteral(".pdf"));
    EXPECT_TRUE(pdf.startsWith(QStringLiteral("Fournisseur"))) << pdf.toStdString();
  }
}

TEST_F(SupplierList, TheProgramsModelsPrintTheSuppliersWithTheirContactsAndAddresses) {
  m_dossier.Supplier("F1", "Scierie du Val", {{"CPAdresseCde", "38000"}, {"VilleAdresseCde", "Grenoble"}});
  Contact("F1", "Jeanne Martin");
  Address("F1", "Quai des Planches", CAdresses::usageFacturation, 1);
  m_dossier.Supplier("F2", "Verrerie Nord");
  QTemporaryDir folder;
  const QString list = report_bench::PlayProgramModel(Provider(false), PrintFournisseursCallback,
                                                      folder.filePath(QStringLiteral("liste.pdf")));
  for (const char* text : {"Liste des fournisseurs", "Scierie du Val", "38000", "Grenoble", "Contacts",
                           "Jeanne Martin", "Adresses", "Quai des Planches", "Verrerie Nord"})
    EXPECT_TRUE(list.contains(QString::fromUtf8(text))) << text << " in " << list.toStdString();
  const QString labels = report_bench::PlayProgramModel(Provider(true, 2), PrintFournisseursCallback,
                                                        folder.filePath(QStringLiteral("etiquettes.pdf")));
  EXPECT_EQ(labels.count(QStringLiteral("Scierie du Val")), 2) << labels.toStdString();
  EXPECT_EQ(labels.count(QStringLiteral("Jeanne Martin")), 2) << labels.toStdString();
  EXPECT_EQ(labels.count(QStringLiteral("Verrerie Nord")), 2) << labels.toStdString();
}

// --- the dialog ----------------------------------------------------------------------------

class SupplierListDialog : public report_bench::DialogTest {};

TEST_F(SupplierListDialog, TheCriteriaPageWhenShownAttachesItsStateAndItsRange) {
  m_dossier.Supplier("F1", "Un");
  {
    // Never shown: no criteria, every state.
    S provider;
    provider.SetModelFamily(kFamilleFournisseursListe);
    CDlgOptionFournisseurs dialog(&provider);
    Show(dialog);
    ASSERT_TRUE(dialog.ApplyOptions());
    EXPECT_FALSE(provider.HasCriteria());
    EXPECT_EQ(provider.m_copies, 1);
    EXPECT_EQ(dialog.GetReportName(), Chaine("Impression de la liste des fournisseurs"));
    EXPECT_TRUE(dialog.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
  }
  S provider;
  provider.SetModelFamily(kFamilleFournisseursListe);
  CDlgOptionFournisseurs dialog(&provider);
  Show(dialog);
  dialog.ActivatePage(dialog.GetSupplierPage());
  QComboBox* state = dialog.GetSupplierPage()->GetStateCombo();
  ASSERT_NE(state, nullptr);
  const int inactive = state->findText(QStringLiteral("Inactif"));
  ASSERT_GE(inactive, 0);
  state->setCurrentIndex(inactive);
  ASSERT_TRUE(dialog.ApplyOptions());
  EXPECT_TRUE(provider.HasCriteria());
  EXPECT_EQ(provider.m_criteria.etat, CFourn::etatInactif);
}

TEST_F(SupplierListDialog, LabelCopiesOutsideOneToNinetyNineKeepTheDialogOpen) {
  S provider;
  provider.m_labels = 1;
  provider.SetModelFamily(kFamilleFournisseursEtiquettes);
  CDlgOptionFournisseurs dialog(&provider);
  Show(dialog);
  EXPECT_EQ(dialog.GetReportName(), Chaine("Impression des étiquettes Fournisseurs"));
  ASSERT_NE(dialog.GetLabelPage(), nullptr);
  EXPECT_EQ(dialog.GetGeneralPage(), nullptr);
  EXPECT_FALSE(dialog.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
  // The plain form: the count only.
  EXPECT_FALSE(dialog.GetLabelPage()->Control(COptionEtiquettes::IDC_STOCK)->isVisible());
  EXPECT_TRUE(dialog.GetLabelPage()->Control(COptionEtiquettes::IDC_COPIES)->isVisible());
  for (int refused : {0, 100}) {
    dialog.GetLabelPage()->CopiesEdit().Edit()->setValue(refused);
    EXPECT_FALSE(dialog.ApplyOptions()) << refused;
    EXPECT_EQ(provider.m_copies, 1) << refused;
  }
  dialog.GetLabelPage()->CopiesEdit().Edit()->setValue(99);
  ASSERT_TRUE(dialog.ApplyOptions());
  EXPECT_EQ(provider.m_copies, 99);
  dialog.GetLabelPage()->CopiesEdit().Edit()->setValue(4);
  ASSERT_TRUE(dialog.ApplyOptions());
  EXPECT_EQ(provider.m_copies, 4);
  EXPECT_EQ(provider.GetPrinterId(), SPrintOption::kPrinterLabels);
}

TEST_F(SupplierListDialog, ASelectionHandedOnIsPrintedAsItIs) {
  const long f1 = m_dossier.Supplier("F1", "Un");
  for (bool labels : {false, true}) {
    std::unique_ptr<S> provider(NewFournisseursProvider(nullptr, labels));
    provider->Selection() = {static_cast<int32_t>(f1)};
    CDlgOptionFournisseurs dialog(provider.get());
    Show(dialog);
    QCheckBox* selection = dialog.GetOptionPage(0)->GetSelectionBox();
    ASSERT_NE(selection, nullptr) << labels;
    EXPECT_TRUE(selection->isChecked()) << labels;
    ASSERT_TRUE(dialog.ApplyOptions());
    EXPECT_EQ(provider->m_printSelection, 1) << labels;
  }
}

}  // namespace supplier_list_test
