// The local-currency dialog and the VAT and parafiscal-tax sheet, offscreen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>
#include <string>

#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "business/company/CSocieteCompta.h"
#include "ui/controls/CTauxEuro.h"
#include "business/company/CTauxTPF.h"
#include "business/company/CTauxTVA.h"
#include "business/company/CTauxTVATPF.h"
#include "framework/qt/QtText.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/business/company/CurrencyFixtures.h"
#include "tests/business/company/OffscreenApp.h"
#include "tests/data/TralonDossier.h"
#include "tests/fixtures/ChildProcess.h"

namespace {

template <typename T>
T Lire(const EDataTable& table, int offset) {
  T value;
  std::memcpy(&value, static_cast<const char*>(table.GetBuffer()) + offset, sizeof value);
  return value;
}

template <typename W>
W* Ctl(QWidget* window, int id) {
  return window->findChild<W*>(QString("ctl%1").arg(id));
}

class Dialogues : public ::testing::Test {
 protected:
  void SetUp() override {
    OffscreenApp();
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_GE(m_societe.InitSociete(), 0);
    ASSERT_GE(m_compta.InitSocieteCompta(1), 0);
    m_dossier.App().SetSociete(&m_societe);
    m_dossier.Messages().Clear();
  }
  void TearDown() override { m_dossier.App().SetSociete(nullptr); }

  void Devise(const char* code, const char* name, double rate, int in = 0) {
    ASSERT_GE(AjouterDevise(code, name, in), 0);
    CHistDev hist;
    ASSERT_GE(hist.SetTaux(code, EDate(2024, 1, 1), rate), 0);
  }
  // The company record as stored.
  CSociete& Stocke() {
    EXPECT_GE(m_stocke.GetEqual(0, &CSociete::kNumero, 2), 0);
    return m_stocke;
  }
  const std::vector<ERecordedMessage>& Messages() { return m_dossier.Messages().Messages(); }

  CompanyDossier m_dossier;
  CSociete m_societe;
  CSocieteCompta m_compta;
  CSociete m_stocke;
};

TEST_F(Dialogues, LocalCurrencyChosenInAnEmptyDossierWithItsUnitRateOnce) {
  Devise("EUR", "Euro", 1);
  Devise("USD", "Dollar", 1.1);
  Devise("FRF", "Francs", 6.55957, 1);
  for (int round = 0; round < 2; ++round) {
    CTauxEuro dialog(&m_societe, nullptr);
    dialog.show();
    auto* combo = Ctl<QComboBox>(&dialog, CTauxEuro::kComboDevise);
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isEnabled());
    ASSERT_EQ(combo->count(), 2);  // no euro-zone currency
    EXPECT_EQ(FromQString(combo->currentText()), Chaine(round == 0 ? "Euro" : "Dollar"));
    combo->setCurrentIndex(combo->findText("Dollar"));
    Ctl<QPushButton>(&dialog, 1)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_STREQ(static_cast<const char*>(Stocke().GetBuffer()) + CSociete::kCodeDevise, "USD");
    EXPECT_EQ(NbTaux("USD"), 1);  // (USD, USD) at 1.0, once
  }
  EXPECT_FALSE(m_societe.IsInTransaction());
}

TEST_F(Dialogues, LocalCurrencyFixedOnceTheDossierHoldsData) {
  Devise("EUR", "Euro", 1);
  Devise("USD", "Dollar", 1.1);
  GDataTable articles(1116);
  articles.InitBuffer();
  std::strcpy(static_cast<char*>(articles.GetBuffer()), "ART1");
  ASSERT_GE(articles.Insert(), 0);
  CTauxEuro dialog(&m_societe, nullptr);
  dialog.show();
  auto* combo = Ctl<QComboBox>(&dialog, CTauxEuro::kComboDevise);
  EXPECT_FALSE(combo->isEnabled());
  combo->setCurrentIndex(combo->findText("Dollar"));
  Ctl<QPushButton>(&dialog, 1)->click();
  EXPECT_STREQ(static_cast<const char*>(Stocke().GetBuffer()) + CSociete::kCodeDevise, "EUR");
}

