// The payment dialog's screen, offscreen: keying an amount on its keys and
// the keyboard, the pages of payment modes, the totals area, the rights of
// its keys and function keys, a ticket paid with its buttons alone, and the
// voucher offer's three answers.
#include <stdlib.h>

#include <QKeyEvent>
#include <filesystem>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include "business/company/CRaccourcis.h"
#include "business/parties/CBonAchats.h"
#include "framework/palvik/ERegKey.h"
#include "framework/qt/QtText.h"
#include "framework/palvik/ERegValue.h"
#include "framework/wistral/EWistral.h"
#include "register/payment/CBonDachatDlg.h"
#include "register/payment/CReglementsDlg.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/settings/ScreenSettingsStore.h"
#include "tests/device/FakeDevices.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/register/payment/model/PaymentFixture.h"

namespace reglements_dlg_test {

namespace {

class EcranReglementsTest : public PaymentTest {
 protected:
  // A settings store of the test's own: the look it writes reaches no
  // other test running beside it.
  void SetUp() override {
    char dossierReglages[] = "/tmp/payment-screen-XXXXXX";
    ASSERT_NE(mkdtemp(dossierReglages), nullptr);
    reglages = dossierReglages;
    racine = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", reglages.c_str());
    PaymentTest::SetUp();
  }
  void TearDown() override {
    dialogue.reset();
    PaymentTest::TearDown();
    racine.reset();
    std::filesystem::remove_all(reglages);
  }
  std::string reglages;
  std::unique_ptr<ScopedEnv> racine;
  // The payment terminal the dialog takes; none unless a test gives one.
  std::function<CCreditAuthorizationTerminal*()> terminal = [] { return nullptr; };
  CReglementsDlg& Ouvrir(CReglementsDlg::CodePostal codePostal = {}) {
    CReglementsDlg::Contexte contexte;
    contexte.codePostal = std::move(codePostal);
    contexte.settings = &settings;
    contexte.hote = &hote;
    contexte.terminal = terminal;
    contexte.scanner = [this] { return scanneur; };
    dialogue = std::make_unique<CReglementsDlg>(ticket->GetPiece(), contexte);
    dialogue->GetModele().m_strDevise = "EUR";
    if (avantOuverture) avantOuverture(dialogue->GetModele());
    dialogue->open();
    QCoreApplication::processEvents();
    return *dialogue;
  }
  void Cliquer(int id) {
    CHoverButtonEx* bouton = dialogue->Bouton(id);
    ASSERT_NE(bouton, nullptr) << id;
    ASSERT_TRUE(bouton->isVisible() && bouton->isEnabled()) << id;
    QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->rect().center());
  }
  // Keys as the cashier touches them: digits, ".", "E" for "Eff", "R" for
  // "Reste".
  void Toucher(const char* touches) {
    for (const char* t = touches; *t; ++t) {
      if (*t >= '0' && *t <= '9') Cliquer(CReglementsDlg::IDC_CHIFFRE_0 + (*t - '0'));
      if (*t == '.') Cliquer(CReglementsDlg::IDC_VIRGULE);
      if (*t == 'E') Cliquer(CReglementsDlg::IDC_EFFACER);
      if (*t == 'R') Cliquer(CReglementsDlg::IDC_RESTE);
    }
  }
  bool Touche(int key, Qt::KeyboardModifiers modificateurs = Qt::NoModifier, const QString& texte = QString()) {
    QKeyEvent event(QEvent::KeyPress, key, modificateurs, texte);
    return dialogue->TraiterTouche(&event);
  }
  int BoutonMode(const char* texte) {
    for (int i = 0; i < CReglementsDlg::kModesParPage; ++i) {
      CHoverButtonEx* b = dialogue->Bouton(CReglementsDlg::IDC_MODE_1 + i);
      if (b->isVisible() && b->text() == ToQString(Chaine(texte))) return CReglementsDlg::IDC_MODE_1 + i;
    }
    return 0;
  }
  QStringList ModesAffiches() {
    QStringList textes;
    for (int i = 0; i < CReglementsDlg::kModesParPage; ++i) {
      CHoverButtonEx* b = dialogue->Bouton(CReglementsDlg::IDC_MODE_1 + i);
      if (b->isVisible()) textes << b->text();
    }
    return textes;
  }
  bool Visible(int id) { return dialogue->GetControle(id) && dialogue->GetControle(id)->isVisible(); }
  void AjouterChequeCadeau(int32_t numero) {
    CBonAchats bons;
    bons.InitBuffer();
    auto* r = R::Record(bons);
    r[CBonAchats::kTypeBon] = CBonAchats::kChequeCadeau;
    RecordPut(r, CBonAchats::kNumBon, numero);
    RecordPut<int32_t>(r, CBonAchats::kEtatBon, CBonAchats::kVendu);
    EDate jour;
    jour.Today();
    RecordPut(r, CBonAchats::kDateEmission, jour);
    RecordPut<uint16_t>(r, CBonAchats::kDureeValidite, 12);
    RecordPut(r, CBonAchats::kMontant, 3.0);
    ASSERT_GE(bons.Insert(), 0);
  }
  int32_t EtatCheque(int32_t numero) {
    CBonAchats bons;
    uint8_t cle[CBonAchats::kTailleCle] = {CBonAchats::kChequeCadeau};
    RecordPut(cle, CBonAchats::kNumBon, numero);
    if (bons.GetEqual(0, cle, sizeof cle) < 0) return -1;
    return RecordGet<int32_t>(R::Record(bons), CBonAchats::kEtatBon);
  }

