// Printing documents: model names, the document call-back's sections, the
// PDF and its write-back into the documents.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <filesystem>
#include <memory>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/company/CDevises.h"
#include "business/parties/CAbonnement.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "dict/Client.h"
#include "dict/Article.h"
#include "dict/Contacts.h"
#include "dict/Devises.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "data/EAppServices.h"
#include "framework/plandor/CompositeDoc.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "framework/palvik/ERegKey.h"
#include "framework/quenti/EIniFile.h"
#include "reports/documents/CDlgPrintPieces.h"
#include "reports/documents/PrintDocuments.h"
#include "reports/documents/SPrintPiece.h"
#include "reports/framework/ReportKeys.h"
#include "reports/sending/CFaxPiecesDlg.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "framework/qt/GDocument.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/SmtpListener.h"
#include "tests/fixtures/ScopedEnv.h"

namespace print_documents_test {

namespace {

QByteArray Model(const char* family, const char* name, const char* muid = nullptr) {
  QByteArray xml = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model family=\"") + family +
                   "\" name=\"" + name + "\"" + (muid ? QByteArray(" muid=\"") + muid + "\"" : QByteArray()) +
                   " margin=\"10\">\n"
                   "  <header height=\"10\"><text x=\"0\" y=\"0\" w=\"190\" h=\"8\" if=\"Provisoire\">Document "
                   "provisoire</text></header>\n";
  for (int section : {0, 1, 2, 3, 4, 5, 10, 14, 15, 16, 17})
    xml += QByteArray("  <section number=\"") + QByteArray::number(section) +
           "\" height=\"7\"><text x=\"0\" y=\"0\" w=\"190\" h=\"6\">S" + QByteArray::number(section) +
           " {Piece.NumeroPiece} {Ligne.Designation}</text></section>\n";
  return xml + "</model>\n";
}

// The temporary folder of this process, so that test processes running at
// once never write the same PDF; removed when the process ends.
class ProcessTemp {
 public:
  ProcessTemp() {
    char pattern[] = "/tmp/tralon-print-test-XXXXXX";
    if (mkdtemp(pattern)) {
      m_path = pattern;
      setenv("TMPDIR", pattern, 1);
    }
  }
  ~ProcessTemp() {
    std::error_code error;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, error);
  }

 private:
  std::string m_path;
};

const ProcessTemp g_processTemp;

class PrintDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
    Write("Modeles/facture.xml", Model("Pieces de Vente!Facture HT", "Facture std", "7001"));
    Write("Modeles/facture2.xml", Model("Pieces de Vente!Facture HT", "Facture 2", "7002"));
    Write("Modeles/devis.xml", Model("Pieces de Vente!Devis TTC", "Devis std", "7003"));
    Write("Modeles/bl1.xml", Model("Pieces de Vente!BL HT", "BL std"));
    Write("Modeles/bl2.xml", Model("Pieces de Vente!BL HT", "BL 2"));
    Write("Modeles/inventaire.xml", Model("Pieces de stock!Inventaires", "Inventaire"));
    Write("Modeles/acompte.xml", Model("Pieces de Vente!Facture d'acompte", "Acompte"));
    m_library = std::make_unique<ObjLib>(FromQString(m_dir.path()), "FR");
    m_savedLibrary = SPrintOption::GetServices().modelLibrary;
    SPrintOption::GetServices().modelLibrary = [this] { return m_library.get(); };
    m_savedDialog = DocumentPrintServices::Get().printDialog;
    m_savedMailDialog = DocumentPrintServices::Get().mailDialog;
    m_savedPdfFile = SPrintOption::GetServices().pdfFile;
    SPrintOption::GetServices().pdfFile = [this](const Chaine&, const Chaine&, QWidget*) { return FromQString(PdfPath()); };
    DocumentPrintServices::Get().printDialog = [this](SPrintPiece& master, GDocument*, QWidget*) {
      ++m_dialogs;
      master.SetTraceOutput(FromQString(m_dir.filePath(QStringLiteral("trace.txt"))));
      if (m_copies >= 0) master.m_nbCopies = static_cast<uint16_t>(m_copies);
      m_family = master.GetModelFamily();
      return m_command;
    };
    CompositeDoc::SetPreviewOpener([this](std::unique_ptr<CompositeDoc> document) {
      m_previewPages += document->GetPageCount();
    });
    // Articles: "A" printable, "NP" not printable on sales documents.
    for (const char* code : {"A", "NP"}) {
      CArticle articles;
      articles.InitBuffer();
      auto* r = static_cast<uint8_t*>(articles.GetBuffer());
      std::strcpy(reinterpret_cast<char*>(r + dict::Article::CodeArt.offset), code);
      r[dict::Article::NonImprimableVentes.offset] = std::strcmp(code, "NP") == 0;
      ASSERT_GE(articles.Insert(), 0) << code;
    }
  }
  void TearDown() override {
    SPrintOption::GetServices().modelLibrary = m_savedLibrary;
    DocumentPrintServices::Get().printDialog = m_savedDialog;
    DocumentPrintServices::Get().mailDialog = m_savedMailDialog;
    SPrintOption::GetServices().pdfFile = m_savedPdfFile;
    CompositeDoc::SetPreviewOpener({});
  }

  void Write(const char* name, const QByteArray& bytes) {
    const QString path = m_dir.filePath(QString::fromUtf8(name));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  void SetSociete(int offset, uint8_t value) {
    // The company record the application reads.
    static_cast<uint8_t*>(m_dossier.Societe().GetBuffer())[offset] = value;
  }

 public:
  // A document of `type` with `lines` (kind, article, text) and `payments`.
  long Document(uint8_t type, int32_t number, std::initializer_list<std::tuple<int, const char*, const char*>> lines,
                int payments = 0, std::function<void(uint8_t*)> more = {}) {
    CPiece pieces;
    DocumentsDossier::NouvellePiece(pieces, type, "FA", number);
    auto* e = static_cast<uint8_t*>(pieces.GetBuffer());
    RecordPutText(e, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    if (more) more(e);
    const long position = pieces.GDataTable::Insert();
    EXPECT_GE(position, 0);
    int32_t group = 1;
    for (const auto& [kind, article, text] : lines) {
      CLigne lignes;
      lignes.InitBuffer();
      auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
      std::memcpy(l, e, CPiece::kTailleIdentite);
      RecordPut<int32_t>(l, CLigne::kGroupe, group++);
      RecordPut<double>(l, CLigne::kPosition, 1);
      RecordPut<double>(l, CLigne::kQuantite, 1);
      l[CLigne::kTypeLigne] = static_cast<uint8_t>(kind);
      RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, article);
      RecordPutText(l, CLigne::kLibelle, dict::Ligne::Libelle.width, text);
      RecordPutText(l, CLigne::kDesignation, CLigne::kTailleDesignation, "Ligne");
      EXPECT_GE(lignes.GDataTable::Insert(), 0);
    }
    for (int i = 0; i < payments; ++i) EXPECT_GE(DocumentsDossier::AjouterPaiement(pieces, 10, "Chèque"), 0);
    return position;
  }
 protected:
  std::vector<uint8_t> Header(long position) {
    CPiece pieces;
    EXPECT_TRUE(pieces.RePosPiece(position));
    const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
    return {r, r + CPiece::kTailleRecord};
  }
  QStringList Sections() {
    QFile file(m_dir.filePath(QStringLiteral("trace.txt")));
    QStringList sections;
    if (!file.open(QIODevice::ReadOnly)) return sections;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
      sections << line.section(u'\t', 0, 0);
    return sections;
  }
  // The values the trace gives for each play of `section`.
  QStringList Trace(QStringView section) {
    QFile file(m_dir.filePath(QStringLiteral("trace.txt")));
    QStringList values;
    if (!file.open(QIODevice::ReadOnly)) return values;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
      if (line.section(u'\t', 0, 0) == section) values << line.section(u'\t', 1).simplified();
    return values;
  }
  static QString PdfText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
  }
  QString PdfPath() { return ToQString(GetTempPdfPath(Chaine("Impression des pièces"))); }
  int Print(long position, int command, const std::vector<int32_t>* selection = nullptr) {
    QFile::remove(m_dir.filePath(QStringLiteral("trace.txt")));
    m_command = command;  // what the print dialog answers
    const std::vector<uint8_t> header = Header(position);
    return ::PrintDocuments(nullptr, header.data(), selection, nullptr, kPrintModeDialog);
  }

  DocumentsDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  std::unique_ptr<ObjLib> m_library;
  std::function<ObjLib*()> m_savedLibrary;
  std::function<int(SPrintPiece&, GDocument*, QWidget*)> m_savedDialog;
  decltype(SPrintOption::Services::pdfFile) m_savedPdfFile;
  std::function<int(SPrintPiece&, QWidget*)> m_savedMailDialog;
  int m_command = ID_REPORT_PDF;
  int m_copies = -1;
  int m_dialogs = 0;
  int m_previewPages = 0;
  Chaine m_family;
};

