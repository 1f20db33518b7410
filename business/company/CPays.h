#pragma once
// CPays: the countries of addresses, companies and customs declarations,
// and the application's cache of them (entry 0 blank, then one entry per
// country in the order of key 1) that fills every country combo.
#include <cstdint>
#include <vector>

#include "data/GDataTable.h"
#include "data/ReferenceCaches.h"
#include "dict/Pays.h"

class QComboBox;

class CPays : public GDataTable {
 public:
  static constexpr int kTableId = dict::Pays::kTableId;
  static constexpr int kIDPays = dict::Pays::IDPays.offset;  // int16, key 0
  static constexpr int kNom = dict::Pays::Nom.offset;     // key 1
  static constexpr int kTailleNom = dict::Pays::Nom.width;
  static constexpr int kCodeISO = dict::Pays::CodeISO.offset;
  static constexpr int kTailleCodeISO = dict::Pays::CodeISO.width;
  static constexpr int kUE = dict::Pays::UE.offset;
  // The item data role that carries the number of a country's flag icon.
  static constexpr int kRoleIcone = 0x0101;  // Qt::UserRole + 1

  CPays();

  // The framework's writes, then the application's cache rebuilt; the
  // table stays on the record written.
  long Insert() override;
  long Update(long position = -1) override;
  bool DeleteOne(long position = -1) override;

  // The number of the country called `nom` (at most 60 characters; the
  // name is upper-cased in place, `nom` holding kTailleNom - 1 bytes and
  // its terminator). A name not yet known is added as a new country and
  // `cree` says so; when that insertion fails, the company's default
  // country. The name reaches the table only as a key value.
  int16_t TrouverOuCreer(char* nom, bool* cree = nullptr);

  // Rebuilds `cache` (the application's when null) from the table: -1.
  static long ChargerCache(std::vector<SPaysCache>* cache = nullptr);
  // The number of the flag icon of an ISO code.
  static int GetIconePays(const char* codeISO);
  // The countries of `cache` (not the blank entry) in the order of their
  // names for the user: the locale's collation, not the key's bytes.
  static std::vector<const SPaysCache*> TrierParNom(const std::vector<SPaysCache>& cache);
  // Appends the countries of the application's cache (not the blank
  // entry) in TrierParNom's order: the name, the flag, the id as item
  // data; selects `id`.
  static void RemplirComboPays(QComboBox* combo, int16_t id);
};