  CScanner* scanneur = nullptr;
  std::function<void(CReglementsModele&)> avantOuverture;
  std::unique_ptr<CReglementsDlg> dialogue;
};

}  // namespace

TEST_F(EcranReglementsTest, AmountsAreKeyedDigitByDigit) {
  Ouvrir();
  const struct {
    const char* touches;
    const char* affiche;
    double saisie;
  } cas[] = {
      {"1", "1", 1},        {"12", "12", 12},         {"12.", "12.0", 12},   {"12.5", "12.5", 12.5},
      {"1..", "1.0", 1},    {"1..5", "1.5", 1.5},     {"..", "0.0", 0},      {"0.07", "0.07", 0.07},
      {"3.456", "3.456", 3.46},                       {"45E", "0", 0},       {"45E7", "7", 7},
      {"1.5E.2", "0.2", 0.2}, {"R", "10.00", 10},     {"1R", "10.00", 10},
  };
  for (const auto& c : cas) {
    dialogue->OnEffacer();
    Toucher(c.touches);
    EXPECT_EQ(dialogue->GetAffichageSaisie().toStdString(), c.affiche) << c.touches;
    EXPECT_DOUBLE_EQ(dialogue->GetModele().GetSaisie(), c.saisie) << c.touches;
  }
  // The keyboard keys the same, "," as the decimal mark.
  dialogue->OnEffacer();
  for (const char* t : {"4", ",", "2", "."}) EXPECT_TRUE(Touche(0, Qt::NoModifier, QString::fromLatin1(t))) << t;
  EXPECT_EQ(dialogue->GetAffichageSaisie().toStdString(), "4.2");
  EXPECT_TRUE(Touche(Qt::Key_Backspace));
  EXPECT_EQ(dialogue->GetAffichageSaisie().toStdString(), "0");
  // A keyed amount has a bounded length.
  for (int i = 0; i < 40; ++i) dialogue->OnChiffre(9);
  EXPECT_LE(dialogue->GetAffichageSaisie().size(), CReglementsDlg::kMaxSaisie);
}

