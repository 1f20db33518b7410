// The configurable exports of the reference tables: the table each one
// prepares from its selection page (key ranges, criteria, condition), the
// commands run through their sheet and wizard as a user would, the right
// each checks, the customer export's event, and the variant-axis dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "business/catalogue/CFamille.h"
#include "business/catalogue/CGamme.h"
#include "data/ExportSource.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "framework/heddon/EEventLog.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/wistral/EWistral.h"
#include "management/maintenance/export/CExportGammes.h"
#include "management/maintenance/export/ExportsTables.h"
#include "reports/framework/CExportPropSheet.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "tests/management/app/DossierFixture.h"
#include "ui/controls/EEditCombos.h"
#include "ui/controls/GEditCombo.h"

namespace {

using Fields = std::initializer_list<std::pair<int, const char*>>;

class ExportsTables : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    const int nom = dict::Client::Nom.offset, cp = dict::Client::CP.offset;
    Add(dict::Client::kTableId, {{0, "C1"}, {nom, "Alpha"}, {cp, "75001"}});
    Add(dict::Client::kTableId, {{0, "C2"}, {nom, "Bravo"}, {cp, "69002"}});
    Add(dict::Client::kTableId, {{0, "C3"}, {nom, "Charlie"}, {cp, "13003"}});
    Add(dict::Fourn::kTableId, {{0, "F1"}, {dict::Fourn::Nom.offset, "Forges"}});
    Add(dict::Fourn::kTableId, {{0, "F2"}, {dict::Fourn::Nom.offset, "Moulins"}});
    Add(dict::Fourn::kTableId, {{0, "F3"}, {dict::Fourn::Nom.offset, "Scieries"}});
    Add(dict::Famille::kTableId, {{0, "BOIS"}, {dict::Famille::Libelle.offset, "Bois"}});
    Add(dict::Famille::kTableId, {{0, "FER"}, {dict::Famille::Libelle.offset, "Fer"}});
    Add(dict::Famille::kTableId, {{0, "VERRE"}, {dict::Famille::Libelle.offset, "Verre"}});
    Add(dict::Article::kTableId, {{0, "A1"}, {dict::Article::Designation.offset, "Planche"}});
    Add(dict::Article::kTableId, {{0, "A2"}, {dict::Article::Designation.offset, "Clou"}});
    Add(dict::Article::kTableId, {{0, "A3"}, {dict::Article::Designation.offset, "Vitre"}});
    Add(dict::ArtMaster::kTableId, {{0, "G1"}, {dict::ArtMaster::Designation.offset, "Chemise"}});
    Add(dict::ArtMaster::kTableId, {{0, "G2"}, {dict::ArtMaster::Designation.offset, "Pantalon"}});
    for (const char* code : {"BLEU", "ROUGE", "VERT"}) Add(dict::Gamme1::kTableId, {{0, code}});
    for (const char* code : {"L", "M", "S"}) Add(dict::Gamme2::kTableId, {{0, code}});
  }
  static void Add(uint32_t table, Fields fields) {
    EDataTable data(table, nullptr);
    data.InitBuffer();
    for (const auto& [offset, text] : fields) std::strcpy(static_cast<char*>(data.GetBuffer()) + offset, text);
    ASSERT_GE(data.Insert(), 0) << fields.begin()->second;
  }
  // The combo on the record of `code` (key 0) of its table.
  static void Choose(GEditCombo* combo, const char* code) {
    EDataTable* data = combo->GetData();
    ASSERT_NE(data, nullptr);
    char key[17] = {};
    std::strncpy(key, code, sizeof key - 1);
    const long position = data->GetEqual(0, key, static_cast<int>(std::strlen(code)));
    ASSERT_GE(position, 0) << code;
    combo->SetData(position);
  }
  // The codes of the records the prepared table walks, in its order.
  static std::string Codes(GDataTable& table) {
    std::string codes;
    for (long p = table.GetFirst(); p >= 0; p = table.GetNext())
      codes += std::string(static_cast<const char*>(table.GetBuffer())) + "|";
    return codes;
  }
  static QString ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  QString PathOf(const char* name) const { return QString::fromStdString(m_root + "/" + name); }
  // The texts of the dossier's events of `kind`.
  static std::vector<std::string> EventTexts(const char* kind) {
    ESchema* schema = ESchema::GetCurrent();
    EEventLog log(schema->GetDico()->GetDico()->FindRubric("EventLog"), schema);
    std::vector<std::string> texts;
    EDataTable* table = log.GetTable();
    if (!table) return texts;
    table->ReadBlobs(true);
    for (long p = table->GetFirst(0); p >= 0; p = table->GetNext()) {
      EFieldSet& f = table->Fields();
      if (std::string(static_cast<const char*>(f[EEventLog::kKindField].GetData())) != kind) continue;
      std::string value;
      table->GetBlobValue(f[EEventLog::kTextField].GetID(), value);
      texts.push_back(value);
    }
    return texts;
  }
};