TEST_F(PrintDocuments, FamilyNamesByKindAndMode) {
  struct Case {
    int type;
    bool ttc;
    const char* family;
    const char* returned;
  } cases[] = {
      {23, false, "Pieces de Vente!Facture HT", "Pieces de Vente!Facture "},
      {20, true, "Pieces de Vente!Devis TTC", "Pieces de Vente!Devis "},
      {19, true, "Pieces de Vente!Facture d'acompte", "Pieces de Vente!Facture d'acompte"},
      {24, false, "Pieces de Vente!Ticket de caisse", "Pieces de Vente!Ticket de caisse"},
      {11, false, "Pieces d'achat!Bons de réception HT", "Pieces d'achat!Bons de réception "},
      {18, false, "Pieces d'achat!Facture HT", "Pieces d'achat!Facture "},
      {25, true, "Pieces de stock!Sorties", "Pieces de stock!Sorties"},
      {9, false, "Pieces de stock!Inventaires", "Pieces de stock!Inventaires"},
      {21, false, "Pieces de Vente!Commande HT", "Pieces de Vente!Commande "},
  };
  for (const Case& c : cases) {
    SPrintBase target;
    const Chaine returned = DocumentModelName(c.type, c.ttc, target, nullptr, false);
    EXPECT_EQ(ToQString(target.GetModelFamily()), ToQString(Chaine(c.family))) << c.type;
    EXPECT_EQ(ToQString(returned), ToQString(Chaine(c.returned))) << c.type;
  }
  EXPECT_EQ(DocumentPrinter(20), 12);
  EXPECT_EQ(DocumentPrinter(21), 13);
  EXPECT_EQ(DocumentPrinter(22), 10);
  EXPECT_EQ(DocumentPrinter(23), 11);
  EXPECT_EQ(DocumentPrinter(19), 0);
}

TEST_F(PrintDocuments, ModelNameByStoredIdThenModelesIniThenSetting) {
  // A delivery note with nothing stored, no file and no setting: no model;
  // with the check, the family's first listed model.
  SPrintBase target;
  DocumentModelName(22, false, target, nullptr, false);
  EXPECT_TRUE(target.GetModelName().IsEmpty());
  DocumentModelName(22, false, target, nullptr, true);
  const auto listed = m_library->GetListeModele("Pieces de Vente!BL HT");
  ASSERT_TRUE(listed);
  // The dossier's two and the program's.
  ASSERT_EQ(listed->size(), 3u);
  EXPECT_EQ(ToQString(target.GetModelName()), ToQString(listed->front()));
  // A name the family does not list is replaced under the check only.
  ReportKey("Pieces de Vente!BL HT")["Modele"].Set(Chaine("bl std"));
  DocumentModelName(22, false, target, nullptr, true);
  EXPECT_EQ(ToQString(target.GetModelName()), QStringLiteral("bl std"));
  ReportKey("Pieces de Vente!BL HT")["Modele"].Set(Chaine("Disparu"));
  DocumentModelName(22, false, target, nullptr, false);
  EXPECT_EQ(ToQString(target.GetModelName()), QStringLiteral("Disparu"));

  // The setting, until "Modeles.ini" can be read: the file wins, even
  // without the family's section (an empty name then).
  ReportKey("Pieces de Vente!Facture HT")["Modele"].Set(Chaine("Facture 2"));
  DocumentModelName(23, false, target, nullptr, false);
  EXPECT_EQ(ToQString(target.GetModelName()), QStringLiteral("Facture 2"));
  const QString ini = QString::fromStdString(m_dossier.Folder()) + QStringLiteral("/Modeles.ini");
  QFile file(ini);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Pieces de Vente!Facture HT]\nModele=Facture std\n");
  file.close();
  DocumentModelName(23, false, target, nullptr, false);
  EXPECT_EQ(ToQString(target.GetModelName()), QStringLiteral("Facture std"));
  DocumentModelName(22, false, target, nullptr, false);
  EXPECT_TRUE(target.GetModelName().IsEmpty());

  // A stored id the library knows wins; an unknown id falls back to the file.
  SPrintPiece::StoredModels stored{};
  stored[StoredModelSlot(23, false)] = 7002;
  DocumentModelName(23, false, target, &stored, false);
  EXPECT_EQ(ToQString(target.GetModelName()), QStringLiteral("Facture 2"));
  stored[StoredModelSlot(23, false)] = 999999;
  DocumentModelName(23, false, target, &stored, false);
  EXPECT_EQ(ToQString(target.GetModelName()), QStringLiteral("Facture std"));
  // Stored ids count only for quotes, orders, delivery notes and invoices.
  EXPECT_EQ(StoredModelSlot(19, false), -1);
  EXPECT_EQ(StoredModelSlot(20, true), 1);
  EXPECT_EQ(StoredModelSlot(23, true), 7);
}

