#include "reports/documents/SPrintJal.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "business/documents/CTQtemp.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/DEEE.h"
#include "dict/Depot.h"
#include "dict/Devises.h"
#include "dict/FraisPort.h"
#include "dict/ModeRegl.h"
#include "dict/Piece.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/ESchema.h"
#include "reports/documents/CPiecePrintJal.h"
#include "reports/documents/JournalBreaks.h"

namespace {

namespace P = dict::Piece;

// The party block: code, name, address and the like.
constexpr int kPartyFrom = P::CodeTiers.offset;
constexpr int kPartyTo = P::Tiers2.offset + P::Tiers2.width;

double Amount(double value) {
  RoundToDecimals(value, EAppServices::CurrentDecimals().amounts);
  return value;
}
double At(const uint8_t* record, const DFieldLayout& field, int i = 0) {
  return Amount(RecordGet<double>(record, field.offset + 8 * i));
}
double RawAt(const uint8_t* record, const DFieldLayout& field, int i = 0) {
  return RecordGet<double>(record, field.offset + 8 * i);
}
Chaine Rate(double rate) { return journal::RateCode(rate, EAppServices::CurrentDecimals().rates); }

// The amounts of a document that a total adds up: its doubles, rates
// left out.
const std::vector<std::pair<int, int>>& SummedDoubles() {
  static const std::vector<std::pair<int, int>> fields = [] {
    std::vector<std::pair<int, int>> found;
    ESchema* schema = ESchema::GetCurrent();
    DDico* dico = schema && schema->GetDico() ? schema->GetDico()->GetDico() : nullptr;
    DRubricTable* piece = dico ? dico->FindRubric(Chaine(P::kFile)) : nullptr;
    if (!piece) return found;
    for (int i = 0; i < piece->GetChildCount(); ++i) {
      DDicoBase* item = piece->GetChild(i);
      if (item->GetKind() != DDicoBase::kindVariable) continue;
      auto* variable = static_cast<DVariable*>(item);
      if (variable->GetType() != 2 || variable->GetSize() != 8 || variable->IsDicoCalc()) continue;
      if (std::strncmp(variable->GetName().GetString(), "Taux", 4) == 0) continue;
      found.emplace_back(variable->GetOffset(), variable->GetRepetitions());
    }
    return found;
  }();
  return fields;
}

}  // namespace

SPrintJal::SPrintJal(bool sales)
    : m_type(sales ? TypePiece::kFacture : TypePiece::kFactureFournisseur), m_sales(sales), m_report(RecordSize(), 0) {
  for (auto& total : m_totals) total.assign(RecordSize(), 0);
  InitTotals();
  m_breaks.weekDay = 1;
  // Purchases: a day subtotal unless the options page says otherwise.
  m_breaks.byDay = !sales;
}

SPrintJal::~SPrintJal() = default;

CPiecePrintJal& SPrintJal::Table() {
  if (!m_table) m_table = std::make_unique<CPiecePrintJal>(m_sales);
  return *m_table;
}

void SPrintJal::ReleaseTable() { m_table.reset(); }

void SPrintJal::ReadTillName() {
  m_tillName = Chaine();
  if (m_tillNumber[0] == 0) return;
  CIDCaisse tills;
  char key[dict::IDCaisse::Key4.length] = {};
  std::memcpy(key, m_tillNumber, std::min<size_t>(strnlen(m_tillNumber, sizeof m_tillNumber), sizeof key));
  if (tills.GetEqual(dict::IDCaisse::Key4.number, key, sizeof key) < 0) return;
  const auto* r = static_cast<const char*>(tills.GetBuffer());
  m_tillName = Chaine(std::string(r + CIDCaisse::kNom, strnlen(r + CIDCaisse::kNom, CIDCaisse::kNomSize)).c_str());
}

