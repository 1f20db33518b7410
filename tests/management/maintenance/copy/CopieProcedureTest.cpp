// The whole copy from the source dossier into the open one: the company
// record's parts, customers with what they bring, depots, articles and a
// barcode already taken, subscriptions twice, the purge of what the copy
// brought, the event of each run, and the command's report and right.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/EFiltersAchat.h"
#include "dict/AbtDesc.h"
#include "dict/AbtDescLigne.h"
#include "dict/AbtUsage.h"
#include "dict/ArbreRepartition.h"
#include "dict/Article.h"
#include "dict/CombiGammes.h"
#include "dict/Gamme1.h"
#include "dict/Client.h"
#include "dict/Contacts.h"
#include "dict/Depot.h"
#include "dict/FamCli.h"
#include "dict/Societe.h"
#include "framework/heddon/EEventLog.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CAppCommandTargets.h"
#include "management/maintenance/copy/CCopieDossierDlg.h"
#include "management/maintenance/copy/CWizCopieDossier.h"
#include "management/maintenance/copy/CopieDossierCommande.h"
#include "tests/management/maintenance/copy/CopieWizardDossier.h"

namespace {

using Remplir = std::function<void(uint8_t*)>;

void CopieTestTexte(uint8_t* r, const DFieldLayout& f, const char* texte) {
  std::strncpy(reinterpret_cast<char*>(r + f.offset), texte, static_cast<size_t>(f.width - 1));
}

std::string CopieTestLire(const uint8_t* r, const DFieldLayout& f) {
  return std::string(reinterpret_cast<const char*>(r + f.offset),
                     strnlen(reinterpret_cast<const char*>(r + f.offset), static_cast<size_t>(f.width)));
}

class CopieProcedureTest : public copie_test::CopieWizardDossier {
 protected:
  void SetUp() override {
    CopieWizardDossier::SetUp();
    m_app->SetCountry();
    ASSERT_TRUE(m_dicoSource.Load((m_sourceData + "/tralon.dic").c_str()));
    m_options.m_strDossierSource = m_sourceData.c_str();
  }

  // Writes records into the source dossier's table `id`.
  void Source(uint32_t id, const std::vector<Remplir>& records) {
    ESchema schema;
    ASSERT_TRUE(schema.Open(&m_dicoSource, m_sourceData.c_str(), false));
    EDataTable table(static_cast<int>(id), &schema);
    for (const Remplir& remplir : records) {
      table.InitBuffer();
      remplir(static_cast<uint8_t*>(table.GetBuffer()));
      ASSERT_GE(table.Insert(), 0);
    }
    schema.Close();
  }

  // Writes records into the open dossier's table `id`.
  static void Cible(uint32_t id, const std::vector<Remplir>& records) {
    EDataTable table(static_cast<int>(id), ESchema::GetCurrent());
    for (const Remplir& remplir : records) {
      table.InitBuffer();
      remplir(static_cast<uint8_t*>(table.GetBuffer()));
      ASSERT_GE(table.Insert(), 0);
    }
  }

  // The records of the open dossier's table `id`, in key order.
  static std::vector<std::vector<uint8_t>> Lire(uint32_t id) {
    EDataTable table(static_cast<int>(id), ESchema::GetCurrent());
    std::vector<std::vector<uint8_t>> records;
    const int taille = table.GetRubric()->GetRecordSize();
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
      records.emplace_back(r, r + taille);
    }
    return records;
  }

  static std::vector<uint8_t> Trouver(uint32_t id, const char* code, int n) {
    EDataTable table(static_cast<int>(id), ESchema::GetCurrent());
    std::vector<char> cle(static_cast<size_t>(n), 0);
    std::strncpy(cle.data(), code, cle.size() - 1);
    if (table.GetEqual(0, cle.data(), n) < 0) return {};
    const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
    return {r, r + table.GetRubric()->GetRecordSize()};
  }

  bool Copier() {
    CCopieDossierDlg dialogue(m_options, m_dicoSource);
    const bool ok = dialogue.RecopierDossier();
    m_journal = dialogue.GetJournal();
    m_echec = dialogue.GetEchec();
    return ok;
  }

