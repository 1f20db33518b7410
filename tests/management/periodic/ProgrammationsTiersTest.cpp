// The schedule of one party edited in its temporary copy: the refused
// lines, the frequency switch's month, the save that writes only the
// changes in one transaction (a failure keeps every stored entry), the
// customer's periodic-invoicing flag and a family's values copied into its
// customers' entries.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFactPeriode.h"
#include "business/parties/CStatut.h"
#include "management/periodic/CProgrammationsTiers.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/management/editor/EditorFixture.h"

namespace programmations_tiers_test {
namespace {

using F = CFactPeriode;
uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

EDate Le(int jour, int mois, int annee) { return EDate(annee, mois, jour); }
std::string Jma(const EDate& d) {
  if (!d.IsValid()) return "";
  char texte[16];
  std::snprintf(texte, sizeof texte, "%02d/%02d/%04d", d.GetDay(), d.GetMonth(), d.GetYear());
  return texte;
}

class ProgrammationsTiersTest : public EditorFixture {
 protected:
  void Modele(const char* prefixe, int32_t numero) {
    CPiece p;
    DocumentsDossier::NouvellePiece(p, TypePiece::kDevis, prefixe, numero);
    ASSERT_GE(p.Insert(), 0);
  }
  void Client(const char* code, const char* famille = "") {
    CClient clients;
    const long pos = PartiesDossier::AddClient(clients, code, "", "", CStatut::statutClient);
    ASSERT_GE(pos, 0);
    if (!*famille) return;
    ASSERT_GE(clients.RePos(pos), 0);
    RecordPutText(R(clients), CClient::kCodeFamille, CClient::kCodeFamilleSize, famille);
    ASSERT_GE(clients.Update(pos), 0);
  }
  static uint8_t Drapeau(const char* code) {
    CClient clients;
    char key[CClient::kCodeSize] = {};
    std::strncpy(key, code, sizeof key - 1);
    EXPECT_GE(clients.GetEqual(0, key, sizeof key), 0);
    return R(clients)[CClient::kAvecFactPeriodique];
  }
  // A form entry of template (20, prefix, number) at `frequence` over 2026.
  static std::vector<uint8_t> Ligne(uint8_t frequence, const char* prefixe = "M", int32_t numero = 1) {
    CFactPeriode t;
    t.InitBuffer();
    std::vector<uint8_t> r(R(t), R(t) + F::kStoredSize);
    r[F::kPeriodicite] = frequence;
    r[F::kRang] = F::kRangJourFixe;
    r[F::kJourFixe] = 15;
    RecordPut(r.data(), F::kDateDebut, Le(1, 1, 2026));
    RecordPut(r.data(), F::kDateFin, Le(31, 12, 2026));
    r[F::kTypePiece] = TypePiece::kDevis;
    RecordPutText(r.data(), F::kPrefixePiece, 4, prefixe);
    RecordPut<int32_t>(r.data(), F::kNumeroPiece, numero);
    return r;
  }
  // Every stored entry, bytes as stored, in key order.
  static std::vector<std::vector<uint8_t>> Stockees() {
    CFactPeriode t;
    std::vector<std::vector<uint8_t>> all;
    for (long p = t.GetFirst(0); p >= 0; p = t.GetNext()) all.emplace_back(R(t), R(t) + F::kStoredSize);
    return all;
  }
};

// A party's lines: a template missing, an end before the start and the
// same template at the same frequency are refused with nothing added; the
// same template at another frequency goes in.
TEST_F(ProgrammationsTiersTest, TheLinesOfAPartyAreCheckedBeforeTheyGoIn) {
  Modele("M", 1);
  Client("K1");
  CProgrammationsTiers p;
  p.Charger(F::genreClient, "K1");
  std::vector<uint8_t> mensuelle = Ligne(F::mensuelle);
  ASSERT_EQ(p.EnregistrerLigne(mensuelle.data(), -1), CProgrammationsTiers::ligneAcceptee);
  struct Cas {
    const char* quoi;
    std::vector<uint8_t> ligne;
    CProgrammationsTiers::Refus refus;
  };
  std::vector<uint8_t> fin = Ligne(F::annuelle);
  RecordPut(fin.data(), F::kDateFin, Le(31, 12, 2025));
  const Cas cas[] = {
      {"missing template", Ligne(F::annuelle, "M", 2), CProgrammationsTiers::pieceInvalide},
      {"no number", Ligne(F::annuelle, "", 0), CProgrammationsTiers::pieceInvalide},
      {"end before start", fin, CProgrammationsTiers::finAvantDebut},
      {"same template, same frequency", Ligne(F::mensuelle), CProgrammationsTiers::dejaProgrammee},
      {"same template, weekly", Ligne(F::hebdomadaire), CProgrammationsTiers::ligneAcceptee},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    const size_t avant = p.Positions().size();
    std::vector<uint8_t> ligne = c.ligne;
    EXPECT_EQ(p.EnregistrerLigne(ligne.data(), -1), c.refus);
    EXPECT_EQ(p.Positions().size(), avant + (c.refus == CProgrammationsTiers::ligneAcceptee ? 1 : 0));
  }
  // A line edited over itself is no duplicate of itself.
  const long premiere = p.Positions().front();
  ASSERT_GE(p.GetTemp().RePos(premiere), 0);
  std::vector<uint8_t> meme(R(p.GetTemp()), R(p.GetTemp()) + F::kStoredSize);
  EXPECT_EQ(p.EnregistrerLigne(meme.data(), premiere), CProgrammationsTiers::ligneAcceptee);
  EXPECT_TRUE(Stockees().empty());
}

// The month of the period follows the frequency chosen.
TEST_F(ProgrammationsTiersTest, SwitchingTheFrequencyBringsTheMonthWithinIt) {
  struct Cas {
    uint8_t vers;
    uint8_t mois;
  } const cas[] = {{F::trimestrielle, 2}, {F::mensuelle, 0}, {F::bimestrielle, 1}, {F::semestrielle, 5},
                   {F::annuelle, 9}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.vers));
    std::vector<uint8_t> r = Ligne(F::annuelle);
    r[F::kMoisPeriode] = 9;
    CProgrammationsTiers::ChangerFrequence(r.data(), c.vers, true);
    EXPECT_EQ(r[F::kPeriodicite], c.vers);
    EXPECT_EQ(r[F::kMoisPeriode], c.mois);
  }
}