// Runs `step` on the modal dialog named `name` as soon as it shows.
QPointer<QTimer> ExportsTablesOnModal(const char* name, std::function<void(QWidget*)> step) {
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

// The wizard writes the field `field` alone into `path`.
void ExportsTablesWrite(QWidget* modal, const QString& path, const char* field) {
  auto* wizard = static_cast<ExportWizard*>(modal);
  QListWidget* list = wizard->GetFieldList();
  for (int row = 0; row < list->count(); ++row)
    if (list->item(row)->toolTip() != QLatin1String(field)) list->item(row)->setCheckState(Qt::Unchecked);
  wizard->GetPathEdit()->setText(path);
  modal->findChild<QPushButton*>(QStringLiteral("ctlExport"))->click();
  // A wizard that stayed open failed: closed, so that the test goes on.
  if (modal->isVisible()) {
    ADD_FAILURE() << "the wizard did not write " << path.toStdString();
    wizard->reject();
  }
}

}  // namespace

TEST_F(ExportsTables, TheCustomersFollowTheirCodesOnKeyZeroAndTheOtherRangesThroughTheCriteria) {
  COptionClient page;
  page.OnInitDialog();
  page.OnApplyPrintOptions();
  // An untouched page: key 0 over the whole table.
  auto all = ExportTableSelection::Clients(page);
  EXPECT_EQ(all->GetTable()->CurKey(), 0);
  EXPECT_EQ(Codes(*all->GetTable()), "C1|C2|C3|DIV001|");
  // The code range alone: one range, on key 0; the criteria carry it and
  // leave the other ranges empty.
  Choose(page.GetFrom(COptionClient::rangeCode), "C2");
  Choose(page.GetTo(COptionClient::rangeCode), "C3");
  page.OnApplyPrintOptions();
  auto codes = ExportTableSelection::Clients(page);
  EXPECT_TRUE(codes->GetTable()->IsRange());
  EXPECT_EQ(codes->GetTable()->CurKey(), 0);
  EXPECT_STREQ(codes->GetClientCriteria().codeDe, "C2");
  EXPECT_STREQ(codes->GetClientCriteria().codeA, "C3");
  EXPECT_STREQ(codes->GetClientCriteria().nomDe, "");
  EXPECT_STREQ(codes->GetClientCriteria().cpDe, "");
  EXPECT_EQ(Codes(*codes->GetTable()), "C2|C3|");
  // A name range walks key 1, the codes still kept by the criteria.
  Choose(page.GetFrom(COptionClient::rangeName), "C1");
  Choose(page.GetTo(COptionClient::rangeName), "C2");
  page.OnApplyPrintOptions();
  auto names = ExportTableSelection::Clients(page);
  EXPECT_EQ(names->GetTable()->CurKey(), 1);
  EXPECT_STREQ(names->GetClientCriteria().nomDe, "Alpha");
  EXPECT_EQ(Codes(*names->GetTable()), "C2|");
}