namespace {

// The text of a record field, up to its terminating zero.
std::string TextPrintJal(const uint8_t* record, const DFieldLayout& field) {
  const auto* p = reinterpret_cast<const char*>(record + field.offset);
  return std::string(p, strnlen(p, field.width));
}

// Within [from, to], each bound only when not empty; byte order, or
// without regard to case.
bool InRangePrintJal(const std::string& value, const char* from, const char* to, bool noCasePrintJal = false) {
  auto compare = [&](const char* bound) {
    return noCasePrintJal ? strcasecmp(value.c_str(), bound) : std::strcmp(value.c_str(), bound);
  };
  if (from && from[0] && compare(from) < 0) return false;
  if (to && to[0] && compare(to) > 0) return false;
  return true;
}

bool TriState(int criterion, bool property) {
  return criterion == SPrintJal::stateAll || (criterion == SPrintJal::stateWith) == property;
}

}  // namespace

bool SPrintJal::AcceptsDocument(const uint8_t* record, const char* currencyName) const {
  const int type = record[P::TypePiece.offset];
  const EDate date = RecordGet<EDate>(record, P::DatePiece.offset);
  const bool inPeriod = (!m_start.IsValid() || !(date < m_start)) && (!m_end.IsValid() || !(m_end < date));
  const std::string party = TextPrintJal(record, P::CodeTiers);
  const std::string representative = TextPrintJal(record, P::CodeRepresentant);
  // The type the key range reads (invoices with the register tickets).
  if (type != m_type && !(m_type == TypePiece::kFacture && type == TypePiece::kTicketCaisse && !m_list)) return false;
  if (m_sales) {
    // A register ticket since turned into an invoice is in the invoice.
    if (type == TypePiece::kTicketCaisse && record[P::TypeTransfert.offset] == TypePiece::kFacture) return false;
    if (!inPeriod) return false;
    // The customer range also when the sort is by customer: the key range
    // holds only the document type.
    if (!InRangePrintJal(party, m_customer.codeDe, m_customer.codeA)) return false;
    if (m_breaks.mode == SJournalBreaks::modeParty) {
      if (!InRangePrintJal(representative, m_representative.codeDe, m_representative.codeA)) return false;
    } else if (!InRangePrintJal(representative, m_representative.codeDe, m_representative.codeA, true)) {
      return false;
    }
  } else if (!InRangePrintJal(party, m_supplier.codeDe, m_supplier.codeA)) {
    return false;
  }

  // Document bounds: prefix, then numbers.
  const std::string prefix = TextPrintJal(record, P::PrefixePiece);
  const SNoPiece& first = m_breaks.first;
  const SNoPiece& last = m_breaks.last;
  const std::string firstPrefix(first.prefixe, strnlen(first.prefixe, 3));
  const std::string lastPrefix(last.prefixe, strnlen(last.prefixe, 3));
  if (!InRangePrintJal(prefix, firstPrefix.c_str(), lastPrefix.c_str())) return false;
  const auto number = static_cast<uint32_t>(RecordGet<int32_t>(record, P::NumeroPiece.offset));
  const auto from = static_cast<uint32_t>(first.numero), to = static_cast<uint32_t>(last.numero);
  if (firstPrefix == lastPrefix) {
    if ((from != 0 || to != 0) && (number < from || number > to)) return false;
  } else if (m_sales && !firstPrefix.empty() && !lastPrefix.empty()) {
    if (prefix == firstPrefix && number < from) return false;
    if (prefix == lastPrefix && number > to) return false;
  }

  if (!TriState(m_printed, record[P::Imprime.offset] != 0)) return false;
  if (!TriState(m_transferred, record[P::Cloture.offset] != 0)) return false;
  if (!TriState(m_creditNote, RecordGet<double>(record, P::TotalHTNetPort.offset) < 0)) return false;
  if (!TriState(m_partial, record[P::Etat.offset] != 0)) return false;

  if (currencyName && HasCurrencyRange() &&
      !InRangePrintJal(currencyName, m_firstCurrency.GetString(), m_lastCurrency.GetString()))
    return false;
  if (HasDepotRange() && !InRangePrintJal(TextPrintJal(record, P::CodeDepot), m_firstDepot, m_lastDepot)) return false;
  return m_sales || inPeriod;
}

int SPrintJal::RecordSize() { return P::kSize; }

