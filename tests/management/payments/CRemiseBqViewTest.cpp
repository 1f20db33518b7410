// The bank remittance window without a screen: the bank details of a
// payment, and the validation, step by step: what a type without file
// does, a used number, a SEPA direct debit recorded or cancelled at its
// statement, and the direct-debit dialog's choices kept from one
// validation to the next.
#include "management/payments/CRemiseBqView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QLabel>
#include <QMenu>
#include <QAction>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CInfos.h"
#include "business/documents/CModeRegl.h"
#include "business/parties/CBanque.h"
#include "business/parties/MandatSepa.h"
#include "data/EAppServices.h"
#include "dict/Banque.h"
#include "dict/Infos.h"
#include "dict/Paiement.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"
#include "framework/wistral/EWistral.h"
#include "dict/Fourn.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/EGridPropSheet.h"
#include "business/documents/ReglementsCommon.h"
#include "management/payments/CRemiseBqDlgs.h"
#include "reports/payments/PrintRemises.h"
#include "business/payments/CPaiementRemise.h"
#include "tests/business/company/OffscreenApp.h"
#include "tests/management/payments/PaymentsWindowsFixture.h"

namespace remise_bq_view_test {

namespace RP = dict::Paiement;

const char* kIbanBanque = PaymentsWindowsDossier::kIbanBanque;
const char* kIbanClient = "FR1420041010050500013M02606";
const char* kIbanAutre = "DE89370400440532013000";
using PutIbanFn = void (*)(uint8_t*, int, const char*);
constexpr PutIbanFn PutIban = &PaymentsWindowsDossier::PutIban;
constexpr PutIbanFn PutBic = &PaymentsWindowsDossier::PutBic;

using payments_windows::Ensuite;

class RemiseBqView : public ::testing::Test {
 protected:
  void SetUp() override {
    OffscreenApp();
    ASSERT_TRUE(dossier.IsReady());
    CModeRegl modes;
    modes.InitBuffer();
    auto* m = static_cast<uint8_t*>(modes.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(m + CModeRegl::kCode), "RPRL");
    m[CModeRegl::kNature] = 2;
    ASSERT_GE(modes.Insert(), 0);
    modes.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(m + CModeRegl::kCode), "RVIR");
    m[CModeRegl::kNature] = 8;
    ASSERT_GE(modes.Insert(), 0);
    ASSERT_TRUE(PaymentsWindowsDossier::BanqueDuPort());
    // The customer's first account and its mandate, FIRST.
    CClient clients;
    char code[CClient::kCodeSize] = "C1";
    ASSERT_GE(clients.GetEqual(0, code, sizeof code), 0);
    auto* c = static_cast<uint8_t*>(clients.GetBuffer());
    RecordPutText(c, CClient::kNom, 30, "Dupont");
    PutIban(c, CClient::kIBAN, kIbanClient);
    PutBic(c, CClient::kBIC, "CRLYFRPP");
    RecordPutText(c, mandat::kMandats[0].reference.offset, mandat::kMandats[0].reference.width, "RUM-0001");
    RecordPut<sDate>(c, mandat::kMandats[0].signature.offset, sDate(1, 1, 2024));
    c[mandat::kMandats[0].sequence.offset] = 2;
    ASSERT_GE(clients.Update(), 0);
    payments_windows::Garder(garde);
    folder = std::filesystem::temp_directory_path() / ("remise-bq-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    if (CRemiseBqView* vue = CRemiseBqView::GetOuverte()) delete vue;
    std::filesystem::remove_all(folder);
    EWistral::ResetCurrentUser();
  }
  // A direct debit of the customer on its first mandate, FIRST, dated today.
  long Prelevement(double montant, bool compte = true) {
    const long pos = dossier.Paiement(montant);
    CPaiement paiements;
    EXPECT_GE(paiements.RePos(pos), 0);
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(p + RP::CodeModeRegl.offset), "RPRL");
    EDate today;
    today.Today();
    RecordPut<EDate>(p, RP::DatePaiement.offset, today);
    if (compte) {
      PutIban(p, RP::IBAN.offset, kIbanClient);
      PutBic(p, RP::BIC.offset, "CRLYFRPP");
      RecordPutText(p, RP::NomBanque.offset, RP::NomBanque.width, "LCL");
      RecordPutText(p, RP::RefMandat.offset, RP::RefMandat.width, "RUM-0001");
      RecordPut<sDate>(p, RP::Date2.offset, sDate(1, 1, 2024));
      p[RP::FinalRecurrentPremierOFF.offset] = 2;
    }
    EXPECT_GE(paiements.Update(pos), 0);
    return pos;
  }
  static std::vector<uint8_t> Record(long pos) {
    CPaiement paiements;
    EXPECT_GE(paiements.RePos(pos), 0);
    const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
    return std::vector<uint8_t>(p, p + CPaiement::kTailleRecord);
  }
  static uint8_t MandatClient() {
    CClient clients;
    char code[CClient::kCodeSize] = "C1";
    EXPECT_GE(clients.GetEqual(0, code, sizeof code), 0);
    return static_cast<const uint8_t*>(clients.GetBuffer())[mandat::kMandats[0].sequence.offset];
  }
  // The window on the direct debits, every payment ticked, the bank chosen.
  CRemiseBqView* Ouvrir(int type) {
    CRemiseBqView* vue = CRemiseBqView::Ouvrir(nullptr);
    if (!vue) return nullptr;
    QComboBox* types = vue->GetTypes();
    types->setCurrentIndex(types->findData(type));
    vue->Relire();
    vue->PointerTout(true);
    vue->GetBanques()->setCurrentIndex(vue->GetBanques()->findData(QStringLiteral("BQ1")));
    vue->m_choisirFichier = [this](const Chaine& propose, bool) {
      ++fichiersDemandes;
      return Chaine((folder / propose.GetString()).c_str());
    };
    return vue;
  }
  size_t Fichiers() const {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) n += e.is_regular_file();
    return n;
  }

  PaymentsWindowsDossier dossier;
  QTimer garde;
  std::filesystem::path folder;
  int fichiersDemandes = 0;
};

