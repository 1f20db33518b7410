// The variant tree of the generic article window: the rows it keeps until
// the window saves, what a saved row writes (code, designation, texts and
// pictures of a new variant, initial stock, reorder levels, main
// supplier), the refusals that leave nothing behind, and the deletion of a
// node whose variants may not all go.
#include <gtest/gtest.h>

#include <QTabBar>
#include <cstring>
#include <filesystem>
#include <functional>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArtReappro.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CMemos.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "dict/ArtFourn.h"
#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "framework/vashti/EDataExplorerCursorCache.h"
#include "management/variants/CArtMasterGammeDataTreeCtrl.h"
#include "management/variants/CArtMasterPageDepots.h"
#include "management/variants/EDataTreeArtGeneCursorEData.h"
#include "management/variants/IVueArtMaster.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/FrenchFormats.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/management/variants/GenericArticles.h"
#include "tests/ui/VariantRecords.h"

namespace art_master_tree_test {

namespace {

using Cursor = EDataTreeArtGeneCursorEData;

// The window as the tree sees it: the generic article "TEE" as stored.
class Vue : public IVueArtMaster {
 public:
  std::vector<uint8_t> record;
  bool nouveau = false;
  const uint8_t* GetArtMaster() const override { return record.data(); }
  bool IsNouveau() const override { return nouveau; }
};

Chaine Message(unsigned id) {
  Chaine t;
  t.LoadString(id);
  return t;
}

class ArtMasterTree : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(mkdtemp(m_root.data()));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
    // Three axes of one character: colour, size, cup.
    auto* s = static_cast<uint8_t*>(m_dossier.Societe().GetBuffer());
    ASSERT_GE(Generique(s, "", false), 0);
    RecordPut<int16_t>(s, CSociete::kNbGammes, 3);
    RecordPut<int16_t>(s, CSociete::kLgGamme + 4, 1);
    for (const auto& [table, code, libelle] :
         {std::tuple{dict::Gamme1::kTableId, "R", "Rouge"}, std::tuple{dict::Gamme1::kTableId, "B", "Bleu"},
          std::tuple{dict::Gamme2::kTableId, "M", "Moyen"}, std::tuple{dict::Gamme2::kTableId, "L", "Large"},
          std::tuple{dict::Gamme3::kTableId, "A", "Bonnet A"}})
      ASSERT_GE(variant_records::AddValue(static_cast<int>(table), code, libelle), 0);
    CArtMaster generiques;
    char cle[CArtMaster::kCodeSize] = "TEE0000";
    ASSERT_GE(generiques.GetEqual(0, cle, sizeof cle), 0);
    auto* g = static_cast<uint8_t*>(generiques.GetBuffer());
    RecordPut<int32_t>(g, CArtMaster::kMasqueGammes, 2 | 4 | 8);
    RecordPutText(g, CArtMaster::kOrdreGammes, CArtMaster::kOrdreGammesSize, "2;1;3");
    ASSERT_GE(generiques.Update(), 0);
    m_vue.record.assign(g, g + generiques.GetSizeBuffer());
    ASSERT_GE(AjouterFournisseur("F1"), 0);
  }
  void TearDown() override {
    m_arbre.reset();
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }
  static long AjouterFournisseur(const char* code) {
    CFourn fournisseurs;
    fournisseurs.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(fournisseurs.GetBuffer()), dict::Fourn::Code.offset, dict::Fourn::Code.width, code);
    return fournisseurs.Insert();
  }
  // The stored variant "TEE0000<c><t><b>".
  static void AjouterVariante3(const char* c, const char* t, const char* b) {
    AjouterVariante(c, t, CArticle::statutActif, [&](uint8_t* a) {
      RecordPutText(a, CArticle::kCodeGamme1 + 2 * CArticle::kCodeGammeSize, CArticle::kCodeGammeSize, b);
      RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, (std::string("TEE0000") + c + t + b).c_str());
    });
  }
  // The tree over the variants of "TEE", read.
  CArtMasterGammeDataTreeCtrl& Arbre() {
    m_arbre.reset();
    m_articles = std::make_unique<CArticle>();
    char cle[CArtMaster::kCodeSize] = "TEE0000";
    m_articles->SetKeyRange(CArtMaster::kCleVariantes, cle, sizeof cle, nullptr, 0);
    m_arbre = std::make_unique<CArtMasterGammeDataTreeCtrl>(&m_vue);
    auto curseur = std::make_unique<Cursor>(&m_vue, m_articles.get());
    m_curseur = curseur.get();
    EXPECT_TRUE(m_arbre->InitGammeTree(m_articles.get(), std::move(curseur), 0));
    m_arbre->SetCursorPrefix("CodeArtMaster", "TEE0000", "Tee-shirt");
    m_arbre->SetAxisMask(2 | 4 | 8);
    m_arbre->SetFillMode(EDataTreeCtrl::fillDirect);
    m_arbre->Refill();
    return *m_arbre;
  }
  EDataExplorerCursorCache& Cache() { return *m_arbre->GetCursorCache(); }
  // Appends the combinations given as "<colour><size><cup>" under the root.
  void Ajouter(std::initializer_list<const char*> combinaisons) {
    SValeursGammesMap valeurs;
    for (unsigned axe = 1; axe <= 3; ++axe) valeurs[axe].axe = axe;
    for (const char* c : combinaisons)
      for (unsigned axe = 1; axe <= 3; ++axe)
        valeurs[axe].valeurs.push_back(
            std::make_unique<EDataExplorerValue>(Chaine(std::string(1, c[axe - 1]).c_str()), Chaine()));
    ASSERT_TRUE(m_arbre->CreateCombinations(valeurs));
  }
  // A copy of the row of the variant whose axis values are `combinaison`,
  // as a grid edits it (Changer hands it back).
  EFieldSet Ligne(const char* combinaison) {
    for (size_t i = 0; i < Cache().Rows().size(); ++i) {
      const auto& r = Cache().Rows()[i].record;
      std::string valeurs;
      for (int n = 0; n < 3; ++n) valeurs += reinterpret_cast<const char*>(r.data() + CArticle::kCodeGamme1 + 10 * n);
      if (valeurs != combinaison) continue;
      m_copies.push_back(std::make_unique<std::vector<uint8_t>>(r));
      EFieldSet copie;
      copie.Attach(Cache().GetRowRubric(), m_copies.back()->data(), static_cast<int>(r.size()));
      return copie;
    }
    ADD_FAILURE() << "no row " << combinaison;
    return EFieldSet();
  }
  template <typename T>
  static void Poser(EFieldSet& ligne, const Chaine& nom, T valeur) {
    EField f = ligne[nom];
    ASSERT_TRUE(f.IsBound()) << nom.GetString();
    std::memcpy(f.GetData(), &valeur, sizeof valeur);
  }
  static void PoserTexte(EFieldSet& ligne, const char* nom, const char* texte) {
    EField f = ligne[nom];
    ASSERT_TRUE(f.IsBound()) << nom;
    std::memset(f.GetData(), 0, static_cast<size_t>(f.GetSize()));
    std::memcpy(f.GetData(), texte, std::strlen(texte));
  }
  // The row handed back to the cache as changed.
  void Changer(EFieldSet& ligne) { ASSERT_EQ(Cache().Update(ligne), EDataExplorerCursor::statusOK); }
  bool Sauver() { return m_arbre->SaveChanges(); }

  static long CompterTable(int table) {
    GDataTable t(table);
    long n = 0;
    for (long p = t.GetFirst(0); p >= 0; p = t.GetNext()) ++n;
    return n;
  }
  static bool Article(const char* code, std::vector<uint8_t>& record) {
    CArticle articles;
    std::vector<char> cle(CArticle::kCodeArtSize, 0);
    std::strncpy(cle.data(), code, cle.size() - 1);
    if (articles.GetEqual(0, cle.data(), CArticle::kCodeArtSize) < 0) return false;
    const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
    record.assign(a, a + articles.GetSizeBuffer());
    return true;
  }
  static std::string Texte(const std::vector<uint8_t>& r, int offset) { return reinterpret_cast<const char*>(r.data() + offset); }
  static std::string Memo(int kind, const char* code) {
    CMemos memos;
    std::string rtf;
    if (memos.Find(kind, code) < 0 || !memos.GetBlobValue(CMemos::kVarCorps, rtf)) return "";
    return rtf.c_str();
  }
  static std::string Image(int kind, const char* code) {
    CImages images;
    return images.Find(kind, code) < 0 ? "" : images.GetBytes();
  }
  static void EcrireImage(int kind, const char* code, const char* octets) {
    CImages images;
    images.InitBuffer();
    ASSERT_TRUE(images.SetBlobValue(CImages::kVarImage, octets, std::strlen(octets)));
    ASSERT_GE(images.Enregistrer(kind, code), 0);
  }
  // The stock-entry lines stored, as "article depot quantity date".
  static std::vector<std::string> EntreesStock() {
    std::vector<std::string> vues;
    CLigne lignes;
    for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext()) {
      const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
      if (l[CLigne::kTypePiece] != TypePiece::kEntreeStock) continue;
      vues.push_back(std::string(reinterpret_cast<const char*>(l + CLigne::kCodeArticle)) + " " +
                     reinterpret_cast<const char*>(l + CLigne::kCodeDepot) + " " +
                     std::to_string(static_cast<int>(RecordGet<double>(l, CLigne::kQuantite))) + " " +
                     RecordGet<EDate>(l, CLigne::kDatePiece).DateToString(EDate::formatFull).GetString());
    }
    return vues;
  }

  FrenchFormats m_formats;
  DocumentsDossier m_dossier;
  std::string m_root = (std::filesystem::temp_directory_path() / "art-master-tree-XXXXXX").string();
  std::unique_ptr<ScopedEnv> m_settings;
  Vue m_vue;
  std::unique_ptr<CArticle> m_articles;
  std::unique_ptr<CArtMasterGammeDataTreeCtrl> m_arbre;
  Cursor* m_curseur = nullptr;
  std::vector<std::unique_ptr<std::vector<uint8_t>>> m_copies;
};

