#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest/QTest>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/plandor/ObjLib.h"
#include "framework/plandor/PlandorOutput.h"
#include "framework/qt/QtText.h"
#include "data/EFilters.h"
#include "framework/quenti/QuentiFolders.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/CDlgPrintDefault.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/COptionJournal.h"
#include "business/catalogue/CDepot.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportKeys.h"
#include "reports/framework/SPrintOption.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/controls/CSortIndexBuild.h"
#include "ui/controls/GEditCombo.h"

namespace {

constexpr int kNaf = 14086;  // the NAF codes: CodeNAF, 6 bytes, then LibelleNAF

QByteArray Utf8(const char8_t* text) { return QByteArray(reinterpret_cast<const char*>(text)); }

const QByteArray kNafModel = Utf8(u8R"(<?xml version="1.0" encoding="UTF-8"?>
<model family="Tests!NAF" name="Liste" margin="10">
  <header height="10"><text x="0" y="0" w="190" h="8">Codes NAF {Infos.NomSociete}</text></header>
  <section number="0" height="7">
    <text x="0" y="0" w="30" h="6">{NAF.CodeNAF}</text>
    <text x="40" y="0" w="140" h="6">{NAF.LibelleNAF}</text>
  </section>
</model>
)");

// A provider that counts its deletions.
class Counted : public SPrintOption {
 public:
  explicit Counted(int* deleted) : m_deleted(deleted) {}
  ~Counted() override { ++*m_deleted; }

 private:
  int* m_deleted;
};

// A page that counts the apply messages it gets.
class CountingPage : public COptionDefault {
 public:
  using COptionDefault::COptionDefault;
  int OnApplyPrintOptions() override {
    ++applied;
    return COptionDefault::OnApplyPrintOptions();
  }
  int applied = 0;
};

QString Bytes(const std::vector<uint8_t>& bytes) {
  QStringList hex;
  for (uint8_t b : bytes) hex << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
  return hex.join(u' ');
}

QString Text(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return ToQString(text);
}

class ReportFramework : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
    Write(QStringLiteral("Modeles/naf.xml"), kNafModel);
    Write(QStringLiteral("Modeles/export.xml"), R"(<model family="Tests!Export" name="Export"/>)");
    m_library = std::make_unique<ObjLib>(FromQString(m_dir.path()), "FR");
    m_savedLibrary = SPrintOption::GetServices().modelLibrary;
    SPrintOption::GetServices().modelLibrary = [this] { return m_library.get(); };
    m_savedPdfFile = SPrintOption::GetServices().pdfFile;
    EDataTable naf(kNaf, nullptr);
    for (const char* code : {"AC", "AA", "ABC", "AB"}) {
      naf.InitBuffer();
      std::strncpy(static_cast<char*>(naf.GetBuffer()), code, 5);
      std::strncpy(static_cast<char*>(naf.GetBuffer()) + 6, (std::string("Activité ") + code).c_str(), 100);
      ASSERT_GE(naf.Insert(), 0) << code;
    }
  }
  void TearDown() override {
    SPrintOption::GetServices().modelLibrary = m_savedLibrary;
    SPrintOption::GetServices().pdfFile = m_savedPdfFile;
    EWistral::ResetCurrentUser();
  }
  // "Fichier PDF" answered with `file` (none: no file given); the caption
  // and the file proposed are kept.
  void AnswerPdfFile(const QString& file) {
    SPrintOption::GetServices().pdfFile = [this, file](const Chaine& caption, const Chaine& proposed, QWidget*) {
      m_pdfCaption = ToQString(caption);
      m_pdfProposed = ToQString(proposed);
      return FromQString(file);
    };
  }
  // A home folder of the test's own, without a desktop folder yet: its path.
  QString UseHome() {
    const QString home = m_dir.filePath(QStringLiteral("maison"));
    EXPECT_TRUE(QDir().mkpath(home));
    m_home = std::make_unique<ScopedEnv>("HOME", home.toUtf8().constData());
    m_xdgConfig = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", nullptr);
    return home;
  }
  // The PDF files of the test's folder, and any left half-written.
  QStringList Files() const {
    return QDir(m_dir.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files | QDir::Hidden, QDir::Name);
  }

  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = m_dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
  }
  DRubricTable* NafTable() { return m_dossier.Schema()->GetDico()->GetDico()->FindRubric("NAF"); }

  // A provider of the NAF list writing a PDF and a trace of its sections.
  Counted* NafProvider() {
    auto* provider = new Counted(&m_deleted);
    provider->m_tableId = kNaf;
    provider->SetModelFamily("Tests!NAF");
    provider->SetModelPath(FromQString(m_dir.filePath(QStringLiteral("Modeles/naf.xml"))));
    provider->SetOutputKind(SPrintBase::kOutputPdf);
    provider->SetPrinterId(SPrintOption::kPrinterPdf);
    provider->SetPrefOutputPathName(FromQString(m_dir.filePath(QStringLiteral("naf.pdf"))));
    provider->SetTraceOutput(FromQString(m_dir.filePath(QStringLiteral("trace.txt"))));
    provider->m_outputCommand = ID_REPORT_PDF;
    return provider;
  }
  static ReportCallback NafCallback() {
    return [](SReport* handle) {
      EDataTable naf(kNaf, nullptr);
      return PlayTableList(handle, naf);
    };
  }
  // The codes of the sections played, in order.
  QStringList TracedCodes() {
    QFile file(m_dir.filePath(QStringLiteral("trace.txt")));
    QStringList codes;
    if (!file.open(QIODevice::ReadOnly)) return codes;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
      if (line.startsWith(QStringLiteral("0\t"))) codes << line.section(u'\t', 1, 1);
    return codes;
  }
  bool HasMessage(const QString& text) {
    for (const ERecordedMessage& message : m_dossier.Messages().Messages())
      if (ToQString(message.instruction) == text || ToQString(message.content) == text) return true;
    return false;
  }
  void WaitForDeletion() {
    for (int i = 0; i < 1000 && m_deleted == 0; ++i) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
  }
  // Opens `dialog` named `name` on `pages` (the first one active).
  static void Open(CPrintDlg& dialog, const char* name, std::initializer_list<CPrintDefaultPage*> pages) {
    if (name) dialog.SetReportName(name);
    for (CPrintDefaultPage* page : pages) dialog.AddOptionPage(page);
    dialog.show();
    QCoreApplication::processEvents();
  }

  CompanyDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  std::unique_ptr<ObjLib> m_library;
  decltype(SPrintOption::Services::pdfFile) m_savedPdfFile;
  std::unique_ptr<ScopedEnv> m_home, m_xdgConfig;
  QString m_pdfCaption, m_pdfProposed;
  std::function<ObjLib*()> m_savedLibrary;
  int m_deleted = 0;
};