TEST_F(RemiseBqView, WithoutTypeNoDialogNoFileAndTheStatementRecords) {
  const long a = dossier.Paiement(40), b = dossier.Paiement(60);
  for (long pos : {a, b}) {
    CPaiement paiements;
    ASSERT_GE(paiements.RePos(pos), 0);
    EDate today;
    today.Today();
    RecordPut<EDate>(static_cast<uint8_t*>(paiements.GetBuffer()), RP::DatePaiement.offset, today);
    ASSERT_GE(paiements.Update(pos), 0);
  }
  CRemiseBqView* vue = Ouvrir(remise_bq::kTypeTous);
  ASSERT_TRUE(vue);
  EXPECT_DOUBLE_EQ(vue->GetTotaux().absolu, 100);
  const remise_bq::Numero numero = vue->GetNumero();
  // "Imprimer" first: the same number, nothing recorded.
  int statements = 0;
  vue->m_imprimer = [&](SPrintRemiseBq* provider) {
    ++statements;
    EXPECT_FALSE(provider->m_validation);
    EXPECT_EQ(provider->m_numero.numero, numero.numero);
    return true;
  };
  vue->Imprimer();
  EXPECT_EQ(Record(a)[RP::RemisEnBanque.offset], 0);
  EXPECT_EQ(vue->GetNumero().numero, numero.numero);
  vue->m_imprimer = [&](SPrintRemiseBq* provider) {
    ++statements;
    EXPECT_TRUE(provider->m_validation);
    EXPECT_EQ(provider->m_numero.numero, numero.numero);
    return true;
  };
  EMessageRecorder messages;
  EXPECT_TRUE(vue->Valider());
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(statements, 2);
  EXPECT_EQ(fichiersDemandes, 0);
  EXPECT_EQ(Record(a)[RP::RemisEnBanque.offset], 1);
  EXPECT_EQ(RecordGet<int32_t>(Record(b).data(), RP::NumeroRemise.offset), numero.numero);
  EXPECT_EQ(vue->GetNumero().numero, numero.numero + 1);
  EXPECT_DOUBLE_EQ(vue->GetTotaux().absolu, 0);
  EXPECT_EQ(vue->GetListe().GetFirst(), -1) << "the remitted payments left the list";
}

