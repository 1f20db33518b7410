// The copy's options and report, the boxes of the files page, and the
// checks of the source dossier.
#include <gtest/gtest.h>

#include <set>

#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EPgDatabase.h"
#include "management/maintenance/copy/CopieCasesFichiers.h"
#include "management/maintenance/copy/CopieDossierOptions.h"
#include "management/maintenance/copy/CopieSourceDossier.h"
#include "tests/fixtures/Engine.h"
#include "tests/management/maintenance/copy/CopieSourceFixture.h"

using CopieCasesT = CopieCasesFichiers;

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
std::set<CopieCasesT::Case> CopieForcees(const CopieCasesT& cases) {
  std::set<CopieCasesT::Case> forcees;
  for (int c = 0; c < CopieCasesT::kNbCases; ++c) {
    const auto& e = cases.GetEtat(static_cast<CopieCasesT::Case>(c));
    if (!e.actif) {
      EXPECT_TRUE(e.coche) << c;
      forcees.insert(static_cast<CopieCasesT::Case>(c));
    }
  }
  return forcees;
}

std::set<CopieCasesT::Case> CopieCochees(const CopieCasesT& cases) {
  std::set<CopieCasesT::Case> cochees;
  for (int c = 0; c < CopieCasesT::kNbCases; ++c)
    if (cases.GetEtat(static_cast<CopieCasesT::Case>(c)).coche) cochees.insert(static_cast<CopieCasesT::Case>(c));
  return cochees;
}

const std::set<CopieCasesT::Case> kCopiePieces = {CopieCasesT::caseFamillesArticles, CopieCasesT::caseArticles,      CopieCasesT::caseCodesRemises,
                                    CopieCasesT::caseUnites,           CopieCasesT::caseTauxTVA,       CopieCasesT::caseFournisseurs,
                                    CopieCasesT::casePromotions,       CopieCasesT::caseLocalisations, CopieCasesT::caseCollections,
                                    CopieCasesT::caseDepots,           CopieCasesT::caseGammes,        CopieCasesT::caseCommerciaux,
                                    CopieCasesT::caseFraisPort};

std::set<CopieCasesT::Case> CopieUnion(std::set<CopieCasesT::Case> a, const std::set<CopieCasesT::Case>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

}  // namespace

TEST(CopieCasesFichiers, EachRuleForcesItsBoxes) {
  struct Cas {
    const char* nom;
    std::vector<CopieEntier> choix;
    std::set<CopieCasesT::Case> forcees;
  } cas[] = {
      {"rien", {}, {}},
      {"1 paiements clients",
       {bPaiementsCli},
       {CopieCasesT::caseClients, CopieCasesT::caseFamillesClients, CopieCasesT::caseModesReglement, CopieCasesT::caseBanques, CopieCasesT::caseCommerciaux,
        CopieCasesT::caseFraisPort}},
      {"2 tickets sans ventes", {bTickets}, {}},
      {"3 clients du dernier passage", {bClients}, {CopieCasesT::caseClassification}},
      {"4, 5 relation client",
       {bRelationClient},
       {CopieCasesT::caseClients, CopieCasesT::caseFamillesClients, CopieCasesT::caseCodesAffaires, CopieCasesT::caseLibellesObjets}},
      {"6 D.E.B.", {bDEB}, {CopieCasesT::caseTablesDEB}},
      // Rule 8 (no documents) frees "Fournisseurs" again.
      {"7 paiements fournisseurs",
       {bPaiementsFrn},
       {CopieCasesT::caseFamillesFourn, CopieCasesT::caseModesReglement, CopieCasesT::caseBanques, CopieCasesT::caseCommerciaux,
        CopieCasesT::caseFraisPort}},
      {"8, 10, 11, 13 stock", {bPiecesStock}, kCopiePieces},
      {"7 à 13 achats", {bPiecesAchats},
       CopieUnion(kCopiePieces, {CopieCasesT::caseFamillesFourn, CopieCasesT::caseModesReglement, CopieCasesT::caseBanques})},
      {"1, 2, 8 à 13 ventes et tickets",
       {bPiecesVentes, bTickets},
       CopieUnion(kCopiePieces, {CopieCasesT::caseClients, CopieCasesT::caseFamillesClients, CopieCasesT::caseFidelite, CopieCasesT::caseAbonnements,
                       CopieCasesT::caseModesReglement, CopieCasesT::caseBanques})},
  };
  for (const Cas& c : cas) {
    CopieDossierOptions o;
    for (CopieEntier e : c.choix) o[e] = 1;
    CopieCasesT cases;
    cases.Activer(o);
    EXPECT_EQ(CopieForcees(cases), c.forcees) << c.nom;
  }
}