// Enter: a whole number is looked up as a voucher, anything else validates.
TEST_F(EcranReglementsTest, EnterLooksUpNumbersAndValidatesAmounts) {
  AjouterChequeCadeau(12);
  Ouvrir();
  Toucher("12");
  EXPECT_TRUE(Touche(Qt::Key_Return));
  ASSERT_EQ(dialogue->GetModele().GetReglements().size(), 1u);
  EXPECT_EQ(dialogue->GetModele().GetReglements()[0].m_nNumero, 12);
  EXPECT_EQ(dialogue->GetListe()->topLevelItemCount(), 1);
  EXPECT_EQ(dialogue->GetAffichageSaisie().toStdString(), "0");
  EXPECT_EQ(EtatCheque(12), CBonAchats::kReglementEnCours);
  EXPECT_TRUE(dialogue->isVisible());
  Toucher("7");
  Cliquer(BoutonMode("Espèces"));
  EXPECT_DOUBLE_EQ(dialogue->GetModele().GetResteAPayer(), 0);
  // 12.5 keyed: validation, no voucher looked up.
  Toucher("12.5");
  EXPECT_TRUE(Touche(Qt::Key_Enter));
  EXPECT_EQ(dialogue->GetModele().GetReglements().size(), 2u);
  EXPECT_FALSE(dialogue->isVisible());
  EXPECT_EQ(dialogue->result(), CReglementsModele::kValide);
  EXPECT_EQ(EtatCheque(12), CBonAchats::kReglementEnCours);
}

// Cancelling gives the vouchers of the list back and ends with 2.
TEST_F(EcranReglementsTest, CancellingReleasesTheVouchers) {
  AjouterChequeCadeau(3);
  AjouterChequeCadeau(4);
  Ouvrir();
  for (const char* n : {"3", "4"}) {
    Toucher(n);
    Touche(Qt::Key_Return);
  }
  ASSERT_EQ(dialogue->GetModele().GetReglements().size(), 2u);
  Cliquer(2);
  EXPECT_EQ(dialogue->result(), CReglementsModele::kAnnule);
  EXPECT_EQ(EtatCheque(3), CBonAchats::kVendu);
  EXPECT_EQ(EtatCheque(4), CBonAchats::kVendu);
}

// A whole ticket paid with the dialog's buttons alone: part in cash, the
// rest by card, then "Valider".
TEST_F(EcranReglementsTest, ATicketPaidWithTheButtons) {
  Ouvrir();
  Toucher("4");
  Cliquer(BoutonMode("Espèces"));
  EXPECT_DOUBLE_EQ(dialogue->GetModele().GetResteAPayer(), 6);
  EXPECT_EQ(dialogue->findChild<QLabel*>(QStringLiteral("ctl26648"))->text().toStdString(), "6.00");
  Toucher("R");
  Cliquer(BoutonMode("Carte bancaire"));
  EXPECT_DOUBLE_EQ(dialogue->GetModele().GetResteAPayer(), 0);
  // Without a terminal the card is taken as keyed.
  EXPECT_TRUE(hote.cartes.empty());
  ASSERT_EQ(dialogue->GetListe()->topLevelItemCount(), 2);
  EXPECT_EQ(dialogue->GetListe()->topLevelItem(1)->text(3).toStdString(), "6.00");
  // The selected payment removed with its key, then paid again.
  dialogue->GetListe()->clearSelection();
  dialogue->GetListe()->topLevelItem(1)->setSelected(true);
  Cliquer(CReglementsDlg::IDC_SUPPRIMER);
  EXPECT_EQ(dialogue->GetModele().GetReglements().size(), 1u);
  Toucher("R");
  Cliquer(BoutonMode("Chèque"));
  Cliquer(1);
  EXPECT_FALSE(dialogue->isVisible());
  EXPECT_EQ(dialogue->result(), CReglementsModele::kValide);
  EXPECT_EQ(hote.codesPostaux, 0);  // the dialog asks it itself
}

// The cashier cancels while the terminal works, too late: the terminal
// accepted the card, and the payment is taken as the terminal took it.
TEST_F(EcranReglementsTest, ACardTheTerminalAcceptedDespiteACancelIsPaid) {
  class TerminalAnnuleTropTard : public FakeTerminal {
   public:
    using FakeTerminal::FakeTerminal;
    int32_t AuthorizeSales(double, uint16_t, QWidget*, bool* cancel) override {
      // Escape on the wait dialog while the customer's card is read.
      if (QWidget* attente = QApplication::activeModalWidget()) QTest::keyClick(attente, Qt::Key_Escape);
      annule = cancel && *cancel;
      m_resultState = kResultAccepted;
      return kResultAccepted;
    }
    bool annule = false;
  };
  TerminalAnnuleTropTard tpe("TPE", 0);
  terminal = [&tpe] { return &tpe; };
  Ouvrir();
  Toucher("4");
  Cliquer(BoutonMode("Carte bancaire"));
  EXPECT_TRUE(tpe.annule);
  const auto& reglements = dialogue->GetModele().GetReglements();
  ASSERT_EQ(reglements.size(), 1u);
  EXPECT_EQ(std::string(reglements[0].m_strCode.GetString()), "CB");
  EXPECT_DOUBLE_EQ(dialogue->GetModele().GetResteAPayer(), 6);
}

