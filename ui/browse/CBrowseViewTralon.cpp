#include "ui/browse/CBrowseViewTralon.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CCatalogueTables.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CEcoMobilier.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/CGamme.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CRaccourcis.h"
#include "business/company/CSociete.h"
#include "business/documents/CFraisPort.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CTypeMvtCaisse.h"
#include "business/parties/CAffaire.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CFidelite.h"
#include "business/parties/CFourn.h"
#include "business/parties/CRepresentant.h"
#include "business/parties/CStatut.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "data/GTableClasses.h"
#include "dict/Client.h"
#include "dict/Connexions.h"
#include "dict/Contacts.h"
#include "dict/Famille.h"
#include "dict/Fidelite.h"
#include "dict/Raccourcis.h"
#include "dict/Fourn.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "ui/browse/BrowseTables.h"
#include "ui/browse/CSaisirCodeArt.h"
#include "ui/browse/CSaisirCodeArtMultiDepot.h"
#include "ui/browse/CSaisirCodeDlg.h"
#include "ui/browse/BrowseText.h"
#include "ui/browse/CBrowseGridDataArticles.h"
#include "ui/browse/CBrowseGridMethodTables.h"
#include "ui/browse/CBrowseGridMethodTralon.h"
#include "ui/browse/CFicheGeneriqueView.h"
#include "ui/browse/CMajTvaAchatDlg.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersMDIChildWnd.h"
#include "ui/views/ETabCtrl.h"
#include "ui/controls/CAssignKeyDlg.h"
#include "ui/controls/EEditVariable.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/views/CFichiersDoc.h"

namespace {

using namespace browse_tables;

EFieldDesc Desc(const DVariable& variable) { return FieldDesc(variable); }

bool In(uint32_t table, std::initializer_list<uint32_t> tables) {
  return std::find(tables.begin(), tables.end(), table) != tables.end();
}

std::function<void(int)>& ApplicationCommand() {
  static std::function<void(int)> run;
  return run;
}

std::function<void(int, bool, const std::vector<int32_t>&)>& PartyReport() {
  static std::function<void(int, bool, const std::vector<int32_t>&)> run;
  return run;
}

std::function<void(const std::vector<int32_t>&)>& BrowseArticleLabels() {
  static std::function<void(const std::vector<int32_t>&)> run;
  return run;
}

struct ListPrints {
  std::function<bool(uint32_t)> has;
  std::function<void(uint32_t, const std::vector<int32_t>&)> print;
};
ListPrints& ListPrint() {
  static ListPrints prints;
  return prints;
}

std::function<void(std::vector<uint8_t>)>& PendingCustomer() {
  static std::function<void(std::vector<uint8_t>)> keep;
  return keep;
}

std::function<void(const QUrl&)>& UrlOpener() {
  static std::function<void(const QUrl&)> opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  return opener;
}

int RunCodeDialog(CSaisirCodeDlg& dialog) { return dialog.exec(); }

std::function<int(CSaisirCodeDlg&)>& CodeDialogRunner() {
  static std::function<int(CSaisirCodeDlg&)> runner = &RunCodeDialog;
  return runner;
}

std::function<void(const std::vector<long>&, QWidget*)>& FormulaCopy() {
  static std::function<void(const std::vector<long>&, QWidget*)> copy;
  return copy;
}

// A table object of `table` with its own rules.
std::unique_ptr<GDataTable> TableOf(uint32_t table) {
  const GTableClasses::Maker make = GTableClasses::Find(table);
  return make ? make() : std::make_unique<GDataTable>(static_cast<int>(table));
}

// The table whose own deletion check answers for a record of `table`.
std::unique_ptr<GDataTable> CheckingTable(uint32_t table) {
  switch (table) {
    case kClients: return std::make_unique<CClient>();
    case kDepots: return std::make_unique<CDepot>();
    case kFamilles: return std::make_unique<CFamille>();
    case kFourn: return std::make_unique<CFourn>();
    case kFraisPort: return std::make_unique<CFraisPort>();
    case kLocalisations: return std::make_unique<CLocalisation>();
    case kModeRegl: return std::make_unique<CModeRegl>();
    case kRepresentants: return std::make_unique<CRepresentant>();
    case kFamCli: return std::make_unique<CFamCli>();
    case kDevises: return std::make_unique<CDevises>();
    case kFamFourn: return std::make_unique<CFamilleFourn>();
    case kAffaires: return std::make_unique<CAffaire>();
    case kTypeMvtCaisse: return std::make_unique<CTypeMvtCaisse>();
    case kFidelite: return std::make_unique<CFidelite>();
    case kBons: return std::make_unique<CBonAchats>();
    case kGamme1: return std::make_unique<CGamme1>();
    case kGamme2: return std::make_unique<CGamme2>();
    case kGamme3: return std::make_unique<CGamme3>();
    case kCollections: return std::make_unique<CCollection>();
    case kEcoMobilier: return std::make_unique<CEcoMobilier>();
    default: return nullptr;
  }
}

template <class T>
bool Check(GDataTable& table, QWidget* parent, bool (T::*check)(QWidget*, bool)) {
  auto* typed = dynamic_cast<T*>(&table);
  return !typed || (typed->*check)(parent, true);
}

// The table's own check of the record it stands on.
bool TableCheck(GDataTable& table, QWidget* parent) {
  switch (table.GetRubric() ? table.GetRubric()->GetAccelerator() : 0) {
    case kClients: return Check<CClient>(table, parent, &CClient::IsSupprimable);
    case kDepots: return Check<CDepot>(table, parent, &CDepot::CanDelete);
    case kFamilles: return Check<CFamille>(table, parent, &CFamille::CanDelete);
    case kFourn: return Check<CFourn>(table, parent, &CFourn::IsSupprimable);
    case kFraisPort: return Check<CFraisPort>(table, parent, &CFraisPort::PeutSupprimer);
    case kLocalisations: return Check<CLocalisation>(table, parent, &CLocalisation::CanDelete);
    case kModeRegl: return Check<CModeRegl>(table, parent, &CModeRegl::PeutSupprimer);
    case kRepresentants: return Check<CRepresentant>(table, parent, &CRepresentant::IsSupprimable);
    case kFamCli: return Check<CFamCli>(table, parent, &CFamCli::IsSupprimable);
    case kDevises: return Check<CDevises>(table, parent, &CDevises::IsSupprimable);
    case kFamFourn: return Check<CFamilleFourn>(table, parent, &CFamilleFourn::CanDelete);
    case kAffaires: return Check<CAffaire>(table, parent, &CAffaire::IsSupprimable);
    case kTypeMvtCaisse: return Check<CTypeMvtCaisse>(table, parent, &CTypeMvtCaisse::PeutSupprimer);
    case kFidelite: return Check<CFidelite>(table, parent, &CFidelite::IsSupprimable);
    case kBons: return Check<CBonAchats>(table, parent, &CBonAchats::IsSupprimable);
    case kGamme1:
    case kGamme2:
    case kGamme3: return Check<CGamme1>(table, parent, &CGamme1::CanDelete);
    case kCollections: return Check<CCollection>(table, parent, &CCollection::CanDelete);
    case kEcoMobilier: return Check<CEcoMobilier>(table, parent, &CEcoMobilier::IsSupprimable);
    default: return true;
  }
}

// Byte offset of the text that names a record of `table`; -1 when none.
int LabelOffset(uint32_t table) {
  if (In(table, {kArticles, kBanques, kClients, kCondLiv, kDepart, kFamilles, kFourn, kFraisPort, kLocalisations,
                 kModeRegl, kRemises, kRepresentants, kUnites, kCP, kFamCli, kDevises, kNc8, kAffaires, kArtMaster,
                 kBaremesEco}))
    return 0;
  if (In(table, {kPays, kNatTrans, kEtatsAffaire, kFidelite, kDeee})) return 2;
  if (In(table, {kTextes, kModeTransport, kObjets, kTypeMvtCaisse, kNaturesOffres})) return 4;
  if (table == kArbres) return 5;
  if (table == kNaf) return 6;
  if (In(table, {kGrilles, kCollections})) return 7;
  if (In(table, {kGamme1, kGamme2, kGamme3})) return 10;
  if (table == kPromos) return 11;
  if (table == kEcoMobilier) return 15;
  if (table == kRaccourcis) return 22;
  if (table == kContacts) return 33;
  return -1;
}

}  // namespace

