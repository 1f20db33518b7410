// The imports of articles, generic articles and supplier catalogues, from
// their menu commands on a dossier of the program, the wizard driven as a
// user would through its pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CArticleAuxImport.h"
#include "business/company/CSociete.h"
#include "data/ImportDestinationTable.h"
#include "dict/ArtFourn.h"
#include "dict/Article.h"
#include "framework/heddon/EEventLog.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/maintenance/import/ImportArtMaster.h"
#include "management/maintenance/import/ImportArticle.h"
#include "management/maintenance/import/ImportCommande.h"
#include "management/maintenance/import/PImpCatalogueFournisseur.h"
#include "tests/management/app/DossierFixture.h"

namespace {

struct ImpTestEvent {
  std::string kind, text;
};

// The events of the open dossier's log, in order.
std::vector<ImpTestEvent> ImpTestEvents() {
  ESchema* schema = ESchema::GetCurrent();
  EEventLog log(schema->GetDico()->GetDico()->FindRubric("EventLog"), schema);
  std::vector<ImpTestEvent> events;
  EDataTable* table = log.GetTable();
  if (!table) return events;
  table->ReadBlobs(true);
  for (long p = table->GetFirst(0); p >= 0; p = table->GetNext()) {
    EFieldSet& f = table->Fields();
    ImpTestEvent e;
    e.kind = std::string(static_cast<const char*>(f[EEventLog::kKindField].GetData()));
    std::string value;
    if (table->GetBlobValue(f[EEventLog::kTextField].GetID(), value)) e.text = value;
    events.push_back(e);
  }
  return events;
}

class ImportArticles : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
  }
  void TearDown() override {
    EWistral::ResetCurrentUser();
    Dossier::TearDown();
  }
  std::string File(const char* name, const std::string& text) {
    const std::string path = m_root + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static void AddArticle(const char* code, const char* designation, double ht1 = 0) {
    CArticle articles;
    articles.InitBuffer();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    RecordPutText(r, dict::Article::CodeArt.offset, dict::Article::CodeArt.width, code);
    RecordPutText(r, dict::Article::Designation.offset, dict::Article::Designation.width, designation);
    RecordPut(r, dict::Article::PxVenteHT0.offset, ht1);
    ASSERT_GE(articles.Insert(), 0);
  }
  static void AddFamille(const char* code) {
    CFamille familles;
    familles.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(familles.GetBuffer()), CFamille::kCode, CFamille::kCodeSize, code);
    ASSERT_GE(familles.Insert(), 0);
  }
  // The article of that code, or an empty record.
  static std::vector<uint8_t> Article(const char* code) {
    CArticle articles;
    char key[dict::Article::CodeArt.width] = {};
    std::strncpy(key, code, sizeof key - 1);
    if (articles.GetEqual(0, key, sizeof key) < 0) return {};
    const auto* r = static_cast<const uint8_t*>(articles.GetBuffer());
    return std::vector<uint8_t>(r, r + dict::Article::kSize);
  }
  static std::string Text(const std::vector<uint8_t>& r, const DFieldLayout& field) {
    if (r.empty()) return "<absent>";
    return std::string(reinterpret_cast<const char*>(r.data()) + field.offset,
                       strnlen(reinterpret_cast<const char*>(r.data()) + field.offset, field.width));
  }
  static double Number(const std::vector<uint8_t>& r, const DFieldLayout& field) {
    return r.empty() ? -1 : RecordGet<double>(r.data(), field.offset);
  }
  static long Count(int table) {
    GDataTable records(table);
    long n = 0;
    for (long p = records.GetFirst(0); p >= 0; p = records.GetNext()) ++n;
    return n;
  }
  // From the file page to the first page after the format.
  static void ToOptions(ImportWizard& wizard, const std::string& path) {
    wizard.restart();
    wizard.GetPathEdit()->setText(QString::fromStdString(path));
    wizard.next();
    ASSERT_EQ(wizard.currentId(), ImportWizard::FormatPage);
    wizard.next();
  }
  // Runs the command, `drive` working the wizard it opens; true when one
  // opened.
  bool Run(int command, const std::function<void(ImportWizard&)>& drive) {
    bool opened = false;
    OnNextModal([&](QWidget* modal) {
      auto* wizard = dynamic_cast<ImportWizard*>(modal);
      ASSERT_NE(wizard, nullptr);
      opened = true;
      drive(*wizard);
      if (wizard->isVisible()) wizard->accept();
    });
    m_app->ExecuteCommand(command);
    QApplication::processEvents();
    return opened;
  }
  // The article import as a creation, its pages left as they are.
  void ImportCreation(const std::string& path, const char* famille = "") {
    ASSERT_TRUE(Run(CTralonApp::ID_IMPORT_ARTICLES, [&](ImportWizard& w) {
      auto& wizard = static_cast<ImportArticle&>(w);
      ToOptions(wizard, path);
      ASSERT_EQ(wizard.currentId(), wizard.GetPage1Id());
      wizard.GetPage1()->GetFamille()->setEditText(QString::fromUtf8(famille));
      wizard.next();
      ASSERT_EQ(wizard.currentId(), ImportWizard::ReconciliationPage);
      wizard.next();
      ASSERT_EQ(wizard.currentId(), ImportWizard::ResultPage);
    }));
  }
  std::vector<std::string> ArtEvents() {
    std::vector<std::string> texts;
    for (const ImpTestEvent& e : ImpTestEvents())
      if (e.kind == "ART") texts.push_back(e.text);
    return texts;
  }
};

