// The register's bank remittance window without a screen: opened by the
// register's command and brought forward by a second one; no bank details
// of a payment and no currency condition; the payment mode shown, not
// edited; a validation of two ticked register payments records them with
// no file asked; a statement cancelled, a used number or no bank leave
// every payment and the counter as they were.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/payments/CPaiementRemise.h"
#include "data/EAppServices.h"
#include "dict/Paiement.h"
#include "register/settings/CRegisterSettings.h"
#include "register/till/CommandesCaisse.h"
#include "reports/payments/CRemiseBqFenetre.h"
#include "reports/payments/PrintRemises.h"
#include "tests/business/company/OffscreenApp.h"
#include "tests/management/payments/PaymentsWindowsFixture.h"

namespace remise_banque_caisse_test {

namespace RP = dict::Paiement;

class RemiseBanqueCaisse : public ::testing::Test {
 protected:
  void SetUp() override {
    OffscreenApp();
    ASSERT_TRUE(dossier.IsReady());
    ASSERT_TRUE(PaymentsWindowsDossier::BanqueDuPort());
    payments_windows::Garder(garde);
    principale = std::make_unique<QMainWindow>();
  }
  void TearDown() override {
    if (CRemiseBqFenetre* vue = CRemiseBqFenetre::GetOuverte()) delete vue;
  }
  // A payment of `montant` in `devise` taken today at register 1.
  long Caisse(double montant, const char* devise = "EUR") {
    CPaiement paiements;
    paiements.InitBuffer();
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(p + RP::CodeTiers.offset), "C1");
    std::strcpy(reinterpret_cast<char*>(p + RP::CodeModeRegl.offset), "CHQ");
    RecordPut<double>(p, RP::Montant.offset, montant);
    RecordPut<double>(p, RP::MontantDevise.offset, montant);
    RecordPutText(p, RP::CodeDevise.offset, RP::CodeDevise.width, devise);
    p[RP::Origine.offset] = CPaiement::origineCaisse;
    RecordPutText(p, RP::PrefixeTicketCodeCaisse.offset, RP::PrefixeTicketCodeCaisse.width, "1");
    EDate today;
    today.Today();
    RecordPut<EDate>(p, RP::DatePaiement.offset, today);
    paiements.InitNumeroPaiement(false);
    const long pos = paiements.Insert();
    EXPECT_GE(pos, 0);
    return pos;
  }
  static std::vector<uint8_t> Record(long pos) {
    CPaiement paiements;
    EXPECT_GE(paiements.RePos(pos), 0);
    const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
    return std::vector<uint8_t>(p, p + CPaiement::kTailleRecord);
  }
  static remise_bq::Numero Compteur() {
    CSociete societe;
    remise_bq::Numero numero;
    EXPECT_TRUE(remise_bq::NumeroSuivant(societe, numero));
    return numero;
  }
  // The window by the register's command, on the registers' tab, the
  // bank chosen, every payment ticked.
  CRemiseBqFenetre* Ouvrir() {
    commandes_caisse::SContexte contexte;
    contexte.settings = &settings;
    contexte.parent = principale.get();
    EXPECT_TRUE(commandes_caisse::Executer(commandes_caisse::kRemiseBanque, contexte));
    CRemiseBqFenetre* vue = CRemiseBqFenetre::GetOuverte();
    if (!vue) return nullptr;
    vue->GetSource()->setCurrentIndex(remise_bq::kCaisses - 1);
    vue->TerminerTotaux();
    vue->PointerTout(true);
    QComboBox* banques = vue->GetBanques();
    banques->setCurrentIndex(banques->findData(QStringLiteral("BQ1")));
    return vue;
  }

  PaymentsWindowsDossier dossier;
  CRegisterSettings settings;
  std::unique_ptr<QMainWindow> principale;
  QTimer garde;
};

TEST_F(RemiseBanqueCaisse, TheRegistersWindowHasNoBankDetailsAndListsEveryCurrency) {
  const long euros = Caisse(40);
  const long dollars = Caisse(60, "USD");
  CRemiseBqFenetre* vue = Ouvrir();
  ASSERT_TRUE(vue);
  EXPECT_TRUE(vue->GetGenre().caisse);
  EXPECT_TRUE(vue->isWindow()) << "a window of its own";
  EXPECT_EQ(vue->parentWidget(), principale.get()) << "above the main window";
  // A second command brings the same window forward.
  commandes_caisse::SContexte contexte;
  contexte.settings = &settings;
  contexte.parent = principale.get();
  EXPECT_TRUE(commandes_caisse::Executer(commandes_caisse::kRemiseBanque, contexte));
  EXPECT_EQ(CRemiseBqFenetre::GetOuverte(), vue);
  int fenetres = 0;
  for (QWidget* w : principale->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    fenetres += dynamic_cast<CRemiseBqFenetre*>(w) != nullptr;
  EXPECT_EQ(fenetres, 1);
  // Both payments, whatever their currency.
  EXPECT_DOUBLE_EQ(vue->GetTotaux().absolu, 100);
  EXPECT_TRUE(vue->GetFiltre().devise.IsEmpty());
  std::vector<long> pointes = vue->GetListe().Pointes();
  EXPECT_EQ(pointes, (std::vector<long>{euros, dollars}));
  // No bank details, no drawer's reference, the mode not edited.
  QPushButton* banque = vue->GetBouton(CRemiseBqFenetre::ID_BANQUE);
  ASSERT_TRUE(banque);
  EXPECT_TRUE(banque->isHidden());
  std::unique_ptr<QMenu> menu(vue->CreerMenu());
  EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("cmd%1").arg(CRemiseBqFenetre::ID_BANQUE)));
  EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("cmd%1").arg(CRemiseBqFenetre::ID_TIRE)));
  EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("cmd%1").arg(CRemiseBqFenetre::ID_VALIDER_DOC)));
  CRemiseBqFenetre::EGridMsgRemise msg(*vue);
  EXPECT_EQ(msg.IsEditCol(RP::CodeModeRegl.id), 0);
  EXPECT_EQ(msg.IsEditCol(RP::FinalRecurrentPremierOFF.id), 0);
  EXPECT_EQ(msg.IsEditCol(RP::RefTire.id), 1);
}

