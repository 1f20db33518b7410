// The print of the documents of one type chosen in the print-documents
// dialog: the criteria, the runs and what they mark printed, the party
// pages that follow the type.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/Devises.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/plandor/CompositeDoc.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "reports/documents/PrintAllDocuments.h"
#include "reports/documents/PrintDocumentList.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionPieces.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/framework/COptionRanges.h"
#include "ui/views/EPropertySheet.h"
#include "reports/framework/ReportKeys.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace {

namespace P = dict::Piece;

QByteArray Model(const char* family, const char* name) {
  return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model family=\"") + family + "\" name=\"" + name +
         "\" margin=\"10\">\n  <section number=\"0\" height=\"7\"><text x=\"0\" y=\"0\" w=\"190\" h=\"6\">"
         "Piece {Piece.PrefixePiece} {Piece.NumeroPiece}</text></section>\n</model>\n";
}

// Counts its calls.
class Notice : public EIdlePrintMessage {
 public:
  void OnIdleMessage() override { ++calls; }
  int calls = 0;
};

// One document run the list handed to the engine.
struct Sent {
  long position;
  int copies;
  std::string model;
};

class PrintAllDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
    Write("Modeles/facture.xml", Model("Pieces de Vente!Facture HT", "Facture std"));
    Write("Modeles/devis.xml", Model("Pieces de Vente!Devis HT", "Devis std"));
    m_library = std::make_unique<ObjLib>(FromQString(m_dir.path()), "FR");
    m_savedServices = SPrintOption::GetServices();
    SPrintOption::GetServices().modelLibrary = [this] { return m_library.get(); };
    // The list's own run goes to the engine; each document's run is noted,
    // and printed only when `m_engine` is on.
    SPrintOption::GetServices().createReport = [this](const Chaine& title, const ReportCallback& callback,
                                                      SPrintBase* provider, CompositeDoc* composite, int mode) {
      auto* run = dynamic_cast<SPrintPiece*>(provider);
      if (run && !dynamic_cast<SPreparePrintPriece*>(provider)) {
        m_sent.push_back({run->m_position, run->m_nbCopies, run->GetModelName().GetString()});
        if (!m_engine) {
          delete provider;
          return 1;
        }
      }
      return m_savedServices.createReport(title, callback, provider, composite, mode);
    };
    EDataTable currencies(dict::Devises::kTableId, nullptr);
    for (auto [code, name] : {std::pair{"EUR", "Euro"}, std::pair{"USD", "Dollar"}}) {
      currencies.InitBuffer();
      std::strcpy(static_cast<char*>(currencies.GetBuffer()), code);
      std::strcpy(static_cast<char*>(currencies.GetBuffer()) + dict::Devises::Libelle.offset, name);
      ASSERT_GE(currencies.Insert(), 0);
    }
  }
  void TearDown() override { SPrintOption::GetServices() = m_savedServices; }

  void Write(const char* name, const QByteArray& bytes) {
    const QString path = m_dir.filePath(QString::fromUtf8(name));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }

  static std::vector<uint8_t> Record(uint8_t type, const char* prefix, int32_t number,
                                     const std::function<void(uint8_t*)>& more = {}) {
    std::vector<uint8_t> r(P::kSize, 0);
    r[P::TypePiece.offset] = type;
    std::memcpy(r.data() + P::PrefixePiece.offset, prefix, std::min<size_t>(std::strlen(prefix), 3));
    RecordPut<int32_t>(r.data(), P::NumeroPiece.offset, number);
    RecordPutText(r.data(), P::CodeTiers.offset, P::CodeTiers.width, "C1");
    RecordPutText(r.data(), P::NomTiers.offset, P::NomTiers.width, "Martin");
    RecordPutText(r.data(), P::CodeDevise.offset, P::CodeDevise.width, "EUR");
    RecordPutText(r.data(), P::CodeDepot.offset, P::CodeDepot.width, "1");
    RecordPut<EDate>(r.data(), P::DatePiece.offset, EDate(2026, 3, 10));
    if (more) more(r.data());
    return r;
  }
  static long Document(uint8_t type, const char* prefix, int32_t number, const std::function<void(uint8_t*)>& more = {}) {
    CPiece pieces;
    DocumentsDossier::NouvellePiece(pieces, type, prefix, number);
    const std::vector<uint8_t> r = Record(type, prefix, number, more);
    std::memcpy(pieces.GetBuffer(), r.data(), r.size());
    return pieces.GDataTable::Insert();
  }
  static uint8_t Printed(long position) {
    CPiece pieces;
    return pieces.RePosPiece(position) ? static_cast<const uint8_t*>(pieces.GetBuffer())[P::Imprime.offset] : 0xFF;
  }

  // A list run of `provider` with `command` (no dialog).
  void Run(SPreparePrintPriece* provider, int command) {
    provider->m_outputCommand = command;
    provider->SetModelFamily("Pieces de Vente!Facture HT");
    provider->SetModelName("Facture std");
    provider->SetModelPath(m_library->GetPath(provider->GetModelFamily(), provider->GetModelName()));
    provider->m_options.useDocumentModel = 0;
    if (command == ID_REPORT_PDF) {
      provider->SetOutputKind(SPrintBase::kOutputPdf);
      provider->SetPrinterId(SPrintOption::kPrinterPdf);
      provider->SetPrefOutputPathName(FromQString(Pdf()));
    }
    provider->StartComposite("Impression des pièces");
    provider->RunReport(nullptr, PrintDocumentListCallback, "Aperçu Impression des pièces", provider->GetComposite());
  }
  QString Pdf() const { return m_dir.filePath(QStringLiteral("pieces.pdf")); }
  std::vector<long> Positions() const {
    std::vector<long> positions;
    for (const Sent& s : m_sent) positions.push_back(s.position);
    return positions;
  }

  DocumentsDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  std::unique_ptr<ObjLib> m_library;
  SPrintOption::Services m_savedServices;
  std::vector<Sent> m_sent;
  bool m_engine = false;
};

