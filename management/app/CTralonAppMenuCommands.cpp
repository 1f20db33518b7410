// The menu commands of the application that open document windows, tools
// and dialogs, the launch of the register program, and the new sales
// document of a command-line run.
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <cstring>

#include "base/StringText.h"
#include "base/AppIdentity.h"
#include "base/Path.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/documents/SaisieReglements.h"
#include "business/parties/CClient.h"
#include "data/CFolder.h"
#include "data/GDataTable.h"
#include "data/ReferenceCaches.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "framework/plandor/ZelkPrn.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "data/ui/DataUiText.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CAppCommandTargets.h"
#include "management/app/CChoixTypePieceRegroupement.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "management/app/GCommandLineInfo.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace {

enum {
  kLaunchFailed = 65164,   // "Impossible de lancer le module de caisse (%1) !\n%2"
  kUnknownCode = 65165,    // "Code inconnu !!!"
  kUnsupportedKind = 65166,
  kNoPiece = 65167,        // "Aucune pièce trouvée..."
};

// The register program's file beside this program.
constexpr const char* kRegisterProgram = "tessary";

// The commands of this file.
enum {
  kNewPieceSales = 5541,
  kNewPiecePurchases = 6228,
  kNewPieceStock = 6251,
  kPaymentsCustomers = 5740,
  kPaymentsSuppliers = 6264,
  kRelationsCustomers = 20252,
  kLaunchRegister = 6307,
  kSetupPrinters = 57606,
  kAbout = 57664,
  kEventLog = 20496,
  kDashboard = 20088,
  kDashboardReport = 20138,
  kHtmlDashboard = 20213,
  // The journals of the documents.
  kSalesJournal = 5628,
  kSalesDiscountsJournal = 20788,
  kDownPaymentsJournal = 20212,
  kPurchasesJournal = 6244,
  // The stock reports.
  kStockMovements = 20034,
  kStockState = 20037,
  // The pages the parties lists are asked to show.
  kPaymentsPage = 6268,
  kRelationsPage = 5416,
};

enum class Kind { salesList, purchaseList, stockList, newSales, newPurchase, askPurchase, askSales, stockEditor,
                  lineSearch, payments, eventLog, dashboard, dashboardReport, setupPrinters, about, launchRegister,
                  journal, discountsJournal, deliveries, grouping, groupingChoice, receptions, stockMovements,
                  stockState, salesScreen, report, periodicInvoicing, periodicAlerts, periodicUpdate, periodicForecast, tradeDeclaration,
                  reorder, assembly, bankRemittance, inventory, vouchers, articleSleep, disbursements, familyVat, paymentGeneration, htmlDashboard };

struct MenuCommand {
  int id;
  Kind kind;
  uint8_t type;  // the document type it sets, or which parties page
};

