#pragma once
// CStatParTarif: the work table of the sales by tariff, on a temporary file
// of its own deleted with the object: one record per day with, for each of
// the company's five sale tariffs, the documents sold at it, their turnover
// excluding tax and their margin. Each record read also carries its five
// entries sorted by turnover, the highest first (equal turnovers in the
// tariffs' order).
// User-interface thread.
#include <array>
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/StatParTarif.h"

class CStatParTarif : public GDataTable {
 public:
  static constexpr int kTableId = dict::StatParTarif::kTableId;
  static constexpr int kTarifs = 5;
  // Entry k of tariff k, and its fields.
  static constexpr int kDate = dict::StatParTarif::Date.offset;  // key 0
  static constexpr int kEntrees = dict::StatParTarif::NombreVentes1.offset;
  static constexpr int kTailleEntree = dict::StatParTarif::NombreVentes2.offset - kEntrees;
  static constexpr int kNombre = 0, kCA = 4, kMarge = 12, kNom = 20, kTailleNom = 21;
  // The stored part: the date and the five entries.
  static constexpr int kTailleStockee = kEntrees + kTailleEntree * kTarifs;
  // The entries sorted.
  static constexpr int kTriees = dict::StatParTarif::NombreVentesRang1.offset;
  static_assert(kTailleEntree == 41 && kTailleStockee == 209 && kTriees == kTailleStockee &&
                dict::StatParTarif::CA1.offset == kEntrees + kCA && dict::StatParTarif::Marge1.offset == kEntrees + kMarge &&
                dict::StatParTarif::NomTarif1.offset == kEntrees + kNom &&
                dict::StatParTarif::NomTarifRang5.offset + kTailleNom == dict::StatParTarif::kSize);

  CStatParTarif();
  // The company's five tariff names in the entries; nothing else written.
  void InitBuffer() override;
  // The sorted copy of the entries.
  void CalcExtensions() override;
  // The tariffs' indexes by turnover, the highest first; equal turnovers
  // keep their order.
  static std::array<int, kTarifs> Ordre(const uint8_t* record);
};
