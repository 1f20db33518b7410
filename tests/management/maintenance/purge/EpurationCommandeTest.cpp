// The purge wizard and the purge command: the wizard's pages and their
// buttons, Finish refusing a choice before no data, the command's
// refusals (nothing transferred, no access) and a whole purge with its
// backup first, its report, its event and the zip of the PDF copies.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/AppIdentity.h"
#include "base/ELoc.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "data/GDataTable.h"
#include "dict/Infos.h"
#include "dict/Piece.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "framework/wistral/EWistral.h"
#include "management/maintenance/purge/CEpurationDlg.h"
#include "management/maintenance/purge/CWizEpuration.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/management/app/DossierFixture.h"
#include "ui/controls/CDateEdit.h"

namespace {

namespace fs = std::filesystem;
namespace P = dict::Piece;
using A = EAppServices;
using Sel = EpurationSelection;

class PurgeCommand : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    m_lcid = ELoc::GetFormatLCID();
    ELoc::SetFormatLCID(0x040C);
    SetAppShortName("DF");
    m_backups = m_root + "/backups";
    m_archives = m_root + "/archives";
    SpecialZelkPath::Set(SpecialZelkPath::kBackups, m_backups.c_str());
    SpecialZelkPath::Set(SpecialZelkPath::kArchives, m_archives.c_str());
    GDataTable infos(dict::Infos::kTableId);
    const bool exists = infos.GetNextPhysical(-1) >= 0;
    if (!exists) infos.InitBuffer();
    auto* bytes = static_cast<char*>(infos.GetBuffer());
    std::memset(bytes + dict::Infos::NomSociete.offset, 0, dict::Infos::NomSociete.width);
    std::strcpy(bytes + dict::Infos::NomSociete.offset, "Durand");
    ASSERT_GE(exists ? infos.Update() : infos.Insert(), 0);
    auto& services = CEpurationDlg::Services::Get();
    services.ecrirePdf = [](long position, const Chaine& folder) {
      const std::string path = std::string(folder.GetString()) + "/" + std::to_string(position) + ".pdf";
      std::ofstream(path) << "%PDF-1.4";
      return Chaine(path.c_str());
    };
    services.recalcul = [this](QWidget*) {
      ++m_recalculs;
      return true;
    };
  }
  void TearDown() override {
    CEpurationDlg::Services::Get() = CEpurationDlg::Services();
    ELoc::SetFormatLCID(m_lcid);
    EWistral::ResetCurrentUser();
    SpecialZelkPath::Reset();
    Dossier::TearDown();
  }
  static void Add(uint8_t type, const char* prefix, int32_t number, const EDate& date, uint8_t state) {
    GDataTable pieces(P::kTableId);
    pieces.InitBuffer();
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    r[P::TypePiece.offset] = type;
    RecordPutText(r, P::PrefixePiece.offset, P::PrefixePiece.width, prefix);
    RecordPut<int32_t>(r, P::NumeroPiece.offset, number);
    RecordPut<EDate>(r, P::DatePiece.offset, date);
    r[P::Cloture.offset] = state;
    ASSERT_GE(pieces.Insert(), 0);
  }
  static bool Exists(uint8_t type, const char* prefix, int32_t number) {
    CPiece pieces;
    return pieces.GetPiece(type, prefix, number) >= 0;
  }
  static std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& e : fs::directory_iterator(folder, error)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  static unsigned Mode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
  }
  std::vector<std::string> Contents() const {
    std::vector<std::string> texts;
    for (const auto& m : m_messages.Messages()) texts.push_back(m.content.GetString());
    return texts;
  }
  // Walks the wizard with the sales group on, kinds `sortes` (control
  // ids of page 1), over 2018, then Finish.
  static void Walk(CWizEpuration* wizard, std::vector<int> sortes) {
    ASSERT_TRUE(wizard->PressNext());
    // The period combo's first dates, posted, come before the person's.
    QApplication::processEvents();
    CWizEpurationGroupe* ventes = wizard->GetGroupe(CWizEpurationGroupe::ventes);
    ventes->GetGroupe()->click();
    for (const int id : sortes) ventes->GetSorte(id)->click();
    ventes->GetDu()->SetDate(EDate(2018, 1, 1));
    ventes->GetAu()->SetDate(EDate(2018, 12, 31));
    for (int page = 0; page < 4; ++page) ASSERT_TRUE(wizard->PressNext()) << page;
    EXPECT_TRUE(wizard->PressFinish());
  }

  std::string m_backups, m_archives;
  int m_recalculs = 0;
  uint32_t m_lcid = 0;
};