TEST_F(ImportArticles, TheEventTellsWhatWasWrittenInsertsAndUpdates) {
  AddArticle("A1", "Ancien 1");
  AddArticle("A2", "Ancien 2");
  const std::string six = File("six.csv",
                               "CodeArt;Designation;PxVenteHT0\r\nA1;Vis 1;1,50\r\nA2;Vis 2;2\r\nA3;Vis 3;3\r\n"
                               "A4;Vis 4;4\r\nA5;Vis 5;5\r\nA6;Vis 6;6\r\n");
  ImportCreation(six);
  ASSERT_EQ(ArtEvents(), std::vector<std::string>{six + " (4 Insert - 2 Update)"});
  EXPECT_EQ(Text(Article("A1"), dict::Article::Designation), "Vis 1");
  EXPECT_EQ(Text(Article("A6"), dict::Article::Designation), "Vis 6");

  const std::string deux = File("deux.csv", "CodeArt;Designation\r\nA1;Vis un\r\nA2;Vis deux\r\n");
  ImportCreation(deux);
  ASSERT_EQ(ArtEvents().size(), 2u);
  EXPECT_EQ(ArtEvents()[1], deux + " (2 Update)");
  // Nothing written (the same rows again): no event.
  ImportCreation(deux);
  EXPECT_EQ(ArtEvents().size(), 2u);
  EXPECT_EQ(Count(dict::Article::kTableId), 6);

  EXPECT_STREQ(ImportArticle::EventText("a.csv", 12, 3), "a.csv (12 Insert - 3 Update)");
  EXPECT_STREQ(ImportArticle::EventText("a.csv", 5, 0), "a.csv (5 Insert)");
  EXPECT_STREQ(ImportArticle::EventText("a.csv", 0, 0), "");
  EXPECT_STREQ(ImportArticle::SourceFileName("file#/tmp/a.csv"), "/tmp/a.csv");
  EXPECT_STREQ(ImportArticle::SourceFileName("FILE#x"), "x");
  EXPECT_STREQ(ImportArticle::SourceFileName("Odbc#base"), "Odbc#base");
}

TEST_F(ImportArticles, ARefusedRowIsIncorrectAndTheUnknownFamilyTakesTheDefault) {
  AddFamille("F1");
  AddFamille("F2");
  // The middle row's VAT code is out of range: the article table refuses it.
  const std::string path = File("familles.csv",
                                "CodeArt;Designation;CodeFam;CodeTVA0\r\nB1;Avant;ZZZ;1\r\nB2;Refus;F2;12\r\n"
                                "B3;Apres;F2;1\r\nB4;Sans;;1\r\n");
  EArticleAuxImport* seen = nullptr;
  int32_t incorrect = -1;
  ASSERT_TRUE(Run(CTralonApp::ID_IMPORT_ARTICLES, [&](ImportWizard& w) {
    auto& wizard = static_cast<ImportArticle&>(w);
    ToOptions(wizard, path);
    wizard.GetPage1()->GetFamille()->setEditText(QStringLiteral("F1"));
    wizard.next();
    wizard.next();
    ASSERT_EQ(wizard.currentId(), ImportWizard::ResultPage);
    seen = wizard.GetOptions();
    incorrect = seen->nbIncorrect();
    EXPECT_STREQ(seen->CodeFamilleDefaut, "F1");
  }));
  EXPECT_EQ(incorrect, 1);
  EXPECT_EQ(Text(Article("B1"), dict::Article::CodeFam), "F1");  // unknown: the default
  EXPECT_EQ(Text(Article("B2"), dict::Article::CodeFam), "<absent>");
  EXPECT_EQ(Text(Article("B3"), dict::Article::CodeFam), "F2");
  EXPECT_EQ(Text(Article("B4"), dict::Article::CodeFam), "F1");
  ASSERT_EQ(ArtEvents().size(), 1u);
  EXPECT_EQ(ArtEvents()[0], path + " (3 Insert)");
}