TEST_F(PrintAllDocuments, CriteriaKeepTheDocumentsWithinEachBound) {
  using Criteria = std::function<void(DocumentListCriteria&)>;
  struct Case {
    const char* name;
    Criteria criteria;
    std::function<void(uint8_t*)> document;
    bool kept;
    const char* currency = "Euro";
    const char* depot = "Central";
  };
  auto code = [](char (&to)[11], const char* text) { std::strcpy(to, text); };
  const Case cases[] = {
      {"no criteria", {}, {}, true},
      {"another type", [](DocumentListCriteria& c) { c.type = TypePiece::kDevis; }, {}, false},
      {"customer code below", [&](DocumentListCriteria& c) { code(c.customer.codeDe, "C2"); }, {}, false},
      {"customer code within", [&](DocumentListCriteria& c) { code(c.customer.codeDe, "C1"); code(c.customer.codeA, "C1"); }, {}, true},
      {"customer name in another case", [](DocumentListCriteria& c) { std::strcpy(c.customer.nomDe, "MARTIN"); std::strcpy(c.customer.nomA, "martin"); }, {}, true},
      {"representative outside", [](DocumentListCriteria& c) { std::strcpy(c.representative.codeDe, "R2"); }, {}, false},
      {"before the period", [](DocumentListCriteria& c) { c.start = EDate(2026, 3, 11); c.end = EDate(2026, 3, 31); }, {}, false},
      {"within the period", [](DocumentListCriteria& c) { c.start = EDate(2026, 3, 10); c.end = EDate(2026, 3, 10); }, {}, true},
      // The numbers count only once the options page was shown.
      {"number bounds not shown", [](DocumentListCriteria& c) { c.first.numero = 10; }, {}, true},
      {"number below the first", [](DocumentListCriteria& c) { c.optionsShown = true; std::strcpy(c.first.prefixe, "FA"); c.first.numero = 6; }, {}, false},
      {"first prefix, number from", [](DocumentListCriteria& c) { c.optionsShown = true; std::strcpy(c.first.prefixe, "FA"); c.first.numero = 5; }, {}, true},
      {"prefix after the last", [](DocumentListCriteria& c) { c.optionsShown = true; std::strcpy(c.last.prefixe, "AV"); }, {}, false},
      {"printed, not printed only", [](DocumentListCriteria& c) { c.optionsShown = true; c.notPrintedOnly = true; }, [](uint8_t* r) { r[P::Imprime.offset] = 1; }, false},
      {"printed, options not shown", [](DocumentListCriteria& c) { c.notPrintedOnly = true; }, [](uint8_t* r) { r[P::Imprime.offset] = 1; }, true},
      {"currency name outside", [](DocumentListCriteria& c) { c.firstCurrency = "F"; }, {}, false},
      {"currency not found", [](DocumentListCriteria& c) { c.firstCurrency = "F"; }, {}, true, nullptr},
      {"depot code outside", [](DocumentListCriteria& c) { std::strcpy(c.firstDepot, "2"); }, {}, false},
      {"depot name outside", [](DocumentListCriteria& c) { std::strcpy(c.lastDepotName, "A"); }, {}, false},
      {"supplier range on a purchase", [&](DocumentListCriteria& c) { c.type = TypePiece::kFactureFournisseur; code(c.supplier.codeA, "B"); }, [](uint8_t* r) { r[P::TypePiece.offset] = TypePiece::kFactureFournisseur; }, false},
      {"customer range left on a purchase", [&](DocumentListCriteria& c) { c.type = TypePiece::kFactureFournisseur; code(c.customer.codeA, "B"); }, [](uint8_t* r) { r[P::TypePiece.offset] = TypePiece::kFactureFournisseur; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SPreparePrintPriece provider;
    provider.m_criteria.type = TypePiece::kFacture;
    if (c.criteria) c.criteria(provider.m_criteria);
    const std::vector<uint8_t> record = Record(TypePiece::kFacture, "FA", 5, c.document);
    EXPECT_EQ(provider.AcceptsDocument(record.data(), c.currency, c.depot), c.kept);
  }
}

TEST_F(PrintAllDocuments, APrintMarksWhatItPrintedAndPrintsNothingTheSecondTime) {
  const long fa1 = Document(TypePiece::kFacture, "FA", 1, [](uint8_t* r) { r[P::Imprime.offset] = 1; });
  const long fa2 = Document(TypePiece::kFacture, "FA", 2, [](uint8_t* r) { RecordPut<int16_t>(r, P::NbImpr.offset, 3); });
  const long fa3 = Document(TypePiece::kFacture, "FA", 3);
  Document(TypePiece::kDevis, "D", 1);
  ASSERT_GE(fa3, 0);
  auto list = [&](bool documentCopies, Notice* notice) {
    auto* provider = new SPreparePrintPriece;
    provider->m_criteria.type = TypePiece::kFacture;
    provider->m_criteria.optionsShown = true;
    provider->m_criteria.notPrintedOnly = true;
    provider->m_criteria.useDocumentCopies = documentCopies;
    provider->m_criteria.copies = 2;
    provider->SetPrintEndNotification(notice);
    Run(provider, ID_REPORT_PRINT);
  };
  list(false, nullptr);
  ASSERT_EQ(Positions(), (std::vector<long>{fa2, fa3}));
  EXPECT_EQ(m_sent[0].copies, 2);
  EXPECT_EQ(m_sent[0].model, "Facture std");
  EXPECT_EQ(Printed(fa1), 1);
  EXPECT_EQ(Printed(fa2), 1);
  EXPECT_EQ(Printed(fa3), 1);
  // Everything is printed now: nothing is sent, the notice comes once.
  m_sent.clear();
  Notice notice;
  list(true, &notice);
  QCoreApplication::processEvents();
  EXPECT_TRUE(m_sent.empty());
  EXPECT_EQ(notice.calls, 1);
}

TEST_F(PrintAllDocuments, APdfOfTheListMarksNothingAndTakesEachDocumentsCopies) {
  m_engine = true;
  const long fa1 = Document(TypePiece::kFacture, "FA", 1, [](uint8_t* r) { RecordPut<int16_t>(r, P::NbImpr.offset, 3); });
  const long fa2 = Document(TypePiece::kFacture, "FA", 2);
  auto* provider = new SPreparePrintPriece;
  provider->m_criteria.type = TypePiece::kFacture;
  provider->m_criteria.optionsShown = true;
  provider->m_criteria.useDocumentCopies = true;
  Run(provider, ID_REPORT_PDF);
  ASSERT_EQ(Positions(), (std::vector<long>{fa1, fa2}));
  EXPECT_EQ(m_sent[0].copies, 3);
  EXPECT_EQ(m_sent[1].copies, 1);
  const QString text = PdfText(Pdf());
  EXPECT_TRUE(text.contains(QStringLiteral("Piece FA 1"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Piece FA 2"))) << text.toStdString();
  EXPECT_EQ(Printed(fa1), 0);
  EXPECT_EQ(Printed(fa2), 0);
}

TEST_F(PrintAllDocuments, QuotesOfTheChosenStateOnlyAndEachDocumentsOwnModel) {
  const long accepted = Document(TypePiece::kDevis, "D", 1, [](uint8_t* r) { r[P::EtatDevis.offset] = 2; });
  Document(TypePiece::kDevis, "D", 2, [](uint8_t* r) { r[P::EtatDevis.offset] = 1; });
  ReportKey("Pieces de Vente!Devis HT")["Modele"].Set(Chaine("Devis std"));
  auto* provider = new SPreparePrintPriece;
  provider->m_criteria.type = TypePiece::kDevis;
  provider->m_criteria.quoteStateFilter = true;
  provider->m_criteria.quoteState = 2;
  provider->m_outputCommand = ID_REPORT_PREVIEW;
  provider->m_options.useDocumentModel = 1;
  provider->StartComposite("Impression des pièces");
  provider->RunReport(nullptr, PrintDocumentListCallback, "Aperçu Impression des pièces", provider->GetComposite());
  ASSERT_EQ(Positions(), (std::vector<long>{accepted}));
  // Each document's own model: the one of its kind, not the provider's.
  EXPECT_EQ(m_sent[0].model, "Devis std");
  EXPECT_EQ(Printed(accepted), 0);  // a preview marks nothing
}

TEST_F(PrintAllDocuments, WithoutTheDocumentFileToItselfNothingIsPrinted) {
  const long fa1 = Document(TypePiece::kFacture, "FA", 1);
  auto list = [&](Notice* notice) {
    auto* provider = new SPreparePrintPriece;
    provider->m_criteria.type = TypePiece::kFacture;
    provider->SetPrintEndNotification(notice);
    Run(provider, ID_REPORT_PRINT);
  };
  {
    OtherStation other(m_dossier.Folder(), [] {
      static CPiece* open = new CPiece;  // the document file stays open in that process
      return open->GetFirst() >= 0;
    });
    ASSERT_TRUE(other.IsReady());
    Notice notice;
    list(&notice);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(notice.calls, 1);
    EXPECT_EQ(Printed(fa1), 0);
  }
  // The other station gone, the list prints and gives the file back.
  list(nullptr);
  EXPECT_EQ(Positions(), (std::vector<long>{fa1}));
  CPiece pieces;
  EXPECT_TRUE(pieces.GetExclusiveCursor(false));
  pieces.GetExclusiveCursor(true);
}

// The "PrintFact" job: yesterday's invoices in one PDF of their date in
// the job's folder; no model, nothing written.
TEST_F(PrintAllDocuments, TheInvoicesOfADayGoToOnePdfInTheJobsFolder) {
  m_engine = true;
  EDate today;
  today.Today();
  const EDate yesterday = today - 1;
  auto dated = [](const EDate& date) { return [date](uint8_t* r) { RecordPut<EDate>(r, P::DatePiece.offset, date); }; };
  Document(TypePiece::kFacture, "FA", 1, dated(yesterday));
  Document(TypePiece::kFacture, "FA", 2, dated(today));
  Document(TypePiece::kFacture, "FA", 3, dated(yesterday));
  Document(TypePiece::kDevis, "D", 1, dated(yesterday));
  const QString out = m_dir.filePath(QStringLiteral("sortie"));
  ASSERT_TRUE(QDir().mkpath(out));
  ReportKey("Pieces de Vente!Facture HT")["Modele"].Set(Chaine());
  auto* company = static_cast<uint8_t*>(m_dossier.Societe().GetBuffer());
  company[dict::Societe::ModelesTTCVentes.offset] = 0;

  const Chaine written = PrintInvoicesOfDay(FromQString(out), 1);
  Chaine name = Chaine("Factures du ") + yesterday.DateToString() + ".pdf";
  name.MakeValidFileName(true);
  EXPECT_EQ(ToQString(written), QDir(out).filePath(ToQString(name)));
  const QString text = PdfText(ToQString(written));
  EXPECT_TRUE(text.contains(QStringLiteral("Piece FA 1"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Piece FA 3"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Piece FA 2"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Piece D 1"))) << text.toStdString();

  // Without any invoice model in the library, nothing is written.
  ASSERT_TRUE(QFile::remove(m_dir.filePath(QStringLiteral("Modeles/facture.xml"))));
  m_library = std::make_unique<ObjLib>(FromQString(m_dir.path()), "FR", false);
  EXPECT_TRUE(PrintInvoicesOfDay(FromQString(out), 1).IsEmpty());
  EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 1);
}

TEST_F(PrintAllDocuments, PartyPagesFollowTheTypeAndTheSortReadsOnlyTheType) {
  auto* company = static_cast<uint8_t*>(m_dossier.Societe().GetBuffer());
  company[dict::Societe::ModelesParClient.offset] = 0;
  company[dict::Societe::ModelesTTCVentes.offset] = 0;
  auto* provider = new SPreparePrintPriece;
  {
    CDlgPrintAllPieces dialog(provider);
    dialog.show();
    QCoreApplication::processEvents();
    COptionPieces* general = dialog.GetGeneralPage();
    auto inSheet = [&](QWidget* page) { return dialog.GetSheet()->indexOf(page) >= 0; };
    COptionClient* customers = dialog.GetCustomerPage();
    EXPECT_TRUE(inSheet(customers));
    EXPECT_TRUE(inSheet(dialog.GetRepresentativePage()));
    EXPECT_FALSE(inSheet(dialog.GetSupplierPage()));
    // The dossier gives no party models: the box is hidden, the flag off;
    // "&TTC" starts from the company's choice.
    ASSERT_NE(general->GetDefaultModelBox(), nullptr);
    EXPECT_TRUE(general->GetDefaultModelBox()->isHidden());
    EXPECT_EQ(provider->m_options.useDocumentModel, 0);
    EXPECT_FALSE(general->GetTtcBox()->isChecked());

    auto choose = [&](int type) {
      general->GetTypeCombo()->setCurrentIndex(general->GetTypeCombo()->findData(type));
      general->OnTypeChange();
    };
    choose(TypePiece::kCommandeFournisseur);
    EXPECT_FALSE(dialog.ShowsSalesParties());
    EXPECT_FALSE(inSheet(dialog.GetCustomerPage()));
    EXPECT_FALSE(inSheet(dialog.GetRepresentativePage()));
    EXPECT_TRUE(inSheet(dialog.GetSupplierPage()));
    EXPECT_EQ(provider->m_criteria.type, TypePiece::kCommandeFournisseur);
    choose(TypePiece::kFacture);
    EXPECT_TRUE(dialog.ShowsSalesParties());
    EXPECT_NE(dialog.GetCustomerPage(), customers);  // a fresh page
    EXPECT_TRUE(inSheet(dialog.GetCustomerPage()));
    EXPECT_FALSE(inSheet(dialog.GetSupplierPage()));
    // The invoice kind's model family.
    EXPECT_EQ(std::string(provider->GetModelFamily().GetString()), "Pieces de Vente!Facture HT");

    // Nothing saved: the currencies page starts off the local currency.
    dialog.ActivatePage(dialog.GetCurrencyPage());
    EXPECT_FALSE(dialog.GetCurrencyPage()->GetLocalBox()->isChecked());
    ASSERT_TRUE(dialog.ApplyOptions());
    EXPECT_EQ(provider->m_printEuro, 0);
    EXPECT_EQ(provider->m_criteria.type, TypePiece::kFacture);
    EXPECT_EQ(provider->m_bounded, 1);
    EXPECT_FALSE(provider->m_criteria.optionsShown);
  }
  delete provider;

  // With party models, the box takes the flag and fixes the model.
  company[dict::Societe::ModelesParClient.offset] = 1;
  company[dict::Societe::ModelesTTCVentes.offset] = 1;
  provider = new SPreparePrintPriece;
  provider->m_options.useDocumentModel = 1;
  {
    CDlgPrintAllPieces dialog(provider);
    dialog.show();
    QCoreApplication::processEvents();
    COptionPieces* general = dialog.GetGeneralPage();
    EXPECT_FALSE(general->GetDefaultModelBox()->isHidden());
    EXPECT_TRUE(general->GetDefaultModelBox()->isChecked());
    EXPECT_TRUE(general->GetTtcBox()->isChecked());
    EXPECT_FALSE(general->GetModelCombo()->isEnabled());
    general->GetDefaultModelBox()->click();
    EXPECT_EQ(provider->m_options.useDocumentModel, 0);
    EXPECT_TRUE(general->GetModelCombo()->isEnabled());
  }
  delete provider;
}

// The command: the dialog's choices, then one PDF of the chosen type's
// documents.
TEST_F(PrintAllDocuments, TheCommandPrintsTheDocumentsItsDialogChose) {
  m_engine = true;
  EDate today;
  today.Today();
  auto dated = [today](uint8_t* r) { RecordPut<EDate>(r, P::DatePiece.offset, today); };
  Document(TypePiece::kFacture, "FA", 1, dated);
  Document(TypePiece::kFacture, "FA", 2, dated);
  Document(TypePiece::kFacture, "FA", 3, [](uint8_t* r) { RecordPut<EDate>(r, P::DatePiece.offset, EDate(2001, 1, 1)); });
  Document(TypePiece::kBonLivraison, "BL", 1, dated);
  ReportKey("Pieces de Vente!Facture HT")["Modele"].Set(Chaine("Facture std"));
  auto* company = static_cast<uint8_t*>(m_dossier.Societe().GetBuffer());
  company[dict::Societe::ModelesTTCVentes.offset] = 0;
  // "Fichier PDF" answered with a file of the test's folder.
  const QString pdf = m_dir.filePath(QStringLiteral("pieces.pdf"));
  const auto savedFile = SPrintOption::GetServices().pdfFile;
  SPrintOption::GetServices().pdfFile = [pdf](const Chaine&, const Chaine&, QWidget*) { return FromQString(pdf); };
  OnNextModal([](QWidget* modal) {
    auto* dialog = dynamic_cast<CDlgPrintAllPieces*>(modal);
    ASSERT_NE(dialog, nullptr);
    QComboBox* types = dialog->GetGeneralPage()->GetTypeCombo();
    types->setCurrentIndex(types->findData(int(TypePiece::kFacture)));
    dialog->GetGeneralPage()->OnTypeChange();
    dialog->OnCommand(ID_REPORT_PDF);
  });
  RunPrintDocumentList(nullptr);
  // The sort's index may be built first, off the window thread.
  for (int i = 0; i < 500 && !QFile::exists(pdf); ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  ASSERT_EQ(m_sent.size(), 2u);
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("Piece FA 1"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Piece FA 2"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Piece BL 1"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Piece FA 3"))) << text.toStdString();  // out of the period
  // The type is kept for the next opening.
  EXPECT_EQ(ReportKey("Impression des pièces")["Type de Pièce"].Get(0u), uint32_t(TypePiece::kFacture));
  SPrintOption::GetServices().pdfFile = savedFile;
}

}  // namespace
