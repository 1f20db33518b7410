#include "reports/statistics/StatCroisees.h"

#include <cstddef>
#include <cstring>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Depot.h"
#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "dict/Representant.h"
#include "dict/TQstat.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "framework/plandor/Plandor.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/COptionStatCroiseesMensuelles.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportRecords.h"
#include "reports/framework/RunStructure.h"
#include "reports/stock/CDlgPrintInventaire.h"
#include "reports/stock/SPrintInventaire.h"

namespace {

namespace CrsT = dict::TQstat;

// The captions of the level codes: customers' six, suppliers' five.
const int kCrsCaptionsClients[] = {5235, 5236, 4806, 4766, 4977, 4750};
const int kCrsCaptionsFourn[] = {5235, 5236, 4766, 4977, 4750};

void CrsPutText(char* dest, size_t size, const Chaine& text) {
  std::memset(dest, 0, size);
  std::memcpy(dest, text.GetString(), std::min<size_t>(std::strlen(text.GetString()), size - 1));
}

// The boxes, the period and the order of a provider into its run.
void CrsPrepare(statcroisees::Run& run, const EDate& start, const EDate& end, const bool* totals, const bool* kinds,
                int kindCount, bool monthly, uint8_t euro, const int* order) {
  const int count = crossed::LevelCount(run.report);
  statcroisees::Options& o = run.options;
  o = statcroisees::Options{};
  o.debut = start.GetSDate();
  o.fin = end.GetSDate();
  run.subtotals.assign(static_cast<size_t>(count), false);
  for (int i = 0; i < count; ++i) {
    o.totaux[i] = totals[i] ? 1 : 0;
    run.subtotals[static_cast<size_t>(i)] = totals[i];
  }
  for (int k = 0; k < kindCount; ++k) o.pieces[k] = kinds[k] ? 1 : 0;
  o.mensuelle = monthly ? 1 : 0;
  o.euro = euro;
  run.trace.clear();
  run.order = crossed::ResolveOrder(run.report, std::vector<int>(order, order + count), &run.trace);
  crossed::ReadOptions& r = run.read;
  r = crossed::ReadOptions{};
  r.report = run.report;
  r.start = start;
  r.end = end;
  r.byDepot = run.ByDepot();
  r.depotFrom = run.depotFrom.GetString();
  r.depotTo = run.depotTo.GetString();
  r.articleCriteria = run.articleFilter;
  r.partyCriteria = run.partyFilter;
  r.representativeCriteria = run.representativeFilter;
  // The criteria live in the run, which outlives the pass.
  r.prepare = [&run](EDataTable& articles, EDataTable& parties, EDataTable& representatives) {
    if (run.articleFilter) {
      run.articleSelection = etatstock::SelectionOf(run.articleCriteria);
      static_cast<CArticle&>(articles).SetSelection(&run.articleSelection);
      static_cast<CArticle&>(articles).SetCondition(run.articleCondition.get());
    }
    if (run.partyFilter) {
      if (run.report == crossed::Report::clients)
        static_cast<CClient&>(parties).SetFiltre(&run.clientCriteria);
      else
        static_cast<CFourn&>(parties).SetFiltre(&run.supplierCriteria);
      static_cast<GDataTable&>(parties).SetCondition(run.partyCondition.get());
    }
    if (run.representativeFilter) {
      static_cast<CRepresentant&>(representatives).SetFiltre(&run.representativeCriteria);
      static_cast<CRepresentant&>(representatives).SetCondition(run.representativeCondition.get());
    }
  };
}

// The play of one report into the engine.
int CrsPlay(SPrintOption& provider, statcroisees::Run& run, SReport* handle, const char* family) {
  TReportTralon report(handle);
  const bool customers = run.report == crossed::Report::clients;
  const int count = crossed::LevelCount(run.report);
  const int* captions = customers ? kCrsCaptionsClients : kCrsCaptionsFourn;
  for (int i = 0; i < count; ++i)
    CrsPutText(run.options.libelles[i], sizeof run.options.libelles[i],
               FromQString(LoadText(captions[run.order[static_cast<size_t>(i)]])));
  provider.AddOptionsRubric(&run.options, sizeof run.options);
  provider.AddInfosRubrics();
  CArticle articles;
  CFamille families;
  std::unique_ptr<EDataTable> parties;
  if (customers)
    parties = std::make_unique<CClient>();
  else
    parties = std::make_unique<CFourn>();
  CRepresentant representatives;
  CArtMaster generics;
  EDataTable depots(dict::Depot::kTableId, nullptr);
  const int partyWidth = customers ? dict::Client::Code.width : dict::Fourn::Code.width;
  std::vector<uint8_t> row(CrsT::kSize, 0), article(dict::Article::kSize, 0), familyRecord(dict::Famille::kSize, 0),
      party(static_cast<size_t>(customers ? dict::Client::kSize : dict::Fourn::kSize), 0),
      representative(dict::Representant::kSize, 0), generic(dict::ArtMaster::kSize, 0), depot(dict::Depot::kSize, 0);
  AddRubricToReport(CrsT::kFile, row.data(), provider.GetEngineParams());
  AddRubricToReport(dict::Article::kFile, article.data(), provider.GetEngineParams());
  AddRubricToReport(dict::Famille::kFile, familyRecord.data(), provider.GetEngineParams());
  AddRubricToReport(customers ? dict::Client::kFile : dict::Fourn::kFile, party.data(), provider.GetEngineParams());
  if (customers)
    AddRubricToReport(dict::Representant::kFile, representative.data(), provider.GetEngineParams());
  AddRubricToReport(dict::ArtMaster::kFile, generic.data(), provider.GetEngineParams());
  AddRubricToReport(dict::Depot::kFile, depot.data(), provider.GetEngineParams());
  CRunStructure structure;
  if (structure.Create(family, sizeof(statcroisees::Options))) {
    using statcroisees::Options;
    structure.AddField("DateDebut", 4, offsetof(Options, debut), 4);
    structure.AddField("DateFin", 4, offsetof(Options, fin), 4);
    structure.AddField("Totaux", 14, offsetof(Options, totaux), 1, 6);
    structure.AddField("Pieces", 14, offsetof(Options, pieces), 1, 4);
    structure.AddField("Mensuelle", 14, offsetof(Options, mensuelle), 1);
    structure.AddField("Euro", 14, offsetof(Options, euro), 1);
    for (int i = 0; i < count; ++i)
      structure.AddField(("Libelle" + std::to_string(i + 1)).c_str(), 7,
                         static_cast<int>(offsetof(Options, libelles) + 21 * static_cast<size_t>(i)), 21);
    AddRubricToReport(family, &run.options, provider.GetEngineParams());
  }
  const std::vector<crossed::Row> rows = statcroisees::WorkRows(run);
  // Nothing computed: nothing is played and the report is not ended.
  if (rows.empty()) return 0;
  ESchema* schema = ESchema::GetCurrent();
  const EDbReadSnapshot view(schema ? schema->GetDatabase() : nullptr);
  const crossed::Sections sections = crossed::SectionsOf(run.report);
  crossed::PlayOptions play;
  play.report = run.report;
  play.order = run.order;
  play.subtotals = run.subtotals;
  play.byDepot = run.ByDepot();
  play.familyTotalsQuantities = [&](const std::string& code) {
    std::vector<uint8_t> f(dict::Famille::kSize, 0);
    if (!ReadByCode(families, Chaine(code.c_str()), dict::Famille::Code.width, f)) return true;
    return f[dict::Famille::QteTotalFam.offset] != 0;
  };
  CTQstat shown;
  const auto sink = [&](int section, const crossed::Row& r) {
    // The row shown: its key and figures, the averages and month label.
    std::fill(row.begin(), row.end(), 0);
    crossed::PutWorkRow(row.data(), r);
    if (r.key.year > 0 && r.key.month >= 1 && r.key.month <= 12)
      RecordPutText(row.data(), CrsT::LibelleMois.offset, CrsT::LibelleMois.width,
                    EDate(r.key.year, r.key.month, 1).DateToString(EDate::formatMonthYear).GetString());
    // The records of the headers' levels.
    ReadByCode(depots, Chaine(r.key.depot.c_str()), dict::Depot::Code.width, depot);
    ReadByCode(*parties, Chaine(r.key.party.c_str()), partyWidth, party);
    ReadByCode(families, Chaine(r.key.family.c_str()), dict::Famille::Code.width, familyRecord);
    ReadByCode(articles, Chaine(r.key.article.c_str()), dict::Article::CodeArt.width, article);
    if (customers)
      ReadByCode(representatives, Chaine(r.key.representative.c_str()), dict::Representant::Code.width, representative);
    if (section == sections.genericSubtotal || section == sections.detail)
      ReadByCode(generics, Chaine(r.generic.c_str()), dict::ArtMaster::CodeArtMaster.width, generic);
    return report.StartAndPlay(section) != 0;
  };
  const int failed = crossed::Play(play, rows, sink, [&] { report.StartPage(); });
  if (failed) return 1;
  return report.End() ? 0 : 1;
}

}  // namespace