TEST_F(ImportArticles, ATariffUpdateWithdrawsTheOtherPricesUntilACreationIsChosen) {
  AddArticle("C1", "Connu", 10);
  const std::string path = File("tarifs.csv",
                                "CodeArt;Designation;PxVenteHT0;PxVenteHT1;PxVenteTTC0;Coeff0;PxAchat\r\n"
                                "C1;Connu;11;12;13;2;5\r\nC2;Nouveau;21;22;23;3;6\r\n");
  ASSERT_TRUE(Run(CTralonApp::ID_IMPORT_ARTICLES, [&](ImportWizard& w) {
    auto& wizard = static_cast<ImportArticle&>(w);
    PImpArticle* page1 = wizard.GetPage1();
    ToOptions(wizard, path);
    page1->GetMajTarifs()->click();
    EXPECT_TRUE(page1->GetTarif()->isEnabled());
    EXPECT_TRUE(page1->GetRecopie()->isHidden());
    page1->GetTarif()->setCurrentIndex(2);
    wizard.next();
    ASSERT_EQ(wizard.currentId(), wizard.GetPage2Id());
    const QString explication = wizard.GetPage2()->GetExplication()->text();
    EXPECT_TRUE(explication.startsWith(QString::fromUtf8("Vous avez choisi l'import du Prix de vente HT pour le tarif "
                                                         "intitul\xC3\xA9 : '")))
        << explication.toStdString();
    // The price excluding tax is imported: the sale prices cannot be
    // recomputed, the coefficients are.
    EXPECT_FALSE(wizard.GetPage2()->GetVente()->isEnabled());
    EXPECT_TRUE(wizard.GetPage2()->GetCoef()->isChecked());
    EXPECT_TRUE(wizard.GetPage2()->GetAvertissement()->isHidden());
    wizard.next();
    ASSERT_EQ(wizard.currentId(), ImportWizard::ReconciliationPage);
    const ErFieldComposite& offered = wizard.GetOfferedFields();
    EXPECT_GE(offered.IndexOf(Chaine("PxVenteHT1")), 0);
    for (const char* name : {"PxVenteHT0", "PxVenteHT2", "PxVenteHT4", "PxVenteTTC0", "PxVenteTTC1", "Coeff0",
                             "Coeff1", "PxAchat"})
      EXPECT_EQ(offered.IndexOf(Chaine(name)), -1) << name;
    EXPECT_GE(offered.IndexOf(Chaine("Designation")), 0);
    // Back to page 1, a creation import: every price again.
    wizard.back();
    ASSERT_EQ(wizard.currentId(), wizard.GetPage2Id());
    wizard.back();
    ASSERT_EQ(wizard.currentId(), wizard.GetPage1Id());
    page1->GetMajTarifs()->click();
    EXPECT_FALSE(page1->GetTarif()->isEnabled());
    EXPECT_FALSE(page1->GetChamps()->isEnabled());
    wizard.next();
    ASSERT_EQ(wizard.currentId(), ImportWizard::ReconciliationPage);
    for (const char* name : {"PxVenteHT0", "PxVenteHT1", "PxVenteTTC0", "Coeff0", "PxAchat"})
      EXPECT_GE(wizard.GetOfferedFields().IndexOf(Chaine(name)), 0) << name;
    EXPECT_TRUE(wizard.IsFieldImported(dict::Article::PxVenteHT0.id));
    EXPECT_TRUE(wizard.IsFieldImported(dict::Article::PxAchat.id));
    wizard.next();
    ASSERT_EQ(wizard.currentId(), ImportWizard::ResultPage);
    EXPECT_EQ(wizard.GetOptions()->nbInserted(), 1);
  }));
  // The new article's prices as the file gives them, the sale price of
  // tariff 1 following its coefficient (the article table's rule).
  const std::vector<uint8_t> nouveau = Article("C2");
  EXPECT_DOUBLE_EQ(Number(nouveau, dict::Article::PxAchat), 6);
  EXPECT_DOUBLE_EQ(Number(nouveau, dict::Article::Coeff0), 3);
  EXPECT_DOUBLE_EQ(Number(nouveau, dict::Article::PxVenteHT0), 18);
}

