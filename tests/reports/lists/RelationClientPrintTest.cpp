// The group breaks of the customer-relation actions print: which sections
// play, with which totals, for the rows gathered from the actions.
#include <gtest/gtest.h>

#include "business/parties/TextesRelation.h"
#include "reports/lists/RuptureRelationClient.h"

using namespace relationprint;

namespace {

LigneRelation RelAction(const char* affaire, uint16_t type, sDate date, const char* client, const char* commercial,
                        int32_t numero, int32_t duree, double montant = 0) {
  LigneRelation l;
  l.affaire = affaire;
  l.type = type;
  l.date = date;
  l.client = client;
  l.commercial = commercial;
  l.numero = numero;
  l.sousCle = numero * 10.0;
  l.duree = duree;
  l.montant = montant;
  return l;
}

struct RelTrace {
  std::vector<int> sections;
  std::vector<LigneRelation> lignes;
  int arretA = -1;  // the section that cannot be played
  JouerSection Jouer() {
    return [this](int section, const LigneRelation& l) {
      if (section == arretA) return false;
      sections.push_back(section);
      lignes.push_back(l);
      return true;
    };
  }
};

int RelJouer(RassemblementRelation& r, RupturesRelation& w, RelTrace& t) {
  return w.Jouer(r.Details(), r.TypesDates(), r.Types(), t.Jouer());
}

const int kOrdreDefaut[] = {0, 1, 2, 3, 4};
const bool kAucun[] = {false, false, false, false, false};

}  // namespace

TEST(RelationClientPrint, DurationsAndCaptions) {
  EXPECT_STREQ(relation::TexteDuree(4440).GetString(), "3 Jours 2 Heures");
  EXPECT_STREQ(relation::TexteDuree(1).GetString(), "1 Minute");
}

TEST(RelationClientPrint, NoActionPlaysNothing) {
  RassemblementRelation r(kOrdreDefaut, false);
  RupturesRelation w(kOrdreDefaut, nullptr, false);
  RelTrace t;
  EXPECT_EQ(RelJouer(r, w, t), 0);
  EXPECT_TRUE(t.sections.empty());
}

// No subtotal: every row with its detail, the grand total, the summaries
// (section 17 shows the totals of section 14).
TEST(RelationClientPrint, NoSubtotalPlaysRowsTotalAndSummaries) {
  RassemblementRelation r(kOrdreDefaut, false);
  r.Ajouter(RelAction("", 1, sDate(31, 12, 2026), "C1", "R1", 2, 30));
  r.Ajouter(RelAction("", 1, sDate(1, 1, 2027), "C1", "R1", 3, 60));
  r.Ajouter(RelAction("", 7, sDate(31, 12, 2026), "C2", "R1", 2, 0, 300));
  RupturesRelation w(kOrdreDefaut, kAucun, false);
  RelTrace t;
  EXPECT_EQ(RelJouer(r, w, t), 0);
  EXPECT_EQ(t.sections, (std::vector<int>{0, 0, 0, 11, 12, 13, 13, 13, 14, 15, 16, 16, 17}));
  // Rows in date order within a type: the year's end first.
  EXPECT_EQ(t.lignes[0].date, sDate(31, 12, 2026));
  EXPECT_EQ(t.lignes[1].date, sDate(1, 1, 2027));
  EXPECT_STREQ(t.lignes[2].texteType.GetString(), "Vente");
  EXPECT_EQ(t.lignes[3].nombre, 3);
  EXPECT_EQ(t.lignes[3].duree, 90);
  EXPECT_EQ(t.lignes[3].montant, 300);
  EXPECT_STREQ(t.lignes[3].texteDuree.GetString(), "1 Heure 30 Minutes");
  EXPECT_EQ(t.lignes[8].nombre, 3);
  EXPECT_EQ(t.lignes[12].nombre, 3);
  EXPECT_EQ(t.lignes[12].duree, 90);
  EXPECT_EQ(t.lignes[11].nombre, 1);  // type 7
}

