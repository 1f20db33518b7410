// The article record view's state without its windows: the pages the
// record calls for, the new article prefilled from the list's search
// text, the family's settings applied on request, and the calculations of
// the prices pages on both price sets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/DEEE.h"
#include "dict/EcoMobilier.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDate.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CArticleFiche.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/management/recordviews/StatistiquesFixture.h"

namespace article_fiche_test {

namespace {

namespace A = dict::Article;
using F = CArticleFiche;
using T = CArtTarifsCalc;

class ArticleFiche : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    m_dossier.SetTauxTVA(1, 20);
    CArticle defaults;
    defaults.InitBuffer();
    std::memcpy(m_record.data(), defaults.GetBuffer(), m_record.size());
    m_fiche = std::make_unique<CArticleFiche>(m_record.data(), &m_stats);
    for (int i = 0; i < 5; ++i) {
      m_record[A::CodeTVA0.offset + i] = 1;
      m_record[A::Arrondi0.offset + i] = 0;
      RecordPut<int16_t>(m_record.data(), A::MethodeArrondi0.offset + 2 * i, 0);
      Put(A::Coeff0.offset + 8 * i, 0);
    }
    m_record[A::bCalculTTCAchatCoef.offset] = 0;
    RecordPutText(m_record.data(), A::CodeArt.offset, A::CodeArt.width, "ART");
  }
  void Put(int offset, double v) { RecordPut(m_record.data(), offset, v); }
  double Get(int offset) const { return RecordGet<double>(m_record.data(), offset); }
  static long Insert(const char* code, uint8_t type = 0) {
    CArticle articles;
    articles.InitBuffer();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    RecordPutText(r, A::CodeArt.offset, A::CodeArt.width, code);
    r[A::TypeArt.offset] = type;
    return articles.Insert();
  }
  static bool Has(const std::vector<int>& pages, int page) {
    return std::find(pages.begin(), pages.end(), page) != pages.end();
  }

  CatalogueDossier m_dossier;
  std::vector<uint8_t> m_record = std::vector<uint8_t>(CArticleFiche::kTailleRecord, 0);
  FixtureStatistiques m_stats;
  std::unique_ptr<CArticleFiche> m_fiche;
};

TEST_F(ArticleFiche, PagesFollowKindWebFlagAndDepotCount) {
  std::vector<int> pages = m_fiche->Pages();
  EXPECT_EQ(pages.front(), F::pageTarifs);
  EXPECT_FALSE(Has(pages, F::pageEtatStock));
  EXPECT_TRUE(Has(pages, F::pageFournisseurs));
  EXPECT_TRUE(Has(pages, F::pageComposants));
  EXPECT_FALSE(Has(pages, F::pageWebPrincipal));
  EXPECT_FALSE(Has(pages, F::pageQteInitiale));
  EXPECT_EQ(pages.size(), 15u);

  m_record[A::bWeb.offset] = 1;
  pages = m_fiche->Pages();
  const auto web = std::find(pages.begin(), pages.end(), F::pageWeb);
  ASSERT_NE(web, pages.end());
  EXPECT_EQ(std::vector<int>(web + 1, web + 4),
            (std::vector<int>{F::pageWebPrincipal, F::pageWebStock, F::pageWebReferencement}));

  // A variant has no components page.
  RecordPutText(m_record.data(), A::CodeArtMaster.offset, A::CodeArtMaster.width, "GEN");
  EXPECT_FALSE(Has(m_fiche->Pages(), F::pageComposants));
  std::memset(m_record.data() + A::CodeArtMaster.offset, 0, A::CodeArtMaster.width);

  // Two depots: the stock state of a stock article, the per-depot
  // suppliers page, the initial quantities of a new one.
  ASSERT_GE(m_dossier.AddDepot("2", "Annexe"), 0);
  ASSERT_TRUE(CArticleFiche::IsMultiDepots());
  pages = m_fiche->Pages();
  EXPECT_TRUE(Has(pages, F::pageEtatStock));
  EXPECT_TRUE(Has(pages, F::pageFournisseursDepots));
  EXPECT_FALSE(Has(pages, F::pageFournisseurs));
  EXPECT_FALSE(Has(pages, F::pageQteInitiale));
  m_fiche->SetNouvel(true);
  m_fiche->UpdateControls();
  EXPECT_TRUE(Has(m_fiche->Pages(), F::pageQteInitiale));
  // A package's initial quantity is not asked for; its kind stays.
  m_fiche->ShowInitialQuantity(false);
  EXPECT_FALSE(Has(m_fiche->Pages(), F::pageQteInitiale));
  m_fiche->ShowInitialQuantity(true);
  m_record[A::TypeArt.offset] = CArticle::typeForfait;
  EXPECT_FALSE(Has(m_fiche->Pages(), F::pageEtatStock));
  m_record[A::TypeArt.offset] = CArticle::typeSimple;
  m_record[A::HorsStock.offset] = 1;
  pages = m_fiche->Pages();
  EXPECT_FALSE(Has(pages, F::pageEtatStock));
  EXPECT_FALSE(Has(pages, F::pageQteInitiale));
}

