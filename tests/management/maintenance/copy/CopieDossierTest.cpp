// The copy's options and report, the boxes of the files page, and the
// checks of the source dossier.
#include <gtest/gtest.h>

#include <set>

#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "management/maintenance/copy/CopieCasesFichiers.h"
#include "management/maintenance/copy/CopieDossierOptions.h"
#include "management/maintenance/copy/CopieSourceDossier.h"
#include "tests/management/maintenance/copy/CopieSourceFixture.h"

using CC = CopieCasesFichiers;

TEST(CopieDossierOptions, TheTablesHoldEveryIntegerOnceAndEveryCounterOnce) {
  EXPECT_EQ(kNbCopieEntiers, 116);
  EXPECT_STREQ(CopieDossierOptions::NomEntier(bTextes), "m_bTextes");
  EXPECT_STREQ(CopieDossierOptions::NomEntier(bAbonnements), "m_bAbonnements");
  EXPECT_STREQ(CopieDossierOptions::NomEntier(nClassifications), "m_nClassifications");
  const auto& lignes = CopieDossierOptions::LignesRapport();
  EXPECT_EQ(lignes.size(), 65u);
  std::set<int> compteurs;
  for (const auto& l : lignes) {
    EXPECT_EQ(CopieDossierOptions::NomEntier(l.compteur)[2], 'n') << CopieDossierOptions::NomEntier(l.compteur);
    EXPECT_TRUE(compteurs.insert(l.compteur).second) << CopieDossierOptions::NomEntier(l.compteur);
  }
  CopieDossierOptions o;
  for (int i = 0; i < kNbCopieEntiers; ++i) EXPECT_EQ(o[static_cast<CopieEntier>(i)], 0);
  EXPECT_TRUE(o.Rapport("Collections").IsEmpty());
}

TEST(CopieDossierOptions, TheReportWritesOnlyTheCountersThatMoved) {
  struct Cas {
    std::vector<std::pair<CopieEntier, int>> compteurs;
    const char* rapport;
  } cas[] = {
      {{{nTauxTaxes, 1}}, "Taux de taxes copiées\n"},
      {{{nPreferences, 7}, {nTauxTaxes, 2}}, "Taux de taxes copiées\nPréférences du dossier copiées\n"},
      {{{nBaremesDEEE, 3}, {nTextes, 2}}, "2 Fiche(s) Texte copiée(s)\n3 Barème(s) DEEE copiée(s)"},
      {{{nCollections, 4}}, "4 Fiche(s) Saisons copiée(s)\n"},
      {{{nAbonnements, 1}, {nAbonnementsClients, 2}, {nSupprClients, 5}},
       "5 Fiche(s) Client supprimée(s)\n2 Abonnement(s) copié(s) dans fiche(s) client(s)\n"
       "1 Fiche(s) Abonnement copiée(s)\n"},
      {{{nFacturesCli, 20000}, {nPaiementsCli, -1}}, "20000 Facture(s) Client copiée(s)\n-1 Paiement(s) Client copié(s)\n"},
  };
  for (const Cas& c : cas) {
    CopieDossierOptions o;
    for (auto [k, v] : c.compteurs) o[k] = v;
    EXPECT_STREQ(o.Rapport("Saisons").GetString(), c.rapport);
  }
}

TEST(CopieDossierOptions, ASubscriptionBeyondTheTableHasNoCorrespondence) {
  CopieDossierOptions o;
  EXPECT_EQ(o.Correspondance(0), -1);
  o.m_tabCorrespondances = {0, 12, 14};
  EXPECT_EQ(o.Correspondance(1), 12);
  EXPECT_EQ(o.Correspondance(2), 14);
  EXPECT_EQ(o.Correspondance(3), -1);
  EXPECT_EQ(o.Correspondance(-5), -1);
}

