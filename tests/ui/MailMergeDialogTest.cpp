// The dialog that merges a stored document into an e-mail template: the
// templates listed per format, the merged file, the settings kept, and a
// failure said instead of an empty file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/GDataTable.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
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
// says why and the dialog stays open; nothing is handed over.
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

  GDataTable documents(static_cast<int>(dict::Piece::kTableId));
  ASSERT_TRUE(documents.DeleteOne(m_document));
  dialog.ChooseFormat(CGenererPieceHtml::kText);
  EXPECT_NE(dialog.Run(true), 0);
  EXPECT_TRUE(dialog.GetOutputPath().IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(m_dossier.Folder() + "/Facture.ini"));
}