  // The texts of the open dossier's events of kind "RAD".
  static std::vector<Chaine> Evenements() {
    ESchema* schema = ESchema::GetCurrent();
    EEventLog log(schema->GetDico()->GetDico()->FindRubric("EventLog"), schema);
    std::vector<Chaine> textes;
    EDataTable* table = log.GetTable();
    if (!table) return textes;
    table->ReadBlobs(true);
    for (long p = table->GetFirst(0); p >= 0; p = table->GetNext()) {
      EFieldSet& f = table->Fields();
      const Chaine genre(static_cast<const char*>(f[EEventLog::kKindField].GetData()), f[EEventLog::kKindField].GetSize(), true);
      if (!(genre == Chaine("RAD"))) continue;
      std::string valeur;
      table->GetBlobValue(f[EEventLog::kTextField].GetID(), valeur);
      textes.push_back(Chaine(valeur.data(), static_cast<int>(valeur.size())));
    }
    return textes;
  }

  static Remplir Client(const char* code, const char* nom, const char* famille = "", const char* grille = "",
                        const char* mode = "") {
    return [=](uint8_t* r) {
      namespace C = dict::Client;
      CopieTestTexte(r, C::Code, code);
      CopieTestTexte(r, C::Nom, nom);
      CopieTestTexte(r, C::AdresseFacturation, "1 rue du Port");
      CopieTestTexte(r, C::AdresseLivraison, "2 quai des Docks");
      CopieTestTexte(r, C::CodeFamille, famille);
      CopieTestTexte(r, C::CodeGrilleTarifs, grille);
      CopieTestTexte(r, C::CodeModeRegl, mode);
    };
  }

  static Remplir Code(const DFieldLayout& f, const char* code) {
    return [&f, code](uint8_t* r) { CopieTestTexte(r, f, code); };
  }

  DDicoHandler m_dicoSource;
  CopieDossierOptions m_options;
  Chaine m_journal, m_echec;
};

TEST_F(CopieProcedureTest, NoOptionWritesTheFrameOfTheLogAndItsEvent) {
  ASSERT_TRUE(Copier()) << m_echec.GetString();
  const Chaine attendu = Chaine("Recopie du dossier :") + Chaine(m_sourceData.c_str()) +
                         Chaine("\r\nDonnées récupérées du dossier :\r\n\r\nSuppression des fiches non utilisées :\r\n");
  EXPECT_EQ(m_journal, attendu);
  const auto evenements = Evenements();
  ASSERT_EQ(evenements.size(), 1u);
  EXPECT_EQ(evenements[0], attendu);
  EXPECT_FALSE(copie_dossier::ARecalculer(m_options));
}

TEST_F(CopieProcedureTest, ANewCustomerArrivesWithItsBlocksAndAnExistingOneStaysWhole) {
  namespace C = dict::Client;
  namespace K = dict::Contacts;
  Cible(C::kTableId, {Client("C2", "Cible seule")});
  Source(C::kTableId, {Client("C1", "Nouveau", "FAM", "GRI", "CHQ"), Client("C2", "Source")});
  Source(K::kTableId, {[](uint8_t* r) {
                         CopieTestTexte(r, K::CodeTiers, "C2");
                         CopieTestTexte(r, K::NomContact, "Contact source de C2");
                       },
                       [](uint8_t* r) {
                         CopieTestTexte(r, K::CodeTiers, "C1");
                         CopieTestTexte(r, K::NomContact, "Contact de C1");
                       }});
  m_options[bClients] = 1;
  m_options[bFamillesClients] = 1;
  m_options[bModesReglement] = 1;
  const auto cibleAvant = Trouver(C::kTableId, "C2", C::Code.width);
  ASSERT_TRUE(Copier()) << m_echec.GetString();
  EXPECT_EQ(m_options[nClients], 1);
  const auto nouveau = Trouver(C::kTableId, "C1", C::Code.width);
  ASSERT_FALSE(nouveau.empty());
  EXPECT_EQ(CopieTestLire(nouveau.data(), C::AdresseFacturation), "1 rue du Port");
  EXPECT_EQ(CopieTestLire(nouveau.data(), C::AdresseLivraison), "2 quai des Docks");
  EXPECT_EQ(CopieTestLire(nouveau.data(), C::CodeFamille), "FAM");
  EXPECT_EQ(CopieTestLire(nouveau.data(), C::CodeModeRegl), "CHQ");
  // The price grids were not copied: the customer's grid goes.
  EXPECT_EQ(CopieTestLire(nouveau.data(), C::CodeGrilleTarifs), "");
  EXPECT_EQ(Trouver(C::kTableId, "C2", C::Code.width), cibleAvant);
  int contactsC1 = 0, contactsC2 = 0;
  for (const auto& r : Lire(K::kTableId)) {
    if (CopieTestLire(r.data(), K::CodeTiers) == "C1") ++contactsC1;
    if (CopieTestLire(r.data(), K::CodeTiers) == "C2") ++contactsC2;
  }
  EXPECT_EQ(contactsC1, 1);
  EXPECT_EQ(contactsC2, 0);
}

