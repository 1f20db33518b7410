// The transfer dialog, by clicks: the rules of its boxes, its common
// piece number, its preview that flags nothing and hands its parameters
// on, its OK that transfers to the file chosen, the save of a test of
// "param.ini"; and the accountant-exchange product that is not there, with
// its dialog.
#include "management/accounting/CTransfertComptaDlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "data/EAppServices.h"
#include "framework/mulvane/EMulvane.h"
#include "framework/qt/QtText.h"
#include "reports/accounting/SPrintTransfert.h"
#include "ui/controls/CDateEdit.h"
#include "tests/business/accounting/AccountingDossier.h"
#include "tests/management/accounting/WriterFichier.h"

namespace c_transfert_compta_dlg_test {

void Application() {
  static int argc = 1;
  static char name[] = "test_management_accounting";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

class TransfertComptaDlg : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    ASSERT_TRUE(m_dossier.IsReady());
    AccountingDossier::AddClient("C1", "Client Un", "411C1");
    ASSERT_GE(AccountingDossier::AddArticleVente("ART1", "706100"), 0);
    m_provider = std::make_unique<SPrintTransfert>();
    ASSERT_TRUE(m_provider->CreerTablesTravail());
    m_dialog = std::make_unique<CTransfertComptaDlg>(nullptr, m_provider.get(), false, false);
    m_dialog->show();
  }
  void TearDown() override {
    CTransfertComptaDlg::SetChoixFichier({});
    CTransfertComptaDlg::SetApercuPret({});
  }
  void Cliquer(int id) { QTest::mouseClick(m_dialog->Case(id), Qt::LeftButton, {}, QPoint(4, 4)); }
  // The month of March 2024 in the date edits.
  void Mars() {
    m_dialog->findChild<CDateEdit*>(u"ctl%1"_qs.arg(CTransfertComptaDlg::IDC_DEBUT))->SetDate(EDate(2024, 3, 1));
    m_dialog->findChild<CDateEdit*>(u"ctl%1"_qs.arg(CTransfertComptaDlg::IDC_FIN))->SetDate(EDate(2024, 3, 31));
  }
  static uint8_t EtatCompta(long position) {
    return AccountingDossier::OctetStocke(CPiece::kTableId, position, dict::Piece::Cloture.offset);
  }

  AccountingDossier m_dossier;
  std::unique_ptr<SPrintTransfert> m_provider;
  std::unique_ptr<CTransfertComptaDlg> m_dialog;
};

TEST_F(TransfertComptaDlg, BoxesFollowTheirRules) {
  using D = CTransfertComptaDlg;
  QCheckBox* validees = m_dialog->Case(D::IDC_VALIDEES);
  EXPECT_FALSE(m_dialog->BoutonOK()->isEnabled()) << "no kind chosen";
  EXPECT_FALSE(validees->isEnabled());
  Cliquer(D::IDC_VENTES);
  EXPECT_TRUE(m_dialog->BoutonOK()->isEnabled());
  Cliquer(D::IDC_TICKETS);
  EXPECT_TRUE(validees->isEnabled());
  Cliquer(D::IDC_VALIDEES);
  EXPECT_TRUE(validees->isChecked());
  // Unchecking "Ventes" after "Tickets": the last box clicked decides.
  Cliquer(D::IDC_VENTES);
  EXPECT_FALSE(validees->isEnabled());
  EXPECT_FALSE(validees->isChecked());
  EXPECT_TRUE(m_dialog->Case(D::IDC_CENTR_CAISSE)->isEnabled());
  EXPECT_FALSE(m_dialog->Piece()->isEnabled()) << "no centralisation ticked";
  Cliquer(D::IDC_CENTR_CAISSE);
  EXPECT_TRUE(m_dialog->Piece()->isEnabled());
  Cliquer(D::IDC_TICKETS);
  EXPECT_FALSE(m_dialog->Case(D::IDC_CENTR_CAISSE)->isEnabled());
  EXPECT_FALSE(m_dialog->Piece()->isEnabled());
  EXPECT_FALSE(m_dialog->BoutonOK()->isEnabled());

  EDate today;
  today.Today();
  char piece[32];
  std::snprintf(piece, sizeof piece, "CAISSES%04d%02d%02d", today.GetYear(), today.GetMonth(), today.GetDay());
  EXPECT_EQ(m_dialog->Piece()->text(), QString::fromLatin1(piece));
  // The re-transfer warns of duplicates.
  EMessageRecorder messages;
  Cliquer(D::IDC_RETRANSFERT);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(std::string(messages.Messages()[0].content.GetString()).rfind("Attention !", 0), 0u);
}

