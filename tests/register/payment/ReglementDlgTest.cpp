// The one-payment dialog on a test dossier with three payment modes: the
// summary lines shown or hidden, the amount tendered and the change, what
// the customer display gets, the title, the cheque handed back, the
// postal-code question on OK, and a bank card over the simulated serial
// terminal (refusal, uncertain failure, Escape during the call).
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "data/EAppServices.h"
#include "device/CDeviceFactory.h"
#include "device/serial/CCOMCreditAuthorizationTerminal.h"
#include "framework/qt/QtText.h"
#include "register/payment/CReglementDlg.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/till/TQLineDisplay.h"
#include "register/touch/CHoverButtonEx.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/device/SerialSimulator.h"
#include "tests/fixtures/QtWindows.h"

namespace ReglementDlgTest {

class ReglementDlg : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(dossier.IsReady());
    Mode("ESP", "Espèces", CReglementDlg::kEspeces);
    Mode("CBT", "Carte bancaire", CReglementDlg::kCarte);
    Mode("CHQT", "Chèque", CReglementDlg::kCheque);
    resume.brutHT = 35.25;
    resume.netHT = 35.25;
    resume.taxes = 7.05;
    resume.totalTTC = 42.30;
    resume.netTTC = 42.30;
    resume.netAPayer = 42.30;
    resume.codeClient = "DIV001";
    ctx.afficheur = [this](SReglementAfficheur& r, bool rendu) {
      affiche = r;
      formeRendu = rendu;
    };
  }
  static void Mode(const char* code, const char* libelle, uint8_t nature) {
    CModeRegl modes;
    modes.InitBuffer();
    uint8_t* m = static_cast<uint8_t*>(modes.GetBuffer());
    std::strncpy(reinterpret_cast<char*>(m + CModeRegl::kCode), code, CModeRegl::kTailleCode - 1);
    std::strncpy(reinterpret_cast<char*>(m + CModeRegl::kLibelle), libelle, CModeRegl::kTailleLibelle - 1);
    m[CModeRegl::kNature] = nature;
    ASSERT_GE(modes.Insert(), 0) << modes.IsError();
  }
  // A dialog for `mode` and `remis`, opened (not run).
  std::unique_ptr<CReglementDlg> Ouvrir(const char* mode, double remis, bool validation = false, long position = -1) {
    auto dlg = std::make_unique<CReglementDlg>(nullptr, position, validation);
    dlg->SetContexte(ctx);
    dlg->SetResume(resume);
    dlg->m_strDevise = "\x80";
    dlg->m_strClient = "Divers";
    dlg->m_dMontantRemis = remis;
    dlg->SetCodeModeRegl(mode);
    dlg->show();
    return dlg;
  }
  // Texts as the program writes them (Windows-1252, as its literals).
  static std::string Texte(CReglementDlg& dlg, int id) {
    return FromQString(qobject_cast<QLabel*>(dlg.GetControle(id))->text()).GetString();
  }
  static bool Visible(CReglementDlg& dlg, int id) { return dlg.GetControle(id)->isVisible(); }

  DocumentsDossier dossier;
  SResumeReglement resume;
  CReglementDlg::Contexte ctx;
  std::optional<SReglementAfficheur> affiche;
  bool formeRendu = false;
};

