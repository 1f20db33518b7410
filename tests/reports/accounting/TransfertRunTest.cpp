// The run of a transfer from its dialog and from its history: the rights,
// the batch run modes, the output of the command that closed the dialog,
// and the dossier's exclusive use given back however the run ends.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/EAppServices.h"
#include "dict/HistoTransfertsCompta.h"
#include "framework/wistral/EWistral.h"
#include "reports/accounting/PrintTransfert.h"
#include "reports/accounting/SPrintTransfert.h"
#include "reports/framework/ReportAppServices.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace {

using namespace transfert_apercu;

// The application as the run sees it: its run mode, and the exclusive
// use of the dossier given back.
class Services : public ReportAppServices {
 public:
  std::unique_ptr<EDataTable> AllocTable(uint32_t) override { return nullptr; }
  ObjLib* GetModelLibrary() override { return nullptr; }
  GStatusBar* GetStatusBar() override { return nullptr; }
  bool IsDossierOpen() override { return true; }
  Chaine GetCurrentDossier() override { return Chaine(); }
  bool OpenDossier(const Chaine&) override { return false; }
  void CloseDossier() override {}
  bool SetDossierExclusive(bool exclusive) override {
    (exclusive ? taken : released)++;
    return true;
  }
  int GetRunMode() override { return mode; }

  int mode = 0;
  int taken = 0, released = 0;
};

// A transfer dialog that answers as the test says and notes what it was
// asked.
class Dialogue : public ITransfertComptaDlg {
 public:
  Dialogue(SPrintTransfert* provider, int commande, int reponse, Services& services)
      : m_provider(provider), m_commande(commande), m_reponse(reponse), m_services(services) {}
  ~Dialogue() override { releasedBeforeMe = m_services.released; }
  SPrintTransfert* GetProvider() override { return m_provider; }
  int GetCommande() const override { return m_commande; }
  QWidget* GetWindow() override { return nullptr; }
  bool IsDossierLie() const override { return m_lie; }
  void SetDossierLie(bool on) override { m_lie = on; }
  int DoModal() override {
    ++shown;
    // The transfer takes the dossier while it fills the tables.
    m_services.SetDossierExclusive(true);
    return m_reponse;
  }
  void TransfererSansDialogue(int mode) override {
    batch.push_back(mode);
    m_services.SetDossierExclusive(true);
  }

  int shown = 0;
  std::vector<int> batch;
  bool m_lie = false;
  static inline int releasedBeforeMe = -1;

 private:
  SPrintTransfert* m_provider;
  int m_commande, m_reponse;
  Services& m_services;
};

// A report run as the engine got it.
struct Rapport {
  std::string title;
  int mode = -1;
  int output = -1;
  int command = 0;
  bool linked = false;
  std::string family;
  std::string documentTitle;
};

class TransfertRun : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ReportAppServices::Register(&m_services);
    m_saved = SPrintOption::GetServices();
    SPrintOption::GetServices().createReport = [this](const Chaine& title, const ReportCallback&, SPrintBase* provider,
                                                      CompositeDoc*, int mode) {
      auto* p = static_cast<SPrintTransfert*>(provider);
      m_reports.push_back({title.GetString(), mode, p->GetOutputKind(), p->m_outputCommand, p->m_dossierLie != 0,
                           p->GetModelFamily().GetString(), p->GetDocumentTitle().GetString()});
      delete provider;
      return 1;
    };
  }
  void TearDown() override {
    SPrintOption::GetServices() = m_saved;
    ReportAppServices::Register(nullptr);
    SetFabriqueDialogueTransfert({});
    EWistral::ResetCurrentUser();
  }

  // Runs the dialog of a new provider answering `reponse`; whether the
  // provider is gone when the run ends.
  bool Run(int reponse, int commande = kCmdTransfert, bool lie = false) {
    auto* provider = new SPrintTransfert;
    std::weak_ptr<CHistoTransfertsCompta> histo = provider->Historique();
    m_dialog = std::make_unique<Dialogue>(provider, commande, reponse, m_services);
    m_dialog->m_lie = lie;
    RunTransferDialog(*m_dialog);
    return histo.expired();
  }

  report_bench::Dossier m_dossier;
  Services m_services;
  SPrintOption::Services m_saved;
  EMessageRecorder m_messages;
  std::vector<Rapport> m_reports;
  std::unique_ptr<Dialogue> m_dialog;
};

// The command that closed the dialog: print, preview and export run the
// preview (titled, of its family, with the dialog's link), anything else
// deletes the provider; the dossier is given back either way.
TEST_F(TransfertRun, CommandOfTheDialog) {
  struct Case {
    int command;
    bool report;
    int mode, output;
  };
  for (const Case& c : {Case{ID_REPORT_PREVIEW, true, 0, SPrintBase::kOutputNormal},
                        Case{ID_REPORT_PRINT, true, 1, SPrintBase::kOutputNormal},
                        Case{ID_REPORT_EXPORT, true, 0, SPrintBase::kOutputExport}, Case{2, false, 0, 0},
                        Case{0, false, 0, 0}}) {
    SCOPED_TRACE(c.command);
    m_reports.clear();
    m_services.released = 0;
    EXPECT_TRUE(Run(c.command, kCmdTransfert, true));
    EXPECT_EQ(m_dialog->shown, 1);
    EXPECT_EQ(m_services.released, 1);
    ASSERT_EQ(m_reports.size(), c.report ? 1u : 0u);
    if (!c.report) continue;
    const Rapport& r = m_reports[0];
    EXPECT_EQ(r.title, "Aperçu du transfert comptable");
    EXPECT_EQ(r.documentTitle, r.title);
    EXPECT_EQ(r.family, kFamille);
    EXPECT_EQ(r.mode, c.mode);
    EXPECT_EQ(r.output, c.output);
    EXPECT_EQ(r.command, c.command);
    EXPECT_TRUE(r.linked);
  }
  EXPECT_TRUE(m_messages.Messages().empty());
}