// A new variant takes the generic article's texts and pictures, its
// composed code and label (labels in the axis order "2;1;3"); a stored
// variant saved again keeps its own.
TEST_F(ArtMasterTree, ANewVariantTakesTheGenericTextsAndPicturesAnExistingOneKeepsItsOwn) {
  AjouterVariante3("R", "M", "A");
  CMemos memos;
  ASSERT_TRUE(memos.Ecrire(CMemos::memoArticleGenerique, "TEE0000", "{\\rtf generique}"));
  ASSERT_TRUE(memos.Ecrire(CMemos::memoArticle, "TEE0000RMA", "{\\rtf propre}"));
  EcrireImage(CImages::imageGenerique, "TEE0000", "IMAGE-G");
  EcrireImage(CImages::imageArticle, "TEE0000RMA", "IMAGE-V");

  Arbre();
  Ajouter({"BLA"});
  EFieldSet existante = Ligne("RMA");
  PoserTexte(existante, "Designation", "Tee rouge");
  Changer(existante);
  EXPECT_EQ(CompterTable(CArticle::kTableId), 1) << "nothing written before the save";
  ASSERT_TRUE(Sauver());

  std::vector<uint8_t> a;
  ASSERT_TRUE(Article("TEE0000BLA", a));
  EXPECT_EQ(Texte(a, CArticle::kDesignation), "Tee-shirt (Large - Bleu - Bonnet A)");
  EXPECT_EQ(Texte(a, CArticle::kCodeArtMaster), "TEE0000");
  EXPECT_EQ(Memo(CMemos::memoArticle, "TEE0000BLA"), "{\\rtf generique}");
  EXPECT_EQ(Image(CImages::imageArticle, "TEE0000BLA"), "IMAGE-G");
  EXPECT_EQ(Memo(CMemos::memoArticle, "TEE0000RMA"), "{\\rtf propre}");
  EXPECT_EQ(Image(CImages::imageArticle, "TEE0000RMA"), "IMAGE-V");
  ASSERT_TRUE(Article("TEE0000RMA", a));
  EXPECT_EQ(Texte(a, CArticle::kDesignation), "Tee rouge");
}