TEST_F(PrintDocuments, CallbackPlaysTheSectionsInOrder) {
  ReportKey("Pieces de Vente!Facture HT")["Modele"].Set(Chaine("Facture std"));
  const long invoice = Document(TypePiece::kFacture, 1,
                                {{CLigne::kLigneArticle, "A", "Texte"}, {CLigne::kLigneTexte, "", ""},
                                 {CLigne::kLigneSousTotal, "", ""}, {CLigne::kLigneArticle, "NP", ""}},
                                2);
  ASSERT_EQ(Print(invoice, ID_REPORT_PDF), 1);
  EXPECT_EQ(Sections(), (QStringList{"0", "1", "2", "3", "4", "14", "15", "16", "16", "17"}));

  // No payments: no 15 to 17.
  const long other = Document(TypePiece::kFacture, 2, {{CLigne::kLigneArticle, "A", ""}});
  ASSERT_EQ(Print(other, ID_REPORT_PDF), 1);
  EXPECT_EQ(Sections(), (QStringList{"0", "1", "14"}));

  // An inventory prints the article not printable on sales, no header, its
  // footer 10 and no payments.
  ReportKey("Pieces de stock!Inventaires")["Modele"].Set(Chaine("Inventaire"));
  const long inventory = Document(TypePiece::kInventaire, 3, {{CLigne::kLigneArticle, "NP", ""}}, 0);
  ASSERT_EQ(Print(inventory, ID_REPORT_PDF), 1);
  EXPECT_EQ(Sections(), (QStringList{"1", "10"}));
  // So does a stock exit, though its type lies among the sales types.
  Write("Modeles/sortie.xml", Model("Pieces de stock!Sorties", "Sortie"));
  m_library->Refresh();
  ReportKey("Pieces de stock!Sorties")["Modele"].Set(Chaine("Sortie"));
  const long exit = Document(TypePiece::kSortieStock, 5, {{CLigne::kLigneArticle, "NP", ""}}, 0);
  ASSERT_EQ(Print(exit, ID_REPORT_PDF), 1);
  EXPECT_EQ(Sections(), (QStringList{"1", "10"}));

  // A down-payment invoice plays nothing between Start and End.
  ReportKey("Pieces de Vente!Facture d'acompte")["Modele"].Set(Chaine("Acompte"));
  const long downPayment = Document(TypePiece::kFactureAcompte, 4, {{CLigne::kLigneArticle, "A", ""}}, 1);
  ASSERT_EQ(Print(downPayment, ID_REPORT_PDF), 1);
  EXPECT_TRUE(Sections().isEmpty());
  EXPECT_TRUE(QFile::exists(PdfPath()));
}

TEST_F(PrintDocuments, CallbackSubscriptionsPurchaseComponentsAndAmountInWords) {
  auto model = [](const char* family, const char* name) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model family=\"") + family + "\" name=\"" + name +
           "\" margin=\"10\">\n"
           "  <section number=\"5\" height=\"7\"><text x=\"0\" y=\"0\" w=\"190\" h=\"6\">{LigneComp.CodeArticle} "
           "{LigneComp.Quantite}</text></section>\n"
           "  <section number=\"11\" height=\"7\"><text x=\"0\" y=\"0\" w=\"190\" h=\"6\">{AbtUsageLigne.CodeArticle}"
           "</text></section>\n"
           "  <section number=\"14\" height=\"7\"><text x=\"0\" y=\"0\" w=\"190\" h=\"6\">{Piece.MontantEnLettres}"
           "</text></section>\n"
           "</model>\n";
  };
  Write("Modeles/detail.xml", model("Pieces de Vente!Facture HT", "Detail"));
  Write("Modeles/commande.xml", model("Pieces d'achat!Commande HT", "Commande"));
  m_library->Refresh();
  ReportKey("Pieces de Vente!Facture HT")["Modele"].Set(Chaine("Detail"));
  ReportKey("Pieces d'achat!Commande HT")["Modele"].Set(Chaine("Commande"));
  {
    CDevises devises;
    devises.InitBuffer();
    auto* d = static_cast<uint8_t*>(devises.GetBuffer());
    RecordPutText(d, dict::Devises::Code.offset, dict::Devises::Code.width, "EUR");
    RecordPutText(d, dict::Devises::NomUniteDevise.offset, dict::Devises::NomUniteDevise.width, "euro");
    RecordPutText(d, dict::Devises::NomUniteSousDevise.offset, dict::Devises::NomUniteSousDevise.width, "centime");
    ASSERT_GE(devises.Insert(), 0);
  }

  // A subscription line with its two articles, then a comment and an
  // article of that subscription; the total in words in the footer.
  {
    CAbtUsage abonnements;
    abonnements.InitBuffer();
    RecordPut<int32_t>(static_cast<uint8_t*>(abonnements.GetBuffer()), CAbtUsage::kNumAbonnement, 7);
    ASSERT_GE(abonnements.GDataTable::Insert(), 0);
    for (const char* code : {"A", "NP"}) {
      CAbtUsageLigne lignes;
      lignes.InitBuffer();
      auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
      RecordPut<int32_t>(l, CAbtUsageLigne::kNumAbonnement, 7);
      RecordPutText(l, CAbtUsageLigne::kCodeArticle, dict::AbtUsageLigne::CodeArticle.width, code);
      ASSERT_GE(lignes.GDataTable::Insert(), 0);
    }
  }
  const long invoice = Document(TypePiece::kFacture, 81,
                                {{CLigne::kLigneAbonnement, "", ""}, {CLigne::kLigneTexte, "", ""},
                                 {CLigne::kLigneArticle, "A", ""}, {CLigne::kLigneTexte, "", ""}},
                                0, [](uint8_t* e) { RecordPutText(e, CPiece::kCodeDevise, CPiece::kTailleCodeDevise, "EUR"); });
  {
    // The first three lines belong to subscription 7.
    CLigne lignes;
    CPiece pieces;
    ASSERT_TRUE(pieces.RePosPiece(invoice));
    pieces.SetKeyRangeLignes();
    int n = 0;
    for (long p = pieces.GetLignes()->GetFirst(); p >= 0 && n < 3; p = pieces.GetLignes()->GetNext(), ++n) {
      RecordPut<int32_t>(static_cast<uint8_t*>(pieces.GetLignes()->GetBuffer()), CLigne::kNumAbonnement, 7);
      ASSERT_GE(pieces.GetLignes()->GDataTable::Update(p), 0);
    }
  }
  ASSERT_EQ(Print(invoice, ID_REPORT_PDF), 1);
  EXPECT_EQ(Sections(), (QStringList{"0", "10", "11", "11", "12", "13", "3", "14"}));
  EXPECT_EQ(Trace(u"11"), (QStringList{"A", "NP"}));
  ASSERT_EQ(Trace(u"14").size(), 1);
  EXPECT_TRUE(Trace(u"14").front().contains(QStringLiteral("euro"))) << Trace(u"14").front().toStdString();

  // A purchase order lists the components of a composed article, times the
  // line's quantity, without those not printable on purchases; a missing
  // article's component is printed.
  {
    CArticle articles;
    articles.InitBuffer();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    RecordPutText(r, dict::Article::CodeArt.offset, dict::Article::CodeArt.width, "NA");
    r[dict::Article::NonImprimableAchats.offset] = 1;
    ASSERT_GE(articles.Insert(), 0);
    int group = 1;
    for (auto [code, quantity] : {std::pair{"A", 2.0}, std::pair{"NA", 1.0}, std::pair{"GONE", 4.0}}) {
      CComposant composants;
      composants.InitBuffer();
      auto* c = static_cast<uint8_t*>(composants.GetBuffer());
      RecordPut<int32_t>(c, CComposant::kGroupe, group++);
      RecordPutText(c, CComposant::kCodeCompose, CComposant::kCodeSize, "NP");
      RecordPutText(c, CComposant::kCodeComposant, CComposant::kCodeSize, code);
      RecordPut<double>(c, CComposant::kQuantite, quantity);
      ASSERT_GE(composants.GDataTable::Insert(), 0);
    }
  }
  const long order = Document(TypePiece::kCommandeFournisseur, 82, {{CLigne::kLigneArticle, "NP", ""}}, 0,
                              {});
  {
    CLigne lignes;
    CPiece pieces;
    ASSERT_TRUE(pieces.RePosPiece(order));
    pieces.SetKeyRangeLignes();
    const long p = pieces.GetLignes()->GetFirst();
    ASSERT_GE(p, 0);
    RecordPut<double>(static_cast<uint8_t*>(pieces.GetLignes()->GetBuffer()), CLigne::kQuantite, 3);
    ASSERT_GE(pieces.GetLignes()->GDataTable::Update(p), 0);
  }
  ASSERT_EQ(Print(order, ID_REPORT_PDF), 1);
  EXPECT_EQ(Sections(), (QStringList{"0", "1", "5", "5", "10"}));
  EXPECT_EQ(Trace(u"5"), (QStringList{"A 6", "GONE 12"}));
}

