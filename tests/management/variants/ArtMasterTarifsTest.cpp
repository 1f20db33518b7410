// The grid pages of the generic article window offscreen: which price of a
// tariff may be typed, the prices of the variants of a node recomputed
// when a value reaches them, the landed-cost command kept or given up, the
// complement page that changes no price, and a main supplier typed for
// the variants stored at the save.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QTabBar>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/CArtFourn.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "dict/ArtFourn.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/Fourn.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Societe.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/vashti/EDataExplorerCursorCache.h"
#include "framework/wistral/EWistral.h"
#include "management/referenceviews/CFraisApproche.h"
#include "management/variants/CArtMasterGammeDataTreeCtrl.h"
#include "management/variants/CArtMasterGestionGrille.h"
#include "management/variants/CArtMasterView.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/Engine.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/management/variants/GenericArticles.h"
#include "tests/ui/VariantRecords.h"
#include "ui/layout/GGridWnd.h"
#include "management/variants/CArtMasterPageDepots.h"
#include "management/referenceviews/ParamsBoutique.h"
#include "framework/qt/QtText.h"
#include "business/company/CSociete.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EVarPerso.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/controls/CComboSaisie.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/EPropertySheet.h"

namespace art_master_tarifs_test {

namespace {

namespace A = dict::Article;

std::unique_ptr<GDataTable> TableTarifs(uint32_t id) {
  if (id == dict::ArtMaster::kTableId) return std::make_unique<CArtMaster>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

EDataExplorerTag Noeud(std::initializer_list<const char*> valeurs) {
  EDataExplorerTag tag;
  int level = 0;
  for (const char* v : valeurs) tag.Add(level++, EDataExplorerValue(v, ""));
  return tag;
}

// A variant priced at `achat` with the coefficient `coeff` on every tariff
// (stored, its prices follow).
std::function<void(uint8_t*)> Prix(double achat, double coeff) {
  return [=](uint8_t* a) {
    RecordPut<double>(a, A::PxAchat.offset, achat);
    RecordPut<double>(a, A::PxRevient.offset, achat);
    for (int i = 0; i < 5; ++i) RecordPut<double>(a, A::Coeff0.offset + 8 * i, coeff);
  };
}

class ArtMasterTarifs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(mkdtemp(m_racine.data()));
    m_reglages = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_racine + "/settings").c_str());
    EWistral::SetCurrentUser("ADMIN", {}, true);
    for (const auto& [table, code, libelle] :
         {std::tuple{dict::Gamme1::kTableId, "R", "Rouge"}, std::tuple{dict::Gamme1::kTableId, "B", "Bleu"},
          std::tuple{dict::Gamme2::kTableId, "M", "Moyen"}, std::tuple{dict::Gamme2::kTableId, "L", "Large"}})
      ASSERT_GE(variant_records::AddValue(static_cast<int>(table), code, libelle), 0);
    m_zone.resize(1000, 700);
    m_zone.show();
  }
  void TearDown() override {
    m_modele.CloseAllDocuments(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EWistral::ResetCurrentUser();
    m_reglages.reset();
    std::filesystem::remove_all(m_racine);
  }
  uint8_t* Societe() { return static_cast<uint8_t*>(m_dossier.Societe().GetBuffer()); }
  // "TEE" with its variants red M and L and blue M, priced at 10 with a
  // coefficient of 2; `famille` its family code.
  long GeneriquePrixe(const char* famille = "") {
    const long position = ::Generique(Societe(), "", false);
    for (const auto& [c, t] : {std::pair{"R", "M"}, std::pair{"R", "L"}, std::pair{"B", "M"}})
      AjouterVariante(c, t, CArticle::statutActif, Prix(10, 2));
    if (*famille) {
      CArtMaster generiques;
      generiques.RePos(position);
      RecordPutText(static_cast<uint8_t*>(generiques.GetBuffer()), dict::ArtMaster::CodeFam.offset,
                    dict::ArtMaster::CodeFam.width, famille);
      EXPECT_GE(generiques.Update(position), 0);
    }
    return position;
  }
  static void AjouterFamille(const char* code, bool ttcTarif1) {
    CFamille familles;
    familles.InitBuffer();
    auto* f = static_cast<uint8_t*>(familles.GetBuffer());
    RecordPutText(f, CFamille::kCode, CFamille::kCodeSize, code);
    f[CFamille::kArrondi] = ttcTarif1 ? 1 : 0;
    ASSERT_GE(familles.Insert(), 0);
  }
  CArtMasterView* Ouvrir(long position) {
    CFichiersDoc* document = m_modele.OpenFiche(dict::ArtMaster::kTableId, [] {
      auto* vue = new CArtMasterView;
      vue->SetDialogue([](MarquesArtMaster&) { return true; });
      return vue;
    }, position);
    return document ? document->FindView<CArtMasterView>() : nullptr;
  }
  // The page shown, the tree on `noeud`.
  static void Montrer(CArtMasterView& vue, QWidget* page, const EDataExplorerTag& noeud) {
    vue.GetSheet()->setCurrentWidget(page);
    vue.GetArbre()->Select(noeud);
    static_cast<CArtMasterGestionGrille*>(page)->Rafraichir();
  }
  // A double field of the cached row of the variant (c, t).
  static double Valeur(CArtMasterView& vue, const char* c, const char* t, const DFieldLayout& champ, int i = 0) {
    const std::string code = CodeVariante(c, t);
    for (const auto& row : vue.GetArbre()->GetCursorCache()->Rows())
      if (code == reinterpret_cast<const char*>(row.record.data() + A::CodeArt.offset))
        return RecordGet<double>(row.record.data(), champ.offset + 8 * i);
    ADD_FAILURE() << "no row " << code;
    return -1;
  }
  static std::vector<uint8_t> Ligne(CArtMasterView& vue, const char* c, const char* t) {
    const std::string code = CodeVariante(c, t);
    for (const auto& row : vue.GetArbre()->GetCursorCache()->Rows())
      if (code == reinterpret_cast<const char*>(row.record.data() + A::CodeArt.offset)) return row.record;
    return {};
  }

  DocumentsDossier m_dossier;
  std::string m_racine = (std::filesystem::temp_directory_path() / "art-master-tarifs-XXXXXX").string();
  std::unique_ptr<ScopedEnv> m_reglages;
  bool m_qt = (EnsureQt(), true);
  QMdiArea m_zone;
  CFichiersDocTemplate m_modele{CFichiersDocTemplate::IDR_FICHES, &m_zone, &TableTarifs, [] { return new CBrowseViewTralon; }};
};