TEST_F(CopieProcedureTest, PreferencesKeepTheTaxesAndCountersAndTaxesAloneChangeOnlyThem) {
  namespace S = dict::Societe;
  const auto avant = Lire(S::kTableId);
  ASSERT_EQ(avant.size(), 1u);
  // The source: other tax rates, another quote validity, other counters.
  Societe([](uint8_t* r) {
    const double taux = 33.5;
    std::memcpy(r + S::TableTVA.offset + S::TableTVA.width, &taux, sizeof taux);
    r[S::ValiditeDevisJours.offset] = 77;
    std::memset(r + S::NumPiece.offset, 0x11, S::NumPiece.width);
  });
  m_options[bPreferences] = 1;
  ASSERT_TRUE(Copier()) << m_echec.GetString();
  auto apres = Lire(S::kTableId)[0];
  const int taxes = S::TableTVA.width * S::TableTVA.repeat;
  EXPECT_EQ(apres[S::ValiditeDevisJours.offset], 77);
  EXPECT_EQ(0, std::memcmp(apres.data() + S::TableTVA.offset, avant[0].data() + S::TableTVA.offset, taxes));
  EXPECT_EQ(0, std::memcmp(apres.data() + S::NumPiece.offset, avant[0].data() + S::NumPiece.offset, S::NumPiece.width));
  EXPECT_EQ(m_options[nPreferences], 1);

  CopieDossierOptions taxesSeules;
  taxesSeules.m_strDossierSource = m_options.m_strDossierSource;
  taxesSeules[bTauxTVA] = 1;
  m_options = taxesSeules;
  const auto milieu = Lire(S::kTableId)[0];
  ASSERT_TRUE(Copier()) << m_echec.GetString();
  apres = Lire(S::kTableId)[0];
  double taux = 0;
  std::memcpy(&taux, apres.data() + S::TableTVA.offset + S::TableTVA.width, sizeof taux);
  EXPECT_DOUBLE_EQ(taux, 33.5);
  // Nothing but the two tables moved.
  // The record as stored (what follows is worked out at each reading).
  for (size_t i = 0; i < static_cast<size_t>(S::LibelleDevise.offset); ++i) {
    const bool table = (i >= static_cast<size_t>(S::TableTVA.offset) && i < static_cast<size_t>(S::TableTVA.offset + taxes)) ||
                       (i >= static_cast<size_t>(S::TauxTPF.offset) && i < static_cast<size_t>(S::TauxTPF.offset + taxes));
    if (!table) {
      ASSERT_EQ(apres[i], milieu[i]) << i;
    }
  }
  EXPECT_EQ(m_options[nTauxTaxes], 1);
  EXPECT_EQ(m_options[nPreferences], 0);
}

