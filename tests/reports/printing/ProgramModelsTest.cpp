// The document models that come with the program: one for every kind of
// sales and purchase document, found beside the program and replaced by a
// dossier's own; documents printed with them to a PDF file, read back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/GEcheance.h"
#include "dict/Infos.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDate.h"
#include "framework/plandor/ObjLib.h"
#include "framework/plandor/PlandorModel.h"
#include "framework/qt/QtText.h"
#include "reports/documents/PrintDocuments.h"
#include "reports/documents/SPrintPiece.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace program_models_test {

namespace {

namespace P = dict::Piece;

constexpr char kStandard[] = "Standard";

// Every family the document printing resolves for sales and purchases.
std::vector<Chaine> Families() {
  std::vector<Chaine> families;
  for (int type : {TypePiece::kDevis, TypePiece::kCommandeClient, TypePiece::kBonLivraison, TypePiece::kFacture,
                   TypePiece::kCommandeFournisseur, TypePiece::kBonReception, TypePiece::kFactureFournisseur})
    for (bool ttc : {false, true}) families.push_back(DocumentFamilyName(type, ttc));
  families.push_back(DocumentFamilyName(TypePiece::kFactureAcompte, false));
  return families;
}

class ProgramModels : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
    m_library = std::make_unique<ObjLib>(FromQString(m_dir.path()), "FR");
    m_savedLibrary = SPrintOption::GetServices().modelLibrary;
    SPrintOption::GetServices().modelLibrary = [this] { return m_library.get(); };
    DocumentPrintServices& services = DocumentPrintServices::Get();
    m_savedDialog = services.printDialog;
    m_savedFile = SPrintOption::GetServices().pdfFile;
    // "Fichier PDF" with the model the dialog shows first.
    services.printDialog = [this](SPrintPiece& master, GDocument*, QWidget*) {
      master.SetModelName(kStandard);
      master.SetModelPath(m_library->GetPath(master.GetModelFamily(), kStandard));
      return int(ID_REPORT_PDF);
    };
    SPrintOption::GetServices().pdfFile = [this](const Chaine&, const Chaine& proposed, QWidget*) {
      m_proposed = ToQString(proposed);
      return FromQString(m_answer);
    };
    // The company as the models print it, in its one record.
    GDataTable infos(dict::Infos::kTableId);
    const long first = infos.GetNextPhysical(-1);
    if (first < 0) infos.InitBuffer();
    auto* i = static_cast<uint8_t*>(infos.GetBuffer());
    RecordPutText(i, dict::Infos::NomSociete.offset, dict::Infos::NomSociete.width, "Epicerie du Port");
    RecordPutText(i, dict::Infos::Siret.offset, dict::Infos::Siret.width, "44306184100025");
    ASSERT_GE(first < 0 ? infos.Insert() : infos.Update(first), 0);
  }
  void TearDown() override {
    SPrintOption::GetServices().modelLibrary = m_savedLibrary;
    DocumentPrintServices::Get().printDialog = m_savedDialog;
    SPrintOption::GetServices().pdfFile = m_savedFile;
  }

  QString ProgramFolder() const { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("modeles")); }

  // A document of the customer KERBRAT: 4 x CAFE250 at 5.90 and 10 x
  // THE100 at 4.50, at 5.5 % VAT, with two due dates (unless not `dues`)
  // and a cheque.
  long Document(uint8_t type, int32_t number, bool dues = true) {
    CPiece pieces;
    DocumentsDossier::NouvellePiece(pieces, type, "FA", number);
    auto* e = static_cast<uint8_t*>(pieces.GetBuffer());
    RecordPutText(e, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "KERBRAT");
    RecordPutText(e, P::NomTiers.offset, P::NomTiers.width, "Creperie Kerbrat");
    RecordPutText(e, P::Adresse.offset, P::Adresse.width, "3 rue Vauban");
    RecordPutText(e, P::Ville.offset, P::Ville.width, "Concarneau");
    RecordPut<double>(e, CPiece::kTauxTVA + 3 * 8, 5.5);
    const long position = pieces.GDataTable::Insert();
    EXPECT_GE(position, 0);
    struct Line {
      const char* code;
      const char* designation;
      double quantity, price;
    };
    int32_t group = 1;
    for (const Line& line : {Line{"CAFE250", "Cafe moulu 250 g", 4, 5.9}, Line{"THE100", "The vert 100 g", 10, 4.5}}) {
      CLigne lignes;
      lignes.InitBuffer();
      auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
      std::memcpy(l, e, CPiece::kTailleIdentite);
      RecordPut<int32_t>(l, CLigne::kGroupe, group);
      RecordPut<double>(l, CLigne::kPosition, group++);
      l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
      RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, line.code);
      RecordPutText(l, CLigne::kDesignation, CLigne::kTailleDesignation, line.designation);
      RecordPut<double>(l, CLigne::kQuantite, line.quantity);
      RecordPut<double>(l, CLigne::kPxUnitHT, line.price);
      l[CLigne::kCodeTVA] = 3;
      EXPECT_GE(lignes.GDataTable::Insert(), 0);
    }
    int32_t rank = 1;
    for (double amount : {21.71, 50.66}) {
      if (!dues) break;
      GDataTable echeances(dict::GEcheance::kTableId);
      echeances.InitBuffer();
      auto* d = static_cast<uint8_t*>(echeances.GetBuffer());
      std::memcpy(d, e, CPiece::kTailleIdentite);
      RecordPut<int32_t>(d, dict::GEcheance::NumEcheance.offset, rank);
      RecordPut<double>(d, dict::GEcheance::PosEcheance.offset, rank++);
      RecordPutText(d, dict::GEcheance::CodeTiers.offset, dict::GEcheance::CodeTiers.width, "KERBRAT");
      RecordPut<double>(d, dict::GEcheance::Montant.offset, amount);
      EXPECT_GE(echeances.Insert(), 0);
    }
    EXPECT_GE(DocumentsDossier::AjouterPaiement(pieces, 21.71, "Cheque 1234567"), 0);
    return position;
  }
  int Print(long position) {
    CPiece pieces;
    EXPECT_TRUE(pieces.RePosPiece(position));
    const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
    const std::vector<uint8_t> header(r, r + CPiece::kTailleRecord);
    return PrintDocuments(nullptr, header.data(), nullptr, nullptr, kPrintModeDialog);
  }
  bool Printed(long position) {
    CPiece pieces;
    return pieces.RePosPiece(position) && static_cast<const uint8_t*>(pieces.GetBuffer())[P::Imprime.offset] != 0;
  }

  DocumentsDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  std::unique_ptr<ObjLib> m_library;
  std::function<ObjLib*()> m_savedLibrary;
  std::function<int(SPrintPiece&, GDocument*, QWidget*)> m_savedDialog;
  decltype(SPrintOption::Services::pdfFile) m_savedFile;
  QString m_answer;
  QString m_proposed;
};