// Tariff 1 entered with tax (by the family, or without one by the company)
// makes its price with tax the one typed and the other read-only, in the
// list's columns and in the matrix's cells alike; tariff 2 of the same
// family stays entered without tax.
TEST_F(ArtMasterTarifs, ThePriceTypedFollowsHowTheTariffIsEntered) {
  struct Cas {
    const char* nom;
    const char* famille;  // "" none
    bool familleTTC, societeTTC, attenduTTC;
  };
  const Cas cas[] = {
      {"family TTC, company HT", "FT", true, false, true},
      {"family HT, company TTC", "FH", false, true, false},
      {"no family, company TTC", "", false, true, true},
      {"no family, company HT", "", false, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    if (*c.famille) AjouterFamille(c.famille, c.familleTTC);
    Societe()[dict::Societe::InclusTaxeSaisiPx.offset] = c.societeTTC ? 1 : 0;
    CArtMasterView* vue = Ouvrir(GeneriquePrixe(c.famille));
    ASSERT_NE(vue, nullptr);
    CArtMasterTarifs* page = vue->GetTarifsPage();
    Montrer(*vue, page, Noeud({"R"}));
    ASSERT_FALSE(page->IsMatrice());
    GGridGammeMsg* handler = page->GetHandler();
    uint32_t ht = 0, ttc = 0, frais = 0, revient = 0;
    for (uint32_t col = 1; !page->VariableColonne(col).IsEmpty(); ++col) {
      if (page->VariableColonne(col) == "PxVenteHT0") ht = col;
      if (page->VariableColonne(col) == "PxVenteTTC0") ttc = col;
      if (page->VariableColonne(col) == "FraisApproche") frais = col;
      if (page->VariableColonne(col) == "PxRevient") revient = col;
    }
    ASSERT_TRUE(ht && ttc && frais && revient);
    EXPECT_EQ(handler->IsEditCol(ttc), c.attenduTTC ? 1 : 0);
    EXPECT_EQ(handler->IsEditCol(ht), c.attenduTTC ? 0 : 1);
    EXPECT_EQ(handler->IsEditCol(frais), 0) << "the landed costs come from their command";
    EXPECT_EQ(handler->IsEditCol(revient), 0) << "the cost price from the landed costs";
    EXPECT_TRUE(page->PrixModifiable("PxVenteHT1") || c.attenduTTC != (c.famille[0] != 0))
        << "tariff 2 of a family is its own";
    page->GetOnglets()->setCurrentIndex(1);
    EXPECT_EQ(page->VariableColonne(ttc), "PxVenteTTC1");
    m_modele.CloseAllDocuments(true);
    CArtMaster generiques;
    for (long p = generiques.GetFirst(0); p >= 0; p = generiques.GetFirst(0)) generiques.DeleteOne(p);
    CArticle articles;
    for (long p = articles.GetFirst(0); p >= 0; p = articles.GetFirst(0)) articles.DeleteOne(p);
  }
}

// A coefficient reaching the variants of node "R" (as a cell of the matrix
// hands it on) gives both red variants their new prices and leaves the blue
// one alone; a field no price rule names recomputes nothing, and neither
// does the complement page for a field of its own.
TEST_F(ArtMasterTarifs, AValueOnANodeRepricesEachVariantUnderItAndNoOther) {
  CArtMasterView* vue = Ouvrir(GeneriquePrixe());
  ASSERT_NE(vue, nullptr);
  EDataExplorerCursorCache& cache = *vue->GetArbre()->GetCursorCache();
  vue->GetSheet()->setCurrentWidget(vue->GetTarifsPage());
  ASSERT_EQ(cache.Update(Noeud({"R"}), "Coeff0", "3"), EDataExplorerCursor::statusOK);
  for (const char* t : {"M", "L"}) {
    EXPECT_DOUBLE_EQ(Valeur(*vue, "R", t, A::Coeff0), 3);
    EXPECT_DOUBLE_EQ(Valeur(*vue, "R", t, A::PxVenteHT0), 30);
    EXPECT_DOUBLE_EQ(Valeur(*vue, "R", t, A::PxVenteTTC0), 30) << "no VAT in the test dossier";
    EXPECT_DOUBLE_EQ(Valeur(*vue, "R", t, A::PxVenteHT0, 1), 20) << "tariff 2 untouched";
  }
  EXPECT_DOUBLE_EQ(Valeur(*vue, "B", "M", A::Coeff0), 2);
  EXPECT_DOUBLE_EQ(Valeur(*vue, "B", "M", A::PxVenteHT0), 20);

  // The purchase price: the cost price and all five tariffs follow.
  ASSERT_EQ(cache.Update(Noeud({"B"}), "PxAchat", "20"), EDataExplorerCursor::statusOK);
  EXPECT_DOUBLE_EQ(Valeur(*vue, "B", "M", A::PxRevient), 20);
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(Valeur(*vue, "B", "M", A::PxVenteHT0, i), 40);
  EXPECT_DOUBLE_EQ(Valeur(*vue, "R", "M", A::PxRevient), 10);

  // Unrelated fields, on the tariffs page and on the complement page.
  ASSERT_EQ(cache.Update(Noeud({"R"}), "Coeff1", "5"), EDataExplorerCursor::statusOK);
  const std::vector<uint8_t> avant = Ligne(*vue, "R", "M");
  vue->GetSheet()->setCurrentWidget(vue->GetComplementsPage());
  ASSERT_EQ(cache.Update(Noeud({"R"}), "Coeff0", "7"), EDataExplorerCursor::statusOK);
  ASSERT_EQ(cache.Update(Noeud({"R"}), "PoidsNet", "1.5"), EDataExplorerCursor::statusOK);
  EXPECT_DOUBLE_EQ(Valeur(*vue, "R", "M", A::PxVenteHT0), 30) << "the complement page prices nothing";
  vue->GetSheet()->setCurrentWidget(vue->GetTarifsPage());
  ASSERT_EQ(cache.Update(Noeud({"R"}), "Volume", "2"), EDataExplorerCursor::statusOK);
  EXPECT_DOUBLE_EQ(Valeur(*vue, "R", "M", A::PxVenteHT0), 30);
  EXPECT_DOUBLE_EQ(Valeur(*vue, "R", "M", A::PxVenteHT0, 1), RecordGet<double>(avant.data(), A::PxVenteHT0.offset + 8));
}

// A price typed on a line of the list is recomputed on that line at once
// and reaches the cache once: the notifier does not recompute it again.
TEST_F(ArtMasterTarifs, APriceTypedOnALineIsRecomputedThere) {
  CArtMasterView* vue = Ouvrir(GeneriquePrixe());
  ASSERT_NE(vue, nullptr);
  CArtMasterTarifs* page = vue->GetTarifsPage();
  Montrer(*vue, page, Noeud({"R", "M"}));
  ASSERT_FALSE(page->IsMatrice());
  EGrid* grille = page->GetGrille();
  ASSERT_EQ(grille->GetNbRows(), 1);
  ASSERT_TRUE(grille->SetFocus(0));
  uint32_t coeff = 0;
  for (uint32_t col = 1; !page->VariableColonne(col).IsEmpty(); ++col)
    if (page->VariableColonne(col) == "Coeff0") coeff = col;
  ASSERT_NE(coeff, 0u);
  RecordPut<double>(static_cast<uint8_t*>(grille->GetBuffer()), A::Coeff0.offset, 4.0);
  page->GetHandler()->OnModifyControl(coeff, 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<uint8_t*>(grille->GetBuffer()), A::PxVenteHT0.offset), 40);
  EXPECT_DOUBLE_EQ(Valeur(*vue, "R", "M", A::PxVenteHT0), 40);
  EXPECT_DOUBLE_EQ(Valeur(*vue, "R", "L", A::PxVenteHT0), 20);
  EXPECT_TRUE(vue->IsModified());
}