TEST_F(ArticleFiche, NewArticleTakesTheSearchTextUnlessItsCodeExists) {
  std::memset(m_record.data(), 0, 120);
  m_fiche->SetNouvel(true);
  EXPECT_TRUE(m_fiche->PrepareNouveau(Chaine("ABC")));
  EXPECT_STREQ(reinterpret_cast<const char*>(m_record.data() + A::CodeArt.offset), "ABC");
  EXPECT_STREQ(reinterpret_cast<const char*>(m_record.data() + A::Designation.offset), "ABC");

  // Code: the first 16 characters, tidied; designation: the first 80.
  const std::string longText = "  X   Y" + std::string(100, 'z');
  EXPECT_TRUE(m_fiche->PrepareNouveau(Chaine(longText.c_str())));
  EXPECT_STREQ(reinterpret_cast<const char*>(m_record.data() + A::CodeArt.offset), "X Yzzzzzzzzz");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_record.data() + A::Designation.offset)), longText.substr(0, 80));

  ASSERT_GE(Insert("ABC"), 0);
  EXPECT_FALSE(m_fiche->PrepareNouveau(Chaine("ABC")));
  EXPECT_EQ(m_record[A::CodeArt.offset], 0);
  EXPECT_EQ(m_record[A::Designation.offset], 0);
  EXPECT_FALSE(m_fiche->PrepareNouveau(Chaine()));
}

// A new article: its statistics cleared, the company's rounding methods,
// its initial quantity asked for today; a stored one keeps its own.
TEST_F(ArticleFiche, ANewArticleTakesTheCompanysRoundingAndAnInitialQuantity) {
  auto* societe = static_cast<uint8_t*>(m_dossier.Societe().GetBuffer());
  RecordPut<int16_t>(societe, dict::Societe::MethodeArrondiTarif0.offset + 2, 3);
  m_fiche->UpdateControls();
  EXPECT_EQ(m_stats.m_initialisations, 0);
  EXPECT_EQ(RecordGet<int16_t>(m_record.data(), A::MethodeArrondi0.offset + 2), 0);
  EXPECT_FALSE(m_fiche->IsQteInitialeDemandee());
  m_fiche->SetNouvel(true);
  m_fiche->UpdateControls();
  EXPECT_EQ(m_stats.m_initialisations, 1);
  EXPECT_EQ(RecordGet<int16_t>(m_record.data(), A::MethodeArrondi0.offset + 2), 3);
  EXPECT_TRUE(m_fiche->IsQteInitialeDemandee());
  EDate today;
  today.Today();
  EXPECT_TRUE(m_fiche->GetDateQteInitiale() == today);
  // Never for an article flagged non-stock.
  m_record[A::HorsStock.offset] = 1;
  m_fiche->UpdateControls();
  EXPECT_FALSE(m_fiche->IsQteInitialeDemandee());
}

