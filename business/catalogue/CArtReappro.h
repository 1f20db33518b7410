#pragma once
// CArtReappro: the reorder quantities of an article in a depot: the stock
// to reorder up to, the reorder threshold and the reorder multiple.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/ArtReappro.h"

class CArtReappro : public GDataTable {
 public:
  static constexpr int kTableId = dict::ArtReappro::kTableId;
  static constexpr int kCodeArt = dict::ArtReappro::CodeArt.offset;
  static constexpr int kCodeArtSize = dict::ArtReappro::CodeArt.width;
  static constexpr int kCodeDepot = dict::ArtReappro::CodeDepot.offset;
  static constexpr int kCodeDepotSize = dict::ArtReappro::CodeDepot.width;
  static constexpr int kCleSize = 22;
  static constexpr int kStockMaxi = dict::ArtReappro::StockMaxi.offset;     // float
  static constexpr int kSeuilReappro = dict::ArtReappro::SeuilReappro.offset;  // float
  static constexpr int kMultiple = dict::ArtReappro::MultipleReappro.offset;   // float

  CArtReappro();
  // The record of the article in the depot, current; -1 when none.
  long Find(const Chaine& article, const Chaine& depot);
  // Stores the three quantities (all zero: no record, unless `force`);
  // nothing without a depot. False when a write failed.
  bool Enregistrer(const Chaine& article, const Chaine& depot, float stockMaxi, float seuil, float multiple,
                   bool force);
  // The three quantities, 0 without a record or a depot; the record read
  // is current, but under LireParArticle.
  void GetQtes(const Chaine& article, const Chaine& depot, float& stockMaxi, float& seuil, float& multiple);
  float GetStockMaxi(const Chaine& article, const Chaine& depot);
  float GetSeuilReappro(const Chaine& article, const Chaine& depot);
  float GetMultipleReappro(const Chaine& article, const Chaine& depot);
  // While on, GetQtes reads the article's records of all its depots at its
  // first call for the article, and answers the calls after from them
  // while nothing is written to the dossier (for the quantities of many
  // articles in every depot; the table's key range is left cleared).
  void LireParArticle(bool on) {
    m_parArticle = on;
    m_lusArticle.clear();
  }

 protected:
  struct Lu {
    std::string depot;
    float stockMaxi, seuil, multiple;
  };
  bool m_parArticle = false;
  std::string m_lusArticle;
  std::pair<uint64_t, uint64_t> m_lusStamp;
  std::vector<Lu> m_lus;

  CArtReappro(unsigned id, const char* path, int option1, int option2, bool option3)
      : GDataTable(id, path, option1, option2, option3) {}
};

// The same table in a temporary file: the per-depot quantities edited
// before they are written back.
class CArtReapproTemp : public CArtReappro {
 public:
  CArtReapproTemp() : CArtReappro(kTableId, nullptr, -1, 0, false) {}
};