TEST_F(PrintDocuments, EachKindGoesToItsPrinterAndAPdfToTheConverter) {
  // What each run is handed: its printer.
  std::vector<int> printers;
  auto& create = SPrintOption::GetServices().createReport;
  const auto real = create;
  struct Restore {
    std::function<int(const Chaine&, const ReportCallback&, SPrintBase*, CompositeDoc*, int)>& hook;
    decltype(real)& saved;
    ~Restore() { hook = saved; }
  } restore{create, real};
  create = [&](const Chaine& title, const ReportCallback& callback, SPrintBase* provider, CompositeDoc* composite,
               int mode) {
    printers.push_back(provider->GetPrinterId());
    return real(title, callback, provider, composite, mode);
  };
  struct Case {
    uint8_t type;
    int printer;
  } cases[] = {{TypePiece::kDevis, 12}, {TypePiece::kCommandeClient, 13}, {TypePiece::kBonLivraison, 10},
               {TypePiece::kFacture, 11}, {TypePiece::kFactureAcompte, 0}};
  int32_t number = 100;
  for (const Case& c : cases) {
    const long document = Document(c.type, number++, {{CLigne::kLigneArticle, "A", ""}});
    printers.clear();
    ASSERT_EQ(Print(document, ID_REPORT_PREVIEW), 1);
    EXPECT_EQ(printers, (std::vector<int>{c.printer})) << int(c.type);
    printers.clear();
    ASSERT_EQ(Print(document, ID_REPORT_PDF), 1);
    EXPECT_EQ(printers, (std::vector<int>{int(SPrintOption::kPrinterPdf)})) << int(c.type);
  }
}

TEST_F(PrintDocuments, ProvisionalInvoiceAndOnePdfForASelection) {
  ReportKey("Pieces de Vente!Facture HT")["Modele"].Set(Chaine("Facture std"));
  SetSociete(dict::Societe::AvoirsOuFacturesValidation.offset, 1);
  const long provisional = Document(TypePiece::kFacture, 11, {{CLigne::kLigneArticle, "A", ""}});
  ASSERT_EQ(Print(provisional, ID_REPORT_PDF), 1);
  EXPECT_TRUE(PdfText(PdfPath()).contains(QStringLiteral("Document provisoire")));
  const long validated = Document(TypePiece::kFacture, 12, {{CLigne::kLigneArticle, "A", ""}}, 0,
                                  [](uint8_t* e) { e[dict::Piece::Valide.offset] = 1; });
  ASSERT_EQ(Print(validated, ID_REPORT_PDF), 1);
  EXPECT_FALSE(PdfText(PdfPath()).contains(QStringLiteral("Document provisoire")));
  // Closed but not validated: provisional printed alone, not in a selection.
  const long closed = Document(TypePiece::kFacture, 14, {{CLigne::kLigneArticle, "A", ""}}, 0,
                               [](uint8_t* e) { e[dict::Piece::Cloture.offset] = 1; });
  ASSERT_EQ(Print(closed, ID_REPORT_PDF), 1);
  EXPECT_TRUE(PdfText(PdfPath()).contains(QStringLiteral("Document provisoire")));
  const std::vector<int32_t> closedOnly{int32_t(closed)};
  ASSERT_EQ(Print(closed, ID_REPORT_PDF, &closedOnly), 1);
  EXPECT_FALSE(PdfText(PdfPath()).contains(QStringLiteral("Document provisoire")));

  // Three invoices: one PDF holding the three.
  SetSociete(dict::Societe::AvoirsOuFacturesValidation.offset, 0);
  const long third = Document(TypePiece::kFacture, 13, {{CLigne::kLigneArticle, "A", ""}});
  const std::vector<int32_t> selection{int32_t(provisional), int32_t(validated), int32_t(third)};
  ASSERT_EQ(Print(provisional, ID_REPORT_PDF, &selection), 1);
  const QString text = PdfText(PdfPath());
  for (const char* number : {"S0 11", "S0 12", "S0 13"}) EXPECT_TRUE(text.contains(QString::fromLatin1(number))) << number;
  for (long p : {provisional, validated, third}) EXPECT_EQ(Header(p)[dict::Piece::Imprime.offset], 1);
}

TEST_F(PrintDocuments, PrintedFlagOnlyForPrintOrPdfAndOnlyThoseFields) {
  ReportKey("Pieces de Vente!Facture HT")["Modele"].Set(Chaine("Facture std"));
  const long a = Document(TypePiece::kFacture, 21, {{CLigne::kLigneArticle, "A", ""}});
  const long b = Document(TypePiece::kFacture, 22, {{CLigne::kLigneArticle, "A", ""}});
  const std::vector<int32_t> selection{int32_t(a), int32_t(b)};
  // A preview, of one document or of a selection, marks nothing.
  m_command = ID_REPORT_PREVIEW;
  ASSERT_EQ(Print(a, ID_REPORT_PREVIEW, &selection), 1);
  ASSERT_EQ(Print(a, ID_REPORT_PREVIEW), 1);
  EXPECT_GT(m_previewPages, 0);
  EXPECT_EQ(Header(a)[dict::Piece::Imprime.offset], 0);
  EXPECT_EQ(Header(b)[dict::Piece::Imprime.offset], 0);

  // The header handed over is older than the stored one: the write-back
  // reads the record again and changes the flag and the copies only.
  const std::vector<uint8_t> stale = Header(a);
  {
    CPiece pieces;
    ASSERT_TRUE(pieces.RePosPiece(a));
    RecordPutText(static_cast<uint8_t*>(pieces.GetBuffer()), dict::Piece::NomTiers.offset, dict::Piece::NomTiers.width, "Nom changé");
    ASSERT_GE(pieces.GDataTable::Update(a), 0);
  }
  m_command = ID_REPORT_PDF;
  m_copies = 3;
  ASSERT_EQ(::PrintDocuments(nullptr, stale.data(), nullptr, nullptr, kPrintModeDialog), 1);
  const std::vector<uint8_t> after = Header(a);
  EXPECT_EQ(after[dict::Piece::Imprime.offset], 1);
  EXPECT_EQ(RecordGet<int16_t>(after.data(), dict::Piece::NbImpr.offset), 3);
  EXPECT_STREQ(reinterpret_cast<const char*>(after.data() + dict::Piece::NomTiers.offset), "Nom changé");

  // Zero copies: nothing printed, nothing marked.
  m_copies = 0;
  QFile::remove(PdfPath());
  EXPECT_EQ(Print(b, ID_REPORT_PDF), 0);
  EXPECT_FALSE(QFile::exists(PdfPath()));
  EXPECT_EQ(Header(b)[dict::Piece::Imprime.offset], 0);
  // A cancel: nothing either.
  m_copies = -1;
  m_command = 2;
  EXPECT_EQ(Print(b, 2), 0);
  EXPECT_EQ(Header(b)[dict::Piece::Imprime.offset], 0);
}