class EcritureRefusee : public CProgrammationsTiers {
 public:
  int rang = 0, refusee = 0;
  // The template of the entry whose write was refused.
  std::string prefixeRefuse;
  int32_t numeroRefuse = 0;
 protected:
  bool Ecrire(CFactPeriode& table, long position, bool supprimer) override {
    if (++rang == refusee) {
      const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
      prefixeRefuse.assign(reinterpret_cast<const char*>(r + F::kPrefixePiece), strnlen(reinterpret_cast<const char*>(r + F::kPrefixePiece), 4));
      numeroRefuse = RecordGet<int32_t>(r, F::kNumeroPiece);
      return false;
    }
    return CProgrammationsTiers::Ecrire(table, position, supprimer);
  }
};

// Three stored entries all changed: a write refused on the second leaves
// the three as stored and names the one that failed; written at last, only
// the changes go in; removing every entry clears the customer's flag.
TEST_F(ProgrammationsTiersTest, TheSaveWritesTheChangesInOneTransaction) {
  Modele("M", 1);
  Modele("N", 2);
  Modele("P", 3);
  Client("K1");
  {
    CProgrammationsTiers p;
    p.Charger(F::genreClient, "K1");
    for (const char* prefixe : {"M", "N", "P"}) {
      std::vector<uint8_t> l = Ligne(F::mensuelle, prefixe, prefixe[0] == 'M' ? 1 : prefixe[0] == 'N' ? 2 : 3);
      ASSERT_EQ(p.EnregistrerLigne(l.data(), -1), CProgrammationsTiers::ligneAcceptee);
    }
    ASSERT_TRUE(p.Enregistrer(false));
  }
  EXPECT_EQ(Drapeau("K1"), 1);
  const auto avant = Stockees();
  ASSERT_EQ(avant.size(), 3u);
  EcritureRefusee p;
  p.Charger(F::genreClient, "K1");
  for (long pos : p.Positions()) {
    ASSERT_GE(p.GetTemp().RePos(pos), 0);
    std::vector<uint8_t> l(R(p.GetTemp()), R(p.GetTemp()) + F::kStoredSize);
    RecordPut(l.data(), F::kDateFin, Le(31, 12, 2027));
    ASSERT_EQ(p.EnregistrerLigne(l.data(), pos), CProgrammationsTiers::ligneAcceptee);
  }
  p.refusee = 2;
  EXPECT_FALSE(p.Enregistrer(false));
  EXPECT_EQ(Stockees(), avant);
  // The failure names the refused entry's template, the second of three.
  const std::string echec = p.GetEchec().GetString();
  EXPECT_EQ(p.prefixeRefuse, "N");
  EXPECT_NE(echec.find(p.prefixeRefuse), std::string::npos) << echec;
  EXPECT_NE(echec.find(std::to_string(p.numeroRefuse)), std::string::npos) << echec;
  EXPECT_FALSE(CFactPeriode().IsInTransaction());
  p.refusee = 0;
  ASSERT_TRUE(p.Enregistrer(false));
  for (const auto& r : Stockees()) EXPECT_EQ(RecordGet<EDate>(r.data(), F::kDateFin), Le(31, 12, 2027));
  for (long pos : p.Positions()) ASSERT_TRUE(p.SupprimerLigne(pos));
  ASSERT_TRUE(p.Enregistrer(false));
  EXPECT_TRUE(Stockees().empty());
  EXPECT_EQ(Drapeau("K1"), 0);
}