TEST_F(CopieProcedureTest, ASourceMainDepotArrivesAsAnOrdinaryOneAndTheReportNamesTheDepots) {
  namespace D = dict::Depot;
  Cible(D::kTableId, {[](uint8_t* r) {
          CopieTestTexte(r, D::Code, "CIB");
          r[D::DepotPrincipal.offset] = 1;
        }});
  Source(D::kTableId, {[](uint8_t* r) {
                         CopieTestTexte(r, D::Code, "PRI");
                         r[D::DepotPrincipal.offset] = 1;
                       },
                       Code(D::Code, "SEC")});
  m_options[bDepots] = 1;
  int recalculs = 0;
  m_messages.Clear();
  // The wizard's Finish held the dossier; the command gives it back.
  ASSERT_TRUE(m_app->GetDicoLoader()->SetExclusive(true));
  ASSERT_TRUE(copie_dossier::Executer(*m_app, m_options, [&recalculs] { ++recalculs; }));
  EXPECT_EQ(recalculs, 1);
  EXPECT_EQ(m_options[nDepots], 2);
  EXPECT_EQ(Trouver(D::kTableId, "CIB", D::Code.width)[D::DepotPrincipal.offset], 1);
  EXPECT_EQ(Trouver(D::kTableId, "PRI", D::Code.width)[D::DepotPrincipal.offset], 0);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].content, Chaine("2 Fiche(s) Dépot copiée(s)\n"));
  EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconInformation);
  // Given back: another holder may take the dossier.
  ASSERT_TRUE(m_app->GetDicoLoader()->SetExclusive(true));
  m_app->GetDicoLoader()->SetExclusive(false);
}

TEST_F(CopieProcedureTest, NothingToCopyIsToldWithoutRecalculation) {
  namespace D = dict::Depot;
  Cible(D::kTableId, {Code(D::Code, "UN")});
  Source(D::kTableId, {Code(D::Code, "UN")});
  m_options[bDepots] = 1;
  int recalculs = 0;
  m_messages.Clear();
  ASSERT_TRUE(copie_dossier::Executer(*m_app, m_options, [&recalculs] { ++recalculs; }));
  EXPECT_EQ(recalculs, 0);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].content, Chaine("Aucun enregistrement à copier..."));
  // The trade declarations asked: recalculated, with an empty report.
  m_options[bDEB] = 1;
  m_messages.Clear();
  ASSERT_TRUE(copie_dossier::Executer(*m_app, m_options, [&recalculs] { ++recalculs; }));
  EXPECT_EQ(recalculs, 1);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_TRUE(m_messages.Messages()[0].content.IsEmpty());
}

TEST_F(CopieProcedureTest, ABarcodeAlreadyTakenLeavesTheDossierAsItWasAndSaysSo) {
  namespace A = dict::Article;
  namespace C = dict::Client;
  Cible(A::kTableId, {[](uint8_t* r) {
          CopieTestTexte(r, A::CodeArt, "T1");
          CopieTestTexte(r, A::CodeSecondaire, "999");
        }});
  Source(C::kTableId, {Client("C9", "Avant les articles")});
  Source(A::kTableId, {[](uint8_t* r) {
                         CopieTestTexte(r, A::CodeArt, "A1");
                         CopieTestTexte(r, A::CodeSecondaire, "123");
                       },
                       [](uint8_t* r) {
                         CopieTestTexte(r, A::CodeArt, "A2");
                         CopieTestTexte(r, A::CodeSecondaire, "999");
                       }});
  m_options[bClients] = 1;
  m_options[bArticles] = 1;
  const auto clients = Lire(C::kTableId), articles = Lire(A::kTableId), societe = Lire(dict::Societe::kTableId);
  ASSERT_FALSE(Copier());
  EXPECT_EQ(Lire(C::kTableId), clients);
  EXPECT_EQ(Lire(A::kTableId), articles);
  EXPECT_EQ(Lire(dict::Societe::kTableId), societe);
  EXPECT_EQ(m_options[nClients], 0);
  EXPECT_EQ(m_options[nArticles], 0);
  EXPECT_EQ(m_echec, Chaine("La copie s'est arrêtée à l'étape « Articles » : Le code barre : 999 de l'article : A2 est "
                             "déjà affecté à l'article T1...\nCopie impossible !"));
  const auto evenements = Evenements();
  ASSERT_EQ(evenements.size(), 1u);
  EXPECT_EQ(evenements[0], Chaine("Recopie du dossier :") + Chaine(m_sourceData.c_str()) +
                               Chaine("\r\nCopie abandonnée, le dossier est resté tel qu'il était : ") + m_echec);
  // The command tells it and reports nothing more.
  m_messages.Clear();
  int recalculs = 0;
  EXPECT_FALSE(copie_dossier::Executer(*m_app, m_options, [&recalculs] { ++recalculs; }));
  EXPECT_EQ(recalculs, 0);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_EQ(Lire(A::kTableId), articles);
}