constexpr MenuCommand kMenuCommands[] = {
    {6214, Kind::salesList, 20},     {6215, Kind::salesList, 21},     {6216, Kind::salesList, 22},
    {6217, Kind::salesList, 23},     {6233, Kind::purchaseList, 10},  {6234, Kind::purchaseList, 11},
    {6236, Kind::purchaseList, 12},  {5738, Kind::stockList, 13},     {5739, Kind::stockList, 25},
    {6290, Kind::stockList, 9},      {20528, Kind::stockList, 27},    {20530, Kind::stockList, 26},
    {6218, Kind::newSales, 20},      {6219, Kind::newSales, 21},      {6213, Kind::newSales, 22},
    {6212, Kind::newSales, 23},      {6238, Kind::newPurchase, 10},   {6239, Kind::newPurchase, 11},
    {6240, Kind::newPurchase, 12},   {kNewPiecePurchases, Kind::askPurchase, 0},
    {kNewPieceSales, Kind::askSales, 0},                              {kNewPieceStock, Kind::stockEditor, 0},
    {20392, Kind::lineSearch, 23},   {20393, Kind::lineSearch, 12},   {20394, Kind::lineSearch, 9},
    {kPaymentsCustomers, Kind::payments, 0},                          {kPaymentsSuppliers, Kind::payments, 1},
    {kRelationsCustomers, Kind::payments, 2},                         {kEventLog, Kind::eventLog, 0},
    {kDashboard, Kind::dashboard, 0},                                 {kDashboardReport, Kind::dashboardReport, 0},
    {kSetupPrinters, Kind::setupPrinters, 0},                         {kAbout, Kind::about, 0},
    {kLaunchRegister, Kind::launchRegister, 0},
    {kSalesJournal, Kind::journal, 23},                               {kDownPaymentsJournal, Kind::journal, 19},
    {kSalesDiscountsJournal, Kind::discountsJournal, 23},             {kPurchasesJournal, Kind::journal, 12},
    {6181, Kind::deliveries, 0},
    {6320, Kind::grouping, 20},      {20133, Kind::grouping, 21},     {20132, Kind::grouping, 22},
    {20135, Kind::grouping, 10},     {20134, Kind::grouping, 11},
    {6167, Kind::groupingChoice, 20},                                 {6308, Kind::groupingChoice, 10},
    {6269, Kind::receptions, 0},
    {4170, Kind::tradeDeclaration, 0},
    {6245, Kind::reorder, 0},        {6175, Kind::assembly, 0},
    {20415, Kind::articleSleep, 1},  {20807, Kind::articleSleep, 0},
    {20816, Kind::familyVat, 0},     {20495, Kind::paymentGeneration, 0},
    {5748, Kind::bankRemittance, 0},
    {6267, Kind::periodicInvoicing, 0},                               {CTralonApp::ID_RECALCUL_FACT_PERIODIQUES, Kind::periodicInvoicing, 1},
    {20494, Kind::periodicAlerts, 0},                                 {20577, Kind::periodicUpdate, 0},
    {20586, Kind::periodicForecast, 0},
    {20251, Kind::vouchers, 0},
    {kStockMovements, Kind::stockMovements, 0},                       {kStockState, Kind::stockState, 0},
    {20271, Kind::salesScreen, 0},                                    {20272, Kind::salesScreen, 1},
    {20041, Kind::report, 0},        {20084, Kind::report, 0},        {20053, Kind::report, 0},
    {20054, Kind::report, 0},        {20136, Kind::report, 0},
    {6321, Kind::report, 0},         {20576, Kind::report, 0},        {20145, Kind::report, 0},
    {6276, Kind::report, 0},         {6277, Kind::report, 0},
    {6265, Kind::report, 0},         {20047, Kind::report, 0},        {20070, Kind::report, 0},
    {20106, Kind::report, 0},        {20110, Kind::report, 0},        {6272, Kind::report, 0},
    {20099, Kind::report, 0},        {20100, Kind::report, 0},
    {20101, Kind::report, 0},        {20102, Kind::report, 0},        {20157, Kind::report, 0},
    {6326, Kind::report, 0},         {20602, Kind::report, 0},
    {20078, Kind::report, 0},        {20795, Kind::report, 0},        {20048, Kind::report, 0},
    {20049, Kind::report, 0},        {20849, Kind::report, 0},        {20855, Kind::report, 0},
    {20020, Kind::report, 0},        {6278, Kind::report, 0},
    {20018, Kind::report, 0},        {6205, Kind::report, 0},        {20052, Kind::report, 0},
    {20327, Kind::report, 0},
    {20019, Kind::report, 0},        {6206, Kind::report, 0},
    {20146, Kind::report, 0},
    {20056, Kind::report, 0},        {20060, Kind::report, 0},        {20064, Kind::report, 0},
    {20521, Kind::report, 0},        {20112, Kind::report, 0},        {20057, Kind::report, 0},
    {20105, Kind::report, 0},        {20021, Kind::report, 0},        {20059, Kind::report, 0},
    {20192, Kind::report, 0},
    {20062, Kind::report, 0},        {20058, Kind::report, 0},
    {20378, Kind::report, 0},
    {20319, Kind::report, 0},
    {20061, Kind::report, 0},        {20063, Kind::report, 0},        {20747, Kind::report, 0},
    {20748, Kind::report, 0},        {20216, Kind::report, 0},
    {20131, Kind::report, 0},        {20209, Kind::report, 0},
    {20065, Kind::report, 0},        {20802, Kind::report, 0},        {20794, Kind::report, 0},
    {20103, Kind::report, 0},        {20104, Kind::report, 0},
    {20416, Kind::report, 0},        {20417, Kind::report, 0},        {20068, Kind::report, 0},
    {20463, Kind::report, 0},
    {20066, Kind::report, 0},        {20067, Kind::report, 0},        {20290, Kind::report, 0},
    {20420, Kind::report, 0},
    {20329, Kind::report, 0},
    {20325, Kind::report, 0},
    {20326, Kind::report, 0},
    {6263, Kind::inventory, 0},
    {20773, Kind::report, 0},
    {20789, Kind::report, 0},        {20790, Kind::report, 0},        {20791, Kind::report, 0},
    {20792, Kind::report, 0},
    {20087, Kind::report, 0},        {20786, Kind::report, 0},
    {6160, Kind::report, 0},         {20784, Kind::report, 0},        {20583, Kind::report, 0},
    {6159, Kind::report, 0},         {20783, Kind::report, 0},
    {20085, Kind::report, 0},        {20785, Kind::report, 0},
    {6300, Kind::disbursements, 0},
    {kHtmlDashboard, Kind::htmlDashboard, 0},
    {20035, Kind::report, 0},        {20418, Kind::report, 0},
    {20036, Kind::report, 0},
    {20055, Kind::report, 0},        {20115, Kind::report, 0},        {20116, Kind::report, 0},
    {20117, Kind::report, 0},        {20038, Kind::report, 0},        {20787, Kind::report, 0},
    {20069, Kind::report, 0},
    {20081, Kind::report, 0},        {20083, Kind::report, 0},
    {20419, Kind::report, 0},
    {20139, Kind::report, 0},
    {20256, Kind::report, 0},
    {20332, Kind::report, 0},
    {20742, Kind::report, 0},
};

