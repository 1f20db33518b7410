// The dialog that merges a stored document into an e-mail template: the
// templates listed per format, the merged file, the settings kept, and a
// failure said instead of an empty file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "business/company/CDevises.h"
#include "business/parties/CContacts.h"
#include "dict/Contacts.h"
#include "dict/Devises.h"
#include "dict/LigneComp.h"
#include "dict/Pays.h"

#include "data/GDataTable.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/browse/CBrowseDlg.h"
#include "ui/controls/EEditComboScoped.h"
#include "ui/merge/CGenererPieceHtml.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class MailMergeDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(mkdtemp(m_root.data()));
    SpecialZelkPath::Set(8, Chaine(m_root.c_str()));
    SpecialZelkPath::AddRule("UserDocumentsPieces", 8, "Pieces");
    SpecialZelkPath::AddRule("UserDocumentsHtml", 8, "Html");
    std::filesystem::create_directories(m_root + "/Pieces/Client");
    std::filesystem::create_directories(m_root + "/Html/Client");
    std::ofstream(m_root + "/Pieces/Client/Facture.txt") << "${PrefixePiece}${NumeroPiece}-Debut-<${Libelle}>\n-Fin-.";
    std::ofstream(m_root + "/Pieces/Client/FactureWord.doc") << std::string("\xD0\xCF\x11\xE0", 4);
    std::ofstream(m_root + "/Html/Client/Facture.htm") << "<title>Ma facture</title>-Debut-${Libelle}\n-Fin-.";
    std::ofstream(m_root + "/Html/Client/FactureSansTitre.htm") << "<p>${Libelle}</p>";

    GDataTable documents(static_cast<int>(dict::Piece::kTableId));
    std::memset(documents.GetBuffer(), 0, dict::Piece::kSize);
    auto* r = static_cast<char*>(documents.GetBuffer());
    r[dict::Piece::TypePiece.offset] = 23;
    std::strcpy(r + dict::Piece::PrefixePiece.offset, "FA");
    const int32_t number = 7;
    std::memcpy(r + dict::Piece::NumeroPiece.offset, &number, sizeof number);
    m_document = documents.Insert();
    ASSERT_GE(m_document, 0);
    GDataTable lines(static_cast<int>(dict::Ligne::kTableId));
    std::memset(lines.GetBuffer(), 0, dict::Ligne::kSize);
    auto* l = static_cast<char*>(lines.GetBuffer());
    l[dict::Ligne::TypePiece.offset] = 23;
    std::strcpy(l + dict::Ligne::Prefixe.offset, "FA");
    std::memcpy(l + dict::Ligne::NumPiece.offset, &number, sizeof number);
    std::strcpy(l + dict::Ligne::Libelle.offset, "Vis & clous");
    ASSERT_GE(lines.Insert(), 0);
  }
  void TearDown() override {
    SpecialZelkPath::Reset();
    std::filesystem::remove_all(m_root);
  }
  CatalogueDossier m_dossier;
  std::string m_root = "/tmp/mail-merge-XXXXXX";
  long m_document = -1;
};

}  // namespace

TEST_F(MailMergeDialog, MergesAndKeepsTheSettings) {
  std::unique_ptr<CMergeOutput> output;
  {
    CGenererPieceHtml dialog(m_document, "Facture");
    dialog.show();
    EXPECT_EQ(dialog.GetFormat(), CGenererPieceHtml::kText);
    ASSERT_EQ(dialog.GetTemplateNames(), std::vector<Chaine>{"Facture"});
    dialog.ChooseFormat(CGenererPieceHtml::kHtml);
    ASSERT_EQ(dialog.GetTemplateNames(), std::vector<Chaine>{"Facture"});  // the one with a title
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("ctl27017"))->currentText(), QStringLiteral("Ma facture"));
    ASSERT_EQ(dialog.Run(true), 0);
    EXPECT_EQ(ReadAll(dialog.GetOutputPath().GetString()), "<title>Ma facture</title>Vis &amp; clous.");
    dialog.ChooseFormat(CGenererPieceHtml::kText);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(m_dossier.Messages().Messages().empty());
    EXPECT_EQ(ReadAll(dialog.GetOutputPath().GetString()), "FA7<Vis & clous>.");
    EXPECT_TRUE(dialog.GetOutputPath().Right(7) == "FA7.txt");
    output = dialog.TakeOutput();
  }
  ASSERT_TRUE(output && output->IsValid());  // the caller holds the file
  const std::string settings = ReadAll(m_dossier.Folder() + "/Facture.ini");
  EXPECT_NE(settings.find("[Envoi]"), std::string::npos);
  EXPECT_NE(settings.find("TXT=1"), std::string::npos);
  const std::string folder = output->GetPath().GetString();
  output.reset();
  EXPECT_FALSE(std::filesystem::exists(folder));
}