TEST_F(PurgeCommand, NothingTransferredOrNoAccessStopsBeforeAnyBackup) {
  m_app->ExecuteCommand(CTralonApp::ID_SUPPRESSION_DONNEES);
  ASSERT_EQ(Contents().size(), 1u);
  EXPECT_EQ(Contents()[0], "Pour effectuer cette op\xE9ration, vous devez effectuer un transfert comptable auparavant.");
  Add(23, "FA", 1, EDate(2025, 6, 15), 2);
  // A user who is no administrator, with no window to ask one in.
  m_messages.Clear();
  EWistral::SetCurrentUser("VENDEUR", {4, 6280});
  m_app->ExecuteCommand(CTralonApp::ID_SUPPRESSION_DONNEES);
  EXPECT_TRUE(Contents().empty());
  EXPECT_FALSE(fs::exists(m_backups));
  EXPECT_FALSE(fs::exists(m_archives));
  EXPECT_TRUE(Exists(23, "FA", 1));
  // No to the question before the backup: nothing written, the dossier
  // free again.
  EWistral::ResetCurrentUser();
  m_app->ExecuteCommand(CTralonApp::ID_SUPPRESSION_DONNEES);
  ASSERT_EQ(Contents().size(), 1u);
  EXPECT_NE(Contents()[0].find("sauvegarde et un archivage"), std::string::npos);
  EXPECT_TRUE(Files(m_backups).empty());
  ASSERT_TRUE(m_app->GetDicoLoader()->SetDBExclusive(true, false));
  m_app->GetDicoLoader()->SetDBExclusive(false, false);
}