TEST(RelationClientPrint, DealsOnlyMergesActions) {
  RassemblementRelation r(kOrdreDefaut, true);
  for (int n = 2; n <= 4; ++n) r.Ajouter(RelAction("AF1", 2, sDate(15, 3, 2026), "C1", "R1", n, 10));
  r.Ajouter(RelAction("AF1", 2, sDate(16, 3, 2026), "C1", "R1", 5, 10));
  RupturesRelation w(kOrdreDefaut, kAucun, true);
  RelTrace t;
  EXPECT_EQ(RelJouer(r, w, t), 0);
  ASSERT_EQ(r.Details().size(), 2u);
  EXPECT_EQ(t.sections[0], sectionAffaires);
  EXPECT_EQ(t.lignes[0].nombre, 3);
  EXPECT_EQ(t.lignes[0].duree, 30);
  EXPECT_EQ(t.lignes[1].nombre, 1);
}

// Type 8 brings its line excluding tax, type 7 its document excluding
// tax, an action without document nothing.
TEST(RelationClientPrint, GroupAmountsExcludingTax) {
  EXPECT_EQ(MontantAction(8, true, 150, 999), 150);
  EXPECT_EQ(MontantAction(7, true, 999, 300), 300);
  EXPECT_EQ(MontantAction(1, false, 150, 300), 0);
  const int ordre[] = {3, 0, 1, 2, 4};
  const bool client[] = {false, false, false, true, false};
  RassemblementRelation r(ordre, false);
  r.Ajouter(RelAction("", 8, sDate(1, 2, 2026), "C1", "R1", 2, 5, MontantAction(8, true, 150, 180)));
  r.Ajouter(RelAction("", 7, sDate(1, 2, 2026), "C1", "R1", 3, 5, MontantAction(7, true, 0, 300)));
  r.Ajouter(RelAction("", 1, sDate(2, 2, 2026), "C1", "R1", 4, 5, MontantAction(1, false, 0, 0)));
  RupturesRelation w(ordre, client, false);
  RelTrace t;
  EXPECT_EQ(RelJouer(r, w, t), 0);
  EXPECT_EQ(t.sections, (std::vector<int>{4, 0, 0, 0, 9, 11, 12, 13, 13, 13, 14, 15, 16, 16, 16, 17}));
  EXPECT_EQ(t.lignes[4].montant, 450);
  EXPECT_EQ(t.lignes[4].nombre, 3);
}

// A group whose footer does not play (no duration) leaves nothing to the
// next group of its level; an outer change replays the inner headers.
TEST(RelationClientPrint, UnprintedFooterClearsItsGroup) {
  const int ordre[] = {3, 1, 0, 2, 4};
  const bool sousTotaux[] = {false, true, false, true, false};
  RassemblementRelation r(ordre, false);
  r.Ajouter(RelAction("", 7, sDate(1, 2, 2026), "C1", "R1", 2, 0, 100));
  r.Ajouter(RelAction("", 7, sDate(1, 2, 2026), "C2", "R1", 2, 20, 50));
  r.Ajouter(RelAction("", 1, sDate(3, 2, 2026), "C2", "R1", 3, 10));
  RupturesRelation w(ordre, sousTotaux, false);
  RelTrace t;
  EXPECT_EQ(RelJouer(r, w, t), 0);
  // C1: header client, header type, row, no footer (duration 0); C2: both
  // headers again, the call, its type's footer; the sale's type header,
  // row, its footer and the client's.
  EXPECT_EQ(std::vector<int>(t.sections.begin(), t.sections.begin() + 12),
            (std::vector<int>{4, 2, 0, 4, 2, 0, 7, 2, 0, 7, 9, 11}));
  EXPECT_STREQ(t.lignes[1].texteType.GetString(), "Vente");
  EXPECT_EQ(t.lignes[6].duree, 10);
  EXPECT_EQ(t.lignes[6].montant, 0);
  EXPECT_EQ(t.lignes[9].duree, 20);
  EXPECT_EQ(t.lignes[9].montant, 50);
  EXPECT_EQ(t.lignes[9].nombre, 1);
  EXPECT_EQ(t.lignes[10].client, "C2");
  EXPECT_EQ(t.lignes[10].nombre, 2);
  EXPECT_EQ(t.lignes[10].montant, 50);
  EXPECT_EQ(t.lignes[11].nombre, 3);
  EXPECT_EQ(t.lignes[11].montant, 150);
  // The deal's footer plays on an amount alone.
  LigneRelation cumul;
  cumul.montant = 1;
  EXPECT_TRUE(RupturesRelation::PiedImprime(niveauAffaire, cumul));
  EXPECT_FALSE(RupturesRelation::PiedImprime(niveauClient, cumul));
}