TEST_F(RemiseBqView, AUsedNumberIsRefusedAndTheNextFreeOneProposed) {
  const long a = Prelevement(30);
  CRemiseBqView* vue = Ouvrir(remise_bq::kTypeTous);
  ASSERT_TRUE(vue);
  const remise_bq::Numero numero = vue->GetNumero();
  // Another remittance took that number meanwhile.
  const long autre = dossier.Paiement(5);
  {
    CPaiement paiements;
    ASSERT_GE(paiements.RePos(autre), 0);
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    p[RP::RemisEnBanque.offset] = 1;
    std::memcpy(p + RP::PrefixeRemise.offset, numero.prefixe, 4);
    RecordPut<int32_t>(p, RP::NumeroRemise.offset, numero.numero);
    RecordPut<EDate>(p, RP::DateRemise.offset, EDate(2026, 12, 31));
    ASSERT_GE(paiements.Update(autre), 0);
  }
  const std::vector<uint8_t> avant = Record(a);
  bool imprime = false;
  vue->m_imprimer = [&](SPrintRemiseBq*) { return imprime = true; };
  EMessageRecorder messages;
  EXPECT_FALSE(vue->Valider());
  Chaine format;
  EXPECT_TRUE(format.LoadString(CRemiseBqView::kStringNumeroUtilise));
  ASSERT_EQ(messages.Messages().size(), 1u);
  const std::string texte = messages.Messages()[0].content.GetString();
  EXPECT_NE(texte.find(EDate(2026, 12, 31).DateToString(EDate::formatFull).GetString()), std::string::npos)
      << texte << " / " << EDate(2026, 12, 31).DateToString(EDate::formatFull).GetString();
  EXPECT_FALSE(imprime);
  EXPECT_EQ(Record(a), avant);
  EXPECT_EQ(vue->GetNumero().numero, numero.numero + 1) << "the next free number is proposed";
}

TEST_F(RemiseBqView, ASepaDirectDebitCancelledAtItsStatementLeavesNothing) {
  const long a = Prelevement(30);
  CRemiseBqView* vue = Ouvrir(2);
  ASSERT_TRUE(vue);
  const std::vector<uint8_t> avant = Record(a);
  vue->m_imprimer = [](SPrintRemiseBq*) { return false; };
  Ensuite([](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
  EMessageRecorder messages;
  EXPECT_FALSE(vue->Valider());
  for (const auto& m : messages.Messages()) ADD_FAILURE() << m.instruction.GetString() << " " << m.content.GetString();
  EXPECT_EQ(fichiersDemandes, 1);
  EXPECT_EQ(Fichiers(), 0u) << "no bank file, not even a temporary one";
  EXPECT_EQ(Record(a), avant);
  EXPECT_EQ(MandatClient(), 2) << "the mandate is FIRST still";
}

TEST_F(RemiseBqView, ASepaDirectDebitRecordedPutsItsFileInPlaceAndTurnsTheMandates) {
  const long a = Prelevement(30);
  CRemiseBqView* vue = Ouvrir(2);
  ASSERT_TRUE(vue);
  vue->m_imprimer = [](SPrintRemiseBq*) { return true; };
  Ensuite([](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
  EMessageRecorder messages;
  ASSERT_TRUE(vue->Valider()) << (messages.Messages().empty() ? "" : messages.Messages()[0].instruction.GetString());
  EXPECT_EQ(Fichiers(), 1u);
  for (const auto& e : std::filesystem::directory_iterator(folder))
    EXPECT_NE(e.path().filename().string()[0], '.') << "the temporary name is gone";
  EXPECT_EQ(Record(a)[RP::RemisEnBanque.offset], 1);
  EXPECT_EQ(Record(a)[RP::FinalRecurrentPremierOFF.offset], 3);
  EXPECT_EQ(MandatClient(), 3);
}

TEST_F(RemiseBqView, TheDirectDebitDialogShowsSepaAgainAndTheLastCfonbType) {
  Prelevement(30);
  Prelevement(20);
  CRemiseBqView* vue = Ouvrir(2);
  ASSERT_TRUE(vue);
  vue->m_imprimer = [](SPrintRemiseBq*) { return false; };
  Ensuite([](QWidget* dialog) {
    static_cast<QRadioButton*>(dialog->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(CPrelevementDlg::IDC_CFONB)))
        ->click();
    dialog->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(CPrelevementDlg::IDC_TYPE_CFONB))->setCurrentIndex(1);
    static_cast<QDialog*>(dialog)->accept();
  });
  EMessageRecorder messages;
  EXPECT_FALSE(vue->Valider());
  bool sepa = false;
  int type = -1;
  Ensuite([&](QWidget* dialog) {
    sepa = dialog->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(CPrelevementDlg::IDC_SEPA))->isChecked();
    type = dialog->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(CPrelevementDlg::IDC_TYPE_CFONB))->currentIndex();
    static_cast<QDialog*>(dialog)->reject();
  });
  EXPECT_FALSE(vue->Valider());
  EXPECT_TRUE(sepa);
  EXPECT_EQ(type, 1);
}

