// The disbursements window without a screen: its locks, the list of the
// suppliers' payments and its totals, the column sets of the types, the
// validation without and with a transfer file (cancelled at the
// statement, then recorded), the bank details given only when accepted,
// the order kept without right 248 and what the generation hands over.
#include "management/payments/CRemiseVirementView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "base/ELockFile.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CInfos.h"
#include "business/documents/CModeRegl.h"
#include "business/parties/CBanque.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "dict/Banque.h"
#include "dict/Fourn.h"
#include "dict/Infos.h"
#include "dict/Paiement.h"
#include "dict/Societe.h"
#include "framework/orvasse/EData.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"
#include "framework/wistral/EWistral.h"
#include "management/payments/CRemiseBqDlgs.h"
#include "tests/business/company/OffscreenApp.h"
#include "tests/fixtures/SepaSchema.h"
#include "tests/management/payments/PaymentsWindowsFixture.h"
#include "tests/reports/ReportBench.h"

namespace remise_virement_view_test {

namespace RP = dict::Paiement;

const char* kIbanFourn = "FR1420041010050500013M02606";
using PutIbanFn = void (*)(uint8_t*, int, const char*);
constexpr PutIbanFn PutIban = &PaymentsWindowsDossier::PutIban;
constexpr PutIbanFn PutBic = &PaymentsWindowsDossier::PutBic;

using payments_windows::Ensuite;

class RemiseVirementView : public ::testing::Test {
 protected:
  void SetUp() override {
    OffscreenApp();
    ASSERT_TRUE(dossier.IsReady());
    CModeRegl modes;
    for (const auto& [code, type] : {std::pair<const char*, uint8_t>{"FCHQ", 0}, {"FPRL", 2}, {"FVIR", 8}}) {
      modes.InitBuffer();
      auto* m = static_cast<uint8_t*>(modes.GetBuffer());
      std::strcpy(reinterpret_cast<char*>(m + CModeRegl::kCode), code);
      m[CModeRegl::kNature] = type;
      ASSERT_GE(modes.Insert(), 0);
    }
    ASSERT_TRUE(PaymentsWindowsDossier::BanqueDuPort());
    // No column layout of an earlier window.
    for (const char* cle : {"Décaissements0", "Décaissements1"}) ERegKey{Chaine(cle)}.Delete();
    // The supplier and its bank account.
    CFourn fourns;
    fourns.InitBuffer();
    auto* f = static_cast<uint8_t*>(fourns.GetBuffer());
    RecordPutText(f, dict::Fourn::Code.offset, dict::Fourn::Code.width, "F1");
    RecordPutText(f, dict::Fourn::Nom.offset, dict::Fourn::Nom.width, "Fournitures Ouest");
    RecordPutText(f, dict::Fourn::NomBanque.offset, dict::Fourn::NomBanque.width, "LCL");
    PutIban(f, CFourn::kIBAN, kIbanFourn);
    PutBic(f, CFourn::kBIC, "CRLYFRPP");
    ASSERT_GE(fourns.Insert(), 0);
    // The disbursements' counter: VI 41 used last.
    EDataTable company(dict::Societe::kTableId, nullptr);
    ASSERT_GE(company.GetFirst(0), 0);
    auto* s = static_cast<uint8_t*>(company.GetBuffer());
    RecordPutText(s, dict::Societe::PrefixeDecaissement.offset, dict::Societe::PrefixeDecaissement.width, "VI");
    RecordPut<int32_t>(s, dict::Societe::NumeroDecaissement.offset, 41);
    ASSERT_GE(company.Update(), 0);
    payments_windows::Garder(garde);
    folder = std::filesystem::temp_directory_path() / ("remise-vir-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    if (CRemiseVirementView* vue = CRemiseVirementView::GetOuverte()) delete vue;
    std::filesystem::remove_all(folder);
    EWistral::ResetCurrentUser();
  }
  // A payment of supplier F1 (party kind 2) of `montant` in mode `mode`,
  // dated today, with the supplier's account when `compte`.
  long Paiement(double montant, const char* mode, bool compte = true, uint8_t origine = CPaiement::origineAchat) {
    CPaiement paiements;
    paiements.InitBuffer();
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    RecordPut<double>(p, RP::Montant.offset, montant);
    RecordPut<double>(p, RP::MontantDevise.offset, montant);
    RecordPutText(p, RP::CodeDevise.offset, RP::CodeDevise.width, "EUR");
    RecordPutText(p, RP::CodeDevisePiece.offset, RP::CodeDevisePiece.width, "EUR");
    p[RP::Origine.offset] = origine;
    RecordPutText(p, RP::CodeTiers.offset, RP::CodeTiers.width, origine == CPaiement::origineAchat ? "F1" : "C1");
    RecordPutText(p, RP::CodeModeRegl.offset, RP::CodeModeRegl.width, mode);
    EDate today;
    today.Today();
    RecordPut<EDate>(p, RP::DatePaiement.offset, today);
    if (compte) {
      PutIban(p, RP::IBAN.offset, kIbanFourn);
      PutBic(p, RP::BIC.offset, "CRLYFRPP");
      RecordPutText(p, RP::NomBanque.offset, RP::NomBanque.width, "LCL");
    }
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
  static int32_t Compteur() {
    EDataTable company(dict::Societe::kTableId, nullptr);
    EXPECT_GE(company.GetFirst(0), 0);
    return RecordGet<int32_t>(static_cast<const uint8_t*>(company.GetBuffer()), dict::Societe::NumeroDecaissement.offset);
  }
  static void Type(CRemiseVirementView* vue, int type) {
    QComboBox* types = vue->GetTypes();
    types->setCurrentIndex(types->findData(type));
    vue->Relire();
  }
  // The window on payments of `type`, every payment ticked, the bank chosen.
  CRemiseVirementView* Ouvrir(int type) {
    CRemiseVirementView* vue = CRemiseVirementView::Ouvrir(nullptr);
    if (!vue) return nullptr;
    Type(vue, type);
    vue->PointerTout(true);
    vue->GetBanques()->setCurrentIndex(vue->GetBanques()->findData(QStringLiteral("BQ1")));
    vue->m_choisirFichier = [this](const Chaine& propose, bool) {
      ++fichiersDemandes;
      return Chaine((folder / propose.GetString()).c_str());
    };
    return vue;
  }
  std::vector<std::filesystem::path> Fichiers() const {
    std::vector<std::filesystem::path> fichiers;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      if (e.is_regular_file()) fichiers.push_back(e.path());
    return fichiers;
  }
  static bool Active(QMenu* menu, int id) {
    for (QAction* a : menu->actions())
      if (a->objectName() == QStringLiteral("cmd%1").arg(id)) return a->isEnabled();
    ADD_FAILURE() << "no command " << id;
    return false;
  }

  PaymentsWindowsDossier dossier;
  QTimer garde;
  std::filesystem::path folder;
  int fichiersDemandes = 0;
};

TEST_F(RemiseVirementView, OneWindowAndItsLocks) {
  EAppServices* app = EAppServices::Get();
  ASSERT_TRUE(app);
  {
    // Supplier payments being entered: refused, nothing left open.
    std::unique_ptr<ELockFile> saisie = app->OpenTypeLockFile(0, CRemiseVirementView::kStringReglFrn);
    ASSERT_TRUE(saisie);
    EMessageRecorder messages;
    EXPECT_EQ(CRemiseVirementView::Ouvrir(nullptr), nullptr);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(std::string(messages.Messages()[0].content.GetString()),
              Chaine("Vous devez quitter la saisie ou la modification des règlements fournisseurs...").GetString());
    EXPECT_EQ(CRemiseVirementView::GetOuverte(), nullptr);
  }
  {
    // Another station disburses.
    std::unique_ptr<ELockFile> ailleurs = app->OpenTypeLockFile(0, CRemiseVirementView::kStringVerrou);
    ASSERT_TRUE(ailleurs);
    EMessageRecorder messages;
    EXPECT_EQ(CRemiseVirementView::Ouvrir(nullptr), nullptr);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(std::string(messages.Messages()[0].content.GetString()),
              Chaine("Les décaissements sont en cours d'exécution sur un autre poste distant !").GetString());
  }
  CRemiseVirementView* vue = CRemiseVirementView::Ouvrir(nullptr);
  ASSERT_TRUE(vue);
  EXPECT_EQ(vue->windowTitle(), ToQString(Chaine("Décaissements")));
  EXPECT_EQ(CRemiseVirementView::Ouvrir(nullptr), vue) << "a second opening brings the window forward";
  EXPECT_FALSE(app->OpenTypeLockFile(0, CRemiseVirementView::kStringVerrou)) << "held while the window is open";
  // The bank remittance of the customers is another window.
  CRemiseBqView* clients = CRemiseBqView::Ouvrir(nullptr);
  ASSERT_TRUE(clients);
  EXPECT_NE(static_cast<CRemiseBqView*>(vue), clients);
  delete clients;
  EXPECT_EQ(CRemiseVirementView::GetOuverte(), vue);
  delete vue;
  EXPECT_TRUE(app->OpenTypeLockFile(0, CRemiseVirementView::kStringVerrou)) << "freed with the window";
}

TEST_F(RemiseVirementView, TicksTotalsAndTheCommandsTheyEnable) {
  const long cheque = Paiement(40, "FCHQ");
  const long virement = Paiement(25.5, "FVIR");
  Paiement(70, "FCHQ", true, CPaiement::origineVente);  // a customer's: never listed
  CRemiseVirementView* vue = CRemiseVirementView::Ouvrir(nullptr);
  ASSERT_TRUE(vue);
  vue->TerminerTotaux();
  EXPECT_EQ(vue->GetGrid().GetNbRows(), 2);
  const auto grises = [vue] {
    return !vue->GetBouton(CRemiseVirementView::ID_VALIDER)->isEnabled() &&
           !vue->GetBouton(CRemiseVirementView::ID_IMPRIMER)->isEnabled() &&
           !vue->GetBouton(CRemiseBqView::ID_TOUT_DEPOINTER)->isEnabled();
  };
  EXPECT_TRUE(grises());
  vue->Pointer(cheque);
  vue->Pointer(virement);
  EXPECT_DOUBLE_EQ(vue->GetTotaux().absolu, 65.5);
  EXPECT_FALSE(grises());
  // "Tous": no cheque letters.
  EXPECT_FALSE(vue->GetBouton(CRemiseBqView::ID_LETTRE_CHEQUE)->isEnabled());
  std::unique_ptr<QMenu> menu(vue->CreerMenu());
  EXPECT_FALSE(Active(menu.get(), CRemiseBqView::ID_LETTRE_CHEQUE_MENU));
  EXPECT_FALSE(Active(menu.get(), CRemiseBqView::ID_BANQUE)) << "bank details for transfers only";
  Type(vue, 0);
  vue->TerminerTotaux();
  EXPECT_DOUBLE_EQ(vue->GetTotaux().absolu, 40);
  EXPECT_TRUE(vue->GetBouton(CRemiseBqView::ID_LETTRE_CHEQUE)->isEnabled());
  menu.reset(vue->CreerMenu());
  EXPECT_TRUE(Active(menu.get(), CRemiseBqView::ID_LETTRE_CHEQUE_MENU));
  int lettres = 0;
  vue->m_imprimerLettres = [&] { ++lettres; };
  vue->ImprimerLettresCheques();
  EXPECT_EQ(lettres, 1);
  Type(vue, 8);
  vue->TerminerTotaux();
  menu.reset(vue->CreerMenu());
  EXPECT_FALSE(Active(menu.get(), CRemiseBqView::ID_LETTRE_CHEQUE_MENU));
  EXPECT_TRUE(Active(menu.get(), CRemiseBqView::ID_BANQUE));
  vue->ImprimerLettresCheques();
  EXPECT_EQ(lettres, 1) << "no letters but for cheques";
  // Unticking brings every total back to 0.
  vue->Pointer(virement);
  EXPECT_DOUBLE_EQ(vue->GetTotaux().absolu, 0);
  EXPECT_DOUBLE_EQ(vue->GetTotaux().montant, 0);
  EXPECT_DOUBLE_EQ(vue->GetTotaux().montantDevise, 0);
  EXPECT_TRUE(grises());
  Type(vue, remise_bq::kTypeTous);
  vue->TerminerTotaux();
  EXPECT_DOUBLE_EQ(vue->GetTotaux().absolu, 40);
}

TEST_F(RemiseVirementView, TheColumnSetsFollowTheType) {
  Paiement(40, "FCHQ");
  CRemiseVirementView* vue = Ouvrir(0);
  ASSERT_TRUE(vue);
  EGrid& grille = vue->GetGrid();
  const auto a = [&grille](uint32_t id) {
    for (int c = 0; c < grille.GetNbCols(); ++c)
      if (grille.GetColId(c) == id) return true;
    return false;
  };
  EXPECT_FALSE(a(RP::NomBanque.id));
  EXPECT_TRUE(a(RP::CodeTiers.id));
  Type(vue, 2);
  for (uint32_t id : {RP::NomBanque.id, RP::ImprimeIBAN.id, RP::BIC2.id, RP::RefTire.id, RP::NomTireur.id})
    EXPECT_TRUE(a(id)) << id;
  Type(vue, 8);
  EXPECT_FALSE(a(RP::NomBanque.id)) << "transfers keep the normal set";
  EXPECT_FALSE(a(RP::RefTire.id));
  // A column the user added stays while the set does not change.
  vue->EditerColonnes({{RP::RefTire.id, "Réf. du tiré"}});
  grille.CancelCurrent();
  Type(vue, 0);
  EXPECT_TRUE(a(RP::RefTire.id));
}

TEST_F(RemiseVirementView, WithoutTransfersTheValidationOnlyPrintsAndRecords) {
  const long a = Paiement(40, "FCHQ"), b = Paiement(60, "FPRL");
  const long client = Paiement(30, "FCHQ", true, CPaiement::origineVente);
  const std::vector<uint8_t> avantClient = Record(client);
  CRemiseVirementView* vue = Ouvrir(remise_bq::kTypeTous);
  ASSERT_TRUE(vue);
  EXPECT_DOUBLE_EQ(vue->GetTotaux().absolu, 100);
  EXPECT_EQ(vue->GetNumero().numero, 42);
  EXPECT_EQ(vue->GetNumero().Prefixe(), Chaine("VI"));
  // The statement without validation: nothing recorded.
  std::vector<bool> statements;
  vue->m_imprimerBordereau = [&](bool validation) {
    statements.push_back(validation);
    EXPECT_FALSE(vue->IsDefinitive()) << "the window records, not the statement";
    EXPECT_EQ(std::string(vue->GetBanque() ? reinterpret_cast<const char*>(vue->GetBanque()) : ""), "BQ1");
    return true;
  };
  vue->Imprimer();
  EXPECT_EQ(Record(a)[RP::RemisEnBanque.offset], 0);
  EXPECT_EQ(Compteur(), 41);
  // Its cancel at a validation: nothing recorded either.
  vue->m_imprimerBordereau = [&](bool validation) {
    statements.push_back(validation);
    return false;
  };
  EXPECT_FALSE(vue->Valider());
  EXPECT_EQ(Record(a)[RP::RemisEnBanque.offset], 0);
  EXPECT_EQ(Compteur(), 41);
  EXPECT_FALSE(vue->IsValidation());
  // While it runs the window does not close.
  bool fermee = true;
  vue->m_imprimerBordereau = [&](bool validation) {
    statements.push_back(validation);
    EMessageRecorder attente;
    fermee = vue->close();
    EXPECT_EQ(attente.Messages().size(), 1u);
    return true;
  };
  EMessageRecorder messages;
  EXPECT_TRUE(vue->Valider());
  EXPECT_FALSE(fermee);
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(statements, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(fichiersDemandes, 0) << "no file but for transfers";
  EXPECT_TRUE(Fichiers().empty());
  for (long pos : {a, b}) {
    const std::vector<uint8_t> r = Record(pos);
    EXPECT_EQ(r[RP::RemisEnBanque.offset], 1);
    EXPECT_EQ(RecordGet<int32_t>(r.data(), RP::NumeroRemise.offset), 42);
    EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + RP::PrefixeRemise.offset), "VI");
    EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + RP::CodeBanque.offset), "BQ1");
  }
  EXPECT_EQ(Record(client), avantClient) << "a customer's payment is no disbursement";
  EXPECT_EQ(Compteur(), 42);
  EXPECT_EQ(vue->GetNumero().numero, 43) << "the next number shown";
  EXPECT_DOUBLE_EQ(vue->GetTotaux().absolu, 0);
  EXPECT_EQ(vue->GetListe().GetFirst(), -1) << "the remitted payments left the list";
}

