// The one-time update of the register's cash and credit-note payments.
#include "register/till/MajPaiementsEspeces.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "business/documents/CEchLink.h"
#include "dict/Paiement.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/register/till/TillDossier.h"

namespace {

using T = TillDossier;

struct Etat {
  int remis;
  std::string caisse;
  uint32_t dateRemise;
  bool operator==(const Etat&) const = default;
};

class MajPaiementsEspecesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    dossier.App().SetCodeCaisse("007");
  }
  static Etat Lire(long pos) {
    GDataTable paiements(CPaiement::kTableId);
    EXPECT_GE(paiements.RePos(pos), 0);
    const uint8_t* r = T::Record(paiements);
    return {r[CPaiement::kRemisEnBanque], reinterpret_cast<const char*>(r + dict::Paiement::Code.offset),
            RecordGet<sDate>(r, dict::Paiement::DateRemise.offset).Packed()};
  }
  static void Lien(long paiement, const char* prefixe, int32_t numero) {
    GDataTable paiements(CPaiement::kTableId);
    ASSERT_GE(paiements.RePos(paiement), 0);
    const uint8_t* p = T::Record(paiements);
    CEchLink liens;
    liens.InitBuffer();
    uint8_t* l = T::Record(liens);
    l[0] = p[CPaiement::kOrigine];
    std::memcpy(l + CEchLink::kCodeTiers, p + CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers);
    std::memcpy(l + CEchLink::kNumPaiement, p + CPaiement::kNumPaiement, 4);
    std::memcpy(l + CEchLink::kPosPaiement, p + CPaiement::kPosPaiement, 8);
    std::strcpy(reinterpret_cast<char*>(l + CEchLink::kPrefixePiece), prefixe);
    RecordPut<int32_t>(l, CEchLink::kNumeroPiece, numero);
    RecordPut<int32_t>(l, CEchLink::kNumEcheance, numero);
    ASSERT_GE(liens.Insert(), 0);
  }
  QTemporaryDir reglages;
  ScopedEnv racine{"TRALON_SETTINGS_ROOT", reglages.path().toUtf8().constData()};
  TillDossier dossier;
  const ETimeStamp midi = T::Local(2026, 3, 10, 12, 0, 0);
};

