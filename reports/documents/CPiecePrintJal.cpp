#include "reports/documents/CPiecePrintJal.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "data/ErFieldTable.h"
#include "dict/Devises.h"
#include "dict/Piece.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDate.h"
#include "reports/documents/JournalBreaks.h"

namespace {

EDate DateOf(const ErField& field) {
  sDate date;
  std::memcpy(&date, field.GetDataPtr(), sizeof date);
  return EDate(date);
}

void SetDate(uint8_t* record, const EDate& date) {
  std::memcpy(record + dict::Piece::DatePiece.offset, &date.GetSDate(), dict::Piece::DatePiece.width);
}

}  // namespace

CPiecePrintJal::CPiecePrintJal(bool sales) : m_sales(sales) {}

CPiecePrintJal::~CPiecePrintJal() = default;

void CPiecePrintJal::AddBreakGroup(int slot, int section, int kind, SPrintJal::Total total, bool header,
                                   const std::vector<uint32_t>& ids) {
  if (slot < 0 || slot >= kMaxGroups) throw std::invalid_argument("break group slot out of range");
  auto group = std::make_unique<Group>();
  DRubricTable* rubric = GetRubric();
  for (uint32_t id : ids) {
    DVariable* variable = rubric ? rubric->FindVariable(id) : nullptr;
    ErFieldTable field;
    if (!variable || !field.BindVariable(variable, GetBuffer()) || !group->fields.AddField(field))
      throw std::invalid_argument("break group field unknown");
  }
  group->previous.Resize(0);
  group->previous.AddAllFrom(group->fields);
  group->kind = kind;
  group->section = section;
  group->total = total;
  group->header = header;
  m_groups[slot] = std::move(group);
  m_count = 0;
  while (m_count < kMaxGroups && m_groups[m_count]) ++m_count;
}

int CPiecePrintJal::BuildBreakGroups(const SPrintJal& provider) {
  for (auto& group : m_groups) group.reset();
  m_count = 0;
  const SJournalBreaks& breaks = provider.m_breaks;
  const bool depots = provider.HasDepotRange();
  int slot = 0;
  auto add = [&](bool on, int section, int kind, SPrintJal::Total total, bool header, std::vector<uint32_t> ids) {
    if (!on) return;
    if (depots) ids.insert(ids.begin(), kFieldDepot);
    AddBreakGroup(slot++, section, kind, total, header, ids);
  };
  std::vector<uint32_t> lead;
  bool levels = true;
  if (breaks.mode == SJournalBreaks::modeParty) {
    lead = {kFieldParty};
  } else if (breaks.mode == SJournalBreaks::modeRepresentative) {
    lead = {kFieldRepresentative};
    levels = m_sales;
  } else if (breaks.mode != SJournalBreaks::modeDate) {
    levels = false;
  }
  if (levels) {
    auto withDate = lead;
    withDate.push_back(kFieldDate);
    add(breaks.byDay, kSectionDay, kindChange, SPrintJal::totalDay, false, withDate);
    add(breaks.byWeek, kSectionWeek, kindWeek, SPrintJal::totalWeek, false, withDate);
    add(breaks.byMonth, kSectionMonth, kindMonth, SPrintJal::totalMonth, false, withDate);
    if (breaks.mode == SJournalBreaks::modeParty)
      add(breaks.byParty, kSectionParty, kindChange, SPrintJal::totalParty, true, lead);
    if (breaks.mode == SJournalBreaks::modeRepresentative)
      add(breaks.byRepresentative, kSectionRepresentative, kindChange, SPrintJal::totalRepresentative, true, lead);
  }
  if (depots)
    AddBreakGroup(slot++, m_sales ? kSectionDepotSales : kSectionDepotPurchases, kindChange, SPrintJal::totalDepot,
                  true, {kFieldDepot});
  return static_cast<int>(m_count);
}

const CPiecePrintJal::Group* CPiecePrintJal::GetGroup(int slot) const {
  return slot >= 0 && slot < kMaxGroups ? m_groups[slot].get() : nullptr;
}

bool CPiecePrintJal::IsBreak(int slot, SPrintJal& provider, bool final) {
  if (slot < 0 || slot >= kMaxGroups) throw std::invalid_argument("break group slot out of range");
  Group* group = m_groups[slot].get();
  if (!group) return final;
  bool broke = false;
  int dateField = -1;
  for (int i = 0; i < group->fields.GetSize(); ++i) {
    const ErField& current = group->fields.GetAt(i);
    const ErField& previous = group->previous.GetAt(i);
    if (group->kind == kindChange || current.GetAccelerator() != kFieldDate) {
      broke = broke || std::memcmp(current.GetDataPtr(), previous.GetDataPtr(), current.GetWidth()) != 0;
      continue;
    }
    dateField = i;
    const EDate before = DateOf(previous), now = DateOf(current);
    broke = broke || (group->kind == kindWeek ? journal::WeekBreaks(before, now, provider.m_breaks.weekDay)
                                              : journal::MonthBreaks(before, now));
  }
  if (dateField >= 0 && (broke || final)) {
    // The subtotal's date: the week's last day, or the previous document's
    // date for a month.
    EDate date = DateOf(group->previous.GetAt(dateField));
    if (group->kind == kindWeek) journal::WeekBreaks(date, date, provider.m_breaks.weekDay, &date);
    SetDate(provider.GetTotal(group->total), date);
  }
  if (group->kind != kindChange && !final)
    for (int i = 0; i < group->fields.GetSize(); ++i) group->previous.GetAt(i).CopyValue(group->fields.GetAt(i));
  return final || broke;
}