// A label longer than 80 characters gives the generic designation alone.
TEST_F(ArtMasterTree, ALabelOverEightyCharactersGivesTheGenericDesignation) {
  const std::string longue(70, 'x');
  RecordPutText(m_vue.record.data(), CArtMaster::kDesignation, CArtMaster::kDesignationSize, longue.c_str());
  Arbre();
  Ajouter({"BLA"});
  ASSERT_TRUE(Sauver());
  std::vector<uint8_t> a;
  ASSERT_TRUE(Article("TEE0000BLA", a));
  EXPECT_EQ(Texte(a, CArticle::kDesignation), longue);
}

// A combination added takes the family chosen on the window: its
// coefficients and, for a new generic article, its main supplier.
TEST_F(ArtMasterTree, ANewCombinationTakesTheChosenFamily) {
  CFamille familles;
  familles.InitBuffer();
  auto* f = static_cast<uint8_t*>(familles.GetBuffer());
  RecordPutText(f, CFamille::kCode, CFamille::kCodeSize, "F1");
  RecordPut<double>(f, CFamille::kCoeff, 2.5);
  RecordPutText(f, dict::Famille::CodeFournisseur.offset, dict::Famille::CodeFournisseur.width, "F1");
  ASSERT_GE(familles.Insert(), 0);
  RecordPutText(m_vue.record.data(), CArtMaster::kCodeFam, CArtMaster::kCodeFamSize, "F1");
  m_vue.nouveau = true;
  Arbre();
  Ajouter({"BLA"});
  EFieldSet ligne = Ligne("BLA");
  EXPECT_STREQ(static_cast<const char*>(ligne["CodeFam"].GetData()), "F1");
  EXPECT_STREQ(static_cast<const char*>(ligne["ArtFournCodeFourn"].GetData()), "F1");
  ASSERT_TRUE(Sauver());
  std::vector<uint8_t> a;
  ASSERT_TRUE(Article("TEE0000BLA", a));
  EXPECT_EQ(RecordGet<double>(a.data(), CArticle::kCoeff), 2.5);
  EXPECT_EQ(Texte(a, CArticle::kCodeFourn), "F1");
  EXPECT_TRUE(m_curseur->HasMainSupplier("TEE0000BLA"));
}

