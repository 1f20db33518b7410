#include "reports/statistics/SPrintChiffreAffairePostal.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "business/company/CVilles.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/ImpressionStatsCP.h"
#include "dict/Piece.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "reports/framework/ReportCommand.h"
#include "reports/statistics/CDlgPrintChiffreAffairePostal.h"

namespace {

namespace P = dict::Piece;
namespace SCP = dict::ImpressionStatsCP;

// The address bytes of a ticket a group keeps: its header from the
// address to the billing-address flag.
constexpr int kAdresseDebut = P::Adresse.offset;
constexpr int kAdresseTaille = P::AdresseFacturation.offset + P::AdresseFacturation.width - kAdresseDebut;
static_assert(kAdresseTaille == SCP::Libelle.offset - SCP::Adresse.offset, "the group keeps the header's address bytes");

}  // namespace

SPrintChiffreAffairePostal::SPrintChiffreAffairePostal() {
  m_tableId = P::kTableId;
  SetModelFamily(kFamilleStatsCP);
  SetTitle(kTitreStatsCP);
  SetDocumentTitle(kTitreStatsCP);
}

std::string SPrintChiffreAffairePostal::Libelle(const uint8_t* entete) {
  const char* cp = reinterpret_cast<const char*>(entete + P::CP.offset);
  const std::string code(cp, strnlen(cp, static_cast<size_t>(P::CP.width)));
  if (!code.empty()) return code;
  return entete[P::ReponseCP.offset] ? "Annuler" : "Non renseigné";
}

sKeyRange SPrintChiffreAffairePostal::RangeTickets(const EDate& debut, const EDate& fin) {
  sKeyRange range;
  range.key = 1;
  range.low[0] = range.high[0] = TypePiece::kTicketCaisse;
  RecordPut<EDate>(range.low, 1, debut);
  RecordPut<EDate>(range.high, 1, fin);
  range.lowLength = range.highLength = P::Key1.length;
  return range;
}

std::map<std::string, SPrintChiffreAffairePostal::Groupe> SPrintChiffreAffairePostal::Grouper(EDataTable& tickets,
                                                                                              const EDate& debut,
                                                                                              const EDate& fin) {
  std::map<std::string, Groupe> groupes;
  for (long pos = tickets.GetFirst(); pos >= 0; pos = tickets.GetNext()) {
    const auto* entete = static_cast<const uint8_t*>(tickets.GetBuffer());
    auto [it, nouveau] = groupes.try_emplace(Libelle(entete));
    Groupe& g = it->second;
    if (nouveau) {
      g.assign(SCP::kSize, 0);
      RecordPut<EDate>(g.data(), SCP::DateDebut.offset, debut);
      RecordPut<EDate>(g.data(), SCP::DateFin.offset, fin);
      std::memcpy(g.data() + SCP::Adresse.offset, entete + kAdresseDebut, kAdresseTaille);
    }
    RecordPut<int32_t>(g.data(), SCP::NbTickets.offset, RecordGet<int32_t>(g.data(), SCP::NbTickets.offset) + 1);
    RecordPut<double>(g.data(), SCP::Total.offset,
                      RecordGet<double>(g.data(), SCP::Total.offset) + RecordGet<double>(entete, P::TotalTTCBrut.offset));
  }
  return groupes;
}

int SPrintChiffreAffairePostal::Callback(SReport* handle) {
  return static_cast<SPrintChiffreAffairePostal*>(handle->pProvider)->Play(handle);
}

int SPrintChiffreAffairePostal::Play(SReport* handle) {
  TReportTralon report(handle);
  std::vector<uint8_t> options(SCP::kSize, 0);
  RecordPut<EDate>(options.data(), SCP::DateDebut.offset, m_debut);
  RecordPut<EDate>(options.data(), SCP::DateFin.offset, m_fin);
  AddOptionsRubric(options.data(), static_cast<int>(options.size()));
  AddInfosRubrics();
  CPiece tickets;
  CVilles villes;
  CIDCaisse caisses;
  AddTableRubric(tickets);
  AddTableRubric(villes);
  AddTableRubric(caisses);
  caisses.GetEqual(0, &m_idCaisse, sizeof m_idCaisse);

  // The dialog's range, else that of the period.
  const sKeyRange range = KeyRange().lowLength > 0 ? KeyRange() : RangeTickets(m_debut, m_fin);
  tickets.SetKeyRange(&range);
  const std::map<std::string, Groupe> groupes = Grouper(tickets, m_debut, m_fin);
  tickets.SetKeyRange(1, nullptr, 0, nullptr, 0);
  tickets.Unlock();
  tickets.InitBuffer();

  // The options rubric's own buffer, that the sections print.
  auto* bloc = static_cast<uint8_t*>(const_cast<void*>(GetOptionsBuffer()));
  int result = 1;
  for (const auto& [libelle, groupe] : groupes) {
    if (bloc) {
      std::memcpy(bloc, groupe.data(), std::min<size_t>(groupe.size(), SCP::kSize));
      std::memset(bloc + SCP::Libelle.offset, 0, SCP::Libelle.width);
      std::memcpy(bloc + SCP::Libelle.offset, libelle.data(), std::min<size_t>(libelle.size(), SCP::Libelle.width - 1));
    }
    result = report.StartAndPlay(sectionCodePostal);
    if (!result) return 0;
  }
  if (bloc) {
    std::memset(bloc + SCP::NbTickets.offset, 0, SCP::kSize - SCP::NbTickets.offset);
  }
  result = report.StartAndPlay(sectionFin);
  if (!result) return 0;
  report.End();
  return result;
}

bool RunStatsCodePostal(QWidget* parent) {
  // The export is not offered: it prints nothing.
  return RunTempReportDialog<CDlgPrintChiffreAffairePostal>(std::make_unique<SPrintChiffreAffairePostal>(), parent,
                                                            &SPrintChiffreAffairePostal::Callback, kTitreStatsCP,
                                                            kTitreStatsCP, false);
}