const MenuCommand* FindMenuCommand(int id) {
  for (const MenuCommand& command : kMenuCommands)
    if (command.id == id) return &command;
  return nullptr;
}

int SayTralonAppMenuCommands(const Chaine& text, int icon) {
  return EAppServices::ShowTaskMessage(nullptr, text, EAppServices::kTaskButtonOk, Chaine(), icon, 0);
}

// Whether the list window of table `table` is open.
bool IsListOpen(CFichiersDocTemplate* lists, uint32_t table) {
  if (!lists) return false;
  for (const auto& document : lists->GetDocuments())
    if (!document->IsFiche() && document->GetTable() && document->GetTable()->GetRubric() &&
        document->GetTable()->GetRubric()->GetAccelerator() == table && !document->GetViews().empty())
      return true;
  return false;
}

}  // namespace

Chaine CTralonApp::GetRegisterProgram(const Chaine& programFolder) {
  return CombinePath(programFolder, kRegisterProgram);
}

bool CTralonApp::LaunchRegister(const Chaine& programFolder) {
  const Chaine program = GetRegisterProgram(programFolder);
  const Chaine dossier = GetDossierPath();
  CFolder folder;
  if (!folder.IsValidFolder(dossier, 0xFFFF)) return false;
  // No shell: the dossier's path is one argument whatever it holds.
  QProcess process;
  process.setProgram(ToQString(program));
  process.setArguments({ToQString(dossier)});
  process.setStandardInputFile(QProcess::nullDevice());
  if (process.startDetached()) return true;
  Chaine commandLine = program;
  commandLine += " \"";
  commandLine += dossier;
  commandLine += "\"";
  Chaine message;
  message.FormatMessage(Texte(kLaunchFailed).GetString(), commandLine, FromQString(process.errorString()));
  SayTralonAppMenuCommands(message, kTaskIconInformation);
  return false;
}

const SPaysCache* CTralonApp::FindPays(int16_t id) {
  const std::vector<SPaysCache>& countries = GetCachePays();
  for (const SPaysCache& country : countries)
    if (country.id == id) return &country;
  const uint8_t* company = CurrentSocieteRecord();
  if (!company) return nullptr;
  int16_t own;
  std::memcpy(&own, company + CSociete::kPaysSociete, sizeof own);
  for (const SPaysCache& country : countries)
    if (country.id == own) return &country;
  return nullptr;
}

