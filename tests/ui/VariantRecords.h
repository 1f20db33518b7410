#pragma once
// Records of the variant tables for the tests of the variant trees and
// lists: axis values, distribution trees and their combinations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "data/GDataTable.h"
#include "dict/ArbreRepartition.h"
#include "dict/CombiGammes.h"
#include "dict/Gamme1.h"

namespace variant_records {

// A value of the axis table `table`; -1 when it cannot be written.
inline long AddValue(int table, const char* code, const char* label) {
  GDataTable values(table);
  values.InitBuffer();
  auto* r = static_cast<uint8_t*>(values.GetBuffer());
  RecordPutText(r, dict::Gamme1::Code.offset, dict::Gamme1::Code.width, code);
  RecordPutText(r, dict::Gamme1::Libelle.offset, dict::Gamme1::Libelle.width, label);
  return values.Insert();
}

inline long AddTree(const char* code, const char* label, int32_t mask) {
  GDataTable trees(static_cast<int>(dict::ArbreRepartition::kTableId));
  trees.InitBuffer();
  auto* r = static_cast<uint8_t*>(trees.GetBuffer());
  RecordPutText(r, dict::ArbreRepartition::Code.offset, dict::ArbreRepartition::Code.width, code);
  RecordPutText(r, dict::ArbreRepartition::Libelle.offset, dict::ArbreRepartition::Libelle.width, label);
  RecordPut<int32_t>(r, dict::ArbreRepartition::MasqueGamme.offset, mask);
  return trees.Insert();
}

// A combination: owner, axis 1, axis 2, axis 3.
using Combi = std::vector<std::string>;
inline long AddCombi(const Combi& c) {
  GDataTable combis(static_cast<int>(dict::CombiGammes::kTableId));
  combis.InitBuffer();
  auto* r = static_cast<uint8_t*>(combis.GetBuffer());
  RecordPutText(r, dict::CombiGammes::CodeProprietaire.offset, dict::CombiGammes::CodeProprietaire.width, c[0].c_str());
  RecordPutText(r, dict::CombiGammes::Gamme1.offset, dict::CombiGammes::Gamme1.width, c[1].c_str());
  RecordPutText(r, dict::CombiGammes::Gamme2.offset, dict::CombiGammes::Gamme2.width, c[2].c_str());
  RecordPutText(r, dict::CombiGammes::Gamme3.offset, dict::CombiGammes::Gamme3.width, c[3].c_str());
  return combis.Insert();
}

}  // namespace variant_records