TEST_F(RemiseBqView, APaymentWithoutBankDetailsIsNotGivenItsCustomersAccount) {
  const long a = Prelevement(30, false);
  CRemiseBqView* vue = Ouvrir(2);
  ASSERT_TRUE(vue);
  vue->Relire();
  EXPECT_TRUE(EIBAN().IsEmpty());
  const std::vector<uint8_t> r = Record(a);
  EIBAN iban;
  std::memcpy(static_cast<void*>(&iban), r.data() + RP::IBAN.offset, sizeof iban);
  EXPECT_TRUE(iban.IsEmpty());
  EXPECT_EQ(r[RP::RefMandat.offset], 0);
}

// The accounts of a customer with four of them, the first and third with
// an IBAN; the payment's own account, matching none, as a fifth line.
TEST_F(RemiseBqView, TheBankDetailsListTheAccountsWithAnIbanAndThePaymentsOwn) {
  {
    CClient clients;
    char code[CClient::kCodeSize] = "C1";
    ASSERT_GE(clients.GetEqual(0, code, sizeof code), 0);
    auto* c = static_cast<uint8_t*>(clients.GetBuffer());
    PutIban(c, CClient::kIBAN + 2 * CClient::kCompteBancaireSize, kIbanBanque);
    PutBic(c, CClient::kBIC + 2 * CClient::kCompteBancaireSize, "BNPAFRPP");
    RecordPutText(c, mandat::kMandats[2].reference.offset, mandat::kMandats[2].reference.width, "RUM-0003");
    c[mandat::kMandats[2].sequence.offset] = 3;
    ASSERT_GE(clients.Update(), 0);
  }
  std::vector<uint8_t> p(dict::Paiement::kSize, 0);
  {
    const std::vector<uint8_t> stored = Record(Prelevement(10));
    std::copy(stored.begin(), stored.end(), p.begin());
  }
  PutIban(p.data(), RP::IBAN.offset, kIbanAutre);
  PutBic(p.data(), RP::BIC.offset, "COBADEFF");
  const std::vector<uint8_t> propre = p;
  CModifRIBDlg dialog(p.data());
  dialog.show();
  QListWidget* comptes = dialog.GetComptes();
  ASSERT_EQ(comptes->count(), 3);
  EXPECT_EQ(comptes->item(0)->data(Qt::UserRole).toInt(), 0);
  EXPECT_EQ(comptes->item(1)->data(Qt::UserRole).toInt(), 2);
  EXPECT_EQ(comptes->item(2)->data(Qt::UserRole).toInt(), CModifRIBDlg::kComptePaiement);
  EXPECT_EQ(comptes->currentRow(), 2) << "the payment's own account is chosen";
  comptes->setCurrentRow(1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data() + RP::RefMandat.offset)), "RUM-0003");
  EXPECT_EQ(p[RP::FinalRecurrentPremierOFF.offset], 3);
  EXPECT_EQ(dialog.GetIban()->text().remove(QLatin1Char(' ')), QString::fromLatin1(kIbanBanque));
  comptes->setCurrentRow(2);
  EXPECT_EQ(std::memcmp(p.data() + RP::BIC.offset, propre.data() + RP::BIC.offset,
                        RP::AdresseBanque.offset + RP::AdresseBanque.width - RP::BIC.offset),
            0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data() + RP::RefMandat.offset)), "RUM-0001");
  // A wrong IBAN keeps the dialog open.
  dialog.GetIban()->setText(QStringLiteral("FR7630006000011234567890180"));
  EMessageRecorder messages;
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(std::string(messages.Messages()[0].instruction.GetString()) + messages.Messages()[0].content.GetString(),
            Chaine("L'IBAN n'est pas valide !").GetString());
}