// The statement run on the window: the ticked payments it lists, under
// the number it shows, and nothing written.
TEST_F(RemiseVirementView, TheStatementPrintsTheTickedPaymentsOfTheWindowUnderItsNumber) {
  const long a = Paiement(40, "FCHQ"), b = Paiement(60, "FCHQ");
  Paiement(25, "FVIR");                                  // ticked, of another type
  Paiement(30, "FCHQ", true, CPaiement::origineVente);  // a customer's
  CRemiseVirementView* vue = Ouvrir(remise_bq::kTypeTous);
  ASSERT_TRUE(vue);
  Type(vue, 0);
  vue->Pointer(b);  // unticked
  const std::vector<uint8_t> avant = Record(a);
  report_bench::Run run("RemiseVirements", {{0, {"Paiement.CodeTiers", "Paiement.PrefixeRemise", "Paiement.NumeroRemise",
                                                 "Paiement.Montant", "Paiement.CodeBanque"}}});
  auto* provider = new SPrintRemiseVir(vue);
  bool imprime = false;
  provider->m_imprime = &imprime;
  EXPECT_EQ(run.Play(provider, PrintRemiseVirCbk), 0);
  EXPECT_TRUE(imprime);
  const std::vector<report_bench::Played> lignes = run.Of(0);
  ASSERT_EQ(lignes.size(), 1u) << run.Text();
  EXPECT_EQ(lignes[0]["Paiement.CodeTiers"], "F1");
  EXPECT_EQ(lignes[0]["Paiement.NumeroRemise"], "42");
  EXPECT_EQ(lignes[0]["Paiement.PrefixeRemise"], "VI");
  EXPECT_EQ(lignes[0]["Paiement.CodeBanque"], "BQ1");
  EXPECT_EQ(Record(a), avant);
  EXPECT_EQ(Compteur(), 41);
}