bool CTralonApp::HasMenuCommand(int id) const {
  const MenuCommand* command = FindMenuCommand(id);
  if (!command) return false;
  const CAppCommandTargets& targets = *m_targets;
  switch (command->kind) {
    case Kind::salesList: return static_cast<bool>(targets.salesList);
    case Kind::purchaseList: return static_cast<bool>(targets.purchaseList);
    case Kind::stockList: return static_cast<bool>(targets.stockList);
    case Kind::newSales:
    case Kind::newPurchase:
    case Kind::askPurchase: return static_cast<bool>(targets.openPiece);
    // A command-line run ends with its answer, editor or not.
    case Kind::askSales:
      return targets.openPiece || m_runMode == GCommandLineInfo::RUN_CREATE_PIECE ||
             m_runMode == GCommandLineInfo::RUN_OPEN_PIECE;
    case Kind::stockEditor: return static_cast<bool>(targets.stockEditor);
    case Kind::inventory: return !m_frontOffice && targets.inventory;
    case Kind::salesScreen: return m_frontOffice && targets.ecranVente;
    case Kind::deliveries: return static_cast<bool>(targets.deliveries);
    case Kind::grouping:
    case Kind::groupingChoice: return static_cast<bool>(targets.grouping);
    case Kind::receptions: return static_cast<bool>(targets.receptions);
    case Kind::periodicInvoicing: return !m_frontOffice && targets.periodicInvoicing;
    case Kind::periodicAlerts: return !m_frontOffice && targets.periodicAlerts;
    // The bulk update takes the right of its command: without it the
    // command is disabled.
    case Kind::periodicUpdate: return targets.periodicUpdate && EWistral::HasRight(20577);
    case Kind::periodicForecast: return !m_frontOffice && targets.periodicForecast;
    // So do the gift vouchers.
    case Kind::vouchers: return targets.vouchers && EWistral::HasRight(20251);
    case Kind::tradeDeclaration: return !m_frontOffice && targets.tradeDeclaration;
    case Kind::reorder: return !m_frontOffice && targets.reorder;
    case Kind::assembly: return !m_frontOffice && targets.assembly;
    case Kind::articleSleep: return !m_frontOffice && targets.articleSleep;
    case Kind::familyVat: return !m_frontOffice && targets.familyVat;
    case Kind::paymentGeneration: return !m_frontOffice && targets.paymentGeneration;
    case Kind::bankRemittance: return !m_frontOffice && targets.bankRemittance && EWistral::HasRight(5748);
    case Kind::disbursements: return !m_frontOffice && targets.disbursements && EWistral::HasRight(6300);
    case Kind::stockMovements: return static_cast<bool>(targets.stockMovements);
    case Kind::stockState: return static_cast<bool>(targets.stockState);
    case Kind::report: return static_cast<bool>(targets.report);
    case Kind::lineSearch: return static_cast<bool>(targets.lineSearch);
    case Kind::eventLog: return static_cast<bool>(targets.eventLog);
    case Kind::dashboard: return static_cast<bool>(targets.dashboard);
    case Kind::dashboardReport: return static_cast<bool>(targets.dashboardReport);
    case Kind::htmlDashboard: return static_cast<bool>(targets.htmlDashboard);
    case Kind::journal:
    case Kind::discountsJournal: return static_cast<bool>(targets.journal);
    case Kind::payments:
      return !m_frontOffice && targets.partiesPage &&
             (!targets.hasPartiesPage || targets.hasPartiesPage(command->type == 2 ? kRelationsPage : kPaymentsPage));
    case Kind::setupPrinters:
    case Kind::about:
    case Kind::launchRegister: return true;
  }
  return false;
}

void CTralonApp::OuvrirEcranVente(bool parametrage, bool nouvelleVente) {
  if (m_frontOffice && m_targets->ecranVente) m_targets->ecranVente(*this, parametrage, nouvelleVente);
}

