#include "reports/dashboard/DashboardFigures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CStatCli.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/GEcheance.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "dict/StatArt.h"
#include "dict/StatArtMaster.h"
#include "dict/StatCli.h"
#include "dict/StatEch.h"
#include "dict/StatFamArt.h"
#include "dict/StatFamCli.h"

namespace dashboard {

namespace {

constexpr int kMois = 12;
constexpr int kPasMois = 8;
constexpr int kPasPaire = 16;  // a quantity and its value

// Where a statistics table keeps what a ranking reads: the code, the year
// (key 1), and per month the turnover excluding and including tax, the
// quantity (first double of a pair; -1: none) and the margin (-1: none).
struct Source {
  int table;
  int code, codeWidth;
  int annee;
  int ht, ttc, qte, marge;
};

const Source& SourceOf(Family family) {
  static const Source kSources[kFamilyCount] = {
      {dict::StatCli::kTableId, 0, dict::StatCli::CodeClient.width, dict::StatCli::Annee.offset,
       dict::StatCli::TaxeHTCAMois.offset, dict::StatCli::TaxeTTCCAMois.offset, -1, -1},
      {dict::StatFamCli::kTableId, 0, dict::StatFamCli::CodeFamClient.width, dict::StatFamCli::Annee.offset,
       dict::StatFamCli::TaxeHTCAMois.offset, dict::StatFamCli::TaxeTTCCAMois.offset, -1, -1},
      {dict::StatArt::kTableId, 0, dict::StatArt::CodeArt.width, dict::StatArt::Annee.offset,
       dict::StatArt::MontantVentesNet.offset, dict::StatArt::MontantTTCMois.offset, dict::StatArt::VentesMois.offset,
       dict::StatArt::Marge.offset},
      {dict::StatFamArt::kTableId, 0, dict::StatFamArt::Code.width, dict::StatFamArt::Annee.offset,
       dict::StatFamArt::MontantVentesNet.offset, dict::StatFamArt::TaxeTTCMontantVentes.offset,
       dict::StatFamArt::Ventes.offset, dict::StatFamArt::Marge.offset},
      {dict::StatArtMaster::kTableId, 0, dict::StatArtMaster::CodeArtMaster.width, dict::StatArtMaster::Annee.offset,
       dict::StatArtMaster::MontantVentesNet.offset, dict::StatArtMaster::TaxeTTCMontantVentes.offset,
       dict::StatArtMaster::Ventes.offset, dict::StatArtMaster::Marge.offset},
  };
  return kSources[family];
}

double Arrondi(double value) { return std::round(value); }

// The top rows of `rows` by `figure`, largest first, equal ones in code
// order.
std::vector<RankRow> Top(std::vector<RankRow> rows, double RankRow::*figure, size_t top) {
  const auto before = [figure](const RankRow& a, const RankRow& b) {
    if (a.*figure != b.*figure) return a.*figure > b.*figure;
    return std::strcmp(a.code.GetString(), b.code.GetString()) < 0;
  };
  const size_t n = std::min(top, rows.size());
  std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(n), rows.end(), before);
  rows.resize(n);
  return rows;
}

const uint8_t* Octets(const GDataTable& table) { return static_cast<const uint8_t*>(table.GetBuffer()); }

// A document's amount at `offset` in the company currency.
double EnDeviseSociete(const uint8_t* piece, int offset) {
  double montant = RecordGet<double>(piece, offset);
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (societe && std::strncmp(reinterpret_cast<const char*>(piece + CPiece::kCodeDevise),
                              reinterpret_cast<const char*>(societe + CSociete::kCodeDevise),
                              CPiece::kTailleCodeDevise) != 0) {
    const double taux = RecordGet<double>(piece, CPiece::kTauxDevise);
    if (taux != 0) montant /= taux;
  }
  return montant;
}

// A ticket carried into an invoice is counted with the invoice.
bool Compte(const uint8_t* piece) {
  return piece[CPiece::kTypePiece] != TypePiece::kTicketCaisse || piece[CPiece::kTypeTransfert] == 0;
}

// Key 1 of the documents: the type, then the date.
using CleTypeDate = std::array<uint8_t, dict::Piece::Key1.length>;
CleTypeDate Cle(uint8_t type, const EDate& date) {
  CleTypeDate cle{};
  cle[0] = type;
  const sDate& d = date.GetSDate();
  std::memcpy(cle.data() + 1, &d, sizeof d);
  return cle;
}
static_assert(sizeof(sDate) + 1 == dict::Piece::Key1.length);

constexpr uint8_t kTypesVentes[] = {TypePiece::kFacture, TypePiece::kTicketCaisse};

}  // namespace