TEST_F(ExportsTables, TheSuppliersFromANameKeepToTheTypedRange) {
  COptionFournisseur page;
  page.OnInitDialog();
  Choose(page.GetFrom(COptionFournisseur::rangeName), "F2");
  Choose(page.GetTo(COptionFournisseur::rangeName), "F2");
  page.OnApplyPrintOptions();
  auto selection = ExportTableSelection::Fournisseurs(page);
  EXPECT_EQ(selection->GetTable()->CurKey(), 1);
  EXPECT_STREQ(selection->GetSupplierCriteria().nomDe, "Moulins");
  EXPECT_EQ(Codes(*selection->GetTable()), "F2|");
}

TEST_F(ExportsTables, ArticlesFamiliesAndGenericArticlesKeepToTheirPages) {
  COptionArticle articles;
  articles.OnSetActive();
  Choose(articles.GetRange(COptionArticle::rangeCode).from, "A2");
  articles.OnApplyPrintOptions();
  EXPECT_EQ(Codes(*ExportTableSelection::Articles(articles)->GetTable()), "A2|A3|");
  // Designations from "Clou" to "Planche".
  Choose(articles.GetRange(COptionArticle::rangeDesignation).from, "A2");
  Choose(articles.GetRange(COptionArticle::rangeDesignation).to, "A1");
  articles.OnApplyPrintOptions();
  auto byName = ExportTableSelection::Articles(articles);
  EXPECT_EQ(byName->GetTable()->CurKey(), 1);
  EXPECT_EQ(Codes(*byName->GetTable()), "A2|");

  COptionFamilleArticle familles;
  familles.OnInitDialog();
  auto allFamilies = ExportTableSelection::Familles(familles);
  EXPECT_EQ(Codes(*allFamilies->GetTable()), "BOIS|FER|VERRE|");
  Choose(familles.GetFrom(0), "FER");
  familles.OnApplyPrintOptions();
  auto fromFer = ExportTableSelection::Familles(familles);
  EXPECT_EQ(Codes(*fromFer->GetTable()), "FER|VERRE|");
  EXPECT_STREQ(reinterpret_cast<const char*>(fromFer->GetFamilleCriteria()) + CFamille::kSelCodeDe, "FER");

  COptionArticleMaster generiques;
  generiques.OnInitDialog();
  Choose(generiques.GetRange(COptionArticleMaster::rangeCode).to, "G1");
  generiques.OnApplyPrintOptions();
  auto g = ExportTableSelection::ArticlesGeneriques(generiques);
  EXPECT_FALSE(g->GetTable()->IsRange());
  EXPECT_EQ(Codes(*g->GetTable()), "G1|");
}