// A Word template kept only as ".doc", and a document that is gone: OK
// and Edit say why and the dialog stays open; nothing is handed over.
TEST_F(MailMergeDialog, FailuresAreSaid) {
  CGenererPieceHtml dialog(m_document, "Facture");
  dialog.show();
  dialog.ChooseFormat(CGenererPieceHtml::kWord);
  ASSERT_EQ(dialog.GetTemplateNames(), std::vector<Chaine>{"FactureWord"});
  dialog.accept();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.GetOutputPath().IsEmpty());
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
  EXPECT_NE(m_dossier.Messages().Messages()[0].content.Find("FactureWord.rtf"), -1);
  // editing it looks for the same RTF file: not found, and said
  m_dossier.Messages().Clear();
  dialog.findChild<QPushButton*>(QStringLiteral("ctl25705"))->click();
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
  EXPECT_NE(m_dossier.Messages().Messages()[0].content.Find("FactureWord.rtf"), -1);

  GDataTable documents(static_cast<int>(dict::Piece::kTableId));
  ASSERT_TRUE(documents.DeleteOne(m_document));
  dialog.ChooseFormat(CGenererPieceHtml::kText);
  EXPECT_NE(dialog.Run(true), 0);
  EXPECT_TRUE(dialog.GetOutputPath().IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(m_dossier.Folder() + "/Facture.ini"));
}

// Printing merges first, then goes to the default printer; without one
// the merge is kept and the lack is said.
TEST_F(MailMergeDialog, PrintingWithoutAPrinterIsSaid) {
  if (!QPrinterInfo::defaultPrinterName().isEmpty()) GTEST_SKIP() << "a default printer is installed";
  CGenererPieceHtml dialog(m_document, "Facture");
  dialog.show();
  auto* print = dialog.findChild<QPushButton*>(QStringLiteral("ctl27251"));
  ASSERT_TRUE(print);
  EXPECT_FALSE(dialog.Print());  // nothing merged yet: nothing said
  EXPECT_TRUE(m_dossier.Messages().Messages().empty());
  ASSERT_TRUE(print->isEnabled());
  print->click();
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
  EXPECT_NE(m_dossier.Messages().Messages()[0].content.Find("imprimante"), -1);
  EXPECT_EQ(ReadAll(dialog.GetOutputPath().GetString()), "FA7<Vis & clous>.");
  EXPECT_TRUE(dialog.isVisible());

  std::filesystem::remove(m_root + "/Pieces/Client/Facture.txt");
  dialog.ChooseFormat(CGenererPieceHtml::kText);
  EXPECT_FALSE(print->isEnabled());  // no template: nothing to print
}

// --- the document as printed, its linked records, the currency box and the
// recipient bound to the party's contacts ------------------------------------