TEST_F(RemiseVirementView, ASepaTransferCancelledAtItsStatementLeavesNothingThenIsRecordedWithItsFile) {
  const std::vector<long> virements = {Paiement(100.10, "FVIR"), Paiement(200.20, "FVIR"), Paiement(300.30, "FVIR")};
  CRemiseVirementView* vue = Ouvrir(8);
  ASSERT_TRUE(vue);
  const std::vector<uint8_t> avant = Record(virements[0]);
  vue->m_imprimerBordereau = [](bool) { return false; };
  Ensuite([](QDialog* dialog) { dialog->accept(); });
  EMessageRecorder messages;
  EXPECT_FALSE(vue->Valider());
  for (const auto& m : messages.Messages()) ADD_FAILURE() << m.instruction.GetString() << " " << m.content.GetString();
  EXPECT_EQ(fichiersDemandes, 1);
  EXPECT_TRUE(Fichiers().empty()) << "no transfer file, not even a temporary one";
  EXPECT_EQ(Record(virements[0]), avant);
  EXPECT_EQ(Compteur(), 41);
  // The transfer dialog cancelled: no file asked.
  Ensuite([](QDialog* dialog) { dialog->reject(); });
  EXPECT_FALSE(vue->Valider());
  EXPECT_EQ(fichiersDemandes, 1);
  vue->m_imprimerBordereau = [](bool validation) { return validation; };
  Ensuite([](QDialog* dialog) { dialog->accept(); });
  ASSERT_TRUE(vue->Valider()) << (messages.Messages().empty() ? "" : messages.Messages()[0].content.GetString());
  const std::vector<std::filesystem::path> fichiers = Fichiers();
  ASSERT_EQ(fichiers.size(), 1u);
  EXPECT_EQ(fichiers[0].filename().string(), "VI42.xml");
  std::ifstream in(fichiers[0]);
  std::stringstream xml;
  xml << in.rdbuf();
  EXPECT_EQ(SepaSchemaErrors(std::string(SEPA_SCHEMAS) + "pain.001.001.03.xsd", xml.str()), "");
  EXPECT_NE(xml.str().find("<NbOfTxs>3</NbOfTxs>"), std::string::npos) << xml.str();
  EXPECT_NE(xml.str().find("<CtrlSum>600.60</CtrlSum>"), std::string::npos) << xml.str();
  for (long pos : virements) EXPECT_EQ(Record(pos)[RP::RemisEnBanque.offset], 1);
  EXPECT_EQ(Compteur(), 42);
}