void CPiecePrintJal::KeepBreakValues() {
  for (auto& group : m_groups) {
    if (!group) continue;
    for (int i = 0; i < group->fields.GetSize(); ++i) group->previous.GetAt(i).CopyValue(group->fields.GetAt(i));
    group->first = false;
  }
}

bool CPiecePrintJal::IsInFilter() {
  auto* provider = static_cast<const SPrintJal*>(GetFilter());
  if (!provider) return true;
  const auto* record = static_cast<const uint8_t*>(GetBuffer());
  if (!provider->HasCurrencyRange()) return provider->AcceptsDocument(record, nullptr);
  if (!m_currencies) {
    m_currencies = std::make_unique<EDataTable>(dict::Devises::kTableId, nullptr);
    m_currencies->InitBuffer();
  }
  char code[dict::Devises::Code.width] = {};
  std::memcpy(code, record + dict::Piece::CodeDevise.offset,
              std::min<size_t>(dict::Piece::CodeDevise.width, sizeof code - 1));
  if (m_currencies->GetEqual(0, code, sizeof code) < 0) return provider->AcceptsDocument(record, nullptr);
  const auto* currency = static_cast<const char*>(m_currencies->GetBuffer()) + dict::Devises::Libelle.offset;
  const std::string name(currency, strnlen(currency, dict::Devises::Libelle.width));
  return provider->AcceptsDocument(record, name.c_str());
}

int CPiecePrintJal::PlayHeaders(TReportTralon& report, SPrintJal& provider, int slot) {
  const Group* group = m_groups[slot].get();
  const auto* record = static_cast<const uint8_t*>(GetBuffer());
  const char* depot = reinterpret_cast<const char*>(record + dict::Piece::CodeDepot.offset);
  const bool depotChanges = provider.HasDepotRange() &&
                            std::strncmp(depot, provider.m_currentDepot, dict::Piece::CodeDepot.width) != 0;
  const bool partyHeaders = provider.m_breaks.byParty || (m_sales && provider.m_breaks.byRepresentative);
  const bool depotGroup = group->fields.GetSize() == 1 && group->fields.GetAt(0).GetAccelerator() == kFieldDepot;
  if (depotGroup) {
    if (!depotChanges) return 1;
    if (!provider.m_beganCurrency) report.StartPage();
    provider.InitTotal(SPrintJal::totalDepot);
    std::memset(provider.m_currentDepot, 0, sizeof provider.m_currentDepot);
    std::memcpy(provider.m_currentDepot, depot, strnlen(depot, dict::Piece::CodeDepot.width));
    provider.ReadDepot(provider.m_currentDepot);
    provider.CopyToReport(record);
    if (!report.StartAndPlay(m_sales ? kSectionDepotHeaderSales : kSectionDepotHeaderPurchases)) return 0;
    return partyHeaders ? report.StartAndPlay(kSectionPartyHeader) : 1;
  }
  // The party header comes with the depot's when the depot changes.
  if (depotChanges) return 1;
  provider.CopyToReport(record);
  return report.StartAndPlay(kSectionPartyHeader);
}

int CPiecePrintJal::PlayBreaks(TReportTralon& report, SPrintJal& provider, bool final) {
  for (int slot = 0; slot < kMaxGroups; ++slot) {
    Group* group = m_groups[slot].get();
    if (!group || !IsBreak(slot, provider, final)) continue;
    if (!group->first) {
      provider.CopyToReport(provider.GetTotal(group->total));
      if (!report.StartAndPlay(group->section)) return 0;
      provider.InitTotal(group->total);
    }
    if (group->header && !final && !PlayHeaders(report, provider, slot)) return 0;
  }
  if (!final) KeepBreakValues();
  return 1;
}

int CPiecePrintJal::PlayDocument(TReportTralon& report, SPrintJal& provider, const uint8_t* shipping) {
  if (!PlayBreaks(report, provider, false)) return 0;
  const auto* document = static_cast<const uint8_t*>(GetBuffer());
  provider.FillBreakdown(document, shipping);
  CumulerReglements(provider.GetBreakdown(), provider.m_printEuro != 0, false);
  provider.CopyToReport(document);
  if (provider.m_detail && !report.StartAndPlay(0)) return 0;
  provider.CumulerTotaux(document);
  return 1;
}