namespace {

void PutText(void* record, int offset, const char* text) { std::strcpy(static_cast<char*>(record) + offset, text); }
void PutDouble(void* record, int offset, double value) {
  std::memcpy(static_cast<char*>(record) + offset, &value, sizeof value);
}

class MailMergePrinted : public MailMergeDialog {
 protected:
  void SetUp() override {
    MailMergeDialog::SetUp();
    CDevises currencies;
    for (const auto& [code, name, unit, subUnit] :
         {std::tuple{"EUR", "Euro", "euro", "centime"}, std::tuple{"USD", "Dollar", "dollar", "cent"}}) {
      currencies.InitBuffer();
      PutText(currencies.GetBuffer(), dict::Devises::Code.offset, code);
      PutText(currencies.GetBuffer(), dict::Devises::Libelle.offset, name);
      PutText(currencies.GetBuffer(), dict::Devises::NomUniteDevise.offset, unit);
      PutText(currencies.GetBuffer(), dict::Devises::NomUniteSousDevise.offset, subUnit);
      ASSERT_GE(currencies.Insert(), 0);
    }
    // The company's currency name comes from the currency table.
    ASSERT_GE(m_dossier.Societe().GetFirst(), 0);

    GDataTable countries(static_cast<int>(dict::Pays::kTableId));
    countries.InitBuffer();
    const int16_t country = 33;
    std::memcpy(countries.GetBuffer(), &country, sizeof country);
    PutText(countries.GetBuffer(), dict::Pays::Nom.offset, "France");
    ASSERT_GE(countries.Insert(), 0);

    CContacts contacts;
    for (const auto& [name, mail, main] : {std::tuple{"Paul Durand", "paul@exemple.fr", 0},
                                           std::tuple{"Anne Martin", "anne@exemple.fr", 1}}) {
      contacts.InitBuffer();
      auto* c = static_cast<uint8_t*>(contacts.GetBuffer());
      c[dict::Contacts::TypeTiers.offset] = 0;
      PutText(c, dict::Contacts::CodeTiers.offset, "C1");
      PutText(c, dict::Contacts::NomContact.offset, name);
      PutText(c, dict::Contacts::AdresseMail.offset, mail);
      c[dict::Contacts::PrincipalFacturation.offset] = static_cast<uint8_t>(main);
      ASSERT_GE(contacts.Insert(), 0);
    }

    // A document of customer C1: two articles at 10.00, VAT 20 %.
    GDataTable documents(static_cast<int>(dict::Piece::kTableId));
    ASSERT_GE(documents.RePos(m_document), 0);
    void* r = documents.GetBuffer();
    PutText(r, dict::Piece::CodeTiers.offset, "C1");
    PutText(r, dict::Piece::CodeDevise.offset, "EUR");
    std::memcpy(static_cast<char*>(r) + dict::Piece::Pays.offset, &country, sizeof country);
    PutDouble(r, dict::Piece::TauxTVA.offset, 20);
    ASSERT_GE(documents.Update(m_document), 0);
    GDataTable lines(static_cast<int>(dict::Ligne::kTableId));
    ASSERT_GE(lines.GetFirst(0), 0);
    void* l = lines.GetBuffer();
    static_cast<uint8_t*>(l)[dict::Ligne::TypeLigne.offset] = 1;
    PutText(l, dict::Ligne::CodeArticle.offset, "VIS");
    PutDouble(l, dict::Ligne::Quantite.offset, 2);
    PutDouble(l, dict::Ligne::PxUnitHT.offset, 10);
    ASSERT_GE(lines.Update(lines.GetCurrent()), 0);
    std::ofstream(m_root + "/Pieces/Client/Facture.txt")
        << "${MontantEnLettres}|${ResteAPayer2}|${Piece>Pays.Nom}|${Infos.HashMotDePasse}-Debut-<${MontantHT}>\n-Fin-.";
  }

  std::string Merge(CGenererPieceHtml& dialog) {
    EXPECT_EQ(dialog.Run(true), 0);
    return ReadAll(dialog.GetOutputPath().GetString());
  }
};

}  // namespace

// Totals, amount still due and its words computed as for printing; the
// document's linked country; the dossier's identity without what guards it.
TEST_F(MailMergePrinted, TheDocumentIsMergedAsPrinted) {
  const auto stored = [this] {
    GDataTable documents(static_cast<int>(dict::Piece::kTableId));
    EXPECT_GE(documents.RePos(m_document), 0);
    const auto* r = static_cast<const char*>(documents.GetBuffer());
    return std::string(r, dict::Piece::kSize);
  };
  const std::string before = stored();
  CGenererPieceHtml dialog(m_document, "Facture");
  dialog.show();
  EXPECT_TRUE(dialog.IsCompanyCurrency());
  EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("ctl25287"))->text(), QStringLiteral("Euro"));
  EXPECT_EQ(Merge(dialog), "twenty four euros only|24.00|France|<20.00>.");
  // Computed for the merge only: the stored header is as it was.
  EXPECT_EQ(stored(), before);
}