// The landed-cost command: cancelled, the row keeps its formula, prices and
// landed costs; confirmed, the new formula gives the cost price and the
// tariffs' coefficients, stored in the cache. On a crossing of the matrix
// the formula is asked once for all its variants, and a cancel there
// changes none.
TEST_F(ArtMasterTarifs, TheLandedCostCommandAsksOnceAndACancelChangesNothing) {
  CArtMasterView* vue = Ouvrir(GeneriquePrixe());
  ASSERT_NE(vue, nullptr);
  CArtMasterTarifs* page = vue->GetTarifsPage();
  int demandes = 0;
  bool accepter = false;
  page->SetDialogueFrais([&](ErFieldComposite& champs) {
    ++demandes;
    // What the user types: purchase price + 5.
    CFraisApproche formule(&champs);
    *formule.Operateur(0) = CFraisApproche::opAddition;
    formule.SetOperande(0, 5.0);
    return accepter;
  });
  Montrer(*vue, page, Noeud({"R", "M"}));
  ASSERT_TRUE(page->GetGrille()->SetFocus(0));
  const std::vector<uint8_t> avant = Ligne(*vue, "R", "M");
  page->OnFraisApproche();
  EXPECT_EQ(demandes, 1);
  EXPECT_EQ(Ligne(*vue, "R", "M"), avant) << "cancelled: the cached row as it was";
  EXPECT_EQ(std::memcmp(page->GetGrille()->GetBuffer(), avant.data(), avant.size()), 0) << "and the line shown";
  EXPECT_TRUE(page->IsDemande());

  accepter = true;
  page->OnFraisApproche();
  EXPECT_EQ(demandes, 2);
  EXPECT_DOUBLE_EQ(Valeur(*vue, "R", "M", A::Operande0), 5);
  EXPECT_DOUBLE_EQ(Valeur(*vue, "R", "M", A::PxRevient), 15);
  EXPECT_DOUBLE_EQ(Valeur(*vue, "R", "M", A::FraisApproche), 5);
  EXPECT_DOUBLE_EQ(Valeur(*vue, "R", "L", A::PxRevient), 10);

  // The root in the matrix, one level laid out: the cell of "R" is the
  // crossing of both red variants.
  Montrer(*vue, page, EDataExplorerTag());
  page->GetNiveau()->setCurrentIndex(1);
  emit page->GetNiveau()->activated(1);
  page->GetSelection()->setCurrentIndex(1);  // the landed costs
  ASSERT_TRUE(page->IsMatrice());
  ASSERT_EQ(page->VariableSelection(), "FraisApproche");
  EXPECT_EQ(page->GetHandler()->IsEditCol(1), 0) << "not typed in the matrix either";
  GGridWnd* fenetre = page->GetFenetreGrille();
  int rouge = -1;
  for (int r = 0; r < page->GetGrille()->GetNbRows(); ++r)
    if (page->GetHandler()->GetTitleLine(page->GetGrille()->GetLine(r)).Find("R") >= 0) rouge = r;
  ASSERT_GE(rouge, 0);
  page->SetPointMenu(fenetre->viewport()->mapTo(fenetre, fenetre->visualRect(fenetre->model()->index(rouge, 0)).center()));
  const std::vector<uint8_t> rm = Ligne(*vue, "R", "M"), rl = Ligne(*vue, "R", "L"), bm = Ligne(*vue, "B", "M");
  accepter = false;
  demandes = 0;
  page->OnFraisApproche();
  EXPECT_EQ(demandes, 1);
  EXPECT_EQ(Ligne(*vue, "R", "M"), rm) << "cancelled on a crossing: no variant changed";
  EXPECT_EQ(Ligne(*vue, "R", "L"), rl);
  accepter = true;
  page->OnFraisApproche();
  EXPECT_EQ(demandes, 2) << "asked once for the crossing";
  for (const char* t : {"M", "L"}) {
    EXPECT_DOUBLE_EQ(Valeur(*vue, "R", t, A::Operande0), 5);
    EXPECT_DOUBLE_EQ(Valeur(*vue, "R", t, A::PxRevient), 15);
    EXPECT_DOUBLE_EQ(Valeur(*vue, "R", t, A::PxVenteHT0), 20) << "the prices kept";
    EXPECT_NEAR(Valeur(*vue, "R", t, A::Coeff0), 20.0 / 15, 1e-9) << "the coefficients follow the cost";
  }
  EXPECT_EQ(Ligne(*vue, "B", "M"), bm);
}