CBrowseViewTralon::CBrowseViewTralon(QWidget* parent) : CBrowseView(parent) {}

CBrowseViewTralon::~CBrowseViewTralon() = default;

CBrowseGridMethodTralon* CBrowseViewTralon::GetTralonMethod() const {
  return dynamic_cast<CBrowseGridMethodTralon*>(GetMethod());
}

void CBrowseViewTralon::SetUrlOpener(std::function<void(const QUrl&)> opener) {
  UrlOpener() = opener ? std::move(opener) : [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

void CBrowseViewTralon::SetApplicationCommand(std::function<void(int)> run) { ApplicationCommand() = std::move(run); }

using HtmlPageRun = std::function<void(uint32_t, const std::vector<uint8_t>&, const std::vector<int32_t>&)>;
static HtmlPageRun& BrowseHtmlPage() {
  static HtmlPageRun run;
  return run;
}

void CBrowseViewTralon::SetHtmlPage(HtmlPageRun run) { BrowseHtmlPage() = std::move(run); }

using FacturesAGenererRun = std::function<void(uint32_t, const std::vector<uint8_t>&)>;
static FacturesAGenererRun& BrowseFacturesAGenerer() {
  static FacturesAGenererRun run;
  return run;
}

void CBrowseViewTralon::SetFacturesAGenerer(FacturesAGenererRun run) { BrowseFacturesAGenerer() = std::move(run); }

using AssemblageRun = std::function<void(const std::vector<int32_t>&, QWidget*)>;
static AssemblageRun& BrowseAssemblage() {
  static AssemblageRun run;
  return run;
}

void CBrowseViewTralon::SetAssemblage(AssemblageRun run) { BrowseAssemblage() = std::move(run); }

void CBrowseViewTralon::SetPartyReport(std::function<void(int, bool, const std::vector<int32_t>&)> run) {
  PartyReport() = std::move(run);
}

void CBrowseViewTralon::SetArticleLabels(std::function<void(const std::vector<int32_t>&)> run) {
  BrowseArticleLabels() = std::move(run);
}

void CBrowseViewTralon::SetListPrint(std::function<bool(uint32_t)> has,
                                     std::function<void(uint32_t, const std::vector<int32_t>&)> print) {
  ListPrint() = {std::move(has), std::move(print)};
}

void CBrowseViewTralon::PrintList(uint32_t tableId, const std::vector<int32_t>& positions) {
  if (ListPrint().has && ListPrint().has(tableId) && ListPrint().print) ListPrint().print(tableId, positions);
}

void CBrowseViewTralon::SetPendingCustomer(std::function<void(std::vector<uint8_t>)> keep) {
  PendingCustomer() = std::move(keep);
}

int CBrowseViewTralon::ApplicationCommandOf(int command, uint32_t table) {
  switch (command) {
    case cmdHistory: return table == kConnexions ? appConnectionHistory : 0;
    case cmdMajClassification: return table == kClients ? appMajClassification : 0;
    case cmdMajClassificationFourn: return table == kFourn ? appMajClassificationFourn : 0;
    case cmdMajClassificationRep: return table == kRepresentants ? appMajClassificationRep : 0;
    case cmdSaisieReglements:
      // The register's own: the back office has its payments page there.
      return table == kClients && EAppServices::Get() && EAppServices::Get()->IsFrontOffice() ? cmdSaisieReglements : 0;
    case cmdContactLists:
      if (table == kFourn) return appSupplierContacts;
      return table == kClients ? appContacts : 0;
    case cmdResetFile:
      switch (table) {
        case kCP: return appResetPostCodes;
        case kNaf: return appResetNaf;
        case kDeee: return appResetDeee;
        case kNc8: return appResetNc8;
        default: return 0;
      }
    default: return 0;
  }
}

void CBrowseViewTralon::SetFormulaCopy(std::function<void(const std::vector<long>&, QWidget*)> copy) {
  FormulaCopy() = std::move(copy);
}

void CBrowseViewTralon::SetCodeDialogRunner(std::function<int(CSaisirCodeDlg&)> runner) {
  CodeDialogRunner() = runner ? std::move(runner) : std::function<int(CSaisirCodeDlg&)>(&RunCodeDialog);
}

int CBrowseViewTralon::RecordFormOf(uint32_t table) {
  static const std::vector<std::pair<uint32_t, int>> kForms = {
      {kArticles, 4119},  {kBanques, 4103},        {kClients, 4186},      {kCondLiv, 4005},     {kDepart, 4100},
      {kDepots, 4638},    {kFamilles, 4105},       {kFourn, 4127},        {kFraisPort, 4102},   {kLocalisations, 4006},
      {kModeRegl, 4101},  {kPays, 4099},           {kRemises, 4131},      {kRepresentants, 4122}, {kUnites, 4228},
      {kCP, 4098},        {kFamCli, 4009},         {kDevises, 4387},      {kTextes, 4020},      {kModeTransport, 4324},
      {kNatTrans, 4326},  {kFamFourn, 4336},       {kNaf, 4453},          {kContacts, 4583},    {kPromos, 4522},
      {kNc8, 4530},       {kAffaires, 4519},       {kTypeMvtCaisse, 4533}, {kFidelite, 4579},   {kGrilles, 4582},
      {kNaturesOffres, 4020}, {kArtMaster, 4610},  {kGamme1, 4721},       {kGamme2, 4721},      {kGamme3, 4721},
      {kCollections, 4719}, {kArbres, 4736},       {kDeee, 4753},         {kAdresses, 4625},    {kAbtDesc, 28143},
      {kCoupons, 4985},   {kEcoMobilier, 28179},   {kBaremesEco, 28181},
  };
  for (const auto& [id, form] : kForms)
    if (id == table) return form;
  return 0;
}

uint32_t CBrowseViewTralon::DuplicateCodeField(uint32_t table) { return CSaisirCodeDlg::CodeField(table); }

std::map<uint32_t, CViewFactory>& CBrowseViewTralon::RecordViews() {
  static std::map<uint32_t, CViewFactory> views;
  return views;
}

void CBrowseViewTralon::RegisterRecordView(uint32_t table, CViewFactory view) { RecordViews()[table] = std::move(view); }

std::map<std::pair<int, uint32_t>, CViewFactory>& CBrowseViewTralon::Consultations() {
  static std::map<std::pair<int, uint32_t>, CViewFactory> views;
  return views;
}

void CBrowseViewTralon::RegisterConsultation(int command, uint32_t table, CViewFactory view) {
  Consultations()[{command, table}] = std::move(view);
}

std::multimap<uint32_t, CBrowseViewTralon::Companion>& CBrowseViewTralon::Companions() {
  static std::multimap<uint32_t, Companion> views;
  return views;
}

void CBrowseViewTralon::RegisterCompanionView(uint32_t table, unsigned id, CViewFactory view,
                                              std::function<bool(const CFichiersView*)> isOne) {
  for (auto [first, last] = Companions().equal_range(table); first != last; ++first)
    if (first->second.id == id) {
      first->second = {id, std::move(view), std::move(isOne)};
      return;
    }
  Companions().emplace(table, Companion{id, std::move(view), std::move(isOne)});
}

void CBrowseViewTralon::CreateMethod() {
  const GDataTable* table = GetTable();
  const uint32_t id = table && table->GetRubric() ? table->GetRubric()->GetAccelerator() : 0;
  std::unique_ptr<CBrowseGridMethod> method = CreateBrowseMethod(id, this);
  // The grid shows the strategy's rows (pictures and colours).
  if (auto* articles = dynamic_cast<CBrowseGridMethodArticles*>(method.get()))
    GetGrid()->SetDataSource(articles->GetArticleRows());
  else if (auto* tralon = dynamic_cast<CBrowseGridMethodTralon*>(method.get()))
    GetGrid()->SetDataSource(tralon->GetRowSource());
  SetMethod(std::move(method));
}

void CBrowseViewTralon::OnMethodCreated() {
  if (m_tableId == kCP || m_tableId == kDepart)
    GetMethod()->EnableAnotherCombo(CBrowseGridMethodTralon::IDS_PAYS, CBrowseGridMethodTralon::IDS_PAYS_TIP);
  if ((m_tableId == kArticles || m_tableId == kArtMaster) && WantsArticleTabs()) GetMethod()->SetHasTabs(true);
}

CViewFactory CBrowseViewTralon::RecordViewOf(uint32_t table) {
  if (auto own = RecordViews().find(table); own != RecordViews().end()) return own->second;
  if (const int form = RecordFormOf(table))
    return [form] { return new CFicheGeneriqueView(static_cast<unsigned>(form)); };
  return nullptr;
}

void CBrowseViewTralon::ChooseRecordView() { SetRecordView(RecordViewOf(m_tableId)); }

void CBrowseViewTralon::OnInitialUpdate() {
  const GDataTable* table = GetTable();
  m_tableId = table && table->GetRubric() ? table->GetRubric()->GetAccelerator() : 0;
  ChooseRecordView();
  for (auto [first, last] = Companions().equal_range(m_tableId); first != last; ++first)
    AddCompanionView(first->second.id, first->second.view, first->second.isOne);
  CBrowseView::OnInitialUpdate();
  if (GetMethod() && GetMethod()->HasTabs()) SetCurrentTab(GetTabCtrl()->currentIndex());
}

// --- article tabs ------------------------------------------------------------------------

bool CBrowseViewTralon::WantsArticleTabs() const {
  const EDataTable* societe = EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr;
  const auto* company = societe ? static_cast<const uint8_t*>(societe->GetBuffer()) : nullptr;
  if (!company || RecordGet<int16_t>(company, CSociete::kNbGammes) == 0) return false;
  // A list that serves a field keeps to the field's table.
  const CFichiersDoc* document = GetDocument();
  return !GetEditCombo() && !(document && document->GetTemplate().GetPendingCombo());
}

void CBrowseViewTralon::OnTabChanged(int, int previous) {
  ETabCtrl* tabs = GetTabCtrl();
  const uint32_t table = tabs ? tabs->tabData(GetCurrentTab()).toUInt() : 0;
  if (!GetMethod() || !GetMethod()->HasTabs() || !table || table == m_tableId) return;
  if (!CloseRecordWindows()) {
    // A record window kept its changes: the list stays on its table.
    tabs->setCurrentIndex(previous);
    SetCurrentTab(previous);
    return;
  }
  QTimer::singleShot(0, this, [this, table] { SwitchTable(table); });
}

void CBrowseViewTralon::SetEditCombo(EEditCombo* combo) {
  // A field's list keeps to the field's table: the other tab's records are
  // not the field's.
  if (combo && GetMethod() && GetMethod()->HasTabs()) {
    const EDataTable* data = combo->GetData();
    const uint32_t wanted = data && data->GetRubric() ? data->GetRubric()->GetAccelerator() : 0;
    if ((wanted == kArticles || wanted == kArtMaster) && wanted != m_tableId) SwitchTable(wanted);
    GetMethod()->SetHasTabs(false);
    GetTabCtrl()->hide();
  }
  CBrowseView::SetEditCombo(combo);
}

bool CBrowseViewTralon::CloseRecordWindows() {
  CFichiersDoc* document = GetDocument();
  if (!document) return true;
  std::vector<QPointer<QWidget>> frames;
  for (CFichiersView* view : document->GetViews())
    if (view != this)
      if (auto* frame = dynamic_cast<CFichiersMDIChildWnd*>(view->parentWidget())) frames.emplace_back(frame);
  for (const QPointer<QWidget>& frame : frames)
    if (frame && !frame->close()) return false;
  return true;
}

bool CBrowseViewTralon::SwitchTable(uint32_t table) {
  CFichiersDoc* document = GetDocument();
  if (!document || !GetMethod() || table == m_tableId) return false;
  GetGridLayout().SaveColumns(GetGrid());
  if (!GetEditCombo() && !document->IsForCombo()) GetMethod()->SaveSort();
  // The strategy goes before the table it reads.
  GetGrid()->SetDataSource(nullptr);
  SetMethod(nullptr);
  if (!document->OpenTableById(table)) document->OpenTableById(table = m_tableId);
  document->SetPathName(Chaine());
  m_tableId = table;
  ChooseRecordView();
  CreateMethod();
  SetUpMethod();
  if (GetMethod()->HasTabs()) SetCurrentTab(GetTabCtrl()->currentIndex());
  return true;
}

// --- commands -------------------------------------------------------------------------

size_t CBrowseViewTralon::SelectedCount() { return Selected().size(); }

std::vector<long> CBrowseViewTralon::Selected() {
  GetGrid()->GetSelectedRows();
  std::vector<long> positions;
  for (int32_t position : GetGrid()->m_SelectedPositions)
    if (position >= 0) positions.push_back(position);
  return positions;
}

bool CBrowseViewTralon::IsCommandEnabled(int command) {
  const uint32_t t = m_tableId;
  const bool view = GetMethod() && GetMethod()->HasRecordView();
  const size_t rows = SelectedCount();
  if (command >= cmdStatusFirst && command <= cmdStatusLast) return t == kClients && rows > 0;
  // The accounting entries are those of the linked accounting.
  if (Consultations().count({command, t}))
    return rows == 1 && GetDocument() &&
           (command != cmdAccountingEntries || (EAppServices::Get() && EAppServices::Get()->IsLienComptaActif()));
  switch (command) {
    case cmdNew: return view;
    case cmdModify:
    case cmdDuplicate: return view && rows == 1;
    case cmdDelete:
      if (t == kHistoTransferts) return rows == 1;
      return rows > 0 && (view || In(t, {kEtatsAffaire, kObjets, kRaccourcis, kBons, kEtatsDevis, kReservArt}));
    case cmdPrint: return rows > 0 && ListPrint().has && ListPrint().has(t);
    case cmdRequery: return true;
    case cmdEmail: return rows > 0 && In(t, {kClients, kFourn, kConnexions, kContacts});
    case cmdWeb: return rows > 0 && In(t, {kClients, kFourn, kContacts});
    case cmdShortcutRemoveAll:
    case cmdShortcutKey: return rows > 0 && t == kRaccourcis;
    case cmdShortcutRemove: {
      if (t != kRaccourcis || rows != 1) return false;
      CRaccourcis shortcuts;
      if (!ReadSelectedShortcut(shortcuts)) return false;
      const auto* r = static_cast<const uint8_t*>(shortcuts.GetBuffer());
      return RecordGet<int32_t>(r, CRaccourcis::kCodeCle) != 0 || r[CRaccourcis::kLibelle] != 0;
    }
    case cmdFournActif:
    case cmdFournInactif: return rows > 0 && t == kFourn;
    case cmdRepActif:
    case cmdRepInactif: return rows > 0 && t == kRepresentants;
    case cmdTvaAchat: return rows > 0 && (t == kArticles || t == kFamilles);
    case cmdRecopierFormules: return rows > 0 && t == kRepresentants && static_cast<bool>(FormulaCopy());
    case cmdDepotDefaut: {
      if (t != kDepots || rows == 0) return false;
      CDepot depots;
      const long first = Selected().front();
      return depots.RePos(first, true) == first &&
             static_cast<const uint8_t*>(depots.GetBuffer())[CDepot::kDepotPrincipal] == 0;
    }
    case cmdPurgeHistory: return rows > 0 && t == kHistoTransferts;
    case cmdHistory:
    case cmdContactLists:
    case cmdMajClassificationFourn:
    case cmdMajClassificationRep: return rows > 0 && ApplicationCommand() && ApplicationCommandOf(command, t) != 0;
    case cmdResetFile: return ApplicationCommand() && ApplicationCommandOf(command, t) != 0;
    case cmdSaisieReglements: return rows == 1 && ApplicationCommand() && ApplicationCommandOf(command, t) != 0;
    case cmdImprimerReglements:
    case cmdImprimerEcheancier:
    case cmdLettres: return rows > 0 && (t == kClients || t == kFourn) && static_cast<bool>(PartyReport());
    case cmdEtiquettes:
      if (t == kArticles) return rows > 0 && static_cast<bool>(BrowseArticleLabels());
      return rows > 0 && (t == kClients || t == kFourn) && static_cast<bool>(PartyReport());
    case cmdPageHtml: return rows > 0 && (t == kClients || t == kArticles) && static_cast<bool>(BrowseHtmlPage());
    case cmdFacturesAGenererClient:
    case cmdFacturesAGenererFamille:
      return (command == cmdFacturesAGenererClient ? t == kClients : t == kFamCli) && GetTable() &&
             GetTable()->GetCurrent() >= 0 && GetTable()->GetRubric() && static_cast<bool>(BrowseFacturesAGenerer());
    case cmdAssemblage: {
      if (rows == 0 || t != kArticles || !BrowseAssemblage()) return false;
      CArticle articles;
      const long first = Selected().front();
      return articles.RePos(first, true) == first &&
             static_cast<const uint8_t*>(articles.GetBuffer())[CArticle::kTypeArt] == 1 && !articles.IsHorsStock(false);
    }
    case cmdMajClassification: {
      // Not with the Prospect and Inactif statuses on while statuses are off.
      const uint8_t* societe = EAppServices::CurrentSocieteRecord();
      const bool off = societe && societe[CSociete::kStatutsProspectInactif] && !societe[CSociete::kModeStatuts];
      return rows > 0 && !off && ApplicationCommand() && ApplicationCommandOf(command, t) != 0;
    }
    case cmdNewSales: return static_cast<bool>(ApplicationCommand());
    case cmdFirst:
    case cmdLast:
    case cmdNext:
    case cmdPrev:
    case cmdFilters:
    case cmdProperties:
    case cmdRefresh: return CBrowseView::IsCommandEnabled(command);
    // The other commands of the tables belong to features not built yet.
    default: return false;
  }
}

bool CBrowseViewTralon::IsCommandChecked(int command) {
  const bool suppliers = command == cmdFournActif || command == cmdFournInactif;
  if (m_tableId != (suppliers ? kFourn : kRepresentants)) return false;
  const std::vector<long> chosen = Selected();
  std::unique_ptr<GDataTable> table = TableOf(m_tableId);
  if (chosen.size() != 1 || table->RePos(chosen.front(), true) != chosen.front()) return false;
  const int16_t state =
      RecordGet<int16_t>(static_cast<const uint8_t*>(table->GetBuffer()), suppliers ? CFourn::kEtat : CRepresentant::kEtat);
  const bool inactive = command == cmdFournInactif || command == cmdRepInactif;
  return inactive ? state != 0 : state == 0;
}

std::unique_ptr<QMenu> CBrowseViewTralon::BuildContextMenu() {
  std::unique_ptr<QMenu> menu = GetMethod() ? GetMethod()->BuildContextMenu() : nullptr;
  if (!menu) return menu;
  std::function<void(QMenu*)> update = [&](QMenu* m) {
    for (QAction* action : m->actions()) {
      if (action->menu()) {
        update(action->menu());
        continue;
      }
      if (action->isSeparator()) continue;
      const int id = action->data().toInt();
      if (action->isEnabled()) action->setEnabled(IsCommandEnabled(id));
      if (id == cmdFournActif || id == cmdFournInactif || id == cmdRepActif || id == cmdRepInactif) {
        action->setCheckable(true);
        action->setChecked(IsCommandChecked(id));
      }
    }
  };
  update(menu.get());
  return menu;
}

void CBrowseViewTralon::OnGridMessage(int message, long first, long second) {
  if (message == CGridCtrl::msgRightClick) {
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    if (menu && !menu->isEmpty())
      menu->exec(GetGrid()->viewport()->mapToGlobal(QPoint(static_cast<int>(first), static_cast<int>(second))));
    return;
  }
  CBrowseView::OnGridMessage(message, first, second);
}

void CBrowseViewTralon::OnGridCommand(int command) {
  if (const auto consultation = Consultations().find({command, m_tableId}); consultation != Consultations().end()) {
    // The consultation joins the list's document, on the record selected.
    if (IsCommandEnabled(command) && GetTable()->RePos(Selected().front(), true) >= 0)
      OpenView(consultation->second, 1);
    return;
  }
  if (command >= cmdStatusFirst && command <= cmdStatusLast) {
    if (IsCommandEnabled(command)) SetCustomerStatus(static_cast<int16_t>(command - CStatut::kCommandeBase));
    return;
  }
  switch (command) {
    case cmdRequery:
      if (GetMethod()) GetMethod()->Requery(true);
      return;
    case cmdEmail:
    case cmdWeb: {
      if (!IsCommandEnabled(command)) return;
      const Chaine address = GetContactAddress(command == cmdWeb);
      if (address.IsEmpty()) return;
      const QUrl url = command == cmdWeb ? WebUrl(address) : MailToUrl(address);
      if (!url.isValid() || url.isEmpty()) {
        EAppServices::ShowTaskMessage(this, Text(IDS_BAD_ADDRESS), EAppServices::kTaskButtonOk, address,
                                      EAppServices::kTaskIconError, 0);
        return;
      }
      UrlOpener()(url);
      return;
    }
    case cmdShortcutRemoveAll:
      if (IsCommandEnabled(command)) RemoveAllShortcuts();
      return;
    case cmdPurgeHistory:
      if (IsCommandEnabled(command)) PurgeTransferHistory();
      return;
    case cmdFournActif:
    case cmdFournInactif:
    case cmdRepActif:
    case cmdRepInactif:
      if (IsCommandEnabled(command)) SetInactive(command == cmdFournInactif || command == cmdRepInactif);
      return;
    case cmdTvaAchat:
      if (IsCommandEnabled(command)) UpdatePurchaseVat();
      return;
    case cmdRecopierFormules:
      if (IsCommandEnabled(command)) {
        FormulaCopy()(Selected(), this);
        GetGrid()->GetDataSource()->Refresh(-1, true);
      }
      return;
    case cmdDepotDefaut:
      if (IsCommandEnabled(command)) SetDefaultDepot();
      return;
    case cmdShortcutKey:
      if (IsCommandEnabled(command)) AssignShortcutKey();
      return;
    case cmdShortcutRemove:
      if (IsCommandEnabled(command)) RemoveShortcut();
      return;
    case cmdHistory:
    case cmdContactLists:
    case cmdResetFile:
    case cmdSaisieReglements:
    case cmdMajClassification:
    case cmdMajClassificationFourn:
    case cmdMajClassificationRep:
      if (IsCommandEnabled(command)) ApplicationCommand()(ApplicationCommandOf(command, m_tableId));
      return;
    case cmdNewSales:
      NewSalesDocument();
      return;
    case cmdAssemblage:
      if (IsCommandEnabled(command)) {
        std::vector<int32_t> positions;
        for (long position : Selected()) positions.push_back(static_cast<int32_t>(position));
        BrowseAssemblage()(positions, this);
      }
      return;
    case cmdFacturesAGenererClient:
    case cmdFacturesAGenererFamille:
      if (IsCommandEnabled(command)) {
        const GDataTable* table = GetTable();
        const auto* bytes = static_cast<const uint8_t*>(table->GetBuffer());
        BrowseFacturesAGenerer()(static_cast<uint32_t>(m_tableId),
                                 std::vector<uint8_t>(bytes, bytes + table->GetRubric()->GetRecordSize()));
      }
      return;
    case cmdPageHtml:
      if (IsCommandEnabled(command)) {
        std::vector<int32_t> positions;
        for (long position : Selected()) positions.push_back(static_cast<int32_t>(position));
        std::vector<uint8_t> current;
        if (const GDataTable* table = GetTable(); table && table->GetCurrent() >= 0 && table->GetRubric()) {
          const auto* bytes = static_cast<const uint8_t*>(table->GetBuffer());
          current.assign(bytes, bytes + table->GetRubric()->GetRecordSize());
        }
        BrowseHtmlPage()(static_cast<uint32_t>(m_tableId), current, positions);
      }
      return;
    case cmdImprimerReglements:
    case cmdImprimerEcheancier:
    case cmdLettres:
    case cmdEtiquettes:
      if (IsCommandEnabled(command)) {
        std::vector<int32_t> positions;
        for (long position : Selected()) positions.push_back(static_cast<int32_t>(position));
        if (command == cmdEtiquettes && m_tableId == kArticles)
          BrowseArticleLabels()(positions);
        else
          PartyReport()(command, m_tableId == kFourn, positions);
      }
      return;
    default:
      if (!IsCommandEnabled(command)) return;
      CBrowseView::OnGridCommand(command);
  }
}

bool CBrowseViewTralon::NewSalesDocument() {
  if (!IsCommandEnabled(cmdNewSales)) return false;
  const std::vector<long> chosen = Selected();
  GDataTable* table = GetTable();
  if (!chosen.empty() && table) table->RePos(chosen.front(), true);
  if (m_tableId == kClients && !chosen.empty()) {
    CClient clients;
    if (clients.RePos(chosen.front(), true) != chosen.front()) return false;
    const auto* record = static_cast<const uint8_t*>(clients.GetBuffer());
    if (PendingCustomer()) PendingCustomer()(std::vector<uint8_t>(record, record + clients.GetSizeBuffer()));
    if (clients.IsNonFacturable(this) || clients.IsEncoursDepasse(true, this)) {
      if (PendingCustomer()) PendingCustomer()({});
      return false;
    }
  }
  ApplicationCommand()(cmdNewSales);
  return true;
}

bool CBrowseViewTralon::CheckRight(int command) {
  if (EWistral::HasRight(command)) return true;
  EAppServices::ShowTaskMessage(this, Text(IDS_PAS_LE_DROIT), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
  return false;
}

// --- deletion ------------------------------------------------------------------------------

void CBrowseViewTralon::OnDelete() {
  if (Selected().empty() || !CheckRight(cmdDelete)) return;
  if (m_tableId == kRaccourcis) {
    RemoveShortcut();
    return;
  }
  CBrowseView::OnDelete();
}

void CBrowseViewTralon::OnModify() {
  if (m_tableId == kRaccourcis) {
    AssignShortcutKey();
    return;
  }
  CBrowseView::OnModify();
}

bool CBrowseViewTralon::ConfirmDeleteList(const std::vector<Chaine>& labels, const std::vector<long>& positions) {
  GDataTable* table = GetTable();
  if (!table) return false;
  for (size_t i = 0; i < positions.size(); ++i)
    if (table->IsLockedElsewhere(positions[i])) {
      // One record held elsewhere stops the whole deletion; it is named.
      EAppServices::ShowTaskMessage(this, Text(IDS_OPEN_ELSEWHERE), EAppServices::kTaskButtonOk,
                                    i < labels.size() ? labels[i] : Chaine(), EAppServices::kTaskIconError, 0);
      return false;
    }
  Chaine content = Text(IDS_SUPPRIMER) + " \n";
  for (const Chaine& label : labels)
    if (!label.IsEmpty()) content += label + "\n";
  return EAppServices::ShowTaskMessage(this, Text(IDS_CONFIRM),
                                       EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, content,
                                       EAppServices::kTaskIconInformation,
                                       EAppServices::kTaskButtonNo) == EAppServices::kTaskButtonYes;
}

bool CBrowseViewTralon::CanDeleteRecord(const uint8_t* record) {
  GDataTable* listed = GetTable();
  if (!listed) return false;
  if (m_tableId == kAvoirs) return false;
  if (m_tableId == kGrilles) {
    const DVariable* code = listed->GetRubric() ? listed->GetRubric()->FindVariable(16660) : nullptr;
    Chaine content;
    content.Format(Text(IDS_GRILLE_CODE).GetString(),
                   code ? ReadFieldText(Desc(*code), record).GetString() : "");
    return EAppServices::ShowTaskMessage(this, Text(IDS_GRILLE), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                         content, EAppServices::kTaskIconWarning,
                                         EAppServices::kTaskButtonNo) == EAppServices::kTaskButtonYes;
  }
  if (m_tableId == kArticles) {
    // An article's refusals are gathered and shown once, after the others
    // went.
    CArticle articles;
    articles.bSansCalcExtensions = true;
    const long position = listed->GetCurrent();
    if (position < 0 || articles.RePos(position, true) != position) return false;
    const bool allowed = articles.VerifierSuppression(this, true, 0);
    articles.Unlock();
    if (!allowed) AddDeletionReason(articles.MessagesSuppression);
    return allowed;
  }
  std::unique_ptr<GDataTable> table = CheckingTable(m_tableId);
  if (!table) return true;
  // The check reads the record as its table stands on it.
  const long position = listed->GetCurrent();
  if (position < 0 || table->RePos(position, true) != position) return false;
  const bool allowed = TableCheck(*table, this);
  table->Unlock();
  return allowed;
}

Chaine CBrowseViewTralon::GetRecordLabel(const uint8_t* record) {
  GDataTable* table = GetTable();
  return table ? RecordLabel(m_tableId, record, table->GetSizeBuffer()) : Chaine();
}

Chaine CBrowseViewTralon::RecordLabel(uint32_t tableId, const uint8_t* record, int size) {
  if (!record) return Chaine();
  if (tableId == kHistoTransferts) {
    int32_t number = 0;
    if (size >= static_cast<int>(sizeof number)) std::memcpy(&number, record, sizeof number);
    Chaine label;
    label.Format(Text(IDS_HISTO_TRANSFERT).GetString(), static_cast<int>(number));
    return label;
  }
  if (tableId == kBons) {
    CBonAchats bons;
    if (size < bons.GetSizeBuffer()) return Chaine();
    bons.ReceiveBuffer(record);
    return bons.GetLibelleBon();
  }
  const int offset = LabelOffset(tableId);
  if (offset < 0 || offset >= size) return Chaine();
  const auto* text = reinterpret_cast<const char*>(record + offset);
  return Chaine(text, static_cast<int>(strnlen(text, static_cast<size_t>(size - offset))));
}

// --- duplication -------------------------------------------------------------------------------

bool CBrowseViewTralon::CanDuplicate() {
  if (m_tableId == kFidelite) return CopyLoyaltyProgramme();
  const uint32_t field = DuplicateCodeField(m_tableId);
  GDataTable* table = GetTable();
  CFichiersDoc* document = GetDocument();
  const std::vector<long> chosen = Selected();
  if (!field || !table || !document || chosen.empty()) return true;
  document->m_bDuplicate = false;
  // At the register only some kinds are copied; a copy creates a record,
  // which takes the right of the kind's record view.
  if (!CSaisirCodeDlg::IsCopiable(m_tableId)) return false;
  if (const int right = CSaisirCodeDlg::DroitCopie(m_tableId); right && !EWistral::HasRight(right)) {
    EAppServices::ShowTaskMessage(this, Text(IDS_PAS_LE_DROIT), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return false;
  }
  if (table->RePos(chosen.front(), true) != chosen.front()) return false;
  std::vector<uint8_t> record(static_cast<size_t>(table->GetSizeBuffer()));
  table->CopyBuffer(record.data());
  // An article's copy takes its initial stock, in each depot when the
  // dossier has several.
  std::unique_ptr<CSaisirCodeDlg> dialog;
  if (m_tableId == kArticles && CDepot::IsMultiDepots())
    dialog = std::make_unique<CSaisirCodeArtMultiDepot>(m_tableId, record.data(), record[CArticle::kTypeArt], this);
  else if (m_tableId == kArticles)
    dialog = std::make_unique<CSaisirCodeArt>(m_tableId, record.data(), record[CArticle::kTypeArt], this);
  else
    dialog = std::make_unique<CSaisirCodeDlg>(CSaisirCodeDlg::IDD, m_tableId, record.data(), this);
  if (CodeDialogRunner()(*dialog) != QDialog::Accepted) return false;
  const Chaine newCode = dialog->GetNouveauCode();
  ShowCopy(field, newCode);
  return true;
}

void CBrowseViewTralon::ShowCopy(uint32_t field, const Chaine& text) {
  // The list sorts on the field and shows the copy.
  CBrowseGridMethod* method = GetMethod();
  method->Activate(false);
  method->SortByField(field);
  m_search->SetValue(ToQString(text));
  method->SetSearchKeyRange();
  method->Activate(true);
  GetGrid()->GetDataSource()->Refresh(-1, true);
  GetGrid()->GoToRow(0);
}

// A loyalty programme is copied under the next number, without asking a
// code; the list then shows it by its label.
bool CBrowseViewTralon::CopyLoyaltyProgramme() {
  GDataTable* table = GetTable();
  CFichiersDoc* document = GetDocument();
  const std::vector<long> chosen = Selected();
  if (!table || !document || chosen.empty()) return true;
  if (table->RePos(chosen.front(), true) != chosen.front()) return true;
  const int16_t numero = RecordGet<int16_t>(static_cast<const uint8_t*>(table->GetBuffer()), CFidelite::kCodeFidelite);
  document->m_bDuplicate = false;
  CFidelite programmes;
  const long copy = programmes.Copier(numero);
  if (copy < 0) {
    EAppServices::ShowTaskMessage(this, Text(IDS_COPY_FAILED), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return false;
  }
  const Chaine libelle(reinterpret_cast<const char*>(programmes.GetBuffer()) + CFidelite::kLibelle,
                       CFidelite::kLibelleSize, true);
  ShowCopy(dict::Fidelite::Libelle.id, libelle);
  // The original shares the label: the record window opens on the copy.
  if (const int row = GetGrid()->GetDataSource()->FindRow(copy, false, true); row >= 0) GetGrid()->GoToRow(row);
  return true;
}

// --- the table commands ----------------------------------------------------------------------

bool CBrowseViewTralon::UpdateRecords(GDataTable& table, const std::vector<long>& positions,
                                      const std::function<void(uint8_t*)>& change, bool inTransaction) {
  if (!inTransaction && !table.StartTransaction()) return false;
  const uint32_t id = table.GetRubric() ? table.GetRubric()->GetAccelerator() : 0;
  for (long position : positions) {
    if (table.RePos(position, true) != position) continue;  // deleted meanwhile
    auto* record = static_cast<uint8_t*>(table.GetBuffer());
    if (table.Lock(position, false) < 0) {
      if (!inTransaction) table.AbortTransaction();
      Chaine text;
      text.Format(Text(IDS_IN_USE_ELSEWHERE).GetString(), RecordLabel(id, record, table.GetSizeBuffer()).GetString());
      EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
      return false;
    }
    change(record);
    const bool written = table.Update(position) >= 0;
    table.Unlock();
    if (!written) {
      if (!inTransaction) table.AbortTransaction();
      return false;
    }
  }
  return inTransaction || table.CloseTransaction();
}

bool CBrowseViewTralon::SetCustomerStatus(int16_t status) {
  if (m_tableId != kClients || !CheckRight(cmdStatusFirst - 1 + status)) return false;
  CStatut statuts;
  if (statuts.GetEqual(0, &status, sizeof status) < 0) return false;
  const std::vector<long> chosen = Selected();
  if (chosen.empty()) return false;
  CClient clients;
  if (!UpdateRecords(clients, chosen, [status](uint8_t* r) { RecordPut<int16_t>(r, CClient::kStatut, status); }))
    return false;
  GetGrid()->viewport()->update();
  return true;
}

bool CBrowseViewTralon::SetInactive(bool inactive) {
  const bool suppliers = m_tableId == kFourn;
  if (!suppliers && m_tableId != kRepresentants) return false;
  const int command = suppliers ? (inactive ? cmdFournInactif : cmdFournActif) : (inactive ? cmdRepInactif : cmdRepActif);
  const std::vector<long> chosen = Selected();
  if (chosen.empty() || !CheckRight(command)) return false;
  std::unique_ptr<GDataTable> table = TableOf(m_tableId);
  const int offset = suppliers ? CFourn::kEtat : CRepresentant::kEtat;
  const bool done = UpdateRecords(*table, chosen, [offset, inactive](uint8_t* r) {
    RecordPut<int16_t>(r, offset, static_cast<int16_t>(inactive ? 1 : 0));
  });
  GetGrid()->GetDataSource()->Refresh(-1, true);
  return done;
}

bool CBrowseViewTralon::UpdatePurchaseVat() {
  const bool articles = m_tableId == kArticles;
  if (!articles && m_tableId != kFamilles) return false;
  const std::vector<long> chosen = Selected();
  if (chosen.empty() || !CheckRight(cmdTvaAchat)) return false;
  std::unique_ptr<GDataTable> table = TableOf(m_tableId);
  const int offset = articles ? CArticle::kTVAAchat : dict::Famille::TVAAchat.offset;
  long first = -1;
  for (long position : chosen)
    if (table->RePos(position, true) == position) {
      first = position;
      break;
    }
  if (first < 0) return false;
  CMajTvaAchatDlg dialog(static_cast<const uint8_t*>(table->GetBuffer())[offset], this);
  if (dialog.exec() != QDialog::Accepted) return false;
  const uint8_t code = dialog.GetCode();
  // The families whose articles take the code too, asked once each before
  // anything is written.
  std::vector<Chaine> families;
  if (!articles)
    for (long position : chosen) {
      if (table->RePos(position, true) != position) continue;
      const auto* r = static_cast<const uint8_t*>(table->GetBuffer());
      const Chaine familyCode = ReadFieldText(FieldDesc(dict::Famille::Code), r);
      const Chaine name = ReadFieldText(FieldDesc(dict::Famille::Libelle), r);
      Chaine question;
      question.Format(Text(IDS_TVA_FAMILLE).GetString(), (name.IsEmpty() ? familyCode : name).GetString());
      if (EAppServices::ShowTaskMessage(this, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                        Chaine(), EAppServices::kTaskIconInformation,
                                        EAppServices::kTaskButtonNo) == EAppServices::kTaskButtonYes)
        families.push_back(familyCode);
    }
  auto put = [offset, code](uint8_t* r) { r[offset] = code; };
  if (!table->StartTransaction()) return false;
  bool done = UpdateRecords(*table, chosen, put, true);
  CArticle members;
  for (const Chaine& family : families) {
    if (!done) break;
    std::vector<long> positions;
    std::string key(static_cast<size_t>(CArticle::kCodeFamSize), '\0');
    std::memcpy(key.data(), family.GetString(), std::min<size_t>(key.size(), static_cast<size_t>(family.GetLength())));
    for (long p = members.GetEqual(dict::Article::Key2.number, key.data(), static_cast<int>(key.size())); p >= 0;
         p = members.GetNext()) {
      if (std::memcmp(static_cast<const uint8_t*>(members.GetBuffer()) + CArticle::kCodeFam, key.data(), key.size()))
        break;
      positions.push_back(p);
    }
    done = UpdateRecords(members, positions, [code](uint8_t* r) { r[CArticle::kTVAAchat] = code; }, true);
  }
  done = done ? table->CloseTransaction() : (table->AbortTransaction(), false);
  GetGrid()->viewport()->update();
  return done;
}

bool CBrowseViewTralon::SetDefaultDepot() {
  const std::vector<long> chosen = Selected();
  if (m_tableId != kDepots || chosen.empty()) return false;
  CDepot depots;
  bool done = false;
  depots.SetDepotPrincipal(chosen.front(), &done);
  GetGrid()->GetDataSource()->Refresh(-1, true);
  return done;
}

bool CBrowseViewTralon::ReadSelectedShortcut(GDataTable& shortcuts) {
  const std::vector<long> chosen = Selected();
  return !chosen.empty() && shortcuts.RePos(chosen.front(), true) == chosen.front();
}

bool CBrowseViewTralon::AssignShortcutKey() {
  CRaccourcis shortcuts;
  if (m_tableId != kRaccourcis || !ReadSelectedShortcut(shortcuts)) return false;
  const auto* r = static_cast<const uint8_t*>(shortcuts.GetBuffer());
  const uint8_t kind = r[CRaccourcis::kType];
  const Chaine code = ReadFieldText(FieldDesc(dict::Raccourcis::CodeArt), r);
  const Chaine label = ReadFieldText(FieldDesc(dict::Raccourcis::Libelle), r);
  CAssignKeyDlg dialog(kind, kind ? label : code, this);
  dialog.m_hotKey = RecordGet<int32_t>(r, CRaccourcis::kCodeCle);
  if (dialog.exec() != QDialog::Accepted) return false;
  const bool done = kind ? shortcuts.SetRaccourciAction(kind, dialog.m_hotKey)
                         : shortcuts.SetRaccourciArticle(dialog.m_hotKey, code.GetString());
  GetGrid()->GetDataSource()->Refresh(GetTable() ? GetTable()->GetCurrent() : -1, true);
  return done;
}

bool CBrowseViewTralon::RemoveShortcut() {
  CRaccourcis shortcuts;
  if (m_tableId != kRaccourcis || !ReadSelectedShortcut(shortcuts)) return false;
  const auto* r = static_cast<const uint8_t*>(shortcuts.GetBuffer());
  if (RecordGet<int32_t>(r, CRaccourcis::kCodeCle) == 0) return false;
  if (r[CRaccourcis::kType] == 0) {
    CBrowseView::OnDelete();
    return true;
  }
  const bool done = UpdateRecords(shortcuts, {shortcuts.GetCurrent()},
                                  [](uint8_t* record) { RecordPut<int32_t>(record, CRaccourcis::kCodeCle, 0); });
  GetGrid()->GetDataSource()->Refresh(-1, true);
  return done;
}

bool CBrowseViewTralon::PurgeTransferHistory() { return PurgeTransferHistory(Selected()); }

bool CBrowseViewTralon::PurgeTransferHistory(const std::vector<long>& chosen) {
  GDataTable* table = GetTable();
  if (m_tableId != kHistoTransferts || !table || chosen.empty() || !CheckRight(cmdPurgeHistory)) return false;
  if (EAppServices::ShowTaskMessage(this, Text(IDS_PURGE), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    Chaine(), EAppServices::kTaskIconWarning,
                                    EAppServices::kTaskButtonNo) != EAppServices::kTaskButtonYes)
    return false;
  // The selected entries, all or none.
  if (!table->StartTransaction()) return false;
  for (long position : chosen)
    if (table->RePos(position, true) == position && !table->DeleteOne(position)) {
      table->AbortTransaction();
      OnGridRefresh();
      return false;
    }
  const bool done = table->CloseTransaction();
  OnGridRefresh();
  return done;
}

bool CBrowseViewTralon::RemoveAllShortcuts() {
  if (m_tableId != kRaccourcis || !CheckRight(cmdShortcutRemoveAll)) return false;
  if (EAppServices::ShowTaskMessage(this, Text(IDS_CONFIRM), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    Chaine(), EAppServices::kTaskIconInformation,
                                    EAppServices::kTaskButtonNo) != EAppServices::kTaskButtonYes)
    return false;
  CRaccourcis shortcuts;
  std::vector<long> articles, others;
  for (long position = shortcuts.GetFirst(2); position >= 0; position = shortcuts.GetNext())
    (static_cast<const uint8_t*>(shortcuts.GetBuffer())[CRaccourcis::kType] == 0 ? articles : others)
        .push_back(position);
  bool done = shortcuts.StartTransaction();
  for (long position : articles) done = done && shortcuts.RePos(position, true) == position && shortcuts.DeleteOne(position);
  for (long position : others) {
    if (!done) break;
    done = shortcuts.RePos(position, true) == position;
    RecordPut<int32_t>(static_cast<uint8_t*>(shortcuts.GetBuffer()), CRaccourcis::kCodeCle, 0);
    done = done && shortcuts.Update(position) >= 0;
  }
  done = done ? shortcuts.CloseTransaction() : (shortcuts.AbortTransaction(), false);
  GetGrid()->GetDataSource()->Refresh(-1, true);
  GetGrid()->GoToRow(0);
  return done;
}

Chaine CBrowseViewTralon::GetContactAddress(bool web) {
  const std::vector<long> chosen = Selected();
  GDataTable* table = GetTable();
  if (chosen.empty() || !table || table->RePos(chosen.front(), true) != chosen.front()) return Chaine();
  const EFieldDesc field = FieldDesc(web ? dict::Contacts::SiteWeb : dict::Contacts::AdresseMail);
  if (m_tableId == kConnexions) return web ? Chaine() : ReadFieldText(FieldDesc(dict::Connexions::Email), table->GetBuffer());
  if (m_tableId == kContacts) return ReadFieldText(field, table->GetBuffer());
  if (m_tableId != kClients && m_tableId != kFourn) return Chaine();
  // The party's main contact, else its first one.
  CContacts contacts;
  const bool customer = m_tableId == kClients;
  long position = customer ? contacts.GetContactFactClient(table->GetBuffer()) : contacts.GetContactFactFourn(table->GetBuffer());
  if (position < 0) {
    const char* code = static_cast<const char*>(table->GetBuffer()) + (customer ? CClient::kCode : CFourn::kCode);
    const int size = customer ? dict::Client::Code.width : dict::Fourn::Code.width;
    const Chaine party(code, static_cast<int>(strnlen(code, static_cast<size_t>(size))));
    if (customer)
      contacts.SetRangeClient(party.GetString());
    else
      contacts.SetRangeFourn(party.GetString());
    position = contacts.GetFirst();
  }
  return position >= 0 ? ReadFieldText(field, contacts.GetBuffer()) : Chaine();
}

QUrl CBrowseViewTralon::MailToUrl(const Chaine& address) {
  const QString text = ToQString(address).trimmed();
  if (text.isEmpty() || text.contains(QRegularExpression(QStringLiteral("[\\r\\n?&]")))) return QUrl();
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(text);
  return url.isValid() ? url : QUrl();
}

QUrl CBrowseViewTralon::WebUrl(const Chaine& address) {
  QString text = ToQString(address).trimmed();
  if (text.isEmpty() || text.contains(QRegularExpression(QStringLiteral("[\\r\\n?&]")))) return QUrl();
  if (!text.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) &&
      !text.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
    text.prepend(QStringLiteral("http://"));
  const QUrl url(text, QUrl::StrictMode);
  return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}