// The sale's postal code is asked at the validation when the register
// wants it, for the default customer or a sale that has none yet.
TEST_F(EcranReglementsTest, ValidationAsksTheSalePostalCode) {
  const struct {
    bool reglage;
    const char* client;
    uint8_t reponse;
    bool demande;
  } cas[] = {{true, "DIV001", 1, true}, {true, "C2", 0, true}, {true, "C2", 1, false}, {false, "DIV001", 0, false}};
  for (const auto& c : cas) {
    {
      CRegisterSettings::Writer w(settings);
      ASSERT_TRUE(w.Set(register_settings::kVentes, register_settings::kCodePostalVente, c.reglage ? "1" : "0"));
      ASSERT_TRUE(w.Commit());
    }
    RecordPutText(Entete(), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, c.client);
    Entete()[dict::Piece::ReponseCP.offset] = c.reponse;
    std::vector<std::string> demandes;
    Ouvrir([&](QWidget* parent, const Chaine& client) {
      EXPECT_EQ(parent, dialogue.get());
      demandes.emplace_back(client.GetString());
    });
    Toucher("R");
    Cliquer(BoutonMode("Chèque"));
    Cliquer(1);
    EXPECT_EQ(dialogue->result(), CReglementsModele::kValide) << c.client;
    EXPECT_EQ(demandes, c.demande ? std::vector<std::string>{c.client} : std::vector<std::string>{}) << c.client;
    dialogue.reset();
  }
}

TEST_F(EcranReglementsTest, PaymentModesComeFourByPage) {
  // Four modes: one page, no page key.
  {
    CModeRegl modes;
    if (modes.GetEqual(0, "ES\0\0\0\0\0", CModeRegl::kTailleCode) >= 0) { ASSERT_TRUE(modes.DeleteOne()); }
  }
  Ouvrir();
  EXPECT_EQ(ModesAffiches(), QStringList({"Carte bancaire", ToQString(Chaine("Chèque")), ToQString(Chaine("Espèces")), "Titre restaurant"}));
  EXPECT_FALSE(Visible(CReglementsDlg::IDC_PAGE_PRECEDENTE));
  EXPECT_FALSE(Visible(CReglementsDlg::IDC_PAGE_SUIVANTE));
  dialogue.reset();
  // Five: ">>" alone, then the fifth alone with "<<" alone, and back.
  AjouterMode("VIR", "", CModeRegl::natCheque);
  Ouvrir();
  EXPECT_EQ(ModesAffiches().size(), 4);
  EXPECT_FALSE(Visible(CReglementsDlg::IDC_PAGE_PRECEDENTE));
  EXPECT_TRUE(Visible(CReglementsDlg::IDC_PAGE_SUIVANTE));
  Cliquer(CReglementsDlg::IDC_PAGE_SUIVANTE);
  // A mode without label shows its code.
  EXPECT_EQ(ModesAffiches(), QStringList({"VIR"}));
  EXPECT_TRUE(Visible(CReglementsDlg::IDC_PAGE_PRECEDENTE));
  EXPECT_FALSE(Visible(CReglementsDlg::IDC_PAGE_SUIVANTE));
  Cliquer(CReglementsDlg::IDC_PAGE_PRECEDENTE);
  EXPECT_EQ(ModesAffiches().size(), 4);
  EXPECT_EQ(dialogue->GetEtatPages(), 1);
  dialogue.reset();
  // "Afficher Code": every button shows its code.
  ASSERT_TRUE(screen_store::PaneKey("Boîtes de dialogue")["Afficher Code"].Set(1u));
  Ouvrir();
  EXPECT_EQ(ModesAffiches(), QStringList({"CB", "CHQ", "ESP", "TR"}));
  EXPECT_EQ(dialogue->Bouton(CReglementsDlg::IDC_MODE_1)->toolTip().toStdString(), "Carte bancaire");
}

