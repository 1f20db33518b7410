#pragma once
// The generic article "TEE" of a dossier of two axes and its variants: an
// article inserted with its status, kind and cost, its stock entered in a
// depot, the code of a variant from its axis values.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/TypePiece.h"
#include "dict/Article.h"

// The picture of `kind` stored for `code`'s owner (empty: none).
inline std::string ImageStockee(int kind, const std::string& code) {
  CImages images;
  return images.Find(kind, code.c_str()) < 0 ? "" : images.GetBytes();
}

// `octets` stored as the picture of `kind` of `code`.
inline void EcrireImageStockee(int kind, const std::string& code, const char* octets) {
  CImages images;
  images.InitBuffer();
  ASSERT_TRUE(images.SetBlobValue(CImages::kVarImage, octets, std::strlen(octets)));
  ASSERT_GE(images.Enregistrer(kind, code.c_str()), 0);
}

// Adds the article `code` (a variant's code is made by `changer`).
inline void AjouterArticle(const char* code, int16_t statut, uint8_t type, double revient,
                           const std::function<void(uint8_t*)>& changer = {}) {
  CArticle articles;
  articles.InitBuffer();
  auto* a = static_cast<uint8_t*>(articles.GetBuffer());
  RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, code);
  RecordPut<int16_t>(a, CArticle::kStatut, statut);
  a[CArticle::kTypeArt] = type;
  // A cost price equal to the purchase price: the cost formula adds
  // zero, and zero times the weight and the package size.
  const uint8_t operations[6] = {0, 0, 2, 0, 2, 0};
  std::memcpy(a + CArticle::kOperateur, operations, sizeof operations);
  std::memset(a + CArticle::kOperande, 0, 4 * sizeof(double));
  RecordPut<double>(a, CArticle::kPxAchat, revient);
  RecordPut<double>(a, CArticle::kPxRevient, revient);
  if (changer) changer(a);
  const long pos = articles.Insert();
  ASSERT_GE(pos, 0);
  articles.RePos(pos);
}

// `quantite` of the article `code` entered in `depot`, in the stored stock.
inline void EntrerStock(const char* code, const char* depot, double quantite) {
  std::vector<uint8_t> entree(CLigne::kTailleRecord, 0);
  entree[CLigne::kTypePiece] = TypePiece::kEntreeStock;
  RecordPutText(entree.data(), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, code);
  RecordPutText(entree.data(), CLigne::kCodeDepot, CLigne::kTailleCodeDepot, depot);
  RecordPut(entree.data(), CLigne::kQuantite, quantite);
  RecordPut(entree.data(), CLigne::kDatePiece, EDate(2024, 6, 1));
  ASSERT_TRUE(CArticle().MAJStockLigne(entree.data(), true));
}

// The code of the variant of "TEE" in `couleur` and `taille`.
inline std::string CodeVariante(const char* couleur, const char* taille) {
  CArticle variante;
  variante.InitBuffer();
  auto* a = static_cast<uint8_t*>(variante.GetBuffer());
  RecordPutText(a, CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize, "TEE0000");
  RecordPutText(a, CArticle::kCodeGamme1, CArticle::kCodeGammeSize, couleur);
  RecordPutText(a, CArticle::kCodeGamme1 + CArticle::kCodeGammeSize, CArticle::kCodeGammeSize, taille);
  return variante.AssemblerCodeGamme().GetString();
}

// The variant of "TEE" in colour `couleur` and size `taille`, named
// "Tee <colour><size>"; `changer` sets more of its fields.
inline void AjouterVariante(const char* couleur, const char* taille, int16_t statut = CArticle::statutActif,
                            const std::function<void(uint8_t*)>& changer = {}) {
  AjouterArticle("", statut, CArticle::typeSimple, 0, [&](uint8_t* a) {
    RecordPutText(a, CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize, "TEE0000");
    RecordPutText(a, CArticle::kCodeGamme1, CArticle::kCodeGammeSize, couleur);
    RecordPutText(a, CArticle::kCodeGamme1 + CArticle::kCodeGammeSize, CArticle::kCodeGammeSize, taille);
    RecordPutText(a, CArticle::kDesignation, dict::Article::Designation.width,
                  (std::string("Tee ") + couleur + taille).c_str());
    RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, CodeVariante(couleur, taille).c_str());
    if (changer) changer(a);
  });
}

// A dossier (its company record `societe`) of two axes of one-letter
// values and the generic article "TEE" on axes 1 and 2 with its axis
// order `ordre`; with `variantes`, in red sizes M and L and blue M. The
// generic article's position.
inline long Generique(uint8_t* societe, const char* ordre, bool variantes = true) {
  RecordPut<int16_t>(societe, CSociete::kNbGammes, 2);
  RecordPut<int16_t>(societe, CSociete::kLgGamme, 1);
  RecordPut<int16_t>(societe, CSociete::kLgGamme + 2, 1);
  CArtMaster generiques;
  generiques.InitBuffer();
  auto* g = static_cast<uint8_t*>(generiques.GetBuffer());
  RecordPutText(g, CArtMaster::kCode, CArtMaster::kCodeSize, "TEE");
  RecordPutText(g, CArtMaster::kDesignation, CArtMaster::kDesignationSize, "Tee-shirt");
  RecordPut<int32_t>(g, CArtMaster::kMasqueGammes, 2 | 4);
  RecordPutText(g, CArtMaster::kOrdreGammes, CArtMaster::kOrdreGammesSize, ordre);
  const long position = generiques.Insert();
  if (variantes)
    for (const auto& [couleur, taille] : {std::pair{"R", "M"}, std::pair{"R", "L"}, std::pair{"B", "M"}})
      AjouterVariante(couleur, taille);
  return position;
}