TEST_F(ReglementDlg, CashTenderedNothingOrMoreThanTheNet) {
  // Nothing given: the net is tendered, no change, the plain payment with 0.
  auto dlg = Ouvrir("ESP", 0);
  EXPECT_FALSE(Visible(*dlg, CReglementDlg::IDC_RECU));
  EXPECT_FALSE(Visible(*dlg, CReglementDlg::IDC_RENDU));
  EXPECT_FALSE(Visible(*dlg, 27329));
  EXPECT_DOUBLE_EQ(dlg->m_dMontantRemis, 42.30);
  EXPECT_DOUBLE_EQ(dlg->GetRendu(), 0);
  EXPECT_EQ(Texte(*dlg, CReglementDlg::IDC_NET_A_PAYER), std::string("42.30"));
  ASSERT_TRUE(affiche.has_value());
  EXPECT_FALSE(formeRendu);
  EXPECT_DOUBLE_EQ(affiche->GetMontant(), 0);
  EXPECT_DOUBLE_EQ(affiche->GetRendu(), 0);
  EXPECT_DOUBLE_EQ(affiche->GetTotal(), 42.30);
  EXPECT_EQ(affiche->GetCode(), "ESP");
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Espèces"));
  EXPECT_FALSE(dlg->GetThirdButton()->isVisible());  // no terminal for cash
  EXPECT_FALSE(Visible(*dlg, 26642));                // no credit notes

  // 50.004 for 42.30: rounded before it is compared and shown.
  affiche.reset();
  dlg = Ouvrir("ESP", 50.004);
  EXPECT_TRUE(Visible(*dlg, CReglementDlg::IDC_RECU));
  EXPECT_EQ(Texte(*dlg, CReglementDlg::IDC_RECU), std::string("50.00"));
  EXPECT_EQ(Texte(*dlg, CReglementDlg::IDC_RENDU), std::string("7.70"));
  EXPECT_EQ(Texte(*dlg, 26034), std::string("€"));
  // What is due in red, the change given back in blue.
  auto couleur = [&](int id) { return dlg->GetControle(id)->palette().color(QPalette::WindowText); };
  EXPECT_EQ(couleur(CReglementDlg::IDC_NET_A_PAYER), QColor(Qt::red));
  EXPECT_EQ(couleur(CReglementDlg::IDC_RENDU), QColor(Qt::blue));
  EXPECT_DOUBLE_EQ(dlg->GetRendu(), 7.70);
  ASSERT_TRUE(affiche.has_value());
  EXPECT_TRUE(formeRendu);
  EXPECT_DOUBLE_EQ(affiche->GetRendu(), 7.70);
  EXPECT_DOUBLE_EQ(affiche->GetMontant(), 50.00);

  // 42.304 is the net once rounded: no tendered line.
  dlg = Ouvrir("ESP", 42.304);
  EXPECT_FALSE(Visible(*dlg, CReglementDlg::IDC_RECU));
  EXPECT_DOUBLE_EQ(dlg->GetRendu(), 0);
}

TEST_F(ReglementDlg, TitleOfEachCaseAndTheUnknownMode) {
  EXPECT_EQ(Ouvrir("CBT", 0, true)->windowTitle(), QStringLiteral("Validation ticket"));
  EXPECT_EQ(Ouvrir("ESP", 0, true)->windowTitle(), QStringLiteral("Validation ticket"));
  auto inconnu = Ouvrir("ZZ", 10);
  EXPECT_EQ(inconnu->windowTitle(), QStringLiteral("ZZ"));
  EXPECT_FALSE(inconnu->IsModeExiste());
  EXPECT_TRUE(Visible(*inconnu, CReglementDlg::IDC_RECU));  // not a card: the tendered line shows
  EXPECT_TRUE(affiche->GetLibelle().IsEmpty());
  // "Ticket Echange" toggles the choice; OK confirms the payment.
  QWidget* echange = inconnu->GetControle(CReglementDlg::kIdTicketEchange);
  QTest::mouseClick(echange, Qt::LeftButton);
  EXPECT_EQ(inconnu->m_bTicketEchange, 1);
  QTest::mouseClick(echange, Qt::LeftButton);
  QTest::mouseClick(echange, Qt::LeftButton);
  EXPECT_EQ(inconnu->m_bTicketEchange, 1);
  QTest::mouseClick(inconnu->GetOkButton(), Qt::LeftButton);
  EXPECT_EQ(inconnu->result(), CReglementDlg::kIdOk);
}