TEST_F(ReportFramework, MakeKeyBoundKeepsTheEqualStoredCode) {
  struct Case {
    const char* text;
    bool high;
    const char* bytes;
  };
  const Case cases[] = {
      {"AB", true, "41 42 FF FF FF 00"},      {"ABCDEFG", true, "41 42 43 44 45 00"},
      {"ABCDEFG", false, "41 42 43 44 45 00"}, {"", true, "FF FF FF FF FF 00"},
      // A low bound stays zero-filled after the text, as stored codes are.
      {"", false, "00 00 00 00 00 00"},       {"AB", false, "41 42 00 00 00 00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Bytes(CPrintDlg::MakeKeyBound(c.text, "CodeNAF", NafTable(), c.high)), QString::fromLatin1(c.bytes))
        << c.text << " high " << c.high;
  EXPECT_TRUE(CPrintDlg::MakeKeyBound("AB", "Inconnu", NafTable(), false).empty());

  // "AB".."AB" reads the code "AB" itself and the codes beginning with it.
  Counted* provider = NafProvider();
  const std::vector<uint8_t> low = CPrintDlg::MakeKeyBound("AB", "CodeNAF", NafTable(), false);
  const std::vector<uint8_t> high = CPrintDlg::MakeKeyBound("AB", "CodeNAF", NafTable(), true);
  provider->m_bounded = 1;
  std::memcpy(provider->KeyRange().low, low.data(), low.size());
  provider->KeyRange().lowLength = static_cast<int>(low.size());
  std::memcpy(provider->KeyRange().high, high.data(), high.size());
  provider->KeyRange().highLength = static_cast<int>(high.size());
  provider->RunReport(nullptr, NafCallback(), "Codes NAF");
  EXPECT_EQ(m_deleted, 1);
  EXPECT_EQ(TracedCodes(), (QStringList{QStringLiteral("AB"), QStringLiteral("ABC")}));
}

TEST_F(ReportFramework, ListCallbackPlaysInKeyOrderReversedOrBySelection) {
  struct Case {
    const char* name;
    std::function<void(SPrintOption&)> set;
    QStringList codes;
  };
  const QStringList all{QStringLiteral("AA"), QStringLiteral("AB"), QStringLiteral("ABC"), QStringLiteral("AC")};
  std::vector<long> positions;  // of AA, AB, ABC, AC
  EDataTable naf(kNaf, nullptr);
  for (long p = naf.GetFirst(0); p >= 0; p = naf.GetNext()) positions.push_back(p);
  ASSERT_EQ(positions.size(), 4u);
  const Case cases[] = {
      {"ascending", [](SPrintOption&) {}, all},
      {"descending", [](SPrintOption& p) { p.m_ascending = 0; },
       {QStringLiteral("AC"), QStringLiteral("ABC"), QStringLiteral("AB"), QStringLiteral("AA")}},
      {"selection [3,1]",
       [&](SPrintOption& p) {
         p.m_printSelection = 1;
         p.Selection() = {static_cast<int32_t>(positions[3]), static_cast<int32_t>(positions[1])};
       },
       {QStringLiteral("AC"), QStringLiteral("AB")}},
      {"empty selection reads all", [](SPrintOption& p) { p.m_printSelection = 1; }, all},
  };
  for (const Case& c : cases) {
    m_deleted = 0;
    Counted* provider = NafProvider();
    c.set(*provider);
    provider->RunReport(nullptr, NafCallback(), "Codes NAF");
    EXPECT_EQ(m_deleted, 1) << c.name;
    EXPECT_EQ(TracedCodes(), c.codes) << c.name;
  }
}

TEST_F(ReportFramework, OutputCommandsSetKindPrinterPathAndMode) {
  // "Fichier PDF" writes where the user says, asked under the report's title.
  const QString answer = m_dir.filePath(QStringLiteral("choisi.pdf"));
  AnswerPdfFile(answer);
  Counted* provider = new Counted(&m_deleted);
  provider->SetDocumentTitle("Liste: NAF");
  SPrintOption* run = provider;
  ASSERT_TRUE(PrepareOutput(run, ID_REPORT_PDF));
  EXPECT_EQ(provider->GetOutputKind(), 8);
  EXPECT_EQ(provider->GetPrinterId(), 4);
  EXPECT_EQ(ToQString(provider->GetPrefOutputPathName()), answer);
  EXPECT_EQ(m_pdfCaption, QStringLiteral("Liste: NAF"));
  EXPECT_EQ(QFileInfo(m_pdfProposed).fileName(), QStringLiteral("Liste_ NAF.pdf"));
  // A mailed PDF stays in the user's private temporary folder.
  EXPECT_EQ(ToQString(GetTempPdfPath("Liste: NAF")), ToQString(GetTempAppDirectory()) + QStringLiteral("Liste_ NAF.pdf"));
  EXPECT_EQ((QFileInfo(ToQString(GetTempAppDirectory())).permissions() & (QFile::ReadGroup | QFile::ReadOther)), 0);
  EXPECT_EQ(ReportMode(ID_REPORT_PDF), 1);
  EXPECT_EQ(ReportMode(ID_REPORT_PRINT), 1);
  EXPECT_EQ(ReportMode(ID_REPORT_PREVIEW), 0);
  EXPECT_EQ(ReportMode(ID_REPORT_EXPORT), 0);
  delete provider;

  provider = new Counted(&m_deleted);
  run = provider;
  ASSERT_TRUE(PrepareOutput(run, ID_REPORT_EXPORT));
  EXPECT_EQ(provider->GetOutputKind(), 7);
  delete provider;

  provider = new Counted(&m_deleted);
  run = provider;
  ASSERT_TRUE(PrepareOutput(run, ID_REPORT_PREVIEW));
  EXPECT_EQ(provider->GetOutputKind(), 0);
  delete provider;
  EXPECT_EQ(m_deleted, 3);

  // A cancel, or a fax the report does not offer, deletes the provider.
  for (int command : {2, int(ID_REPORT_FAX)}) {
    run = new Counted(&m_deleted);
    EXPECT_FALSE(PrepareOutput(run, command));
    EXPECT_EQ(run, nullptr);
  }
  EXPECT_EQ(m_deleted, 5);
}

// The file proposed for a report's PDF: its title on the desktop, without
// what a file name may not hold, never empty nor hidden.
TEST_F(ReportFramework, TheProposedPdfIsTheTitleOnTheDesktop) {
  const QString home = UseHome();
  // No desktop folder: the home folder.
  EXPECT_EQ(ToQString(DesktopPdfPath("Stock")), home + QStringLiteral("/Stock.pdf"));
  ASSERT_TRUE(QDir(home).mkdir(QStringLiteral("Desktop")));
  const QString desktop = home + QStringLiteral("/Desktop/");
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("Aperçu du journal des ventes"), QStringLiteral("Aperçu du journal des ventes.pdf")},
      {QStringLiteral("Ventes 01/02/2026: *tout*"), QStringLiteral("Ventes 01_02_2026_ _tout_.pdf")},
      {QStringLiteral("a\\b?c\"d<e>f|g\tend"), QStringLiteral("a_b_c_d_e_f_g_end.pdf")},
      {QStringLiteral("  Stock  "), QStringLiteral("Stock.pdf")},
      {QString(), QStringLiteral("Rapport.pdf")},
      {QStringLiteral("   "), QStringLiteral("Rapport.pdf")},
      {QStringLiteral(".profile"), QStringLiteral("Rapport.profile.pdf")},
  };
  for (const auto& [title, file] : cases) {
    const Chaine text = FromQString(title);
    EXPECT_EQ(ToQString(DesktopPdfPath(text)), desktop + file) << ToQString(text).toStdString();
    EXPECT_EQ(QFileInfo(ToQString(GetTempPdfPath(text))).fileName(), file) << ToQString(text).toStdString();
  }
  // Once the user chose a PDF's file, the folder it went to, while it is
  // there.
  const QString chosen = home + QStringLiteral("/Rapports");
  ASSERT_TRUE(QDir(home).mkdir(QStringLiteral("Rapports")));
  plandor::RememberPdfFolder(chosen + QStringLiteral("/Journal.pdf"));
  EXPECT_EQ(ToQString(DesktopPdfPath("Stock")), chosen + QStringLiteral("/Stock.pdf"));
  ASSERT_TRUE(QDir(chosen).removeRecursively());
  EXPECT_EQ(ToQString(DesktopPdfPath("Stock")), desktop + QStringLiteral("Stock.pdf"));
}

// No file given for "Fichier PDF" (no answer, or the file dialog closed
// with Escape): no run, the provider deleted, no file written and nothing
// said.
TEST_F(ReportFramework, APdfWithoutAFilePrintsNothing) {
  int runs = 0;
  const auto savedCreate = SPrintOption::GetServices().createReport;
  SPrintOption::GetServices().createReport = [&](const Chaine&, const ReportCallback&, SPrintBase* provider,
                                                 CompositeDoc*, int) {
    ++runs;
    delete provider;
    return 1;
  };
  const QStringList before = Files();
  for (bool realDialog : {false, true}) {
    SCOPED_TRACE(realDialog ? "file dialog escaped" : "no file");
    m_deleted = 0;
    m_dossier.Messages().Clear();
    if (realDialog) {
      SPrintOption::GetServices().pdfFile = m_savedPdfFile;
      OnNextModal([](QWidget* modal) {
        ASSERT_TRUE(qobject_cast<QFileDialog*>(modal));
        QTest::keyClick(modal, Qt::Key_Escape);
      });
    } else {
      AnswerPdfFile(QString());
    }
    Counted* provider = NafProvider();
    provider->SetDocumentTitle("Codes NAF");
    SPrintOption* run = provider;
    EXPECT_FALSE(PrepareOutput(run, ID_REPORT_PDF));
    EXPECT_EQ(run, nullptr);
    EXPECT_EQ(m_deleted, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(m_dossier.Messages().Messages().empty());
  }
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(Files(), before);
  EXPECT_FALSE(QFile::exists(ToQString(GetTempPdfPath("Codes NAF"))));
  SPrintOption::GetServices().createReport = savedCreate;
}

// A file the user chose that exists already is replaced only by a complete
// PDF: a run that stops half-way (after a line) or is refused leaves it as
// it was, with no part-written file beside it.
TEST_F(ReportFramework, AnExistingFileIsReplacedOnlyByACompletePdf) {
  const QString pdf = Write(QStringLiteral("naf.pdf"), "le PDF d'hier");
  AnswerPdfFile(pdf);
  const QStringList before = Files();
  const auto stopped = [](SReport* handle) {
    TReportTralon report(handle);
    report.StartAndPlay(0);
    return 0;
  };
  for (bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "stopped");
    m_deleted = 0;
    Counted* provider = NafProvider();
    provider->SetPrefOutputPathName(Chaine());
    if (refused) provider->SetModelPath("/nulle/part.xml");
    SPrintOption* run = provider;
    ASSERT_TRUE(PrepareOutput(run, ID_REPORT_PDF));
    EXPECT_EQ(ToQString(run->GetPrefOutputPathName()), pdf);
    run->RunReport(nullptr, refused ? NafCallback() : ReportCallback(stopped), "Codes NAF");
    EXPECT_EQ(m_deleted, 1);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("le PDF d'hier"));
    EXPECT_EQ(Files(), before);
  }
  Counted* provider = NafProvider();
  SPrintOption* run = provider;
  ASSERT_TRUE(PrepareOutput(run, ID_REPORT_PDF));
  run->RunReport(nullptr, NafCallback(), "Codes NAF");
  EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("AA Activité AA AB Activité AB"))) << PdfText(pdf).toStdString();
  EXPECT_EQ(Files(), before);
}