TEST_F(RemiseVirementView, ANumberAnotherDisbursementTookIsNotGivenTwice) {
  const long a = Paiement(40, "FCHQ");
  CRemiseVirementView* vue = Ouvrir(0);
  ASSERT_TRUE(vue);
  // Another disbursement took VI 42 meanwhile; a bank remittance's number
  // does not count.
  const long autre = Paiement(5, "FCHQ");
  {
    CPaiement paiements;
    ASSERT_GE(paiements.RePos(autre), 0);
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    p[RP::RemisEnBanque.offset] = 1;
    std::memcpy(p + RP::PrefixeRemise.offset, "VI", 3);
    RecordPut<int32_t>(p, RP::NumeroRemise.offset, 42);
    RecordPut<EDate>(p, RP::DateRemise.offset, EDate(2026, 12, 31));
    ASSERT_GE(paiements.Update(autre), 0);
  }
  const std::vector<uint8_t> avant = Record(a);
  vue->m_imprimerBordereau = [](bool) {
    ADD_FAILURE() << "no statement";
    return true;
  };
  {
    EMessageRecorder messages;
    EXPECT_FALSE(vue->Valider());
    ASSERT_EQ(messages.Messages().size(), 1u);
    const std::string texte =
        std::string(messages.Messages()[0].instruction.GetString()) + messages.Messages()[0].content.GetString();
    const std::string jour = EDate(2026, 12, 31).DateToString(EDate::formatFull).GetString();
    EXPECT_NE(texte.find(std::string(Chaine("celui d'un décaissement du ").GetString()) + jour), std::string::npos)
        << texte;
  }
  EXPECT_EQ(Record(a), avant);
  EXPECT_EQ(Compteur(), 41);
  EXPECT_EQ(vue->GetNumero().numero, 43) << "the next free number is proposed";
  vue->m_imprimerBordereau = [](bool) { return true; };
  EXPECT_TRUE(vue->Valider());
  EXPECT_EQ(RecordGet<int32_t>(Record(a).data(), RP::NumeroRemise.offset), 43);
  EXPECT_EQ(Compteur(), 43);
}