namespace statcroisees {

std::vector<crossed::Row> WorkRows(Run& run) {
  std::vector<crossed::Row> rows;
  if (!run.work || run.key < 0) return rows;
  CTQstat& work = *run.work;
  // The stored key and figures alone: the averages are set below.
  work.ReadBlobs(false);
  work.SetExtensionsComputed(false);
  work.SetKeyRange(run.key, nullptr, 0, nullptr, 0);
  for (long pos = work.GetFirst(run.key); pos >= 0; pos = work.GetNext()) {
    const auto* w = static_cast<const uint8_t*>(work.GetBuffer());
    crossed::Row r;
    r.key.depot = RecordText(w, CrsT::CodeDepot).GetString();
    r.key.year = RecordGet<uint16_t>(w, CrsT::Annee.offset);
    r.key.month = RecordGet<int16_t>(w, CrsT::Mois.offset);
    r.key.representative = RecordText(w, CrsT::CodeVendeur).GetString();
    r.key.party = RecordText(w, CrsT::CodeFourn).GetString();
    r.key.family = RecordText(w, CrsT::CodeFamArt).GetString();
    r.key.article = RecordText(w, CrsT::Code).GetString();
    r.generic = RecordText(w, CrsT::CodeArtMaster).GetString();
    crossed::Figures& f = r.figures;
    f.quantity = RecordGet<double>(w, CrsT::Qte.offset);
    f.pieces = RecordGet<double>(w, CrsT::NbPieces.offset);
    f.amountOverQuantity = RecordGet<double>(w, CrsT::MontantSurQte.offset);
    f.amountOverPieces = RecordGet<double>(w, CrsT::MontantSurPieces.offset);
    f.marginOverQuantity = RecordGet<double>(w, CrsT::MargeSurQte.offset);
    f.marginOverPieces = RecordGet<double>(w, CrsT::MargeSurPieces.offset);
    f.SetAverages();
    rows.push_back(std::move(r));
  }
  work.SetExtensionsComputed(true);
  work.ReadBlobs(true);
  return rows;
}

Computed Compute(Run& run, const crossed::ReadProgress& progress) {
  run.work = std::make_unique<CTQstat>();
  run.key = -1;
  crossed::Accumulator totals(run.report, run.order, run.ByDepot());
  if (!crossed::ReadLines(run.read, totals, progress)) {
    run.work.reset();
    return Computed::cancelled;
  }
  if (totals.Size() == 0) {
    run.work.reset();
    return Computed::empty;
  }
  run.key = crossed::WriteWorkTable(*run.work, run.report, run.order, run.ByDepot(), totals.Rows());
  if (run.key < 0) {
    run.work.reset();
    return Computed::failed;
  }
  return Computed::built;
}

}  // namespace statcroisees