bool CTralonApp::RunMenuCommand(int id) {
  const MenuCommand* command = FindMenuCommand(id);
  if (!command) return false;
  if (!HasMenuCommand(id)) return true;
  CAppCommandTargets& targets = *m_targets;
  switch (command->kind) {
    case Kind::salesList:
      SetSalesPieceType(command->type);
      targets.salesList(*this);
      break;
    case Kind::purchaseList:
      SetPurchasePieceType(command->type);
      targets.purchaseList(*this);
      break;
    case Kind::stockList:
      if (!CheckDossierSetup()) break;
      SetStockPieceType(command->type);
      targets.stockList(*this);
      break;
    case Kind::newSales:
    case Kind::newPurchase:
      m_askSalesType = m_askPurchaseType = false;
      SetSalesPieceType(command->type);
      targets.openPiece(*this, nullptr);
      break;
    case Kind::askPurchase:
      m_askSalesType = false;
      m_askPurchaseType = true;
      targets.openPiece(*this, nullptr);
      break;
    case Kind::askSales:
      if (m_runMode == GCommandLineInfo::RUN_CREATE_PIECE || m_runMode == GCommandLineInfo::RUN_OPEN_PIECE) {
        NewPieceFromCommandLine();
        break;
      }
      m_askSalesType = true;
      m_askPurchaseType = false;
      targets.openPiece(*this, nullptr);
      break;
    case Kind::stockEditor:
      m_askStockType = true;
      targets.stockEditor(*this);
      break;
    case Kind::lineSearch:
      targets.lineSearch(*this, command->type);
      break;
    case Kind::inventory:
      if (CheckDossierSetup()) targets.inventory(*this);
      break;
    case Kind::deliveries:
      targets.deliveries(*this);
      break;
    case Kind::grouping:
      OnRegroupement(command->type, static_cast<uint8_t>(command->type + 1), id);
      break;
    case Kind::groupingChoice: {
      // The kind of the source documents, then that kind's own command.
      CChoixTypePieceRegroupement choix(GetMainWnd(), command->type == 20);
      const uint8_t source = choix.DoModal();
      if (!source) break;
      for (const MenuCommand& other : kMenuCommands)
        if (other.kind == Kind::grouping && other.type == source) return RunMenuCommand(other.id);
      break;
    }
    case Kind::receptions:
      targets.receptions(*this);
      break;
    case Kind::periodicInvoicing:
      if (IsDossierOpen()) targets.periodicInvoicing(*this, command->type == 1, false);
      break;
    case Kind::periodicAlerts:
      if (IsDossierOpen()) targets.periodicAlerts(*this, false);
      break;
    case Kind::periodicUpdate:
      if (IsDossierOpen()) targets.periodicUpdate(*this);
      break;
    case Kind::periodicForecast:
      if (IsDossierOpen()) targets.periodicForecast(*this, Chaine(), Chaine());
      break;
    case Kind::vouchers:
      if (IsDossierOpen()) targets.vouchers(*this);
      break;
    case Kind::tradeDeclaration:
      if (IsDossierOpen()) targets.tradeDeclaration(*this);
      break;
    // The batch wizards check their right here, whatever the menu's state.
    case Kind::reorder:
    case Kind::assembly:
    case Kind::articleSleep:
    case Kind::familyVat:
      if (!IsDossierOpen()) break;
      if (!EWistral::HasRight(id)) {
        ShowTaskMessage(GetMainWnd(), DataUiText(IDS_NO_RIGHT), kTaskButtonOk, Chaine(), kTaskIconError, 0);
        break;
      }
      if (command->kind == Kind::reorder) {
        if (CheckDossierSetup()) targets.reorder(*this);
      } else if (command->kind == Kind::articleSleep) {
        targets.articleSleep(*this, command->type);
      } else if (command->kind == Kind::familyVat) {
        targets.familyVat(*this);
      } else {
        targets.assembly(*this);
      }
      break;
    case Kind::bankRemittance:
      if (IsDossierOpen()) targets.bankRemittance(*this);
      break;
    case Kind::disbursements:
      if (IsDossierOpen()) targets.disbursements(*this);
      break;
    case Kind::paymentGeneration:
      if (IsDossierOpen()) targets.paymentGeneration(*this);
      break;
    case Kind::stockMovements:
      targets.stockMovements(*this);
      break;
    case Kind::salesScreen:
      OuvrirEcranVente(command->type == 1, true);
      break;
    case Kind::stockState:
      targets.stockState(*this);
      break;
    case Kind::report:
      targets.report(*this, id);
      break;
    case Kind::payments:
      if (command->type == 1)
        RequestPartiesPage(1, dict::Fourn::kTableId, kPaymentsPage);
      else
        RequestPartiesPage(command->type, dict::Client::kTableId, command->type == 0 ? kPaymentsPage : kRelationsPage);
      break;
    case Kind::eventLog:
      DoWaitCursor(1);
      targets.eventLog(*this);
      DoWaitCursor(-1);
      break;
    case Kind::dashboard:
      targets.dashboard(*this);
      break;
    case Kind::dashboardReport:
      targets.dashboardReport(*this);
      break;
    case Kind::htmlDashboard:
      if (IsDossierOpen()) targets.htmlDashboard(*this);
      break;
    case Kind::journal:
    case Kind::discountsJournal:
      targets.journal(*this, command->type, command->kind == Kind::discountsJournal);
      break;
    case Kind::setupPrinters:
      ZelkPrn::ShowSetup(GetMainWnd());
      break;
    case Kind::about: {
      QString text = ToQString(GetAppTitle());
      if (!QCoreApplication::applicationVersion().isEmpty()) text += u' ' + QCoreApplication::applicationVersion();
      QMessageBox::about(GetMainWnd(), ToQString(GetAppTitle()), text);
      break;
    }
    case Kind::launchRegister:
      if (IsDossierOpen()) LaunchRegister(GetModuleDirectory());
      break;
  }
  return true;
}

