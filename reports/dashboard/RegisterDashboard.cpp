#include "reports/dashboard/RegisterDashboard.h"

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>

#include "base/DateFmt.h"
#include "base/ELoc.h"
#include "base/StringText.h"
#include "base/NativePath.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/CTQstat.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/ErBuffer.h"
#include "data/ErFieldLocal.h"
#include "data/GDataTable.h"
#include "data/merge/RemplEngine.h"
#include "data/merge/RemplFieldAccess.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "dict/TQstat.h"
#include "framework/ketrine/DRubricTable.h"
#include "reports/dashboard/DashboardFolders.h"

namespace dashboard {

namespace {

namespace Q = dict::TQstat;
// The merge's field types, and ready-made HTML, as the back office's page
// gives them.
constexpr const char* kRawHtml = "<!--html-->";
constexpr int kFieldDate = 4, kFieldTime = 5, kFieldText = 0;
constexpr int kFigureWidth = 64;

// The tickets dated `from` to `to` (key 1: type and date), each once.
template <class F>
void ForEachTicket(const EDate& from, const EDate& to, F&& each) {
  GDataTable pieces(CPiece::kTableId);
  if (pieces.IsError() != 0) return;
  pieces.SetReadLinks(false);
  uint8_t du[5] = {TypePiece::kTicketCaisse}, au[5] = {TypePiece::kTicketCaisse};
  RecordPut<EDate>(du, 1, from);
  RecordPut<EDate>(au, 1, to);
  pieces.SetKeyRange(1, du, sizeof du, au, sizeof au);
  for (long pos = pieces.GetFirst(1); pos >= 0; pos = pieces.GetNext())
    each(static_cast<const uint8_t*>(pieces.GetBuffer()));
}

// The lines of the ticket of header `piece`.
template <class F>
void ForEachLine(GDataTable& lignes, const uint8_t* piece, F&& each) {
  lignes.SetKeyRange(0, piece, CPiece::kTailleIdentite, piece, CPiece::kTailleIdentite);
  for (long pos = lignes.GetFirst(0); pos >= 0; pos = lignes.GetNext())
    each(static_cast<const uint8_t*>(lignes.GetBuffer()));
}

struct LineTotals {
  double vendu = 0, rendu = 0, bons = 0;
};
LineTotals TotalsOf(GDataTable& lignes, const uint8_t* piece) {
  LineTotals totals;
  ForEachLine(lignes, piece, [&totals](const uint8_t* l) {
    const double q = RecordGet<double>(l, CLigne::kQuantite);
    if (l[CLigne::kTypeLigne] == CLigne::kLigneArticle) (q >= 0 ? totals.vendu : totals.rendu) += q >= 0 ? q : -q;
    // The gift vouchers sold are no turnover.
    if (l[CLigne::kTypeLigne] == CLigne::kLigneBonAchat) totals.bons += RecordGet<double>(l, dict::Ligne::MontantTTC.offset);
  });
  return totals;
}

Chaine CodeOf(const uint8_t* record, int offset, int width) {
  return Chaine(reinterpret_cast<const char*>(record + offset), static_cast<int>(strnlen(reinterpret_cast<const char*>(record + offset), static_cast<size_t>(width))));
}

std::vector<TillRank> Ranked(const std::map<std::string, TillRank>& items, double TillRank::*by) {
  std::vector<TillRank> rows;
  for (const auto& [code, rank] : items) rows.push_back(rank);
  std::stable_sort(rows.begin(), rows.end(), [by](const TillRank& a, const TillRank& b) { return a.*by > b.*by; });
  if (rows.size() > static_cast<size_t>(kMaxRows)) rows.resize(kMaxRows);
  return rows;
}

struct RegisterBlock {
  const char* name;
  int period;  // 0 day, 1 week, 2 month
  std::vector<TillRank> TillRankings::*rows;
};
constexpr RegisterBlock kRegisterBlocks[] = {
    {"VendCAJ", 0, &TillRankings::vendeursCA},   {"VendCAS", 1, &TillRankings::vendeursCA},
    {"VendCAM", 2, &TillRankings::vendeursCA},   {"VendQteJ", 0, &TillRankings::vendeursQte},
    {"VendQteS", 1, &TillRankings::vendeursQte}, {"VendQteM", 2, &TillRankings::vendeursQte},
    {"ArtCAJ", 0, &TillRankings::articlesCA},    {"ArtCAS", 1, &TillRankings::articlesCA},
    {"ArtCAM", 2, &TillRankings::articlesCA},    {"ArtQteJ", 0, &TillRankings::articlesQte},
    {"ArtQteS", 1, &TillRankings::articlesQte},  {"ArtQteM", 2, &TillRankings::articlesQte},
};

enum : unsigned { kTextTickets = 6679, kTextTillCa = 5219, kTextChartFile = 6390 };

}  // namespace

const char* const kActivityFiles[6] = {"graphJ.bmp", "graphJCA.bmp", "graphS.bmp",
                                       "graphSCA.bmp", "graphM.bmp", "graphMCA.bmp"};

ActivitySeries ActivityChartSeries(int kind, const EDate& today) {
  ActivitySeries series;
  series.tickets.legend.LoadString(kTextTickets);
  series.amounts.legend.LoadString(kTextTillCa);
  std::vector<double>& counts = series.tickets.values;
  std::vector<double>& amounts = series.amounts.values;
  std::vector<Chaine>& labels = series.tickets.labels;
  counts.clear();
  amounts.clear();
  labels.clear();
  const EDate from = kind == kActivityDay ? today
                     : kind == kActivityWeek ? WeekStart(today)
                                             : EDate(today.GetYear(), today.GetMonth(), 1);
  // The categories: the day's hours, the week's days, the month's weeks.
  std::vector<int> weeks;
  if (kind == kActivityDay) {
    for (int h = 0; h < 24; ++h) labels.push_back(Chaine(std::to_string(h).c_str()) + "h");
  } else if (kind == kActivityWeek) {
    const DateFmt dayName(Chaine("dddd"), -1);
    for (EDate d = from; d <= today; d += 1) labels.push_back(d.Format(dayName));
  } else {
    for (EDate d = from; d <= today; d += 1)
      if (weeks.empty() || weeks.back() != d.GetWeek()) {
        weeks.push_back(d.GetWeek());
        Chaine label;
        label.Format("s %i", d.GetWeek());
        labels.push_back(label);
      }
  }
  counts.assign(labels.size(), 0);
  amounts.assign(labels.size(), 0);
  ForEachTicket(from, today, [&](const uint8_t* p) {
    const EDate date = RecordGet<EDate>(p, CPiece::kDatePiece);
    size_t index = 0;
    if (kind == kActivityDay)
      index = p[dict::Piece::HeureModif.offset + 3];  // the hour byte of the ticket's time
    else if (kind == kActivityWeek)
      index = static_cast<size_t>(date.DateEnJulien() - from.DateEnJulien());
    else
      index = static_cast<size_t>(std::find(weeks.begin(), weeks.end(), date.GetWeek()) - weeks.begin());
    if (index >= counts.size()) return;
    counts[index] += 1;
    amounts[index] += RecordGet<double>(p, dict::Piece::NetAPayer.offset);
  });
  // The chart starts with the first category that has a ticket.
  size_t first = 0;
  while (first < counts.size() && counts[first] == 0) ++first;
  for (auto* values : {&counts, &amounts}) values->erase(values->begin(), values->begin() + static_cast<long>(first));
  labels.erase(labels.begin(), labels.begin() + static_cast<long>(first));
  series.amounts.labels = labels;
  return series;
}

bool DrawActivityChart(int kind, const EDate& today, const Chaine& templatePage, const Chaine& workFolder) {
  if (kind < kActivityDay || kind > kActivityMonth) return true;
  Chaine text;
  ReadDashboardTemplate(templatePage, text);  // an unreadable page: the defaults
  const ChartParams params = ReadChartParams(text);
  const ActivitySeries series = ActivityChartSeries(kind, today);
  const char* const* files = kActivityFiles + 2 * (kind - 1);
  bool saved = true;
  for (int i = 0; i < 2; ++i) {
    const ChartSeries& one = i == 0 ? series.tickets : series.amounts;
    if (SaveChartImage(RenderSalesChart(params, {one}, kind == kActivityDay), workFolder, files[i])) continue;
    saved = false;
    Chaine message;
    message.FormatMessage(Texte(kTextChartFile).GetString(), Chaine(files[i]));
    EAppServices::ShowTaskMessage(nullptr, message, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
  }
  return saved;
}

EDate WeekStart(const EDate& day) {
  // 0 Sunday ... 6 Saturday: back to Monday.
  const int weekday = day.GetDayOfWeek();
  return day - (weekday == 0 ? 6 : weekday - 1);
}

TillFigures CalcTillFigures(const EDate& from, const EDate& to) {
  TillFigures figures;
  GDataTable lignes(CLigne::kTableId);
  if (lignes.IsError() != 0) return figures;
  lignes.SetReadLinks(false);
  ForEachTicket(from, to, [&](const uint8_t* p) {
    const LineTotals totals = TotalsOf(lignes, p);
    figures.margeHT += RecordGet<double>(p, dict::Piece::MargeNette.offset);
    if (totals.vendu != 0 || totals.rendu != 0) figures.tickets += 1;
    figures.articles += totals.vendu - totals.rendu;
    figures.caHT += RecordGet<double>(p, dict::Piece::TotalHTNet.offset) - totals.bons;
    figures.caTTC += RecordGet<double>(p, dict::Piece::NetAPayer.offset) - totals.bons;
  });
  return figures;
}

EDate PreviousTicketDay(const EDate& today) {
  EDate last = today - 1;
  GDataTable pieces(CPiece::kTableId);
  if (pieces.IsError() != 0) return last;
  pieces.SetReadLinks(false);
  uint8_t du[5] = {TypePiece::kTicketCaisse}, au[5] = {TypePiece::kTicketCaisse};
  RecordPut<EDate>(au, 1, today - 1);
  pieces.SetKeyRange(1, du, sizeof du, au, sizeof au);
  if (pieces.GetLast(1) >= 0) {
    const EDate date = RecordGet<EDate>(static_cast<const uint8_t*>(pieces.GetBuffer()), CPiece::kDatePiece);
    if (date.IsValid()) last = date;
  }
  return last;
}

TillRankings CalcTillRankings(const EDate& from, const EDate& to) {
  std::map<std::string, TillRank> vendeurs, articles;
  GDataTable lignes(CLigne::kTableId);
  if (lignes.IsError() == 0) {
    lignes.SetReadLinks(false);
    ForEachTicket(from, to, [&](const uint8_t* p) {
      const Chaine vendeur = CodeOf(p, dict::Piece::CodeRepresentant.offset, dict::Piece::CodeRepresentant.width);
      ForEachLine(lignes, p, [&](const uint8_t* l) {
        if (l[CLigne::kTypeLigne] != CLigne::kLigneArticle) return;
        const double q = RecordGet<double>(l, CLigne::kQuantite), ca = RecordGet<double>(l, CLigne::kMontantHTNet);
        const Chaine article = CodeOf(l, CLigne::kCodeArticle, dict::Ligne::CodeArticle.width);
        for (const auto& [items, code] : {std::pair{&vendeurs, vendeur}, std::pair{&articles, article}}) {
          if (code.IsEmpty()) continue;
          TillRank& rank = (*items)[std::string(code.GetString(), static_cast<size_t>(code.GetLength()))];
          rank.code = code;
          rank.ca += ca;
          rank.qte += q;
        }
      });
    });
  }
  TillRankings rankings;
  rankings.vendeursCA = Ranked(vendeurs, &TillRank::ca);
  rankings.vendeursQte = Ranked(vendeurs, &TillRank::qte);
  rankings.articlesCA = Ranked(articles, &TillRank::ca);
  rankings.articlesQte = Ranked(articles, &TillRank::qte);
  return rankings;
}

bool GenerateRegisterPage(const Chaine& templateText, const PageContext& context, Chaine& pagePath) {
  const auto step = [&context](const char* text) { return !context.progress || context.progress(text); };
  if (!step("Chiffres de la caisse")) return false;
  const EDate today = context.today;
  const TillFigures jour = CalcTillFigures(today, today);
  const EDate precedent = PreviousTicketDay(today);
  const TillFigures prec = CalcTillFigures(precedent, precedent);
  std::array<TillRankings, 3> periods;
  const EDate debuts[3] = {today, WeekStart(today), EDate(today.GetYear(), today.GetMonth(), 1)};
  for (int p = 0; p < 3; ++p) {
    if (!step("Classements des vendeurs et des articles")) return false;
    periods[static_cast<size_t>(p)] = CalcTillRankings(debuts[p], today);
  }
  if (!step("Générer une page HTML...")) return false;
  const Chaine work = context.workFolder.IsEmpty() ? DashboardWorkFolder(context.company) : context.workFolder;
  if (work.IsEmpty()) return false;

  RemplFieldAccess page, rows;
  GDataTable societe(dict::Societe::kTableId);
  if (societe.IsError() == 0) {
    societe.GetNextPhysical(-1);
    page.RegisterTableAndLinks(societe);
  }
  const auto add = [&page](const char* group, const char* name, int type, int width) {
    return page.RegisterField(group, name, ErFieldLocal(type, width, 0));
  };
  if (ErField* f = add("Systeme", "Date", kFieldDate, 4)) f->GetBuffer()->SetDate(today.GetSDate());
  if (ErField* f = add("Systeme", "Heure", kFieldTime, 4)) f->GetBuffer()->SetTime(context.now);
  const int decimales = EAppServices::CurrentDecimals().amounts;
  const struct {
    const char* name;
    double value;
  } values[] = {
      {"ResJourCAHT", jour.caHT},      {"ResJourCATTC", jour.caTTC},       {"ResJourMargeHT", jour.margeHT},
      {"ResJourNbreTk", jour.tickets}, {"ResJourNbreArt", jour.articles},  {"ResPrecCAHT", prec.caHT},
      {"ResPrecCATTC", prec.caTTC},    {"ResPrecMargeHT", prec.margeHT},   {"ResPrecNbreTk", prec.tickets},
      {"ResPrecNbreArt", prec.articles}, {"StatJourPanier", jour.Panier()}, {"StatJourIndice", jour.Indice()},
      {"StatPrecPanier", prec.Panier()}, {"StatPrecIndice", prec.Indice()},
  };
  for (const auto& v : values)
    if (ErField* f = add("Variable", v.name, kFieldText, kFigureWidth))
      f->GetBuffer()->SetText(ELoc::FormatNumber(v.value, decimales, false));
  if (ErField* f = add("Variable", "DateResPrecedent", kFieldDate, 4)) f->GetBuffer()->SetDate(precedent.GetSDate());

  // The rows of the rankings, as the back office's page names them.
  CTQstat qstat;
  std::vector<uint8_t> row(Q::kSize, 0);
  if (qstat.GetRubric()) rows.RegisterTable(qstat.GetRubric()->GetDDFName(), qstat.GetRubric(), row.data());
  Chaine text = templateText;
  for (const RegisterBlock& block : kRegisterBlocks) {
    const std::string start = std::string("<!--") + block.name + "Deb-->", end = std::string("<!--") + block.name + "Fin-->";
    const BlockMarkers markers{block.name, start.c_str(), end.c_str()};
    Chaine rowTemplate, rowsText;
    if (CutBlock(text, markers, rowTemplate)) {
      rowsText = kRawHtml;
      RemplEngine engine(RemplEngine::kModeHtml, 0);
      if (engine.ParseTemplate(rowTemplate, rows))
        for (const TillRank& rank : periods[static_cast<size_t>(block.period)].*block.rows) {
          std::fill(row.begin(), row.end(), uint8_t{0});
          RecordPutText(row.data(), Q::Code.offset, Q::Code.width, rank.code.GetString());
          RecordPut<double>(row.data(), Q::Qte.offset, rank.qte);
          RecordPut<double>(row.data(), Q::FenetreSurCA.offset, rank.ca);
          RemplMergeState state;
          if (!engine.Merge(state, rowsText, kMaxPageBytes / 12)) break;
        }
    }
    if (ErField* f = add("Section", block.name, kFieldText, rowsText.GetLength() + 1)) f->GetBuffer()->SetText(rowsText);
    page.MarkRich("Section", block.name);
  }
  RemplEngine engine(RemplEngine::kModeHtml, 0);
  if (!engine.ParseTemplate(text, page)) return false;
  Chaine merged;
  RemplMergeState state;
  if (!engine.Merge(state, merged, kMaxPageBytes)) return false;
  return WriteDashboardPage(merged, context.templateFolder, work, pagePath);
}

bool FillRegisterTemplate(Chaine& path, const PageContext& context) {
  return FillDashboardTemplate(path, context, GenerateRegisterPage);
}

}  // namespace dashboard
