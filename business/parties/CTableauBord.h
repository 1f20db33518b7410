#pragma once
// CTableauBord: the company's dashboard figures, one record per kind of
// figure and calendar year, twelve monthly amounts a series: kind 20 the
// sales (turnover excluding tax, margin, turnover including tax), booked by
// the customer statistics; kind 9 the purchases, booked by the supplier
// statistics. The multi-dossier dashboard and its report add the records
// of several dossiers into a CTableauBordTemp of the same layout.
// User-interface thread.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/TableauBord.h"

class CTableauBord : public GDataTable {
 public:
  static constexpr int kTableId = dict::TableauBord::kTableId;
  static constexpr int16_t kVentes = 20;
  static constexpr int16_t kAchats = 9;
  static constexpr int kKind = dict::TableauBord::Type.offset;     // int16
  static constexpr int kAnnee = dict::TableauBord::Annee.offset;   // int16
  static constexpr int kSerieA = dict::TableauBord::MoisSerie.offset;   // double, + 8 (m - 1)
  static constexpr int kSerieB = dict::TableauBord::MoisSerie2.offset;  // double, + 8 (m - 1)
  static constexpr int kSerieC = dict::TableauBord::MoisSerie3.offset;  // double, + 8 (m - 1)
  static constexpr int kNomSociete = dict::TableauBord::NomSocieteDossier.offset;
  static constexpr int kNombreAjoutes = dict::TableauBord::NumeroAjouteEnregsAjouterstats.offset;  // int16
  static constexpr int kTotal1 = dict::TableauBord::TotalPremier.offset;
  static constexpr int kTotal2 = dict::TableauBord::TotalSecond.offset;
  static constexpr int kCle = dict::TableauBord::Key0.number;

  CTableauBord();
  ~CTableauBord() override;

  // Key 0 kept to the records of `kind` / to the one record {kind, year}.
  void SetRangeKind(int16_t kind);
  void SetRangeKindYear(int16_t kind, int16_t year);
  // Whether a record of `kind` exists (the range is left on that kind).
  bool HasKind(int16_t kind);
  // The two totals of the buffer set to 0.
  void RazTotaux();
  // Adds, month by month, series A and B and the two totals of `autre` (a
  // record of this layout) into the buffer, and counts it at 249; series C
  // and the company name are left as they are.
  void AjouterStats(const uint8_t* autre);

 protected:
  // A temporary file of the same structure.
  struct Temporaire {};
  explicit CTableauBord(Temporaire);
};

class CTableauBordTemp : public CTableauBord {
 public:
  CTableauBordTemp();
};