// A family chosen for the generic article reprices every variant row, the
// rows pending until the save.
TEST_F(ArtMasterTree, AFamilyChosenRepricesEveryRowUntilTheSave) {
  AjouterVariante3("R", "M", "A");
  AjouterVariante3("B", "M", "A");
  CFamille familles;
  familles.InitBuffer();
  auto* f = static_cast<uint8_t*>(familles.GetBuffer());
  RecordPutText(f, CFamille::kCode, CFamille::kCodeSize, "F2");
  RecordPut<double>(f, CFamille::kCoeff, 1.5);
  ASSERT_GE(familles.Insert(), 0);
  Arbre();
  ASSERT_TRUE(m_arbre->AppliquerFamilleAuxVariantes("F2"));
  std::vector<uint8_t> a;
  ASSERT_TRUE(Article("TEE0000RMA", a));
  EXPECT_NE(RecordGet<double>(a.data(), CArticle::kCoeff), 1.5) << "nothing written before the save";
  RecordPutText(m_vue.record.data(), CArtMaster::kCodeFam, CArtMaster::kCodeFamSize, "F2");
  ASSERT_TRUE(Sauver());
  for (const char* code : {"TEE0000RMA", "TEE0000BMA"}) {
    ASSERT_TRUE(Article(code, a));
    EXPECT_EQ(RecordGet<double>(a.data(), CArticle::kCoeff), 1.5) << code;
    EXPECT_EQ(Texte(a, CArticle::kCodeFam), "F2") << code;
  }
}

// The main supplier: typed, it is written with the article's supplier code
// and reference; cleared, its record goes and the article forgets them.
TEST_F(ArtMasterTree, ClearingTheSupplierCodeDeletesTheMainSupplierRecord) {
  AjouterVariante3("R", "M", "A");
  Arbre();
  EFieldSet ligne = Ligne("RMA");
  PoserTexte(ligne, "ArtFournCodeFourn", "F1");
  PoserTexte(ligne, "ArtFournReferenceArt", "REF-1");
  Poser(ligne, "ArtFournPrixAchat", 7.5);
  Changer(ligne);
  ASSERT_TRUE(Sauver());
  std::vector<uint8_t> a;
  ASSERT_TRUE(Article("TEE0000RMA", a));
  EXPECT_EQ(Texte(a, CArticle::kCodeFourn), "F1");
  EXPECT_EQ(Texte(a, CArticle::kRefFourn), "REF-1");
  ASSERT_TRUE(m_curseur->HasMainSupplier("TEE0000RMA"));

  Arbre();
  EFieldSet relue = Ligne("RMA");
  EXPECT_STREQ(static_cast<const char*>(relue["ArtFournCodeFourn"].GetData()), "F1") << "the row reads its supplier";
  PoserTexte(relue, "ArtFournCodeFourn", "");
  Changer(relue);
  ASSERT_TRUE(Sauver());
  EXPECT_FALSE(m_curseur->HasMainSupplier("TEE0000RMA"));
  EXPECT_EQ(CompterTable(CArtFourn::kTableId), 0);
  ASSERT_TRUE(Article("TEE0000RMA", a));
  EXPECT_EQ(Texte(a, CArticle::kCodeFourn), "");
  EXPECT_EQ(Texte(a, CArticle::kRefFourn), "");
}

