// The variant-axis value record view offscreen: codes as long as the
// company's code length of the axis, the empty code refused, and nothing
// changed in an axis the company does not use.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "business/catalogue/pictures/CImages.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CGammeView.h"
#include "management/referenceviews/CArtImage.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/views/CFichiersDoc.h"

namespace gamme_view_test {

namespace {

struct Gammes1 : GDataTable {
  static constexpr int kTableId = dict::Gamme1::kTableId;
  Gammes1() : GDataTable(kTableId) {}
};

class GammeView : public RecordViewFixture<CGammeView, Gammes1> {
 protected:
  void SetUp() override {
    RecordViewFixture::SetUp();
    auto* societe = static_cast<uint8_t*>(m_dossier.Societe().GetBuffer());
    RecordPut<int16_t>(societe, CSociete::kNbGammes, 2);
    RecordPut<int16_t>(societe, CSociete::kLgGamme, 4);
  }
  CGammeView* OpenAxe(uint32_t table) {
    CFichiersDoc* document = m_template.OpenFiche(table, [] { return new CGammeView; }, -1);
    return document && !document->GetViews().empty() ? dynamic_cast<CGammeView*>(document->GetViews().back()) : nullptr;
  }
  static long Count(uint32_t table) {
    GDataTable valeurs(static_cast<int>(table));
    long n = 0;
    for (long p = valeurs.GetFirst(0); p >= 0; p = valeurs.GetNext()) ++n;
    return n;
  }
  static void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
  }
};

TEST_F(GammeView, ACodeIsRequiredAndNoLongerThanTheAxisAllows) {
  CGammeView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetAxe(), 1);
  Type(view->GetLibelleEdit(), "Rouge");
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("Vous devez saisir un code...")));
  EXPECT_EQ(Count(dict::Gamme1::kTableId), 0);
  Type(view->GetCodeEdit(), "ROUGE");
  EXPECT_EQ(view->GetCodeEdit()->text(), u"ROUG"_qs);
  ASSERT_TRUE(view->Save());
  GDataTable valeurs(static_cast<int>(dict::Gamme1::kTableId));
  ASSERT_GE(valeurs.GetFirst(0), 0);
  const auto* r = static_cast<const uint8_t*>(valeurs.GetBuffer());
  EXPECT_EQ(Chaine(reinterpret_cast<const char*>(r), dict::Gamme1::Code.width, true), Chaine("ROUG"));
  EXPECT_EQ(Chaine(reinterpret_cast<const char*>(r + dict::Gamme1::Libelle.offset), dict::Gamme1::Libelle.width, true),
            Chaine("Rouge"));
  EXPECT_TRUE(view->GetCodeEdit()->isReadOnly());
}

// With two axes in use the third axis's values cannot be changed.
TEST_F(GammeView, AnAxisTheCompanyDoesNotUseStaysReadOnly) {
  CGammeView* view = OpenAxe(dict::Gamme3::kTableId);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetAxe(), 3);
  EMessageRecorder recorder;
  Type(view->GetCodeEdit(), "XL");
  ASSERT_FALSE(recorder.Messages().empty());
  EXPECT_TRUE(ToQString(recorder.Messages()[0].content).startsWith(u"Accès impossible"_qs));
  EXPECT_FALSE(view->IsModified());
  EXPECT_TRUE(view->Save());
  EXPECT_EQ(Count(dict::Gamme3::kTableId), 0);
}