TEST(CopieCasesFichiers, ARuleWhoseChoiceWentFreesItsBoxesAndKeepsTheirTicks) {
  CopieDossierOptions o;
  o[bPiecesVentes] = o[bTickets] = o[bRelationClient] = o[bDEB] = o[bPaiementsFrn] = 1;
  CopieCasesT cases;
  cases.Activer(o);
  EXPECT_FALSE(cases.GetEtat(CopieCasesT::caseTablesDEB).actif);
  // Back to the pages before: nothing chosen any more.
  CopieDossierOptions rien;
  cases.Activer(rien);
  EXPECT_TRUE(CopieForcees(cases).empty());
  EXPECT_TRUE(cases.GetEtat(CopieCasesT::caseTablesDEB).coche);
  EXPECT_TRUE(cases.GetEtat(CopieCasesT::caseAbonnements).coche);
}

TEST(CopieCasesFichiers, SupplierPaymentsLeaveTheSuppliersFreeAgainByTheDocumentsRule) {
  // Rule 7 forces both, rule 8 (no documents) frees "Fournisseurs" again.
  CopieDossierOptions o;
  o[bPaiementsFrn] = 1;
  CopieCasesT cases;
  cases.SetEtat(CopieCasesT::caseFournisseurs, false, false);
  cases.Activer(o);
  EXPECT_TRUE(cases.GetEtat(CopieCasesT::caseFournisseurs).coche);
  EXPECT_TRUE(cases.GetEtat(CopieCasesT::caseFournisseurs).actif);
  EXPECT_FALSE(cases.GetEtat(CopieCasesT::caseFamillesFourn).actif);
}

TEST(CopieCasesFichiers, HistoryDoesNotFreeTheCustomersThatSalesForced) {
  CopieDossierOptions o;
  o[bPiecesVentes] = 1;
  CopieCasesT cases;
  cases.Activer(o);
  EXPECT_FALSE(cases.GetEtat(CopieCasesT::caseClients).actif);
  o[bRelationClient] = 0;  // rule 4 is left out when rule 1 forced
  cases.Activer(o);
  EXPECT_FALSE(cases.GetEtat(CopieCasesT::caseClients).actif);
}

TEST(CopieCasesFichiers, SubscriptionsAloneBringArticlesAndDepotsAndAllowNext) {
  CopieDossierOptions o;
  CopieCasesT cases;
  cases.Activer(o);
  EXPECT_FALSE(cases.Complet());
  cases.SetEtat(CopieCasesT::caseAbonnements, true, true);
  cases.Clic(CopieCasesT::caseAbonnements, o);
  EXPECT_TRUE(cases.Complet());
  EXPECT_TRUE(cases.GetEtat(CopieCasesT::caseArticles).coche);
  EXPECT_TRUE(cases.GetEtat(CopieCasesT::caseDepots).coche);
  EXPECT_FALSE(cases.GetEtat(CopieCasesT::caseDepots).actif);
  // Unticking the articles frees the depots.
  cases.SetEtat(CopieCasesT::caseAbonnements, false, true);
  cases.SetEtat(CopieCasesT::caseArticles, false, true);
  cases.Clic(CopieCasesT::caseArticles, o);
  EXPECT_TRUE(cases.GetEtat(CopieCasesT::caseDepots).actif);
}

TEST(CopieCasesFichiers, CustomersBringTheirClassification) {
  CopieDossierOptions o;
  CopieCasesT cases;
  cases.SetEtat(CopieCasesT::caseClients, true, true);
  cases.Clic(CopieCasesT::caseClients, o);
  EXPECT_FALSE(cases.GetEtat(CopieCasesT::caseClassification).actif);
  cases.SetEtat(CopieCasesT::caseClients, false, true);
  cases.Clic(CopieCasesT::caseClients, o);
  EXPECT_TRUE(cases.GetEtat(CopieCasesT::caseClassification).actif);
  EXPECT_TRUE(cases.GetEtat(CopieCasesT::caseClassification).coche);
}

TEST(CopieCasesFichiers, PriceGridsTickThenUntickLeavesTheirBoxesTickedAndEnabled) {
  CopieDossierOptions o;
  CopieCasesT cases;
  cases.SetEtat(CopieCasesT::caseGrillesTarifs, true, true);
  cases.Clic(CopieCasesT::caseGrillesTarifs, o);
  EXPECT_FALSE(cases.GetEtat(CopieCasesT::caseGammes).actif);
  EXPECT_TRUE(cases.GetEtat(CopieCasesT::caseDepots).coche);
  cases.SetEtat(CopieCasesT::caseGrillesTarifs, false, true);
  cases.Clic(CopieCasesT::caseGrillesTarifs, o);
  for (CopieCasesT::Case c : {CopieCasesT::caseFamillesArticles, CopieCasesT::caseArticles, CopieCasesT::caseCodesRemises, CopieCasesT::caseUnites,
                     CopieCasesT::caseTauxTVA, CopieCasesT::caseFournisseurs, CopieCasesT::casePromotions, CopieCasesT::caseLocalisations,
                     CopieCasesT::caseCollections, CopieCasesT::caseGammes, CopieCasesT::caseDepots}) {
    EXPECT_TRUE(cases.GetEtat(c).coche) << c;
    EXPECT_TRUE(cases.GetEtat(c).actif) << c;
  }
  // With documents chosen, the grids leave the forced boxes as they are.
  o[bPiecesStock] = 1;
  CopieCasesT avecPieces;
  avecPieces.Activer(o);
  avecPieces.SetEtat(CopieCasesT::caseGrillesTarifs, false, true);
  avecPieces.Clic(CopieCasesT::caseGrillesTarifs, o);
  EXPECT_FALSE(avecPieces.GetEtat(CopieCasesT::caseArticles).actif);
}