// The order by document number: without right 248 and without an index
// the list stays as it was; with the right the index is built in the
// background and the list follows it.
TEST_F(RemiseBqView, TheOrderByDocumentNumberIsBuiltWithItsRightOnly) {
  EDate today;
  today.Today();
  for (int32_t numero : {30, 20, 10}) {
    const long pos = dossier.Paiement(numero);
    CPaiement paiements;
    ASSERT_GE(paiements.RePos(pos), 0);
    RecordPut<EDate>(static_cast<uint8_t*>(paiements.GetBuffer()), RP::DatePaiement.offset, today);
    ASSERT_GE(paiements.Update(pos), 0);
    ASSERT_TRUE(PaymentsWindowsDossier::Piece(pos, "FA", numero));
  }
  const auto Ordre = [](CRemiseBqView* vue) { return PaymentsWindowsDossier::Pieces(vue->GetListe()); };
  EWistral::SetCurrentUser(Chaine("U1"), {CRemiseBqView::ID_COMMANDE});
  CRemiseBqView* vue = CRemiseBqView::Ouvrir(nullptr);
  ASSERT_TRUE(vue);
  EXPECT_EQ(Ordre(vue), (std::vector<int32_t>{30, 20, 10}));
  vue->GetTri(false)->click();
  EXPECT_FALSE(vue->IsIndexEnCours());
  EXPECT_EQ(Ordre(vue), (std::vector<int32_t>{30, 20, 10})) << "no index without right 248";
  // Both orders exclude each other.
  vue->GetTri(true)->click();
  EXPECT_FALSE(vue->GetTri(false)->isChecked());
  vue->GetTri(true)->click();
  EWistral::SetCurrentUser(Chaine("U1"), {CRemiseBqView::ID_COMMANDE, CRemiseBqView::kDroitIndex});
  vue->GetTri(false)->click();
  for (int i = 0; i < 500 && vue->IsIndexEnCours(); ++i) {
    QApplication::processEvents();
    QThread::msleep(10);
  }
  EXPECT_FALSE(vue->IsIndexEnCours());
  EXPECT_EQ(Ordre(vue), (std::vector<int32_t>{10, 20, 30}));
  // The window's order is kept for the next ones: not for the tests after.
  vue->GetTri(false)->click();
}

// Transfers: the transfer dialog, SEPA again at each opening and the
// operation of the last time; the file written and put in place once the
// statement went through.
TEST_F(RemiseBqView, ATransferRemittanceAsksItsDialogAndWritesItsFile) {
  const long a = Prelevement(45);
  {
    CPaiement paiements;
    ASSERT_GE(paiements.RePos(a), 0);
    std::strcpy(reinterpret_cast<char*>(static_cast<uint8_t*>(paiements.GetBuffer()) + RP::CodeModeRegl.offset), "RVIR");
    ASSERT_GE(paiements.Update(a), 0);
  }
  CRemiseBqView* vue = Ouvrir(8);
  ASSERT_TRUE(vue);
  ASSERT_DOUBLE_EQ(vue->GetTotaux().absolu, 45);
  vue->m_imprimer = [](SPrintRemiseBq*) { return false; };
  Ensuite([](QWidget* dialog) {
    dialog->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(CRemiseVirDlg::IDC_CFONB))->click();
    dialog->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(CRemiseVirDlg::IDC_OPERATION))->setCurrentIndex(2);
    static_cast<QDialog*>(dialog)->accept();
  });
  EMessageRecorder messages;
  EXPECT_FALSE(vue->Valider()) << "the statement cancelled";
  EXPECT_EQ(Fichiers(), 0u);
  EXPECT_EQ(Record(a)[RP::RemisEnBanque.offset], 0);
  bool sepa = false, operationActive = true;
  int operation = -1;
  vue->m_imprimer = [](SPrintRemiseBq*) { return true; };
  Ensuite([&](QWidget* dialog) {
    sepa = dialog->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(CRemiseVirDlg::IDC_SEPA))->isChecked();
    auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(CRemiseVirDlg::IDC_OPERATION));
    operation = combo->currentIndex();
    operationActive = combo->isEnabled();
    static_cast<QDialog*>(dialog)->accept();
  });
  EXPECT_TRUE(vue->Valider()) << (messages.Messages().empty() ? "" : messages.Messages()[0].content.GetString());
  EXPECT_TRUE(sepa);
  EXPECT_EQ(operation, 2);
  EXPECT_FALSE(operationActive) << "the operation is CFONB's";
  EXPECT_EQ(Fichiers(), 1u);
  EXPECT_EQ(Record(a)[RP::RemisEnBanque.offset], 1);
}