TEST_F(ReglementDlg, ACashRefundByChequeNamesTheAmountMadePositive) {
  auto dlg = Ouvrir("CHQT", -20);
  EXPECT_EQ(Texte(*dlg, CReglementDlg::IDC_MESSAGE), std::string("Chèque de 20.00 € à remettre au client"));
  EXPECT_TRUE(Visible(*dlg, CReglementDlg::IDC_MESSAGE));

  // The earlier payment by position: its payer, document and date.
  CPiece pieces;
  DocumentsDossier::NouvellePiece(pieces, 24, "007", 42);
  const long position = DocumentsDossier::AjouterPaiement(pieces, 20, "Chèque", [](uint8_t* p) {
    std::strncpy(reinterpret_cast<char*>(p + CPaiement::kCodeTiers), "DUPONT", CPaiement::kTailleCodeTiers - 1);
    RecordPut<EDate>(p, CPaiement::kDatePaiement, EDate(2026, 3, 9));
  });
  ASSERT_GE(position, 0);
  dlg = Ouvrir("CHQT", -20, false, position);
  EXPECT_EQ(Texte(*dlg, CReglementDlg::IDC_MESSAGE),
            std::string("Restitution du chèque de 20.00 € utilisé par DUPONT en règlement du ticket  007 42 en date "
                           "du 09/03/2026"));
  EXPECT_EQ(dlg->GetPositionPaiement(), position);

  // Gone since: the plain message, and the position forgotten.
  CPaiement paiements;
  ASSERT_GE(paiements.RePos(position), 0);
  ASSERT_TRUE(paiements.DeleteOne());
  dlg = Ouvrir("CHQT", -20, false, position);
  EXPECT_EQ(Texte(*dlg, CReglementDlg::IDC_MESSAGE), std::string("Chèque de 20.00 € à remettre au client"));
  EXPECT_EQ(dlg->GetPositionPaiement(), -1);

  // A cheque tendered, not handed back: no message.
  dlg = Ouvrir("CHQT", 42.30);
  EXPECT_FALSE(Visible(*dlg, CReglementDlg::IDC_MESSAGE));
}

TEST_F(ReglementDlg, OkAsksTheSalesPostalCodeForTheDefaultCustomerOnly) {
  CRegisterSettings settings;
  ASSERT_TRUE(settings.Open(Chaine(dossier.Folder().c_str()), 7));
  {
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.Set(register_settings::kVentes, register_settings::kClientParDefaut, "DIV001"));
    ASSERT_TRUE(w.Set(register_settings::kVentes, register_settings::kCodePostalVente, "1"));
    ASSERT_TRUE(w.Commit());
  }
  ctx.settings = &settings;
  std::vector<Chaine> demandes;
  ctx.codePostal = [&](const Chaine& client) { demandes.push_back(client); };
  struct Cas {
    const char* client;
    bool connu;
    size_t demandes;
  } cas[] = {{"DIV001", true, 1}, {"DUPONT", true, 0}, {"DUPONT", false, 1}};
  for (const Cas& c : cas) {
    demandes.clear();
    resume.codeClient = c.client;
    resume.codePostalVente = c.connu;
    auto dlg = Ouvrir("ESP", 0);
    QTest::keyClick(dlg.get(), Qt::Key_Return);
    EXPECT_EQ(dlg->result(), CReglementDlg::kIdOk) << c.client;
    EXPECT_EQ(demandes.size(), c.demandes) << c.client << c.connu;
  }
}

class ReglementCarte : public ReglementDlg {
 protected:
  void SetUp() override {
    ReglementDlg::SetUp();
    ASSERT_FALSE(sim.Slave().empty());
    PrepareTerminal(bench, sim.Slave(), 2000);
    ctx.facturePossible = true;
    ctx.numCaisse = 7;
    ctx.terminal = [this]() -> CCreditAuthorizationTerminal* {
      if (!terminal) terminal.reset(OpenTerminal(bench, sim.Slave()));
      return terminal.get();
    };
  }
  // OK, Facturette, Réessayer, Annuler enabled.
  static std::string Boutons(CReglementDlg& dlg) {
    std::string s;
    for (int id : {1, int(CReglementDlg::kIdFacturette), 4, 2}) s += dlg.GetControle(id)->isEnabled() ? '1' : '0';
    return s;
  }
  // Runs the dialog; `apres` runs once the call returned.
  int Executer(CReglementDlg& dlg, const std::function<void()>& apres) {
    QObject::connect(dlg.GetTransaction(), &CTransactionTPE::fin, &dlg, [&dlg, apres] {
      if (apres) QTimer::singleShot(0, &dlg, apres);
    });
    return dlg.exec();
  }