// Each family has the program's model, which reads; a dossier's model of
// the same family and name replaces it, the others stay the program's.
TEST_F(ProgramModels, EveryKindHasAModelBesideTheProgramThatTheDossierMayReplace) {
  for (const Chaine& family : Families()) {
    SCOPED_TRACE(family.GetString());
    const QString path = ToQString(m_library->GetPath(family, kStandard));
    EXPECT_EQ(QFileInfo(path).absolutePath(), ProgramFolder());
    plandor::Model model;
    QString error;
    EXPECT_TRUE(plandor::ReadModel(path, model, &error)) << error.toStdString();
  }
  const Chaine invoices = DocumentFamilyName(TypePiece::kFacture, false);
  QDir().mkpath(m_dir.filePath(QStringLiteral("Modeles")));
  QFile own(m_dir.filePath(QStringLiteral("Modeles/facture.xml")));
  ASSERT_TRUE(own.open(QIODevice::WriteOnly));
  own.write(QByteArray("<model family=\"") + ToQString(invoices).toUtf8() + "\" name=\"Standard\"><section number=\"0\" height=\"5\"/></model>");
  own.close();
  m_library->Refresh();
  EXPECT_EQ(ToQString(m_library->GetPath(invoices, kStandard)), own.fileName());
  EXPECT_EQ(m_library->GetListeModele(invoices)->size(), 1u);
  const Chaine quotes = DocumentFamilyName(TypePiece::kDevis, false);
  EXPECT_EQ(QFileInfo(ToQString(m_library->GetPath(quotes, kStandard))).absolutePath(), ProgramFolder());
}

