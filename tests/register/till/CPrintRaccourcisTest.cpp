// The list of the keyboard shortcuts printed to PDF and read back as text:
// each shortcut with its article's designation, a shortcut whose article
// is gone left out, nothing printed when the dialog is cancelled.
#include "reports/register/CPrintRaccourcis.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CRaccourcis.h"
#include "data/GDataTable.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/register/till/TillDossier.h"

namespace c_print_raccourcis_test {

namespace {

class PrintRaccourcis : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    ASSERT_TRUE(modeles.isValid());
    bibliotheque = std::make_unique<ObjLib>(FromQString(modeles.path()), "FR");
    bibliothequeAvant = SPrintOption::GetServices().modelLibrary;
    SPrintOption::GetServices().modelLibrary = [this] { return bibliotheque.get(); };
    static QTemporaryDir temporaire;
    qputenv("TMPDIR", temporaire.path().toUtf8());
    pdf = ToQString(GetTempPdfPath(Chaine("Raccourcis clavier")));
    QFile::remove(pdf);
  }
  void TearDown() override { SPrintOption::GetServices().modelLibrary = bibliothequeAvant; }
  static void Article(const char* code, const char* designation) {
    CArticle articles;
    articles.InitBuffer();
    auto* a = static_cast<uint8_t*>(articles.GetBuffer());
    RecordPutText(a, 0, 17, code);
    RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, designation);
    ASSERT_GE(articles.Insert(), 0) << code;
  }
  // Prints through the dialog ended by `commande` (0: cancelled); the PDF's
  // text, empty when there is none.
  QString Imprimer(int commande) {
    bool montre = false;
    imprime = CommandeRaccourcisClavier(nullptr, [&](CPrintRaccourcisDlg& dialogue) {
      dialogue.show();
      QApplication::processEvents();
      montre = dialogue.isVisible();
      if (!commande) return 0;
      dialogue.OnPdf();
      return dialogue.GetOutputCommand();
    });
    EXPECT_TRUE(montre);
    return QFile::exists(pdf) ? PdfText(pdf) : QString();
  }

  QTemporaryDir reglages;
  ScopedEnv racine{"TRALON_SETTINGS_ROOT", reglages.path().toUtf8().constData()};
  TillDossier dossier;
  QTemporaryDir modeles;
  std::unique_ptr<ObjLib> bibliotheque;
  std::function<ObjLib*()> bibliothequeAvant;
  QString pdf;
  bool imprime = false;
};

TEST_F(PrintRaccourcis, EachShortcutWithItsArticleAndNoneWhoseArticleIsGone) {
  Article("ART1", "Baguette tradition");
  Article("ART2", "Croissant beurre");
  CRaccourcis raccourcis;
  ASSERT_TRUE(raccourcis.SetRaccourciArticle(0x0270, "ART1"));  // Ctrl+F1
  ASSERT_TRUE(raccourcis.SetRaccourciArticle(0x0271, "ART2"));
  ASSERT_TRUE(raccourcis.SetRaccourciArticle(0x0272, "ART3"));  // never created
  ASSERT_TRUE(raccourcis.SetRaccourciAction(5, 0x0075));
  {
    GDataTable articles(CArticle::kTableId);
    char code[17] = "ART2";
    const long position = articles.GetEqual(0, code, 0);
    ASSERT_GE(position, 0);
    ASSERT_TRUE(articles.DeleteOne(position));
  }
  const QString texte = Imprimer(ID_REPORT_PDF);
  ASSERT_TRUE(imprime);
  EXPECT_TRUE(texte.contains(QStringLiteral("Raccourcis clavier"))) << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("Baguette tradition"))) << texte.toStdString();
  EXPECT_TRUE(texte.contains(ToQString(CRaccourcis::GetNomCle(0x0270)))) << texte.toStdString();
  EXPECT_FALSE(texte.contains(QStringLiteral("Croissant"))) << texte.toStdString();
  EXPECT_FALSE(texte.contains(QStringLiteral("ART3"))) << texte.toStdString();
  EXPECT_FALSE(texte.contains(ToQString(CRaccourcis::GetNomCle(0x0271)))) << texte.toStdString();
  EXPECT_TRUE(texte.contains(ToQString(CRaccourcis::GetNomCle(0x0075)))) << texte.toStdString();
}

TEST_F(PrintRaccourcis, AnEmptyTableGivesAReportWithoutLinesAndCancelPrintsNothing) {
  EXPECT_TRUE(Imprimer(0).isEmpty());
  EXPECT_FALSE(imprime);
  EXPECT_FALSE(QFile::exists(pdf));
  const QString texte = Imprimer(ID_REPORT_PDF);
  ASSERT_TRUE(imprime);
  EXPECT_TRUE(texte.contains(QStringLiteral("Raccourcis clavier")));
  EXPECT_FALSE(texte.contains(ToQString(CRaccourcis::GetNomCle(0x0075)))) << texte.toStdString();
}

}  // namespace

}  // namespace c_print_raccourcis_test
