#pragma once
// The dossier of the generic article window's real-screen tests: two axes
// of one-letter codes, the generic article "TEE" on both, and its variants
// in red, sizes "Moyen" and "Large" ("TEE0000RM", "TEE0000RL"). The generic
// article's position.
#include <gtest/gtest.h>

#include <string>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/ui/VariantRecords.h"

inline void TeeRougeMoyenLarge(CatalogueDossier& dossier, long& position) {
  auto* s = static_cast<uint8_t*>(dossier.Societe().GetBuffer());
  RecordPut<int16_t>(s, CSociete::kNbGammes, 2);
  RecordPut<int16_t>(s, CSociete::kLgGamme, 1);
  RecordPut<int16_t>(s, CSociete::kLgGamme + 2, 1);
  using variant_records::AddValue;
  ASSERT_GE(AddValue(dict::Gamme1::kTableId, "R", "Rouge"), 0);
  ASSERT_GE(AddValue(dict::Gamme2::kTableId, "M", "Moyen"), 0);
  ASSERT_GE(AddValue(dict::Gamme2::kTableId, "L", "Large"), 0);
  CArtMaster generiques;
  generiques.InitBuffer();
  auto* g = static_cast<uint8_t*>(generiques.GetBuffer());
  RecordPutText(g, CArtMaster::kCode, CArtMaster::kCodeSize, "TEE");
  RecordPutText(g, CArtMaster::kDesignation, CArtMaster::kDesignationSize, "Tee-shirt");
  RecordPut<int32_t>(g, CArtMaster::kMasqueGammes, 2 | 4);
  position = generiques.Insert();
  ASSERT_GE(position, 0);
  CArticle articles;
  for (const char* taille : {"M", "L"}) {
    articles.InitBuffer();
    auto* a = static_cast<uint8_t*>(articles.GetBuffer());
    RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, (std::string("TEE0000R") + taille).c_str());
    RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, "Tee");
    RecordPutText(a, CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize, "TEE0000");
    RecordPutText(a, CArticle::kCodeGamme1, CArticle::kCodeGammeSize, "R");
    RecordPutText(a, CArticle::kCodeGamme1 + CArticle::kCodeGammeSize, CArticle::kCodeGammeSize, taille);
    RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutActif);
    ASSERT_GE(articles.Insert(), 0);
  }
}
