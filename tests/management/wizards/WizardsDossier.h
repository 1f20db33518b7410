#pragma once
// The dossier of the batch wizards' tests: the company record with its
// depot "1", suppliers, articles with their reorder figures and stock,
// article-supplier pairs, composed articles with their components, and
// readers of the documents the runs wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "framework/wistral/EWistral.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace wizards_test {

inline uint8_t* Rec(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
inline std::string Txt(const uint8_t* r, int offset) { return reinterpret_cast<const char*>(r + offset); }

struct Reappro {
  double stock = 0, alerte = 0, minimum = 0, multiple = 0;
};

class WizardsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(dossier.IsReady());
    root = "/tmp/wizards-test-XXXXXX";
    ASSERT_TRUE(mkdtemp(root.data()));
    settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (root + "/settings").c_str());
    EWistral::ResetCurrentUser();
    dossier.App().SetCurrentDepot("1");
    PartyEffects::SetMajCumulsClient([](uint8_t*, bool, double, bool) { return true; });
    PartyEffects::SetMajCumulsFournisseur([](uint8_t*, bool, double, bool) { return true; });
  }
  void TearDown() override {
    PartyEffects::SetMajCumulsClient({});
    PartyEffects::SetMajCumulsFournisseur({});
    EWistral::ResetCurrentUser();
    settings.reset();
    std::filesystem::remove_all(root);
  }

  static void Fournisseur(const char* code) {
    CFourn fournisseurs;
    fournisseurs.InitBuffer();
    RecordPutText(Rec(fournisseurs), CFourn::kCode, CFourn::kTailleCode, code);
    RecordPutText(Rec(fournisseurs), CFourn::kNom, CFourn::kTailleNom, code);
    ASSERT_GE(fournisseurs.Insert(), 0);
  }
  // An active purchasable stock article with its reorder figures; `changer`
  // sets the rest.
  static void Article(const char* code, const Reappro& r = {}, uint8_t genre = 0,
                      const std::function<void(uint8_t*)>& changer = {}) {
    CArticle articles;
    articles.InitBuffer();
    uint8_t* a = Rec(articles);
    RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, code);
    RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, (std::string("Article ") + code).c_str());
    RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutActif);
    a[CArticle::kOption1] = 1;
    a[CArticle::kTypeArt] = genre;
    RecordPut<double>(a, CArticle::kPxAchat, 2);
    RecordPut<double>(a, CArticle::kQteEntrees, r.stock);
    RecordPut<float>(a, CArticle::kSeuilReappro, static_cast<float>(r.alerte));
    RecordPut<float>(a, CArticle::kStockMaxi, static_cast<float>(r.minimum));
    RecordPut<float>(a, CArticle::kMultipleReappro, static_cast<float>(r.multiple));
    if (changer) changer(a);
    ASSERT_GE(articles.Insert(), 0);
  }
  static void Paire(const char* article, const char* fournisseur, bool principal = false, float multiple = 0) {
    CArtFourn paires;
    paires.InitBuffer();
    RecordPutText(Rec(paires), CArtFourn::kCodeArticle, CArtFourn::kCodeArticleSize, article);
    RecordPutText(Rec(paires), CArtFourn::kCodeFournisseur, CArtFourn::kCodeFournisseurSize, fournisseur);
    Rec(paires)[CArtFourn::kPrincipal] = principal ? 1 : 0;
    RecordPut<float>(Rec(paires), CArtFourn::kMultipleReappro, multiple);
    RecordPut<double>(Rec(paires), CArtFourn::kPrixAchat, 4);
    ASSERT_GE(paires.Insert(), 0);
  }
  static void Composant(const char* compose, const char* composant, double quantite) {
    CComposant composants;
    composants.InitBuffer();
    RecordPutText(Rec(composants), CComposant::kCodeCompose, CComposant::kCodeSize, compose);
    RecordPutText(Rec(composants), CComposant::kCodeComposant, CComposant::kCodeSize, composant);
    RecordPut<double>(Rec(composants), CComposant::kQuantite, quantite);
    ASSERT_GE(composants.Insert(), 0);
  }
  static double Stock(const char* code) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    if (articles.GetEqual(0, cle, sizeof cle) < 0) return -1e9;
    return RecordGet<double>(Rec(articles), CArticle::kStockReel);
  }
  static long Position(const char* code) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    return articles.GetEqual(0, cle, sizeof cle);
  }

  // The documents of `type` stored: party code, number and lines (article
  // code and quantity), in key order.
  struct Ligne {
    std::string code;
    double quantite;
    int32_t groupe;
  };
  struct Piece {
    std::string tiers;
    int32_t numero;
    std::vector<Ligne> lignes;
    std::vector<uint8_t> identite;
  };
  static std::vector<Piece> Pieces(uint8_t type) {
    std::vector<Piece> pieces;
    CPiece p;
    p.SetReadLinks(false);
    p.SetKeyRange(0, &type, 1, &type, 1);
    for (long pos = p.GetFirst(0); pos >= 0; pos = p.GetNext())
      pieces.push_back({Txt(Rec(p), CPiece::kCodeTiers), RecordGet<int32_t>(Rec(p), CPiece::kNumeroPiece), {},
                        std::vector<uint8_t>(Rec(p), Rec(p) + CPiece::kTailleIdentite)});
    for (Piece& piece : pieces) {
      CLigne l;
      const uint8_t* cle = piece.identite.data();
      l.SetKeyRange(CLigne::kCleLigne, cle, CPiece::kTailleIdentite, cle, CPiece::kTailleIdentite);
      for (long q = l.GetFirst(CLigne::kCleLigne); q >= 0; q = l.GetNext())
        piece.lignes.push_back({Txt(Rec(l), CLigne::kCodeArticle), RecordGet<double>(Rec(l), CLigne::kQuantite),
                                RecordGet<int32_t>(Rec(l), CLigne::kGroupe)});
    }
    return pieces;
  }
  static int Compter(uint8_t type, EDataTable&& table) {
    table.SetKeyRange(0, &type, 1, &type, 1);
    int n = 0;
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) ++n;
    return n;
  }
  // The component lines of type 26: code, index and quantity.
  struct Comp {
    std::string code;
    int16_t indice;
    double quantite;
    int32_t groupe;
  };
  static std::vector<Comp> Composants() {
    std::vector<Comp> c;
    CLigneComp l;
    uint8_t type = TypePiece::kOrdreFabrication;
    l.SetKeyRange(0, &type, 1, &type, 1);
    for (long p = l.GetFirst(0); p >= 0; p = l.GetNext())
      c.push_back({Txt(Rec(l), CLigneComp::kCodeArticle), RecordGet<int16_t>(Rec(l), CLigneComp::kNumComposant),
                   RecordGet<double>(Rec(l), CLigneComp::kQuantite), RecordGet<int32_t>(Rec(l), CLigneComp::kGroupe)});
    return c;
  }

  // The texts of the messages shown so far.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const ERecordedMessage& m : dossier.Messages().Messages())
      texts.emplace_back((m.instruction.IsEmpty() ? m.content : m.instruction).GetString());
    return texts;
  }

  PartiesDossier dossier;
  std::string root;
  std::unique_ptr<ScopedEnv> settings;
};

}  // namespace wizards_test