// The picture goes with the value under the axis number and the code, and
// goes when it is removed.
TEST_F(GammeView, APictureIsStoredUnderTheAxisAndTheCodeAndRemovedWithTheWindow) {
  CGammeView* view = OpenAxe(dict::Gamme2::kTableId);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("ctl%1").arg(CGammeView::IDC_IMAGE)), view->GetImage()->GetImageWnd());
  EXPECT_FALSE(view->GetImage()->HasBitmap());
  Type(view->GetCodeEdit(), "BLEU");
  Type(view->GetLibelleEdit(), "Bleu");
  QTemporaryDir folder;
  const QString bmp = BmpFile(folder, 8, 6);
  ASSERT_FALSE(bmp.isEmpty());
  ASSERT_TRUE(view->GetImage()->ChoisirFichier(FromQString(bmp)));
  EXPECT_TRUE(view->GetImage()->HasBitmap());
  ASSERT_TRUE(view->Save());
  CImages images;
  EXPECT_GE(images.Find(CImages::imageValeurAxe, Chaine("2BLEU")), 0);
  GDataTable valeurs(static_cast<int>(dict::Gamme2::kTableId));
  const long position = valeurs.GetFirst(0);
  ASSERT_GE(position, 0);
  const auto* r = static_cast<const uint8_t*>(valeurs.GetBuffer());
  EXPECT_EQ(Chaine(reinterpret_cast<const char*>(r + dict::Gamme2::CodeImage.offset), dict::Gamme2::CodeImage.width, true),
            Chaine("2BLEU"));
  m_template.CloseAllDocuments(true);

  CFichiersDoc* document = m_template.OpenFiche(dict::Gamme2::kTableId, [] { return new CGammeView; }, position);
  ASSERT_TRUE(document && !document->GetViews().empty());
  auto* again = dynamic_cast<CGammeView*>(document->GetViews().back());
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->GetImage()->HasBitmap());
  again->GetImage()->OnSupprimer();
  EXPECT_TRUE(again->IsModified());
  ASSERT_TRUE(again->Save());
  CImages apres;
  EXPECT_LT(apres.Find(CImages::imageValeurAxe, Chaine("2BLEU")), 0);
}

// A picture that cannot be written takes the value back with it.
struct GammeSansImage : CGammeView {
  void AfterSave() override {}
};

TEST_F(GammeView, AValueWhosePictureIsNotWrittenIsNotStored) {
  CFichiersDoc* document = m_template.OpenFiche(dict::Gamme2::kTableId, [] { return new GammeSansImage; }, -1);
  ASSERT_TRUE(document && !document->GetViews().empty());
  auto* view = dynamic_cast<CGammeView*>(document->GetViews().back());
  ASSERT_NE(view, nullptr);
  Type(view->GetCodeEdit(), "VERT");
  QTemporaryDir folder;
  ASSERT_TRUE(view->GetImage()->ChoisirFichier(FromQString(BmpFile(folder, 4, 4))));
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(Count(dict::Gamme2::kTableId), 0);
  EXPECT_LT(CImages().Find(CImages::imageValeurAxe, Chaine("2VERT")), 0);
  EXPECT_TRUE(view->IsModified());
  EXPECT_TRUE(view->GetImage()->HasBitmap());
  EXPECT_EQ(view->GetCodeEdit()->text(), u"VERT"_qs);
}

// Each axis needs its list's right; without it a chosen picture does not
// stay either.
TEST_F(GammeView, WithoutTheAxisRightNothingChanges) {
  EWistral::SetCurrentUser("USER", {CGammeView::RightAxe(2)}, false);
  CGammeView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  EMessageRecorder recorder;
  Type(view->GetCodeEdit(), "R");
  ASSERT_FALSE(recorder.Messages().empty());
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString(Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !")));
  EXPECT_FALSE(view->IsModified());
  QTemporaryDir folder;
  ASSERT_TRUE(view->GetImage()->ChoisirFichier(FromQString(BmpFile(folder, 4, 4))));
  EXPECT_FALSE(view->GetImage()->HasBitmap());
  EXPECT_TRUE(view->Save());
  EXPECT_EQ(Count(dict::Gamme1::kTableId), 0);
  m_template.CloseAllDocuments(true);
  EWistral::SetCurrentUser("USER", {CGammeView::RightAxe(1)}, false);
  view = Open(-1);
  ASSERT_NE(view, nullptr);
  Type(view->GetCodeEdit(), "R");
  EXPECT_TRUE(view->IsModified());
}

}  // namespace

}  // namespace gamme_view_test