TEST_F(ReportFramework, StartAndPlayStartsOnceAndOptionsRubricMayBeNone) {
  Counted* provider = NafProvider();
  int starts = -1;
  bool noOptions = false;
  std::vector<int> played;
  provider->RunReport(nullptr, [&](SReport* handle) {
    auto* options = static_cast<SPrintOption*>(handle->pProvider);
    options->AddOptionsRubric(nullptr, 0);
    noOptions = options->GetOptionsBuffer() == nullptr;
    TReportTralon report(handle);
    played.push_back(report.StartAndPlay(0));
    played.push_back(report.StartAndPlay(0));
    starts = report.IsStarted();
    return report.End();
  }, "Codes NAF");
  EXPECT_TRUE(noOptions);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(played, (std::vector<int>{1, 1}));
  EXPECT_EQ(m_deleted, 1);

  // A start that fails plays nothing.
  m_deleted = 0;
  provider = NafProvider();
  provider->SetModelPath("/nulle/part.xml");
  int result = -1;
  provider->RunReport(nullptr, [&](SReport* handle) {
    TReportTralon report(handle);
    result = report.StartAndPlay(0);
    return result;
  }, "Codes NAF");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(m_deleted, 1);
}

// The options buffer goes back by the name of its structure only.
TEST_F(ReportFramework, OptionsBufferIsFreedByItsStructuresName) {
  Counted* provider = NafProvider();
  std::vector<bool> held;
  provider->RunReport(nullptr, [&](SReport* handle) {
    auto* options = static_cast<SPrintOption*>(handle->pProvider);
    options->SetModelFamily("NAF");
    const char values[] = "A1";
    options->AddOptionsRubric(values, sizeof values);
    held.push_back(options->GetOptionsBuffer() != nullptr);
    options->DeleteRubricBuffer("Pieces de Vente");
    held.push_back(options->GetOptionsBuffer() != nullptr);
    options->DeleteRubricBuffer("naf");
    held.push_back(options->GetOptionsBuffer() != nullptr);
    return 0;
  }, "Codes NAF");
  EXPECT_EQ(held, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(m_deleted, 1);
}

TEST_F(ReportFramework, RefusedReportIsDeletedOnceAndSaid) {
  Counted* provider = NafProvider();
  provider->SetModelPath("/nulle/part.xml");
  EXPECT_EQ(PrintReport("Codes NAF", NafCallback(), provider, nullptr, ID_REPORT_PDF), 0);
  EXPECT_EQ(m_deleted, 1);
  EXPECT_TRUE(HasMessage(Text(SPrintOption::kMsgReportRefused)));
  EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("naf.pdf"))));
}

TEST_F(ReportFramework, SortIndexIsBuiltOnlyWithTheRight) {
  DRubricTable* table = NafTable();
  const uint32_t code = table->FindVariable("CodeNAF")->GetAccelerator();
  const uint32_t label = table->FindVariable("LibelleNAF")->GetAccelerator();

  // Without right 248 an order no index covers stops the run, said.
  EWistral::SetCurrentUser("vendeur", {});
  const EIxIndex needsBuild(-1, {label, code});
  Counted* provider = NafProvider();
  provider->RunReport(&needsBuild, NafCallback(), "Codes NAF");
  EXPECT_EQ(m_deleted, 1);
  EXPECT_TRUE(HasMessage(ToQString(CSortIndexBuild::GetMessage())));
  EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("naf.pdf"))));

  // An order that an index covers runs at once, on that index's key.
  m_deleted = 0;
  const EIxIndex covered(-1, {code});
  provider = NafProvider();
  provider->RunReport(&covered, NafCallback(), "Codes NAF");
  EXPECT_EQ(m_deleted, 1);
  EXPECT_EQ(TracedCodes().size(), 4);

  // With the right, the index is built first, then the report reads by it.
  EWistral::ResetCurrentUser();
  m_deleted = 0;
  QFile::remove(m_dir.filePath(QStringLiteral("trace.txt")));
  provider = NafProvider();
  provider->RunReport(&needsBuild, NafCallback(), "Codes NAF");
  WaitForDeletion();
  EXPECT_EQ(m_deleted, 1);
  EXPECT_EQ(TracedCodes(), (QStringList{QStringLiteral("AA"), QStringLiteral("AB"), QStringLiteral("ABC"),
                                        QStringLiteral("AC")}));
}

TEST_F(ReportFramework, SavedParametersUnderAnEscapedKey) {
  const Chaine key("Impression Commerciaux / Vendeurs");
  EPropertyPage page(4300);
  page.setWindowTitle(ToQString(Chaine("Général")));
  auto* box = new QCheckBox(&page);
  box->setObjectName(QStringLiteral("ctl27588"));
  box->setCheckable(true);
  auto* list = new QListWidget(&page);
  list->setObjectName(QStringLiteral("ctl27614"));
  for (int i = 0; i < 3; ++i) {
    auto* item = new QListWidgetItem(QStringLiteral("Choix %1").arg(i), list);
    item->setCheckState(i == 2 ? Qt::Checked : Qt::Unchecked);
  }
  int clicks = 0;
  QObject::connect(box, &QCheckBox::clicked, [&] { ++clicks; });
  CSaveParamPrint saver;
  saver.SaveDialogParameters(&page, key);
  const ERegKey reg = ReportKey(key);
  EXPECT_EQ(reg["SaveParamPrint"].Get(9u), 1u);
  EXPECT_EQ(reg["Général-27588"].Get(9u), 0u);
  EXPECT_EQ(reg["Général-27614-2"].Get(9u), 1u);
  EXPECT_EQ(reg["Général-27614-0"].Get(9u), 0u);
  EXPECT_TRUE(saver.HasSavedParameters(key));
  // One key: nothing under "Impression Commerciaux " and "Vendeurs".
  EXPECT_FALSE(ReportKeyExists("Impression Commerciaux "));
  EXPECT_FALSE(ERegKey("Impression Commerciaux \\ Vendeurs")["SaveParamPrint"].Exist());

  box->setChecked(true);
  saver.SaveDialogParameters(&page, key);
  EXPECT_EQ(reg["Général-27588"].Get(9u), 1u);
  box->setChecked(false);
  list->item(2)->setCheckState(Qt::Unchecked);
  saver.RestoreDialogParameters(&page, key, false);
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
  // A second restore without force changes nothing.
  box->setChecked(false);
  saver.RestoreDialogParameters(&page, key, false);
  EXPECT_FALSE(box->isChecked());

  // Reset deletes the key and puts the initial state back.
  box->setChecked(true);
  saver.ResetDialogParameters(&page, key);
  EXPECT_FALSE(ReportKeyExists(key));
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked);

  // The currencies page keeps nothing.
  EPropertyPage currencies(CSaveParamPrint::kCurrencyPageId);
  currencies.setWindowTitle(QStringLiteral("Devises"));
  auto* local = new QCheckBox(&currencies);
  local->setObjectName(QStringLiteral("ctl27588"));
  saver.SaveDialogParameters(&currencies, key);
  EXPECT_FALSE(ReportKeyExists(key));
}

