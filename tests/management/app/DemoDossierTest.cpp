// What the demonstration dossier holds once the program's first run made
// it: the shop's families, articles with their prices and bar codes, an
// article weighed at the scale, customers, one holding the loyalty card of
// the shop's programme, payment modes, a register in the main depot and a salesperson
// who may sell; and a later start changes nothing of what the user changed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "business/company/CSociete.h"
#include "business/documents/CModeRegl.h"
#include "business/parties/CClient.h"
#include "business/parties/CFidelite.h"
#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Famille.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDate.h"
#include "framework/wistral/ERightsUser.h"
#include "management/app/CDemoDossier.h"
#include "management/app/CTralonApp.h"
#include "tests/management/app/AppFolders.h"

namespace demo_dossier_test {

std::string Champ(const void* record, int offset, int width) {
  const char* start = static_cast<const char*>(record) + offset;
  return std::string(start, strnlen(start, static_cast<size_t>(width)));
}

class DemoDossier : public AppFolders {};

TEST_F(DemoDossier, TheFirstStartMakesTheShopsRecords) {
  auto app = StartApp();
  ASSERT_TRUE(app->IsDossierOpen());
  ASSERT_EQ(app->GetDossierPath(), CDemoDossier::GetPath());

  std::map<std::string, std::string> familles;
  CFamille tableFamilles;
  for (long p = tableFamilles.GetFirst(0); p >= 0; p = tableFamilles.GetNext())
    familles[Champ(tableFamilles.GetBuffer(), CFamille::kCode, CFamille::kCodeSize)] =
        Champ(tableFamilles.GetBuffer(), CFamille::kLibelle, CFamille::kLibelleSize);
  EXPECT_EQ(familles, (std::map<std::string, std::string>{
                          {"BOIS", "Boissons"}, {"BOUL", "Boulangerie"}, {"EPIC", "\xC9picerie"},
                          {"FRUI", "Fruits et l\xE9gumes"}}));
  {
    // Its fruit and vegetables weighed at the scale.
    char cle[CFamille::kCodeSize] = {};
    std::strncpy(cle, "FRUI", sizeof cle - 1);
    ASSERT_GE(tableFamilles.GetEqual(0, cle, sizeof cle), 0);
    EXPECT_EQ(static_cast<const uint8_t*>(tableFamilles.GetBuffer())[dict::Famille::OptionFamille2.offset], 1);
  }

  // Each article in its family, its bar code a valid EAN-13 found by the
  // key the register scans on, and its price before tax the one its VAT
  // rate gives, in every price list.
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  ASSERT_NE(societe, nullptr);
  // The shop sells nothing in sizes or colours: no variant axis. It weighs
  // at its scale and keeps loyalty cards.
  EXPECT_EQ(RecordGet<int16_t>(societe, CSociete::kNbGammes), 0);
  EXPECT_EQ(societe[dict::Societe::BalanceOpenScale.offset], 1);
  EXPECT_EQ(societe[CSociete::kFideliteActive], 1);
  CArticle articles;
  std::set<std::string> codes;
  for (const CDemoDossier::SArticle& attendu : CDemoDossier::Articles()) {
    SCOPED_TRACE(attendu.code);
    char cle[CArticle::kCodeArtSize] = {};
    std::strncpy(cle, attendu.ean, sizeof cle - 1);
    ASSERT_GE(articles.GetEqual(5, cle, sizeof cle), 0);
    const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
    EXPECT_EQ(Champ(a, CArticle::kCodeArt, CArticle::kCodeArtSize), attendu.code);
    EXPECT_EQ(a[dict::Article::OptionFamille2.offset], attendu.pese ? 1 : 0) << "weighed at the scale";
    EXPECT_EQ(a[dict::Article::OptionFamille3.offset], 0) << "priced by the kilogram";
    EXPECT_TRUE(attendu.pese ? std::strlen(attendu.ean) == 5 : CArticle::IsEAN13Valide(Chaine(attendu.ean)));
    EXPECT_EQ(Champ(a, CArticle::kCodeFam, CArticle::kCodeFamSize), attendu.famille);
    EXPECT_EQ(familles.count(attendu.famille), 1u);
    EXPECT_EQ(RecordGet<int16_t>(a, CArticle::kStatut), CArticle::statutActif);
    EXPECT_EQ(a[dict::Article::AffichageEcranVente.offset], 0) << "shown on the article pad";
    const double taux = CSociete::GetTaux(societe, 0, attendu.codeTVA);
    EXPECT_GT(taux, 0);
    for (int i = 0; i < CArticle::kNbTarifs; ++i) {
      EXPECT_EQ(a[CArticle::kCodeTVA + i], attendu.codeTVA);
      EXPECT_NEAR(RecordGet<double>(a, CArticle::kPxVenteTTC + 8 * i), attendu.prixTTC, 1e-9);
      EXPECT_NEAR(RecordGet<double>(a, CArticle::kPxVenteHT + 8 * i), attendu.prixTTC / (1 + taux / 100), 0.005);
    }
    codes.insert(attendu.ean);
  }
  EXPECT_EQ(codes.size(), CDemoDossier::Articles().size()) << "every bar code its own";
  {
    // The scale's weight label of the apples, 1.250 kg, names them.
    Chaine label("2100101012501");
    double prix = 0, quantite = 0;
    EXPECT_EQ(articles.RechercherCodeBarre(label, prix, quantite), Chaine("POMME"));
    EXPECT_DOUBLE_EQ(quantite, 1.25);
  }
  // A new article takes the standard rate in every price list.
  articles.InitBuffer();
  for (int i = 0; i < CArticle::kNbTarifs; ++i) {
    const uint8_t code = static_cast<const uint8_t*>(articles.GetBuffer())[CArticle::kCodeTVA + i];
    EXPECT_DOUBLE_EQ(CSociete::GetTaux(societe, 0, code), 20.0) << "price list " << i;
  }

  std::map<std::string, int> modes;
  CModeRegl tableModes;
  for (long p = tableModes.GetFirst(0); p >= 0; p = tableModes.GetNext()) {
    const auto* m = static_cast<const uint8_t*>(tableModes.GetBuffer());
    modes[Champ(m, CModeRegl::kCode, CModeRegl::kTailleCode)] = m[CModeRegl::kNature];
    EXPECT_EQ(m[CModeRegl::kPourcentage], 100);
  }
  EXPECT_EQ(modes, (std::map<std::string, int>{{"CB", CModeRegl::natCarte},
                                               {"CHQ", CModeRegl::natCheque},
                                               {"CV", CModeRegl::natChequeVacances},
                                               {"ES", CModeRegl::natEspeces},
                                               {"TR", CModeRegl::natTitreRestaurant}}));

  CClient clients;
  std::set<std::string> clientsLus;
  for (long p = clients.GetFirst(0); p >= 0; p = clients.GetNext())
    clientsLus.insert(Champ(clients.GetBuffer(), CClient::kCode, CClient::kCodeSize));
  EXPECT_EQ(clientsLus, (std::set<std::string>{"BERNARD", "DIV001", "MARTIN"}));
  // The loyalty programme by points, the only one in use, and its card
  // held by the loyal customer from today for a year, no point yet.
  CFidelite programmes;
  ASSERT_GE(programmes.GetFirst(0), 0);
  {
    const auto* f = static_cast<const uint8_t*>(programmes.GetBuffer());
    EXPECT_EQ(f[CFidelite::kActive], 1);
    EXPECT_EQ(RecordGet<int32_t>(f, CFidelite::kTypeCarte), CFidelite::kParPoints);
    EXPECT_DOUBLE_EQ(RecordGet<double>(f, CFidelite::kMontantAchat), 1);
    EXPECT_EQ(RecordGet<int32_t>(f, CFidelite::kNbPoints), 1);
    EXPECT_DOUBLE_EQ(RecordGet<double>(f, CFidelite::kSeuil), 100);
    EXPECT_EQ(RecordGet<int16_t>(f, CFidelite::kCodeFidelite), 1);
    EXPECT_LT(programmes.GetNext(), 0);
  }
  {
    char cle[CClient::kCodeSize] = {};
    std::strncpy(cle, CDemoDossier::kClientFidele, sizeof cle - 1);
    ASSERT_GE(clients.GetEqual(0, cle, sizeof cle), 0);
    const auto* c = static_cast<const uint8_t*>(clients.GetBuffer());
    EXPECT_EQ(c[CClient::kFidelite], 1);
    EXPECT_EQ(Champ(c, dict::Client::CodeCarteFid.offset, dict::Client::CodeCarteFid.width), CDemoDossier::kCarteFidelite);
    EXPECT_TRUE(CArticle::IsEAN13Valide(Chaine(CDemoDossier::kCarteFidelite)));
    EXPECT_EQ(RecordGet<int32_t>(c, CClient::kPoints), 0);
    EDate today;
    today.Today();
    EXPECT_TRUE(RecordGet<EDate>(c, CClient::kDateDebutFidelite) == today);
    EXPECT_TRUE(today < RecordGet<EDate>(c, CClient::kDateFinFidelite));
    std::strncpy(cle, "BERNARD", sizeof cle - 1);
    ASSERT_GE(clients.GetEqual(0, cle, sizeof cle), 0);
    EXPECT_EQ(static_cast<const uint8_t*>(clients.GetBuffer())[CClient::kFidelite], 0);
  }

  // One register, this workstation's, in the company's main depot.
  CIDCaisse caisses;
  ASSERT_GE(caisses.GetFirst(0), 0);
  const auto* c = static_cast<const uint8_t*>(caisses.GetBuffer());
  EXPECT_EQ(Champ(c, CIDCaisse::kNom, CIDCaisse::kNomSize), "Caisse 1");
  EXPECT_EQ(Champ(c, CIDCaisse::kNumCaisse, CIDCaisse::kNumCaisseSize), "001");
  EXPECT_FALSE(Champ(c, CIDCaisse::kDepot, CIDCaisse::kDepotSize).empty());
  EXPECT_EQ(Champ(c, CIDCaisse::kDepot, CIDCaisse::kDepotSize), Champ(societe, CSociete::kDepotDefaut, 5));
  EXPECT_LT(caisses.GetNext(), 0);
  CIDCaisse poste;
  EXPECT_GE(poste.GetOrCreatePoste(), 0);
  EXPECT_TRUE(poste.IsDepotValide());

  CRepresentant vendeurs;
  char cle[CRepresentant::kCodeSize] = {};
  std::strncpy(cle, CDemoDossier::kVendeur, sizeof cle - 1);
  ASSERT_GE(vendeurs.GetEqual(0, cle, sizeof cle), 0);
  ERightsUser droits;
  ASSERT_TRUE(vendeurs.LireDroits(droits));
  EXPECT_TRUE(droits.HasRight(204)) << "the right to sell at the register";
}

TEST_F(DemoDossier, ALaterStartKeepsWhatTheUserChanged) {
  {
    auto app = StartApp();
    ASSERT_TRUE(app->IsDossierOpen());
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = {};
    std::strncpy(cle, "BAGUETTE", sizeof cle - 1);
    ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
    ASSERT_TRUE(articles.DeleteOne());
    app->ExitInstance();
  }
  auto app = StartApp();
  ASSERT_TRUE(app->IsDossierOpen());
  CArticle articles;
  char cle[CArticle::kCodeArtSize] = {};
  std::strncpy(cle, "BAGUETTE", sizeof cle - 1);
  EXPECT_LT(articles.GetEqual(0, cle, sizeof cle), 0) << "the deleted article came back";
  std::strncpy(cle, "CROISSANT", sizeof cle - 1);
  EXPECT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
}

}  // namespace demo_dossier_test