class FamilleChoisie : public ArticleFiche {
 protected:
  void SetUp() override {
    ArticleFiche::SetUp();
    CFamille familles;
    familles.InitBuffer();
    auto* f = static_cast<uint8_t*>(familles.GetBuffer());
    RecordPutText(f, CFamille::kCode, CFamille::kCodeSize, "F1");
    for (int i = 0; i < 5; ++i) {
      RecordPut(f, CFamille::kCoeff + 8 * i, 2.0 + i);
      f[CFamille::kArrondi + i] = 0;
    }
    ASSERT_GE(familles.Insert(), 0);
    Put(A::PxAchat.offset, 10);
    Put(A::PxRevient.offset, 10);
    Put(A::NouveauPrixAchat.offset, 10);
    Put(A::NouveauPrixRevient.offset, 10);
    for (int i = 0; i < 5; ++i) Put(A::NouveauCoeff0.offset + 8 * i, 1);
  }
};

TEST_F(FamilleChoisie, YesRecomputesTheFiveTariffsOfBothSets) {
  EMessageRecorder recorder;
  recorder.QueueAnswer(6);
  EXPECT_TRUE(m_fiche->ChoisirFamille(Chaine("F1")));
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(recorder.Messages()[0].buttons, 6);
  EXPECT_TRUE(m_fiche->GetFlag(F::flagFamilleAppliquee));
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(Get(A::Coeff0.offset + 8 * i), 2.0 + i) << i;
    EXPECT_DOUBLE_EQ(Get(A::PxVenteHT0.offset + 8 * i), 10 * (2.0 + i)) << i;
    const double pending = Get(A::NouveauCoeff0.offset + 8 * i);
    EXPECT_NE(pending, 0) << i;
    EXPECT_DOUBLE_EQ(Get(A::NouveauPxVenteHT0.offset + 8 * i), 10 * pending) << i;
  }
  EXPECT_DOUBLE_EQ(m_fiche->GetTarifs().GetLigne(4).ht, 60);
}

TEST_F(FamilleChoisie, NoChangesNothingButTheFlag) {
  m_fiche->SetFlag(F::flagFamilleAppliquee);
  const std::vector<uint8_t> before = m_record;
  EMessageRecorder recorder;
  recorder.QueueAnswer(7);
  EXPECT_FALSE(m_fiche->ChoisirFamille(Chaine("F1")));
  EXPECT_EQ(recorder.Messages().size(), 1u);
  EXPECT_FALSE(m_fiche->GetFlag(F::flagFamilleAppliquee));
  EXPECT_EQ(m_record, before);
  // An unknown family asks nothing.
  EXPECT_FALSE(m_fiche->ChoisirFamille(Chaine("NONE")));
  EXPECT_EQ(recorder.Messages().size(), 1u);
}

// The prices page: purchase 10, no landed costs, tariff 1 coefficient 2,
// HT mode, rounding method 0, VAT 20 %.
class Prix : public ArticleFiche {
 protected:
  void SetUp() override {
    ArticleFiche::SetUp();
    Put(A::PxAchat.offset, 10);
    Put(A::PxRevient.offset, 10);
    Put(A::Coeff0.offset, 2);
    tarifs().RecalcTariffs(true);
  }
  T& tarifs() { return m_fiche->GetTarifs(); }
};

TEST_F(Prix, ShowingThePageComputesTheTariffFromItsCoefficient) {
  const T::Ligne& l = tarifs().GetLigne(0);
  EXPECT_DOUBLE_EQ(l.ht, 20);
  EXPECT_DOUBLE_EQ(l.ttc, 24);
  EXPECT_DOUBLE_EQ(l.marge, 10);
  EXPECT_DOUBLE_EQ(l.pourcMarge, 50);
  EXPECT_DOUBLE_EQ(Get(A::PxVenteHT0.offset), 20);
  // The TTC price is open whatever the tariff's rounding; the HT price
  // only on a tariff not rounded on TTC.
  EXPECT_TRUE(tarifs().IsEditCol(0, T::colHT));
  EXPECT_TRUE(tarifs().IsEditCol(0, T::colTTC));
  m_record[A::Arrondi0.offset] = 1;
  EXPECT_FALSE(tarifs().IsEditCol(0, T::colHT));
  EXPECT_TRUE(tarifs().IsEditCol(0, T::colTTC));
}