namespace {

// The boxes forced (ticked and disabled) after the page became active.
std::set<CC::Case> Forcees(const CC& cases) {
  std::set<CC::Case> forcees;
  for (int c = 0; c < CC::kNbCases; ++c) {
    const auto& e = cases.GetEtat(static_cast<CC::Case>(c));
    if (!e.actif) {
      EXPECT_TRUE(e.coche) << c;
      forcees.insert(static_cast<CC::Case>(c));
    }
  }
  return forcees;
}

std::set<CC::Case> Cochees(const CC& cases) {
  std::set<CC::Case> cochees;
  for (int c = 0; c < CC::kNbCases; ++c)
    if (cases.GetEtat(static_cast<CC::Case>(c)).coche) cochees.insert(static_cast<CC::Case>(c));
  return cochees;
}

const std::set<CC::Case> kPieces = {CC::caseFamillesArticles, CC::caseArticles,      CC::caseCodesRemises,
                                    CC::caseUnites,           CC::caseTauxTVA,       CC::caseFournisseurs,
                                    CC::casePromotions,       CC::caseLocalisations, CC::caseCollections,
                                    CC::caseDepots,           CC::caseGammes,        CC::caseCommerciaux,
                                    CC::caseFraisPort};

std::set<CC::Case> Union(std::set<CC::Case> a, const std::set<CC::Case>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

}  // namespace

TEST(CopieCasesFichiers, EachRuleForcesItsBoxes) {
  struct Cas {
    const char* nom;
    std::vector<CopieEntier> choix;
    std::set<CC::Case> forcees;
  } cas[] = {
      {"rien", {}, {}},
      {"1 paiements clients",
       {bPaiementsCli},
       {CC::caseClients, CC::caseFamillesClients, CC::caseModesReglement, CC::caseBanques, CC::caseCommerciaux,
        CC::caseFraisPort}},
      {"2 tickets sans ventes", {bTickets}, {}},
      {"3 clients du dernier passage", {bClients}, {CC::caseClassification}},
      {"4, 5 relation client",
       {bRelationClient},
       {CC::caseClients, CC::caseFamillesClients, CC::caseCodesAffaires, CC::caseLibellesObjets}},
      {"6 D.E.B.", {bDEB}, {CC::caseTablesDEB}},
      // Rule 8 (no documents) frees "Fournisseurs" again.
      {"7 paiements fournisseurs",
       {bPaiementsFrn},
       {CC::caseFamillesFourn, CC::caseModesReglement, CC::caseBanques, CC::caseCommerciaux,
        CC::caseFraisPort}},
      {"8, 10, 11, 13 stock", {bPiecesStock}, kPieces},
      {"7 à 13 achats", {bPiecesAchats},
       Union(kPieces, {CC::caseFamillesFourn, CC::caseModesReglement, CC::caseBanques})},
      {"1, 2, 8 à 13 ventes et tickets",
       {bPiecesVentes, bTickets},
       Union(kPieces, {CC::caseClients, CC::caseFamillesClients, CC::caseFidelite, CC::caseAbonnements,
                       CC::caseModesReglement, CC::caseBanques})},
  };
  for (const Cas& c : cas) {
    CopieDossierOptions o;
    for (CopieEntier e : c.choix) o[e] = 1;
    CC cases;
    cases.Activer(o);
    EXPECT_EQ(Forcees(cases), c.forcees) << c.nom;
  }
}

TEST(CopieCasesFichiers, ARuleWhoseChoiceWentFreesItsBoxesAndKeepsTheirTicks) {
  CopieDossierOptions o;
  o[bPiecesVentes] = o[bTickets] = o[bRelationClient] = o[bDEB] = o[bPaiementsFrn] = 1;
  CC cases;
  cases.Activer(o);
  EXPECT_FALSE(cases.GetEtat(CC::caseTablesDEB).actif);
  // Back to the pages before: nothing chosen any more.
  CopieDossierOptions rien;
  cases.Activer(rien);
  EXPECT_TRUE(Forcees(cases).empty());
  EXPECT_TRUE(cases.GetEtat(CC::caseTablesDEB).coche);
  EXPECT_TRUE(cases.GetEtat(CC::caseAbonnements).coche);
}

TEST(CopieCasesFichiers, SupplierPaymentsLeaveTheSuppliersFreeAgainByTheDocumentsRule) {
  // Rule 7 forces both, rule 8 (no documents) frees "Fournisseurs" again.
  CopieDossierOptions o;
  o[bPaiementsFrn] = 1;
  CC cases;
  cases.SetEtat(CC::caseFournisseurs, false, false);
  cases.Activer(o);
  EXPECT_TRUE(cases.GetEtat(CC::caseFournisseurs).coche);
  EXPECT_TRUE(cases.GetEtat(CC::caseFournisseurs).actif);
  EXPECT_FALSE(cases.GetEtat(CC::caseFamillesFourn).actif);
}

TEST(CopieCasesFichiers, HistoryDoesNotFreeTheCustomersThatSalesForced) {
  CopieDossierOptions o;
  o[bPiecesVentes] = 1;
  CC cases;
  cases.Activer(o);
  EXPECT_FALSE(cases.GetEtat(CC::caseClients).actif);
  o[bRelationClient] = 0;  // rule 4 is left out when rule 1 forced
  cases.Activer(o);
  EXPECT_FALSE(cases.GetEtat(CC::caseClients).actif);
}

TEST(CopieCasesFichiers, SubscriptionsAloneBringArticlesAndDepotsAndAllowNext) {
  CopieDossierOptions o;
  CC cases;
  cases.Activer(o);
  EXPECT_FALSE(cases.Complet());
  cases.SetEtat(CC::caseAbonnements, true, true);
  cases.Clic(CC::caseAbonnements, o);
  EXPECT_TRUE(cases.Complet());
  EXPECT_TRUE(cases.GetEtat(CC::caseArticles).coche);
  EXPECT_TRUE(cases.GetEtat(CC::caseDepots).coche);
  EXPECT_FALSE(cases.GetEtat(CC::caseDepots).actif);
  // Unticking the articles frees the depots.
  cases.SetEtat(CC::caseAbonnements, false, true);
  cases.SetEtat(CC::caseArticles, false, true);
  cases.Clic(CC::caseArticles, o);
  EXPECT_TRUE(cases.GetEtat(CC::caseDepots).actif);
}

TEST(CopieCasesFichiers, CustomersBringTheirClassification) {
  CopieDossierOptions o;
  CC cases;
  cases.SetEtat(CC::caseClients, true, true);
  cases.Clic(CC::caseClients, o);
  EXPECT_FALSE(cases.GetEtat(CC::caseClassification).actif);
  cases.SetEtat(CC::caseClients, false, true);
  cases.Clic(CC::caseClients, o);
  EXPECT_TRUE(cases.GetEtat(CC::caseClassification).actif);
  EXPECT_TRUE(cases.GetEtat(CC::caseClassification).coche);
}

TEST(CopieCasesFichiers, PriceGridsTickThenUntickLeavesTheirBoxesTickedAndEnabled) {
  CopieDossierOptions o;
  CC cases;
  cases.SetEtat(CC::caseGrillesTarifs, true, true);
  cases.Clic(CC::caseGrillesTarifs, o);
  EXPECT_FALSE(cases.GetEtat(CC::caseGammes).actif);
  EXPECT_TRUE(cases.GetEtat(CC::caseDepots).coche);
  cases.SetEtat(CC::caseGrillesTarifs, false, true);
  cases.Clic(CC::caseGrillesTarifs, o);
  for (CC::Case c : {CC::caseFamillesArticles, CC::caseArticles, CC::caseCodesRemises, CC::caseUnites,
                     CC::caseTauxTVA, CC::caseFournisseurs, CC::casePromotions, CC::caseLocalisations,
                     CC::caseCollections, CC::caseGammes, CC::caseDepots}) {
    EXPECT_TRUE(cases.GetEtat(c).coche) << c;
    EXPECT_TRUE(cases.GetEtat(c).actif) << c;
  }
  // With documents chosen, the grids leave the forced boxes as they are.
  o[bPiecesStock] = 1;
  CC avecPieces;
  avecPieces.Activer(o);
  avecPieces.SetEtat(CC::caseGrillesTarifs, false, true);
  avecPieces.Clic(CC::caseGrillesTarifs, o);
  EXPECT_FALSE(avecPieces.GetEtat(CC::caseArticles).actif);
}

TEST(CopieCasesFichiers, SelectAllTwiceUnticksOnlyTheEnabledBoxes) {
  CopieDossierOptions o;
  o[bDEB] = 1;
  CC cases;
  cases.Activer(o);
  cases.SelectionnerTout(o);
  EXPECT_TRUE(cases.IsToutSelectionne());
  EXPECT_EQ(Cochees(cases).size(), static_cast<size_t>(CC::kNbCases));
  cases.SelectionnerTout(o);
  EXPECT_FALSE(cases.IsToutSelectionne());
  EXPECT_EQ(Cochees(cases), std::set<CC::Case>{CC::caseTablesDEB});
  EXPECT_FALSE(cases.Complet() && Cochees(cases).empty());
  // Stored: the ticked box alone.
  CopieDossierOptions stocke;
  cases.Stocker(stocke);
  EXPECT_EQ(stocke[bTablesDEB], 1);
  EXPECT_EQ(stocke[bArticles], 0);
}

using copie_test::CopieSource;

TEST_F(CopieSource, ASourceLikeTheOpenDossierPassesAndStaysByteEqual) {
  const std::string data = Source();
  const auto avant = copie_test::FileBytes(data + "/tralon.db");
  EXPECT_EQ(CopieSourceDossier::Verifier(m_cible, data.c_str(), m_societeCible.data()), CopieSourceDossier::refusAucun);
  EXPECT_EQ(copie_test::FileBytes(data + "/tralon.db"), avant);
}

TEST_F(CopieSource, EachIncompatibleSourceIsRefusedWithItsMessage) {
  auto perso = [](DDicoHandler& d) {
    DRubricTable* articles = d.GetDico()->FindRubric("Article");
    ASSERT_NE(articles, nullptr);
    auto* v = static_cast<DVariable*>(articles->CreateChild(DDicoBase::kindVariable, "PersoCopie", 0));
    ASSERT_NE(v, nullptr);
    v->SetType(14);
    v->SetSize(1);
    v->SetOffset(articles->GetRecordSize() - 1);
  };
  struct Cas {
    const char* nom;
    std::function<void(DDicoHandler&)> changer;
    const char* devise;
    std::vector<uint16_t> gammes;
    CopieSourceDossier::Refus refus;
    unsigned instruction, contenu;
  } cas[] = {
      {"version", [](DDicoHandler& d) { d.SetUserVersion(d.GetUserVersion() + 1); }, "EUR", {3, 5},
       CopieSourceDossier::refusVersion, 0, 5987},
      {"champs personnalisés", perso, "EUR", {3, 5}, CopieSourceDossier::refusChamps, 0, 5988},
      {"devise", {}, "CHF", {3, 5}, CopieSourceDossier::refusDevise, 5989, 5990},
      {"second axe plus large de 2", {}, "EUR", {3, 7}, CopieSourceDossier::refusGammes, 5989, 5991},
      {"un axe de moins", {}, "EUR", {3}, CopieSourceDossier::refusGammes, 5989, 5991},
      {"sans fiche société", {}, nullptr, {}, CopieSourceDossier::refusSociete, 5989, 5993},
  };
  for (const Cas& c : cas) {
    const std::string data = Source(c.changer, c.devise, c.gammes);
    const auto avant = copie_test::FileBytes(data + "/tralon.db");
    const auto refus = CopieSourceDossier::Verifier(m_cible, data.c_str(), m_societeCible.data());
    EXPECT_EQ(refus, c.refus) << c.nom;
    EXPECT_EQ(CopieSourceDossier::Instruction(refus), c.instruction) << c.nom;
    EXPECT_EQ(CopieSourceDossier::Contenu(refus), c.contenu) << c.nom;
    EXPECT_EQ(copie_test::FileBytes(data + "/tralon.db"), avant) << c.nom;
    std::filesystem::remove_all(m_root + "/Source");
  }
}

TEST_F(CopieSource, ASourceWithoutAxesIsNotComparedOnThem) {
  const std::string data = Source({}, "EUR", {});
  EXPECT_EQ(CopieSourceDossier::Verifier(m_cible, data.c_str(), m_societeCible.data()), CopieSourceDossier::refusAucun);
}

TEST_F(CopieSource, AnUnreadableOrMissingDictionaryIsRefusedAndNothingIsMade) {
  const std::string data = Source();
  { std::ofstream(data + "/tralon.dic", std::ios::binary | std::ios::trunc) << "pas un dictionnaire"; }
  EXPECT_EQ(CopieSourceDossier::Verifier(m_cible, data.c_str(), m_societeCible.data()),
            CopieSourceDossier::refusDictionnaire);
  const std::string vide = m_root + "/Vide";
  std::filesystem::create_directories(vide);
  EXPECT_EQ(CopieSourceDossier::Verifier(m_cible, vide.c_str(), m_societeCible.data()),
            CopieSourceDossier::refusDictionnaire);
  EXPECT_EQ(CopieSourceDossier::Verifier(m_cible, "", m_societeCible.data()), CopieSourceDossier::refusDictionnaire);
  EXPECT_TRUE(std::filesystem::is_empty(vide));
}

TEST_F(CopieSource, AReadOnlyTableRefusesWritesAndMakesNoMissingDatabase) {
  const std::string data = Source();
  DDicoHandler dico;
  ASSERT_TRUE(dico.Load((data + "/tralon.dic").c_str()));
  auto* rubrique = static_cast<DRubricTable*>(dico.GetItem(CSociete::kTableId));
  const auto avant = copie_test::FileBytes(data + "/tralon.db");
  {
    EDataTable table;
    ASSERT_TRUE(table.OpenReadOnly(rubrique, (data + "/tralon.db").c_str()));
    ASSERT_GE(table.GetFirst(0), 0);
    EXPECT_LT(table.Insert(), 0);
    EXPECT_LT(table.Update(), 0);
  }
  EXPECT_EQ(copie_test::FileBytes(data + "/tralon.db"), avant);
  EDataTable absente;
  EXPECT_FALSE(absente.OpenReadOnly(rubrique, (m_root + "/nulle-part.db").c_str()));
  EXPECT_FALSE(std::filesystem::exists(m_root + "/nulle-part.db"));
}