TEST_F(PrintDocuments, AWindowsUnsavedChangesAreSavedBeforeItsDocumentPrints) {
  ReportKey("Pieces de Vente!Facture HT")["Modele"].Set(Chaine("Facture std"));
  // A window whose save stores the document under its number, with a line
  // that was only on screen, and says whether it could.
  class Window : public GDocument {
   public:
    Window(PrintDocuments& test, bool saves) : m_test(test), m_saves(saves) {}
    Chaine GetTitle() const override { return "Facture"; }
    bool IsModified() const override { return m_modified; }
    bool DoSave() override {
      ++m_saved;
      if (!m_saves) return false;
      m_position = m_test.Document(TypePiece::kFacture, 91, {{CLigne::kLigneArticle, "A", ""}});
      m_modified = false;
      return true;
    }
    PrintDocuments& m_test;
    bool m_saves;
    bool m_modified = true;
    int m_saved = 0;
    long m_position = -1;
  };
  CPiece pieces;
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kFacture, "FA", 91);
  const std::vector<uint8_t> header(static_cast<uint8_t*>(pieces.GetBuffer()),
                                    static_cast<uint8_t*>(pieces.GetBuffer()) + CPiece::kTailleRecord);
  m_command = ID_REPORT_PDF;

  // Not saved: nothing printed.
  Window refused(*this, false);
  QFile::remove(m_dir.filePath(QStringLiteral("trace.txt")));
  EXPECT_EQ(::PrintDocuments(nullptr, header.data(), nullptr, &refused, kPrintModeDialog), 0);
  EXPECT_EQ(refused.m_saved, 1);
  EXPECT_TRUE(Sections().isEmpty());

  Window saved(*this, true);
  ASSERT_EQ(::PrintDocuments(nullptr, header.data(), nullptr, &saved, kPrintModeDialog), 1);
  EXPECT_EQ(saved.m_saved, 1);
  ASSERT_GE(saved.m_position, 0);
  EXPECT_EQ(Sections(), (QStringList{"0", "1", "14"}));
  EXPECT_EQ(Header(saved.m_position)[dict::Piece::Imprime.offset], 1);
  // Saved already: not saved again.
  ASSERT_EQ(::PrintDocuments(nullptr, header.data(), nullptr, &saved, kPrintModeDialog), 1);
  EXPECT_EQ(saved.m_saved, 1);
}

TEST_F(PrintDocuments, DocumentHeldAtAnotherStationPrintsButIsNotWritten) {
  ReportKey("Pieces de Vente!Facture HT")["Modele"].Set(Chaine("Facture std"));
  const long invoice = Document(TypePiece::kFacture, 71, {{CLigne::kLigneArticle, "A", ""}});
  OtherStation other(m_dossier.Folder(), [] {
    static CPiece* held = new CPiece;  // holds the document until the process ends
    const long pos = held->GetPiece(TypePiece::kFacture, "FA", 71);
    return pos >= 0 && !held->IsPieceVerrouillee(nullptr, pos, false, false);
  });
  ASSERT_TRUE(other.IsReady());
  QFile::remove(PdfPath());
  ASSERT_EQ(Print(invoice, ID_REPORT_PDF), 1);
  EXPECT_TRUE(QFile::exists(PdfPath()));
  EXPECT_EQ(Header(invoice)[dict::Piece::Imprime.offset], 0);
}

TEST_F(PrintDocuments, StoredModelRememberedWhenCustomersHaveTheirOwn) {
  SetSociete(dict::Societe::ModelesParClient.offset, 1);
  ReportKey("Pieces de Vente!Facture HT")["Modele"].Set(Chaine("Facture 2"));
  const long a = Document(TypePiece::kFacture, 31, {{CLigne::kLigneArticle, "A", ""}});
  DocumentPrintServices::Get().printDialog = [this](SPrintPiece& master, GDocument*, QWidget*) {
    master.m_options.useDocumentModel = 0;
    master.SetModelName("Facture 2");
    master.SetModelPath(DocumentModelPath(master));
    return int(ID_REPORT_PDF);
  };
  ASSERT_EQ(Print(a, ID_REPORT_PDF), 1);
  EXPECT_EQ(ReadStoredModels(Header(a).data())[StoredModelSlot(23, false)], 7002u);
}

TEST_F(PrintDocuments, FaxIsNotAvailableAndPrintsNothing) {
  const long a = Document(TypePiece::kFacture, 41, {{CLigne::kLigneArticle, "A", ""}});
  const std::vector<uint8_t> header = Header(a);
  EXPECT_EQ(::PrintDocuments(nullptr, header.data(), nullptr, nullptr, kPrintModeFax), 0);
  EXPECT_EQ(m_dialogs, 0);
  EXPECT_EQ(Header(a)[dict::Piece::Imprime.offset], 0);
}

TEST_F(PrintDocuments, MailSendsThePdfAndRefusesALineBreakInTheAddress) {
  ReportKey("Pieces de Vente!Devis TTC")["Modele"].Set(Chaine("Devis std"));
  auto ttc = [](uint8_t* e) { e[CPiece::kSaisieTTC] = 1; };
  const long sent = Document(TypePiece::kDevis, 51, {{CLigne::kLigneArticle, "A", ""}}, 0, ttc);
  const long refused = Document(TypePiece::kDevis, 52, {{CLigne::kLigneArticle, "A", ""}}, 0, ttc);
  // The address the mail dialog proposes: the customer's main billing
  // contact's; a supplier's document whose supplier has none, none.
  {
    CContacts contacts;
    contacts.InitBuffer();
    auto* c = static_cast<uint8_t*>(contacts.GetBuffer());
    c[dict::Contacts::TypeTiers.offset] = CContacts::tiersClient;
    RecordPutText(c, dict::Contacts::CodeTiers.offset, dict::Contacts::CodeTiers.width, "C1");
    RecordPutText(c, dict::Contacts::AdresseMail.offset, dict::Contacts::AdresseMail.width, " client@example.org ");
    c[dict::Contacts::PrincipalFacturation.offset] = 1;
    ASSERT_GE(contacts.GDataTable::Insert(), 0);
  }
  EXPECT_EQ(ToQString(DocumentPartyMail(Header(sent).data())), QStringLiteral("client@example.org"));
  const long order = Document(TypePiece::kCommandeFournisseur, 53, {});
  EXPECT_TRUE(DocumentPartyMail(Header(order).data()).IsEmpty());

  std::string to;
  DocumentPrintServices::Get().mailDialog = [&](SPrintPiece& master, QWidget*) {
    master.GetMailRecipients().push_back(Chaine(to.c_str()));
    return int(ID_REPORT_PDF);
  };
  const ERegKey mail("Mail");
  mail["Serveur"].Set(Chaine("127.0.0.1"));
  mail["Expediteur"].Set(Chaine("boutique@example.org"));
  {
    SmtpListener server;
    mail["Port"].Set(static_cast<uint32_t>(server.Port()));
    to = "client@example.org";
    const std::vector<uint8_t> header = Header(sent);
    ASSERT_EQ(::PrintDocuments(nullptr, header.data(), nullptr, nullptr, kPrintModeMail), 1);
    EXPECT_EQ(server.Recipients(), (std::vector<std::string>{"<client@example.org>"}));
    const std::string data = server.Data();
    EXPECT_NE(data.find("Content-Type: application/pdf"), std::string::npos);
    EXPECT_NE(data.find("JVBERi0"), std::string::npos) << "the attachment is no PDF";
  }
  EXPECT_EQ(Header(sent)[CPiece::kEtatDevis], CPiece::kDevisEnCours);
  EXPECT_EQ(Header(sent)[dict::Piece::Imprime.offset], 1);

  // A line break in the address: refused before any connection, the quote
  // stays in preparation.
  SmtpListener server;
  mail["Port"].Set(static_cast<uint32_t>(server.Port()));
  to = "client@example.org\r\nRCPT TO:<autre@example.org>";
  const std::vector<uint8_t> header = Header(refused);
  EXPECT_EQ(::PrintDocuments(nullptr, header.data(), nullptr, nullptr, kPrintModeMail), 1);
  EXPECT_EQ(Header(refused)[CPiece::kEtatDevis], CPiece::kDevisEnPreparation);
  bool said = false;
  for (const ERecordedMessage& message : m_dossier.Messages().Messages())
    said = said || ToQString(message.content).contains(QStringLiteral("invalid recipient address"));
  EXPECT_TRUE(said);

}