TEST_F(MajPaiementsEspecesTest, OnlyPaymentsOfClosedTicketsAreMarkedAndOnlyOnce) {
  ASSERT_GE(T::AjouterTicket({.numero = 1, .quand = midi, .clos = 1}), 0);
  ASSERT_GE(T::AjouterTicket({.numero = 2, .quand = midi, .clos = 0}), 0);
  ASSERT_GE(T::AjouterTicket({.numero = 3, .quand = midi, .clos = 1}), 0);
  sDate datePaiement;
  sTime heure;
  T::Locales(midi, datePaiement, heure);

  const long qualifie = T::AjouterPaiement({.nature = 4, .montant = 10, .quand = midi, .numeroPiece = 1});
  const long avoirQualifie = T::AjouterPaiement({.nature = 16, .montant = -5, .quand = midi, .numeroPiece = 1});
  const long avoirOuvert = T::AjouterPaiement({.nature = 16, .montant = 5, .quand = midi, .numeroPiece = 2});
  const long dejaRemis = T::AjouterPaiement({.nature = 4, .montant = 10, .quand = midi, .numeroPiece = 1, .remis = 1});
  const long carte = T::AjouterPaiement({.nature = 3, .montant = 10, .quand = midi, .numeroPiece = 1});
  const long backOffice = T::AjouterPaiement({.nature = 4, .montant = 10, .quand = midi, .origine = 0, .numeroPiece = 1});
  const long sansRien = T::AjouterPaiement({.caisse = "", .nature = 4, .montant = 10, .quand = midi, .numeroPiece = 0});
  // Settlements: through links only; one ticket still open disqualifies,
  // a ticket that no longer exists does not.
  const long reglementClos = T::AjouterPaiement({.caisse = "", .nature = 4, .montant = 3, .quand = midi, .numeroPiece = 0});
  Lien(reglementClos, "001", 3);
  Lien(reglementClos, "001", 99);
  const long reglementOuvert = T::AjouterPaiement({.caisse = "", .nature = 4, .montant = 3, .quand = midi, .numeroPiece = 0});
  Lien(reglementOuvert, "001", 3);
  Lien(reglementOuvert, "001", 2);
  for (long p : {qualifie, avoirQualifie, avoirOuvert, dejaRemis, carte, backOffice, sansRien, reglementClos,
                 reglementOuvert})
    ASSERT_GE(p, 0);
  // Remitted already, with a valid date: untouched. Remitted without a
  // date: only the date is filled.
  const long remisDate = T::AjouterPaiement({.nature = 4, .montant = 1, .quand = midi, .numeroPiece = 1, .remis = 1});
  {
    GDataTable paiements(CPaiement::kTableId);
    ASSERT_GE(paiements.RePos(remisDate), 0);
    uint8_t* r = T::Record(paiements);
    RecordPut<sDate>(r, dict::Paiement::DateRemise.offset, sDate(1, 2, 2026));
    std::strcpy(reinterpret_cast<char*>(r + dict::Paiement::Code.offset), "002");
    ASSERT_GE(paiements.Update(remisDate), 0);
  }

  ERegKey cle("Settings", EREG_ROOT_PROGRAM_MACHINE);
  EXPECT_FALSE(till::MajPaiementsEspecesSiDemandee(nullptr));  // absent: off
  ASSERT_TRUE(cle["Paiements Caisse"].SetBool(true));
  EXPECT_TRUE(till::MajPaiementsEspecesSiDemandee(nullptr));
  EXPECT_FALSE(cle["Paiements Caisse"].GetBool(true));

  const Etat marque{1, "007", datePaiement.Packed()};
  const Etat intact{0, "", 0};
  EXPECT_EQ(Lire(qualifie), marque);
  EXPECT_EQ(Lire(avoirQualifie), marque);
  EXPECT_EQ(Lire(reglementClos), marque);
  EXPECT_EQ(Lire(dejaRemis), (Etat{1, "", datePaiement.Packed()}));
  EXPECT_EQ(Lire(remisDate), (Etat{1, "002", sDate(1, 2, 2026).Packed()}));
  for (long p : {avoirOuvert, carte, backOffice, sansRien, reglementOuvert}) EXPECT_EQ(Lire(p), intact) << p;

  // The second opening runs nothing, even with a payment that now qualifies.
  const long nouveau = T::AjouterPaiement({.nature = 4, .montant = 10, .quand = midi, .numeroPiece = 3});
  EXPECT_FALSE(till::MajPaiementsEspecesSiDemandee(nullptr));
  EXPECT_EQ(Lire(nouveau), intact);
}

TEST_F(MajPaiementsEspecesTest, APaymentThatCannotBeSavedStaysAsItWasAndTheRunGoesOn) {
  ASSERT_GE(T::AjouterTicket({.numero = 1, .quand = midi, .clos = 1}), 0);
  const long refuse = T::AjouterPaiement({.nature = 4, .montant = 10, .quand = midi, .numeroPiece = 1});
  const long suivant = T::AjouterPaiement({.nature = 4, .montant = 20, .quand = midi, .numeroPiece = 1});
  ASSERT_GE(suivant, 0);
  // Already remitted with its date: untouched, and the refusal's witness:
  // the update of `refuse` would give it the same remitted flag.
  const long temoin = T::AjouterPaiement({.nature = 3, .montant = 1, .quand = midi, .numeroPiece = 1, .remis = 1});
  ASSERT_GE(temoin, 0);
  const std::string table = GDataTable(CPaiement::kTableId).GetRubric()->GetName().GetString();
  ASSERT_TRUE(dossier.Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(rec, " +
                          std::to_string(CPaiement::kRemisEnBanque + 1) + ", 1)) WHERE pos IN (" +
                          std::to_string(refuse) + ", " + std::to_string(temoin) + ")"));
  EXPECT_EQ(till::MajPaiementsEspeces(nullptr), 1);
  EXPECT_EQ(Lire(refuse), (Etat{0, "", 0}));
  EXPECT_EQ(Lire(suivant).remis, 1);
  EXPECT_FALSE(GDataTable(CPaiement::kTableId).IsInTransaction());
  ASSERT_TRUE(dossier.Sql("DROP INDEX essai_refus"));
}

}  // namespace