TEST_F(ImportArticles, ThePagesFollowTheChosenPriceAndTheCheckAsksOrRefuses) {
  CArticle articles;
  ImportEData destination(&articles);
  CArticleAuxImport options;
  ImportArticle wizard(Chaine("Import Articles"), nullptr);
  wizard.Prepare(&destination, &options);
  EXPECT_EQ(wizard.GetSetting(), 4);
  const std::string path = File("check.csv", "CodeArt;Designation;PxVenteTTC2\r\nD1;Un;3\r\n");
  PImpArticle* page1 = wizard.GetPage1();
  PImpArticle1* page2 = wizard.GetPage2();
  ToOptions(wizard, path);
  // "TOUS" then the five tariffs; the organisation unchosen.
  EXPECT_EQ(page1->GetTarif()->count(), 6);
  EXPECT_EQ(page1->GetTarif()->itemText(0), QStringLiteral("TOUS"));
  EXPECT_EQ(page1->GetOrganisme()->currentIndex(), -1);
  EXPECT_FALSE(page1->GetChamps()->isEnabled());

  // The purchase price: no tariff, the copy to the supplier offered, an
  // empty scope.
  page1->GetMajTarifs()->click();
  page1->GetPrixAchat()->click();
  EXPECT_FALSE(page1->GetTarif()->isEnabled());
  EXPECT_FALSE(page1->GetTarifLabel()->isEnabled());
  EXPECT_FALSE(page1->GetRecopie()->isHidden());
  wizard.next();
  ASSERT_EQ(wizard.currentId(), wizard.GetPage2Id());
  EXPECT_TRUE(page2->GetExplication()->text().startsWith(QStringLiteral("Vous avez choisi l'import du Prix d'achat \n")))
      << page2->GetExplication()->text().toStdString();
  EXPECT_FALSE(page2->GetAchat()->isEnabled());
  wizard.next();  // the purchase price is offered, nothing else of the prices
  EXPECT_GE(wizard.GetOfferedFields().IndexOf(Chaine("PxAchat")), 0);
  EXPECT_EQ(wizard.GetOfferedFields().IndexOf(Chaine("PxVenteTTC2")), -1);
  m_messages.Clear();
  m_messages.QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(wizard.CheckAssociations());  // the purchase price has no column
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconInformation);
  EXPECT_NE(std::string(m_messages.Messages()[0].content.GetString()).find("prix d'achat"), std::string::npos);

  // A coefficient: its recomputation is not offered, the sale prices are,
  // with the warning.
  wizard.back();
  wizard.back();
  page1->GetCoef()->click();
  wizard.next();
  EXPECT_FALSE(page2->GetCoef()->isEnabled());
  page2->GetCoef()->setChecked(true);
  page2->FillExplanation();
  EXPECT_TRUE(page2->GetVente()->isChecked());
  EXPECT_FALSE(page2->GetAvertissement()->isHidden());
  page2->GetAchat()->click();
  EXPECT_TRUE(page2->GetAvertissement()->isHidden());

  // Tariff 3 including tax, its column there: no question; the code's
  // column there: the import may run.
  wizard.back();
  page1->GetPrixTTC()->click();
  page1->GetTarif()->setCurrentIndex(3);
  wizard.next();
  wizard.next();
  ASSERT_EQ(wizard.currentId(), ImportWizard::ReconciliationPage);
  for (const char* name : {"PxVenteTTC0", "PxVenteTTC1", "PxVenteTTC3", "PxVenteTTC4", "PxVenteHT2", "Coeff2",
                           "PxAchat"})
    EXPECT_EQ(wizard.GetOfferedFields().IndexOf(Chaine(name)), -1) << name;
  m_messages.Clear();
  EXPECT_TRUE(wizard.CheckAssociations());
  EXPECT_TRUE(m_messages.Messages().empty());
  // Tariff 2 has no column: asked, with its number for an empty name.
  wizard.back();
  wizard.back();
  page1->GetTarif()->setCurrentIndex(2);
  wizard.next();
  wizard.next();
  m_messages.QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(wizard.CheckAssociations());
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  const std::string question = m_messages.Messages()[0].content.GetString();
  EXPECT_NE(question.find("tarif '"), std::string::npos) << question;
  EXPECT_NE(question.find("TTC"), std::string::npos) << question;

  // Without the code, and with automatic codes without the designation:
  // refused with an error.
  wizard.back();
  wizard.back();
  page1->GetMajTarifs()->click();
  wizard.next();
  ASSERT_EQ(wizard.currentId(), ImportWizard::ReconciliationPage);
  wizard.RemoveField(dict::Article::CodeArt.id);
  m_messages.Clear();
  EXPECT_FALSE(wizard.CheckAssociations());
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_NE(std::string(m_messages.Messages()[0].content.GetString()).find("'Code'"), std::string::npos);
  options.CodeAuto = 1;
  wizard.RemoveField(dict::Article::Designation.id);
  m_messages.Clear();
  EXPECT_FALSE(wizard.CheckAssociations());
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_NE(std::string(m_messages.Messages()[0].content.GetString()).find("code automatique"), std::string::npos);
  EXPECT_EQ(Count(dict::Article::kTableId), 0);
}