void SPrintJal::InitTotal(Total total) {
  std::vector<uint8_t>& record = m_totals[total];
  std::fill(record.begin(), record.end(), 0);
  EDate today;
  today.Today();
  std::memcpy(record.data() + P::DatePiece.offset, &today.GetSDate(), P::DatePiece.width);
}

void SPrintJal::InitTotals(bool keepDepot) {
  for (int t = 0; t < kTotals; ++t)
    if (!(keepDepot && t == totalDepot)) InitTotal(static_cast<Total>(t));
}

void SPrintJal::CumulerTotaux(const uint8_t* document) {
  for (int t = 0; t < kTotals; ++t) {
    uint8_t* total = m_totals[t].data();
    for (const auto& [offset, count] : SummedDoubles())
      for (int i = 0; i < count; ++i) {
        const int at = offset + 8 * i;
        RecordPut<double>(total, at, RecordGet<double>(total, at) + RecordGet<double>(document, at));
      }
  }
  std::memcpy(m_totals[totalParty].data() + kPartyFrom, document + kPartyFrom, kPartyTo - kPartyFrom);
  std::memcpy(m_totals[totalDay].data() + P::DatePiece.offset, document + P::DatePiece.offset, P::DatePiece.width);
}

CTQtemp& SPrintJal::GetBreakdown() {
  if (!m_breakdown) m_breakdown = std::make_unique<CTQtemp>();
  return *m_breakdown;
}

void SPrintJal::Add(int kind, const Chaine& code, double first, double second) {
  GetBreakdown().Cumulate(kind, code.GetString(), first, second);
}

void SPrintJal::FillBreakdown(const uint8_t* document, const uint8_t* shipping) {
  auto notSubject = [&](int code) { return document[P::TVANonCumulee.offset + code] != 0; };
  for (int code = 1; code < P::TauxTVA.repeat; ++code) {
    const double rate = RawAt(document, P::TauxTVA, code);
    const double base = At(document, P::BaseHT, code);
    if (rate != 0 && base != 0 && !(m_sales && notSubject(code))) {
      const double vat = At(document, P::MontantTVA, code);
      Add(kindVat, Rate(rate), base, vat);
      m_running[0] += base;
      m_running[1] += vat;
    }
    const double taxRate = RawAt(document, P::TauxTPF, code);
    const double taxBase = At(document, P::BaseTPF, code);
    if (taxRate != 0 && taxBase != 0) {
      const double tax = At(document, P::MontantTPF, code);
      Add(kindSecondTax, Rate(taxRate), taxBase, tax);
      m_running[2] += taxBase;
      m_running[3] += tax;
    }
    if (!m_sales || rate == 0) continue;
    if (At(document, P::MontantDEEE, code) != 0)
      Add(kindEco1, Rate(rate), At(document, P::MontantDEEE, code), At(document, P::TVADEEE, code));
    if (At(document, P::MontantEcoMobilier, code) != 0)
      Add(kindEco2, Rate(rate), At(document, P::MontantEcoMobilier, code), At(document, P::TVAEcoMobilier, code));
  }

  // Shipping costs, under their rate or as exempt.
  const int shippingCode = document[P::CodeTVAPort.offset] % P::TauxTVA.repeat;
  const double shippingRate = RawAt(document, P::TauxTVA, shippingCode);
  const double shippingVat = At(document, P::TVAPort);
  bool exempt = shippingRate == 0;
  if (m_sales)
    exempt = exempt || !shipping || shipping[dict::FraisPort::SoumisTVA.offset] == 0 || notSubject(shippingCode);
  else
    exempt = exempt || shippingVat == 0;
  const double amount = At(document, P::FraisPortHT);
  if (amount != 0 && !notSubject(shippingCode)) {
    const double base =
        journal::ShippingBase(amount, RawAt(document, P::TauxEscompte), EAppServices::CurrentDecimals().amounts);
    Add(kindVat, journal::ShippingLabel(exempt, shippingRate, EAppServices::CurrentDecimals().rates), base,
        shippingVat);
    m_running[0] += base;
    m_running[1] += shippingVat;
    m_running[2] += base;
  }

  // VAT code 0: the exempt lines, by the document's regime.
  const Chaine label = journal::ExemptLabel(document[P::RegimeTaxe.offset]);
  const double base0 = At(document, P::BaseHT, 0);
  if (base0 != 0) Add(kindVat, label, base0, At(document, P::MontantTVA, 0));
  m_running[0] += base0;
  if (m_sales && At(document, P::MontantDEEE, 0) != 0)
    Add(kindEco1, label, At(document, P::MontantDEEE, 0), At(document, P::TVADEEE, 0));
  if (m_sales && At(document, P::MontantEcoMobilier, 0) != 0)
    Add(kindEco2, label, At(document, P::MontantEcoMobilier, 0), At(document, P::TVAEcoMobilier, 0));
  const double taxBase0 = At(document, P::BaseTPF, 0);
  if (taxBase0 != 0) Add(kindSecondTax, label, taxBase0, At(document, P::MontantTPF, 0));
  m_running[2] += taxBase0;
}

