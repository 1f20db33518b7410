// The landed-cost formula of an article: cost price and landed costs
// computed left to right, the refusal of a cost below the purchase price
// (message 4683, the dialog stays open), and a cleared formula that starts
// from the neutral default; the dialog offscreen.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <string>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "data/ErFieldComposite.h"
#include "data/ErFieldLocal.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/CDlgFraisApproche.h"
#include "management/referenceviews/CFraisApproche.h"
#include "management/referenceviews/EComboOperateur.h"
#include "framework/orvasse/controls/EEdit.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"

namespace {

enum { add = 0, sub, mul, dvd };

class FraisApproche : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    m_article.InitBuffer();
    Put(CArticle::kPxAchat, 10.0);
    RecordPut(R(), dict::Article::PoidsUnite.offset, 3.0f);
    RecordPut(R(), CArticle::kColisage, 4.0f);
  }
  uint8_t* R() { return static_cast<uint8_t*>(m_article.GetBuffer()); }
  void Put(int offset, double v) { RecordPut(R(), offset, v); }
  double Get(int offset) { return RecordGet<double>(R(), offset); }
  void Formula(std::initializer_list<int> ops, std::initializer_list<double> operands) {
    int k = 0;
    for (int op : ops) R()[CArticle::kOperateur + k++] = static_cast<uint8_t>(op);
    k = 0;
    for (double v : operands) Put(CArticle::kOperande + 8 * k++, v);
  }
  CatalogueDossier m_dossier;
  CArticle m_article;
};

TEST_F(FraisApproche, AConstantAddedGivesItsLandedCosts) {
  Formula({add, add, mul, add, mul, add}, {0, 0, 0, 2});
  CFraisApproche formule(m_article);
  Chaine message;
  EXPECT_TRUE(formule.Verifier(message));
  EXPECT_TRUE(message.IsEmpty());
  EXPECT_DOUBLE_EQ(Get(CArticle::kPxRevient), 12);
  EXPECT_DOUBLE_EQ(Get(CArticle::kFraisApproche), 2);
}

TEST_F(FraisApproche, ACostBelowThePurchasePriceIsRefusedWithBothPrices) {
  Put(CArticle::kPxAchat, 10.004);
  Formula({sub, add, mul, add, mul, add}, {5, 0, 0, 0});
  CFraisApproche formule(m_article);
  Chaine message;
  EXPECT_FALSE(formule.Verifier(message));
  EXPECT_EQ(ToQString(message),
            ToQString("Vérifier la formule de calcul\n le prix de revient 5.00 est inférieur au prix d'achat 10.00 "));
  // The purchase price is rounded in place to the price decimals.
  EXPECT_DOUBLE_EQ(Get(CArticle::kPxAchat), 10);
}

TEST_F(FraisApproche, DivisionByZeroAndAZeroPurchasePriceAreAccepted) {
  Formula({dvd, add, mul, add, mul, add}, {0, 0, 0, 0});
  CFraisApproche formule(m_article);
  Chaine message;
  EXPECT_TRUE(formule.Verifier(message));
  EXPECT_DOUBLE_EQ(Get(CArticle::kPxRevient), 10);
  Put(CArticle::kPxAchat, 0);
  Formula({mul, add, mul, add, mul, add}, {0, 0, 0, 0});
  EXPECT_TRUE(formule.Verifier(message));
  EXPECT_DOUBLE_EQ(Get(CArticle::kPxRevient), 0);
}

TEST_F(FraisApproche, AClearedFormulaStartsFromTheNeutralDefault) {
  Formula({add, add, add, add, add, add}, {0, 0, 0, 0});
  CFraisApproche formule(m_article);
  ASSERT_TRUE(formule.DefautsSiVide());
  Chaine message;
  EXPECT_TRUE(formule.Verifier(message));
  // Not purchase + weight + packing (17): the purchase price itself.
  EXPECT_DOUBLE_EQ(Get(CArticle::kPxRevient), 10);
  EXPECT_DOUBLE_EQ(Get(CArticle::kFraisApproche), 0);
  // A formula that was set is kept.
  Formula({add, add, mul, add, mul, add}, {0, 0, 0, 2});
  EXPECT_FALSE(formule.DefautsSiVide());
  EXPECT_EQ(R()[CArticle::kOperateur], add);
}

TEST_F(FraisApproche, TheDialogStaysOpenUntilTheFormulaIsRight) {
  Formula({add, add, mul, add, mul, add}, {0, 0, 0, 0});
  CDlgFraisApproche dialog(m_article, nullptr);
  dialog.show();
  EXPECT_EQ(dialog.GetCombo(0)->currentIndex(), add);
  EXPECT_FALSE(dialog.IsModified());
  // Subtract, then 5 as first operand.
  dialog.GetCombo(0)->activated(sub);
  EXPECT_EQ(R()[CArticle::kOperateur], sub);
  EXPECT_TRUE(dialog.IsModified());
  Put(CArticle::kOperande, 5);
  EMessageRecorder recorder;
  dialog.accept();
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(recorder.Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 0);
  dialog.GetCombo(0)->activated(add);
  dialog.accept();
  EXPECT_EQ(recorder.Messages().size(), 1u);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(Get(CArticle::kPxRevient), 15);
  EXPECT_DOUBLE_EQ(Get(CArticle::kFraisApproche), 5);
}

// The dialog on a cleared formula, in an article's record and in a field
// set: it opens on the neutral default, so OK gives the purchase price as
// the cost.
TEST_F(FraisApproche, TheDialogOpensAClearedFormulaOnTheNeutralDefault) {
  Formula({add, add, add, add, add, add}, {0, 0, 0, 0});
  {
    CDlgFraisApproche dialog(m_article, nullptr);
    dialog.show();
    for (int k = 0; k < 6; ++k) EXPECT_EQ(dialog.GetCombo(k)->currentIndex(), k % 2 ? add : mul) << k;
    EXPECT_EQ(dialog.GetEdit(0)->text(), "1.00");
    EXPECT_TRUE(dialog.IsModified());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(Get(CArticle::kPxRevient), 10);
    EXPECT_DOUBLE_EQ(Get(CArticle::kFraisApproche), 0);
  }

  ErFieldComposite fields;
  auto add_field = [&fields](const std::string& name, int type, int width) {
    ErFieldLocal f(type, width, 0);
    f.SetFieldName(Chaine(name.c_str()));
    fields.AddField(f);
  };
  for (int k = 0; k < 6; ++k) add_field("Operateur" + std::to_string(k), 14, 1);
  for (int k = 0; k < 4; ++k) add_field("Operande" + std::to_string(k), 2, 8);
  for (const char* name : {"PxAchat", "PxRevient", "FraisApproche", "PoidsUnite", "Colisage"}) add_field(name, 2, 8);
  const double achat = 8;
  std::memcpy(fields[Chaine("PxAchat")].GetDataPtr(), &achat, sizeof achat);
  auto value = [&fields](const char* name) {
    double v = 0;
    std::memcpy(&v, fields[Chaine(name)].GetDataPtr(), sizeof v);
    return v;
  };
  CDlgFraisApproche dialog(&fields, nullptr);
  dialog.show();
  for (int k = 0; k < 6; ++k) EXPECT_EQ(dialog.GetCombo(k)->currentIndex(), k % 2 ? add : mul) << k;
  EXPECT_DOUBLE_EQ(value("Operande0"), 1);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(value("PxRevient"), 8);
  EXPECT_DOUBLE_EQ(value("FraisApproche"), 0);
}

}  // namespace
