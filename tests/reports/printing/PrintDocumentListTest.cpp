// Printing one document without a dialog: the PDF file's name and its
// creation in the output folder, the exchange module's errors, and the
// batch print of an ordered document.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "reports/documents/PrintDocumentList.h"
#include "reports/documents/SPrintPiece.h"
#include "reports/framework/ReportKeys.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace {

TEST(DocumentPdfName, KindWordPrefixAndNumber) {
  struct Case {
    int type;
    const char* prefix;
    int32_t number;
    const char* name;
  };
  const Case cases[] = {
      {TypePiece::kCommandeClient, "CC", 125, "CommandeClient CC 125.pdf"},
      {TypePiece::kBonLivraison, "", 7, "BL 7.pdf"},
      {TypePiece::kDevis, "D", 1, "Devis D 1.pdf"},
      {TypePiece::kFacture, "FA", 2, "Vente FA 2.pdf"},
      {TypePiece::kFactureAcompte, "", 3, "FactureAcompte 3.pdf"},
      {TypePiece::kCommandeFournisseur, "", 4, "CommandeFourn 4.pdf"},
      {TypePiece::kBonReception, "", 5, "Reception 5.pdf"},
      {TypePiece::kFactureFournisseur, "", 6, "Achat 6.pdf"},
      // A prefix cannot lead out of the folder.
      {TypePiece::kFacture, "../", 8, "Vente 8.pdf"},
      {TypePiece::kFacture, "/", 9, "Vente 9.pdf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(DocumentPdfName(c.type, c.prefix, c.number).GetString()), c.name) << c.type;
}

TEST(PublishFile, CreatedInTheFolderNeverOverAFileNorThroughALink) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString produced = dir.filePath(QStringLiteral("produit.pdf"));
  QFile file(produced);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("%PDF-1.4 test");
  file.close();
  const QString out = dir.filePath(QStringLiteral("Out"));
  ASSERT_TRUE(QDir().mkpath(out));
  const Chaine folder = FromQString(out);

  const Chaine first = PublishFile(FromQString(produced), folder, "BL 7.pdf");
  EXPECT_EQ(ToQString(first), QDir(out).filePath(QStringLiteral("BL 7.pdf")));
  // Taken: the next free name; the first file is not touched.
  const Chaine second = PublishFile(FromQString(produced), folder, "BL 7.pdf");
  EXPECT_EQ(ToQString(second), QDir(out).filePath(QStringLiteral("BL 7 (2).pdf")));
  // A link in the folder is not followed: its target stays as it was.
  const QString target = dir.filePath(QStringLiteral("cible.txt"));
  QFile keep(target);
  ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
  keep.write("garder");
  keep.close();
  ASSERT_TRUE(QFile::link(target, QDir(out).filePath(QStringLiteral("Vente 1.pdf"))));
  const Chaine linked = PublishFile(FromQString(produced), folder, "Vente 1.pdf");
  EXPECT_EQ(ToQString(linked), QDir(out).filePath(QStringLiteral("Vente 1 (2).pdf")));
  QFile check(target);
  ASSERT_TRUE(check.open(QIODevice::ReadOnly));
  EXPECT_EQ(check.readAll(), QByteArray("garder"));
  // A name with separators stays in the folder.
  const Chaine escaped = PublishFile(FromQString(produced), folder, "../../evade.pdf");
  EXPECT_EQ(ToQString(escaped), QDir(out).filePath(QStringLiteral("....evade.pdf")));
  // No folder, nothing produced: nothing written.
  Chaine error;
  EXPECT_TRUE(PublishFile(FromQString(produced), FromQString(dir.filePath(QStringLiteral("absent"))), "a.pdf", &error)
                  .IsEmpty());
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_TRUE(PublishFile(FromQString(dir.filePath(QStringLiteral("rien.pdf"))), folder, "b.pdf").IsEmpty());
  EXPECT_FALSE(QFile::exists(QDir(out).filePath(QStringLiteral("b.pdf"))));
}

class PrintDocumentList : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
    m_library = std::make_unique<ObjLib>(FromQString(m_dir.path()), "FR");
    m_savedLibrary = SPrintOption::GetServices().modelLibrary;
    SPrintOption::GetServices().modelLibrary = [this] { return m_library.get(); };
    m_savedExchange = ExchangeServices::Get();
    ExchangeServices::Get().requestError = [this](int code, const Chaine& text) {
      m_errors.push_back(code);
      m_errorText = text.GetString();
    };
    ExchangeServices::Get().endPdf = [this](bool success) { m_ended.push_back(success); };
  }
  void TearDown() override {
    SPrintOption::GetServices().modelLibrary = m_savedLibrary;
    ExchangeServices::Get() = m_savedExchange;
  }

  long Document(uint8_t type, const char* prefix, int32_t number) {
    CPiece pieces;
    DocumentsDossier::NouvellePiece(pieces, type, prefix, number);
    RecordPutText(static_cast<uint8_t*>(pieces.GetBuffer()), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    return pieces.GDataTable::Insert();
  }

  DocumentsDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  std::unique_ptr<ObjLib> m_library;
  std::function<ObjLib*()> m_savedLibrary;
  ExchangeServices m_savedExchange;
  std::vector<int> m_errors;
  std::vector<bool> m_ended;
  std::string m_errorText;
};