void CTralonApp::OnRegroupement(uint8_t source, uint8_t cible, int command) {
  if (!m_targets->grouping || !EWistral::HasRight(command)) return;
  m_targets->grouping(*this, source, cible);
  if (EDataTable* societe = GetSociete()) societe->UnlockMultiple(-1);
}

void CTralonApp::RequestPartiesPage(int which, uint32_t table, int page) {
  // The request holds while the list it went to stays open.
  if (saisie_reglements::Demandee(which) && IsListOpen(GetFichiersTemplate(), table)) return;
  saisie_reglements::Demandee(which) = false;
  const uint32_t command = which == 1 ? 5595 : 5579;
  if (!RunTableCommand(static_cast<int>(command)) || !IsListOpen(GetFichiersTemplate(), table)) return;
  if (m_mainFrame)
    QTimer::singleShot(0, m_mainFrame.get(), [this, table, page] {
      if (IsDossierOpen() && m_targets->partiesPage) m_targets->partiesPage(*this, table, page);
    });
  saisie_reglements::Demandee(which) = true;
}

void CTralonApp::NewPieceFromCommandLine() {
  GCommandLineInfo info;
  ParseCommandLine(info);
  const uint8_t type = info.m_nKind;
  const bool sales = type >= 19 && type <= 23;
  if (!sales || !m_targets->openPiece) {
    SayTralonAppMenuCommands(Texte(kUnsupportedKind), kTaskIconInformation);
    EndBatchRun(0);
    return;
  }
  std::vector<uint8_t> piece;
  if (m_runMode == GCommandLineInfo::RUN_CREATE_PIECE) {
    CClient clients;
    char code[CClient::kCodeSize] = {};
    std::strncpy(code, info.m_strParam.GetString(), CClient::kCodeSize - 1);
    if (clients.IsError() != 0 || clients.GetEqual(0, code, CClient::kCodeSize) < 0) {
      SayTralonAppMenuCommands(Texte(kUnknownCode), kTaskIconInformation);
      EndBatchRun(0);
      return;
    }
    const auto* record = static_cast<const uint8_t*>(clients.GetBuffer());
    m_preselectedCustomer.assign(record, record + clients.GetSizeBuffer());
    if (clients.IsNonFacturable(GetMainWnd()) || clients.IsEncoursDepasse(true, GetMainWnd())) {
      m_preselectedCustomer.clear();
      EndBatchRun(0);
      return;
    }
  } else {
    CPiece pieces;
    if (pieces.IsError() != 0 || pieces.GetPiece(type, info.m_szPrefix, info.m_nNumber) < 0) {
      SayTralonAppMenuCommands(Texte(kNoPiece), kTaskIconInformation);
      EndBatchRun(0);
      return;
    }
    const auto* record = static_cast<const uint8_t*>(pieces.GetBuffer());
    piece.assign(record, record + pieces.GetSizeBuffer());
  }
  m_askSalesType = m_askPurchaseType = false;
  SetSalesPieceType(type);
  m_targets->openPiece(*this, piece.empty() ? nullptr : &piece);
}
