// The customer classification: the strategy grid over the customer
// statistics, the update after a sales document and the batch wizard's
// classification at chosen dates.
#include <gtest/gtest.h>

#include <cstring>

#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/parties/CStatCli.h"
#include "business/parties/CStrat.h"
#include "tests/business/parties/PartiesDossier.h"

namespace {

const EDate kAujourdhui(2026, 6, 15);

class StratDuJour : public CStrat {
 protected:
  EDate GetAujourdhui() const override { return kAujourdhui; }
};

struct Strategie {
  double seuils[4] = {};
  uint16_t mois[4] = {1, 6, 12, 24};
  bool seuilsOn = true, periodesOn = true;
  int16_t defaut = 99;
};

// Grid code of period p and threshold t: 100 + 10 p + t.
long Ecrire(CStrat& strat, const Strategie& s, bool grilleVide = false) {
  uint8_t image[CStrat::kImageSize] = {};
  for (int t = 0; t < 4; ++t) RecordPut(image, CStrat::kSeuilCA + 8 * t, s.seuils[t]);
  for (int p = 0; p < 4; ++p) {
    RecordPut(image, CStrat::kNbMoisPeriode + 2 * p, s.mois[p]);
    for (int t = 0; t < 4; ++t)
      RecordPut<int16_t>(image, CStrat::kStatutGrille + 8 * p + 2 * t, grilleVide ? 0 : static_cast<int16_t>(100 + 10 * p + t));
  }
  image[CStrat::kAvecSeuils] = s.seuilsOn;
  image[CStrat::kAvecPeriodes] = s.periodesOn;
  RecordPut(image, CStrat::kStatutDefaut, s.defaut);
  return strat.EcrireStrategie(image);
}

void Vente(const uint8_t* client, const EDate& date, double ht) {
  CStatCli stats;
  ASSERT_TRUE(stats.SeekStat(client, date, true));
  ASSERT_TRUE(stats.MajStatPiece(date, ht, ht * 1.2, ht / 4, true));
}

struct Client {
  uint8_t r[4096] = {};
  explicit Client(const char* code, int16_t statut = 52, int16_t initial = 77) {
    std::strcpy(reinterpret_cast<char*>(r), code);
    RecordPut(r, CClient::kStatut, statut);
    RecordPut(r, CClient::kStatutInitial, initial);
  }
  int16_t Statut() const { return RecordGet<int16_t>(r, CClient::kStatut); }
  int16_t Resultat() const { return RecordGet<int16_t>(r, CClient::kStatutInitial); }
};

void Piece(uint8_t type, const char* client, const EDate& date, int32_t numero) {
  GDataTable pieces(CPiece::kTableId);
  pieces.InitBuffer();
  auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
  p[CPiece::kTypePiece] = type;
  RecordPut(p, CPiece::kNumeroPiece, numero);
  RecordPut(p, CPiece::kDatePiece, date);
  std::strcpy(reinterpret_cast<char*>(p) + CPiece::kCodeTiers, client);
  ASSERT_GE(pieces.Insert(), 0);
}

}  // namespace

TEST(CStrat, GridOfThresholdsAndPeriods) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  // 500 this month, 800 in February: 500 over one month, 1300 over six.
  Client c("C1");
  Vente(c.r, EDate(2026, 6, 3), 500);
  Vente(c.r, EDate(2026, 2, 10), 800);
  Client fevrier("C2");
  Vente(fevrier.r, EDate(2026, 2, 10), 800);
  const struct {
    const char* raison;
    Strategie s;
    bool prospectInactif;
    const Client* client;
    int16_t attendu;
  } cases[] = {
      {"only threshold 1 counts when the others are 0", {{1000, 0, 0, 0}}, false, &c, 110},
      {"the shorter period decides", {{400, 0, 0, 0}}, false, &c, 100},
      {"a higher threshold overrides", {{400, 1000, 2000, 0}}, false, &c, 111},
      {"threshold reached exactly", {{1300, 0, 0, 0}}, false, &c, 110},
      {"a threshold not above the one before is skipped", {{400, 300, 0, 0}}, false, &c, 100},
      {"no rule, switch off: unchanged", {{5000, 0, 0, 0}}, false, &c, 77},
      {"no rule, switch on: the default status", {{5000, 0, 0, 0}}, true, &c, 99},
      {"periods only: the first period with sales", {{0, 0, 0, 0}, {1, 6, 12, 24}, false, true}, false, &fevrier, 110},
      {"current month: every set threshold up to the total, not an unset one", {{1000, 1300, 5000, 0}, {1, 6, 12, 24}, true, false}, false, &c, 101},
  };
  StratDuJour strat;
  for (const auto& k : cases) {
    dossier.SocieteRecord()[CSociete::kStatutsProspectInactif] = k.prospectInactif;
    ASSERT_GE(Ecrire(strat, k.s), 0) << k.raison;
    ASSERT_GE(strat.LireStrategie(), 0);
    Client client = *k.client;
    client.r[CClient::kStatut] = 53;
    strat.Classer(client.r, false);
    EXPECT_EQ(client.Resultat(), k.attendu) << k.raison;
    EXPECT_EQ(client.Statut(), 53) << k.raison;
  }
  EXPECT_EQ(strat.GetNbTotalDatas(true), 1);
}