TEST_F(EcranReglementsTest, TotalsShowWhatTheTicketHas) {
  RecordPut<double>(Entete(), dict::Piece::TotalTaxes.offset, 1.67);
  Ouvrir();
  EXPECT_TRUE(Visible(CReglementsDlg::IDC_LIBELLE_TAXES));
  EXPECT_TRUE(Visible(CReglementsDlg::IDC_DEVISE_TAXES));
  EXPECT_FALSE(Visible(CReglementsDlg::IDC_RENDU));
  EXPECT_FALSE(Visible(CReglementsDlg::IDC_DEEE));
  EXPECT_FALSE(Visible(CReglementsDlg::IDC_FACTURETTE));
  EXPECT_FALSE(Visible(CReglementsDlg::IDC_CALC));
  // The bill split is the dialog's own.
  EXPECT_TRUE(Visible(CReglementsDlg::IDC_PARTAGE));
  // Change to give: its row shows.
  Toucher("20");
  Cliquer(BoutonMode("Espèces"));
  EXPECT_TRUE(Visible(CReglementsDlg::IDC_RENDU));
  EXPECT_EQ(dialogue->findChild<QLabel*>(QStringLiteral("ctl27324"))->text().toStdString(), "10.00");
  Cliquer(2);
  dialogue.reset();
  // Without taxes: the label and the symbol go, the value stays.
  RecordPut<double>(Entete(), dict::Piece::TotalTaxes.offset, 0);
  Ouvrir();
  EXPECT_FALSE(Visible(CReglementsDlg::IDC_LIBELLE_TAXES));
  EXPECT_FALSE(Visible(CReglementsDlg::IDC_DEVISE_TAXES));
  EXPECT_TRUE(Visible(CReglementsDlg::IDC_TAXES));
}

// The rights are checked by the operations, whichever key runs them: a
// refused one is told, changes nothing and counts as handled.
TEST_F(EcranReglementsTest, RefusedRightsStopButtonsAndFunctionKeys) {
  AjouterChequeCadeau(8);
  EWistral::SetCurrentUser("U", {240, 215, 216});
  Ouvrir();
  dossier.Messages().Clear();
  Cliquer(CReglementsDlg::IDC_AVOIRS);
  Cliquer(CReglementsDlg::IDC_BONS_ACHAT);
  Cliquer(CReglementsDlg::IDC_CHEQUES_CADEAU);
  EXPECT_TRUE(dialogue->ExecuterFonction(CReglementsDlg::kFonctionAvoirs));
  EXPECT_TRUE(dialogue->ExecuterFonction(CReglementsDlg::kFonctionBonsAchat));
  EXPECT_TRUE(dialogue->ExecuterFonction(CReglementsDlg::kFonctionChequesCadeau));
  ASSERT_EQ(dossier.Messages().Messages().size(), 6u);
  EXPECT_NE(DernierTexte().find("pas le droit"), std::string::npos);
  EXPECT_TRUE(dialogue->GetModele().GetReglements().empty());
  // A shortcut of the register leads to the same refusal.
  {
    CRaccourcis raccourcis;
    ASSERT_TRUE(raccourcis.SetRaccourciAction(CReglementsDlg::kFonctionAvoirs, 0x74));  // F5
  }
  EXPECT_TRUE(Touche(Qt::Key_F5));
  EXPECT_EQ(dossier.Messages().Messages().size(), 7u);
  // A key that is no shortcut is not used.
  EXPECT_FALSE(Touche(Qt::Key_F7));
  EXPECT_FALSE(Touche(Qt::Key_Shift));
  EXPECT_FALSE(dialogue->ExecuterFonction(99));
  // Another right refused: the excluding-tax discount changes nothing.
  EWistral::SetCurrentUser("V", {214, 216, 240});
  Toucher("10");
  dossier.Messages().Clear();
  EXPECT_TRUE(dialogue->ExecuterFonction(CReglementsDlg::kFonctionRemiseHT));
  Cliquer(CReglementsDlg::IDC_REMISE_HT_TAUX);
  EXPECT_EQ(dossier.Messages().Messages().size(), 2u);
  EXPECT_DOUBLE_EQ(RecordGet<double>(Entete(), dict::Piece::TauxRemise.offset), 0);
  EXPECT_DOUBLE_EQ(dialogue->GetModele().GetResteAPayer(), 10);
  // The gift cheque then goes by number, and "Annuler le règlement" needs 240.
  dialogue->OnEffacer();
  Toucher("8");
  Touche(Qt::Key_Return);
  ASSERT_EQ(dialogue->GetModele().GetReglements().size(), 1u);
  EWistral::SetCurrentUser("W", {214});
  Cliquer(CReglementsDlg::IDC_SUPPRIMER);
  EXPECT_TRUE(dialogue->ExecuterFonction(CReglementsDlg::kFonctionSupprimer));
  EXPECT_EQ(dialogue->GetModele().GetReglements().size(), 1u);
  EXPECT_EQ(EtatCheque(8), CBonAchats::kReglementEnCours);
}