// The drawee's columns added and edited on the current line; an IBAN
// typed as text becomes the payment's own.
TEST_F(RemiseBqView, TheDraweesColumnsAndAnIbanTypedInTheGrid) {
  Prelevement(45);
  CRemiseBqView* vue = Ouvrir(remise_bq::kTypeTous);
  ASSERT_TRUE(vue);
  vue->show();
  EGrid& grille = vue->GetGrid();
  const auto colonnes = [&grille](uint32_t id) {
    int n = 0;
    for (int c = 0; c < grille.GetNbCols(); ++c) n += grille.GetColId(c) == id;
    return n;
  };
  vue->EditerColonnes({{RP::RefTire.id, "Réf. du tiré"}, {RP::NomTireur.id, "Nom du tireur"}});
  EXPECT_EQ(colonnes(RP::RefTire.id), 1);
  EXPECT_EQ(colonnes(RP::NomTireur.id), 1);
  EXPECT_EQ(grille.GetFocusCol(), RP::RefTire.id);
  const int avant = grille.GetNbCols();
  vue->EditerColonnes({{RP::RefTire.id, "Réf. du tiré"}});
  EXPECT_EQ(grille.GetNbCols(), avant) << "a column is added once";
  grille.CancelCurrent();
  auto* p = static_cast<uint8_t*>(grille.GetBuffer());
  RecordPutText(p, RP::ImprimeIBAN.offset, RP::ImprimeIBAN.width, "FR76 3000 6000 0112 3456 7890 189");
  grille.GetMsg()->OnModifyControl(RP::ImprimeIBAN.id, 0);
  EIBAN iban;
  std::memcpy(static_cast<void*>(&iban), p + RP::IBAN.offset, sizeof iban);
  EXPECT_EQ(std::string(iban.GetText().GetString()), kIbanBanque);
}

// The generation of payments hands over its mode and date: the window
// opens on them, once.
TEST_F(RemiseBqView, TheModeAndDateHandedOverAreTakenOnce) {
  const ERegKey cle{Chaine("Générer Règlements/Client")};
  cle[Chaine("Mode de règlement")].Set(Chaine("RPRL"));
  cle[Chaine("Date de Paiements générés")].Set(EDate(2026, 12, 31).DateToString(EDate::formatFull));
  CRemiseBqView* vue = CRemiseBqView::Ouvrir(nullptr);
  ASSERT_TRUE(vue);
  EXPECT_EQ(std::string(vue->GetFiltre().mode.GetString()), "RPRL");
  EXPECT_EQ(vue->GetFiltre().du, EDate(2026, 12, 31));
  EXPECT_EQ(vue->GetFiltre().au, EDate(2026, 12, 31));
  EXPECT_TRUE(cle[Chaine("Mode de règlement")].Get(Chaine()).IsEmpty());
  EXPECT_TRUE(cle[Chaine("Date de Paiements générés")].Get(Chaine()).IsEmpty());
}