TEST_F(ReportFramework, PreviewAppliesShownPagesAndWritesTheirChoices) {
  Counted* provider = NafProvider();
  CPrintDlg dialog(kNaf, provider);
  dialog.SetReportName("Impression Codes NAF");
  auto* first = new CountingPage(COptionDefault::IDD, QStringLiteral("Général"),
                                 CPrintDefaultPage::hasFixedSort | CPrintDefaultPage::hasAscending |
                                     CPrintDefaultPage::hasModel);
  auto* sorted = new COptionPeriode;
  auto* never = new CountingPage(4300, QStringLiteral("Autres"), CPrintDefaultPage::hasAscending);
  dialog.AddOptionPage(first);
  dialog.AddOptionPage(sorted);
  dialog.AddOptionPage(never);
  dialog.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(ToQString(dialog.GetWindowKey()), QStringLiteral("Impression Codes NAF"));
  EXPECT_TRUE(first->IsShown());
  dialog.ActivatePage(sorted);
  dialog.ActivatePage(first);
  first->GetFixedSortCombo()->setCurrentIndex(1);
  first->GetAscendingBox()->setChecked(false);
  sorted->GetAscendingBox()->setChecked(false);
  ASSERT_GE(sorted->GetSortCombo()->count(), 1);
  dialog.OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(dialog.GetOutputCommand(), ID_REPORT_PREVIEW);
  EXPECT_EQ(first->applied, 1);
  EXPECT_EQ(never->applied, 0);
  const ERegKey key = ReportKey("Impression Codes NAF");
  EXPECT_EQ(key["Clef"].Get(9u), 1u);
  EXPECT_EQ(key["DirectionTri"].Get(9u), 0u);
  EXPECT_TRUE(key["DynKey"].Exist());
  EXPECT_EQ(ToQString(ReportKey("Tests!NAF")["Modele"].Get(Chaine())), QStringLiteral("Liste"));
  EXPECT_EQ(ToQString(provider->GetModelName()), QStringLiteral("Liste"));
  EXPECT_EQ(provider->m_ascending, 0);
  delete provider;
}

TEST_F(ReportFramework, TheFixedSortChosenLastComesBackAndStaysThroughAnotherApply) {
  Counted* provider = NafProvider();
  const auto open = [&](int choose) {
    CPrintDlg dialog(kNaf, provider);
    dialog.SetReportName("Impression Codes NAF");
    auto* first = new CountingPage(COptionDefault::IDD, QStringLiteral("Général"), CPrintDefaultPage::hasFixedSort);
    dialog.AddOptionPage(first);
    dialog.show();
    QCoreApplication::processEvents();
    const int shown = first->GetFixedSortCombo()->currentIndex();
    if (choose >= 0) first->GetFixedSortCombo()->setCurrentIndex(choose);
    dialog.OnCommand(ID_REPORT_PREVIEW);
    return shown;
  };
  open(1);
  EXPECT_EQ(ReportKey("Impression Codes NAF")["Clef"].Get(9u), 1u);
  EXPECT_EQ(open(-1), 1) << "the saved order is shown again";
  EXPECT_EQ(ReportKey("Impression Codes NAF")["Clef"].Get(9u), 1u) << "and applying it keeps it";
  EXPECT_EQ(provider->KeyRange().key, 1);
  delete provider;
}

TEST_F(ReportFramework, SavedFilterChosenOnThePageFiltersTheRunAsData) {
  EFilters filters;
  CFilterTableStorage storage(&filters);
  const Chaine file = NafTable()->GetFileName();
  Chaine ab, quoted;
  ab.Format("%u=AB", NafTable()->FindVariable("CodeNAF")->GetAccelerator());
  quoted.Format("%u=AB' OR '1'='1", NafTable()->FindVariable("CodeNAF")->GetAccelerator());
  int32_t abId = 0, quotedId = 0;
  ASSERT_TRUE(storage.SaveFilter(file, "Code AB", ab, abId));
  ASSERT_TRUE(storage.SaveFilter(file, "Apostrophes", quoted, quotedId));
  struct Case {
    int32_t id;
    QStringList codes;
  };
  const Case cases[] = {
      {abId, {QStringLiteral("AB")}},
      {quotedId, {}},  // the text is compared as it is, never run
      {0, {QStringLiteral("AA"), QStringLiteral("AB"), QStringLiteral("ABC"), QStringLiteral("AC")}},
  };
  for (const Case& c : cases) {
    m_deleted = 0;
    QFile::remove(m_dir.filePath(QStringLiteral("trace.txt")));
    Counted* provider = NafProvider();
    auto dialog = std::make_unique<CPrintDlg>(kNaf, provider);
    auto* page = new COptionPeriodeMensuelle;
    dialog->AddOptionPage(page);
    dialog->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(page->GetFilterCombo()->count(), 3);
    page->GetFilterCombo()->setCurrentIndex(page->GetFilterCombo()->findData(c.id));
    dialog->OnCommand(ID_REPORT_PREVIEW);
    EXPECT_EQ(provider->GetCondition() != nullptr, c.id != 0);
    provider->m_outputCommand = ID_REPORT_PDF;
    // The run keeps the condition after the dialog is gone.
    dialog.reset();
    provider->RunReport(nullptr, NafCallback(), "Codes NAF");
    EXPECT_EQ(m_deleted, 1);
    EXPECT_EQ(TracedCodes(), c.codes) << c.id;
  }
}

TEST_F(ReportFramework, DynKeyTextsThatAreNoIndexOfTheTableReadAsNone) {
  for (const char* text : {"0:99999999", "garbage", "1:", "-1:1,2,", "0:1,,2"}) {
    ReportKey("Impression Codes NAF")["DynKey"].Set(Chaine(text));
    Counted* provider = NafProvider();
    CPrintDlg dialog(kNaf, provider);
    auto* page = new COptionPeriode;
    Open(dialog, "Impression Codes NAF", {page});
    ASSERT_NE(page->GetSortIndex(), nullptr) << text;
    EXPECT_EQ(page->GetSortIndex()->Count(), 0) << text;
    EXPECT_GE(page->GetSortCombo()->currentIndex(), 0) << text;
    delete provider;
  }
}

TEST_F(ReportFramework, OnlyTheExportModelIsSelected) {
  Counted* provider = NafProvider();
  provider->SetModelFamily("Tests!Export");
  CPrintDlg dialog(kNaf, provider);
  auto* page = new COptionDefault;
  Open(dialog, nullptr, {page});
  EXPECT_EQ(page->GetModelCombo()->currentText(), QStringLiteral("Export"));
  EXPECT_TRUE(dialog.GetPreviewButton()->isEnabled());
  delete provider;
}

TEST_F(ReportFramework, TheExportButtonIsNamedAfterTheCsvProgramOrShownByTheProgramOptions) {
  const auto saved = SPrintOption::GetServices().csvProgram;
  const auto caption = [&](const char* family, const char* program, const char* options) {
    SPrintOption::GetServices().csvProgram = [program] { return Chaine(program); };
    ERegValue(ERegKey("Settings"), "Options").Set(Chaine(options));
    Counted* provider = NafProvider();
    provider->SetModelFamily(family);
    CPrintDlg dialog(kNaf, provider);
    Open(dialog, "Impression Codes NAF", {new COptionDefault});
    const QString text = dialog.GetExportButton()->isVisibleTo(&dialog) ? dialog.GetExportButton()->text() : QString();
    dialog.close();
    delete provider;
    return text;
  };
  // With an "Export" model: the program of the exported file, whatever the options.
  EXPECT_EQ(caption("Tests!Export", "EXCEL.EXE", "0"), QStringLiteral("Excel"));
  EXPECT_EQ(caption("Tests!Export", "excel.exe", "0"), QStringLiteral("Excel"));
  EXPECT_EQ(caption("Tests!Export", "soffice", "0"), QStringLiteral("Tableur"));
  EXPECT_EQ(caption("Tests!Export", "", "0x303"), QStringLiteral("Export"));
  // Without one: shown only by the program options.
  EXPECT_EQ(caption("Tests!NAF", "soffice", "0"), QString());
  EXPECT_EQ(caption("Tests!NAF", "soffice", "0x100"), QStringLiteral("Export"));
  EXPECT_EQ(caption("Tests!NAF", "", "0x2"), QStringLiteral("Export"));
  EXPECT_EQ(caption("Tests!NAF", "", "0x4"), QString());
  SPrintOption::GetServices().csvProgram = saved;
  ERegValue(ERegKey("Settings"), "Options").Delete();
}