SStatCroiseesClients::SStatCroiseesClients() {
  m_tableId = CTQstat::kTableId;
  SetModelFamily(statcroisees::kFamilyClients);
  Mensuelle = true;
  PieceVentes = PieceBL = PieceCommandes = PieceTickets = true;
}

void SStatCroiseesClients::Prepare() {
  const bool totals[] = {TotalAnnee, TotalMois, TotalCommercial, TotalTiers, TotalFamilles, TotalArticles};
  const bool kinds[] = {PieceVentes, PieceBL, PieceCommandes, PieceTickets};
  CrsPrepare(m_run, DateDebut, DateFin, totals, kinds, 4, Mensuelle, m_printEuro, OrdreNiveaux);
  m_run.read.customerKinds = {PieceVentes, PieceBL, PieceCommandes, PieceTickets};
}

int SStatCroiseesClients::Callback(SReport* handle) {
  auto* p = static_cast<SStatCroiseesClients*>(handle->pProvider);
  return CrsPlay(*p, p->m_run, handle, statcroisees::kFamilyClients);
}

SStatCroiseesFourn::SStatCroiseesFourn() {
  m_tableId = CTQstat::kTableId;
  SetModelFamily(statcroisees::kFamilyFourn);
  Mensuelle = true;
  PieceAchats = PieceReceptions = PieceCommandes = true;
}

void SStatCroiseesFourn::Prepare() {
  const bool totals[] = {TotalAnnee, TotalMois, TotalTiers, TotalFamilles, TotalArticles};
  const bool kinds[] = {PieceAchats, PieceReceptions, PieceCommandes};
  CrsPrepare(m_run, DateDebut, DateFin, totals, kinds, 3, Mensuelle, m_printEuro, OrdreNiveaux);
  m_run.read.supplierKinds = {PieceAchats, PieceReceptions, PieceCommandes};
}

int SStatCroiseesFourn::Callback(SReport* handle) {
  auto* p = static_cast<SStatCroiseesFourn*>(handle->pProvider);
  return CrsPlay(*p, p->m_run, handle, statcroisees::kFamilyFourn);
}

// The dialogs.