// The mode and the mandate sequence edited in the grid: an unknown mode is
// refused and nothing written; a new mode that takes the payment out of the
// type listed makes it leave the list; the sequence's drop-down lists the
// four sequences by their values.
TEST_F(RemiseBqView, TheModeAndTheSequenceEditedInTheGrid) {
  const long a = Prelevement(45);
  CRemiseBqView* vue = Ouvrir(2);
  ASSERT_TRUE(vue);
  vue->PointerTout(false);
  EGrid& grille = vue->GetGrid();
  ASSERT_EQ(grille.GetNbRows(), 1);
  EGridMsg* msg = grille.GetMsg();
  EXPECT_EQ(msg->IsEditCol(RP::CodeModeRegl.id), 1);
  EXPECT_EQ(msg->IsEditCol(RP::FinalRecurrentPremierOFF.id), 1);
  EXPECT_EQ(msg->IsEditCol(RP::DatePaiement.id), 0);
  {
    QWidget parent;
    std::unique_ptr<EControl> mode(msg->GetControl(RP::CodeModeRegl.id, &parent));
    EXPECT_TRUE(dynamic_cast<GEditCombo*>(mode.get()));
    std::unique_ptr<EControl> sequence(msg->GetControl(RP::FinalRecurrentPremierOFF.id, &parent));
    auto* liste = dynamic_cast<QComboBox*>(sequence.get());
    ASSERT_TRUE(liste);
    ASSERT_EQ(liste->count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(liste->itemData(i).toInt(), i + 1);
    EXPECT_EQ(liste->itemText(1), u"Premier prélèvement d’une série (FIRST)"_qs);
  }

  // The sequence: FIRST becomes RECURRENT.
  ASSERT_TRUE(grille.SetFocus(0, RP::FinalRecurrentPremierOFF.id));
  auto* p = static_cast<uint8_t*>(grille.GetBuffer());
  p[RP::FinalRecurrentPremierOFF.offset] = 3;
  msg->SetModifyLine(true);
  ASSERT_TRUE(grille.SaveCurrent(true));
  EXPECT_EQ(Record(a)[RP::FinalRecurrentPremierOFF.offset], 3);

  // An unknown mode: refused, the payment as it was.
  const std::vector<uint8_t> avant = Record(a);
  {
    EMessageRecorder messages;
    p = static_cast<uint8_t*>(grille.GetBuffer());
    RecordPutText(p, RP::CodeModeRegl.offset, RP::CodeModeRegl.width, "XXX");
    msg->SetModifyLine(true);
    EXPECT_FALSE(grille.SaveCurrent(true));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(Record(a), avant);
    grille.CancelCurrent();
  }
  // A transfer's mode: written, and the payment leaves the direct debits.
  p = static_cast<uint8_t*>(grille.GetBuffer());
  RecordPutText(p, RP::CodeModeRegl.offset, RP::CodeModeRegl.width, "RVIR");
  msg->SetModifyLine(true);
  ASSERT_TRUE(grille.SaveCurrent(true));
  EXPECT_EQ(Reglements::Texte(Record(a).data(), RP::CodeModeRegl.offset, RP::CodeModeRegl.width), Chaine("RVIR"));
  for (int i = 0; i < 10 && grille.GetNbRows() != 0; ++i) QApplication::processEvents();
  EXPECT_EQ(grille.GetNbRows(), 0);
}

// "Afficher le Total" shows ticked and does nothing; the properties offer
// the window's rubrics and leave out the suppliers' table.
TEST_F(RemiseBqView, TheMenuShowsTheTotalTickedAndThePropertiesTheirRubrics) {
  Prelevement(45);
  CRemiseBqView* vue = Ouvrir(remise_bq::kTypeTous);
  ASSERT_TRUE(vue);
  std::unique_ptr<QMenu> menu(vue->CreerMenu());
  QAction* total = menu->findChild<QAction*>(QStringLiteral("cmd%1").arg(CRemiseBqView::ID_AFFICHER_TOTAL));
  ASSERT_TRUE(total);
  EXPECT_EQ(total->text(), u"Afficher le Total"_qs);
  EXPECT_TRUE(total->isCheckable() && total->isChecked());
  EXPECT_FALSE(total->isEnabled());

  int vues = 0;
  vue->m_proprietes = [&vues](EGridPropSheet& feuille) {
    ++vues;
    ASSERT_TRUE(feuille.GetRubricList());
    EXPECT_EQ(*feuille.GetRubricList(), (std::vector<uint32_t>{17137, 19483, 19484}));
    ASSERT_TRUE(feuille.GetTableList());
    EXPECT_EQ(*feuille.GetTableList(), (std::vector<uint32_t>{dict::Fourn::kTableId}));
  };
  vue->OnProprietes();
  EXPECT_EQ(vues, 1);
}

}  // namespace remise_bq_view_test
