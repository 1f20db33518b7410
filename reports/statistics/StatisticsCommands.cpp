#include "reports/statistics/StatisticsCommands.h"

#include <memory>

#include "data/EAppServices.h"
#include "framework/yelbrin/EIxIndex.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/ReportCommand.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/statistics/CDlgPrintStatClient.h"
#include "reports/statistics/SPrintStatClient.h"
#include "reports/statistics/CDlgPrintStatCollection.h"
#include "reports/statistics/SPrintStatCollection.h"
#include "reports/statistics/CDlgPrintStatFourn.h"
#include "reports/statistics/CPrintPalmaresRotationStock.h"
#include "reports/statistics/CPrintStatFam.h"
#include "reports/statistics/CPrintStatComparatives.h"
#include "reports/statistics/SPrintStatComparative.h"
#include "reports/statistics/SPrintRotationStock.h"
#include "reports/statistics/SStatistiquesFam.h"
#include "reports/statistics/SPrintStatFourn.h"
#include "reports/statistics/CDlgPrintRepresentant.h"
#include "reports/statistics/SPrintComRep.h"
#include "reports/statistics/StatCroisees.h"
#include "ui/controls/CProgressDlg.h"

namespace {

enum { kStringPreview = 5551, kStringPrint = 5545, kStringNoRight = 5805, kStringNothing = 6104, kStringCancelled = 26261, kStringNotComputed = 62995 };

// Turnover and margins are kept from whoever lacks the command's own
// right: false, the refusal shown.
bool Allowed(int command, QWidget* parent) {
  if (EWistral::HasRight(command)) return true;
  EAppServices::ShowTaskMessage(parent, FromQString(LoadText(kStringNoRight)), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
  return false;
}

// The register program's form of the customer statistics.
class StatCmdRegisterClientDlg : public CDlgPrintStatClient {
 public:
  StatCmdRegisterClientDlg(SPrintStatClient* provider, QWidget* parent) : CDlgPrintStatClient(provider, parent, true) {}
};

// The register program's form of the family statistics.
class StatCmdRegisterFamDlg : public CPrintStatFam {
 public:
  StatCmdRegisterFamDlg(SStatistiquesFam* provider, QWidget* parent) : CPrintStatFam(provider, parent, true) {}
};

}  // namespace

bool BuildWithProgress(const Chaine& caption, QWidget* parent, const std::function<bool(const RankingProgress&)>& build) {
  CProgressPrintDlg progress(true);
  progress.SetCaption(caption);
  progress.Create(parent);
  const bool built = build([&](const Chaine& code, const Chaine& name) {
    progress.SetActionText(code);
    progress.SetDetailText(name);
    progress.PumpMessages();
    return !progress.IsCancelled();
  });
  progress.DestroyWindow();
  return built;
}

void RunStatClient(QWidget* parent, bool registerProgram) {
  if (!Allowed(kCommandStatClient, parent)) return;
  auto* provider = new SPrintStatClient;
  const Chaine title = FromQString(LoadText(SPrintStatClient::kStringTitle));
  provider->SetDocumentTitle(title);
  provider->SetModelFamily(statclient::ModelKey(EDate(), EDate()));
  // The PDF goes to the private temporary folder, named after the title.
  std::unique_ptr<EIxIndex> index;
  if (!(registerProgram ? RunDialogToTempOutput<StatCmdRegisterClientDlg>(provider, parent, title, index)
                        : RunDialogToTempOutput<CDlgPrintStatClient>(provider, parent, title, index)))
    return;
  if (provider->IsRanking()) index.reset();
  if (provider->IsRanking() &&
      !BuildWithProgress(title, parent, [&](const RankingProgress& told) { return provider->BuildRanking(told); })) {
    delete provider;
    return;
  }
  // The listing reads the customers in the order chosen, its index built
  // when missing; the ranking reads its work table.
  provider->RunReport(index.get(), &SPrintStatClient::Callback, FromQString(LoadText(kStringPreview)) + title);
}

void RunStatCollection(QWidget* parent) {
  if (!Allowed(kCommandStatCollection, parent)) return;
  auto* provider = new SPrintStatCollection;
  const Chaine title = statcollection::Title();
  provider->SetDocumentTitle(title);
  provider->SetModelFamily(statcollection::kReportName);
  std::unique_ptr<EIxIndex> index;
  if (!RunDialogToTempOutput<CDlgPrintStatCollection>(provider, parent, title, index)) return;
  if (!provider->CreateWorkTable()) {
    delete provider;
    return;
  }
  provider->RunReport(index.get(), &SPrintStatCollection::Callback, FromQString(LoadText(kStringPreview)) + title);
}

void RunStatFourn(QWidget* parent) {
  if (!Allowed(kCommandStatFourn, parent)) return;
  auto* provider = new SPrintStatFourn;
  const Chaine title = FromQString(LoadText(SPrintStatFourn::kStringTitle));
  provider->SetDocumentTitle(title);
  provider->SetModelFamily(statfourn::ModelKey(EDate(), EDate()));
  std::unique_ptr<EIxIndex> index;
  if (!RunDialogToTempOutput<CDlgPrintStatFourn>(provider, parent, title, index)) return;
  provider->RunReport(index.get(), &SPrintStatFourn::Callback, FromQString(LoadText(kStringPreview)) + title);
}

void RunStatFamille(QWidget* parent, int command, bool registerProgram) {
  const statfam::Kind kind = command == kCommandStatFamArt   ? statfam::Kind::articles
                             : command == kCommandStatFamCli ? statfam::Kind::clients
                             : command == kCommandStatCollArt ? statfam::Kind::collections
                                                             : statfam::Kind::fournisseurs;
  if (!Allowed(command, parent)) return;
  auto* provider = new SStatistiquesFam(kind);
  const statfam::Desc& d = provider->Desc();
  const Chaine title = statfam::Title(kind);
  provider->SetDocumentTitle(title);
  provider->SetModelFamily(statfam::ModelKey(kind, EDate(), EDate()));
  std::unique_ptr<EIxIndex> index;
  if (!(registerProgram ? RunDialogToTempOutput<StatCmdRegisterFamDlg>(provider, parent, title, index)
                        : RunDialogToTempOutput<CPrintStatFam>(provider, parent, title, index)))
    return;
  if (provider->IsRanking()) {
    index.reset();
    // The pass cannot be stopped: every family is computed once.
    CProgressPrintDlg progress(true);
    progress.SetCaption(Chaine(d.progress));
    progress.Create(parent);
    const bool built = provider->BuildRanking([&](const Chaine& code, const Chaine& name) {
      progress.SetActionText(code);
      progress.SetDetailText(name);
      progress.PumpMessages();
    });
    progress.DestroyWindow();
    if (!built) {
      delete provider;
      return;
    }
  }
  // The collections' run is named "Impression " and the title once ranked,
  // the title alone otherwise.
  const Chaine runTitle = kind != statfam::Kind::collections ? FromQString(LoadText(kStringPreview)) + title
                          : provider->IsRanking()           ? FromQString(LoadText(kStringPrint)) + title
                                                            : title;
  provider->RunReport(index.get(), &SStatistiquesFam::Callback, runTitle);
}

void RunPalmaresRotation(QWidget* parent) {
  if (!Allowed(kCommandPalmaresRotation, parent)) return;
  auto* provider = new SPrintRotationStock;
  const Chaine title = FromQString(LoadText(SPrintRotationStock::kStringTitle));
  provider->SetDocumentTitle(title);
  std::unique_ptr<EIxIndex> index;
  if (!RunDialogToTempOutput<CPrintPalmaresRotationStock>(provider, parent, title, index)) return;
  // A stop keeps no work table.
  const bool built = BuildWithProgress(title, parent, [&](const RankingProgress& told) { return provider->Build(told); });
  if (!built || !provider->HasRows()) {
    delete provider;
    EAppServices::ShowTaskMessage(parent, FromQString(LoadText(SPrintRotationStock::kMsgNothingToPrint)),
                                  EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconInformation, 0);
    return;
  }
  // The work table gives the order: the articles need no index.
  provider->RunReport(nullptr, &SPrintRotationStock::Callback, title);
}

void RunStatComparative(QWidget* parent, int command) {
  if (!Allowed(command, parent)) return;
  auto* provider = new SPrintStatComparative(command == kCommandStatComparativesFourn ? statcomp::Party::fournisseurs
                                                                                    : statcomp::Party::clients);
  const Chaine title = FromQString(LoadText(provider->Desc().title));
  provider->SetDocumentTitle(title);
  provider->SetModelFamily(provider->Desc().modelFamily);
  std::unique_ptr<EIxIndex> index;
  if (!RunDialogToTempOutput<CPrintStatComparatives>(provider, parent, title, index)) return;
  // The parties are read by code: the work table gives the order.
  if (!provider->CreateWorkTable()) {
    delete provider;
    return;
  }
  provider->RunReport(nullptr, &SPrintStatComparative::Callback, FromQString(LoadText(kStringPreview)) + title);
}

void RunComRep(QWidget* parent) {
  if (!Allowed(kCommandComRep, parent)) return;
  auto* provider = new SPrintComRep;
  const Chaine title = FromQString(LoadText(SPrintComRep::kStringTitle));
  provider->SetDocumentTitle(title);
  provider->SetModelFamily(comrep::kReportName);
  std::unique_ptr<EIxIndex> index;
  if (!RunDialogToTempOutput<CDlgPrintRepresentant>(provider, parent, title, index)) return;
  provider->RunReport(index.get(), &SPrintComRep::Callback, title);
}

namespace {

// The crossed statistics' run once the dialog chose an output: the pass,
// then the report; after a stop or with nothing to print, a message and
// no report.
template <class Provider>
void StatCmdCrossedRun(Provider* provider, QWidget* parent, const Chaine& title) {
  provider->Prepare();
  statcroisees::Run& run = provider->GetRun();
  statcroisees::Computed computed = statcroisees::Computed::failed;
  BuildWithProgress(FromQString(LoadText(statcroisees::kStringPreparing)), parent, [&](const RankingProgress& told) {
    computed = statcroisees::Compute(run, [&](const std::string& date, const std::string& caption) {
      return told(Chaine(date.c_str()), Chaine(caption.c_str()));
    });
    return computed == statcroisees::Computed::built;
  });
  if (computed != statcroisees::Computed::built) {
    // A work table that could not be written is a failure, not an empty
    // period.
    const bool failed = computed == statcroisees::Computed::failed;
    const int text = failed ? kStringNotComputed : computed == statcroisees::Computed::cancelled ? kStringCancelled : kStringNothing;
    EAppServices::ShowTaskMessage(parent, FromQString(LoadText(text)), EAppServices::kTaskButtonOk, Chaine(),
                                  failed ? EAppServices::kTaskIconError : EAppServices::kTaskIconInformation, 0);
    delete provider;
    return;
  }
  provider->RunReport(nullptr, &Provider::Callback, FromQString(LoadText(kStringPreview)) + title);
}

}  // namespace

void RunStatCroisees(QWidget* parent, int command) {
  if (!Allowed(command, parent)) return;
  std::unique_ptr<EIxIndex> index;
  if (command == kCommandStatCroiseesFourn) {
    auto* provider = new SStatCroiseesFourn;
    const Chaine title = FromQString(LoadText(statcroisees::kStringTitleFourn));
    provider->SetDocumentTitle(title);
    if (!RunDialogToTempOutput<CStatCroiseesFourn>(provider, parent, title, index)) return;
    StatCmdCrossedRun(provider, parent, title);
    return;
  }
  auto* provider = new SStatCroiseesClients;
  const Chaine title = FromQString(LoadText(statcroisees::kStringTitleClients));
  provider->SetDocumentTitle(title);
  if (!RunDialogToTempOutput<StatCroiseesMensuelles>(provider, parent, title, index)) return;
  StatCmdCrossedRun(provider, parent, title);
}