namespace {

// The article and generic-article pages into the run.
void CrsReadArticlePages(statcroisees::Run& run, SPrintOption& provider, COptionArticle* articles,
                         COptionArticleGenerique* generic) {
  run.articleCriteria = SCritereArticle{};
  run.articleCriteria.nature = -1;
  provider.SetCondition(nullptr);
  etatstock::ReadArticlePages(run.articleCriteria, articles, generic, provider);
  run.articleFilter = articles->IsShown() || (generic && generic->IsShown());
  run.articleCondition = articles->IsShown() ? articles->GetCondition() : nullptr;
  provider.SetCondition(nullptr);
}

}  // namespace

StatCroiseesDlg::StatCroiseesDlg(SPrintOption* provider, statcroisees::Run& run, COptionStatCroiseesMensuelles* crossed,
                                 EDate* start, EDate* end, int title, QWidget* parent)
    : CPrintDlg(0, provider, 0, parent), m_crossedPage(crossed), m_run(run), m_start(start), m_end(end), m_title(title) {
  AddOptionPage(m_crossedPage);
  m_articles = new COptionArticle;
  AddOptionPage(m_articles);
}

void StatCroiseesDlg::AddTrailingPages() {
  if (AxesInUse(0) > 0) {
    m_generic = new COptionArticleGenerique;
    AddOptionPage(m_generic);
  }
  if (COptionPrintDepots::HasSeveralDepots()) {
    m_depots = new COptionPrintDepots;
    AddOptionPage(m_depots);
  }
}

bool StatCroiseesDlg::OnInitDialog() {
  const Chaine title = FromQString(LoadText(m_title));
  SetReportName(title);
  setWindowTitle(ToQString(title));
  CPrintDlg::OnInitDialog();
  m_crossedPage->SetPeriode(m_start, m_end, title);
  m_crossedPage->COptionPeriodeMensuelle::SetPeriode(m_start, m_end, title);
  m_crossedPage->UpdateTypeStatistiques();
  if (m_depots) m_depots->SetDepotKey(title);
  return true;
}

bool StatCroiseesDlg::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  CrsReadArticlePages(m_run, *GetProvider(), m_articles, m_generic);
  ApplyPartyPages(m_run);
  m_run.depotFrom = m_run.depotTo = Chaine();
  if (m_depots) m_depots->GetBounds(m_run.depotFrom, m_run.depotTo);
  return true;
}

StatCroiseesMensuelles::StatCroiseesMensuelles(SStatCroiseesClients* provider, QWidget* parent)
    : StatCroiseesDlg(provider, provider->GetRun(), new COptionStatCroiseesMensuelles, &provider->DateDebut,
                      &provider->DateFin, statcroisees::kStringTitleClients, parent) {
  m_crossedPage->SetProvider(provider);
  m_customers = new COptionClient;
  AddOptionPage(m_customers);
  m_representatives = new COptionRepresentant;
  AddOptionPage(m_representatives);
  AddTrailingPages();
}

void StatCroiseesMensuelles::ApplyPartyPages(statcroisees::Run& run) {
  run.partyFilter = m_customers->IsShown();
  if (run.partyFilter) {
    run.clientCriteria = m_customers->GetFilter();
    run.partyCondition = m_customers->GetCondition();
  }
  run.representativeFilter = m_representatives->IsShown();
  if (run.representativeFilter) {
    RepresentantFilter& r = run.representativeCriteria;
    r = RepresentantFilter{};
    CrsPutText(r.codeDe, sizeof r.codeDe, COptionRanges::GetBound(m_representatives->GetFrom(0)));
    CrsPutText(r.codeA, sizeof r.codeA, COptionRanges::GetBound(m_representatives->GetTo(0)));
    CrsPutText(r.nomDe, sizeof r.nomDe, COptionRanges::GetBound(m_representatives->GetFrom(1)));
    CrsPutText(r.nomA, sizeof r.nomA, COptionRanges::GetBound(m_representatives->GetTo(1)));
    r.etat = static_cast<int16_t>(m_representatives->GetState());
    run.representativeCondition = m_representatives->GetCondition();
  }
}

CStatCroiseesFourn::CStatCroiseesFourn(SStatCroiseesFourn* provider, QWidget* parent)
    : StatCroiseesDlg(provider, provider->GetRun(), new COptionStatCroiseesFourn, &provider->DateDebut,
                      &provider->DateFin, statcroisees::kStringTitleFourn, parent) {
  m_fournPage = static_cast<COptionStatCroiseesFourn*>(m_crossedPage);
  m_fournPage->SetProvider(provider);
  m_suppliers = new COptionFournisseur;
  AddOptionPage(m_suppliers);
  AddTrailingPages();
}

void CStatCroiseesFourn::ApplyPartyPages(statcroisees::Run& run) {
  run.partyFilter = m_suppliers->IsShown();
  if (run.partyFilter) {
    run.supplierCriteria = m_suppliers->GetFilter();
    run.partyCondition = m_suppliers->GetCondition();
  }
}