TEST_F(PrintDocuments, MailedSelectionSendsEachDocumentToItsOwnRecipients) {
  ReportKey("Pieces de Vente!Devis TTC")["Modele"].Set(Chaine("Devis std"));
  auto ttc = [](uint8_t* e) { e[CPiece::kSaisieTTC] = 1; };
  const long q1 = Document(TypePiece::kDevis, 55, {{CLigne::kLigneArticle, "A", ""}}, 0, ttc);
  const long q2 = Document(TypePiece::kDevis, 56, {{CLigne::kLigneArticle, "A", ""}}, 0, ttc);
  const long q3 = Document(TypePiece::kDevis, 57, {{CLigne::kLigneArticle, "A", ""}}, 0, ttc);
  const ERegKey mail("Mail");
  mail["Serveur"].Set(Chaine("127.0.0.1"));
  mail["Expediteur"].Set(Chaine("boutique@example.org"));
  // The first document's recipient comes from the first dialog; the second
  // document's dialog is cancelled; the third names another recipient.
  std::vector<std::unique_ptr<SmtpListener>> servers;
  std::vector<int32_t> asked;
  DocumentPrintServices::Get().mailDialog = [&](SPrintPiece& master, QWidget*) {
    asked.push_back(master.m_header.empty() ? -1 : RecordGet<int32_t>(master.m_header.data(), CPiece::kNumeroPiece));
    if (asked.size() == 2) return 2;
    servers.push_back(std::make_unique<SmtpListener>());
    mail["Port"].Set(static_cast<uint32_t>(servers.back()->Port()));
    master.GetMailRecipients().push_back(Chaine(asked.size() == 1 ? "un@example.org" : "trois@example.org"));
    return int(ID_REPORT_PDF);
  };
  const std::vector<int32_t> selection{int32_t(q1), int32_t(q2), int32_t(q3)};
  const std::vector<uint8_t> header = Header(q1);
  ASSERT_EQ(::PrintDocuments(nullptr, header.data(), &selection, nullptr, kPrintModeMail), 1);
  EXPECT_EQ(asked, (std::vector<int32_t>{55, 56, 57}));
  ASSERT_EQ(servers.size(), 2u);
  EXPECT_EQ(servers[0]->Recipients(), (std::vector<std::string>{"<un@example.org>"}));
  EXPECT_EQ(servers[1]->Recipients(), (std::vector<std::string>{"<trois@example.org>"}));
  for (const auto& server : servers) {
    const std::string data = server->Data();
    EXPECT_NE(data.find("Content-Type: application/pdf"), std::string::npos);
  }
  EXPECT_EQ(Header(q1)[CPiece::kEtatDevis], CPiece::kDevisEnCours);
  EXPECT_EQ(Header(q2)[CPiece::kEtatDevis], CPiece::kDevisEnPreparation);
  EXPECT_EQ(Header(q2)[dict::Piece::Imprime.offset], 0);
  EXPECT_EQ(Header(q3)[CPiece::kEtatDevis], CPiece::kDevisEnCours);
}

