// The coefficient formula: its evaluation for A, B and C with the message
// the page shows, the insertion at the caret within the field's 31
// characters, and the family's page offscreen (key pad, variable buttons,
// red error).
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <vector>

#include "business/catalogue/CFamille.h"
#include "data/EAppServices.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/CFamFormulaEditor.h"
#include "management/referenceviews/CFormuleCoeff.h"
#include "tests/fixtures/QtWindows.h"

namespace {

TEST(FormuleCoeff, EvaluatesWithTheCoefficientDecimalsOrShowsTheError) {
  struct Case {
    const char* formula;
    double a, b, c;
    const char* message;
    bool error;
  };
  const Case cases[] = {
      {"A*B+C", 2, 3, 4, "10.000", false},
      {"A*B+C", 2, 3, 5, "11.000", false},
      {"", 2, 3, 4, "0.000", false},
      {"1/(A-1)", 1, 3, 4, "Erreur: Division par zéro!", true},
      {"2/3", 1, 1, 1, "0.667", false},
  };
  for (const Case& c : cases) {
    const CFormuleCoeff::Resultat r = CFormuleCoeff::Evaluer(Chaine(c.formula), c.a, c.b, c.c, 3);
    EXPECT_EQ(ToQString(r.message), ToQString(c.message)) << c.formula;
    EXPECT_EQ(r.erreur, c.error) << c.formula;
    EXPECT_EQ(r.selectionDebut, -1) << c.formula;
  }
}

TEST(FormuleCoeff, APositionErrorSelectsTheCharacterAtFault) {
  const CFormuleCoeff::Resultat r = CFormuleCoeff::Evaluer(Chaine("A+$"), 1, 1, 1, 3);
  ASSERT_TRUE(r.erreur);
  EXPECT_TRUE(ToQString(r.message).startsWith(ToQString("Erreur trouvée à la position"))) << r.message.GetString();
  EXPECT_EQ(r.selectionFin - r.selectionDebut, 1);
  EXPECT_EQ(r.selectionDebut, 2);
}

TEST(FormuleCoeff, InsertionReplacesTheSelectionWithinThirtyOneCharacters) {
  Chaine formula("A+B+1");
  Chaine refus;
  ASSERT_TRUE(CFormuleCoeff::Inserer(formula, 2, 5, Chaine("2"), refus));
  EXPECT_STREQ(formula.GetString(), "A+2");
  // A selection made from right to left, and one past the end.
  ASSERT_TRUE(CFormuleCoeff::Inserer(formula, 3, 1, Chaine("*"), refus));
  EXPECT_STREQ(formula.GetString(), "A*");
  ASSERT_TRUE(CFormuleCoeff::Inserer(formula, 40, 50, Chaine("C"), refus));
  EXPECT_STREQ(formula.GetString(), "A*C");

  Chaine full(std::string(30, '1').c_str());
  ASSERT_TRUE(CFormuleCoeff::Inserer(full, 30, 30, Chaine("2"), refus));
  EXPECT_EQ(full.GetLength(), 31);
  // One more is refused whole, never cut.
  EXPECT_FALSE(CFormuleCoeff::Inserer(full, 31, 31, Chaine("3"), refus));
  EXPECT_EQ(full.GetLength(), 31);
  EXPECT_EQ(ToQString(refus), ToQString("La formule dépasse 31 caractères !"));
}

class FamFormulaPage : public ::testing::Test {
 protected:
  void SetUp() override {
    std::strcpy(reinterpret_cast<char*>(m_famille.data() + CFamille::kFormule), "A+B+1");
    m_page.SetRecord(m_famille.data());
    m_page.show();
  }
  const char* Formule() const { return reinterpret_cast<const char*>(m_famille.data() + CFamille::kFormule); }
  struct QtReady {
    QtReady() { EnsureQt(); }
  } m_qt;
  std::vector<uint8_t> m_famille = std::vector<uint8_t>(dict::Famille::kSize, 0);
  CFamFormulaEditor m_page;
};

TEST_F(FamFormulaPage, KeyPadReplacesTheSelectionAndVariableButtonsInsertTheirLetter) {
  EXPECT_EQ(m_page.GetMessage()->text(), "3.000");
  m_page.SetSelection(2, 5);
  m_page.GetKey(26617)->click();
  EXPECT_STREQ(Formule(), "A+7");
  EXPECT_EQ(m_page.GetFormuleEdit()->text(), "A+7");
  EXPECT_EQ(m_page.GetMessage()->text(), "8.000");
  // The caret is at the end: the button of the length edit appends B.
  m_page.GetKey(27440)->click();
  SendWindowMessage(&m_page, 2127, CFormuleCoeffPage::IDC_B);
  EXPECT_STREQ(Formule(), "A+7*B");
  EXPECT_EQ(m_page.GetTestValue(1), 1);
}

TEST_F(FamFormulaPage, AnErrorIsShownInRedAndATooLongInsertionIsRefused) {
  m_page.SetSelection(0, 5);
  m_page.GetKey(26611)->click();
  m_page.GetKey(27439)->click();
  m_page.GetKey(26610)->click();
  EXPECT_STREQ(Formule(), "1/0");
  EXPECT_TRUE(m_page.GetResultat().erreur);
  EXPECT_TRUE(m_page.GetMessage()->styleSheet().contains("255, 0, 0"));

  std::strcpy(reinterpret_cast<char*>(m_famille.data() + CFamille::kFormule), std::string(31, '1').c_str());
  m_page.Refresh();
  EXPECT_FALSE(m_page.GetResultat().erreur);
  EXPECT_TRUE(m_page.GetMessage()->styleSheet().isEmpty());
  EMessageRecorder recorder;
  m_page.SetSelection(31, 31);
  m_page.GetKey(26612)->click();
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(std::string(Formule()), std::string(31, '1'));
}

// Typed or pasted into the edit, a formula longer than its field is
// refused whole with the message; the edit shows the formula kept.
TEST_F(FamFormulaPage, AFormulaTypedOrPastedBeyondThirtyOneCharactersIsRefused) {
  QLineEdit* edit = m_page.GetFormuleEdit();
  const std::string full = std::string(29, '1') + "+A";
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, full.c_str());
  EXPECT_EQ(std::string(Formule()), full);
  EMessageRecorder recorder;
  edit->end(false);
  QTest::keyClicks(edit, "2");
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString("La formule dépasse 31 caractères !"));
  EXPECT_EQ(std::string(Formule()), full);
  EXPECT_EQ(edit->text().toStdString(), full);

  QGuiApplication::clipboard()->setText(QStringLiteral("A*B*C+") + QString(30, QLatin1Char('9')));
  edit->selectAll();
  edit->paste();
  EXPECT_EQ(recorder.Messages().size(), 2u);
  EXPECT_EQ(std::string(Formule()), full);
  EXPECT_EQ(edit->text().toStdString(), full);
  // Within the field, a paste replaces the selection.
  QGuiApplication::clipboard()->setText(QStringLiteral("A*B+C"));
  edit->selectAll();
  edit->paste();
  EXPECT_EQ(recorder.Messages().size(), 2u);
  EXPECT_STREQ(Formule(), "A*B+C");
  EXPECT_EQ(m_page.GetMessage()->text(), "2.000");
}

}  // namespace