TEST_F(RemiseVirementView, ThereIsNoValidationWithoutBankOrRight) {
  const long a = Paiement(40, "FCHQ");
  CRemiseVirementView* vue = Ouvrir(0);
  ASSERT_TRUE(vue);
  vue->m_imprimerBordereau = [](bool) {
    ADD_FAILURE() << "no statement";
    return true;
  };
  vue->GetBanques()->setCurrentIndex(0);
  {
    EMessageRecorder messages;
    EXPECT_FALSE(vue->Valider());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(std::string(messages.Messages()[0].instruction.GetString()) + messages.Messages()[0].content.GetString(),
              Chaine("Vous devez indiquer une banque.").GetString());
  }
  vue->GetBanques()->setCurrentIndex(vue->GetBanques()->findData(QStringLiteral("BQ1")));
  EWistral::SetCurrentUser(Chaine("U1"), {CRemiseVirementView::ID_COMMANDE});
  {
    EMessageRecorder messages;
    EXPECT_FALSE(vue->Valider());
    ASSERT_EQ(messages.Messages().size(), 1u);
  }
  EXPECT_EQ(Record(a)[RP::RemisEnBanque.offset], 0);
  EXPECT_FALSE(vue->IsValidation());
}

TEST_F(RemiseVirementView, APaymentGetsItsSuppliersAccountOnlyWhenTheUserAcceptsIt) {
  const long a = Paiement(40, "FVIR", false);
  CRemiseVirementView* vue = Ouvrir(8);
  ASSERT_TRUE(vue);
  vue->Relire();
  const auto iban = [a] {
    EIBAN i;
    std::memcpy(static_cast<void*>(&i), Record(a).data() + RP::IBAN.offset, sizeof i);
    return i;
  };
  EXPECT_TRUE(iban().IsEmpty()) << "not copied when the list is built";
  vue->GetGrid().SetFocus(0, RP::CodeTiers.id);
  Ensuite([](QDialog* dialog) { dialog->reject(); });
  vue->ModifierBanque();
  EXPECT_TRUE(iban().IsEmpty()) << "the dialog cancelled";
  Ensuite([](QDialog* dialog) {
    auto* comptes = dialog->findChild<QListWidget*>(QStringLiteral("ctl%1").arg(CModifRIBDlg::IDC_COMPTES));
    ASSERT_TRUE(comptes);
    ASSERT_GE(comptes->count(), 1);
    comptes->setCurrentRow(0);
    dialog->accept();
  });
  vue->ModifierBanque();
  EXPECT_EQ(std::string(iban().GetText().GetString()), kIbanFourn);
}

