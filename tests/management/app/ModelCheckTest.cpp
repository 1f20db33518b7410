// The print-model check of the job "QVAnalyse": which kinds of documents
// of the dossier lack a usable print model, in "LogModeleErrors.txt".
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/GDataTable.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EIniFile.h"
#include "management/app/GObjLib.h"
#include "management/app/preferences/CNewPreferences.h"
#include "tests/management/app/DossierFixture.h"

namespace model_check_test {

namespace {

namespace fs = std::filesystem;

// Families of the test: "Essai <type> HT" and "Essai <type> TTC".
bool Families(int type, bool ttc, SModelChoice& out) {
  out.family.Format("Essai %d %s", type, ttc ? "TTC" : "HT");
  return true;
}

class ModelCheck : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    m_previous = GetModelChoiceResolver();
    SetModelChoiceResolver(Families);
  }
  void TearDown() override {
    SetModelChoiceResolver(m_previous);
    Dossier::TearDown();
  }
  void Piece(uint8_t type, int32_t numero, double total = 100) {
    GDataTable pieces(CPiece::kTableId);
    pieces.InitBuffer();
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    r[CPiece::kTypePiece] = type;
    RecordPutText(r, CPiece::kPrefixePiece, 4, "P");
    RecordPut<int32_t>(r, CPiece::kNumeroPiece, numero);
    RecordPut<double>(r, CPiece::kTotalHTBrut, total);
    ASSERT_GE(pieces.Insert(), 0);
  }
  void Choose(int type, bool ttc, const char* model) {
    SModelChoice choice;
    Families(type, ttc, choice);
    EIniFile(Chaine((m_data + "/Modeles.ini").c_str())).WritePrivateProfileStringA(choice.family.GetString(), "Modele",
                                                                                 model);
  }
  std::string Report() const {
    std::ifstream file(m_data + "/LogModeleErrors.txt", std::ios::binary);
    if (!file) return "<none>";
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  ModelChoiceResolver m_previous = nullptr;
};

TEST_F(ModelCheck, EachKindPresentNeedsAModelTheLibraryHas) {
  ASSERT_TRUE(Open());
  Piece(TypePiece::kFacture, 1);
  Piece(TypePiece::kFactureAcompte, 2);
  Choose(TypePiece::kFacture, false, "Facture");
  Choose(TypePiece::kFactureAcompte, false, "Acompte");
  // Quotes have no model but there is none in the dossier.
  // A previous report never survives.
  std::ofstream(m_data + "/LogModeleErrors.txt") << "old";
  EXPECT_EQ(m_app->AnalyserModeles(), CTralonApp::kModelesEnErreur);
  EXPECT_EQ(Report(), "[Errors]\r\nnbErrors=1\r\nError1=Facture TTC\r\n");

  // A name the library does not list is no error while the library has
  // no model of the family.
  Choose(TypePiece::kFacture, true, "Absent");
  EXPECT_EQ(m_app->AnalyserModeles(), CTralonApp::kModelesSansErreur);
  EXPECT_EQ(Report(), "<none>");

  // Once it has one, the name must be among them.
  const QString models = QDir(ToQString(Chaine(m_root.c_str()))).filePath(QStringLiteral("Societe/Modeles"));
  ASSERT_TRUE(QDir().mkpath(models));
  QFile file(QDir(models).filePath(QStringLiteral("essai.xml")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"(<model family="Essai 23 TTC" name="Facture TTC"/>)");
  file.close();
  EXPECT_EQ(m_app->AnalyserModeles(), CTralonApp::kModelesEnErreur) << "the library is read again";
  EXPECT_EQ(Report(), "[Errors]\r\nnbErrors=1\r\nError1=Facture TTC\r\n");
  Choose(TypePiece::kFacture, true, "Facture TTC");
  EXPECT_EQ(m_app->AnalyserModeles(), CTralonApp::kModelesSansErreur);
}

TEST_F(ModelCheck, TheKindSwitchesChooseTheKindsAndTheirNamesAreTheErrors) {
  ASSERT_TRUE(Open());
  // A credit note first in the kind's order names the invoices' errors.
  Piece(TypePiece::kFacture, 1, -50);
  Piece(TypePiece::kFacture, 2);
  Piece(TypePiece::kDevis, 3);
  Piece(TypePiece::kFactureAcompte, 4);
  struct Case {
    std::vector<Chaine> switches;
    int status;
    std::string report;
  };
  const Case cases[] = {
      {{}, CTralonApp::kModelesEnErreur,
       "[Errors]\r\nnbErrors=5\r\nError1=Facture d'acompte\r\nError2=Devis HT\r\nError3=Devis TTC\r\n"
       "Error4=Avoir HT\r\nError5=Avoir TTC\r\n"},
      {{"-Vente"}, CTralonApp::kModelesEnErreur, "[Errors]\r\nnbErrors=2\r\nError1=Avoir HT\r\nError2=Avoir TTC\r\n"},
      {{"-BL", "-Achat"}, CTralonApp::kModelesSansErreur, "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    m_app->SetCommandLine(c.switches);
    EXPECT_EQ(m_app->AnalyserModeles(), c.status);
    EXPECT_EQ(Report(), c.report);
  }
}

}  // namespace

}  // namespace model_check_test