  SerialBench bench;
  SerialSimulator sim;
  EMessageRecorder recorder;
  std::unique_ptr<CCOMCreditAuthorizationTerminal> terminal;
};

TEST_F(ReglementCarte, ARefusedCardKeepsOkAndFacturetteDisabled) {
  sim.Start(TerminalResponder({true, true, AnswerFrame(std::string("004") + std::string(22, 'x') + "\x03")}));
  auto dlg = Ouvrir("CBT", 0);
  ASSERT_NE(dlg->GetTransaction(), nullptr);
  EXPECT_FALSE(Visible(*dlg, CReglementDlg::IDC_RECU));
  std::string apres;
  EXPECT_EQ(Executer(*dlg,
                     [&] {
                       apres = Boutons(*dlg);
                       EXPECT_EQ(Texte(*dlg, CReglementDlg::IDC_MESSAGE), std::string("Transaction refusée"));
                       QTest::keyClick(dlg.get(), Qt::Key_Return);  // refused: nothing
                       QTest::mouseClick(dlg->GetControle(CReglementDlg::kIdFacturette), Qt::LeftButton);
                       EXPECT_TRUE(dlg->isVisible());
                       QTest::mouseClick(dlg->GetCancelButton(), Qt::LeftButton);
                     }),
            CReglementDlg::kIdCancel);
  EXPECT_EQ(apres, "0011");
  // The whole net went to the terminal, from register 7.
  EXPECT_NE(sim.Received().find("0700004230"), std::string::npos);
}

TEST_F(ReglementCarte, AnUncertainFailureMayBeConfirmedEvenAfterAnEscapeDuringTheCall) {
  bench.SetPortVariable(sim.Slave(), "TIMEOUT_PH2_ATTENTE_UTIL", "400");
  sim.Start(TerminalResponder({true, true, ""}));
  {
    auto dlg = Ouvrir("CBT", 0);
    std::string apres;
    EXPECT_EQ(Executer(*dlg,
                       [&] {
                         apres = Boutons(*dlg);
                         QTest::mouseClick(dlg->GetControle(CReglementDlg::kIdFacturette), Qt::LeftButton);
                       }),
              CReglementDlg::kIdFacturette);
    EXPECT_EQ(apres, "1111");
    EXPECT_EQ(dlg->GetTransaction()->GetResultat(), 11);
  }
  // Escape while the customer pays: the dialog stays until the terminal
  // returns, and since the card may have been debited (11) the cashier is
  // told to check the payment, and may still confirm or cancel it.
  auto dlg = Ouvrir("CBT", 0);
  bool visible = false;
  QTimer::singleShot(250, dlg.get(), [&] {
    ASSERT_TRUE(dlg->GetTransaction()->IsEnCours());
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    visible = dlg->isVisible();
  });
  std::string apres;
  EXPECT_EQ(Executer(*dlg,
                     [&] {
                       apres = Boutons(*dlg);
                       EXPECT_EQ(Texte(*dlg, CReglementDlg::IDC_MESSAGE),
                                 std::string("Erreur pendant la transaction: veuillez vérifier le paiement."));
                       QTest::mouseClick(dlg->GetCancelButton(), Qt::LeftButton);
                     }),
            CReglementDlg::kIdCancel);
  EXPECT_TRUE(visible);
  EXPECT_EQ(dlg->GetTransaction()->GetEtat(), CTransactionTPE::Etat::echecIncertain);
  EXPECT_EQ(apres, "1111");
}

}  // namespace ReglementDlgTest