// The batch run modes transfer without showing the dialog and print
// nothing; the "Transfer" job needs the accounting link.
TEST_F(TransfertRun, BatchModes) {
  struct Case {
    int mode;
    bool link;
    bool transferred;
  };
  for (const Case& c : {Case{1, true, true}, Case{1, false, false}, Case{9, false, true}, Case{9, true, true}}) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.link ? " linked" : ""));
    m_services.mode = c.mode;
    m_services.released = 0;
    m_dossier.App().SetLienComptaActif(c.link);
    m_messages.Clear();
    EXPECT_TRUE(Run(ID_REPORT_PREVIEW));
    EXPECT_EQ(m_dialog->shown, 0);
    EXPECT_EQ(m_dialog->batch, c.transferred ? std::vector<int>{c.mode} : std::vector<int>{});
    EXPECT_EQ(m_dialog->IsDossierLie(), c.link);
    EXPECT_TRUE(m_reports.empty());
    EXPECT_EQ(m_services.released, 1);
    ASSERT_EQ(m_messages.Messages().size(), c.transferred ? 0u : 1u);
    if (!c.transferred) {
      EXPECT_EQ(std::string(m_messages.Messages()[0].content.GetString()),
                "Vérifiez le dossier de la compta dans les préférences...");
    }
  }
}

// A user without the command's right is told so; nothing runs and the
// provider goes.
TEST_F(TransfertRun, RightOfTheCommand) {
  EWistral::SetCurrentUser("VENDEUR", {kCmdTransfert});
  EXPECT_TRUE(Run(ID_REPORT_PREVIEW, kCmdTransfertMulvane));
  EXPECT_EQ(m_dialog->shown, 0);
  EXPECT_TRUE(m_reports.empty());
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(std::string(m_messages.Messages()[0].content.GetString()),
            "Vous n'avez pas le droit d'utiliser cette fonctionnalité !");
  EXPECT_TRUE(Run(ID_REPORT_PREVIEW, kCmdTransfert));
  EXPECT_EQ(m_reports.size(), 1u);
}

// A transfer of the history runs its dialog on a provider of the record's
// period with new work tables, then prints as the dialog says; the dossier
// is given back before the dialog goes.
TEST_F(TransfertRun, RerunFromHistory) {
  uint8_t record[dict::HistoTransfertsCompta::kSize] = {};
  const EDate start(2026, 1, 1), end(2026, 1, 31);
  std::memcpy(record + dict::HistoTransfertsCompta::DateDebTransfert.offset, &start, sizeof start);
  std::memcpy(record + dict::HistoTransfertsCompta::DateFinTransfert.offset, &end, sizeof end);
  std::vector<int> targets;
  int reponse = ID_REPORT_PREVIEW;
  SetFabriqueDialogueTransfert([&](SPrintTransfert* provider, int cible) -> std::shared_ptr<ITransfertComptaDlg> {
    targets.push_back(cible);
    EXPECT_TRUE(provider->m_debut == start && provider->m_fin == end);
    EXPECT_NE(provider->Ecritures(), nullptr);
    EXPECT_NE(provider->Analytiques(), nullptr);
    EXPECT_STREQ(provider->GetDocumentTitle().GetString(), "Aperçu du transfert comptable");
    return std::make_shared<Dialogue>(provider, 0, reponse, m_services);
  });
  RerunTransferFromHistory(record, kCibleMulvane);
  RerunTransferFromHistory(record, kCibleCompta);
  EXPECT_EQ(targets, (std::vector<int>{kCibleMulvane, kCibleCompta}));
  EXPECT_EQ(m_reports.size(), 2u);
  EXPECT_EQ(m_services.released, 2);
  EXPECT_EQ(Dialogue::releasedBeforeMe, 2) << "the dossier is given back before the dialog goes";
  reponse = 2;
  RerunTransferFromHistory(record, kCibleCompta);
  EXPECT_EQ(m_reports.size(), 2u);
  // Without the right of the target's command, nothing is asked.
  EWistral::SetCurrentUser("VENDEUR", {kCmdRelancer});
  RerunTransferFromHistory(record, kCibleMulvane);
  EXPECT_EQ(targets.size(), 3u);
  EXPECT_EQ(m_messages.Messages().size(), 1u);
  // Without dialogs nothing runs, and the dossier is still given back.
  EWistral::ResetCurrentUser();
  SetFabriqueDialogueTransfert({});
  m_services.released = 0;
  RerunTransferFromHistory(record, kCibleCompta);
  EXPECT_EQ(m_reports.size(), 2u);
  EXPECT_EQ(m_services.released, 1);
}

}  // namespace