TEST_F(ImportArticles, AGenericCodeMustLeaveRoomForTheAxesCodes) {
  CSociete stockee;
  ASSERT_GE(stockee.GetFirst(0), 0);
  for (auto* societe : {static_cast<uint8_t*>(stockee.GetBuffer()), const_cast<uint8_t*>(EAppServices::CurrentSocieteRecord())}) {
    ASSERT_NE(societe, nullptr);
    // Two axes of 6: a generic code of at most 17 - 12 = 5 characters.
    RecordPut<int16_t>(societe, CSociete::kNbGammes, 2);
    RecordPut<int16_t>(societe, CSociete::kLgGamme, 6);
    RecordPut<int16_t>(societe, CSociete::kLgGamme + 2, 6);
  }
  ASSERT_GE(stockee.Update(), 0);
  const std::string path = File("generiques.csv",
                                "CodeArtMaster;Designation\r\nCINQ5;Cinq\r\nSIX666;Six\r\n");
  // The code's column not associated: the import does not start.
  ASSERT_TRUE(Run(CTralonApp::ID_IMPORT_ARTMASTER, [&](ImportWizard& wizard) {
    ToOptions(wizard, path);
    ASSERT_EQ(wizard.currentId(), ImportWizard::ReconciliationPage);
    wizard.RemoveField(dict::ArtMaster::CodeArtMaster.id);
    m_messages.Clear();
    wizard.next();
    EXPECT_EQ(wizard.currentId(), ImportWizard::ReconciliationPage);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconError);
    EXPECT_EQ(Count(dict::ArtMaster::kTableId), 0);
    wizard.ResetFields();
    wizard.back();
    wizard.next();
    ASSERT_TRUE(wizard.IsFieldImported(dict::ArtMaster::CodeArtMaster.id));
    wizard.next();
    ASSERT_EQ(wizard.currentId(), ImportWizard::ResultPage);
    EXPECT_EQ(wizard.GetAuxData()->nbInserted(), 1);
    EXPECT_EQ(wizard.GetAuxData()->nbIncorrect(), 1);
  }));
  EXPECT_EQ(Count(dict::ArtMaster::kTableId), 1);
  CArtMaster generiques;
  ASSERT_GE(generiques.GetFirst(0), 0);
  EXPECT_NE(std::string(static_cast<const char*>(generiques.GetBuffer()), dict::ArtMaster::CodeArtMaster.width)
                .find("CINQ5"),
            std::string::npos);
}