// With one depot the rows carry no reorder levels and the article's own are
// stored for the default depot; with two, each depot's are stored and the
// default depot's go back into the article.
TEST_F(ArtMasterTree, ReorderLevelsFollowTheDepotCount) {
  AjouterVariante3("R", "M", "A");
  Arbre();
  EFieldSet ligne = Ligne("RMA");
  EXPECT_FALSE(ligne[Cursor::NomVariable("#NivSecurite", 0)].IsBound());
  EXPECT_TRUE(ligne[Cursor::NomVariable("#QteInit", 0)].IsBound());
  Poser(ligne, "SeuilReappro", 3.0f);
  Poser(ligne, "StockMini", 5.0f);
  Changer(ligne);
  ASSERT_TRUE(Sauver());
  CArtReappro reappro;
  float mini = 0, seuil = 0, multiple = 0;
  reappro.GetQtes("TEE0000RMA", "1", mini, seuil, multiple);
  EXPECT_EQ(mini, 5.0f);
  EXPECT_EQ(seuil, 3.0f);

  ASSERT_GE(m_dossier.AddDepot("2", "Entrepôt"), 0);
  Arbre();
  ligne = Ligne("RMA");
  Poser(ligne, Cursor::NomVariable("#NivSecurite", 0), 8.0f);
  Poser(ligne, Cursor::NomVariable("#SeuilReap", 0), 4.0f);
  Poser(ligne, Cursor::NomVariable("#MultipleReap", 0), 6.0f);
  Poser(ligne, Cursor::NomVariable("#SeuilReap", 1), 9.0f);
  Changer(ligne);
  ASSERT_TRUE(Sauver());
  reappro.GetQtes("TEE0000RMA", "2", mini, seuil, multiple);
  EXPECT_EQ(seuil, 9.0f);
  std::vector<uint8_t> a;
  ASSERT_TRUE(Article("TEE0000RMA", a));
  EXPECT_EQ(RecordGet<float>(a.data(), CArticle::kStockMaxi), 8.0f);
  EXPECT_EQ(RecordGet<float>(a.data(), CArticle::kSeuilReappro), 4.0f);
  EXPECT_EQ(RecordGet<float>(a.data(), CArticle::kMultipleReappro), 6.0f);
}

// A new generic article's initial quantity becomes one stock-entry line at
// the depot's initial date; once it is stored, a save writes none.
TEST_F(ArtMasterTree, TheInitialQuantityIsEnteredOnceForANewGenericArticle) {
  ASSERT_GE(m_dossier.AddDepot("2", "Entrepôt"), 0);
  m_vue.nouveau = true;
  Arbre();
  Ajouter({"BLA"});
  EFieldSet ligne = Ligne("BLA");
  Poser(ligne, Cursor::NomVariable("#QteInit", 1), 4.0f);
  Poser(ligne, Cursor::NomVariable("#DtInit", 1), EDate(2031, 12, 31));
  Changer(ligne);
  ASSERT_TRUE(Sauver());
  EXPECT_EQ(EntreesStock(), std::vector<std::string>{"TEE0000BLA 2 4 31/12/2031"});

  m_vue.nouveau = false;
  Arbre();
  ligne = Ligne("BLA");
  Poser(ligne, Cursor::NomVariable("#QteInit", 1), 4.0f);
  PoserTexte(ligne, "Designation", "Autre");
  Changer(ligne);
  ASSERT_TRUE(Sauver());
  EXPECT_EQ(EntreesStock().size(), 1u) << "a stored generic article enters no initial stock";
}