TEST_F(Dialogues, RateSheetRefusesAWrongAccountOfACodeInUse) {
  const struct {
    int code;          // VAT code shown
    int control;       // edit typed into
    const char* text;  // what the user types
    const char* context;  // "" when accepted
  } cases[] = {
      {2, CTauxTVA::ctlAchat, "4X56", "4X56 est incorrect : le numéro d'un compte doit commencer par deux chiffres "
                                      "((TVA 10.00 - N°2))."},
      {5, CTauxTVA::ctlAchat, "X", ""},  // rate 0: not checked
      {0, CTauxTVA::ctlDeeeAchat, "A1", "A1 est incorrect : le numéro d'un compte doit commencer par deux chiffres "
                                        "((DEEE HT - TVA 0.00 - Exo))."},
      {1, CTauxTVA::ctlIntracom, "4", "4 est incorrect : le numéro d'un compte doit commencer par deux chiffres "
                                      "((TVA 20.00 - N°1))."},
      {1, CTauxTVA::ctlIntracom, "44", ""},  // two digits are enough
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    m_dossier.Messages().Clear();
    CTauxTVATPF sheet(&m_societe, &m_compta, nullptr);
    sheet.show();
    CTauxTVA* page = sheet.GetPageTVA();
    Ctl<QRadioButton>(page, CTauxTVA::kCodes[c.code])->click();
    Ctl<QLineEdit>(page, c.control)->setText(c.text);
    Ctl<QPushButton>(&sheet, 1)->click();
    if (!*c.context) {
      EXPECT_TRUE(Messages().empty());
      EXPECT_EQ(sheet.result(), QDialog::Accepted);
      continue;
    }
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(std::string(Messages()[0].content), c.context);
    EXPECT_TRUE(sheet.isVisible());  // left open
    Ctl<QPushButton>(&sheet, 2)->click();
    EXPECT_NE(std::string(static_cast<const char*>(Stocke().GetBuffer()) + CSociete::kTableTVA +
                          CSociete::kTailleTaux * c.code + CSociete::kCompteAchatTaux),
              c.text);
  }
}

TEST_F(Dialogues, AmountPerKilogramStoredInHundredthsAndShownBack) {
  {
    CTauxTVATPF sheet(&m_societe, &m_compta, nullptr);
    sheet.show();
    CTauxTPF* page = sheet.GetPageTPF();
    Ctl<QRadioButton>(page, CTauxTPF::kCodes[2])->click();  // code 3
    Ctl<QRadioButton>(page, CTauxTPF::ctlRadioMontant)->click();
    EXPECT_FALSE(Ctl<QLineEdit>(page, CTauxTPF::ctlTaux)->isEnabled());
    Ctl<QLineEdit>(page, CTauxTPF::ctlMontant)->setText("0,35");
    Ctl<QPushButton>(&sheet, 1)->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
  }
  const int bloc = CSociete::kTableTPF + CSociete::kTailleTaux * 3;
  EXPECT_DOUBLE_EQ(Lire<double>(Stocke(), bloc + CSociete::kTaux), 35);
  EXPECT_EQ(Lire<uint8_t>(Stocke(), bloc + CSociete::kTauxParKg), 1);
  CTauxTVATPF again(&m_societe, &m_compta, nullptr);
  again.show();
  Ctl<QRadioButton>(again.GetPageTPF(), CTauxTPF::kCodes[2])->click();
  EXPECT_EQ(Ctl<QLineEdit>(again.GetPageTPF(), CTauxTPF::ctlMontant)->text(), "0.350");
  EXPECT_TRUE(Ctl<QRadioButton>(again.GetPageTPF(), CTauxTPF::ctlRadioMontant)->isChecked());
}