void SPrintJal::AdjustBreakdown(const uint8_t* total) {
  const double baseDifference = Amount(At(total, P::TotalHTNetPort) - m_running[0]);
  const double vatDifference = Amount(At(total, P::TotalTVA) + At(total, P::TVAPort) - m_running[1]);
  // The second tax's bases are those of the codes that bear it, which no
  // total of the document adds up: only the tax is adjusted.
  const double taxDifference = Amount(At(total, P::TotalTPF) - m_running[3]);
  CTQtemp& table = GetBreakdown();
  auto adjust = [&](int kind, bool last, double first, double second) {
    table.SeekCode(kind);
    const long position = last ? table.GetLast(0) : table.GetFirst(0);
    if (position < 0) return;
    auto* record = static_cast<uint8_t*>(table.GetBuffer());
    RecordPut<double>(record, CTQtemp::kMontant1, Amount(RecordGet<double>(record, CTQtemp::kMontant1) + first));
    RecordPut<double>(record, CTQtemp::kMontant2, Amount(RecordGet<double>(record, CTQtemp::kMontant2) + second));
    table.Update();
  };
  if (!m_sales) {
    if (baseDifference != 0) adjust(kindVat, true, baseDifference, 0);
    return;
  }
  if (baseDifference != 0 || vatDifference != 0) adjust(kindVat, false, baseDifference, vatDifference);
  if (taxDifference != 0) adjust(kindSecondTax, false, 0, taxDifference);
}

struct SPrintJal::LookUps {
  EDataTable modes{dict::ModeRegl::kTableId, nullptr};
  EDataTable currencies{dict::Devises::kTableId, nullptr};
  EDataTable scales{dict::DEEE::kTableId, nullptr};
  EDataTable depots{dict::Depot::kTableId, nullptr};
};

SPrintJal::LookUps& SPrintJal::GetLookUps() {
  if (!m_lookUps) {
    m_lookUps = std::make_unique<LookUps>();
    for (EDataTable* table : {&m_lookUps->modes, &m_lookUps->currencies, &m_lookUps->scales, &m_lookUps->depots})
      table->InitBuffer();
  }
  return *m_lookUps;
}

void SPrintJal::LookUpLine(int kind, const uint8_t* record) {
  LookUps& tables = GetLookUps();
  // The first `width` bytes of a text of the record, zero-padded.
  auto find = [](EDataTable& table, const uint8_t* text, int size, int width) {
    std::vector<uint8_t> key(width, 0);
    std::memcpy(key.data(), text, std::min<size_t>(strnlen(reinterpret_cast<const char*>(text), size), width));
    if (table.GetEqual(0, key.data(), width) < 0) table.InitBuffer();
  };
  const uint8_t* code = record + CTQtemp::kCode;
  switch (kind) {
    case kindPaymentMode:
      find(tables.modes, code, CTQtemp::kTailleCode, dict::ModeRegl::Code.width);
      find(tables.currencies, record + CTQtemp::kCodeSecond, CTQtemp::kTailleCodeSecond, dict::Devises::Code.width);
      break;
    case kindCurrency: find(tables.currencies, code, CTQtemp::kTailleCode, dict::Devises::Code.width); break;
    case kindEco1:
    case kindEco2: find(tables.scales, code, CTQtemp::kTailleCode, dict::DEEE::Code.width); break;
    default: break;
  }
}