// The program that opens the exported file is the desktop's default for
// CSV files, as its associations name it (through xdg-mime, which the
// set-up installs): the file name its desktop entry runs.
TEST_F(ReportFramework, TheExportedFilesProgramIsTheDesktopsDefaultForCsv) {
  QTemporaryDir bureau;
  ASSERT_TRUE(bureau.isValid());
  const QString config = bureau.filePath(QStringLiteral("config"));
  const QString applications = bureau.filePath(QStringLiteral("data/applications"));
  ASSERT_TRUE(QDir().mkpath(config) && QDir().mkpath(applications));
  const auto ecrire = [](const QString& path, const char* text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  };
  ecrire(config + QStringLiteral("/mimeapps.list"), "[Default Applications]\ntext/csv=tableur-essai.desktop\n");
  ecrire(applications + QStringLiteral("/tableur-essai.desktop"),
         "[Desktop Entry]\nType=Application\nName=Tableur\nExec=/opt/tableur/bin/tableur --calc %U\n"
         "MimeType=text/csv;\n");
  const ScopedEnv configHome("XDG_CONFIG_HOME", config.toUtf8().constData());
  const ScopedEnv configDirs("XDG_CONFIG_DIRS", bureau.filePath(QStringLiteral("aucun")).toUtf8().constData());
  const ScopedEnv dataHome("XDG_DATA_HOME", bureau.filePath(QStringLiteral("data")).toUtf8().constData());
  const ScopedEnv dataDirs("XDG_DATA_DIRS", bureau.filePath(QStringLiteral("aucun")).toUtf8().constData());
  const ScopedEnv desktop("XDG_CURRENT_DESKTOP", nullptr);
  const ScopedEnv session("DESKTOP_SESSION", nullptr);
  const auto& programme = SPrintOption::GetServices().csvProgram;
  ASSERT_TRUE(programme);
  EXPECT_EQ(programme(), Chaine("tableur"));
}

TEST_F(ReportFramework, SingleDialogKeyAndExportWithoutModel) {
  Counted* provider = NafProvider();
  CDlgPrintDefault dialog(kNaf, provider);
  dialog.setWindowTitle(QStringLiteral("Impression NAF"));
  dialog.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(ToQString(dialog.GetDialogKey()), QStringLiteral("Impression NAF_Dialog"));
  dialog.OnSaveParameters();
  EXPECT_EQ(ReportKey("Impression NAF_Dialog")["SaveParamPrint"].Get(9u), 1u);
  EXPECT_EQ(dialog.GetModelCombo()->currentText(), QStringLiteral("Liste"));

  dialog.OnExport();
  EXPECT_TRUE(HasMessage(ToQString(Chaine("Il faut créer un modèle appelé Export"))));
  EXPECT_EQ(dialog.GetOutputCommand(), 0);
  EXPECT_TRUE(dialog.isVisible());

  dialog.OnPreview();
  EXPECT_EQ(dialog.GetOutputCommand(), ID_REPORT_PREVIEW);
  EXPECT_EQ(ToQString(ReportKey("Tests!NAF")["Modele"].Get(Chaine())), QStringLiteral("Liste"));
  delete provider;
}

// The output button of both report dialogs: its main part previews, its
// arrow shows the menu of the other outputs; the single dialog's menu
// leaves its filters to its own button, and without 26630 saves nothing.
TEST_F(ReportFramework, TheOutputButtonPreviewsAndItsMenuOffersTheOtherOutputs) {
  const auto enabled = [](QMenu* menu) {
    emit menu->aboutToShow();
    std::map<int, bool> states;
    for (QAction* action : menu->actions()) states[action->data().toInt()] = action->isEnabled();
    return states;
  };
  {
    Counted* provider = NafProvider();
    CDlgPrintDefault dialog(kNaf, provider, 0, nullptr, false);
    dialog.show();
    QCoreApplication::processEvents();
    GSplitButton* output = dialog.GetPreviewButton();
    ASSERT_TRUE(output && output->menu());
    EXPECT_EQ(enabled(output->menu()), (std::map<int, bool>{{27251, true},
                                                            {25161, true},
                                                            {CPrintDlg::ID_ADVANCED_EXPORT, false},
                                                            {CPrintDlg::ID_FILTERS, false},
                                                            {CPrintDlg::ID_EDIT_MODEL, true},
                                                            {CPrintDlg::ID_SETUP_PRINTER, true},
                                                            {CPrintDlg::ID_SAVE_PARAMS, false},
                                                            {CPrintDlg::ID_RESET_PARAMS, false}}));
    for (QAction* action : output->menu()->actions())
      if (action->data().toInt() == ID_REPORT_PDF) action->trigger();
    EXPECT_EQ(dialog.GetOutputCommand(), 0) << "the command is posted";
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.GetOutputCommand(), ID_REPORT_PDF);
    delete provider;
  }
  for (bool single : {true, false}) {
    SCOPED_TRACE(single ? "single dialog" : "dialog of pages");
    Counted* provider = NafProvider();
    std::unique_ptr<CDlgPrintDefault> plain;
    std::unique_ptr<CPrintDlg> paged;
    GSplitButton* output = nullptr;
    if (single) {
      plain = std::make_unique<CDlgPrintDefault>(kNaf, provider);
      plain->show();
      output = plain->GetPreviewButton();
    } else {
      paged = std::make_unique<CPrintDlg>(kNaf, provider);
      paged->SetReportName("Impression Codes NAF");
      paged->AddOptionPage(new CountingPage(COptionDefault::IDD, QStringLiteral("Général"), CPrintDefaultPage::hasModel));
      paged->show();
      output = paged->GetPreviewButton();
    }
    QCoreApplication::processEvents();
    ASSERT_TRUE(output);
    ASSERT_FALSE(output->ArrowRect().isEmpty());
    QTest::mouseClick(output, Qt::LeftButton, Qt::NoModifier, QPoint(4, output->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(single ? plain->GetOutputCommand() : paged->GetOutputCommand(), ID_REPORT_PREVIEW);
    delete provider;
  }
}

TEST_F(ReportFramework, MonthlyPeriodGivesWholeMonths) {
  struct Case {
    EDate start, end, wantStart, wantEnd;
  };
  const Case cases[] = {
      {EDate(2024, 3, 15), EDate(2024, 6, 10), EDate(2024, 3, 1), EDate(2024, 6, 30)},
      {EDate(2024, 1, 5), EDate(2024, 2, 5), EDate(2024, 1, 1), EDate(2024, 2, 29)},
      {EDate(2023, 1, 5), EDate(2023, 2, 5), EDate(2023, 1, 1), EDate(2023, 2, 28)},
  };
  int n = 0;
  for (const Case& c : cases) {
    EDate start = c.start, end = c.end;
    COptionPeriodeMensuelle page;
    Chaine key;
    key.Format("Impression Statistiques %d", ++n);
    page.SetPeriode(&start, &end, key);
    EXPECT_EQ(start, c.start);
    page.OnApplyPrintOptions();
    EXPECT_EQ(start, c.wantStart);
    EXPECT_EQ(end, c.wantEnd);
    Chaine written;
    written.Format("%02d/%02d/%04d", c.wantEnd.GetDay(), c.wantEnd.GetMonth(), c.wantEnd.GetYear());
    EXPECT_EQ(ToQString(ReportKey(key)["Date Fin"].Get(Chaine())), ToQString(written));
  }
  // The saved dates come back on the next opening.
  EDate start = EDate(2020, 1, 1), end = EDate(2020, 1, 1);
  COptionPeriodeMensuelle again;
  again.SetPeriode(&start, &end, "Impression Statistiques 3");
  EXPECT_EQ(start, EDate(2023, 1, 1));
  EXPECT_EQ(end, EDate(2023, 2, 1));

  // An empty key reads and writes nothing and adjusts no day on apply.
  EDate s(2024, 3, 15), e(2024, 6, 10);
  COptionPeriodeMensuelle unnamed;
  unnamed.SetPeriode(&s, &e, Chaine());
  unnamed.OnApplyPrintOptions();
  EXPECT_EQ(s, EDate(2024, 3, 15));
  EXPECT_EQ(e, EDate(2024, 6, 1));
  EXPECT_FALSE(ReportKey(Chaine())["Date Début"].Exist());
}

TEST_F(ReportFramework, PeriodPageSavedDateThatIsNoDateBecomesToday) {
  ReportKey("Impression Journal")["Date Début"].Set(Chaine("31/02/20x"));
  ReportKey("Impression Journal")["Date Fin"].Set(Chaine("10/06/2024"));
  EDate today;
  today.Today();
  EDate start(2024, 1, 1), end(2024, 1, 1);
  COptionPeriode page;
  page.SetPeriode(&start, &end, "Impression Journal");
  EXPECT_EQ(start, today);
  EXPECT_EQ(end, EDate(2024, 6, 10));
  EXPECT_EQ(page.GetStartEdit()->GetDate(), today);

  // Without a key nothing is read.
  EDate s(2024, 1, 1), e(2024, 1, 2);
  COptionPeriode unnamed;
  unnamed.SetPeriode(&s, &e, Chaine());
  EXPECT_EQ(s, EDate(2024, 1, 1));
  EXPECT_EQ(e, EDate(2024, 1, 2));
}

TEST_F(ReportFramework, ReportCommandMakesARealPdf) {
  Counted* provider = NafProvider();
  provider->SetTraceOutput(Chaine());
  provider->SetPrefOutputPathName(Chaine());
  provider->SetDocumentTitle("Codes NAF");
  CPrintDlg dialog(kNaf, provider);
  dialog.SetReportName("Impression Codes NAF");
  dialog.AddOptionPage(new COptionDefault);
  dialog.show();
  QCoreApplication::processEvents();
  dialog.OnCommand(ID_REPORT_PDF);
  ASSERT_EQ(dialog.GetOutputCommand(), ID_REPORT_PDF);
  // The file dialog proposes the report's title on the desktop; the user
  // types another file.
  const QString pdf = m_dir.filePath(QStringLiteral("codes.pdf"));
  const QString home = UseHome();
  ASSERT_TRUE(QDir(home).mkdir(QStringLiteral("Desktop")));
  QString title, proposed;
  OnNextModal([&](QWidget* modal) {
    auto* files = qobject_cast<QFileDialog*>(modal);
    ASSERT_TRUE(files);
    title = files->windowTitle();
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    proposed = QDir(files->directory()).filePath(name->text());
    name->setText(pdf);
    QTest::keyClick(name, Qt::Key_Return);
    if (!files->isVisible()) return;
    ADD_FAILURE() << "the file dialog did not take " << pdf.toStdString();
    files->reject();
  });
  SPrintOption* run = provider;
  ASSERT_TRUE(PrepareOutput(run, dialog.GetOutputCommand(), false, &dialog));
  EXPECT_EQ(title, QStringLiteral("Codes NAF"));
  EXPECT_EQ(proposed, home + QStringLiteral("/Desktop/Codes NAF.pdf"));
  EXPECT_EQ(ToQString(provider->GetPrefOutputPathName()), pdf);
  run->RunReport(dialog.GetSortIndex(), NafCallback(), "Codes NAF");
  EXPECT_EQ(m_deleted, 1);
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("AA Activité AA AB Activité AB ABC Activité ABC AC Activité AC"))) << text.toStdString();
}

}  // namespace