TEST_F(PrintDocumentList, MissingDocumentAndMissingModelAreToldToTheExchangeModule) {
  const QString out = m_dir.filePath(QStringLiteral("Out"));
  ASSERT_TRUE(QDir().mkpath(out));
  EXPECT_TRUE(::PrintDocumentList(true, 999999, FromQString(out), EDate(), false).IsEmpty());
  ASSERT_EQ(m_errors, std::vector<int>{76});
  // The library has no model of the kind: error 78 with the family.
  const long position = Document(TypePiece::kCommandeClient, "CC", 125);
  ASSERT_GE(position, 0);
  EXPECT_TRUE(::PrintDocumentList(true, position, FromQString(out), EDate(), false).IsEmpty());
  ASSERT_EQ(m_errors, (std::vector<int>{76, 78}));
  EXPECT_NE(m_errorText.find("Modèle introuvable: Pieces de Vente!Commande"), std::string::npos) << m_errorText;
  EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
}

// A notification that counts its ends.
class Counted : public EIdlePrintMessageFailable {
 public:
  void OnIdleMessage() override { ++ended; }
  int ended = 0;
};

TEST_F(PrintDocumentList, BatchPrintRefusesAModelOutsideTheLibraryAndAMissingDocument) {
  const long position = Document(TypePiece::kFacture, "FA", 12);
  ASSERT_GE(position, 0);
  int runs = 0;
  const auto saved = BatchPrintServices::Get().print;
  BatchPrintServices::Get().print = [&runs](const Chaine&, const ReportCallback&, SPrintPiece* run) {
    ++runs;
    delete run;
    return 1;
  };
  uint8_t block[8] = {'F', 'A', 0, 0};
  int32_t number = 12;
  std::memcpy(block + 4, &number, 4);
  // A model file outside the library.
  QTemporaryDir other;
  const QString outside = other.filePath(QStringLiteral("modele.xml"));
  QFile file(outside);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<model/>");
  file.close();
  auto* refused = new Counted;
  EXPECT_FALSE(PrintDocumentForBatch(TypePiece::kFacture, block, 1, FromQString(outside), 0, refused));
  EXPECT_EQ(refused->ended, 1);
  EXPECT_TRUE(refused->IsFailed());
  refused->Release();
  // No such document.
  number = 13;
  std::memcpy(block + 4, &number, 4);
  auto* missing = new Counted;
  EXPECT_FALSE(PrintDocumentForBatch(TypePiece::kFacture, block, 1, Chaine(), 0, missing));
  EXPECT_EQ(missing->ended, 1);
  EXPECT_TRUE(missing->IsFailed());
  missing->Release();
  EXPECT_EQ(runs, 0);
  BatchPrintServices::Get().print = saved;
}

}  // namespace