TEST(CStrat, GridCellsLeftAtZeroAreNone) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  StratDuJour strat;
  EXPECT_LT(strat.LireStrategie(), 0);
  Strategie s;
  s.defaut = 0;
  ASSERT_GE(Ecrire(strat, s, true), 0);
  ASSERT_GE(strat.LireStrategie(), 0);
  const auto* r = static_cast<const uint8_t*>(strat.GetBuffer());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(RecordGet<int16_t>(r, CStrat::kStatutGrille + 2 * i), 50) << i;
  EXPECT_EQ(RecordGet<int16_t>(r, CStrat::kStatutDefaut), 50);
  strat.CalcExtensions();
  EXPECT_EQ(RecordGet<EDate>(r, CStrat::kDebutPeriode + 4), EDate(2025, 12, 15));
}

TEST(CStrat, StatusAfterASalesDocument) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  uint8_t* societe = dossier.SocieteRecord();
  StratDuJour strat;
  const struct {
    const char* raison;
    int mode;
    bool strategie;
    uint8_t type;
    int16_t statut, statutAttendu, resultatAttendu;
  } cases[] = {
      {"basic mode: an inactive customer who buys is a customer", 1, false, 23, 53, 52, 52},
      {"basic mode: a prospect who orders", 1, false, 21, 51, 52, 52},
      {"a quote makes an inactive customer a prospect", 1, false, 20, 53, 51, 51},
      {"a quote leaves an active customer", 1, false, 20, 52, 52, 77},
      {"statuses off: none", 0, false, 24, 53, 53, 50},
      {"advanced mode without strategy: nothing", 2, false, 23, 53, 53, 77},
      {"advanced mode: the strategy's result, also as status", 2, true, 23, 53, 100, 100},
      {"advanced mode: an active customer keeps the status", 2, true, 22, 52, 52, 100},
  };
  for (const auto& k : cases) {
    societe[CSociete::kModeStatuts] = static_cast<uint8_t>(k.mode);
    if (k.strategie && strat.LireStrategie() < 0) {
      ASSERT_GE(Ecrire(strat, Strategie{{0, 0, 0, 0}}), 0);
    }
    Client c("C1", k.statut);
    strat.MajStatutPiece(c.r, k.type);
    EXPECT_EQ(c.Statut(), k.statutAttendu) << k.raison;
    EXPECT_EQ(c.Resultat(), k.resultatAttendu) << k.raison;
  }
}

TEST(CStrat, BatchClassificationAtDates) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  uint8_t* societe = dossier.SocieteRecord();
  Piece(20, "DEVIS", EDate(2026, 5, 1), 1);
  Piece(23, "ACHAT", EDate(2026, 1, 10), 2);
  Piece(23, "FUTUR", EDate(2026, 7, 1), 3);
  StratDuJour strat;
  ASSERT_GE(Ecrire(strat, Strategie{{0, 0, 0, 0}}), 0);
  const struct {
    const char* raison;
    int mode;
    bool switchOn;
    const char* client;
    EDate prospect, inactif;
    int16_t attendu;
  } cases[] = {
      {"no sale since the inactivity date", 1, true, "ACHAT", EDate(), EDate(2026, 2, 1), 53},
      {"a quote keeps a customer active", 1, true, "DEVIS", EDate(), EDate(2026, 4, 1), 51},
      {"no sale since the prospect date", 1, true, "ACHAT", EDate(2026, 3, 1), EDate(), 51},
      {"a sale since the prospect date", 1, true, "ACHAT", EDate(2026, 1, 1), EDate(), 52},
      {"a document after today does not count", 1, true, "FUTUR", EDate(2026, 1, 1), EDate(), 51},
      {"basic mode, switch off", 1, false, "ACHAT", EDate(), EDate(), 52},
      {"advanced, no sale ever", 2, true, "DEVIS", EDate(), EDate(), 51},
      {"advanced, the strategy", 2, true, "ACHAT", EDate(), EDate(), 100},
      {"statuses off", 0, true, "ACHAT", EDate(), EDate(2026, 2, 1), 50},
  };
  for (const auto& k : cases) {
    societe[CSociete::kModeStatuts] = static_cast<uint8_t>(k.mode);
    societe[CSociete::kStatutsProspectInactif] = k.switchOn;
    Client c(k.client);
    strat.ClasserClient(c.r, k.prospect, k.inactif);
    EXPECT_EQ(c.Resultat(), k.attendu) << k.raison;
  }
}