TEST_F(ExportsTables, TheCustomerExportWritesItsFileThenItsEventAndTheWizardsAreTitled) {
  // Cancelled at the sheet: no wizard, no event.
  bool wizardShown = false;
  ExportsTablesOnModal("CExportPropSheet", [](QWidget* sheet) { static_cast<QDialog*>(sheet)->reject(); });
  QPointer<QTimer> watch = ExportsTablesOnModal("ExportWizard", [&](QWidget* wizard) {
    wizardShown = true;
    static_cast<QDialog*>(wizard)->reject();
  });
  m_app->RunExportCommand(CTralonApp::ID_EXPORT_CLIENTS);
  QApplication::processEvents();
  EXPECT_FALSE(wizardShown);
  delete watch.data();
  // Cancelled at the wizard: no event either.
  ExportsTablesOnModal("CExportPropSheet", [](QWidget* sheet) { static_cast<CExportPropSheet*>(sheet)->OnOK(); });
  ExportsTablesOnModal("ExportWizard", [](QWidget* wizard) { static_cast<QDialog*>(wizard)->reject(); });
  m_app->RunExportCommand(CTralonApp::ID_EXPORT_CLIENTS);
  EXPECT_TRUE(EventTexts("CLI").empty());

  const QString path = PathOf("clients.csv");
  ExportsTablesOnModal("CExportPropSheet", [](QWidget* sheet) {
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Export du fichier des clients"));
    auto* page = static_cast<CExportPropSheet*>(sheet)->GetClientPage();
    Choose(page->GetFrom(COptionClient::rangeCode), "C2");
    Choose(page->GetTo(COptionClient::rangeCode), "C3");
    static_cast<CExportPropSheet*>(sheet)->OnOK();
  });
  ExportsTablesOnModal("ExportWizard", [path](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), QStringLiteral("Export Client"));
    EXPECT_EQ(static_cast<ExportWizard*>(modal)->GetSetting() & 4, 4);
    ExportsTablesWrite(modal, path, "Code");
  });
  m_app->RunExportCommand(CTralonApp::ID_EXPORT_CLIENTS);
  EXPECT_EQ(ReadFile(path), QStringLiteral("Code\nC2\nC3\n"));
  // The login system is off here: the destination alone.
  EXPECT_EQ(EventTexts("CLI"), std::vector<std::string>{path.toStdString()});
  EXPECT_EQ(ExportClientEventText(true, "jean", "/tmp/c.csv"), Chaine("jean\r\n/tmp/c.csv"));
  EXPECT_EQ(ExportClientEventText(true, "", "/tmp/c.csv"), Chaine("/tmp/c.csv"));
  EXPECT_EQ(ExportClientEventText(false, "jean", "/tmp/c.csv"), Chaine("/tmp/c.csv"));

  // Each other export's sheet and wizard, by their titles; none writes an
  // event.
  struct Case {
    int command;
    const char *sheet, *wizard, *field, *file, *expected;
  };
  const Case cases[] = {
      {CTralonApp::ID_EXPORT_FOURNISSEURS, "Export du fichier des fournisseurs", "Export Fournisseur", "Code",
       "f.csv", "Code\nF1\nF2\nF3\n"},
      {CTralonApp::ID_EXPORT_ARTICLES, "Export du fichier des articles", "Export Articles", "CodeArt", "a.csv",
       "Code\nA1\nA2\nA3\n"},
      {CTralonApp::ID_EXPORT_FAMILLE_ARTICLE, "Export des familles d'articles", "Export Articles", "Code", "fa.csv",
       "Code\nBOIS\nFER\nVERRE\n"},
      {CTralonApp::ID_EXPORT_ART_MASTER, "Export des Articles génériques", "Export des Articles génériques",
       "CodeArtMaster", "g.csv", "Code\nG1\nG2\n"},
  };
  for (const Case& c : cases) {
    const QString file = PathOf(c.file);
    ExportsTablesOnModal("CExportPropSheet", [c](QWidget* sheet) {
      EXPECT_EQ(sheet->windowTitle(), ToQString(Chaine(c.sheet)));
      static_cast<CExportPropSheet*>(sheet)->OnOK();
    });
    ExportsTablesOnModal("ExportWizard", [c, file](QWidget* modal) {
      EXPECT_EQ(modal->windowTitle(), ToQString(Chaine(c.wizard)));
      ExportsTablesWrite(modal, file, c.field);
    });
    m_app->RunExportCommand(c.command);
    EXPECT_EQ(ReadFile(file).section('\n', 1), QString::fromUtf8(c.expected).section('\n', 1)) << c.file;
  }
  EXPECT_EQ(EventTexts("CLI").size(), 1u);
}