// Each refusal names its reason and leaves nothing of the tree's rows: no
// article, supplier record, reorder level or stock line, and no
// transaction open.
TEST_F(ArtMasterTree, ARefusedRowLeavesNothingOfTheTree) {
  ASSERT_GE(m_dossier.AddDepot("2", "Entrepôt"), 0);
  CDepot depots;
  ASSERT_TRUE(depots.MAJDatesInventaire("2", EDate(2031, 6, 30), CDepot::MakeIdInventaire("INV", 1), true, false));
  const struct {
    const char* nom;
    std::function<void(ArtMasterTree&, EFieldSet&)> saisir;
    std::string message;
  } cas[] = {
      {"negative quantity", [](ArtMasterTree&, EFieldSet& l) { Poser(l, Cursor::NomVariable("#QteInit", 0), -1.0f); },
       Message(5914).GetString()},
      {"date before the inventory",
       [](ArtMasterTree&, EFieldSet& l) { Poser(l, Cursor::NomVariable("#DtInit", 1), EDate(2031, 6, 29)); },
       "La date d'entrée est inférieure à la dernière date d'inventaire : 30/06/2031"},
      {"unknown supplier", [](ArtMasterTree&, EFieldSet& l) { PoserTexte(l, "ArtFournCodeFourn", "F99"); },
       "Code Fournisseur incorrect !! (F99)"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    m_vue.nouveau = true;
    Arbre();
    Ajouter({"RMA", "BLA"});
    // The first row is good: it is written, then taken back.
    EFieldSet bonne = Ligne("RMA");
    PoserTexte(bonne, "ArtFournCodeFourn", "F1");
    Poser(bonne, Cursor::NomVariable("#QteInit", 0), 2.0f);
    Poser(bonne, Cursor::NomVariable("#DtInit", 1), EDate(2031, 7, 1));
    Changer(bonne);
    EFieldSet mauvaise = Ligne("BLA");
    Poser(mauvaise, Cursor::NomVariable("#DtInit", 1), EDate(2031, 7, 1));
    c.saisir(*this, mauvaise);
    Changer(mauvaise);
    EMessageRecorder messages;
    EXPECT_FALSE(Sauver());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].content.GetString(), c.message);
    for (int table : {CArticle::kTableId, CArtFourn::kTableId, CArtReappro::kTableId, CLigne::kTableId})
      EXPECT_EQ(CompterTable(table), 0) << table;
    EXPECT_FALSE(m_articles->IsInTransaction());
    EXPECT_TRUE(Cache().IsDirty()) << "the rows stay pending for the next save";
  }
}

// A composed code longer than an article code is refused, never cut; a
// stored variant keeps its code whatever the axes' lengths became.
TEST_F(ArtMasterTree, ACodeTooLongIsRefusedNotCut) {
  AjouterVariante3("R", "M", "A");
  auto* s = static_cast<uint8_t*>(m_dossier.Societe().GetBuffer());
  RecordPut<int16_t>(s, CSociete::kLgGamme, 4);
  RecordPut<int16_t>(s, CSociete::kLgGamme + 2, 4);
  RecordPut<int16_t>(s, CSociete::kLgGamme + 4, 3);
  Arbre();
  Ajouter({"BLA"});
  EMessageRecorder messages;
  EXPECT_FALSE(Sauver());
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(messages.Messages()[0].content.Find("TEE0000B000L000A00"), -1) << messages.Messages()[0].content.GetString();
  EXPECT_EQ(CompterTable(CArticle::kTableId), 1);

  Arbre();
  EFieldSet ligne = Ligne("RMA");
  PoserTexte(ligne, "Designation", "Tee rouge");
  Changer(ligne);
  ASSERT_TRUE(Sauver());
  std::vector<uint8_t> a;
  ASSERT_TRUE(Article("TEE0000RMA", a));
  EXPECT_EQ(Texte(a, CArticle::kDesignation), "Tee rouge");
  EXPECT_EQ(CompterTable(CArticle::kTableId), 1);
}

// A combination whose code another article holds is refused with a message
// naming it, as is a code past 16 characters: the first refusal ends the
// save, with one message, and no article of the save stays.
TEST_F(ArtMasterTree, ACodeAnotherArticleHoldsIsRefusedAtTheFirstCombination) {
  AjouterArticle("TEE0000BLA", CArticle::statutActif, CArticle::typeSimple, 0);
  Arbre();
  Ajouter({"BLA"});
  {
    EMessageRecorder messages;
    EXPECT_FALSE(Sauver());
    ASSERT_EQ(messages.Messages().size(), 1u);
    const Chaine& texte = messages.Messages()[0].content;
    EXPECT_NE(texte.Find("B - L - A"), -1) << texte.GetString();
    EXPECT_NE(texte.Find("TEE0000BLA"), -1) << texte.GetString();
    EXPECT_NE(texte.Find("autre article"), -1) << texte.GetString();
  }
  std::vector<uint8_t> a;
  ASSERT_TRUE(Article("TEE0000BLA", a));
  EXPECT_EQ(Texte(a, CArticle::kCodeArtMaster), "") << "the other article is left as it was";
  EXPECT_EQ(CompterTable(CArticle::kTableId), 1);

  auto* s = static_cast<uint8_t*>(m_dossier.Societe().GetBuffer());
  RecordPut<int16_t>(s, CSociete::kLgGamme, 3);
  RecordPut<int16_t>(s, CSociete::kLgGamme + 2, 3);
  RecordPut<int16_t>(s, CSociete::kLgGamme + 4, 4);
  Arbre();
  Ajouter({"RMA", "BMA", "RLA"});
  EMessageRecorder messages;
  EXPECT_FALSE(Sauver());
  ASSERT_EQ(messages.Messages().size(), 1u) << "refused at the first combination";
  EXPECT_NE(messages.Messages()[0].content.Find("plus long"), -1) << messages.Messages()[0].content.GetString();
  EXPECT_EQ(CompterTable(CArticle::kTableId), 1);
}