// The scanner's codes reach the dialog while it is open, and no longer once
// it closed.
TEST_F(EcranReglementsTest, ScannedCodesWhileTheDialogIsOpen) {
  AjouterChequeCadeau(9);
  FakeScanner scanner("Scanneur", 0);
  scanneur = &scanner;
  Ouvrir();
  EXPECT_EQ(scanner.GetNotifyConnection().GetSubscriberCount(), 1);
  const Chaine code("9");
  scanner.GetNotifyConnection().SendEvent({CTitresReglement::kNotificationCode, code, &scanner, 0});
  ASSERT_EQ(dialogue->GetModele().GetReglements().size(), 1u);
  EXPECT_EQ(dialogue->GetListe()->topLevelItemCount(), 1);
  Cliquer(2);
  EXPECT_EQ(scanner.GetNotifyConnection().GetSubscriberCount(), 0);
  EXPECT_EQ(EtatCheque(9), CBonAchats::kVendu);
  dialogue.reset();
}

// A ticket taken back: its payments shown, the amount and voucher keys off,
// the function keys not run while its payments may still change.
TEST_F(EcranReglementsTest, ATicketTakenBackKeepsItsKeysOff) {
  avantOuverture = [](CReglementsModele& modele) {
    modele.AjouterLigne(CReglementRecord("ESP", "Espèces", 10, 2, CReglementsModele::kEspeces, 0, 0, Chaine(), -1));
    modele.SetModificationReglements();
  };
  Ouvrir();
  for (int id : std::initializer_list<int>{CReglementsDlg::IDC_CHIFFRE_0 + 1, CReglementsDlg::IDC_VIRGULE, CReglementsDlg::IDC_RESTE,
                 CReglementsDlg::IDC_AVOIRS, CReglementsDlg::IDC_BONS_ACHAT, CReglementsDlg::IDC_SUPPRIMER,
                 CReglementsDlg::IDC_OFFRIR, CReglementsDlg::IDC_REMISE_HT_TAUX})
    EXPECT_FALSE(dialogue->Bouton(id)->isEnabled()) << id;
  EXPECT_EQ(dialogue->GetListe()->topLevelItemCount(), 1);
  ASSERT_TRUE(dialogue->GetModele().IsReglementsModifiables());
  EXPECT_FALSE(dialogue->ExecuterFonction(CReglementsDlg::kFonctionSupprimer));
  EXPECT_EQ(dialogue->GetModele().GetReglements().size(), 1u);
  // Nor is anything keyed from the keyboard.
  EXPECT_TRUE(Touche(0, Qt::NoModifier, QStringLiteral("7")));
  EXPECT_EQ(dialogue->GetAffichageSaisie().toStdString(), "0");
}