TEST_F(ExportsTables, AUserWithoutTheRightOfAnExportIsRefusedBeforeAnyWindow) {
  EWistral::SetCurrentUser("jean", {CTralonApp::ID_EXPORT_ARTICLES});
  bool shown = false;
  QPointer<QTimer> watch = ExportsTablesOnModal("CExportPropSheet", [&](QWidget* sheet) {
    shown = true;
    static_cast<QDialog*>(sheet)->reject();
  });
  for (int command : {CTralonApp::ID_EXPORT_CLIENTS, CTralonApp::ID_EXPORT_FOURNISSEURS,
                      CTralonApp::ID_EXPORT_CONTACTS, CTralonApp::ID_EXPORT_FAMILLE_ARTICLE,
                      CTralonApp::ID_EXPORT_ART_MASTER, CTralonApp::ID_EXPORT_GAMMES}) {
    m_messages.Clear();
    m_app->RunExportCommand(command);
    QApplication::processEvents();
    EXPECT_EQ(m_messages.Messages().size(), 1u) << command;
  }
  EXPECT_FALSE(shown);
  EXPECT_TRUE(EventTexts("CLI").empty());
  // The right held: the sheet shows.
  m_app->RunExportCommand(CTralonApp::ID_EXPORT_ARTICLES);
  QApplication::processEvents();
  EXPECT_TRUE(shown);
  delete watch.data();
  EWistral::ResetCurrentUser();
}

TEST_F(ExportsTables, TheAxisDialogBindsItsCombosToTheChosenAxisAndItsCodesBoundTheExport) {
  CExportGammes dialog;
  dialog.show();
  QApplication::processEvents();
  EXPECT_TRUE(dialog.GetAxeButton(1)->isChecked());
  EXPECT_EQ(dialog.GetCodeDe(), Chaine(""));
  EXPECT_EQ(dialog.GetCodeA(), Chaine("VERT"));
  dialog.GetAxeButton(2)->click();
  EXPECT_EQ(dialog.GetAxe(), 2);
  EXPECT_EQ(dialog.GetComboA()->GetAxisTable(), static_cast<uint32_t>(dict::Gamme2::kTableId));
  EXPECT_EQ(dialog.GetCodeA(), Chaine("S"));
  dialog.reject();

  struct Case {
    const char *from, *to, *codes;
  };
  const Case cases[] = {
      {"", "", "BLEU|ROUGE|VERT|"}, {"ROUGE", "", "ROUGE|VERT|"}, {"", "ROUGE", "BLEU|ROUGE|"},
      {"BLEU", "BLEU", "BLEU|"},     {"VERT", "BLEU", ""},
  };
  for (const Case& c : cases) {
    CGamme1 gammes;
    ExportTableSelection::SetGammeRange(gammes, c.from, c.to);
    EXPECT_EQ(Codes(gammes), c.codes) << c.from << "-" << c.to;
  }

  // The command: cancelled at the dialog, no wizard; else the wizard on
  // the chosen axis.
  ExportsTablesOnModal("dlg4617", [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  bool wizardShown = false;
  QPointer<QTimer> watch = ExportsTablesOnModal("ExportWizard", [&](QWidget* w) {
    wizardShown = true;
    static_cast<QDialog*>(w)->reject();
  });
  m_app->RunExportCommand(CTralonApp::ID_EXPORT_GAMMES);
  QApplication::processEvents();
  EXPECT_FALSE(wizardShown);
  delete watch.data();
  const QString path = PathOf("gammes.csv");
  ExportsTablesOnModal("dlg4617", [](QWidget* modal) {
    auto* d = static_cast<CExportGammes*>(modal);
    Choose(d->GetComboDe(), "ROUGE");
    d->accept();
  });
  ExportsTablesOnModal("ExportWizard", [path](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), QStringLiteral("Export des Gammes"));
    ExportsTablesWrite(modal, path, "Code");
  });
  m_app->RunExportCommand(CTralonApp::ID_EXPORT_GAMMES);
  EXPECT_EQ(ReadFile(path).section('\n', 1), QStringLiteral("ROUGE\nVERT\n"));
}