TEST_F(PrintDocuments, PrintDialogGroupsCopiesAndSavedValues) {
  const Chaine family("Pieces de Vente!Facture HT");
  ReportKey(family)["Nombre Exemplaires"].Set(5u);
  const long invoice = Document(TypePiece::kFacture, 61, {{CLigne::kLigneArticle, "A", ""}}, 0, [](uint8_t* e) {
    RecordPut<int16_t>(e, dict::Piece::NbImpr.offset, 3);
    RecordPut<double>(e, dict::Piece::TotalHTAcomptes.offset, 50);
  });
  auto open = [&](SPrintPiece& master, long position, GDocument* source) {
    master.m_header = Header(position);
    const uint8_t* h = master.m_header.data();
    DocumentModelName(h[CPiece::kTypePiece], h[CPiece::kSaisieTTC] != 0, master, nullptr, false);
    master.m_nbCopies = static_cast<uint16_t>(RecordGet<int16_t>(h, dict::Piece::NbImpr.offset));
    auto dialog = std::make_unique<CDlgPrintPieces>(&master, source);
    dialog->show();
    QCoreApplication::processEvents();
    return dialog;
  };
  auto control = [](QWidget* dialog, int id) { return dialog->findChild<QWidget*>(QStringLiteral("ctl%1").arg(id)); };

  // An invoice opened from its editor: the stored copies, the older
  // "Print BL" turned into a second print of delivery notes, the kind
  // chosen once the second print is on, the down-payment group shown.
  ReportKey(family)["Print BL"].Set(1u);
  CompositeDoc editor;
  SPrintPiece master;
  auto dialog = open(master, invoice, &editor);
  EXPECT_EQ(static_cast<QSpinBox*>(control(dialog.get(), 25289))->value(), 3);
  EXPECT_FALSE(ReportKey(family)["Print BL"].Exist());
  EXPECT_EQ(ReportKey(family)["Type Piece 2"].Get(0u), 22u);
  EXPECT_TRUE(static_cast<QCheckBox*>(control(dialog.get(), 26064))->isChecked());
  EXPECT_TRUE(control(dialog.get(), 25664)->isEnabled());
  EXPECT_TRUE(control(dialog.get(), 25924)->isVisible());

  // No copies is refused: the dialog stays open and the count unchanged.
  static_cast<QSpinBox*>(control(dialog.get(), 25289))->setValue(0);
  static_cast<QPushButton*>(control(dialog.get(), ID_REPORT_PDF))->click();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->GetOutputCommand(), 0);
  static_cast<QSpinBox*>(control(dialog.get(), 25289))->setValue(2);
  static_cast<QPushButton*>(control(dialog.get(), ID_REPORT_PDF))->click();
  EXPECT_EQ(dialog->GetOutputCommand(), int(ID_REPORT_PDF));
  EXPECT_EQ(master.m_nbCopies, 2);
  EXPECT_EQ(ReportKey(family)["Nombre Exemplaires"].Get(0u), 2u);
  EXPECT_TRUE(master.m_second.on);
  EXPECT_EQ(master.m_second.type, 22);

  // A quote from a list: the kind stays its own; "Print BL" stays.
  const Chaine quotes("Pieces de Vente!Devis HT");
  ReportKey(quotes)["Print BL"].Set(1u);
  ReportKey(quotes)["Print Piece 2"].Set(1u);
  const long quote = Document(TypePiece::kDevis, 62, {{CLigne::kLigneArticle, "A", ""}});
  SPrintPiece quoteMaster;
  auto quoteDialog = open(quoteMaster, quote, nullptr);
  EXPECT_TRUE(ReportKey(quotes)["Print BL"].Exist());
  EXPECT_TRUE(control(quoteDialog.get(), 25922)->isVisible());
  EXPECT_FALSE(control(quoteDialog.get(), 25664)->isEnabled());
  EXPECT_EQ(static_cast<QSpinBox*>(control(quoteDialog.get(), 25289))->value(), 1);

  // Two orders selected: the down-payment group even without down payments.
  const long o1 = Document(TypePiece::kCommandeClient, 63, {{CLigne::kLigneArticle, "A", ""}});
  const long o2 = Document(TypePiece::kCommandeClient, 64, {{CLigne::kLigneArticle, "A", ""}});
  SPrintPiece orders;
  orders.Selection() = {int32_t(o1), int32_t(o2)};
  auto ordersDialog = open(orders, o1, nullptr);
  EXPECT_TRUE(control(ordersDialog.get(), 25924)->isVisible());
  SPrintPiece one;
  auto oneDialog = open(one, o1, nullptr);
  EXPECT_FALSE(control(oneDialog.get(), 25924)->isVisible());
  // Without models per customer, no box for each document's own model and
  // the flag is off.
  EXPECT_FALSE(control(oneDialog.get(), 27578)->isVisible());
  EXPECT_EQ(one.m_options.useDocumentModel, 0);

  // With them, the box starts on and holds the model controls until it is
  // turned off.
  SetSociete(dict::Societe::ModelesParClient.offset, 1);
  SPrintPiece own;
  auto ownDialog = open(own, o1, nullptr);
  auto* box = static_cast<QCheckBox*>(control(ownDialog.get(), 27578));
  ASSERT_TRUE(box->isVisible());
  EXPECT_TRUE(box->isChecked());
  for (int id : {27017, 25041, 5629}) EXPECT_FALSE(control(ownDialog.get(), id)->isEnabled()) << id;
  box->click();
  EXPECT_EQ(own.m_options.useDocumentModel, 0);
  for (int id : {27017, 25041, 5629}) EXPECT_TRUE(control(ownDialog.get(), id)->isEnabled()) << id;
}

}  // namespace

}  // namespace print_documents_test

