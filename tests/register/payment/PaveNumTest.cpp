// The numeric pad: its number rules on the keyed text (the decimal mark,
// the sign, decimals, rounding to the amount decimals, the pending
// operation) and the pad's keys over a screen that records what it is
// asked (line keys, locked lines, double clicks, the key layout).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <memory>
#include <vector>

#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "register/payment/CPaveNum.h"
#include "register/payment/CPaveNumModele.h"
#include "register/touch/CHoverButtonEx.h"
#include "tests/fixtures/QtWindows.h"

namespace PaveNumTest {

// Keys of the model: digits, ',' the pad's decimal mark, '~' its "+/-",
// 'E' "Eff"; any other character comes from the keyboard.
void Taper(CPaveNumModele& m, const char* touches) {
  for (const char* t = touches; *t; ++t) {
    if (*t >= '0' && *t <= '9') m.Chiffre(*t - '0');
    else if (*t == ',') m.Virgule();
    else if (*t == '~') m.ChangerSigne();
    else if (*t == 'E') m.Effacer();
    else m.AjouterCaractere(*t == ';' ? ',' : *t);  // ';': a keyboard ","
  }
}

TEST(PaveNumModele, TheKeyedTextItsValueAndItsDecimals) {
  struct Cas {
    const char* touches;
    const char* texte;
    const char* affichage;
    double valeur;
    int decimales;
  } cas[] = {
      {"", "", "0", 0, 0},
      {",", ".", ".", 0, 0},
      {",5", ".5", ".5", 0.5, 1},
      {",,", ".", ".", 0, 0},              // a single mark
      {"~,", "-.", "-.", 0, 0},
      {"12,3,4", "12.34", "12.34", 12.34, 2},
      {"2;50", "2,50", "2,50", 2.5, 2},    // from the keyboard
      {"2;5,0", "2,50", "2,50", 2.5, 2},   // "," after a keyboard "," does nothing
      {"3", "3", "3", 3, 0},
      {"~", "-", "-", 0, 0},               // a lone sign is a number, worth 0
      {"~~", "", "", 0, 0},                // empty again, shown empty, not "0"
      {"12~", "-12", "-12", -12, 0},
      {"-12~", "12", "12", 12, 0},
      {"-.-", "-.-", "-.-", 0, -1},        // no number: 0, no decimals
      {"-.-~,", "-.-", "-.-", 0, -1},      // and "," and "+/-" do nothing
      {"ab", "ab", "ab", 0, -1},
      {"45E", "", "0", 0, 0},
      {"0000000000000000000001", "0000000000000000000001", "0000000000000000000001", 1, 0},  // no limit
  };
  for (const Cas& c : cas) {
    CPaveNumModele m;
    Taper(m, c.touches);
    EXPECT_EQ(m.GetTexte(), c.texte) << c.touches;
    EXPECT_EQ(m.GetAffichage(), c.affichage) << c.touches;
    EXPECT_DOUBLE_EQ(m.GetValeur(), c.valeur) << c.touches;
    EXPECT_EQ(m.GetNbDecimales(), c.decimales) << c.touches;
  }
}

TEST(PaveNumModele, SetValueRoundingAndThePendingOperation) {
  CPaveNumModele m;
  m.SetValeur(12.5);
  EXPECT_EQ(m.GetTexte(), "12.5");
  m.SetValeur(-3);
  EXPECT_EQ(m.GetTexte(), "-3");

  struct Cas {
    const char* texte;
    int decimales;
    const char* arrondi;
  } arrondis[] = {{"12.345", 2, "12.35"}, {"2.675", 2, "2.68"}, {"-1.005", 2, "-1.01"}, {"7", 2, "7"},
                  {"0.5", 0, "1"},        {"", 2, "0"},         {"-", 2, "0"}};
  for (const Cas& c : arrondis) {
    CPaveNumModele a;
    for (const char* t = c.texte; *t; ++t) a.AjouterCaractere(*t);
    EXPECT_TRUE(a.Arrondir(c.decimales)) << c.texte;
    EXPECT_EQ(a.GetTexte(), c.arrondi) << c.texte;
  }
  CPaveNumModele lettres;
  lettres.AjouterCaractere('x');
  EXPECT_FALSE(lettres.Arrondir(2));
  EXPECT_EQ(lettres.GetTexte(), "x");

  // Memorised with its operation; forgotten together.
  CPaveNumModele p;
  EXPECT_FALSE(p.HasOperationEnAttente());
  Taper(p, "4,5");
  p.SetOperationEnAttente(CPaveNumModele::kQuantite);
  p.MemoriserValeur();
  p.Effacer();
  EXPECT_TRUE(p.HasOperationEnAttente());
  p.RestaurerValeur();
  EXPECT_EQ(p.GetTexte(), "4.5");
  p.AnnulerOperationEnAttente();
  EXPECT_EQ(p.GetOperationEnAttente(), CPaveNumModele::kAucune);
  EXPECT_DOUBLE_EQ(p.GetValeurMemorisee(), 0);
  for (int code : {-1, 28, 33}) {
    p.SetOperationEnAttente(code);
    EXPECT_FALSE(p.HasOperationEnAttente()) << code;
  }
}

// The screen as the pad sees it.
struct Hote : IHotePaveNum {
  int majBoutons = 0;
  bool verrou = false;
  struct Appel {
    int operation;
    double valeur;
    int decimales;
  };
  std::vector<Appel> appels;
  void MAJBoutonsPave() override { ++majBoutons; }
  bool IsLignesVerrouillees() override { return verrou; }
  void AppliquerAuxLignes(int operation, double valeur, int decimales) override {
    appels.push_back({operation, valeur, decimales});
  }
  void ClicDroitPave(const QPoint&) override {}
};

class PaveNum : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    pave = std::make_unique<CPaveNum>(&hote);
  }
  void Cliquer(int id) { QTest::mouseClick(pave->GetTouche(id), Qt::LeftButton); }
  Hote hote;
  std::unique_ptr<CPaveNum> pave;
};