// The preview flags nothing and hands its parameters on; OK transfers
// them to the file chosen.
TEST_F(TransfertComptaDlg, PreviewThenOk) {
  const long fa = AccountingDossier::AddPieceStockee(TypePiece::kFacture, "FA", 1, EDate(2024, 3, 5));
  Mars();
  Cliquer(CTransfertComptaDlg::IDC_VENTES);
  ParamTransfert vu;
  int apercus = 0;
  CTransfertComptaDlg::SetApercuPret([&](const ParamTransfert& p) {
    vu = p;
    ++apercus;
  });
  m_dialog->Commande(CTransfertComptaDlg::ID_APERCU)->trigger();
  EXPECT_EQ(apercus, 1);
  EXPECT_TRUE(vu.Ventes);
  EXPECT_EQ(vu.DateFinTransfert, EDate(2024, 3, 31));
  EXPECT_EQ(m_dialog->GetCommandeFin(), CTransfertComptaDlg::ID_APERCU);
  EXPECT_GT(m_provider->Ecritures()->GetNbDatas(true), 0);
  EXPECT_EQ(EtatCompta(fa), 0);

  const std::string fichier = m_dossier.Folder() + "/transfert.txt";
  const FabriqueExportCompta avant = SetFabriqueExportCompta(
      [](int, const Chaine& chemin, const EDate&, const EDate&, int&) -> std::unique_ptr<CExportComptaExpert> {
        return std::make_unique<WriterFichier>(chemin, true);
      });
  CTransfertComptaDlg::SetChoixFichier([&](QWidget*, const Chaine&) { return Chaine(fichier.c_str()); });
  EMessageRecorder messages;
  m_dialog->Types()->setCurrentIndex(m_dialog->Types()->findData(TypesTransfert::kFormatExpert));
  m_dialog->WriteTransferTables(m_dialog->LireParametres());
  EXPECT_TRUE(std::filesystem::exists(fichier)) << (messages.Messages().empty() ? "" : messages.Messages()[0].content.GetString());
  EXPECT_EQ(EtatCompta(fa), 2);
  SetFabriqueExportCompta(avant);
}