TEST_F(Dialogues, RatesSavedWithTheirAccountsAndCancelPutsAllBack) {
  const std::vector<uint8_t> before(static_cast<const uint8_t*>(m_societe.GetBuffer()),
                                    static_cast<const uint8_t*>(m_societe.GetBuffer()) + m_societe.GetSizeBuffer());
  const std::vector<uint8_t> comptaBefore(
      static_cast<const uint8_t*>(m_compta.GetBuffer()),
      static_cast<const uint8_t*>(m_compta.GetBuffer()) + m_compta.GetSizeBuffer());
  {
    CTauxTVATPF sheet(&m_societe, &m_compta, nullptr);
    sheet.show();
    CTauxTVA* page = sheet.GetPageTVA();
    for (int code : {1, 4, 7}) {
      Ctl<QRadioButton>(page, CTauxTVA::kCodes[code])->click();
      Ctl<QLineEdit>(page, CTauxTVA::ctlTaux)->setText("12,5");
      Ctl<QLineEdit>(page, CTauxTVA::ctlIntracom)->setText("445200");
    }
    Ctl<QRadioButton>(sheet.GetPageTPF(), CTauxTPF::ctlRadioMontant)->click();
    Ctl<QPushButton>(&sheet, 2)->click();
  }
  EXPECT_EQ(std::memcmp(m_societe.GetBuffer(), before.data(), before.size()), 0);
  EXPECT_EQ(std::memcmp(m_compta.GetBuffer(), comptaBefore.data(), comptaBefore.size()), 0);

  CTauxTVATPF sheet(&m_societe, &m_compta, nullptr);
  sheet.show();
  CTauxTVA* page = sheet.GetPageTVA();
  Ctl<QRadioButton>(page, CTauxTVA::kCodes[4])->click();
  Ctl<QLineEdit>(page, CTauxTVA::ctlTaux)->setText("2,1");
  Ctl<QRadioButton>(page, CTauxTVA::ctlEncaissements)->click();
  Ctl<QLineEdit>(page, CTauxTVA::ctlVente)->setText("445712");
  Ctl<QLineEdit>(page, CTauxTVA::ctlIntracom)->setText("445204");
  Ctl<QPushButton>(&sheet, 1)->click();
  ASSERT_EQ(sheet.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(CSociete::GetTaux(Stocke().GetBuffer(), 0, 4), 2.1);
  EXPECT_STREQ(static_cast<const char*>(Stocke().GetBuffer()) + CSociete::kTableTVA + CSociete::kTailleTaux * 4 +
                   CSociete::kCompteVenteTaux2,
               "445712");
  CSocieteCompta compta;
  ASSERT_GE(compta.GetFirst(0), 0);
  EXPECT_EQ(compta.GetCompteTVAIntracom(4), Chaine("445204"));
  EXPECT_FALSE(m_societe.IsInTransaction());
}

TEST_F(Dialogues, NothingWrittenWhileAnotherWorkstationUsesTheDossier) {
  Pipe opened, release;
  const pid_t pid = fork();
  if (pid == 0) {
    {
      TralonDossier other(m_dossier.Folder(), false);
      opened.Send(other.IsOpen() ? 'o' : 'x');
      release.Receive();
    }
    _exit(0);
  }
  ASSERT_EQ(opened.Receive(), 'o');
  CTauxTVATPF sheet(&m_societe, &m_compta, nullptr);
  sheet.show();
  Ctl<QRadioButton>(sheet.GetPageTVA(), CTauxTVA::kCodes[1])->click();
  Ctl<QLineEdit>(sheet.GetPageTVA(), CTauxTVA::ctlTaux)->setText("21");
  Ctl<QPushButton>(&sheet, 1)->click();
  release.Send('r');
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(std::string(Messages()[0].content),
            "Pour modifier le paramétrage des TVA/TPF, vérifiez que personne ne travaille sur le dossier !");
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_DOUBLE_EQ(CSociete::GetTaux(Stocke().GetBuffer(), 0, 1), 20.0);
  EXPECT_FALSE(m_societe.IsInTransaction());
  Ctl<QPushButton>(&sheet, 2)->click();
  EXPECT_DOUBLE_EQ(CSociete::GetTaux(m_societe.GetBuffer(), 0, 1), 20.0);
}

}  // namespace