TEST_F(PaveNum, KeysOnlyRefreshTheFunctionKeysWhenTheNumberChangesByDigitOrClear) {
  pave->resize(400, 500);
  pave->show();
  EXPECT_EQ(pave->GetAffichage(), QStringLiteral("0"));
  const int avant = hote.majBoutons;
  Cliquer(CPaveNum::IDC_CHIFFRE0 + 1);
  Cliquer(CPaveNum::IDC_VIRGULE);
  Cliquer(CPaveNum::IDC_VIRGULE);
  Cliquer(CPaveNum::IDC_CHIFFRE0 + 5);
  Cliquer(CPaveNum::IDC_SIGNE);
  EXPECT_EQ(pave->GetAffichage(), QStringLiteral("-1.5"));
  EXPECT_EQ(hote.majBoutons - avant, 2);  // the two digits
  // Two quick taps: a click and a double click, the digit twice.
  // As the window system gives them: press, release, double click, release.
  CHoverButtonEx* sept = pave->GetTouche(CPaveNum::IDC_CHIFFRE0 + 7);
  const QPointF centre = QRectF(sept->rect()).center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    QMouseEvent evenement(type, centre, sept->mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sept, &evenement);
  }
  EXPECT_EQ(pave->GetTexte(), "-1.577");
  Cliquer(CPaveNum::IDC_EFFACER);
  EXPECT_EQ(pave->GetAffichage(), QStringLiteral("0"));
  EXPECT_EQ(hote.majBoutons - avant, 5);
  EXPECT_TRUE(hote.appels.empty());
}

TEST_F(PaveNum, LineKeysApplyTheNumberThenClearUnlessTheLinesAreLocked) {
  struct Cas {
    int touche;
    int operation;
  } cas[] = {{CPaveNum::IDC_QUANTITE, CPaveNum::kOpQuantite},
             {CPaveNum::IDC_NOMBRE, CPaveNum::kOpNombre},
             {CPaveNum::IDC_PRIX, CPaveNum::kOpPrixUnitaire},
             {CPaveNum::IDC_REMISE_TAUX, CPaveNum::kOpTauxRemise},
             {CPaveNum::IDC_REMISE_MONTANT, CPaveNum::kOpMontantRemise}};
  pave->show();
  for (const Cas& c : cas) {
    hote.appels.clear();
    hote.verrou = true;
    for (char ch : {'2', ',', '5', '0'}) pave->AjouterCaractere(ch);
    Cliquer(c.touche);
    EXPECT_TRUE(hote.appels.empty()) << c.touche;
    EXPECT_EQ(pave->GetAffichage(), QStringLiteral("2,50")) << c.touche;  // stays on the display
    hote.verrou = false;
    Cliquer(c.touche);
    ASSERT_EQ(hote.appels.size(), 1u) << c.touche;
    EXPECT_EQ(hote.appels[0].operation, c.operation);
    EXPECT_DOUBLE_EQ(hote.appels[0].valeur, 2.5);
    EXPECT_EQ(hote.appels[0].decimales, 2);
    EXPECT_EQ(pave->GetAffichage(), QStringLiteral("0"));
    pave->Effacer();
  }
}