TEST_F(PurgeCommand, AWholePurgeBacksUpFirstThenReportsLogsAndZipsTheCopies) {
  Add(23, "FA", 1, EDate(2018, 1, 1), 2);
  Add(23, "FA", 2, EDate(2018, 12, 31), 2);
  Add(23, "FA", 3, EDate(2018, 6, 1), 0);  // not transferred: stays
  Add(23, "FA", 4, EDate(2025, 6, 15), 2);  // gives the limit date
  // The backup and the archive are there before the first deletion, and
  // no other station opens the dossier meanwhile.
  std::vector<std::string> atFirstCopy;
  bool otherOpened = true;
  auto& services = CEpurationDlg::Services::Get();
  const auto write = services.ecrirePdf;
  services.ecrirePdf = [&, write](long position, const Chaine& folder) {
    if (atFirstCopy.empty()) {
      otherOpened = OtherStation(m_data, [] { return true; }).IsReady();
      atFirstCopy = Files(m_backups);
      for (const auto& name : Files(m_archives)) atFirstCopy.push_back(name);
    }
    return write(position, folder);
  };
  for (const int answer : {A::kIdYes, A::kIdOk, A::kIdOk, A::kIdYes}) m_messages.QueueAnswer(answer);
  bool otherOpenedInWizard = true;
  OnNextModal([&](QWidget* modal) {
    otherOpenedInWizard = OtherStation(m_data, [] { return true; }).IsReady();
    Walk(static_cast<CWizEpuration*>(modal), {25746});
  });
  m_app->ExecuteCommand(CTralonApp::ID_SUPPRESSION_DONNEES);
  EXPECT_FALSE(otherOpenedInWizard);
  EXPECT_FALSE(otherOpened);
  ASSERT_EQ(atFirstCopy.size(), 2u);
  EXPECT_EQ(atFirstCopy[0].rfind("SAV-DF-Durand-", 0), 0u) << atFirstCopy[0];
  EXPECT_EQ(atFirstCopy[1].rfind("ARCHI-DF-Durand-", 0), 0u) << atFirstCopy[1];
  EXPECT_EQ(Mode(m_backups + "/" + atFirstCopy[0]), 0600u);
  EXPECT_EQ(Mode(m_archives + "/" + atFirstCopy[1]), 0600u);
  EXPECT_FALSE(Exists(23, "FA", 1));
  EXPECT_FALSE(Exists(23, "FA", 2));
  EXPECT_TRUE(Exists(23, "FA", 3));
  EXPECT_TRUE(Exists(23, "FA", 4));
  EXPECT_EQ(m_recalculs, 1);
  const auto texts = Contents();
  ASSERT_GE(texts.size(), 6u);
  EXPECT_EQ(texts[4].rfind("2 Facture(s) Client supprim\xE9" "e(s)\nDu 01/01/2018 Au 31/12/2018\nFA 1 FA 2\n\n", 0),
            0u)
      << texts[4];
  EXPECT_NE(texts[5].find("/Epuration"), std::string::npos) << texts[5];
  EXPECT_NE(dossier_fixture::EventKinds().find("SUP;"), std::string::npos);
  // The PDF copies' zip lies in the data folder, their folder gone.
  int zips = 0;
  for (const auto& name : Files(m_data)) {
    zips += name.rfind("Epuration", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".zip";
    EXPECT_NE(name.rfind("tralon-epuration", 0), 0u) << name;
  }
  EXPECT_EQ(zips, 1);
  // The dossier is free again.
  ASSERT_TRUE(m_app->GetDicoLoader()->SetExclusive(true));
  m_app->GetDicoLoader()->SetExclusive(false);
  EXPECT_TRUE(OtherStation(m_data, [] { return true; }).IsReady());
}

TEST_F(PurgeCommand, AFailedPurgeIsToldAndLoggedAndKeepsItsGroup) {
  Add(23, "FA", 1, EDate(2018, 1, 1), 2);
  Add(23, "FA", 2, EDate(2018, 2, 1), 2);
  Add(23, "FA", 4, EDate(2025, 6, 15), 2);
  auto& services = CEpurationDlg::Services::Get();
  const auto write = services.ecrirePdf;
  int copies = 0;
  services.ecrirePdf = [&, write](long position, const Chaine& folder) {
    return ++copies == 2 ? Chaine() : write(position, folder);
  };
  for (const int answer : {A::kIdYes, A::kIdOk, A::kIdOk, A::kIdYes}) m_messages.QueueAnswer(answer);
  OnNextModal([](QWidget* modal) { Walk(static_cast<CWizEpuration*>(modal), {25746}); });
  m_app->ExecuteCommand(CTralonApp::ID_SUPPRESSION_DONNEES);
  EXPECT_TRUE(Exists(23, "FA", 1));
  EXPECT_TRUE(Exists(23, "FA", 2));
  EXPECT_EQ(m_recalculs, 0);
  ASSERT_FALSE(m_messages.Messages().empty());
  const ERecordedMessage& last = m_messages.Messages().back();
  EXPECT_EQ(std::string(last.instruction.GetString()), "Echec");
  EXPECT_NE(std::string(last.content.GetString()).find("2 n'a pas pu"), std::string::npos) << last.content.GetString();
  EXPECT_NE(dossier_fixture::EventKinds().find("SUP;"), std::string::npos);
  // No zip of copies, no copies folder left in the data folder.
  for (const auto& name : Files(m_data)) EXPECT_NE(name.rfind("Epuration", 0), 0u) << name;
  ASSERT_TRUE(m_app->GetDicoLoader()->SetExclusive(true));
  m_app->GetDicoLoader()->SetExclusive(false);
}

TEST_F(PurgeCommand, TheWizardCancelledKeepsTheBackupAndGivesTheDossierBack) {
  Add(23, "FA", 1, EDate(2018, 1, 1), 2);
  Add(23, "FA", 4, EDate(2025, 6, 15), 2);
  m_messages.QueueAnswer(A::kIdYes);
  OnNextModal([](QWidget* modal) { static_cast<CWizEpuration*>(modal)->reject(); });
  m_app->ExecuteCommand(CTralonApp::ID_SUPPRESSION_DONNEES);
  EXPECT_TRUE(Exists(23, "FA", 1));
  EXPECT_EQ(Files(m_backups).size(), 1u);
  EXPECT_EQ(Files(m_archives).size(), 1u);
  EXPECT_EQ(dossier_fixture::EventKinds().find("SUP;"), std::string::npos);
  EXPECT_TRUE(OtherStation(m_data, [] { return true; }).IsReady());
}

TEST_F(PurgeCommand, QuotesAloneAreReportedWithoutRecalculation) {
  Add(20, "DE", 1, EDate(2018, 3, 1), 2);
  Add(23, "FA", 4, EDate(2025, 6, 15), 2);
  for (const int answer : {A::kIdYes, A::kIdOk, A::kIdOk, A::kIdYes}) m_messages.QueueAnswer(answer);
  OnNextModal([](QWidget* modal) { Walk(static_cast<CWizEpuration*>(modal), {25747}); });
  m_app->ExecuteCommand(CTralonApp::ID_SUPPRESSION_DONNEES);
  EXPECT_FALSE(Exists(20, "DE", 1));
  EXPECT_EQ(m_recalculs, 0);
  const auto texts = Contents();
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(texts[4].rfind("1 Devis Client supprim\xE9(s)\n", 0), 0u) << texts[4];
}

// --- the wizard -------------------------------------------------------------------------------

class PurgeWizard : public PurgeCommand {};

TEST_F(PurgeWizard, FinishRefusesAPeriodFromTheShownDateAndTakesTheDossierOtherwise) {
  Add(24, "TK", 1, EDate(2024, 2, 29), 2);
  CWizEpuration wizard(m_app->GetDicoLoader(), nullptr);
  ASSERT_TRUE(wizard.ComputeLimitDate());
  EXPECT_EQ(wizard.m_selection.m_dateLimite, EDate(2018, 2, 27));
  EXPECT_EQ(std::string(wizard.GetDateAffichee().GetString()), "28/02/2018");
  bool walked = false;
  OnNextModal([&](QWidget*) {
    EXPECT_TRUE(wizard.GetPresentation()->findChild<QLabel*>("ctl27040")->text().endsWith("28/02/2018"));
    ASSERT_TRUE(wizard.PressNext());
    QApplication::processEvents();
    CWizEpurationGroupe* ventes = wizard.GetGroupe(CWizEpurationGroupe::ventes);
    // The group on and no kind: Back only; a kind: Next.
    ventes->GetGroupe()->click();
    EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack);
    ventes->GetSorte(27386)->click();
    EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kNext);
    ventes->GetDu()->SetDate(EDate(2018, 2, 28));
    ventes->GetAu()->SetDate(EDate(2018, 12, 31));
    ASSERT_TRUE(wizard.PressNext());
    ASSERT_TRUE(wizard.PressNext());
    // One depot: no transfers between depots.
    EXPECT_TRUE(wizard.GetGroupe(CWizEpurationGroupe::stock)->GetSorte(25830)->isHidden());
    ASSERT_TRUE(wizard.PressNext());
    ASSERT_TRUE(wizard.PressNext());
    m_messages.Clear();
    EXPECT_FALSE(wizard.PressFinish());
    ASSERT_EQ(Contents().size(), 1u);
    EXPECT_NE(Contents()[0].find("ant\xE9rieures au 28/02/2018."), std::string::npos) << Contents()[0];
    // The dossier was not taken.
    ASSERT_TRUE(m_app->GetDicoLoader()->SetExclusive(true));
    m_app->GetDicoLoader()->SetExclusive(false);
    // From the limit date itself: the warning, No to the confirmation
    // stays, Yes finishes.
    ASSERT_TRUE(wizard.PressBack());
    ASSERT_TRUE(wizard.PressBack());
    ASSERT_TRUE(wizard.PressBack());
    ASSERT_TRUE(wizard.PressBack());
    ventes->GetDu()->SetDate(EDate(2018, 2, 27));
    for (int page = 0; page < 4; ++page) ASSERT_TRUE(wizard.PressNext()) << page;
    m_messages.Clear();
    EXPECT_FALSE(wizard.PressFinish());
    ASSERT_EQ(Contents().size(), 2u);
    EXPECT_NE(Contents()[0].find("irr\xE9versible"), std::string::npos);
    m_messages.QueueAnswer(A::kIdOk);
    m_messages.QueueAnswer(A::kIdYes);
    EXPECT_TRUE(wizard.PressFinish());
    walked = true;
  });
  wizard.exec();
  ASSERT_TRUE(walked);
  EXPECT_TRUE(wizard.IsFinished());
  EXPECT_TRUE(wizard.m_selection.m_ventes);
  EXPECT_TRUE(wizard.m_selection.m_sortes[Sel::tickets]);
  EXPECT_EQ(wizard.m_selection.m_ventesDu, EDate(2018, 2, 27));
  // Finish holds the dossier: the purge command gives it back.
  m_app->GetDicoLoader()->SetExclusive(false);
  m_app->GetDicoLoader()->SetDBExclusive(false, false);
}

TEST_F(PurgeWizard, NothingChosenAnywhereLeavesBackOnlyOnThePaymentsPage) {
  Add(23, "FA", 1, EDate(2025, 6, 15), 2);
  CWizEpuration wizard(m_app->GetDicoLoader(), nullptr);
  ASSERT_TRUE(wizard.ComputeLimitDate());
  OnNextModal([&](QWidget*) {
    for (int page = 0; page < 4; ++page) ASSERT_TRUE(wizard.PressNext()) << page;
    CWizEpurationGroupe* paiements = wizard.GetGroupe(CWizEpurationGroupe::paiements);
    EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack);
    paiements->GetGroupe()->click();
    paiements->GetSorte(25728)->click();
    EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kNext);
    EXPECT_TRUE(wizard.m_selection.m_paiementsClients);
    // The group off unticks its kinds.
    paiements->GetGroupe()->click();
    EXPECT_FALSE(paiements->GetSorte(25728)->isChecked());
    EXPECT_FALSE(wizard.m_selection.m_paiementsClients);
    EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack);
    wizard.reject();
  });
  wizard.exec();
  EXPECT_FALSE(wizard.IsFinished());
}

}  // namespace