// A document in another currency shows its own amounts until the box asks
// for the company's; a currency the dossier does not know gives no words.
TEST_F(MailMergePrinted, TheCurrencyBoxChoosesTheAmounts) {
  {
    GDataTable documents(static_cast<int>(dict::Piece::kTableId));
    ASSERT_GE(documents.RePos(m_document), 0);
    PutText(documents.GetBuffer(), dict::Piece::CodeDevise.offset, "USD");
    PutDouble(documents.GetBuffer(), dict::Piece::TauxDevise.offset, 2);
    ASSERT_GE(documents.Update(m_document), 0);
  }
  {
    // A component of the line, in the document's currency.
    GDataTable components(static_cast<int>(dict::LigneComp::kTableId));
    components.InitBuffer();
    auto* c = static_cast<uint8_t*>(components.GetBuffer());
    c[dict::LigneComp::TypePiece.offset] = 23;
    PutText(c, dict::LigneComp::Prefixe.offset, "FA");
    const int32_t number = 7;
    std::memcpy(c + dict::LigneComp::NumPiece.offset, &number, sizeof number);
    const int16_t first = 1;
    std::memcpy(c + dict::LigneComp::NumComposant.offset, &first, sizeof first);
    PutText(c, dict::LigneComp::CodeDevise.offset, "USD");
    PutDouble(c, dict::LigneComp::Quantite.offset, 1);
    PutDouble(c, dict::LigneComp::PxUnitHT.offset, 10);
    ASSERT_GE(components.Insert(), 0);
  }
  std::ofstream(m_root + "/Pieces/Client/Facture.txt")
      << "${MontantEnLettres}|${ResteAPayer2}-Debut-<${MontantHT}>\n-Fin--DebutLC-[${LigneComp.PxUnitHT}]\n-FinLC-.";
  CGenererPieceHtml dialog(m_document, "Facture");
  dialog.show();
  auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("ctl25287"));
  EXPECT_FALSE(dialog.IsCompanyCurrency());
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(Merge(dialog), "twenty four dollars only|24.00<20.00>[10.00].");
  box->click();
  EXPECT_TRUE(dialog.IsCompanyCurrency());
  EXPECT_EQ(Merge(dialog), "twelve euros only|12.00<10.00>[5.00].");
  box->click();
  {
    GDataTable documents(static_cast<int>(dict::Piece::kTableId));
    ASSERT_GE(documents.RePos(m_document), 0);
    PutText(documents.GetBuffer(), dict::Piece::CodeDevise.offset, "XXX");
    ASSERT_GE(documents.Update(m_document), 0);
  }
  EXPECT_EQ(Merge(dialog), "|24.00<20.00>[10.00].");
}

// The recipient is a contact of the document's customer: the one the
// document names, else the customer's main billing contact; the field's
// list is the contacts chooser.
TEST_F(MailMergePrinted, TheRecipientIsAContactOfTheCustomer) {
  {
    CGenererPieceHtml dialog(m_document, "Facture");
    dialog.show();
    auto* recipient = dialog.findChild<EEditComboContact*>(QStringLiteral("ctl25217"));
    ASSERT_TRUE(recipient);
    EXPECT_EQ(recipient->text(), QStringLiteral("anne@exemple.fr"));
    dialog.accept();
    EXPECT_STREQ(dialog.GetRecipientName(), "Anne Martin");
    EXPECT_STREQ(dialog.GetRecipientAddress(), "anne@exemple.fr");
  }
  {
    GDataTable documents(static_cast<int>(dict::Piece::kTableId));
    ASSERT_GE(documents.RePos(m_document), 0);
    PutText(documents.GetBuffer(),
            dict::Piece::ContactFacturation.offset + dict::Contacts::NomContact.offset - dict::Contacts::Civilite.offset,
            "Paul Durand");
    ASSERT_GE(documents.Update(m_document), 0);
  }
  CGenererPieceHtml dialog(m_document, "Facture");
  dialog.show();
  auto* recipient = dialog.findChild<EEditComboContact*>(QStringLiteral("ctl25217"));
  EXPECT_EQ(recipient->text(), QStringLiteral("paul@exemple.fr"));
  bool chooser = false;
  OnNextModal([&chooser](QWidget* modal) {
    chooser = dynamic_cast<CBrowseDlg*>(modal) != nullptr;
    modal->close();
  });
  recipient->CallFunction();
  EXPECT_TRUE(chooser);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(recipient->text(), QStringLiteral("paul@exemple.fr"));
}