TEST_F(PaveNum, PendingOperationAndRoundingToTheAmountDecimals) {
  // Nothing pending: the display stays as it is.
  pave->AjouterCaractere('8');
  pave->AppliquerOperationEnAttente(true);
  EXPECT_EQ(pave->GetAffichage(), QStringLiteral("8"));
  EXPECT_TRUE(hote.appels.empty());

  // The shortcut's order: operation, memorise, clear; applied to the next
  // article with the memorised number, kept armed unless asked.
  pave->SetOperationEnAttente(CPaveNumModele::kMontantRemise);
  pave->MemoriserValeur();
  pave->Effacer();
  pave->AppliquerOperationEnAttente(false);
  pave->AppliquerOperationEnAttente(true);
  ASSERT_EQ(hote.appels.size(), 2u);
  EXPECT_EQ(hote.appels[1].operation, CPaveNum::kOpMontantRemise);
  EXPECT_DOUBLE_EQ(hote.appels[1].valeur, 8);
  EXPECT_EQ(pave->GetModele().GetOperationEnAttente(), CPaveNumModele::kAucune);
  pave->AppliquerOperationEnAttente(true);
  EXPECT_EQ(hote.appels.size(), 2u);

  EAppServices::Decimals decimales = EAppServices::CurrentDecimals();
  ASSERT_EQ(decimales.amounts, 2);
  for (char ch : {'1', '2', '.', '3', '4', '5'}) pave->AjouterCaractere(ch);
  const int avant = hote.majBoutons;
  pave->ArrondirValeur();
  EXPECT_EQ(pave->GetTexte(), "12.35");
  EXPECT_EQ(pave->GetAffichage(), QStringLiteral("12.35"));
  EXPECT_EQ(hote.majBoutons, avant);
}

TEST_F(PaveNum, TheLayoutOfTheKeys) {
  pave->resize(403, 507);
  pave->show();
  const int t = 507 / 10, c = 403 / 4, r = (507 - t) / 4, s = (507 - t) / 6;
  EXPECT_EQ(pave->GetAfficheur()->geometry(), QRect(0, 0, 403, t));
  struct Cas {
    int id, x, y, w, h;
  } cas[] = {{CPaveNum::IDC_CHIFFRE0 + 7, 2, t + 2, c - 4, r - 4},
             {CPaveNum::IDC_CHIFFRE0 + 9, 2 * c + 2, t + 2, c - 4, r - 4},
             {CPaveNum::IDC_CHIFFRE0 + 1, 2, t + 2 * r + 2, c - 4, r - 4},
             {CPaveNum::IDC_SIGNE, 2, t + 3 * r + 2, c - 4, r - 4},
             {CPaveNum::IDC_CHIFFRE0, c + 2, t + 3 * r + 2, c - 4, r - 4},
             {CPaveNum::IDC_VIRGULE, 2 * c + 2, t + 3 * r + 2, c - 4, r - 4},
             {CPaveNum::IDC_QUANTITE, 3 * c + 2, t + 2, c - 4, s - 4},
             {CPaveNum::IDC_EFFACER, 3 * c + 2, t + 2 + 5 * s, c - 4, s - 4}};
  for (const Cas& k : cas) EXPECT_EQ(pave->GetTouche(k.id)->geometry(), QRect(k.x, k.y, k.w, k.h)) << k.id;
}

// On a narrow pad the function keys' captions come down in size until
// each holds on one line of its key; on a wide one they keep the size the
// display gives them.
TEST_F(PaveNum, TheFunctionKeysCaptionsHoldOnOneLine) {
  const QSize tailles[] = {{326, 384}, {240, 600}, {403, 507}};
  for (const QSize& taille : tailles) {
    pave->resize(taille);
    pave->show();
    for (int id : {int(CPaveNum::IDC_QUANTITE), int(CPaveNum::IDC_PRIX), int(CPaveNum::IDC_REMISE_TAUX),
                   int(CPaveNum::IDC_REMISE_MONTANT), int(CPaveNum::IDC_EFFACER)}) {
      CHoverButtonEx* touche = pave->GetTouche(id);
      touche->grab();
      EXPECT_EQ(touche->DrawnCaption(), touche->text()) << taille.width() << "x" << taille.height();
    }
  }
  // Wide enough, the height follows the display's.
  pave->resize(800, 700);
  const int h = pave->GetAfficheur()->height();
  EXPECT_EQ(pave->GetTouche(CPaveNum::IDC_EFFACER)->GetFont().height, -((h / 2) * pave->logicalDpiY() / 86));
}

}  // namespace PaveNumTest