namespace {

TEST_F(ReportFramework, RangePagesCoverTheWholeTableAndKeepTheirStateValues) {
  EDataTable reps(2118, nullptr);
  for (const auto& [code, name] : {std::pair{"R2", "Bruno"}, {"R1", "Alice"}, {"R3", "Zoé"}}) {
    reps.InitBuffer();
    std::strncpy(static_cast<char*>(reps.GetBuffer()), code, 6);
    std::strncpy(static_cast<char*>(reps.GetBuffer()) + 7, name, 51);
    ASSERT_GE(reps.Insert(), 0);
  }
  Counted* provider = NafProvider();
  CPrintDlg dialog(2118, provider);
  auto* page = new COptionRepresentant;
  Open(dialog, "Impression Commerciaux / Vendeurs", {page});
  ASSERT_EQ(page->GetRangeCount(), 2);
  EXPECT_EQ(ToQString(COptionRanges::GetBound(page->GetFrom(0))), QString());
  EXPECT_EQ(ToQString(COptionRanges::GetBound(page->GetTo(0))), QStringLiteral("R3"));
  EXPECT_EQ(ToQString(COptionRanges::GetBound(page->GetTo(1))), ToQString(Chaine("Zoé")));
  EXPECT_EQ(page->GetStateCombo()->currentText(), QStringLiteral("Tous"));
  dialog.OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(page->GetState(), 2);
  page->GetStateCombo()->setCurrentIndex(page->GetStateCombo()->findText(QStringLiteral("Inactif")));
  page->OnApplyPrintOptions();
  EXPECT_EQ(page->GetState(), 1);
  delete provider;

  // The subscription kinds count "Tous" as 0.
  COptionTypesAbonnements kinds;
  kinds.OnInitDialog();
  EXPECT_EQ(kinds.GetStateCombo()->currentText(), QStringLiteral("Tous"));
  kinds.OnApplyPrintOptions();
  EXPECT_EQ(kinds.GetState(), 0);
  COptionUsageAbonnements usage;
  usage.OnInitDialog();
  EXPECT_EQ(usage.GetStateCombo()->count(), 5);
  EXPECT_EQ(usage.GetRangeCount(), 3);
}

TEST_F(ReportFramework, PrintingTheSelectionGreysTheTextLabels) {
  Counted* provider = NafProvider();
  provider->Selection() = {1, 2};
  CPrintDlg dialog(7933, provider);
  auto* page = new COptionTextes;
  Open(dialog, nullptr, {page});
  ASSERT_TRUE(page->GetSelectionBox()->isVisible());
  EXPECT_EQ(provider->m_printSelection, 1);
  EXPECT_FALSE(page->GetFrom(0)->isEnabled());
  page->GetSelectionBox()->click();
  EXPECT_EQ(provider->m_printSelection, 0);
  EXPECT_TRUE(page->GetFrom(0)->isEnabled());
  EXPECT_TRUE(page->GetTo(0)->isEnabled());
  delete provider;
}

}  // namespace

namespace {

TEST_F(ReportFramework, StockAvailabilityDateComesBackFromTheReportKey) {
  const Chaine key("Impression Disponibilité du stock");
  EDate date(2024, 5, 2);
  {
    COptionStockDispo page;
    page.SetDateLivraison(&date, key);
    EXPECT_EQ(page.GetDateEdit()->GetDate(), EDate(2024, 5, 2));  // nothing saved yet
    page.GetDateEdit()->SetDate(EDate(2024, 7, 14));
    page.OnApplyPrintOptions();
    EXPECT_EQ(date, EDate(2024, 7, 14));
  }
  EXPECT_EQ(ToQString(ReportKey(key)["Date Fin"].Get(Chaine())), QStringLiteral("14/07/2024"));
  EDate next(2025, 1, 1);
  COptionStockDispo again;
  again.SetDateLivraison(&next, key);
  EXPECT_EQ(next, EDate(2024, 7, 14));
  EXPECT_EQ(again.GetDateEdit()->GetDate(), EDate(2024, 7, 14));

  // Without a key nothing is read or written.
  EDate own(2023, 3, 3);
  COptionStockDispo unnamed;
  unnamed.SetDateLivraison(&own, Chaine());
  unnamed.OnApplyPrintOptions();
  EXPECT_EQ(own, EDate(2023, 3, 3));
  EXPECT_FALSE(ReportKey(Chaine())["Date Fin"].Exist());
}

}  // namespace

namespace {

TEST_F(ReportFramework, CurrencyPageStartsFromItsDefaultAndSwitchesTheSortPrefix) {
  for (bool localDefault : {false, true}) {
    Counted* provider = NafProvider();
    CPrintDlg dialog(kNaf, provider);
    dialog.SetReportName(localDefault ? "Impression Journal" : "Impression Pièces");
    auto* first = new COptionPeriode;
    auto* currencies = new COptionPrintDevises(localDefault);
    dialog.AddOptionPage(first);
    dialog.AddOptionPage(currencies);
    dialog.show();
    QCoreApplication::processEvents();
    dialog.ActivatePage(currencies);
    EXPECT_EQ(currencies->GetLocalBox()->isChecked(), localDefault);
    EXPECT_EQ(first->GetSortCombo()->GetCurrencySegment(), !localDefault);
    currencies->GetLocalBox()->click();
    EXPECT_EQ(first->GetSortCombo()->GetCurrencySegment(), localDefault);
    dialog.OnCommand(ID_REPORT_PREVIEW);
    EXPECT_EQ(ReportKey(dialog.GetReportName())["DeviseLocale"].Get(9u), localDefault ? 0u : 1u);
    // Its controls are never kept with the saved values.
    EXPECT_FALSE(ReportKey(dialog.GetWindowKey())["Devises-26002"].Exist());
    delete provider;
  }
}

}  // namespace