TEST_F(CopieProcedureTest, SubscriptionsCopyTwiceTheSecondAddingNothing) {
  namespace AD = dict::AbtDesc;
  namespace AL = dict::AbtDescLigne;
  Source(AD::kTableId, {Code(AD::CodeAbtDesc, "ABO1")});
  Source(AL::kTableId, {[](uint8_t* r) {
                          CopieTestTexte(r, AL::CodeAbtDesc, "ABO1");
                          const double p = 1;
                          std::memcpy(r + AL::Position.offset, &p, sizeof p);
                        },
                        [](uint8_t* r) {
                          CopieTestTexte(r, AL::CodeAbtDesc, "ABO1");
                          const double p = 2;
                          std::memcpy(r + AL::Position.offset, &p, sizeof p);
                        }});
  m_options[bAbonnements] = 1;
  ASSERT_TRUE(Copier()) << m_echec.GetString();
  EXPECT_EQ(m_options[nAbonnements], 1);
  EXPECT_EQ(Lire(AL::kTableId).size(), 2u);
  m_options[nAbonnements] = 0;
  ASSERT_TRUE(Copier()) << m_echec.GetString();
  EXPECT_EQ(m_options[nAbonnements], 0);
  EXPECT_EQ(Lire(AD::kTableId).size(), 1u);
  EXPECT_EQ(Lire(AL::kTableId).size(), 2u);
}

TEST_F(CopieProcedureTest, ThePurgeTakesOnlyWhatTheCopyBrought) {
  namespace F = dict::FamCli;
  Cible(F::kTableId, {Code(F::Code, "AVANT")});
  Source(F::kTableId, {Code(F::Code, "APPORT")});
  m_options[bFamillesClients] = 1;
  m_options.Purge(purgeFamillesClients) = true;
  ASSERT_TRUE(Copier()) << m_echec.GetString();
  EXPECT_EQ(m_options[nFamillesClients], 1);
  EXPECT_EQ(m_options[nSupprFamillesClients], 1);
  EXPECT_FALSE(Trouver(F::kTableId, "AVANT", F::Code.width).empty());
  EXPECT_TRUE(Trouver(F::kTableId, "APPORT", F::Code.width).empty());
  const Chaine fin("Suppression des fiches non utilisées :\r\nFiches Familles Clients non utilisées");
  EXPECT_EQ(m_journal.Right(fin.GetLength()), fin);
}

TEST_F(CopieProcedureTest, TheCommandAsksItsRight) {
  int lancements = 0;
  m_app->GetCommandTargets().dossierCopy = [&lancements](CTralonApp&) { ++lancements; };
  EWistral::SetCurrentUser("VENDEUR", {4, 20400});
  m_messages.Clear();
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_RECOPIER_DOSSIER));
  EXPECT_EQ(lancements, 0);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].content, Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !"));
  EWistral::SetCurrentUser("COPISTE", {CTralonApp::ID_RECOPIER_DOSSIER});
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_RECOPIER_DOSSIER));
  EXPECT_EQ(lancements, 1);
}

TEST_F(CopieProcedureTest, TheLogNamesEachGroupWithItsPeriodAndTheTypesCopied) {
  m_options[bPiecesVentes] = 1;
  m_options[bFacturesCli] = 1;
  m_options[bDevis] = 1;
  m_options[bPiecesStock] = 1;
  m_options[bTransferts] = 1;
  m_options[bPaiementsCli] = 1;
  m_options.m_dateDebutVentes = EDate(2026, 12, 1);
  m_options.m_dateFinVentes = EDate(2026, 12, 31);
  m_options.m_dateDebutStock = EDate(2026, 2, 28);
  m_options.m_dateFinStock = EDate(2027, 1, 31);
  m_options.m_dateDebutPaiementsCli = EDate(2026, 1, 1);
  m_options.m_dateFinPaiementsCli = EDate(2026, 12, 31);
  ASSERT_TRUE(Copier()) << m_echec.GetString();
  // Transfers add no name: the stock group's list stays empty.
  EXPECT_EQ(m_journal, Chaine("Recopie du dossier :") + Chaine(m_sourceData.c_str()) +
                           Chaine("\r\nPièces de ventes du 01/12/2026 au 31/12/2026\r\nDevis, Facture\r\n"
                                  "Pièces de stock du 28/02/2026 au 31/01/2027\r\n\r\n"
                                  "Paiements Clients du 01/01/2026 au 31/12/2026\r\n"
                                  "Données récupérées du dossier :\r\n\r\nSuppression des fiches non utilisées :\r\n"));
}