Ranking RankFamily(Family family, const EDate& today, bool ttc, size_t top) {
  Ranking result;
  const Source& s = SourceOf(family);
  GDataTable stats(s.table);
  if (stats.IsError() != 0) return result;
  const int annee = today.GetYear(), mois = today.GetMonth();
  const uint16_t du = static_cast<uint16_t>(annee - 1), au = static_cast<uint16_t>(annee);
  stats.SetKeyRange(1, &du, sizeof du, &au, sizeof au);
  std::unordered_map<std::string, RankRow> rows;
  double caAnnee = 0, caAnneeEnCours = 0;
  for (long pos = stats.GetFirst(1); pos >= 0; pos = stats.GetNext()) {
    const uint8_t* r = Octets(stats);
    const int an = RecordGet<uint16_t>(r, s.annee);
    int premier, dernier;
    if (an == annee - 1) premier = mois + 1, dernier = kMois;
    else if (an == annee) premier = 1, dernier = mois;
    else continue;
    RankRow* row = nullptr;
    double ca = 0;
    for (int m = premier; m <= dernier; ++m) {
      const double test = s.qte >= 0 ? RecordGet<double>(r, s.qte + kPasPaire * (m - 1))
                                     : RecordGet<double>(r, s.ht + kPasMois * (m - 1));
      if (test == 0) continue;
      if (!row) {
        const std::string code(reinterpret_cast<const char*>(r + s.code),
                               strnlen(reinterpret_cast<const char*>(r + s.code), static_cast<size_t>(s.codeWidth)));
        row = &rows[code];
        if (row->code.IsEmpty()) row->code = Chaine(code.c_str());
      }
      const double montant = RecordGet<double>(r, (ttc ? s.ttc : s.ht) + kPasMois * (m - 1));
      ca += montant;
      if (family == kClients) {
        caAnnee += montant;
        if (an == annee) caAnneeEnCours += montant;
      }
      if (s.qte >= 0) {
        row->qte += RecordGet<double>(r, s.qte + kPasPaire * (m - 1));
        row->marge += RecordGet<double>(r, s.marge + kPasMois * (m - 1));
      }
    }
    if (row) row->ca = Arrondi(row->ca + ca);
  }
  std::vector<RankRow> all;
  all.reserve(rows.size());
  for (auto& [code, row] : rows) all.push_back(std::move(row));
  result.byCa = Top(all, &RankRow::ca, top);
  if (SourceOf(family).qte >= 0) {
    result.byQte = Top(all, &RankRow::qte, top);
    result.byMarge = Top(std::move(all), &RankRow::marge, top);
  }
  result.caAnnee = Arrondi(caAnnee);
  result.caAnneeEnCours = Arrondi(caAnneeEnCours);
  return result;
}

bool DashboardAmountsTTC() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe && societe[dict::Societe::TaxeTTCMontantsDashboard.offset] != 0;
}

DayTurnover DayDocumentsTurnover(const EDate& day) {
  DayTurnover total;
  GDataTable pieces(CPiece::kTableId);
  if (pieces.IsError() != 0) return total;
  for (const uint8_t type : kTypesVentes) {
    const CleTypeDate cle = Cle(type, day);
    pieces.SetKeyRange(1, cle.data(), static_cast<int>(cle.size()), cle.data(), static_cast<int>(cle.size()));
    for (long pos = pieces.GetFirst(1); pos >= 0; pos = pieces.GetNext()) {
      const uint8_t* p = Octets(pieces);
      if (!Compte(p)) continue;
      total.ht += EnDeviseSociete(p, CPiece::kTotalHTNet);
      total.ttc += EnDeviseSociete(p, CPiece::kNetAPayerHorsPort);
    }
  }
  return total;
}

EDate PreviousSalesDay(const EDate& today) {
  EDate last;
  GDataTable pieces(CPiece::kTableId);
  if (pieces.IsError() != 0) return last;
  for (const uint8_t type : kTypesVentes) {
    const CleTypeDate du = Cle(type, EDate()), au = Cle(type, today);
    pieces.SetKeyRange(1, du.data(), static_cast<int>(du.size()), au.data(), static_cast<int>(au.size()));
    for (long pos = pieces.GetLast(1); pos >= 0; pos = pieces.GetPrevious()) {
      const uint8_t* p = Octets(pieces);
      const EDate date = RecordGet<EDate>(p, CPiece::kDatePiece);
      if (!(date < today) || !Compte(p)) continue;
      if (!last.IsValid() || last < date) last = date;
      break;
    }
  }
  return last;
}