// A price with tax typed on a tariff rounded on HT gives its HT price, and
// the coefficient follows; the tariff's rounding stays.
TEST_F(Prix, APriceWithTaxTypedOnAnHTTariffGivesItsHTPrice) {
  tarifs().GetLigne(0).ttc = 30;
  ASSERT_TRUE(tarifs().ModifyCell(0, T::colTTC));
  const T::Ligne& l = tarifs().GetLigne(0);
  EXPECT_DOUBLE_EQ(l.ht, 25);
  EXPECT_DOUBLE_EQ(l.ttc, 30);
  EXPECT_DOUBLE_EQ(Get(A::PxVenteHT0.offset), 25);
  EXPECT_DOUBLE_EQ(Get(A::PxVenteTTC0.offset), 30);
  EXPECT_DOUBLE_EQ(Get(A::Coeff0.offset), 2.5);
  EXPECT_EQ(m_record[A::Arrondi0.offset], 0);
}

TEST_F(Prix, AMarginRateAbove100IsRefusedAndTheCellRestored) {
  EMessageRecorder recorder;
  tarifs().GetLigne(0).pourcMarge = 100.01;
  EXPECT_FALSE(tarifs().ModifyCell(0, T::colPourcMarge));
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(recorder.Messages()[0].icon, EAppServices::kTaskIconWarning);
  EXPECT_DOUBLE_EQ(tarifs().GetLigne(0).pourcMarge, 50);
  EXPECT_DOUBLE_EQ(Get(A::PourcMarge0.offset), 50);
  EXPECT_DOUBLE_EQ(Get(A::PxRevient.offset), 10);

  tarifs().GetLigne(0).pourcMarge = 100;
  EXPECT_TRUE(tarifs().ModifyCell(0, T::colPourcMarge));
  EXPECT_EQ(recorder.Messages().size(), 1u);
  EXPECT_DOUBLE_EQ(Get(A::PxRevient.offset), 0);
  EXPECT_DOUBLE_EQ(Get(A::PxAchat.offset), 0);
}

TEST_F(Prix, ACoefficientTypedWithoutCostDerivesTheCostFromThePrice) {
  Put(A::PxRevient.offset, 0);
  Put(A::PxAchat.offset, 0);
  Put(A::Coeff0.offset, 0);
  Put(A::PxVenteHT0.offset, 30);
  tarifs().FillRows();
  tarifs().GetLigne(0).coeff = 2;
  EXPECT_TRUE(tarifs().ModifyCell(0, T::colCoeff));
  EXPECT_DOUBLE_EQ(Get(A::PxRevient.offset), 15);
  EXPECT_DOUBLE_EQ(Get(A::PxAchat.offset), 15);
  EXPECT_DOUBLE_EQ(tarifs().GetLigne(0).ht, 30);

  // Coefficients giving TTC prices: the TTC price 36 is divided.
  m_record[A::bCalculTTCAchatCoef.offset] = 1;
  m_record[A::Arrondi0.offset] = 1;
  Put(A::PxRevient.offset, 0);
  Put(A::PxAchat.offset, 0);
  Put(A::Coeff0.offset, 0);
  Put(A::PxVenteTTC0.offset, 36);
  tarifs().FillRows();
  tarifs().GetLigne(0).coeff = 2;
  EXPECT_TRUE(tarifs().ModifyCell(0, T::colCoeff));
  EXPECT_DOUBLE_EQ(Get(A::PxRevient.offset), 18);
  EXPECT_DOUBLE_EQ(Get(A::PxAchat.offset), 18);
  EXPECT_DOUBLE_EQ(tarifs().GetLigne(0).ttc, 36);
}