namespace {

TEST_F(ReportFramework, DepotPageOnlyWithSeveralDepotsAndItsSavedChoice) {
  CDepot depots;
  auto add = [&](const char* code, const char* name) {
    depots.InitBuffer();
    std::strncpy(static_cast<char*>(depots.GetBuffer()) + CDepot::kCode, code, CDepot::kCodeSize - 1);
    std::strncpy(static_cast<char*>(depots.GetBuffer()) + CDepot::kLibelle, name, CDepot::kLibelleSize - 1);
    return depots.Insert();
  };
  ASSERT_GE(add("1", "Principal"), 0);
  EXPECT_FALSE(COptionPrintDepots::HasSeveralDepots());
  ASSERT_GE(add("2", "Annexe"), 0);
  ASSERT_GE(add("3", "Réserve"), 0);
  EXPECT_TRUE(COptionPrintDepots::HasSeveralDepots());

  ReportKey("Impression Journal")["Choix Depots"].Set(0u);
  Counted* provider = NafProvider();
  CPrintDlg dialog(kNaf, provider);
  dialog.SetReportName("Impression Journal");
  auto* first = new COptionPeriode;
  auto* page = new COptionPrintDepots;
  dialog.AddOptionPage(first);
  dialog.AddOptionPage(page);
  page->SetDepotKey(dialog.GetReportName());
  EXPECT_EQ(page->GetChoice(), 0);
  dialog.show();
  QCoreApplication::processEvents();
  dialog.ActivatePage(page);
  EXPECT_FALSE(page->GetAllBox()->isChecked());
  EXPECT_EQ(page->GetChoice(), 2);
  EXPECT_EQ(first->GetSortCombo()->GetDepotChoice(), 2);
  EXPECT_EQ(page->GetFrom()->count(), 3);
  EXPECT_TRUE(page->GetFrom()->isEnabled());
  page->GetFrom()->setCurrentIndex(1);
  page->GetTo()->setCurrentIndex(1);
  dialog.OnCommand(ID_REPORT_PREVIEW);
  EXPECT_STREQ(page->GetRange().firstCode, "2");
  EXPECT_STREQ(page->GetRange().lastName, "Annexe");
  EXPECT_EQ(ReportKey("Impression Journal")["Choix Depots"].Get(9u), 2u);
  page->GetAllBox()->click();
  EXPECT_EQ(page->GetChoice(), 1);
  EXPECT_FALSE(page->GetFrom()->isEnabled());
  EXPECT_EQ(first->GetSortCombo()->GetDepotChoice(), 1);
  delete provider;
}

}  // namespace

namespace {

std::vector<uint32_t> Prefix(CPrintDefaultPage* page) { return page->GetSortCombo()->GetPrefix().Fields(); }

TEST_F(ReportFramework, JournalSortPrefixFollowsTheCurrencyAndDepotPages) {
  CDepot depots;
  for (const char* code : {"1", "2"}) {
    depots.InitBuffer();
    std::strncpy(static_cast<char*>(depots.GetBuffer()) + CDepot::kCode, code, CDepot::kCodeSize - 1);
    ASSERT_GE(depots.Insert(), 0);
  }
  Counted* provider = NafProvider();
  CPrintDlg dialog(2005, provider);
  dialog.SetReportName("Impression Journal des ventes");
  auto* period = new COptionPeriodeJournalVente;
  auto* options = new COptionPieceVente;
  SJournalBreaks breaks;
  options->SetProvider(&breaks);
  auto* currencies = new COptionPrintDevises(true);
  auto* depotPage = new COptionPrintDepots;
  for (CPrintDefaultPage* page : std::initializer_list<CPrintDefaultPage*>{period, options, currencies, depotPage})
    dialog.AddOptionPage(page);
  dialog.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(Prefix(period), (std::vector<uint32_t>{17410}));
  dialog.ActivatePage(currencies);
  currencies->GetLocalBox()->click();
  dialog.ActivatePage(depotPage);
  depotPage->GetAllBox()->click();
  EXPECT_EQ(Prefix(period), (std::vector<uint32_t>{17410, 17436, 23876}));

  // The subtotal mode follows the first field of the chosen sort.
  dialog.ActivatePage(options);
  struct Case {
    int field;
    bool day, customer, customerEnabled, rep, repEnabled;
  };
  const Case cases[] = {
      {17416, false, true, true, false, false},
      {17440, false, false, false, true, true},
      {17414, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    options->SetSortKey(c.field);
    EXPECT_EQ(options->Box(COptionPieceVente::IDC_DAY)->isChecked(), c.day) << c.field;
    EXPECT_EQ(options->Box(COptionPieceVente::IDC_CUSTOMER)->isChecked(), c.customer) << c.field;
    EXPECT_EQ(options->Box(COptionPieceVente::IDC_CUSTOMER)->isEnabled(), c.customerEnabled) << c.field;
    EXPECT_EQ(options->Box(COptionPieceVente::IDC_REPRESENTATIVE)->isChecked(), c.rep) << c.field;
    EXPECT_EQ(options->Box(COptionPieceVente::IDC_REPRESENTATIVE)->isEnabled(), c.repEnabled) << c.field;
  }
  options->GetWeekDayCombo()->setCurrentIndex(6);
  options->ReadInto(breaks);
  EXPECT_EQ(breaks.weekDay, 7);  // Sunday
  EXPECT_TRUE(breaks.byDay);
  delete provider;
}

TEST_F(ReportFramework, JournalPrefixWithoutCurrencyAndDepotPagesFollowsTheSavedCurrencyChoice) {
  // Never shown, the currencies page leaves the choice saved under the
  // report name: a journal then keeps its currencies apart.
  ReportKey("Impression Journal des achats")["DeviseLocale"].Set(0u);
  Counted* provider = NafProvider();
  CPrintDlg dialog(2005, provider);
  auto* period = new COptionPeriodeJournalAchat;
  Open(dialog, "Impression Journal des achats", {period});
  EXPECT_EQ(Prefix(period), (std::vector<uint32_t>{17410, 17436}));
  delete provider;
}

}  // namespace

namespace {

TEST_F(ReportFramework, ReorderPeriodOnlyWithTheSales) {
  COptionReappro page;
  page.OnInitDialog();
  EXPECT_EQ(page.GetStockChoice(), COptionReappro::IDC_VIRTUAL);
  EXPECT_FALSE(page.IsPeriodEnabled());
  EXPECT_EQ(page.GetEnd().GetDay(), page.GetEnd().GetLastDayOfMonth());
  // The sales box enables the period whatever its new state.
  page.Control(COptionReappro::IDC_SALES)->click();
  EXPECT_TRUE(page.IsPeriodEnabled());
  page.Control(COptionReappro::IDC_SALES)->click();
  EXPECT_TRUE(page.IsPeriodEnabled());
  page.Control(COptionReappro::IDC_CURRENT)->click();
  EXPECT_FALSE(page.IsPeriodEnabled());
  EXPECT_EQ(page.GetStockChoice(), COptionReappro::IDC_CURRENT);
}

}  // namespace

// A report dialog that records the value-changed messages it gets.
class ListeningDialog : public CPrintDlg {
 public:
  using CPrintDlg::CPrintDlg;
  std::vector<std::pair<intptr_t, intptr_t>> modified;