DayFigures CalcDayFigures(const EDate& today, bool ttc) {
  DayFigures figures;
  const DayTurnover jour = DayDocumentsTurnover(today);
  figures.caJour = Arrondi(ttc ? jour.ttc : jour.ht);
  figures.datePrecedent = PreviousSalesDay(today);
  if (!figures.datePrecedent.IsValid()) {
    figures.datePrecedent = today;
    figures.datePrecedent += -1;
    return figures;
  }
  const DayTurnover precedent = DayDocumentsTurnover(figures.datePrecedent);
  figures.caPrecedent = Arrondi(ttc ? precedent.ttc : precedent.ht);
  return figures;
}

bool RecalculStatEch(const Progress& progress) {
  struct Jour {
    double du = 0, ht = 0, ttc = 0;
  };
  std::map<EDate, Jour> jours;
  const auto suivre = [&progress](const char* texte) { return !progress || progress(texte); };
  {
    CGEcheance echeances;
    if (echeances.IsError() != 0) return false;
    for (const uint8_t type : kTypesVentes) {
      echeances.SetKeyRange(0, &type, 1, &type, 1);
      for (long pos = echeances.GetFirst(0); pos >= 0; pos = echeances.GetNext()) {
        const EDate jour = RecordGet<EDate>(Octets(echeances), dict::GEcheance::DateEcheance.offset);
        jours[jour].du += echeances.ResteSociete();
        if (!suivre("")) return false;
      }
    }
  }
  if (!suivre("Chiffre d'affaires")) return false;
  GDataTable pieces(CPiece::kTableId);
  if (pieces.IsError() != 0) return false;
  for (const uint8_t type : kTypesVentes) {
    pieces.SetKeyRange(0, &type, 1, &type, 1);
    for (long pos = pieces.GetFirst(0); pos >= 0; pos = pieces.GetNext()) {
      const uint8_t* p = Octets(pieces);
      if (!Compte(p)) continue;
      Jour& jour = jours[RecordGet<EDate>(p, CPiece::kDatePiece)];
      jour.ht += EnDeviseSociete(p, CPiece::kTotalHTNet);
      jour.ttc += EnDeviseSociete(p, CPiece::kNetAPayerHorsPort);
      if (!suivre("")) return false;
    }
  }
  namespace E = dict::StatEch;
  CStatEch table;
  if (table.IsError() != 0 || !table.StartTransaction()) return false;
  bool ok = true;
  for (long pos = table.GetFirst(0); ok && pos >= 0; pos = table.GetFirst(0)) ok = table.DeleteOne(pos);
  for (auto it = jours.begin(); ok && it != jours.end(); ++it) {
    const Jour& j = it->second;
    if (j.du == 0 && j.ht == 0 && j.ttc == 0) continue;
    table.InitBuffer();
    auto* r = static_cast<uint8_t*>(table.GetBuffer());
    RecordPut<EDate>(r, E::DateEch.offset, it->first);
    RecordPut<double>(r, E::TotalEch.offset, j.du);
    RecordPut<double>(r, E::TaxeHTCA.offset, j.ht);
    RecordPut<double>(r, E::TaxeTTCCA.offset, j.ttc);
    ok = table.Insert() >= 0;
  }
  if (ok && table.CloseTransaction()) return true;
  table.AbortTransaction();
  return false;
}

DueTotals CalcRetardAVenir(const EDate& today, const Progress& progress) {
  DueTotals totals;
  {
    CStatEch table;
    if (table.IsError() != 0) return totals;
    if (table.GetFirst(0) < 0) {
      // Built once, when there is something to build it from.
      GDataTable pieces(CPiece::kTableId);
      GDataTable echeances(dict::GEcheance::kTableId);
      const uint8_t du = TypePiece::kFacture, au = TypePiece::kTicketCaisse;
      pieces.SetKeyRange(0, &du, 1, &au, 1);
      echeances.SetKeyRange(0, &du, 1, &au, 1);
      if (pieces.GetFirst(0) >= 0 || echeances.GetFirst(0) >= 0) totals.rebuilt = RecalculStatEch(progress);
    }
  }
  CStatEch table;
  for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext()) {
    const uint8_t* r = Octets(table);
    const double du = RecordGet<double>(r, dict::StatEch::TotalEch.offset);
    if (du == 0) continue;
    if (RecordGet<EDate>(r, dict::StatEch::DateEch.offset) < today) totals.retard += du;
    else totals.aVenir += du;
  }
  return totals;
}

}  // namespace dashboard