TEST_F(ImportArticles, TheCataloguePageKeepsItsOptionsInTheFormat) {
  CArtFournImport options;
  CArtFourn paires;
  ImportEData destination(&paires);
  ImportWizard wizard(Chaine("Import Catalogue Fournisseur"), nullptr);
  wizard.SetDestination(&destination, kImportBuildFlags);
  wizard.SetAuxData(&options);
  auto* page = new PImpCatalogueFournisseur(&options);
  const int id = wizard.AddUserPage(page, true);
  const std::string path = File("catalogue.csv", "CodeArticle;CodeFournisseur;PrixAchat\r\nX;F;1\r\n");

  // Empty user text: no copy, both choices disabled, the prices chosen.
  ToOptions(wizard, path);
  ASSERT_EQ(wizard.currentId(), id);
  EXPECT_FALSE(page->GetRecopie()->isChecked());
  EXPECT_FALSE(page->GetPrixVente()->isEnabled());
  EXPECT_FALSE(page->GetCoefs()->isEnabled());
  EXPECT_TRUE(page->GetPrixVente()->isChecked());
  EXPECT_TRUE(page->GetAvertissement()->isHidden());
  page->GetRecopie()->click();
  EXPECT_FALSE(page->GetAvertissement()->isHidden());
  EXPECT_TRUE(page->GetCoefs()->isEnabled());
  page->GetRecopie()->click();
  EXPECT_TRUE(page->GetAvertissement()->isHidden());
  page->GetRecopie()->click();
  // Left backwards: stored as the page shows it.
  wizard.back();
  EXPECT_STREQ(wizard.GetFormatUserChaine(), "1,1,0");
  EXPECT_TRUE(options.bMajPxAchat);
  EXPECT_TRUE(options.bGarderCoeff);

  // The copy and the coefficients in the text.
  wizard.SetFormatUserChaine(Chaine("1,0,1"));
  wizard.next();
  ASSERT_EQ(wizard.currentId(), id);
  EXPECT_TRUE(page->GetRecopie()->isChecked());
  EXPECT_TRUE(page->GetPrixVente()->isEnabled());
  EXPECT_TRUE(page->GetCoefs()->isChecked());
  EXPECT_EQ(page->GetCoefs()->text(), QStringLiteral("les &coefficients de vente"));
  EXPECT_TRUE(page->GetAvertissement()->isHidden());
  page->GetPrixVente()->click();
  EXPECT_FALSE(page->GetAvertissement()->isHidden());
  page->GetCoefs()->click();
  EXPECT_TRUE(page->GetAvertissement()->isHidden());
  wizard.next();
  EXPECT_EQ(wizard.currentId(), ImportWizard::ReconciliationPage);
  EXPECT_STREQ(wizard.GetFormatUserChaine(), "1,0,1");
  EXPECT_TRUE(options.bRecalculCoeff);
  EXPECT_FALSE(options.bGarderCoeff);
}

TEST_F(ImportArticles, RefusedWhileAnotherStationHasTheDossierOpen) {
  AddArticle("E1", "Avant");
  DDicoHandler dico;
  ASSERT_TRUE(dico.Load((m_data + "/tralon.dic").c_str()));
  const size_t events = ImpTestEvents().size();
  bool shown = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&shown] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      shown = true;
      modal->close();
    }
  });
  watch.start(20);
  for (int command : {CTralonApp::ID_IMPORT_ARTICLES, CTralonApp::ID_IMPORT_ARTMASTER,
                      CTralonApp::ID_IMPORT_CATALOGUE_FOURN}) {
    SCOPED_TRACE(command);
    ESchema other;
    ASSERT_TRUE(other.Open(&dico, m_data.c_str(), false));
    m_messages.Clear();
    m_app->ExecuteCommand(command);
    QApplication::processEvents();
    EXPECT_FALSE(shown);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].content,
              Chaine("Impossible de lancer l'import, v\xE9rifiez que personne ne travaille sur le dossier !"));
  }
  EXPECT_EQ(ImpTestEvents().size(), events);
  EXPECT_EQ(Count(dict::Article::kTableId), 1);
  // The dossier is the program's again.
  ASSERT_TRUE(m_app->GetDicoLoader()->SetDBExclusive(true, false));
  m_app->GetDicoLoader()->SetDBExclusive(false, false);
}

TEST_F(ImportArticles, EachCommandAsksItsOwnRight) {
  const int commands[] = {CTralonApp::ID_IMPORT_ARTICLES, CTralonApp::ID_IMPORT_ARTMASTER,
                          CTralonApp::ID_IMPORT_CATALOGUE_FOURN};
  bool shown = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&shown] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      shown = true;
      modal->close();
    }
  });
  watch.start(20);
  for (int command : commands) {
    SCOPED_TRACE(command);
    // The other imports' rights and the maintenance's do not serve.
    std::set<int> rights = {4};
    for (int other : commands)
      if (other != command) rights.insert(other);
    EWistral::SetCurrentUser("VENDEUR", rights);
    m_messages.Clear();
    EXPECT_TRUE(m_app->ExecuteCommand(command));
    QApplication::processEvents();
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconError);
    EXPECT_FALSE(shown);
  }
  EWistral::ResetCurrentUser();
  // Refused, nothing kept: the dossier's data free for the next one.
  ASSERT_TRUE(m_app->GetDicoLoader()->SetDBExclusive(true, false));
  m_app->GetDicoLoader()->SetDBExclusive(false, false);
}

}  // namespace