// Deleting a node whose variant is on a document line refuses with 5942 for
// that variant and deletes none of the node's; otherwise they go at the
// save.
TEST_F(ArtMasterTree, ANodeWithAMovedVariantIsNotDeleted) {
  AjouterVariante3("R", "M", "A");
  AjouterVariante3("R", "L", "A");
  CPiece pieces;
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kFacture, "F", 1);
  CLigne lignes;
  lignes.InitBuffer();
  ASSERT_GE(DocumentsDossier::AjouterLigne(lignes, pieces, 1, 1), 0);
  auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
  RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "TEE0000RLA");
  ASSERT_GE(lignes.Update(), 0);

  Arbre();
  EDataExplorerTag tous;
  EMessageRecorder messages;
  EXPECT_FALSE(m_arbre->DeleteNode(tous));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].content.GetString(), std::string("L'article TEE0000RLA a été mouvementé..."));
  EXPECT_EQ(Cache().Rows().size(), 2u);
  EXPECT_FALSE(Cache().IsDirty());

  // The axis order puts the size first.
  EDataExplorerTag moyen;
  moyen.Add(m_arbre->LevelOfAxis(2), EDataExplorerValue("M", "Moyen"));
  messages.Clear();
  EXPECT_TRUE(m_arbre->DeleteNode(moyen));
  EXPECT_TRUE(messages.Messages().empty());
  std::vector<uint8_t> a;
  EXPECT_TRUE(Article("TEE0000RMA", a)) << "deleted at the save only";
  ASSERT_TRUE(Sauver());
  EXPECT_FALSE(Article("TEE0000RMA", a));
  EXPECT_TRUE(Article("TEE0000RLA", a));
}

// The initial-quantity page gives the tree the values of the depot of its
// tab: a value typed in the matrix goes to that depot's variable.
TEST_F(ArtMasterTree, TheQuantityPageEditsTheDepotOfItsTab) {
  ASSERT_GE(m_dossier.AddDepot("2", "Entrepôt"), 0);
  AjouterVariante3("R", "M", "A");
  AjouterVariante3("B", "M", "A");
  m_vue.nouveau = true;
  Arbre();
  CArtMasterQteInitiale page(m_arbre.get());
  page.resize(600, 400);
  page.show();
  ASSERT_EQ(page.GetOnglets()->count(), 2);
  page.GetOnglets()->setCurrentIndex(1);
  ASSERT_TRUE(page.IsMatrice()) << "the root of three levels shows a matrix";
  ASSERT_TRUE(m_arbre->MajCellule(0, 0, "4"));
  int quatre = 0;
  for (size_t i = 0; i < Cache().Rows().size(); ++i) {
    EFieldSet ligne = Cache().RowFields(i);
    EXPECT_EQ(*static_cast<const float*>(ligne[Cursor::NomVariable("#QteInit", 0)].GetData()), 0.0f);
    if (*static_cast<const float*>(ligne[Cursor::NomVariable("#QteInit", 1)].GetData()) == 4.0f) ++quatre;
  }
  EXPECT_GE(quatre, 1);
  EXPECT_TRUE(Cache().IsDirty());
}