TEST_F(CopieProcedureTest, ACustomersSubscriptionsTakeTheOpenDossiersNumbers) {
  namespace C = dict::Client;
  namespace U = dict::AbtUsage;
  Source(C::kTableId, {Client("C5", "Abonné")});
  Source(U::kTableId, {[](uint8_t* r) {
                         const int32_t n = 40;
                         std::memcpy(r + U::NumAbonnement.offset, &n, 4);
                         CopieTestTexte(r, U::CodeClient, "C5");
                         CopieTestTexte(r, U::CodeAbtDesc, "ABO1");
                         const int32_t piece = 12;
                         std::memcpy(r + U::NumeroPiece.offset, &piece, 4);
                       }});
  // The open dossier has a subscription numbered 1 already.
  Cible(U::kTableId, {[](uint8_t* r) {
          const int32_t n = 1;
          std::memcpy(r + U::NumAbonnement.offset, &n, 4);
          CopieTestTexte(r, U::CodeClient, "AUTRE");
        }});
  m_options[bClients] = 1;
  m_options[bAbonnements] = 1;
  ASSERT_TRUE(Copier()) << m_echec.GetString();
  EXPECT_EQ(m_options[nAbonnementsClients], 1);
  const auto abonnements = Lire(U::kTableId);
  ASSERT_EQ(abonnements.size(), 2u);
  int32_t numero = 0, piece = -1;
  std::memcpy(&numero, abonnements[1].data() + U::NumAbonnement.offset, 4);
  std::memcpy(&piece, abonnements[1].data() + U::NumeroPiece.offset, 4);
  EXPECT_EQ(numero, 2);
  EXPECT_EQ(piece, 0);
  EXPECT_EQ(m_options.Correspondance(40), 2);
  EXPECT_EQ(m_options.Correspondance(41), -1);
}

TEST_F(CopieProcedureTest, ObjectsAndOtherContactsComeOnceAndASettingWithoutItsModelStays) {
  namespace K = dict::Contacts;
  constexpr uint32_t kObjets = 16128, kFactPeriode = 16600;
  const auto objet = [](int16_t numero, const char* texte) {
    return [=](uint8_t* r) {
      std::memcpy(r, &numero, 2);
      const int16_t action = 3;
      std::memcpy(r + 2, &action, 2);
      std::strncpy(reinterpret_cast<char*>(r + 4), texte, 99);
    };
  };
  const auto autre = [](const char* nom) {
    return [=](uint8_t* r) {
      r[K::TypeTiers.offset] = 3;
      CopieTestTexte(r, K::NomContact, nom);
    };
  };
  Cible(kObjets, {objet(1, "Visite")});
  Source(kObjets, {objet(1, "Visite"), objet(2, "Appel")});
  Cible(K::kTableId, {autre("Dupont")});
  Source(K::kTableId, {autre("Dupont"), autre("Martin")});
  // A customer's setting whose model invoice is not in the open dossier.
  Source(kFactPeriode, {[](uint8_t* r) {
           CopieTestTexte(r + 1, dict::Client::Code, "C1");
           r[40] = 23;
           const int32_t numero = 99;
           std::memcpy(r + 45, &numero, 4);
         }});
  m_options[bLibellesObjets] = 1;
  m_options[bContactsAutres] = 1;
  m_options[bFamillesClients] = 1;
  ASSERT_TRUE(Copier()) << m_echec.GetString();
  EXPECT_EQ(m_options[nLibellesObjets], 1);
  EXPECT_EQ(Lire(kObjets).size(), 2u);
  EXPECT_EQ(m_options[nContactsAutres], 1);
  EXPECT_EQ(Lire(K::kTableId).size(), 2u);
  EXPECT_EQ(m_options[nFactPeriodiques], 0);
  EXPECT_TRUE(Lire(kFactPeriode).empty());
}