 protected:
  bool event(QEvent* event) override {
    if (EWindowMessage* message = EWindowMessage::From(event); message && message->message == 2125) {
      modified.emplace_back(message->wParam, message->lParam);
      return true;
    }
    return CPrintDlg::event(event);
  }
};

TEST_F(ReportFramework, PeriodPagesPassChangedValuesOnToTheReportDialog) {
  ListeningDialog dialog(kNaf, NafProvider());
  EDate start(2024, 3, 1), end(2024, 3, 31), monthStart(2024, 1, 1), monthEnd(2024, 2, 1);
  auto* period = new COptionPeriode;
  auto* monthly = new COptionPeriodeMensuelle;
  auto* plain = new CountingPage(4300, QStringLiteral("Autres"), CPrintDefaultPage::hasAscending);
  Open(dialog, "Impression Journal", {period, monthly, plain});
  period->SetPeriode(&start, &end, Chaine());
  monthly->SetPeriode(&monthStart, &monthEnd, Chaine());
  // The period applied once the page is set up, told through the page.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  ASSERT_FALSE(dialog.modified.empty());
  EXPECT_EQ(dialog.modified.back(), std::make_pair(intptr_t(COptionPeriode::IDC_START), intptr_t(0)));
  dialog.modified.clear();

  // A date typed by hand: the edit tells its page, the page the dialog,
  // with the same arguments.
  static_cast<QDateEdit*>(period->GetEndEdit())->setDate(QDate(2024, 4, 2));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_EQ(dialog.modified.size(), 1u);
  EXPECT_EQ(dialog.modified[0], std::make_pair(intptr_t(COptionPeriode::IDC_END), intptr_t(0)));

  dialog.modified.clear();
  SendWindowMessage(monthly, 2125, COptionPeriode::IDC_PERIOD, 7);
  SendWindowMessage(plain, 2125, 25168, 0);  // not a period page: not passed on
  QCoreApplication::processEvents();
  ASSERT_EQ(dialog.modified.size(), 1u);
  EXPECT_EQ(dialog.modified[0], std::make_pair(intptr_t(COptionPeriode::IDC_PERIOD), intptr_t(7)));

  // A period page in no sheet has no dialog to tell.
  COptionPeriode alone;
  EXPECT_EQ(alone.GetReportDialogWindow(), nullptr);
  EXPECT_EQ(SendWindowMessage(&alone, 2125, COptionPeriode::IDC_START, 0), 0);
  EXPECT_EQ(period->GetReportDialogWindow(), &dialog);
}

// The key numbers of the orders a sort combo offers.
std::set<int> OfferedKeys(const CTriVariableCombo& combo) {
  std::set<int> keys;
  for (int i = 0; i < combo.count(); ++i)
    if (const EIxIndex* index = combo.GetIndex(i); index && index->KeyNumber() >= 0) keys.insert(index->KeyNumber());
  return keys;
}

TEST_F(ReportFramework, ReportSortCombosLeaveOutTheKeysOfTheirTable) {
  struct Case {
    const char* table;
    int tableId;
    std::set<int> leftOut;
  };
  const Case cases[] = {
      {"Piece", 2005, {11, 15}},
      {"Ligne", 1818, {7}},
      {"Paiement", 1938, {3, 2, 0, 9, 1, 4, 14}},
      {"NAF", kNaf, {}},
  };
  DDico* dico = m_dossier.Schema()->GetDico()->GetDico();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    DRubricTable* table = dico->FindRubric(c.table);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CTriVariableComboPrint::ExcludedKeysOf(c.tableId), c.leftOut);
    QWidget form;
    CTriVariableCombo plain(27554, &form);
    plain.AttachTable(table, nullptr, 40);
    CTriVariableComboPrint report(false, &form);
    // The report's list replaces the combo's own.
    report.SetExcludedKeys({1});
    report.Attach(table, nullptr, c.tableId);
    const std::set<int> all = OfferedKeys(plain), offered = OfferedKeys(report);
    ASSERT_FALSE(all.empty());
    for (int key : all) EXPECT_EQ(offered.count(key), c.leftOut.count(key) ? 0u : 1u) << "key " << key;
  }
}

TEST_F(ReportFramework, MonthlyPageAppliesItsSavedChoiceAndLeavesTheSavingToItsApply) {
  // Month entries: 0 "Douze derniers mois", 1 "Année en cours", 14
  // "Personnalisée"; today 15/03/2017.
  struct Case {
    const char* name;
    std::optional<uint32_t> saved;
    EDate start, end;
  };
  const Case cases[] = {
      {"year", 1u, EDate(2017, 1, 1), EDate(2017, 12, 1)},
      {"custom: the saved months", 14u, EDate(2024, 2, 1), EDate(2024, 2, 1)},
      {"nothing saved: twelve months", std::nullopt, EDate(2016, 4, 1), EDate(2017, 3, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Chaine key = FromQString(QStringLiteral("Impression Mois %1").arg(QString::fromLatin1(c.name)));
    ReportKey(key)["Date Début"].Set(Chaine("01/02/2024"));
    ReportKey(key)["Date Fin"].Set(Chaine("10/02/2024"));
    if (c.saved) ReportKey(key)["Période"].Set(*c.saved);
    EDate start, end;
    {
      COptionPeriodeMensuelle page;
      page.SetPeriode(&start, &end, key);
      page.GetMonthCombo()->SetToday(EDate(2017, 3, 15));
      QCoreApplication::processEvents();
      EXPECT_EQ(start, c.start);
      EXPECT_EQ(end, c.end);
    }
    // Closed without applying: nothing written by the combo.
    EXPECT_EQ(ReportKey(key)["Période"].Exist(), c.saved.has_value());
    EXPECT_EQ(ReportKey(key)["Date Fin"].Get(Chaine()), Chaine("10/02/2024"));
  }
}

TEST_F(ReportFramework, PeriodPageAppliesTheSavedPeriodChoiceAndKeepsIt) {
  // Entries without "Toutes": 0 "Aujourd'hui", 2 "Douze derniers mois",
  // 3 "Année en cours", 16 "Personnalisée"; today 15/03/2017.
  struct Case {
    const char* name;
    std::optional<uint32_t> saved;
    int shown;
    EDate start, end;
  };
  const EDate savedStart(2024, 2, 1), savedEnd(2024, 2, 10);
  const Case cases[] = {
      {"year", 3u, 3, EDate(2017, 1, 1), EDate(2017, 12, 31)},
      {"custom: the saved dates", 16u, 16, savedStart, savedEnd},
      {"beyond the entries: nothing chosen, the saved dates", 17u, -1, savedStart, savedEnd},
      {"out of range: the first", 40u, 0, EDate(2017, 3, 15), EDate(2017, 3, 15)},
      {"nothing saved: twelve months", std::nullopt, 2, EDate(2016, 3, 15), EDate(2017, 3, 15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Chaine key = FromQString(QStringLiteral("Impression Période %1").arg(QString::fromLatin1(c.name)));
    ReportKey(key)["Date Début"].Set(Chaine("01/02/2024"));
    ReportKey(key)["Date Fin"].Set(Chaine("10/02/2024"));
    if (c.saved) ReportKey(key)["Période"].Set(*c.saved);
    EDate start, end;
    {
      COptionPeriode page;
      page.SetPeriode(&start, &end, key);
      EComboDefaultDate* combo = page.GetPeriodCombo();
      combo->SetToday(EDate(2017, 3, 15));
      ASSERT_EQ(combo->count(), 17);
      EXPECT_EQ(combo->currentIndex(), c.shown);
      // Applied once the page is set up.
      EXPECT_EQ(start, savedStart);
      QCoreApplication::processEvents();
      EXPECT_EQ(start, c.start);
      EXPECT_EQ(end, c.end);
      EXPECT_EQ(page.findChild<CDateEdit*>(QStringLiteral("ctl%1").arg(COptionPeriode::IDC_END))->GetDate(), c.end);
    }
    // The page gone: the choice and its dates kept, unless nothing was
    // chosen.
    const ERegKey saved = ReportKey(key);
    if (c.shown < 0) {
      EXPECT_EQ(saved["Période"].Get(0u), 17u);
      continue;
    }
    EXPECT_EQ(saved["Période"].Get(99u), static_cast<uint32_t>(c.shown));
    EXPECT_EQ(saved["Date Début"].Get(Chaine()), EComboDefaultDate::DateEnTexte(c.start));
    EXPECT_EQ(saved["Date Fin"].Get(Chaine()), EComboDefaultDate::DateEnTexte(c.end));
  }
  // Another entry chosen on the page: its dates at once.
  const Chaine key("Impression Période choix");
  EDate start, end;
  COptionPeriode page;
  page.SetPeriode(&start, &end, key);
  page.GetPeriodCombo()->SetToday(EDate(2017, 1, 1));
  QCoreApplication::processEvents();
  page.GetPeriodCombo()->setCurrentIndex(1);  // "Hier"
  EXPECT_EQ(start, EDate(2016, 12, 31));
  EXPECT_EQ(end, EDate(2016, 12, 31));
}