// A main supplier code reaching the variants on the complement page names
// it as their supplier, and the save stores it: each variant's main
// supplier record and its supplier code.
TEST_F(ArtMasterTarifs, AMainSupplierTypedOnTheComplementPageIsStoredAtTheSave) {
  {
    CFourn fournisseurs;
    fournisseurs.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(fournisseurs.GetBuffer()), dict::Fourn::Code.offset, dict::Fourn::Code.width, "F1");
    RecordPut<int16_t>(static_cast<uint8_t*>(fournisseurs.GetBuffer()), dict::Fourn::DelaiLivraison.offset, 12);
    ASSERT_GE(fournisseurs.Insert(), 0);
  }
  CArtMasterView* vue = Ouvrir(GeneriquePrixe());
  ASSERT_NE(vue, nullptr);
  CArtMasterComplements* page = vue->GetComplementsPage();
  Montrer(*vue, page, Noeud({"R"}));
  // The supplier's cell edits its code in a combo over the suppliers; the
  // others in the grid's own editor.
  {
    EGridMsg* handler = page->GetHandler();
    uint32_t fournisseur = 0, reference = 0;
    std::vector<std::string> variables;
    for (uint32_t col = 1; !page->VariableColonne(col).IsEmpty(); ++col) {
      variables.push_back(page->VariableColonne(col).GetString());
      if (page->VariableColonne(col) == "ArtFournCodeFourn") fournisseur = col;
      if (page->VariableColonne(col) == "ArtFournReferenceArt") reference = col;
    }
    ASSERT_TRUE(fournisseur && reference);
    // One depot: the article's own stock levels, not the depot's multiple.
    EXPECT_EQ(std::vector<std::string>(variables.begin(), variables.begin() + 4),
              (std::vector<std::string>{"TVAAchat", "StockMini", "SeuilReappro", "ArtFournCodeFourn"}));
    EXPECT_EQ(std::count(variables.begin(), variables.end(), "MultipleDepot"), 0);
    std::unique_ptr<EControl> combo(handler->GetControl(fournisseur, page));
    EXPECT_NE(dynamic_cast<CComboSaisie*>(combo.get()), nullptr);
    std::unique_ptr<EControl> autre(handler->GetControl(reference, page));
    EXPECT_EQ(dynamic_cast<CComboSaisie*>(autre.get()), nullptr);
  }
  EDataExplorerCursorCache& cache = *vue->GetArbre()->GetCursorCache();
  ASSERT_EQ(cache.Update(Noeud({"R"}), "MultipleReappro", "6"), EDataExplorerCursor::statusOK);
  ASSERT_EQ(cache.Update(Noeud({"R"}), "ArtFournCodeFourn", "F1"), EDataExplorerCursor::statusOK);
  for (const char* t : {"M", "L"})
    EXPECT_STREQ(reinterpret_cast<const char*>(Ligne(*vue, "R", t).data() + A::CodeFourn.offset), "F1");
  EXPECT_STREQ(reinterpret_cast<const char*>(Ligne(*vue, "B", "M").data() + A::CodeFourn.offset), "");
  vue->SetModified(true);
  ASSERT_TRUE(vue->Save());
  for (const auto& [c, t, attendu] : {std::tuple{"R", "M", "F1"}, std::tuple{"R", "L", "F1"}, std::tuple{"B", "M", ""}}) {
    SCOPED_TRACE(std::string(c) + t);
    CArticle articles;
    std::vector<char> cle(CArticle::kCodeArtSize, 0);
    std::strncpy(cle.data(), CodeVariante(c, t).c_str(), cle.size() - 1);
    ASSERT_GE(articles.GetEqual(0, cle.data(), CArticle::kCodeArtSize), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<uint8_t*>(articles.GetBuffer()) + A::CodeFourn.offset), attendu);
    CArtFourn fournisseurs;
    bool principal = false;
    std::vector<uint8_t> paire;
    for (long p = fournisseurs.GetFirst(0); p >= 0; p = fournisseurs.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(fournisseurs.GetBuffer());
      if (CodeVariante(c, t) != reinterpret_cast<const char*>(r + dict::ArtFourn::CodeArticle.offset)) continue;
      principal = r[dict::ArtFourn::Principal.offset] != 0 &&
                  std::string(reinterpret_cast<const char*>(r + dict::ArtFourn::CodeFournisseur.offset)) == "F1";
      paire.assign(r, r + fournisseurs.GetSizeBuffer());
    }
    EXPECT_EQ(principal, *attendu != 0);
    if (!principal) continue;
    // The pair starts from the variant's purchase price and multiple and
    // the supplier's delay.
    EXPECT_DOUBLE_EQ(RecordGet<double>(paire.data(), dict::ArtFourn::PrixAchat.offset), 10);
    EXPECT_EQ(RecordGet<int16_t>(paire.data(), dict::ArtFourn::DelaiFournisseur.offset), 12);
    EXPECT_EQ(RecordGet<float>(paire.data(), dict::ArtFourn::MultipleReappro.offset), 6.0f);
  }
}