// The level combo of a page over the root: with three levels its items name
// the tree's levels and its choice is kept under "Axe0"; with two, under
// "Axe2", the choice coming back at the next opening; item 0 lays out one
// value for every combination, its one column titled with the value
// chosen. With one depot the page has no depot tab and shows depot 0.
TEST_F(ArtMasterTree, TheLevelComboFollowsTheTreeAndKeepsItsChoice) {
  AjouterVariante3("R", "M", "A");
  AjouterVariante3("B", "L", "A");
  const auto items = [](const CComboAxeArbre& combo) {
    std::vector<std::string> v;
    for (int i = 0; i < combo.count(); ++i) v.push_back(FromQString(combo.itemText(i)).GetString());
    return v;
  };
  Arbre();
  const std::vector<Chaine> niveaux = m_arbre->GetShownAxisHeaders();
  ASSERT_EQ(niveaux.size(), 3u);
  {
    CArtMasterQteInitiale page(m_arbre.get());
    page.resize(600, 400);
    page.show();
    CComboAxeArbre& combo = *page.GetNiveau();
    EXPECT_FALSE(page.GetOnglets()->isVisibleTo(&page));
    EXPECT_EQ(page.GetDepot(), 0);
    EXPECT_EQ(combo.GetValeur(), Chaine("Axe0"));
    EXPECT_EQ(items(combo), (std::vector<std::string>{
                                "Saisir la valeur commune pour l'ensemble des combinaisons",
                                std::string("Saisir les valeurs communes pour l'ensemble des ") + niveaux[1].GetString() +
                                    " et " + niveaux[2].GetString(),
                                std::string("Saisir les valeurs communes pour l'ensemble des ") + niveaux[2].GetString()}));
    EXPECT_EQ(combo.currentIndex(), 2) << "nothing stored: item 2";
    EXPECT_TRUE(page.IsMatrice());

    // A node of the first level: its own items, kept under "Axe3".
    const QModelIndex racine = m_arbre->model()->index(0, 0);
    m_arbre->expand(racine);
    ASSERT_GT(m_arbre->model()->rowCount(racine), 0);
    m_arbre->setCurrentIndex(m_arbre->model()->index(0, 0, racine));
    ASSERT_EQ(m_arbre->Selected().KnownValuesCount(), 1);
    EXPECT_EQ(combo.GetValeur(), Chaine("Axe3"));
    EXPECT_EQ(items(combo), (std::vector<std::string>{
                                "Saisir la valeur commune pour l'ensemble des combinaisons",
                                std::string("Saisir les valeurs communes pour l'ensemble des ") + niveaux[2].GetString(),
                                "Saisir les valeurs pour les articles finaux"}));
    EXPECT_FALSE(page.IsMatrice()) << "item 2 below the root: a line per variant";
    // A node of the second level shows a line per variant: no combo.
    const QModelIndex premier = m_arbre->model()->index(0, 0, racine);
    m_arbre->expand(premier);
    ASSERT_GT(m_arbre->model()->rowCount(premier), 0);
    m_arbre->setCurrentIndex(m_arbre->model()->index(0, 0, premier));
    EXPECT_EQ(combo.count(), 0);
    EXPECT_FALSE(combo.isVisibleTo(&page));
    EXPECT_FALSE(page.IsMatrice());
  }

  auto* s = static_cast<uint8_t*>(m_dossier.Societe().GetBuffer());
  RecordPut<int16_t>(s, CSociete::kNbGammes, 2);
  Arbre();
  {
    CArtMasterQteInitiale page(m_arbre.get());
    page.resize(600, 400);
    page.show();
    CComboAxeArbre& combo = *page.GetNiveau();
    EXPECT_EQ(combo.GetValeur(), Chaine("Axe2"));
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(items(combo)[2], "Saisir les valeurs pour les articles finaux");
    EXPECT_EQ(items(combo)[1], std::string("Saisir les valeurs communes pour l'ensemble des ") +
                                   m_arbre->GetShownAxisHeaders()[1].GetString());
    EXPECT_FALSE(page.IsMatrice()) << "item 2 of two levels: a line per variant";
    EXPECT_EQ(page.GetGrille()->GetNbCols(), 2);
    EXPECT_FALSE(page.GetSelection()->isVisibleTo(&page)) << "the list shows every value";
    // The user's choice of item 0, and the value "Sélection :" shows.
    page.GetSelection()->setCurrentIndex(1);
    combo.setCurrentIndex(0);
    emit combo.activated(0);
    ASSERT_TRUE(page.IsMatrice());
    EXPECT_TRUE(page.GetSelection()->isVisibleTo(&page));
    ASSERT_EQ(page.GetGrille()->GetNbCols(), 1);
    EXPECT_EQ(page.GetGrille()->GetColTitle(0), FromQString(page.GetSelection()->currentText()));
  }
  CArtMasterQteInitiale page(m_arbre.get());
  page.resize(600, 400);
  page.show();
  EXPECT_EQ(page.GetNiveau()->currentIndex(), 0) << "the choice comes back from \"Axe2\"";
  EXPECT_EQ(page.GetGrille()->GetNbCols(), 1);
}

}  // namespace

}  // namespace art_master_tree_test