TEST(CopieCasesFichiers, SelectAllTwiceUnticksOnlyTheEnabledBoxes) {
  CopieDossierOptions o;
  o[bDEB] = 1;
  CopieCasesT cases;
  cases.Activer(o);
  cases.SelectionnerTout(o);
  EXPECT_TRUE(cases.IsToutSelectionne());
  EXPECT_EQ(CopieCochees(cases).size(), static_cast<size_t>(CopieCasesT::kNbCases));
  cases.SelectionnerTout(o);
  EXPECT_FALSE(cases.IsToutSelectionne());
  EXPECT_EQ(CopieCochees(cases), std::set<CopieCasesT::Case>{CopieCasesT::caseTablesDEB});
  EXPECT_FALSE(cases.Complet() && CopieCochees(cases).empty());
  // Stored: the ticked box alone.
  CopieDossierOptions stocke;
  cases.Stocker(stocke);
  EXPECT_EQ(stocke[bTablesDEB], 1);
  EXPECT_EQ(stocke[bArticles], 0);
}

using copie_test::CopieSource;

TEST_F(CopieSource, ASourceLikeTheOpenDossierPassesAndStaysByteEqual) {
  const std::string data = Source();
  const auto avant = copie_test::SourceBytes(data);
  EXPECT_EQ(CopieSourceDossier::Verifier(m_cible, data.c_str(), m_societeCible.data()), CopieSourceDossier::refusAucun);
  EXPECT_EQ(copie_test::SourceBytes(data), avant);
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
      {"devise", {}, "CHF", {3, 5}, CopieSourceDossier::refusDevise, 5989, 64705},
      {"second axe plus large de 2", {}, "EUR", {3, 7}, CopieSourceDossier::refusGammes, 5989, 5991},
      {"un axe de moins", {}, "EUR", {3}, CopieSourceDossier::refusGammes, 5989, 5991},
      {"sans fiche société", {}, nullptr, {}, CopieSourceDossier::refusSociete, 5989, 5993},
  };
  for (const Cas& c : cas) {
    const std::string data = Source(c.changer, c.devise, c.gammes);
    const auto avant = copie_test::SourceBytes(data);
    const auto refus = CopieSourceDossier::Verifier(m_cible, data.c_str(), m_societeCible.data());
    EXPECT_EQ(refus, c.refus) << c.nom;
    EXPECT_EQ(CopieSourceDossier::Instruction(refus), c.instruction) << c.nom;
    EXPECT_EQ(CopieSourceDossier::Contenu(refus), c.contenu) << c.nom;
    EXPECT_EQ(copie_test::SourceBytes(data), avant) << c.nom;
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
  const auto avant = copie_test::SourceBytes(data);
  {
    EDataTable table;
    ASSERT_TRUE(table.OpenReadOnly(rubrique, (data + "/tralon.db").c_str()));
    ASSERT_GE(table.GetFirst(0), 0);
    EXPECT_LT(table.Insert(), 0);
    EXPECT_LT(table.Update(), 0);
  }
  EXPECT_EQ(copie_test::SourceBytes(data), avant);
  ASSERT_EQ(ESchema::IsServerFolder(data.c_str()), DossiersOnServer());
  if (DossiersOnServer()) {
    // On the server the session itself is read-only: a write that got past
    // the table would still be refused there, and a missing table is not made.
    EPgConnection connection;
    std::string error;
    ASSERT_TRUE(connection.Read((data + "/" + ESchema::kConnectionFile).c_str(), error)) << error;
    std::unique_ptr<EPgDatabase> lecture = EPgDatabase::OpenReadOnly(connection, error);
    ASSERT_NE(lecture, nullptr) << error;
    EXPECT_FALSE(lecture->Exec("CREATE TABLE copie_ecriture(a integer)"));
    EXPECT_EQ(lecture->OpenTable(Chaine("CopieAbsente"), {}, true), nullptr);
    EXPECT_FALSE(lecture->TableExists(Chaine("CopieAbsente")));
  }
  EDataTable absente;
  EXPECT_FALSE(absente.OpenReadOnly(rubrique, (m_root + "/nulle-part.db").c_str()));
  EXPECT_FALSE(std::filesystem::exists(m_root + "/nulle-part.db"));
}