// With two depots the complement page leaves the stock levels to the reorder
// page and offers the depot's multiple after the supplier's price.
TEST_F(ArtMasterTarifs, TheComplementColumnsFollowTheDepots) {
  ASSERT_GE(m_dossier.AddDepot("2", "Entrepôt"), 0);
  CArtMasterView* vue = Ouvrir(GeneriquePrixe());
  ASSERT_NE(vue, nullptr);
  CArtMasterComplements* page = vue->GetComplementsPage();
  Montrer(*vue, page, Noeud({"R"}));
  std::vector<std::string> variables;
  for (uint32_t col = 1; !page->VariableColonne(col).IsEmpty(); ++col) variables.push_back(page->VariableColonne(col).GetString());
  ASSERT_GE(variables.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(variables.begin(), variables.begin() + 6),
            (std::vector<std::string>{"TVAAchat", "ArtFournCodeFourn", "ArtFournReferenceArt", "ArtFournPrixAchat",
                                      "MultipleDepot", "ArtFournMultiReappro"}));
  EXPECT_EQ(std::count(variables.begin(), variables.end(), "StockMini"), 0);
}

// A VAT code cell of "Tarifs" edits the code in a combo of the company's
// rates: the cell's code shown, a rate picked giving its code.
TEST_F(ArtMasterTarifs, AVatCodeIsPickedAmongTheCompanysRates) {
  CArtMasterView* vue = Ouvrir(GeneriquePrixe());
  ASSERT_NE(vue, nullptr);
  CArtMasterTarifs* page = vue->GetTarifsPage();
  Montrer(*vue, page, Noeud({"R"}));
  ASSERT_FALSE(page->IsMatrice());
  uint32_t tva = 0, achat = 0;
  for (uint32_t col = 1; !page->VariableColonne(col).IsEmpty(); ++col) {
    if (page->VariableColonne(col) == "CodeTVA0") tva = col;
    if (page->VariableColonne(col) == "PxAchat") achat = col;
  }
  ASSERT_TRUE(tva && achat);
  EGrid* grille = page->GetGrille();
  ASSERT_TRUE(grille->SetFocus(0));
  std::unique_ptr<EControl> autre(page->GetHandler()->GetControl(achat, page));
  EXPECT_EQ(dynamic_cast<CComboCodeTVA*>(autre.get()), nullptr);
  std::unique_ptr<EControl> controle(page->GetHandler()->GetControl(tva, page));
  auto* combo = dynamic_cast<CComboCodeTVA*>(controle.get());
  ASSERT_NE(combo, nullptr);
  ASSERT_GE(combo->count(), 2) << "exempt and the company's rates";
  const EFieldDesc* champ = grille->GetColField(tva);
  ASSERT_NE(champ, nullptr);
  std::vector<uint8_t> ligne(static_cast<const uint8_t*>(grille->GetBuffer()),
                             static_cast<const uint8_t*>(grille->GetBuffer()) + grille->GetSizeBuffer());
  ligne[static_cast<size_t>(champ->offset)] = 0;
  EControl::SetOrigin(combo, ligne.data());
  EXPECT_EQ(combo->currentData().toInt(), 0);
  const int dernier = combo->count() - 1;
  const int code = combo->itemData(dernier).toInt();
  ASSERT_NE(code, 0);
  combo->setCurrentIndex(dernier);
  emit combo->activated(dernier);
  EXPECT_EQ(ligne[static_cast<size_t>(champ->offset)], code);
}

}  // namespace

}  // namespace art_master_tarifs_test