TEST_F(CopieProcedureTest, VariantValuesAndCombinationsComeWithTheAxesAndTheirArticlesOnlyWithThem) {
  namespace G = dict::Gamme1;
  namespace AR = dict::ArbreRepartition;
  namespace CG = dict::CombiGammes;
  namespace A = dict::Article;
  {
    EDataTable societe(dict::Societe::kTableId, ESchema::GetCurrent());
    ASSERT_GE(societe.GetFirst(0), 0);
    const int16_t un = 1;
    std::memcpy(static_cast<uint8_t*>(societe.GetBuffer()) + dict::Societe::NbGammes.offset, &un, 2);
    ASSERT_GE(societe.Update(), 0);
  }
  Cible(G::kTableId, {Code(G::Code, "R")});
  Source(G::kTableId, {Code(G::Code, "R"), Code(G::Code, "B")});
  Source(AR::kTableId, {Code(AR::Code, "T1")});
  Source(CG::kTableId, {[](uint8_t* r) {
                          CopieTestTexte(r, CG::CodeProprietaire, "T1");
                          CopieTestTexte(r, CG::Gamme1, "R");
                        },
                        [](uint8_t* r) {
                          CopieTestTexte(r, CG::CodeProprietaire, "T1");
                          CopieTestTexte(r, CG::Gamme1, "B");
                        }});
  Source(A::kTableId, {[](uint8_t* r) {
    CopieTestTexte(r, A::CodeArt, "PULL");
    CopieTestTexte(r, A::CodeGamme1, "R");
  }});
  m_options[bArticles] = 1;
  ASSERT_TRUE(Copier()) << m_echec.GetString();
  EXPECT_EQ(m_options[nArticles], 0);
  m_options[bGammes] = 1;
  ASSERT_TRUE(Copier()) << m_echec.GetString();
  EXPECT_EQ(m_options[nArticles], 1);
  EXPECT_EQ(m_options[nGammes], 1);
  EXPECT_EQ(Lire(G::kTableId).size(), 2u);
  EXPECT_EQ(m_options[nCombiGammes], 1);
  EXPECT_EQ(Lire(CG::kTableId).size(), 2u);
}

TEST_F(CopieProcedureTest, PurchaseFiltersComeFromTheirOwnFileAndSalesFiltersFromTheDossier) {
  const auto filtre = [](int32_t id, const char* nom) {
    return [=](uint8_t* r) {
      std::memcpy(r, &id, 4);
      std::strncpy(reinterpret_cast<char*>(r + 12), nom, 63);
    };
  };
  Source(EFilters::kDicoId, {filtre(5, "Ventes de mai")});
  {
    ESchema schema;
    ASSERT_TRUE(schema.Open(&m_dicoSource, m_sourceData.c_str(), false));
    EDataTable achats(EFilters::kDicoId, Chaine((m_sourceData + "/" + EFiltersAchat::kFileName).c_str()), 3, 0, false,
                      false, &schema);
    achats.InitBuffer();
    filtre(7, "Achats de juin")(static_cast<uint8_t*>(achats.GetBuffer()));
    ASSERT_GE(achats.Insert(), 0);
  }
  Cible(EFilters::kDicoId, {filtre(5, "Le mien")});
  m_options[bFiltres] = 1;
  ASSERT_TRUE(Copier()) << m_echec.GetString();
  EXPECT_EQ(m_options[nFiltres], 1);
  const auto ventes = Lire(EFilters::kDicoId);
  ASSERT_EQ(ventes.size(), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(ventes[0].data() + 12), "Le mien");
  EFiltersAchat achats;
  ASSERT_GE(achats.GetFirst(0), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(achats.GetBuffer()) + 12, "Achats de juin");
}

TEST_F(CopieProcedureTest, OnlyTheOpenDossierKnownNoWizardShows) {
  // The workstation's dossiers are those its welcome screen lists: none
  // but the open one here.
  ASSERT_TRUE(CWizCopieDossier::DossiersSources(Chaine(m_path.c_str())).empty());
  m_messages.Clear();
  copie_dossier::Recopier(*m_app);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].instruction, Chaine("Opération impossible !"));
  EXPECT_EQ(m_messages.Messages()[0].content, Chaine("il n'existe qu'un seul dossier..."));
  EXPECT_TRUE(Evenements().empty());
}

}  // namespace