// A ticket taken back whose payments may no longer change (closed by the
// Z): its function keys run, but those whose buttons are off do nothing.
TEST_F(EcranReglementsTest, AClosedTicketTakenBackAddsNoVoucher) {
  AjouterChequeCadeau(6);
  Entete()[CPiece::kTicketClos] = 1;
  avantOuverture = [](CReglementsModele& modele) {
    modele.AjouterLigne(CReglementRecord("ESP", "Espèces", 10, 2, CReglementsModele::kEspeces, 0, 0, Chaine(), -1));
    modele.SetModificationReglements();
  };
  Ouvrir();
  ASSERT_FALSE(dialogue->GetModele().IsReglementsModifiables());
  for (int type : {CReglementsDlg::kFonctionChequesCadeau, CReglementsDlg::kFonctionSupprimer,
                   CReglementsDlg::kFonctionRemiseHT, CReglementsDlg::kFonctionOffrir})
    EXPECT_TRUE(dialogue->ExecuterFonction(type)) << type;
  EXPECT_EQ(dialogue->GetModele().GetReglements().size(), 1u);
  EXPECT_EQ(EtatCheque(6), CBonAchats::kVendu);
  EXPECT_TRUE(dossier.Messages().Messages().empty());
}

// The function keys of the three payment modes and the calculator command.
TEST_F(EcranReglementsTest, ModeKeysAndCalculator) {
  SetReglements(CReglementsDlg::kCleCalculatrice, "true");
  Ouvrir();
  EXPECT_TRUE(Visible(CReglementsDlg::IDC_CALC));
  Cliquer(CReglementsDlg::IDC_CALC);
  Toucher("3");
  EXPECT_TRUE(dialogue->ExecuterFonction(CReglementsDlg::kFonctionMode3));
  ASSERT_EQ(dialogue->GetModele().GetReglements().size(), 1u);
  EXPECT_EQ(dialogue->GetModele().GetReglements()[0].m_nType, CReglementsModele::kEspeces);
  Toucher("3");
  EXPECT_TRUE(dialogue->ExecuterFonction(CReglementsDlg::kFonctionMode2));
  ASSERT_EQ(dialogue->GetModele().GetReglements().size(), 2u);
  EXPECT_EQ(std::string(dialogue->GetModele().GetReglements()[1].m_strCode.GetString()), "CHQ");
  EXPECT_TRUE(dialogue->ExecuterFonction(CReglementsDlg::kFonctionMode1));
  ASSERT_EQ(dialogue->GetModele().GetReglements().size(), 3u);
  EXPECT_EQ(std::string(dialogue->GetModele().GetReglements()[2].m_strCode.GetString()), "CB");
  EXPECT_DOUBLE_EQ(dialogue->GetModele().GetResteAPayer(), 0);
}

TEST(BonDachatDlgTest, ThreeAnswersAndEscape) {
  EnsureQt();
  const struct {
    int bouton;
    int choix;
  } cas[] = {{CBonDachatDlg::IDC_IMPRIMER, 0}, {CBonDachatDlg::IDC_GENERER, 1}, {CBonDachatDlg::IDC_RIEN, 2}};
  for (const auto& c : cas) {
    CBonDachatDlg dialogue(nullptr, Chaine("Un bon d'achat de 5.00 EUR est offert."));
    dialogue.open();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogue.GetTexte()->text().toStdString(), "Un bon d'achat de 5.00 EUR est offert.");
    QTest::mouseClick(dialogue.Bouton(c.bouton), Qt::LeftButton);
    EXPECT_EQ(dialogue.result(), 1) << c.bouton;
    EXPECT_EQ(dialogue.m_nChoix, c.choix) << c.bouton;
  }
  CBonDachatDlg dialogue(nullptr, Chaine("?"));
  dialogue.m_nChoix = 2;
  dialogue.open();
  QCoreApplication::processEvents();
  QTest::keyClick(&dialogue, Qt::Key_Escape);
  EXPECT_FALSE(dialogue.isVisible());
  EXPECT_NE(dialogue.result(), 1);
  EXPECT_EQ(dialogue.m_nChoix, 0);
}

}  // namespace reglements_dlg_test