namespace art_master_tarifs_test {

namespace {

// The columns of a page in the list form, from 1: their variables.
std::vector<std::string> VariablesListe(CArtMasterGestionGrille& page) {
  std::vector<std::string> variables;
  for (uint32_t col = 1; !page.VariableColonne(col).IsEmpty(); ++col) variables.push_back(page.VariableColonne(col).GetString());
  return variables;
}

uint32_t ColonneDe(CArtMasterGestionGrille& page, const char* variable) {
  for (uint32_t col = 1; !page.VariableColonne(col).IsEmpty(); ++col)
    if (page.VariableColonne(col) == variable) return col;
  return 0;
}

}  // namespace

// The parafiscal tax code of "Tarifs" comes after the cost price and is
// picked among the company's parafiscal rates; a code typed on a line, or
// for a crossing of the matrix, recomputes the prices with tax of every
// tariff of the variants it reaches when the variant's tax is computed,
// and changes no price when it is not.
TEST_F(ArtMasterTarifs, AParafiscalTaxCodeRecomputesThePricesWithTax) {
  RecordPut<double>(Societe(), CSociete::kTableTPF + 1 * CSociete::kTailleTaux + CSociete::kTaux, 10.0);
  ASSERT_GE(m_dossier.Societe().Update(m_dossier.Societe().GetCurrent()), 0);
  const long position = ::Generique(Societe(), "", false);
  for (const auto& [c, t, calcul] : {std::tuple{"R", "M", 1}, std::tuple{"R", "L", 1}, std::tuple{"B", "M", 0}})
    AjouterVariante(c, t, CArticle::statutActif, [calcul = calcul](uint8_t* a) {
      Prix(10, 2)(a);
      a[A::CalculTPF.offset] = static_cast<uint8_t>(calcul);
    });
  CArtMasterView* vue = Ouvrir(position);
  ASSERT_NE(vue, nullptr);
  CArtMasterTarifs* page = vue->GetTarifsPage();
  Montrer(*vue, page, Noeud({"R", "M"}));
  ASSERT_FALSE(page->IsMatrice());
  const std::vector<std::string> variables = VariablesListe(*page);
  ASSERT_GE(variables.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(variables.begin(), variables.begin() + 4),
            (std::vector<std::string>{"PxAchat", "FraisApproche", "PxRevient", "CodeTPF"}));
  const uint32_t tpf = ColonneDe(*page, "CodeTPF");
  EGrid* grille = page->GetGrille();
  ASSERT_TRUE(grille->SetFocus(0));
  std::unique_ptr<EControl> controle(page->GetHandler()->GetControl(tpf, page));
  auto* combo = dynamic_cast<CComboCodeTVA*>(controle.get());
  ASSERT_NE(combo, nullptr);
  EXPECT_GE(combo->findData(1), 0) << "the company's parafiscal rate of code 1";
  controle.reset();

  // The rate of VAT of each tariff, as the company gives it.
  const auto ttcAttendu = [&](const std::vector<uint8_t>& ligne, int i, double tpfTaux) {
    const double ht = RecordGet<double>(ligne.data(), A::PxVenteHT0.offset + 8 * i);
    const double tva = CSociete::GetTaux(Societe(), 0, ligne[static_cast<size_t>(A::CodeTVA0.offset + i)]);
    return ht * (1 + tpfTaux / 100) * (1 + tva / 100);
  };
  auto* ligne = static_cast<uint8_t*>(grille->GetBuffer());
  ligne[A::CodeTPF.offset] = 1;
  page->GetHandler()->OnModifyControl(tpf, 0);
  const std::vector<uint8_t> rm = Ligne(*vue, "R", "M");
  EXPECT_EQ(rm[static_cast<size_t>(A::CodeTPF.offset)], 1);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(Valeur(*vue, "R", "M", A::PxVenteTTC0, i), ttcAttendu(rm, i, 10), 0.011) << i;
  const std::vector<uint8_t> rl = Ligne(*vue, "R", "L");
  EXPECT_NEAR(Valeur(*vue, "R", "L", A::PxVenteTTC0), ttcAttendu(rl, 0, 0), 0.011) << "the other variant untouched";

  // The matrix: the root's common value reaches every variant; the one
  // without computed tax keeps its prices.
  const std::vector<uint8_t> bm = Ligne(*vue, "B", "M");
  Montrer(*vue, page, EDataExplorerTag());
  page->GetNiveau()->setCurrentIndex(1);
  emit page->GetNiveau()->activated(1);
  ASSERT_TRUE(page->IsMatrice());
  ASSERT_EQ(vue->GetArbre()->GetCursorCache()->Update(EDataExplorerTag(), "CodeTPF", "1"), EDataExplorerCursor::statusOK);
  EXPECT_NEAR(Valeur(*vue, "R", "L", A::PxVenteTTC0, 2), ttcAttendu(Ligne(*vue, "R", "L"), 2, 10), 0.011);
  const std::vector<uint8_t> bmApres = Ligne(*vue, "B", "M");
  EXPECT_EQ(bmApres[static_cast<size_t>(A::CodeTPF.offset)], 1);
  for (int i = 0; i < 5; ++i)
    EXPECT_DOUBLE_EQ(RecordGet<double>(bmApres.data(), A::PxVenteTTC0.offset + 8 * i),
                     RecordGet<double>(bm.data(), A::PxVenteTTC0.offset + 8 * i));
}

// "Complément" ends with the bar code, the customs nomenclature and the
// dossier's custom fields of the articles; the nomenclature is typed in a
// combo over its table; a bar code, a variant's own, is never typed for a
// crossing of several variants.
TEST_F(ArtMasterTarifs, TheComplementPageShowsTheBarCodeNomenclatureAndCustomFields) {
  // A custom field of the articles, as a dossier adds one.
  EDataTable articles(CArticle::kTableId, nullptr);
  DRubricTable* rubrique = articles.GetRubric();
  ASSERT_NE(rubrique, nullptr);
  auto champ = std::make_unique<DVariable>(990031, EVarPerso::NameOf(990031));
  champ->SetHeader("Saison");
  champ->SetFlags(1u << DDicoBase::flagCustomField);
  champ->SetType(EVarPerso::kTexte);
  champ->SetOffset(3410);
  champ->SetSize(20);
  DDicoBase* ajoute = rubrique->AddChild(std::move(champ));
  struct Retrait {
    DRubricTable* rubrique;
    DDicoBase* champ;
    ~Retrait() { rubrique->DeleteChild(champ); }
  } retrait{rubrique, ajoute};

  CArtMasterView* vue = Ouvrir(GeneriquePrixe());
  ASSERT_NE(vue, nullptr);
  CArtMasterComplements* page = vue->GetComplementsPage();
  Montrer(*vue, page, Noeud({"R"}));
  ASSERT_FALSE(page->IsMatrice());
  const std::vector<std::string> variables = VariablesListe(*page);
  ASSERT_GE(variables.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(variables.end() - 3, variables.end()),
            (std::vector<std::string>{"CodeSecondaire", "CodeOption2", EVarPerso::NameOf(990031).GetString()}));
  const uint32_t nc8 = ColonneDe(*page, "CodeOption2"), barre = ColonneDe(*page, "CodeSecondaire");
  ASSERT_TRUE(page->GetGrille()->SetFocus(0));
  std::unique_ptr<EControl> combo(page->GetHandler()->GetControl(nc8, page));
  EXPECT_NE(dynamic_cast<CComboSaisie*>(combo.get()), nullptr);
  std::unique_ptr<EControl> edit(page->GetHandler()->GetControl(barre, page));
  EXPECT_EQ(dynamic_cast<CComboSaisie*>(edit.get()), nullptr);
  EXPECT_NE(page->GetHandler()->IsEditCol(barre), 0) << "typed on a variant's line";

  // Values reaching a crossing: the nomenclature and the custom field go
  // to every variant of it.
  EDataExplorerCursorCache& cache = *vue->GetArbre()->GetCursorCache();
  ASSERT_EQ(cache.Update(Noeud({"R"}), "CodeOption2", "61091000"), EDataExplorerCursor::statusOK);
  ASSERT_EQ(cache.Update(Noeud({"R"}), EVarPerso::NameOf(990031), "ETE"), EDataExplorerCursor::statusOK);
  for (const char* t : {"M", "L"}) {
    const std::vector<uint8_t> l = Ligne(*vue, "R", t);
    EXPECT_STREQ(reinterpret_cast<const char*>(l.data() + A::CodeOption2.offset), "61091000") << t;
    EXPECT_STREQ(reinterpret_cast<const char*>(l.data() + 3410), "ETE") << t;
  }
  EXPECT_STREQ(reinterpret_cast<const char*>(Ligne(*vue, "B", "M").data() + A::CodeOption2.offset), "");

  // The root in the matrix: the bar code chosen cannot be typed there, the
  // nomenclature can.
  Montrer(*vue, page, EDataExplorerTag());
  page->GetNiveau()->setCurrentIndex(1);
  emit page->GetNiveau()->activated(1);
  ASSERT_TRUE(page->IsMatrice());
  for (const auto& [entete, modifiable] : {std::pair{"Code barre", false}, std::pair{"Nomenclature NC8", true}}) {
    SCOPED_TRACE(entete);
    const int i = page->GetSelection()->findText(QString::fromUtf8(entete));
    ASSERT_GE(i, 0);
    page->GetSelection()->setCurrentIndex(i);
    EXPECT_EQ(page->GetHandler()->IsEditCol(1) != 0, modifiable);
  }
}

// "Web::Infos" shows the web shop's settings of each variant, headed as
// the dictionary heads them; the label shown when the article is
// unavailable is picked among four, the web shop's own names in place of
// the defaults it gives, and the index chosen is kept.
TEST_F(ArtMasterTarifs, TheWebInfosPageOffersTheAvailabilitySettings) {
  const long position = GeneriquePrixe();
  {
    CArtMaster generiques;
    generiques.RePos(position);
    static_cast<uint8_t*>(generiques.GetBuffer())[dict::ArtMaster::Web.offset] = 1;
    ASSERT_GE(generiques.Update(position), 0);
  }
  CArtMasterView* vue = Ouvrir(position);
  ASSERT_NE(vue, nullptr);
  CArtMasterWebInfos* page = vue->GetWebInfosPage();
  ASSERT_NE(page, nullptr);
  Montrer(*vue, page, Noeud({"R"}));
  ASSERT_FALSE(page->IsMatrice());
  EXPECT_EQ(VariablesListe(*page),
            (std::vector<std::string>{"bWeb", "OptionGroupe2", "OptionGroupe3", "OptionGroupe4", "OptionGroupe5",
                                      "OptionGroupe6", "OptionGroupe8", "OptionGroupeValeur", "OptionGroupe7", "TexteWeb1",
                                      "TexteWeb2", "TexteWeb3"}));
  // The headers are the dictionary's, in the matrix's choice of a value.
  std::vector<std::string> entetes;
  for (int i = 0; i < page->GetSelection()->count(); ++i)
    entetes.push_back(FromQString(page->GetSelection()->itemText(i)).GetString());
  ASSERT_EQ(entetes.size(), 12u);
  EXPECT_EQ(entetes[7], "Délai de disponibilité (jours)");
  EXPECT_EQ(entetes[8], "Libellé si indisponible");
  EXPECT_EQ(entetes[9], "Titre de la page");

  const uint32_t cause = ColonneDe(*page, "OptionGroupe7");
  EGrid* grille = page->GetGrille();
  ASSERT_TRUE(grille->SetFocus(0));
  for (const bool boutique : {false, true}) {
    SCOPED_TRACE(boutique ? "the web shop names two causes" : "the defaults");
    if (boutique)
      SetLecteurLibellesBoutique([](int c) { return c == 1 ? Chaine("Épuisé") : c == 3 ? Chaine("Fin de série") : Chaine(); });
    std::unique_ptr<EControl> controle(page->GetHandler()->GetControl(cause, page));
    auto* combo = dynamic_cast<QComboBox*>(controle.get());
    ASSERT_NE(combo, nullptr);
    std::vector<std::string> libelles;
    for (int i = 0; i < combo->count(); ++i) {
      EXPECT_EQ(combo->itemData(i).toInt(), i);
      libelles.push_back(FromQString(combo->itemText(i)).GetString());
    }
    EXPECT_EQ(libelles, boutique ? (std::vector<std::string>{"Aucune, ne rien afficher", "Épuisé",
                                                             "Disponible chez le fournisseur", "Fin de série"})
                                 : (std::vector<std::string>{"Aucune, ne rien afficher", "En rupture",
                                                             "Disponible chez le fournisseur", "Article discontinué"}));
    // The index picked is what the variant keeps; a stored index outside
    // the four is shown as it is, not changed.
    std::vector<uint8_t> ligne(static_cast<const uint8_t*>(grille->GetBuffer()),
                               static_cast<const uint8_t*>(grille->GetBuffer()) + grille->GetSizeBuffer());
    ligne[static_cast<size_t>(A::OptionGroupe7.offset)] = 7;
    EControl::SetOrigin(combo, ligne.data());
    EXPECT_EQ(combo->currentData().toInt(), 7);
    EXPECT_EQ(ligne[static_cast<size_t>(A::OptionGroupe7.offset)], 7);
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    EXPECT_EQ(ligne[static_cast<size_t>(A::OptionGroupe7.offset)], 2);
  }
  SetLecteurLibellesBoutique(nullptr);

  // A delay typed for a crossing reaches its variants as a 16-bit count of
  // days.
  EDataExplorerCursorCache& cache = *vue->GetArbre()->GetCursorCache();
  ASSERT_EQ(cache.Update(Noeud({"R"}), "OptionGroupeValeur", "300"), EDataExplorerCursor::statusOK);
  for (const char* t : {"M", "L"}) EXPECT_EQ(RecordGet<uint16_t>(Ligne(*vue, "R", t).data(), A::OptionGroupeValeur.offset), 300);
  EXPECT_EQ(RecordGet<uint16_t>(Ligne(*vue, "B", "M").data(), A::OptionGroupeValeur.offset), 0);
}

}  // namespace art_master_tarifs_test