TEST_F(Prix, AnEditClearsAnApplicationDateOfTodayOnly) {
  EDate today, later;
  today.Today();
  later = today;
  later += 3;
  for (const EDate& date : {today, later}) {
    RecordPut(m_record.data(), A::DateChangementPrix.offset, date);
    tarifs().GetLigne(0).ht = 25;
    ASSERT_TRUE(tarifs().ModifyCell(0, T::colHT));
    EXPECT_EQ(RecordGet<EDate>(m_record.data(), A::DateChangementPrix.offset).IsValid(), !(date == today));
    RecordPut(m_record.data(), A::DateChangementPrix.offset, date);
    tarifs().PurchaseChanged(true);
    EXPECT_EQ(RecordGet<EDate>(m_record.data(), A::DateChangementPrix.offset).IsValid(), !(date == today));
  }
  // HT 25 typed: the coefficient follows the price.
  EXPECT_DOUBLE_EQ(Get(A::Coeff0.offset), 2.5);
}

TEST_F(Prix, TheTTCChoiceRoundsEveryTariffOnTTCAndRecomputesBothSets) {
  Put(A::NouveauPrixRevient.offset, 10);
  Put(A::NouveauCoeff0.offset, 3);
  m_record[A::NouveauCodeTVA0.offset] = 1;
  EXPECT_FALSE(tarifs().SetCalculTTC(false));
  EXPECT_TRUE(tarifs().SetCalculTTC(true));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(m_record[A::Arrondi0.offset + i], 1) << i;
  EXPECT_DOUBLE_EQ(Get(A::PxVenteTTC0.offset), 20);
  EXPECT_DOUBLE_EQ(Get(A::NouveauPxVenteTTC0.offset), 30);
  EXPECT_DOUBLE_EQ(Get(A::NouveauPxVenteHT0.offset), 25);
}

TEST_F(Prix, NewPricesDateCheckCopiesTheVATCodes) {
  T& nouveaux = m_fiche->GetNouveauxTarifs();
  for (int i = 0; i < 5; ++i) m_record[A::CodeTVA0.offset + i] = static_cast<uint8_t>(i + 1);
  nouveaux.SetDateApplication(true);
  EDate today;
  today.Today();
  EXPECT_TRUE(RecordGet<EDate>(m_record.data(), A::DateChangementPrix.offset) == today);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(m_record[A::NouveauCodeTVA0.offset + i], i + 1) << i;
    EXPECT_EQ(nouveaux.GetLigne(i).codeTVA, i + 1) << i;
  }
  nouveaux.SetDateApplication(false);
  EXPECT_FALSE(RecordGet<EDate>(m_record.data(), A::DateChangementPrix.offset).IsValid());
  // The pending set never edits the shared rounding methods.
  EXPECT_FALSE(nouveaux.IsEditCol(0, T::colMethode));
  EXPECT_TRUE(tarifs().IsEditCol(0, T::colMethode));
}

TEST_F(Prix, NewPurchasePriceOfANewArticleTakesCoefficientsIntoThePendingSet) {
  m_fiche->SetNouvel(true);
  T& nouveaux = m_fiche->GetNouveauxTarifs();
  Put(A::NouveauPrixAchat.offset, 20);
  nouveaux.PurchaseChanged(false);
  // Tariff 1 has its current coefficient; the others none: the company's.
  EXPECT_DOUBLE_EQ(Get(A::NouveauCoeff0.offset), 2);
  EXPECT_DOUBLE_EQ(Get(A::NouveauPrixRevient.offset), 20);
  EXPECT_DOUBLE_EQ(Get(A::NouveauPxVenteHT0.offset), 40);
  EXPECT_DOUBLE_EQ(Get(A::NouveauCoeff0.offset + 8), T::CoeffDefaut(1));
}

}  // namespace