// A delivery note whose due-date fields hold a date without an amount
// prints neither the date nor the due dates' title under its totals.
TEST_F(ProgramModels, ADueDateWithoutAnAmountIsNotPrinted) {
  const long position = Document(TypePiece::kBonLivraison, 5, false);
  {
    CPiece pieces;
    ASSERT_TRUE(pieces.RePosPiece(position));
    RecordPut<EDate>(static_cast<uint8_t*>(pieces.GetBuffer()), CPiece::kEchDate, EDate(2031, 3, 17));
    ASSERT_GE(pieces.GDataTable::Update(), 0);
  }
  m_answer = m_dir.filePath(QStringLiteral("livraison.pdf"));
  EXPECT_EQ(Print(position), 1);
  const QString text = PdfText(m_answer);
  EXPECT_TRUE(text.contains(QStringLiteral("Total TTC"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("2031"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Échéances"))) << text.toStdString();
}

// An invoice and a quote printed to the file the user gave: the company,
// the document's title and number, the customer, the lines, the VAT
// breakdown, the totals, the due dates and the payment; the printed
// document is marked printed.
TEST_F(ProgramModels, ADocumentPrintsToTheGivenFileWithEverythingAShopNeeds) {
  struct Case {
    uint8_t type;
    int32_t number;
    const char* title;
  };
  for (const Case& c : {Case{TypePiece::kFacture, 12, "Facture"}, Case{TypePiece::kDevis, 7, "Devis"}}) {
    SCOPED_TRACE(c.title);
    const long position = Document(c.type, c.number);
    m_answer = m_dir.filePath(QStringLiteral("%1.pdf").arg(QString::fromLatin1(c.title)));
    EXPECT_EQ(Print(position), 1);
    EXPECT_TRUE(m_proposed.endsWith(QStringLiteral(".pdf"))) << m_proposed.toStdString();
    const QString text = PdfText(m_answer);
    for (const QString& expected :
         {QStringLiteral("Epicerie du Port"), QStringLiteral("%1 N° FA %2").arg(QString::fromLatin1(c.title)).arg(c.number),
          QStringLiteral("Creperie Kerbrat"), QStringLiteral("3 rue Vauban"), QStringLiteral("Concarneau"),
          QStringLiteral("CAFE250 Cafe moulu 250 g 4 5.90 23.60"), QStringLiteral("THE100 The vert 100 g 10 4.50 45.00"),
          QStringLiteral("Montant TVA Total HT 68.60"), QStringLiteral("Total TVA 3.77 Total TTC 72.37 68.60 5.50 3.77 Déjà réglé 21.71"), QStringLiteral("Total TVA 3.77"),
          QStringLiteral("Total TTC 72.37"), QStringLiteral("Déjà réglé 21.71"), QStringLiteral("Reste à payer 50.66"),
          QStringLiteral("Cheque 1234567"), QStringLiteral("SIRET 44306184100025")})
      EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in: " << text.toStdString();
    EXPECT_TRUE(Printed(position));
  }
  // From a list: the selection in one file, each document with its model.
  const std::vector<int32_t> selection{static_cast<int32_t>(Document(TypePiece::kFacture, 13)),
                                       static_cast<int32_t>(Document(TypePiece::kDevis, 8))};
  m_answer = m_dir.filePath(QStringLiteral("selection.pdf"));
  CPiece pieces;
  ASSERT_TRUE(pieces.RePosPiece(selection.front()));
  const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
  const std::vector<uint8_t> header(r, r + CPiece::kTailleRecord);
  EXPECT_EQ(PrintDocuments(nullptr, header.data(), &selection, nullptr, kPrintModeDialog), 1);
  const QString text = PdfText(m_answer);
  EXPECT_TRUE(text.contains(QStringLiteral("Facture N° FA 13"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Devis N° FA 8"))) << text.toStdString();
  for (int32_t position : selection) EXPECT_TRUE(Printed(position));
}

// An invoice without due dates prints no due-date title over nothing;
// one with them prints it.
TEST_F(ProgramModels, TheDueDatesTitleShowsOnlyOverDueDates) {
  for (const bool dues : {true, false}) {
    SCOPED_TRACE(dues ? "due dates" : "none");
    const long position = Document(TypePiece::kFacture, dues ? 20 : 21, dues);
    m_answer = m_dir.filePath(QStringLiteral("dues-%1.pdf").arg(dues));
    EXPECT_EQ(Print(position), 1);
    const QString text = PdfText(m_answer);
    EXPECT_EQ(text.contains(QStringLiteral("Échéances")), dues) << text.toStdString();
  }
}

// A file that cannot be written: nothing is left in its place, the user is
// told why, and the document is not marked printed. A file already there
// stays as it was; a cancelled file question prints nothing.
TEST_F(ProgramModels, APdfThatCannotBeWrittenLeavesNothingAndSaysWhy) {
  const long position = Document(TypePiece::kFacture, 12);
  const QString locked = m_dir.filePath(QStringLiteral("ferme"));
  ASSERT_TRUE(QDir().mkpath(locked));
  ASSERT_EQ(chmod(locked.toLocal8Bit().constData(), 0500), 0);
  // A folder the user may not write (not so for root), and one that is not
  // there.
  std::vector<QString> places{m_dir.filePath(QStringLiteral("absent/facture.pdf"))};
  if (geteuid() != 0) places.push_back(locked + QStringLiteral("/facture.pdf"));
  for (const QString& place : places) {
    SCOPED_TRACE(place.toStdString());
    EMessageRecorder messages;
    m_answer = place;
    Print(position);
    EXPECT_FALSE(QFileInfo::exists(m_answer));
    EXPECT_TRUE(QDir(QFileInfo(place).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_STREQ(messages.Messages()[0].instruction.GetString(), "Le rapport n'a pas pu être produit.");
    EXPECT_NE(std::string(messages.Messages()[0].content.GetString()).find(FromQString(m_answer).GetString()),
              std::string::npos)
        << messages.Messages()[0].content.GetString();
    EXPECT_FALSE(Printed(position));
  }
  chmod(locked.toLocal8Bit().constData(), 0700);

  // The model gone: the run fails, the file the user had stays.
  m_answer = m_dir.filePath(QStringLiteral("ancienne.pdf"));
  QFile old(m_answer);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("mine");
  old.close();
  QDir().mkpath(m_dir.filePath(QStringLiteral("Modeles")));
  QFile broken(m_dir.filePath(QStringLiteral("Modeles/facture.xml")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("<model family=\"Pieces de Vente!Facture HT\" name=\"Standard\"><section number=\"0\" height=\"5\">"
               "<text>{Piece.TitrePiece}</text></section></model>");
  broken.close();
  m_library->Refresh();
  broken.remove();
  {
    EMessageRecorder messages;
    Print(position);
    EXPECT_EQ(messages.Messages().size(), 1u);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("mine"));
    old.close();
    EXPECT_FALSE(Printed(position));
  }

  // No file given: nothing printed, nothing said.
  EMessageRecorder messages;
  m_answer.clear();
  EXPECT_EQ(Print(position), 0);
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_FALSE(Printed(position));
}

}  // namespace

}  // namespace program_models_test