// A family without customers has nothing to ask; with customers, its
// values go into each customer's entry of the same key (keeping the
// customer's last invoice), a new key is added and the customer's other
// entries stay.
TEST_F(ProgrammationsTiersTest, AFamilysValuesGoToItsCustomersEntriesOfTheSameKey) {
  Modele("M", 1);
  Modele("N", 2);
  CProgrammationsTiers vide;
  vide.Charger(F::genreFamille, "F0");
  EXPECT_FALSE(vide.FamilleAvecClients());
  Client("K1", "F1");
  Client("K2");
  {
    CProgrammationsTiers c;
    c.Charger(F::genreClient, "K1");
    for (auto l : {Ligne(F::mensuelle), Ligne(F::mensuelle, "N", 2)}) {
      RecordPut(l.data(), F::kDateDerniere, Le(15, 2, 2026));
      ASSERT_EQ(c.EnregistrerLigne(l.data(), -1), CProgrammationsTiers::ligneAcceptee);
    }
    ASSERT_TRUE(c.Enregistrer(false));
  }
  CProgrammationsTiers f;
  f.Charger(F::genreFamille, "F1");
  EXPECT_TRUE(f.FamilleAvecClients());
  for (auto l : {Ligne(F::mensuelle), Ligne(F::annuelle)}) {
    RecordPut(l.data(), F::kDateFin, Le(28, 2, 2027));
    ASSERT_EQ(f.EnregistrerLigne(l.data(), -1), CProgrammationsTiers::ligneAcceptee);
  }
  ASSERT_TRUE(f.Enregistrer(true));
  CProgrammationsTiers c;
  c.Charger(F::genreClient, "K1");
  std::vector<std::string> vues;
  for (long pos : c.Positions()) {
    ASSERT_GE(c.GetTemp().RePos(pos), 0);
    const uint8_t* r = R(c.GetTemp());
    vues.push_back(std::to_string(r[F::kPeriodicite]) + reinterpret_cast<const char*>(r + F::kPrefixePiece) + " " +
                   Jma(RecordGet<EDate>(r, F::kDateFin)) + " " +
                   Jma(RecordGet<EDate>(r, F::kDateDerniere)));
  }
  EXPECT_EQ(vues, (std::vector<std::string>{"1M 28/02/2027 15/02/2026", "1N 31/12/2026 15/02/2026",
                                            "4M 28/02/2027 "}));
  CProgrammationsTiers autre;
  autre.Charger(F::genreClient, "K2");
  EXPECT_TRUE(autre.Positions().empty());
}

}  // namespace
}  // namespace programmations_tiers_test
