#pragma once
// The dossier of the stock document tests: its company record and main
// depot "1", articles made on demand, a settings root of the test's own
// and the stock windows' template; lines typed through the window's grid.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/wistral/EWistral.h"
#include "management/stock/CPieceStockMultiDocTemplate.h"
#include "management/stock/CStockDoc.h"
#include "management/stock/CStockMDIChildWnd.h"
#include "management/stock/CStockTabbedView.h"
#include "management/stock/CStockView.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

inline uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

class StockFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(dossier.IsReady());
    root = "/tmp/stock-test-XXXXXX";
    ASSERT_TRUE(mkdtemp(root.data()));
    settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (root + "/settings").c_str());
    EWistral::ResetCurrentUser();
    // The depot new documents take, as the dossier's opening sets it.
    dossier.App().SetCurrentDepot("1");
    modele = std::make_unique<CPieceStockMultiDocTemplate>();
  }
  void TearDown() override {
    modele.reset();
    EWistral::ResetCurrentUser();
    settings.reset();
    std::filesystem::remove_all(root);
  }

  // An active stock article, its cost `revient`.
  static void AjouterArticle(const char* code, double revient = 2,
                             const std::function<void(uint8_t*)>& changer = {}) {
    CArticle articles;
    articles.InitBuffer();
    uint8_t* a = R(articles);
    RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, code);
    RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, code);
    RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutActif);
    RecordPut<double>(a, CArticle::kPxAchat, revient);
    RecordPut<double>(a, CArticle::kPxRevient, revient);
    if (changer) changer(a);
    ASSERT_GE(articles.Insert(), 0);
  }
  // The stock of the article `code` as stored.
  static double Stock(const char* code) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    if (articles.GetEqual(0, cle, sizeof cle) < 0) return -1e9;
    return RecordGet<double>(R(articles), CArticle::kStockReel);
  }
  static size_t Compter(EDataTable&& table) {
    size_t n = 0;
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) ++n;
    return n;
  }

  // A new document of kind `type`, its window made.
  CStockDoc* Nouveau(uint8_t type) {
    modele->SetType(type);
    modele->SetDemanderType(false);
    doc = modele->OpenDocumentFile(nullptr, false);
    if (!doc) return nullptr;
    vue = modele->GetFrame(doc)->GetTabbedView()->GetStockView();
    grille = &vue->GetGrille();
    return doc;
  }
  // A line typed at the end of the grid: its article code and quantity,
  // then the line left. Whether it was written.
  bool Saisir(const char* code, double quantite, const char* depot = nullptr) {
    if (!grille->SetFocus(grille->GetNbRows() - 1, CStockGridMsg::colArticle)) return false;
    // Typing in the new-line row's cell opens the line.
    if (!grille->BeginCellEdit()) return false;
    uint8_t* l = static_cast<uint8_t*>(grille->GetBuffer());
    RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, code);
    vue->GetMsg().ChargerArticle();
    if (depot) RecordPutText(l, CLigne::kCodeDepot, CLigne::kTailleCodeDepot, depot);
    RecordPut<double>(l, CLigne::kQuantite, quantite);
    vue->GetMsg().SetModifyLine(true);
    return grille->SaveCurrent();
  }
  // The next number the company gives documents of `type`.
  PieceIdentite NumeroSuivant(uint8_t type) {
    uint8_t cle[CPiece::kTailleIdentite] = {type};
    dossier.Societe().GetNumeroPiece(nullptr, type, cle + CPiece::kPrefixePiece, false, false);
    return PieceIdentite::DepuisCle(cle);
  }
  // Whether message `id` was recorded (as its instruction or content, up
  // to its first format field).
  bool Message(unsigned id) {
    Chaine texte;
    texte.LoadString(id);
    const std::string t = static_cast<const char*>(texte);
    const std::string debut = t.substr(0, t.find('%'));
    for (const ERecordedMessage& m : dossier.Messages().Messages())
      for (const Chaine* c : {&m.instruction, &m.content})
        if (std::string(static_cast<const char*>(*c)).rfind(debut, 0) == 0) return true;
    return false;
  }

  PartiesDossier dossier;
  std::string root;
  std::unique_ptr<ScopedEnv> settings;
  std::unique_ptr<CPieceStockMultiDocTemplate> modele;
  CStockDoc* doc = nullptr;
  CStockView* vue = nullptr;
  EGrid* grille = nullptr;
};