TEST_F(TransfertComptaDlg, SaveOfATestOfParamIni) {
  ParamTransfert param;
  param.Ventes = true;
  {
    CFichierIniSauvegarde sauvegarde(param, nullptr);
    sauvegarde.show();
    EXPECT_FALSE(sauvegarde.Champ(CFichierIniSauvegarde::IDC_TEST)->isEnabled());
    QTest::mouseClick(sauvegarde.Sauver(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(sauvegarde.Champ(CFichierIniSauvegarde::IDC_TEST)->isEnabled());
    sauvegarde.Champ(CFichierIniSauvegarde::IDC_TEST)->setText(u"Mensuel"_qs);
    sauvegarde.Champ(CFichierIniSauvegarde::IDC_RESULTAT)->setText(u"res.txt"_qs);
    EMessageRecorder messages;
    sauvegarde.accept();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_STREQ(messages.Messages()[0].content.GetString(), "Sauvegarde effectuée.");
  }
  const std::string ini = m_dossier.Folder() + "/param.ini";
  ASSERT_TRUE(std::filesystem::exists(ini));
  const auto avant = std::filesystem::file_size(ini);
  // A file that cannot be written: the message, nothing saved.
  chmod(ini.c_str(), 0400);
  chmod(m_dossier.Folder().c_str(), 0500);
  if (access(m_dossier.Folder().c_str(), W_OK) != 0) {
    CFichierIniSauvegarde sauvegarde(param, nullptr);
    sauvegarde.show();
    QTest::mouseClick(sauvegarde.Sauver(), Qt::LeftButton, {}, QPoint(4, 4));
    sauvegarde.Champ(CFichierIniSauvegarde::IDC_TEST)->setText(u"Autre"_qs);
    EMessageRecorder messages;
    sauvegarde.accept();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_STREQ(messages.Messages()[0].content.GetString(), "Problème d'ouverture du fichier ini.");
    EXPECT_EQ(std::filesystem::file_size(ini), avant);
  }
  chmod(m_dossier.Folder().c_str(), 0700);
  chmod(ini.c_str(), 0600);
}

// The dialog towards the accountant-exchange product: no destination to
// choose, its own captions, the maker's text format; its OK says that the
// product is not installed, closes, and leaves every invoice unflagged, no
// history and no file chooser asked.
TEST_F(TransfertComptaDlg, TheDialogTowardsTheExchangeProductTransfersNothingWithoutIt) {
  const long fa1 = AccountingDossier::AddPieceStockee(TypePiece::kFacture, "FA", 1, EDate(2024, 3, 5));
  using D = CTransfertComptaDlg;
  CTransfertComptaRSDlg dialog(nullptr, m_provider.get());
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), u"Transfert vers autres comptabilités"_qs);
  EXPECT_FALSE(dialog.Types()->isVisible());
  EXPECT_FALSE(dialog.Case(D::IDC_AUTRES_FORMATS)->isVisible());
  EXPECT_EQ(dialog.Case(D::IDC_CENTR_CAISSE)->text(), u"&Centralisation de la Caisse"_qs);
  EXPECT_EQ(dialog.Case(D::IDC_CENTR_REGL)->text(), u"&Centralisation des règlements"_qs);
  EXPECT_EQ(dialog.Case(D::IDC_ANALYTIQUE)->text(), u"&Transfert Analytique"_qs);
  dialog.Types()->setCurrentIndex(dialog.Types()->count() - 1);
  QTest::mouseClick(dialog.Case(D::IDC_VENTES), Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_EQ(dialog.LireParametres().TypeTransfert, 0);
  bool choisi = false;
  CTransfertComptaDlg::SetChoixFichier([&](QWidget*, const Chaine&) {
    choisi = true;
    return Chaine((m_dossier.Folder() + "/rs.txt").c_str());
  });
  EMessageRecorder messages;
  QTest::mouseClick(dialog.BoutonOK(), Qt::LeftButton);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(std::string(messages.Messages()[0].content.GetString()).find("n'est pas installé"), std::string::npos);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(choisi);
  EXPECT_FALSE(std::filesystem::exists(m_dossier.Folder() + "/rs.txt"));
  EXPECT_EQ(EtatCompta(fa1), 0);
  EXPECT_EQ(AccountingDossier::NbHistorique(), 0);
}

// Type 2 towards a linked dossier of another currency: OK says so and the
// dialog stays open, nothing transferred.
TEST_F(TransfertComptaDlg, ALinkedDossierOfAnotherCurrencyKeepsTheDialogOpen) {
  const long fa1 = AccountingDossier::AddPieceStockee(TypePiece::kFacture, "FA", 1, EDate(2024, 3, 5));
  m_dossier.LierDossierCompta("XPF");
  CTransfertComptaDlg dialog(nullptr, m_provider.get(), false, false);
  dialog.show();
  const int lie = dialog.Types()->findData(TypesTransfert::kZelkComptabilite);
  ASSERT_GE(lie, 0);
  dialog.Types()->setCurrentIndex(lie);
  QTest::mouseClick(dialog.Case(CTransfertComptaDlg::IDC_VENTES), Qt::LeftButton, {}, QPoint(4, 4));
  EMessageRecorder messages;
  QTest::mouseClick(dialog.BoutonOK(), Qt::LeftButton);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_STREQ(messages.Messages()[0].instruction.GetString(), "Transfert d'écritures impossible !");
  EXPECT_STREQ(messages.Messages()[0].content.GetString(),
               "La devise du dossier comptable doit être identique à celle du dossier de la Tralon !");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(EtatCompta(fa1), 0);
  EXPECT_EQ(AccountingDossier::NbHistorique(), 0);
}

TEST(Mulvane, IsNotInstalledAndSaysSo) {
  std::string dit;
  EXPECT_FALSE(EMulvane::ShowInstallationMsg([&](const char* texte) { dit = texte; }));
  EXPECT_NE(dit.find("n'est pas installé"), std::string::npos);
}

}  // namespace c_transfert_compta_dlg_test