TEST(RelationClientPrint, SectionRefusedStopsTheReport) {
  RassemblementRelation r(kOrdreDefaut, false);
  r.Ajouter(RelAction("", 1, sDate(1, 2, 2026), "C1", "R1", 2, 5));
  r.Ajouter(RelAction("", 1, sDate(2, 2, 2026), "C1", "R1", 3, 5));
  RupturesRelation w(kOrdreDefaut, kAucun, false);
  RelTrace t;
  t.arretA = sectionTotal;
  EXPECT_NE(RelJouer(r, w, t), 0);
  EXPECT_EQ(t.sections, (std::vector<int>{0, 0}));
}

TEST(RelationClientPrint, OrderOnlyAPermutation) {
  const int doublon[] = {0, 0, 1, 2, 3};
  const int horsBornes[] = {1, 2, 3, 4, 5};
  const int valide[] = {4, 3, 2, 1, 0};
  EXPECT_EQ(OrdreNiveaux(doublon), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(OrdreNiveaux(horsBornes), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(OrdreNiveaux(valide), (std::vector<int>{4, 3, 2, 1, 0}));
}

TEST(RelationClientPrint, ActionFilter) {
  CriteresAction c;
  c.debut = sDate(1, 12, 2026);
  c.fin = sDate(31, 12, 2026);
  struct Cas {
    sDate date;
    const char* client;
    int type;
    bool executee;
    int priorite;
    const char* de;
    const char* a;
    int filtreType, executees, filtrePriorite;
    bool retenue;
  } cas[] = {
      {sDate(31, 12, 2026), "C1", 1, false, 0, "", "", 0, 0, 0, true},
      {sDate(1, 12, 2026), "C1", 1, false, 0, "", "", 0, 0, 0, true},
      {sDate(1, 1, 2027), "C1", 1, false, 0, "", "", 0, 0, 0, false},
      {sDate(30, 11, 2026), "C1", 1, false, 0, "", "", 0, 0, 0, false},
      {sDate(5, 12, 2026), "C3", 1, false, 0, "C1", "C2", 0, 0, 0, false},
      {sDate(5, 12, 2026), "C3", 1, false, 0, "C1", "", 0, 0, 0, true},
      {sDate(5, 12, 2026), "C2", 1, false, 0, "C1", "C2", 0, 0, 0, true},
      {sDate(5, 12, 2026), "C1", 4, false, 0, "", "", 4, 0, 0, true},
      {sDate(5, 12, 2026), "C1", 5, false, 0, "", "", 4, 0, 0, false},
      {sDate(5, 12, 2026), "C1", 1, false, 0, "", "", 0, 1, 0, false},
      {sDate(5, 12, 2026), "C1", 1, true, 0, "", "", 0, 1, 0, true},
      {sDate(5, 12, 2026), "C1", 1, true, 0, "", "", 0, 2, 0, false},
      {sDate(5, 12, 2026), "C1", 1, false, 2, "", "", 0, 0, 1, false},
      {sDate(5, 12, 2026), "C1", 1, false, 1, "", "", 0, 0, 1, true},
  };
  int i = 0;
  for (const Cas& k : cas) {
    c.clientDe = k.de;
    c.clientA = k.a;
    c.type = k.filtreType;
    c.executees = k.executees;
    c.priorite = k.filtrePriorite;
    EXPECT_EQ(ActionRetenue(c, k.date, k.client, k.type, k.executee, k.priorite), k.retenue) << i;
    ++i;
  }
}