TEST_F(RemiseBanqueCaisse, AValidationPrintsTheStatementThenRecordsTheTickedPayments) {
  const long un = Caisse(25.5);
  const long deux = Caisse(74.5);
  const long autre = Caisse(10);
  CRemiseBqFenetre* vue = Ouvrir();
  ASSERT_TRUE(vue);
  // The third left unticked.
  const std::vector<long> lignes = vue->GetListe().Pointes();
  ASSERT_EQ(lignes.size(), 3u);
  vue->Pointer(autre);
  EXPECT_DOUBLE_EQ(vue->GetTotaux().absolu, 100);
  const remise_bq::Numero numero = vue->GetNumero();
  EXPECT_EQ(numero.numero, Compteur().numero);
  int statements = 0;
  remise_bq::Numero imprime;
  vue->m_imprimer = [&](SPrintRemiseBq* provider) {
    ++statements;
    imprime = provider->m_numero;
    EXPECT_TRUE(provider->m_validation);
    return true;
  };
  EXPECT_TRUE(vue->Valider());
  EXPECT_EQ(statements, 1) << "no file and no dialog: the statement at once";
  EXPECT_EQ(imprime.numero, numero.numero);
  for (long pos : {un, deux}) {
    const std::vector<uint8_t> p = Record(pos);
    EXPECT_EQ(p[RP::RemisEnBanque.offset], 1);
    EXPECT_EQ(RecordGet<int32_t>(p.data(), RP::NumeroRemise.offset), numero.numero);
    EXPECT_STREQ(reinterpret_cast<const char*>(p.data() + RP::CodeBanque.offset), "BQ1");
  }
  EXPECT_EQ(Record(autre)[RP::RemisEnBanque.offset], 0);
  EXPECT_EQ(vue->GetNumero().numero, numero.numero + 1);
  EXPECT_EQ(Compteur().numero, numero.numero + 1);
  // The remitted payments leave the list.
  EXPECT_EQ(vue->GetListe().Pointes().size(), 0u);
  EXPECT_EQ(vue->GetGrid().GetNbRows(), 1);
}

// Each refusal leaves every payment unremitted and the counter unmoved.
TEST_F(RemiseBanqueCaisse, ARefusedValidationLeavesNothing) {
  const long un = Caisse(30);
  const long deux = Caisse(70);
  const remise_bq::Numero avant = Compteur();
  const auto rien = [&](const char* cas) {
    for (long pos : {un, deux}) EXPECT_EQ(Record(pos)[RP::RemisEnBanque.offset], 0) << cas;
    EXPECT_EQ(Compteur().numero, avant.numero) << cas;
  };
  CRemiseBqFenetre* vue = Ouvrir();
  ASSERT_TRUE(vue);
  // The statement's dialog cancelled.
  vue->m_imprimer = [](SPrintRemiseBq*) { return false; };
  EXPECT_FALSE(vue->Valider());
  EXPECT_FALSE(vue->IsValidation());
  rien("statement cancelled");
  // No bank.
  int statements = 0;
  vue->m_imprimer = [&](SPrintRemiseBq*) { return ++statements, true; };
  vue->GetBanques()->setCurrentIndex(0);
  {
    EMessageRecorder messages;
    EXPECT_FALSE(vue->Valider());
    ASSERT_EQ(messages.Messages().size(), 1u);
    const std::string texte = std::string(messages.Messages()[0].instruction.GetString()) + "|" +
                              messages.Messages()[0].content.GetString();
    EXPECT_NE(texte.find("Vous devez indiquer une banque."), std::string::npos) << texte;
  }
  EXPECT_EQ(statements, 0);
  rien("no bank");
  // The number a remittance carries already: the next free one proposed.
  {
    CPaiement paiements;
    paiements.InitBuffer();
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(p + RP::CodeTiers.offset), "C1");
    p[RP::RemisEnBanque.offset] = 1;
    std::memcpy(p + RP::PrefixeRemise.offset, avant.prefixe, sizeof avant.prefixe);
    RecordPut<int32_t>(p, RP::NumeroRemise.offset, avant.numero);
    paiements.InitNumeroPaiement(false);
    ASSERT_GE(paiements.Insert(), 0);
  }
  QComboBox* banques = vue->GetBanques();
  banques->setCurrentIndex(banques->findData(QStringLiteral("BQ1")));
  {
    EMessageRecorder messages;
    EXPECT_FALSE(vue->Valider());
    EXPECT_EQ(messages.Messages().size(), 1u);
  }
  EXPECT_EQ(statements, 0);
  EXPECT_EQ(vue->GetNumero().numero, avant.numero + 1);
  rien("number used");
}

}  // namespace remise_banque_caisse_test