namespace print_documents_test {

// The sending dialog opened on a document: the party's contact proposed,
// the typed message kept with a standard text after it, a file attached,
// the PDF and the file reaching the server, the settings kept for the
// next document of the kind; then a file named in the settings by hand
// is listed and goes only once confirmed.
TEST_F(PrintDocuments, SendingDialogMailsThePdfWithItsAttachmentsAndKeepsTheSettings) {
  ReportKey("Pieces de Vente!Devis TTC")["Modele"].Set(Chaine("Devis std"));
  auto ttc = [](uint8_t* e) { e[CPiece::kSaisieTTC] = 1; };
  const long first = Document(TypePiece::kDevis, 71, {{CLigne::kLigneArticle, "A", ""}}, 0, ttc);
  const long second = Document(TypePiece::kDevis, 72, {{CLigne::kLigneArticle, "A", ""}}, 0, ttc);
  {
    CContacts contacts;
    contacts.InitBuffer();
    auto* c = static_cast<uint8_t*>(contacts.GetBuffer());
    c[dict::Contacts::TypeTiers.offset] = CContacts::tiersClient;
    RecordPutText(c, dict::Contacts::CodeTiers.offset, dict::Contacts::CodeTiers.width, "C1");
    RecordPutText(c, dict::Contacts::NomContact.offset, dict::Contacts::NomContact.width, "Durand");
    RecordPutText(c, dict::Contacts::AdresseMail.offset, dict::Contacts::AdresseMail.width, "durand@example.org");
    c[dict::Contacts::PrincipalFacturation.offset] = 1;
    ASSERT_GE(contacts.GDataTable::Insert(), 0);
  }
  const QString attached = m_dir.filePath(QStringLiteral("conditions.txt"));
  {
    QFile file(attached);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("conditions de vente");
  }
  const ERegKey mail("Mail");
  mail["Serveur"].Set(Chaine("127.0.0.1"));
  mail["Expediteur"].Set(Chaine("boutique@example.org"));

  Chaine caption, firstCaption, settingsPath;
  std::function<void(CFaxPiecesDlg&)> act;
  DocumentPrintServices::Get().mailDialog = [&](SPrintPiece& master, QWidget*) {
    CFaxPiecesDlg dialog(nullptr, &master, master.m_header.data(), nullptr, CFaxPiecesDlg::kModeMail, CPiece::kTableId);
    dialog.show();
    QCoreApplication::processEvents();
    caption = dialog.GetCaption();
    settingsPath = dialog.GetSettingsPath();
    act(dialog);
    return dialog.GetOutputCommand() == int(ID_REPORT_PDF) ? int(ID_REPORT_PDF) : 2;
  };

  {
    SmtpListener server;
    mail["Port"].Set(static_cast<uint32_t>(server.Port()));
    act = [&](CFaxPiecesDlg& dialog) {
      EXPECT_EQ(dialog.GetToCombo()->currentText(), QStringLiteral("durand@example.org"));
      EXPECT_EQ(ToQString(dialog.GetRecipientName()), QStringLiteral("Durand"));
      EXPECT_EQ(dialog.GetSubjectEdit()->text(), ToQString(dialog.GetCaption()));
      EXPECT_EQ(dialog.GetFormatCombo()->count(), 1);  // the engine writes PDF only
      firstCaption = dialog.GetCaption();
      dialog.GetSubjectEdit()->setText(QStringLiteral("Votre devis"));
      dialog.GetMessageEdit()->setPlainText(QStringLiteral("Bonjour"));
      dialog.AppendStandardText(Chaine("{\\rtf1\\ansi Cordialement}"));
      EXPECT_EQ(dialog.GetMessageEdit()->toPlainText(), QStringLiteral("Bonjour\nCordialement"));
      dialog.AddAttachments({FromQString(attached)});
      dialog.GetResendCheck()->setChecked(true);
      dialog.OnPrint();
    };
    const std::vector<uint8_t> header = Header(first);
    ASSERT_EQ(::PrintDocuments(nullptr, header.data(), nullptr, nullptr, kPrintModeMail), 1);
    EXPECT_EQ(server.Recipients(), (std::vector<std::string>{"<durand@example.org>"}));
    const std::string data = server.Data();
    EXPECT_NE(data.find("Subject: Votre devis"), std::string::npos);
    EXPECT_NE(data.find("Cordialement"), std::string::npos);
    EXPECT_NE(data.find("JVBERi0"), std::string::npos) << "no PDF attached";
    EXPECT_NE(data.find("conditions.txt"), std::string::npos);
  }
  EXPECT_EQ(Header(first)[dict::Piece::Imprime.offset], 1);
  EXPECT_EQ(Header(first)[CPiece::kEtatDevis], CPiece::kDevisEnCours);
  // The settings in the user's settings folder, under the kind's name.
  EXPECT_TRUE(QFileInfo(ToQString(settingsPath)).absolutePath().startsWith(m_dir.filePath(QStringLiteral("reglages"))));
  EIniFile ini(settingsPath);
  EXPECT_EQ(ini.GetString("Envoi", "Subject"), Chaine("Votre devis"));
  EXPECT_EQ(ToQString(ini.GetString("Envoi", "Fichiers")), attached);
  // No PDF was left anywhere but the program's private folder.
  for (const QFileInfo& file : QDir(m_dir.path()).entryInfoList(QDir::Files))
    EXPECT_NE(file.suffix(), QStringLiteral("pdf")) << file.filePath().toStdString();

  // A file named in the settings by hand: listed, and without the user's
  // yes nothing is sent and nothing marked.
  const QString secret = m_dir.filePath(QStringLiteral("secret.txt"));
  {
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("secret");
  }
  {
    EIniFile edit;
    ASSERT_TRUE(edit.Open(settingsPath, false));
    edit.Section("Envoi").SetValue("Fichiers", FromQString(secret).GetString());
    ASSERT_TRUE(edit.Close());
  }
  {
    SmtpListener server;
    mail["Port"].Set(static_cast<uint32_t>(server.Port()));
    m_dossier.Messages().Clear();
    m_dossier.Messages().QueueAnswer(EAppServices::kTaskButtonNo);
    act = [&](CFaxPiecesDlg& dialog) {
      ASSERT_EQ(dialog.GetAttachmentList()->count(), 1);
      EXPECT_TRUE(dialog.GetAttachmentList()->item(0)->text().contains(secret));
      // The next quote gets its own caption, the changed subject the kept one.
      EXPECT_EQ(dialog.GetSubjectEdit()->text(), QStringLiteral("Votre devis"));
      EXPECT_NE(dialog.GetCaption(), firstCaption);
      dialog.OnPrint();
      EXPECT_NE(dialog.GetOutputCommand(), int(ID_REPORT_PDF));
    };
    const std::vector<uint8_t> header = Header(second);
    EXPECT_EQ(::PrintDocuments(nullptr, header.data(), nullptr, nullptr, kPrintModeMail), 0);
    ASSERT_FALSE(m_dossier.Messages().Messages().empty());
    EXPECT_TRUE(ToQString(m_dossier.Messages().Messages().back().content).contains(secret));
  }
  EXPECT_EQ(Header(second)[dict::Piece::Imprime.offset], 0);
  EXPECT_EQ(Header(second)[CPiece::kEtatDevis], CPiece::kDevisEnPreparation);

  // A send that fails (no server listens) says so and marks nothing.
  {
    int port = 0;
    { SmtpListener closed; port = closed.Port(); }
    mail["Port"].Set(static_cast<uint32_t>(port));
    m_dossier.Messages().Clear();
    act = [&](CFaxPiecesDlg& dialog) {
      dialog.GetAttachmentList()->clear();
      dialog.OnPrint();
    };
    const std::vector<uint8_t> header = Header(second);
    EXPECT_EQ(::PrintDocuments(nullptr, header.data(), nullptr, nullptr, kPrintModeMail), 1);
    EXPECT_EQ(Header(second)[dict::Piece::Imprime.offset], 0);
    EXPECT_EQ(Header(second)[CPiece::kEtatDevis], CPiece::kDevisEnPreparation);
    bool said = false;
    for (const ERecordedMessage& message : m_dossier.Messages().Messages())
      said = said || ToQString(message.content).contains(QStringLiteral("L'envoi du courrier a échoué"));
    EXPECT_TRUE(said);
  }
}

// A customer's reminder: its title names the customer, the subject the
// date, and each reference date keeps its own settings.
TEST_F(PrintDocuments, SendingDialogOfAReminderKeepsOneSettingsFilePerDate) {
  std::vector<uint8_t> customer(dict::Client::kSize, 0);
  std::memcpy(customer.data() + dict::Client::Code.offset, "C1", 2);
  std::memcpy(customer.data() + dict::Client::Nom.offset, "Martin", 6);
  std::vector<Chaine> paths;
  for (const EDate& date : {EDate(2026, 12, 31), EDate(2027, 1, 1)}) {
    SPrintPiece master;
    CFaxPiecesDlg dialog(nullptr, &master, nullptr, customer.data(), CFaxPiecesDlg::kModeMail, CClient::kTableId, date);
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Envoyer un e-mail : C1 Martin"));
    EXPECT_EQ(dialog.GetSubjectEdit()->text(), QStringLiteral("Relance au ") + ToQString(date.DateToString(EDate::formatFull)));
    EXPECT_FALSE(dialog.GetBaseName().Find("/") >= 0);
    dialog.GetToCombo()->setEditText(QStringLiteral("martin@example.org"));
    dialog.GetMessageEdit()->setPlainText(QStringLiteral("Message du ") + ToQString(date.DateToString(EDate::formatFull)));
    dialog.OnPrint();
    EXPECT_EQ(dialog.GetOutputCommand(), int(ID_REPORT_PDF));
    EXPECT_EQ(master.GetMailRecipients(), (std::vector<Chaine>{Chaine("martin@example.org")}));
    paths.push_back(dialog.GetSettingsPath());
  }
  ASSERT_NE(paths[0], paths[1]);
  EXPECT_TRUE(QFileInfo::exists(ToQString(paths[0])));
  EXPECT_TRUE(QFileInfo::exists(ToQString(paths[1])));
  // An address that is none is refused in the dialog, which stays open.
  SPrintPiece master;
  CFaxPiecesDlg dialog(nullptr, &master, nullptr, customer.data(), CFaxPiecesDlg::kModeMail, CClient::kTableId,
                       EDate(2027, 1, 1));
  dialog.show();
  QCoreApplication::processEvents();
  for (const char* address : {"", "martin", "a b@example.org", "a@b@example.org"}) {
    dialog.GetToCombo()->setEditText(QString::fromLatin1(address));
    dialog.OnPrint();
    EXPECT_EQ(dialog.GetOutputCommand(), 0) << address;
    EXPECT_TRUE(master.GetMailRecipients().empty()) << address;
  }
}

// Fax has no line: the dialog says so and ends cancelled.
TEST_F(PrintDocuments, SendingDialogRefusesFax) {
  const long a = Document(TypePiece::kFacture, 73, {{CLigne::kLigneArticle, "A", ""}});
  SPrintPiece master;
  master.m_header = Header(a);
  m_dossier.Messages().Clear();
  CFaxPiecesDlg dialog(nullptr, &master, master.m_header.data(), nullptr, CFaxPiecesDlg::kModeFax, CPiece::kTableId);
  dialog.show();
  QCoreApplication::processEvents();
  EXPECT_NE(dialog.GetOutputCommand(), int(ID_REPORT_PDF));
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
  EXPECT_TRUE(ToQString(m_dossier.Messages().Messages()[0].content).contains(QStringLiteral("télécopie")));
  EXPECT_EQ(CFaxRelances::Run(nullptr), 2);
}

}  // namespace print_documents_test