TEST_F(RemiseVirementView, WithoutRight248TheListKeepsItsOrder) {
  for (int32_t numero : {30, 20, 10}) {
    ASSERT_TRUE(PaymentsWindowsDossier::Piece(Paiement(numero, "FCHQ"), "FF", numero));
  }
  const auto Ordre = [](CRemiseBqView* vue) { return PaymentsWindowsDossier::Pieces(vue->GetListe()); };
  EWistral::SetCurrentUser(Chaine("U1"), {CRemiseVirementView::ID_COMMANDE});
  CRemiseVirementView* vue = CRemiseVirementView::Ouvrir(nullptr);
  ASSERT_TRUE(vue);
  EXPECT_EQ(Ordre(vue), (std::vector<int32_t>{30, 20, 10}));
  vue->GetTri(false)->click();
  EXPECT_FALSE(vue->IsIndexEnCours());
  EXPECT_EQ(Ordre(vue), (std::vector<int32_t>{30, 20, 10})) << "no index without right 248";
  vue->GetTri(false)->click();
}

TEST_F(RemiseVirementView, WhatTheGenerationHandsOverIsTakenOnce) {
  // Transfers of the year's last day and of the days around it.
  std::vector<long> virements;
  for (const EDate& jour : {EDate(2026, 12, 30), EDate(2026, 12, 31), EDate(2027, 1, 1)}) {
    virements.push_back(Paiement(10, "FVIR"));
    CPaiement paiements;
    ASSERT_GE(paiements.RePos(virements.back()), 0);
    RecordPut<EDate>(static_cast<uint8_t*>(paiements.GetBuffer()), RP::DatePaiement.offset, jour);
    ASSERT_GE(paiements.Update(virements.back()), 0);
  }
  const ERegKey cle{Chaine("Générer Règlements/Fourn")};
  cle[Chaine("Mode de règlement")].Set(Chaine("FVIR"));
  cle[Chaine("Date de Paiements générés")].Set(EDate(2026, 12, 31).DateToString(EDate::formatFull));
  cle[Chaine("Type Mode de règlement")].Set(8u);
  CRemiseVirementView* vue = CRemiseVirementView::Ouvrir(nullptr);
  ASSERT_TRUE(vue);
  EXPECT_EQ(std::string(vue->GetFiltre().mode.GetString()), "FVIR");
  EXPECT_EQ(vue->GetFiltre().du, EDate(2026, 12, 31));
  EXPECT_EQ(vue->GetFiltre().au, EDate(2026, 12, 31));
  EXPECT_EQ(vue->GetFiltre().type, 8);
  CPaiementRemise& liste = vue->GetListe();
  std::vector<long> listes;
  for (long pos = liste.GetFirst(); pos >= 0; pos = liste.GetNext()) listes.push_back(pos);
  EXPECT_EQ(listes, std::vector<long>{virements[1]}) << "the day's payments only";
  EXPECT_TRUE(cle[Chaine("Mode de règlement")].Get(Chaine()).IsEmpty());
  EXPECT_EQ(cle[Chaine("Type Mode de règlement")].Get(0u), 0u);
  // The customers' key is not the suppliers'.
  delete vue;
  vue = CRemiseVirementView::Ouvrir(nullptr);
  ASSERT_TRUE(vue);
  EXPECT_TRUE(vue->GetFiltre().mode.IsEmpty());
  EXPECT_EQ(vue->GetFiltre().type, remise_bq::kTypeTous);
}

}  // namespace remise_virement_view_test