int SPrintJal::PrintBreakdown(TReportTralon& report, int kind, int section) {
  CTQtemp& table = GetBreakdown();
  double sums[3] = {};
  table.SeekCode(kind);
  if (table.GetFirst(0) < 0) return 1;
  // The records first: the lines' look-ups and sections move nothing in
  // the table.
  std::vector<std::vector<uint8_t>> lines;
  for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
    const auto* record = static_cast<const uint8_t*>(table.GetBuffer());
    lines.emplace_back(record, record + table.GetSizeBuffer());
  }
  if (!report.StartAndPlay(section)) return 0;
  auto* buffer = static_cast<uint8_t*>(table.GetBuffer());
  for (const std::vector<uint8_t>& line : lines) {
    std::memcpy(buffer, line.data(), line.size());
    LookUpLine(kind, buffer);
    if (!report.StartAndPlay(section + 1)) return 0;
    table.AddTotalsTo(sums);
  }
  std::memset(buffer, 0, table.GetSizeBuffer());
  RecordPut<double>(buffer, CTQtemp::kMontant1, sums[0]);
  RecordPut<double>(buffer, CTQtemp::kMontant2, sums[1]);
  RecordPut<double>(buffer, CTQtemp::kMontant3, sums[2]);
  return report.StartAndPlay(section + 2);
}

int SPrintJal::PrintBreakdowns(TReportTralon& report, const std::vector<std::pair<int, int>>& kindsAndSections,
                               bool clear) {
  for (const auto& [kind, section] : kindsAndSections)
    if (!PrintBreakdown(report, kind, section)) return 0;
  if (clear) {
    CTQtemp& table = GetBreakdown();
    table.SetKeyRange(0, nullptr, 0, nullptr, 0);
    table.BeginDelete();
    table.DeleteLoop();
    table.EndDelete();
  }
  return 1;
}

void SPrintJal::CopyToReport(const uint8_t* record) { std::memcpy(m_report.data(), record, m_report.size()); }

void SPrintJal::AddJournalRubrics() {
  AddRubricToReport(Chaine(P::kFile), m_report.data(), GetEngineParams());
  AddRubricToReport(Chaine("TQtemp"), GetBreakdown().GetBuffer(), GetEngineParams());
  LookUps& tables = GetLookUps();
  AddRubricToReport(Chaine(dict::ModeRegl::kFile), tables.modes.GetBuffer(), GetEngineParams());
  AddRubricToReport(Chaine(dict::Devises::kFile), tables.currencies.GetBuffer(), GetEngineParams());
  AddRubricToReport(Chaine(dict::DEEE::kFile), tables.scales.GetBuffer(), GetEngineParams());
  AddRubricToReport(Chaine(dict::Depot::kFile), tables.depots.GetBuffer(), GetEngineParams());
}

namespace {

void ReadByCode(EDataTable& table, const char* code, int width) {
  std::vector<uint8_t> key(width, 0);
  std::memcpy(key.data(), code, std::min<size_t>(strnlen(code, width), width));
  if (table.GetEqual(0, key.data(), width) < 0) table.InitBuffer();
}

}  // namespace

void SPrintJal::ReadCurrency(const char* code) {
  ReadByCode(GetLookUps().currencies, code, dict::Devises::Code.width);
}

void SPrintJal::ReadDepot(const char* code) { ReadByCode(GetLookUps().depots, code, dict::Depot::Code.width); }

bool SPrintJal::HasNonZeroAmount(int kind) {
  CTQtemp& table = GetBreakdown();
  table.SeekCode(kind);
  for (long p = table.GetFirst(0); p >= 0; p = table.GetNext())
    if (RecordGet<double>(static_cast<const uint8_t*>(table.GetBuffer()), CTQtemp::kMontant2) != 0) return true;
  return false;
}