namespace {

// The register program: fewer pages, and for a user without right 258 the
// purchase data hidden in the buffer, the stored ones kept by a save.
class Caisse : public ArticleFiche {
 protected:
  void SetUp() override {
    ArticleFiche::SetUp();
    Put(A::PxAchat.offset, 10);
    Put(A::PxRevient.offset, 10);
    Put(A::Coeff0.offset, 2);
    m_fiche->GetTarifs().RecalcTariffs(true);
    CArticle articles;
    articles.InitBuffer();
    std::memcpy(articles.GetBuffer(), m_record.data(), m_record.size());
    m_position = articles.Insert();
    ASSERT_GE(m_position, 0);
    m_dossier.App().SetFrontOffice(true);
  }
  void TearDown() override {
    m_dossier.App().SetFrontOffice(false);
    EWistral::ResetCurrentUser();
  }
  long m_position = -1;
};

TEST_F(Caisse, TheRegisterShowsItsPagesOnly) {
  EXPECT_EQ(m_fiche->Pages(), (std::vector<int>{F::pageTarifs, F::pageComplement, F::pageStatistiques, F::pageDivers,
                                                F::pageComposants}));
  RecordPutText(m_record.data(), A::CodeArtMaster.offset, A::CodeArtMaster.width, "GEN");
  ASSERT_GE(m_dossier.AddDepot("2", "Annexe"), 0);
  EXPECT_EQ(m_fiche->Pages(), (std::vector<int>{F::pageTarifs, F::pageComplement, F::pageStatistiques,
                                                F::pageEtatStock, F::pageDivers}));
  // The back office keeps every page.
  m_dossier.App().SetFrontOffice(false);
  EXPECT_TRUE(Has(m_fiche->Pages(), F::pageNouveauxTarifs));
}

TEST_F(Caisse, PurchaseDataAreHiddenWithoutRight258AndTheStoredOnesComeBack) {
  EWistral::SetCurrentUser("CAISSE", {});
  ASSERT_TRUE(CArticleFiche::IsPxAchatMasque());
  m_fiche->UpdateControls();
  EXPECT_DOUBLE_EQ(Get(A::PxAchat.offset), 0);
  EXPECT_DOUBLE_EQ(Get(A::PxRevient.offset), 0);
  EXPECT_DOUBLE_EQ(Get(A::Coeff0.offset), 0);
  EXPECT_DOUBLE_EQ(Get(A::Marge0.offset), 0);
  EXPECT_DOUBLE_EQ(Get(A::PxVenteHT0.offset), 20);
  const T::Ligne& l = m_fiche->GetTarifs().GetLigne(0);
  EXPECT_DOUBLE_EQ(l.coeff, 0);
  EXPECT_DOUBLE_EQ(l.marge, 0);
  EXPECT_DOUBLE_EQ(l.pourcMarge, 0);
  // Nothing that depends on the cost is edited.
  for (int column : {T::colCoeff, T::colMarge, T::colPourcMarge})
    EXPECT_FALSE(m_fiche->GetTarifs().IsEditCol(0, column)) << column;
  EXPECT_TRUE(m_fiche->GetTarifs().IsEditCol(0, T::colHT));

  // Before the update: the stored values; a price changed meanwhile gives
  // its coefficient.
  Put(A::PxVenteHT0.offset, 30);
  ASSERT_TRUE(m_fiche->RestaurerPxAchat(m_position));
  EXPECT_DOUBLE_EQ(Get(A::PxAchat.offset), 10);
  EXPECT_DOUBLE_EQ(Get(A::PxRevient.offset), 10);
  EXPECT_DOUBLE_EQ(Get(A::Coeff0.offset), 3);
  EXPECT_DOUBLE_EQ(Get(A::Marge0.offset), 20);
  // A record gone cannot be completed: the buffer stays as it was.
  m_fiche->MasquerPxAchat();
  EXPECT_FALSE(m_fiche->RestaurerPxAchat(m_position + 100000));
  EXPECT_DOUBLE_EQ(Get(A::PxAchat.offset), 0);
}

TEST_F(Caisse, Right258OrTheBackOfficeShowsThePurchaseData) {
  EWistral::SetCurrentUser("GERANT", {CArticleMasquePxAchat::kDroitPxAchat});
  m_fiche->UpdateControls();
  EXPECT_DOUBLE_EQ(Get(A::PxAchat.offset), 10);
  EXPECT_TRUE(m_fiche->GetTarifs().IsEditCol(0, T::colCoeff));
  EWistral::SetCurrentUser("CAISSE", {});
  m_dossier.App().SetFrontOffice(false);
  m_fiche->UpdateControls();
  EXPECT_DOUBLE_EQ(Get(A::Coeff0.offset), 2);
  EXPECT_TRUE(m_fiche->RestaurerPxAchat(m_position));
}

TEST_F(Prix, TheEcoFurnitureScaleGivesItsLabelAndTheWEEEScaleIsNamed) {
  namespace E = dict::EcoMobilier;
  GDataTable ecos(static_cast<int>(E::kTableId));
  ecos.InitBuffer();
  auto* e = static_cast<uint8_t*>(ecos.GetBuffer());
  RecordPut<int16_t>(e, E::Ident.offset, 7);
  RecordPutText(e, E::CodeEcoMobilier.offset, E::CodeEcoMobilier.width, "CHAISE");
  e[E::Organisme.offset] = 2;
  RecordPutText(e, E::Texte19.offset, E::Texte19.width, "Chaise en bois");
  ASSERT_GE(ecos.Insert(), 0);
  GDataTable deee(static_cast<int>(dict::DEEE::kTableId));
  deee.InitBuffer();
  RecordPut<int16_t>(static_cast<uint8_t*>(deee.GetBuffer()), dict::DEEE::Code.offset, 3);
  RecordPutText(static_cast<uint8_t*>(deee.GetBuffer()), dict::DEEE::Libelle.offset, dict::DEEE::Libelle.width,
                "Petit appareil");
  ASSERT_GE(deee.Insert(), 0);

  uint8_t* r = m_record.data();
  RecordPut<int16_t>(r, A::IdEcoMobilier.offset, 7);
  EXPECT_TRUE(tarifs().EcoMobilierChoisi());
  EXPECT_TRUE(tarifs().HasEcoMobilier());
  EXPECT_STREQ(reinterpret_cast<const char*>(r + A::CodeEcoMobilier.offset), "CHAISE");
  EXPECT_EQ(r[A::TypeEcoMobilier.offset], 2);
  EXPECT_STREQ(tarifs().LibelleEcoMobilier().GetString(), "Chaise en bois");
  // An unknown scale changes nothing; no scale clears the label.
  RecordPut<int16_t>(r, A::IdEcoMobilier.offset, 9);
  EXPECT_TRUE(tarifs().EcoMobilierChoisi());
  EXPECT_STREQ(reinterpret_cast<const char*>(r + A::CodeEcoMobilier.offset), "CHAISE");
  EXPECT_TRUE(tarifs().LibelleEcoMobilier().IsEmpty());
  RecordPut<int16_t>(r, A::IdEcoMobilier.offset, 0);
  EXPECT_FALSE(tarifs().EcoMobilierChoisi());
  EXPECT_FALSE(tarifs().HasEcoMobilier());
  EXPECT_EQ(r[A::CodeEcoMobilier.offset], 0);
  EXPECT_EQ(r[A::TypeEcoMobilier.offset], 0);

  RecordPut<int16_t>(r, A::ValeurFamille2.offset, 3);
  EXPECT_STREQ(tarifs().LibelleDEEE().GetString(), "Petit appareil");
  RecordPut<int16_t>(r, A::ValeurFamille2.offset, 4);
  EXPECT_TRUE(tarifs().LibelleDEEE().IsEmpty());
}

}  // namespace

}  // namespace article_fiche_test
