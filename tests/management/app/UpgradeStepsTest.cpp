// The one-shot upgrade steps of an older dossier: each test writes the
// records an older version left, with the markers of the steps it leaves
// to run, opens the dossier and reads what the steps made of them.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "dict/LigneComp.h"
#include "dict/Composant.h"
#include "dict/StatCli.h"
#include "dict/Famille.h"
#include "dict/FactPeriode.h"
#include "dict/Contacts.h"
#include "dict/Client.h"
#include "dict/Article.h"
#include "business/parties/CClient.h"
#include "business/parties/RegisterPartyEffects.h"
#include "business/documents/PartyEffects.h"
#include "business/catalogue/CArtReappro.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CEcoMobilier.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "business/company/CDevises.h"
#include "business/company/CHistDev.h"
#include "business/company/CSociete.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/CalendarEvents.h"
#include "dict/Depot.h"
#include "dict/Devises.h"
#include "dict/Piece.h"
#include "dict/EchLink.h"
#include "dict/FamCli.h"
#include "dict/FamilleFourn.h"
#include "dict/Ligne.h"
#include "dict/Societe.h"
#include "dict/StatArt.h"
#include "dict/StatArtMaster.h"
#include "dict/StatEch.h"
#include "dict/StatFamArt.h"
#include "dict/StatFamCli.h"
#include "dict/TableauBord.h"
#include "business/documents/CLigne.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/EIniFile.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "tests/management/app/DossierFixture.h"
#include "management/app/CStratTiers.h"
#include "management/app/CWizStatut.h"
#include <QCheckBox>
#include <QTimer>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The markers of the company record, in the order of their steps.
const int kMarkers[] = {2651, 2662, 2663, 2732, 2733, 2734, 2735, 2736, 2737, 2738, 2841, 2842};
constexpr int kCounter = 3386;

class StepsApp : public dossier_fixture::App {
 public:
  using CTralonApp::AjouterNouveauxTauxTVA;
  using CTralonApp::ImporterBaremesDEEE;
  using CTralonApp::ImporterBaremesEcoMobilier;
  using CTralonApp::CopierFichiersDevises;
  using CTralonApp::RunUpgradeInTransaction;
  // Called after each step the opening runs, inside its transaction.
  std::function<void(int step)> afterStep;
  bool RunUpgradeStep(int step) override {
    const bool done = CTralonApp::RunUpgradeStep(step);
    if (afterStep) afterStep(step);
    return done;
  }
  // Runs one step as the opening does, without a marker of its own.
  bool Run(int step) {
    GDataTable company(CSociete::kTableId);
    if (company.GetFirst(0) < 0) return false;
    return RunUpgradeInTransaction(company, step, [](char*, bool) { return false; });
  }
};

// Records as an older version stored them, written straight into the
// dossier's tables before it is opened.
class Stored {
 public:
  explicit Stored(const std::string& data) {
    m_ok = m_dico.Load(TRALON_DIC) && m_schema.Open(&m_dico, data.c_str(), false);
  }
  bool Ok() const { return m_ok; }
  // Byte `offset` of the first record of table `id`; -1 without one.
  int Byte(int id, int offset) {
    EDataTable table(id, &m_schema);
    if (table.GetFirst(0) < 0) return -1;
    return static_cast<const uint8_t*>(table.GetBuffer())[offset];
  }
  void Insert(int id, const std::function<void(uint8_t*)>& fill) {
    EDataTable table(id, &m_schema);
    table.InitBuffer();
    auto* r = static_cast<uint8_t*>(table.GetBuffer());
    fill(r);
    EXPECT_GE(table.Insert(), 0) << "table " << id;
  }
  // The company record with every marker set but `pending`, the counter at
  // `counter`, the company currency EUR and the VAT rates of entries 0-9.
  void Company(const std::vector<int>& pending, uint16_t counter, const std::vector<double>& vat = {}) {
    EDataTable company(CSociete::kTableId, &m_schema);
    const bool stored = company.GetFirst(0) >= 0;
    if (!stored) company.InitBuffer();
    auto* r = static_cast<uint8_t*>(company.GetBuffer());
    for (int offset : kMarkers) r[offset] = offset == 2841 || offset == 2842 ? 2 : 1;
    for (int offset : pending) r[offset] = 0;
    // The customer statuses are there unless their step is pending.
    r[CSociete::kStatutsClientsPrets] = r[dict::Societe::AppliquerStrategieStatuts.offset];
    RecordPut<uint16_t>(r, kCounter, counter);
    RecordPutText(r, CSociete::kCodeDevise, 4, "EUR");
    RecordPutText(r, dict::Societe::DepotDefaut.offset, dict::Societe::DepotDefaut.width, "D1");
    for (size_t k = 0; k < vat.size(); ++k) RecordPut<double>(r, CSociete::kTableTVA + 73 * static_cast<int>(k), vat[k]);
    ASSERT_GE(stored ? company.Update() : company.Insert(), 0);
  }
  // Byte `offset` of the first record of table `id` set to `value`.
  void SetByte(int id, int offset, uint8_t value) {
    EDataTable table(id, &m_schema);
    ASSERT_GE(table.GetFirst(0), 0);
    static_cast<uint8_t*>(table.GetBuffer())[offset] = value;
    ASSERT_GE(table.Update(), 0);
  }

 private:
  DDicoHandler m_dico;
  ESchema m_schema;
  bool m_ok = false;
};

void Paiement(Stored& db, const char* tiers, int32_t numero, int32_t lettrage, double montant,
              const std::function<void(uint8_t*)>& more = nullptr) {
  db.Insert(CPaiement::kTableId, [&](uint8_t* r) {
    RecordPutText(r, CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers, tiers);
    RecordPut<int32_t>(r, CPaiement::kNumPaiement, numero);
    RecordPut<double>(r, CPaiement::kPosPaiement, numero);
    RecordPut<int32_t>(r, CPaiement::kNumLettrage, lettrage);
    RecordPut<EDate>(r, CPaiement::kDatePaiement, EDate(2024, 1, 10));
    RecordPut<double>(r, CPaiement::kMontant, montant);
    RecordPut<double>(r, CPaiement::kMontantDevise, montant);
    RecordPutText(r, CPaiement::kCodeDevise, 4, "EUR");
    if (more) more(r);
  });
}

void Echeance(Stored& db, const char* prefixe, int32_t numero, const char* tiers, int32_t lettrage, double montant,
              double regle, const std::function<void(uint8_t*)>& more = nullptr) {
  db.Insert(CGEcheance::kTableId, [&](uint8_t* r) {
    r[CGEcheance::kTypePiece] = 23;
    RecordPutText(r, CGEcheance::kPrefixePiece, 4, prefixe);
    RecordPut<int32_t>(r, CGEcheance::kNumeroPiece, numero);
    RecordPut<int32_t>(r, CGEcheance::kNumEcheance, 1);
    RecordPut<double>(r, CGEcheance::kPosEcheance, 1);
    RecordPut<EDate>(r, CGEcheance::kDateEcheance, EDate(2024, 2, 15));
    RecordPutText(r, CGEcheance::kCodeTiers, CGEcheance::kTailleCodeTiers, tiers);
    RecordPut<int32_t>(r, CGEcheance::kNumLettrage, lettrage);
    RecordPut<double>(r, CGEcheance::kMontant, montant);
    RecordPut<double>(r, CGEcheance::kMontantDevise, montant);
    RecordPut<double>(r, CGEcheance::kMontantRegle, regle);
    RecordPut<double>(r, CGEcheance::kMontantRegleDevise, regle);
    RecordPutText(r, CGEcheance::kCodeDeviseEcheance, 4, "EUR");
    RecordPutText(r, CGEcheance::kCodeDevisePiece, 4, "EUR");
    if (more) more(r);
  });
}

// The stored due date of document (type 23, prefix, number), number 1.
std::vector<uint8_t> LireEcheance(const char* prefixe, int32_t numero) {
  CGEcheance echeances;
  uint8_t cle[CGEcheance::kTailleIdentite] = {23};
  std::memcpy(cle + 1, prefixe, std::strlen(prefixe));
  RecordPut<int32_t>(cle, 5, numero);
  if (echeances.GetEqual(0, cle, sizeof cle) < 0) return {};
  const auto* r = static_cast<const uint8_t*>(echeances.GetBuffer());
  return {r, r + CGEcheance::kTailleRecord};
}

std::vector<uint8_t> LirePaiement(const char* tiers, int32_t numero) {
  CPaiement paiements;
  uint8_t cle[CPaiement::kTailleCleNumero] = {};
  std::memcpy(cle + 1, tiers, std::strlen(tiers));
  RecordPut<int32_t>(cle, 12, numero);
  paiements.SetKeyRange(CPaiement::kCleNumero, cle, 16, nullptr, 0);
  if (paiements.GetFirst(CPaiement::kCleNumero) < 0) return {};
  const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
  return {r, r + CPaiement::kTailleRecord};
}

// The links of a payment of party `tiers` and number `numero`: amounts.
std::vector<double> Liens(const char* tiers, int32_t numero) {
  CEchLink liens;
  std::vector<double> montants;
  for (long pos = liens.GetFirst(CEchLink::kCleLien); pos >= 0; pos = liens.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(liens.GetBuffer());
    if (std::strcmp(reinterpret_cast<const char*>(l + CEchLink::kCodeTiers), tiers) == 0 &&
        RecordGet<int32_t>(l, CEchLink::kNumPaiement) == numero)
      montants.push_back(RecordGet<double>(l, CEchLink::kMontant));
  }
  return montants;
}

double Double(const std::vector<uint8_t>& r, int offset) { return r.empty() ? -1 : RecordGet<double>(r.data(), offset); }
int32_t Int(const std::vector<uint8_t>& r, int offset) { return r.empty() ? -1 : RecordGet<int32_t>(r.data(), offset); }

class UpgradeSteps : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    m_app = std::make_unique<StepsApp>();
  }
  StepsApp& App() { return static_cast<StepsApp&>(*m_app); }
  std::vector<uint8_t> Markers(uint16_t& counter) {
    GDataTable company(CSociete::kTableId);
    EXPECT_GE(company.GetFirst(0), 0);
    const auto* r = static_cast<const uint8_t*>(company.GetBuffer());
    counter = RecordGet<uint16_t>(r, kCounter);
    std::vector<uint8_t> markers;
    for (int offset : kMarkers) markers.push_back(r[offset]);
    return markers;
  }
  uint8_t Marker(int offset) {
    GDataTable company(CSociete::kTableId);
    EXPECT_GE(company.GetFirst(0), 0);
    return static_cast<const uint8_t*>(company.GetBuffer())[offset];
  }
};

// The payments and due dates of an older dossier that the two link steps
// repair.
void LinkFixture(Stored& db) {
  // Matched with 12: three due dates, one already linked for 5.
  Paiement(db, "C1", 1, 12, 100);
  Echeance(db, "FA", 1, "C1", 12, 60, 0);
  Echeance(db, "FA", 2, "C1", 12, 40, 10);
  Echeance(db, "FA", 3, "C1", 12, 150, 30);
  db.Insert(CEchLink::kTableId, [](uint8_t* l) {
    RecordPutText(l, CEchLink::kCodeTiers, 11, "C1");
    RecordPut<int32_t>(l, CEchLink::kNumPaiement, 1);
    RecordPut<double>(l, CEchLink::kPosPaiement, 1);
    RecordPut<int32_t>(l, CEchLink::kNumEcheance, 1);
    RecordPut<double>(l, CEchLink::kPosEcheance, 1);
    RecordPutText(l, CEchLink::kPrefixePiece, 4, "FA");
    RecordPut<int32_t>(l, CEchLink::kNumeroPiece, 1);
    RecordPut<double>(l, CEchLink::kMontant, 5);
  });
  // Matched with a number that no due date has.
  Paiement(db, "C1", 2, 13, 20);
  // Dated payment matched with 20; a due date matched with 21 that no
  // payment has; matching number 1.
  Paiement(db, "C2", 1, 20, 50, [](uint8_t* r) { RecordPut<EDate>(r, CPaiement::kDatePaiement, EDate(2024, 2, 1)); });
  Echeance(db, "FB", 1, "C2", 20, 80, 50);
  Echeance(db, "FB", 2, "C2", 21, 70, 50);
  Paiement(db, "C3", 1, 1, 30);
  Echeance(db, "FC", 1, "C3", 1, 30, 0);
  // A matched payment of invoice FD 7 without a link: its due date is
  // found by its amount.
  Paiement(db, "C4", 1, 30, 25, [](uint8_t* r) {
    r[CPaiement::kTypePiece] = 23;
    RecordPutText(r, CPaiement::kPrefixePiece, 4, "FD");
    RecordPut<int32_t>(r, CPaiement::kNumeroPiece, 7);
    r[CPaiement::kRemisEnBanque] = 1;
  });
  db.Insert(CPiece::kTableId, [](uint8_t* r) {
    r[CPiece::kTypePiece] = 23;
    RecordPutText(r, CPiece::kPrefixePiece, 4, "FD");
    RecordPut<int32_t>(r, CPiece::kNumeroPiece, 7);
    RecordPutText(r, CPiece::kCodeTiers, 11, "C4");
    RecordPutText(r, CPiece::kCodeDevise, 4, "EUR");
  });
  Echeance(db, "FD", 7, "C4", 0, 25, 0);
}

TEST_F(UpgradeSteps, LinkingPaymentsToTheirDueDates) {
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({2663}, 8);
    LinkFixture(db);
  }
  ASSERT_TRUE(Open());
  uint16_t counter = 0;
  EXPECT_EQ(Markers(counter)[2], 1);
  // Every due date of the number linked once, with the payment's amount.
  EXPECT_EQ(Liens("C1", 1), (std::vector<double>{100, 100, 100}));
  EXPECT_EQ(Double(LireEcheance("FA", 1), CGEcheance::kMontantRegle), 60);  // was unpaid
  EXPECT_EQ(Double(LireEcheance("FA", 2), CGEcheance::kMontantRegle), 40);  // the payment exceeds it
  EXPECT_EQ(Double(LireEcheance("FA", 3), CGEcheance::kMontantRegle), 30);  // neither
  EXPECT_EQ(Int(LirePaiement("C1", 2), CPaiement::kNumLettrage), 0);
  // Matching number 1 counts here.
  EXPECT_EQ(Double(LireEcheance("FC", 1), CGEcheance::kMontantRegle), 30);
}

TEST_F(UpgradeSteps, RebuildingTheLinksOfTheSchedule) {
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({2732}, 8);
    LinkFixture(db);
  }
  ASSERT_TRUE(Open());
  uint16_t counter = 0;
  EXPECT_EQ(Markers(counter)[3], 1);
  // Pass 1: numbers of 2 or more; the amount paid of a partly paid due date
  // becomes the smaller payment.
  EXPECT_EQ(Liens("C1", 1), (std::vector<double>{100, 100, 100}));
  EXPECT_EQ(Double(LireEcheance("FA", 1), CGEcheance::kMontantRegle), 60);
  EXPECT_EQ(Double(LireEcheance("FA", 2), CGEcheance::kMontantRegle), 10);
  EXPECT_EQ(Double(LireEcheance("FA", 3), CGEcheance::kMontantRegle), 100);
  EXPECT_TRUE(Liens("C3", 1).empty()) << "matching number 1 is left to the other step";
  // Pass 2: the payment of FD 7 takes a new number and its due date.
  const auto fd = LireEcheance("FD", 7);
  EXPECT_EQ(Int(fd, CGEcheance::kNumLettrage), 30);
  EXPECT_EQ(Double(fd, CGEcheance::kMontantRegle), 25);
  EXPECT_TRUE(LirePaiement("C4", 1).empty());
  EXPECT_EQ(Double(LirePaiement("C4", 2), CPaiement::kMontantAffecte), 25);
  EXPECT_EQ(Liens("C4", 2), std::vector<double>{25});
  // Pass 3: a due date whose number a dated payment carries keeps it; one
  // whose number no payment carries is unmatched.
  const auto kept = LireEcheance("FB", 1);
  EXPECT_EQ(Int(kept, CGEcheance::kNumLettrage), 20);
  EXPECT_EQ(Double(kept, CGEcheance::kMontantRegle), 50);
  const auto reset = LireEcheance("FB", 2);
  EXPECT_EQ(Int(reset, CGEcheance::kNumLettrage), 0);
  EXPECT_EQ(Double(reset, CGEcheance::kMontantRegle), 0);
  EXPECT_EQ(Double(reset, CGEcheance::kMontantRegleDevise), 0);
  EXPECT_EQ(Int(LireEcheance("FC", 1), CGEcheance::kNumLettrage), 1);
}

TEST_F(UpgradeSteps, PaymentsGetTheDateOfTheirDueDate) {
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({}, 8);
    Paiement(db, "C1", 1, 12, 60);
    Paiement(db, "C1", 2, 0, 10);
    Echeance(db, "FA", 1, "C1", 12, 60, 60);
    db.Insert(CEchLink::kTableId, [](uint8_t* l) {
      RecordPutText(l, CEchLink::kCodeTiers, 11, "C1");
      RecordPut<int32_t>(l, CEchLink::kNumPaiement, 1);
      RecordPut<double>(l, CEchLink::kPosPaiement, 1);
      RecordPut<int32_t>(l, CEchLink::kNumEcheance, 1);
      RecordPut<double>(l, CEchLink::kPosEcheance, 1);
      RecordPutText(l, CEchLink::kPrefixePiece, 4, "FA");
      RecordPut<int32_t>(l, CEchLink::kNumeroPiece, 1);
      RecordPut<double>(l, CEchLink::kMontant, 60);
    });
  }
  ASSERT_TRUE(Open());
  EXPECT_TRUE(App().Run(CTralonApp::upgradeCounterFirst + 1));
  EXPECT_EQ(RecordGet<EDate>(LirePaiement("C1", 1).data(), CPaiement::kDateEcheance), EDate(2024, 2, 15));
  EXPECT_FALSE(RecordGet<EDate>(LirePaiement("C1", 2).data(), CPaiement::kDateEcheance).IsValid());
}

// A document in dollars at rate 1 whose due dates kept their amounts in
// euros a little off the dollar amounts.
TEST_F(UpgradeSteps, CorrectingTheAmountsOfDueDatesInTheDocumentCurrency) {
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({}, 8);
    const auto document = [&](const char* prefixe, double ecart) {
      db.Insert(CPiece::kTableId, [&](uint8_t* r) {
        r[CPiece::kTypePiece] = 20;
        RecordPutText(r, CPiece::kPrefixePiece, 4, prefixe);
        RecordPut<int32_t>(r, CPiece::kNumeroPiece, 1);
        RecordPutText(r, CPiece::kCodeTiers, 11, "C1");
        RecordPutText(r, CPiece::kCodeDevise, 4, "USD");
        RecordPut<double>(r, CPiece::kTauxDevise, 1);
        RecordPut<double>(r, CPiece::kAjustement, ecart);
      });
      const auto usd = [](uint8_t* r) {
        r[CGEcheance::kTypePiece] = 20;
        RecordPutText(r, CGEcheance::kCodeDeviseEcheance, 4, "USD");
        RecordPutText(r, CGEcheance::kCodeDevisePiece, 4, "USD");
      };
      // A difference of exactly 0.1 is corrected, 0.2 is not.
      Echeance(db, prefixe, 1, "C1", 0, 100.1, 100.1, [&](uint8_t* r) {
        usd(r);
        RecordPut<double>(r, CGEcheance::kMontantDevise, 100.0);
        RecordPut<double>(r, CGEcheance::kMontantRegleDevise, 100.0);
      });
      Echeance(db, prefixe, 1, "C1", 0, 50.2, 0, [&](uint8_t* r) {
        usd(r);
        RecordPut<int32_t>(r, CGEcheance::kNumEcheance, 2);
        RecordPut<double>(r, CGEcheance::kMontantDevise, 50.0);
      });
    };
    document("AA", -0.1);  // 0.1 - (-0.1): exactly 0.2, the gap stays
    document("BB", 0.05);  // 0.1 - 0.05: the gap goes
  }
  ERegValue correction(ERegKey("Settings", EREG_ROOT_PROGRAM_MACHINE), "Correction des v9");
  correction.Set(1u);
  ASSERT_TRUE(Open());
  EXPECT_EQ(correction.Get(1u), 0u);
  CGEcheance echeances;
  std::map<std::string, std::vector<double>> montants;
  for (long pos = echeances.GetFirst(0); pos >= 0; pos = echeances.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(echeances.GetBuffer());
    montants[reinterpret_cast<const char*>(r + CGEcheance::kPrefixePiece)].push_back(
        RecordGet<double>(r, CGEcheance::kMontant));
    montants[reinterpret_cast<const char*>(r + CGEcheance::kPrefixePiece)].push_back(
        RecordGet<double>(r, CGEcheance::kMontantRegle));
  }
  EXPECT_EQ(montants["AA"], (std::vector<double>{100.0, 100.0, 50.2, 0}));
  EXPECT_EQ(montants["BB"], (std::vector<double>{100.0, 100.0, 50.2, 0}));
  CPiece pieces;
  ASSERT_GE(pieces.GetPiece(20, "AA", 1), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(pieces.GetBuffer()), CPiece::kAjustement), -0.1);
  ASSERT_GE(pieces.GetPiece(20, "BB", 1), 0);
  EXPECT_EQ(RecordGet<double>(static_cast<const uint8_t*>(pieces.GetBuffer()), CPiece::kAjustement), 0);
}

TEST_F(UpgradeSteps, TheCustomerStatusesAreOfferedOnceTheirStepIsCommitted) {
  EDate recent;
  recent.Today();
  recent -= 10;
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({2736}, 8);
    db.SetByte(CSociete::kTableId, CSociete::kModeStatuts, 1);
    for (const char* code : {"A1", "C1"})
      db.Insert(CClient::kTableId, [code](uint8_t* r) {
        RecordPutText(r, CClient::kCode, CClient::kCodeSize, code);
        RecordPut<int16_t>(r, CClient::kStatut, 52);
      });
    db.Insert(CPiece::kTableId, [&](uint8_t* p) {
      p[CPiece::kTypePiece] = 23;
      RecordPut<int32_t>(p, CPiece::kNumeroPiece, 1);
      RecordPut(p, CPiece::kDatePiece, recent);
      RecordPutText(p, CPiece::kCodeTiers, 11, "A1");
    });
  }
  // The wizards and the settings sheet (0) shown: the wizard's first page,
  // and whether the step's marker is written and committed by then.
  std::vector<std::pair<unsigned, bool>> shown;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal->property("handled").toBool()) return;
    auto* wizard = dynamic_cast<CWizStatut*>(modal);
    auto* sheet = dynamic_cast<CStratTiers*>(modal);
    if (!wizard && !sheet) return;
    modal->setProperty("handled", true);
    shown.emplace_back(wizard ? wizard->GetActivePage()->GetTemplateId() : 0,
                       Marker(2736) == 1 && !GDataTable(CSociete::kTableId).IsInTransaction());
    // The intro's "Appliquer", the sheet's OK, then every customer with
    // their status.
    QTimer::singleShot(0, modal, [wizard, sheet] {
      if (sheet) return sheet->accept();
      if (!wizard->HasIntro()) wizard->findChild<QCheckBox*>("ctl26456")->click();
      wizard->PressFinish();
    });
  });
  timer.start(10);
  ASSERT_TRUE(Open());
  EXPECT_EQ(shown, (std::vector<std::pair<unsigned, bool>>{{4744, true}, {0, true}, {4496, true}}));
  EXPECT_EQ(Marker(2736), 1);
  EXPECT_EQ(Marker(CSociete::kStatutsClientsPrets), 1);
  EXPECT_EQ(Marker(CSociete::kModeStatuts), 1);
  const auto statuses = [] {
    std::map<std::string, int> s;
    CClient clients;
    for (long p = clients.GetFirst(0); p >= 0; p = clients.GetNext())
      s[static_cast<const char*>(clients.GetBuffer())] =
          RecordGet<int16_t>(static_cast<const uint8_t*>(clients.GetBuffer()), CClient::kStatut);
    return s;
  };
  const auto after = statuses();
  EXPECT_EQ(after.at("A1"), 52);
  EXPECT_EQ(after.at("C1"), 51);
  Chaine told;
  told.Format("%ld Fiche(s) Client traitée(s)", static_cast<long>(after.size()));
  bool said = false;
  for (const ERecordedMessage& m : m_messages.Messages()) said = said || m.instruction == told || m.content == told;
  EXPECT_TRUE(said) << told.GetString();
  // Opened again: nothing is offered, nothing changes.
  m_app->CloseAllFiles();
  ASSERT_TRUE(Open());
  timer.stop();
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_EQ(statuses(), after);
}

TEST_F(UpgradeSteps, AQuietBatchRunOffersNoClassification) {
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({2736}, 8);
  }
  int offered = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&offered] {
    if (auto* wizard = dynamic_cast<CWizStatut*>(QApplication::activeModalWidget()); wizard && wizard->isVisible()) {
      ++offered;
      wizard->reject();
    }
  });
  timer.start(10);
  App().SetRunMode(1);
  App().SetCommandLine({"-Quiet"});
  ASSERT_TRUE(Open());
  timer.stop();
  EXPECT_EQ(offered, 0);
  EXPECT_EQ(Marker(2736), 1);
  EXPECT_EQ(Marker(CSociete::kStatutsClientsPrets), 0);
}

TEST_F(UpgradeSteps, NewVatRates) {
  struct Case {
    std::vector<double> rates;  // entries 0 to 9
    bool quiet;
    std::vector<double> expected;
    std::string message;  // empty: none
  };
  const std::vector<Case> cases = {
      {{0, 5.5, 20, 0, 0, 0, 0, 0, 0, 0},
       false,
       {0, 5.5, 20, 10, 0, 0, 0, 0, 0, 0},
       "L'ajout des nouveaux taux de TVA a réussi. Les nouveaux taux disponibles sont : \n10.0% à la position 3\n"},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 0},
       false,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 0},
       "Le nombre maximal de taux autorisés dans le dossier a été atteint. La création des nouveaux taux "
       "(10.0%,20.0%) n’a donc pas été possible."},
      // Entry 0 does not count.
      {{20, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       true,
       {20, 10, 20, 0, 0, 0, 0, 0, 0, 0},
       ""},
      {{0, 10, 20, 0, 0, 0, 0, 0, 0, 0}, false, {0, 10, 20, 0, 0, 0, 0, 0, 0, 0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.rates));
    m_app->CloseAllFiles();
    {
      Stored db(m_data);
      ASSERT_TRUE(db.Ok());
      db.Company({}, 8, c.rates);
    }
    App().SetCommandLine(c.quiet ? std::vector<Chaine>{"-Quiet"} : std::vector<Chaine>{});
    ASSERT_TRUE(Open());
    m_messages.Clear();
    for (int run = 0; run < 2; ++run) {  // a second run changes nothing
      EXPECT_TRUE(App().Run(CTralonApp::upgradeCounterFirst + 7));
      GDataTable company(CSociete::kTableId);
      ASSERT_GE(company.GetFirst(0), 0);
      std::vector<double> rates;
      for (int k = 0; k < 10; ++k) rates.push_back(CSociete::GetTaux(company.GetBuffer(), 0, k));
      EXPECT_EQ(rates, c.expected);
      EXPECT_EQ(m_app->GetVatRate(3), c.expected[3]);
    }
    const auto& messages = m_messages.Messages();
    if (c.message.empty()) {
      EXPECT_TRUE(messages.empty());
    } else {
      // The full message once; the failure is said again at each run.
      ASSERT_FALSE(messages.empty());
      EXPECT_EQ(std::string(messages[0].content.GetString()), c.message);
      EXPECT_EQ(messages.size(), c.expected[3] == 10 ? 1u : 2u);
    }
  }
}

// The scale files shipped beside the program, written here into a folder
// of the test's.
class ScaleFiles : public UpgradeSteps {
 protected:
  void SetUp() override {
    UpgradeSteps::SetUp();
    {
      Stored db(m_data);
      ASSERT_TRUE(db.Ok());
      db.Company({}, 8);
    }
    ASSERT_TRUE(Open());
    m_folder = m_root + "/programme";
    fs::create_directories(m_folder);
  }
  void Write(const char* name, const std::string& text) {
    std::ofstream(m_folder + "/" + name, std::ios::binary) << text;
  }
  // Every record of `table` in key `key` order, through `show`.
  template <typename Table>
  std::vector<std::string> All(int key, const std::function<std::string(const uint8_t*)>& show) {
    Table table;
    std::vector<std::string> rows;
    for (long pos = table.GetFirst(key); pos >= 0; pos = table.GetNext())
      rows.push_back(show(static_cast<const uint8_t*>(table.GetBuffer())));
    return rows;
  }
  std::string m_folder;
};

std::string Str(const uint8_t* r, const DFieldLayout& f) { return reinterpret_cast<const char*>(r + f.offset); }

TEST_F(ScaleFiles, TheDeeeScalesAfterTheirHeaderLine) {
  namespace d = dict::DEEE;
  const auto show = [](const uint8_t* r) {
    return std::to_string(RecordGet<uint16_t>(r, d::Code.offset)) + "|" + Str(r, d::Libelle) + "|" +
           testing::PrintToString(RecordGet<double>(r, d::MontantContribution.offset));
  };
  // Only the header: nothing.
  Write("BaremesDEEE.csv", "Code;Libellé;Montant;Description\r\n");
  App().ImporterBaremesDEEE(Chaine(m_folder.c_str()));
  EXPECT_TRUE(All<CDEEE>(0, show).empty());

  Write("BaremesDEEE.csv",
        "Code;Libellé;Montant;Description\r\n"
        " 1 2;Gros électroménager froid;13,5;Réfrigérateurs\r\n"
        "3;Trois champs;1\r\n"
        "70000;" + std::string(40, 'L') + ";0.25;Petits appareils\r\n");
  App().ImporterBaremesDEEE(Chaine(m_folder.c_str()));
  EXPECT_EQ(All<CDEEE>(0, show),
            (std::vector<std::string>{"12|Gros électroménager froid|13.5", "65535|" + std::string(32, 'L') + "|0.25"}));
  CDEEE deee;
  ASSERT_GE(deee.GetFirst(0), 0);
  std::string rtf;
  ASSERT_TRUE(deee.GetBlobValue(d::Blob.id, rtf));
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u) << rtf;
  EXPECT_NE(rtf.find("R\\'e9frig\\'e9rateurs\\par"), std::string::npos) << rtf;
  EXPECT_NE(rtf.back(), '\0');
}

TEST_F(ScaleFiles, FurnitureScalesThenCodesOfBothOrganisations) {
  namespace b = dict::BaremeEcoMobilier;
  namespace e = dict::EcoMobilier;
  Write("BaremesValdelia.csv", "AB1;12.5\r\nV22;3");
  Write("BaremesEcoMobilier.csv", "AB1;12.5\r\nABCDE;4\r\nAB1;99\r\nune;ligne;de trop\r\n");
  Write("ArtValdelia.csv", "CHAISE;AB1;Chaise de bureau;C1;Assises\r\n");
  // No "ArtEcoMobilier.csv" at first: passed over.
  App().ImporterBaremesEcoMobilier(Chaine(m_folder.c_str()));
  const auto scale = [](const uint8_t* r) {
    return Str(r, b::CodeBareme) + "|" + std::to_string(r[b::Organisme.offset]) + "|" +
           std::to_string(r[b::IndicBareme.offset]) + "|" +
           testing::PrintToString(RecordGet<double>(r, b::MontantBareme.offset));
  };
  // Key 0: organisation, then code. A scale already there keeps its amount.
  EXPECT_EQ(All<CBaremeEcoMobilier>(0, scale),
            (std::vector<std::string>{"AB1|0|1|12.5", "V22|0|1|3", "AB1|1|0|12.5", "ABC|1|0|4"}));

  Write("ArtEcoMobilier.csv",
        "CHAISE;AB1;Chaise;C2;Assises\r\n"
        "TABLEDECUISINE;ABC;Table;T1;Tables\r\n"
        "CHAISE;AB1;Chaise pliante;C3;Assises\r\n");
  App().ImporterBaremesEcoMobilier(Chaine(m_folder.c_str()));
  const auto code = [](const uint8_t* r) {
    return std::to_string(RecordGet<int16_t>(r, e::Ident.offset)) + "|" + Str(r, e::CodeEcoMobilier) + "|" +
           std::to_string(r[e::Organisme.offset]) + "|" + Str(r, e::CodeBareme) + "|" + Str(r, e::Texte19) + "|" +
           Str(r, e::Texte120) + "|" + Str(r, e::Texte224);
  };
  // The same code under each organisation, the second line of a file
  // updating the first; each code its own identifier; no CR kept.
  EXPECT_EQ(All<CEcoMobilier>(0, code), (std::vector<std::string>{
                                             "1|CHAISE|0|AB1|Chaise de bureau|C1|Assises",
                                             "2|CHAISE|1|AB1|Chaise pliante|C3|Assises",
                                             "3|TABLEDECUIS|1|ABC|Table|T1|Tables",
                                         }));
}

// A second line of a code under another scale moves the code to that
// scale; a code held elsewhere is not written, and the step says so.
TEST_F(ScaleFiles, AFurnitureCodeTakesTheScaleOfItsLastLine) {
  namespace e = dict::EcoMobilier;
  Write("BaremesEcoMobilier.csv", "C12;1\r\nC13;2\r\n");
  Write("ArtEcoMobilier.csv", "BUREAU;C12;Bureau;B1;Bureaux\r\nBUREAU;C13;Bureau droit;B2;Bureaux\r\n");
  EXPECT_TRUE(App().ImporterBaremesEcoMobilier(Chaine(m_folder.c_str())));
  const auto code = [](const uint8_t* r) {
    return std::to_string(RecordGet<int16_t>(r, e::Ident.offset)) + "|" + Str(r, e::CodeEcoMobilier) + "|" +
           Str(r, e::CodeBareme) + "|" + Str(r, e::Texte19);
  };
  EXPECT_EQ(All<CEcoMobilier>(0, code), std::vector<std::string>{"1|BUREAU|C13|Bureau droit"});

  const long held = CEcoMobilier().GetFirst(0);
  ASSERT_GE(held, 0);
  OtherStation ailleurs(m_data, [held] { return CEcoMobilier().MultipleLock(held, false) == held; });
  ASSERT_TRUE(ailleurs.IsReady());
  Write("ArtEcoMobilier.csv", "BUREAU;C12;Bureau;B1;Bureaux\r\n");
  EXPECT_FALSE(App().ImporterBaremesEcoMobilier(Chaine(m_folder.c_str())));
  EXPECT_EQ(All<CEcoMobilier>(0, code), std::vector<std::string>{"1|BUREAU|C13|Bureau droit"});
}

TEST_F(UpgradeSteps, StatisticsFamiliesAndReminders) {
  ERegValue(ERegKey("Agenda (Tobrel)"), "TempsAlertes").Set(15u);
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({2651, 2734, 2841}, 8);
    db.Insert(dict::StatArt::kTableId, [](uint8_t* r) {
      RecordPutText(r, 0, 17, "ART1");
      for (int k = 0; k < 48; ++k) {
        RecordPut<double>(r, 24 + 8 * k, k);
        RecordPut<double>(r, 408 + 8 * k, 1000 + k);
      }
    });
    db.Insert(dict::FamCli::kTableId, [](uint8_t* r) { RecordPutText(r, 0, 7, "F0"); });
    db.Insert(dict::FamCli::kTableId, [](uint8_t* r) {
      RecordPutText(r, 0, 7, "F1");
      r[dict::FamCli::ModeNoCompte.offset] = 1;
    });
    db.Insert(dict::FamilleFourn::kTableId, [](uint8_t* r) { RecordPutText(r, 0, 7, "G0"); });
    db.Insert(dict::CalendarEvents::kTableId, [](uint8_t* r) {
      RecordPut<int32_t>(r, dict::CalendarEvents::ReminderMinutes.offset, 60);
    });
  }
  ASSERT_TRUE(Open());
  uint16_t counter = 0;
  const auto markers = Markers(counter);
  EXPECT_EQ(markers[0], 1);
  EXPECT_EQ(markers[5], 1);
  EXPECT_EQ(markers[10], 2);
  GDataTable stats(dict::StatArt::kTableId);
  ASSERT_GE(stats.GetFirst(0), 0);
  const auto* s = static_cast<const uint8_t*>(stats.GetBuffer());
  for (int k = 0; k < 48; ++k) {
    EXPECT_EQ(RecordGet<double>(s, 24 + 8 * k), 1000 + 2 * k) << k;
    EXPECT_EQ(RecordGet<double>(s, 408 + 8 * k), 1000 + k) << k;
  }
  EXPECT_EQ(RecordGet<double>(s, 792), 0) << "the figures after the second set stay";
  std::string kinds;
  for (int id : {dict::FamCli::kTableId, dict::FamilleFourn::kTableId}) {
    GDataTable families(id);
    const int offset = id == dict::FamCli::kTableId ? dict::FamCli::ModeNoCompte.offset
                                                    : dict::FamilleFourn::TypeCompte.offset;
    for (long pos = families.GetFirst(0); pos >= 0; pos = families.GetNext())
      kinds += std::to_string(static_cast<const uint8_t*>(families.GetBuffer())[offset]);
  }
  EXPECT_EQ(kinds, "212");
  GDataTable events(dict::CalendarEvents::kTableId);
  ASSERT_GE(events.GetFirst(0), 0);
  const auto* e = static_cast<const uint8_t*>(events.GetBuffer());
  EXPECT_EQ(RecordGet<int32_t>(e, dict::CalendarEvents::ReminderMinutes.offset), 15);
  EXPECT_EQ(RecordGet<int16_t>(e, dict::CalendarEvents::ActionType.offset), 2);
}

// The account-number modes of customers and suppliers are their upgrade
// markers too: 0 alone means not upgraded. The modes a user chose (root +
// name, root) are kept and the step does not run again.
TEST_F(UpgradeSteps, AnAccountNumberModeChosenIsKeptAndRunsNoStep) {
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({}, 8);
    db.SetByte(CSociete::kTableId, 2841, 3);
    db.SetByte(CSociete::kTableId, 2842, 1);
    db.Insert(dict::FamCli::kTableId, [](uint8_t* r) { RecordPutText(r, 0, 7, "F0"); });
    db.Insert(dict::FamilleFourn::kTableId, [](uint8_t* r) { RecordPutText(r, 0, 7, "G0"); });
  }
  ASSERT_TRUE(Open());
  EXPECT_EQ(Marker(2841), 3);
  EXPECT_EQ(Marker(2842), 1);
  GDataTable clients(dict::FamCli::kTableId), fournisseurs(dict::FamilleFourn::kTableId);
  ASSERT_GE(clients.GetFirst(0), 0);
  ASSERT_GE(fournisseurs.GetFirst(0), 0);
  EXPECT_EQ(static_cast<const uint8_t*>(clients.GetBuffer())[dict::FamCli::ModeNoCompte.offset], 0);
  EXPECT_EQ(static_cast<const uint8_t*>(fournisseurs.GetBuffer())[dict::FamilleFourn::TypeCompte.offset], 0);
}

// Inventories from the latest: depot 1 validated, depot 2 not validated,
// depot 2 validated; there every depot has a validated date and the walk
// stops: the oldest one changes nothing.
TEST_F(UpgradeSteps, DepotsTakeTheDatesOfTheirLatestInventories) {
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({2738}, 8);
    for (const char* code : {"1", "2"})
      db.Insert(CDepot::kTableId, [&](uint8_t* r) { RecordPutText(r, 0, CDepot::kCodeSize, code); });
    const auto inventaire = [&](int32_t numero, const EDate& date, const char* depot, bool valide) {
      db.Insert(CPiece::kTableId, [&](uint8_t* r) {
        r[CPiece::kTypePiece] = 9;
        RecordPutText(r, CPiece::kPrefixePiece, 4, "IN");
        RecordPut<int32_t>(r, CPiece::kNumeroPiece, numero);
        RecordPut<EDate>(r, CPiece::kDatePiece, date);
        RecordPutText(r, dict::Piece::CodeDepot.offset, dict::Piece::CodeDepot.width, depot);
        r[dict::Piece::Cloture.offset] = valide;
      });
    };
    inventaire(5, EDate(2024, 3, 1), "1", true);
    inventaire(4, EDate(2024, 2, 1), "2", false);
    inventaire(3, EDate(2024, 1, 1), "2", true);
    inventaire(2, EDate(2023, 6, 1), "1", false);
  }
  ASSERT_TRUE(Open());
  EXPECT_EQ(Marker(2738), 1);
  struct Expected {
    const char* code;
    EDate valide;
    int32_t numero;
    EDate enCours;
  };
  for (const Expected& e : {Expected{"1", EDate(2024, 3, 1), 5, EDate()},
                            Expected{"2", EDate(2024, 1, 1), 3, EDate(2024, 2, 1)}}) {
    SCOPED_TRACE(e.code);
    CDepot depots;
    char cle[CDepot::kCodeSize] = {};
    std::strcpy(cle, e.code);
    ASSERT_GE(depots.GetEqual(0, cle, sizeof cle), 0);
    const auto* d = static_cast<const uint8_t*>(depots.GetBuffer());
    EXPECT_EQ(RecordGet<EDate>(d, dict::Depot::DateDernierInventaireValide.offset), e.valide);
    EXPECT_EQ(RecordGet<EDate>(d, dict::Depot::DateDernierInventaireComplet.offset), e.valide);
    EXPECT_STREQ(reinterpret_cast<const char*>(d + dict::Depot::PrefixeInventaireComplet.offset), "IN");
    EXPECT_EQ(RecordGet<int32_t>(d, dict::Depot::NumeroInventaireComplet.offset), e.numero);
    EXPECT_EQ(RecordGet<EDate>(d, dict::Depot::DateInventaireCompletEnCours.offset), e.enCours);
  }
}

// --- Documents, articles and parties ------------------------------------------

std::vector<uint8_t> LirePiece(uint8_t type, const char* prefixe, int32_t numero) {
  CPiece pieces;
  uint8_t cle[9] = {type};
  std::memcpy(cle + 1, prefixe, std::strlen(prefixe));
  RecordPut<int32_t>(cle, 5, numero);
  if (pieces.GetEqual(0, cle, sizeof cle) < 0) return {};
  const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
  return {r, r + CPiece::kTailleRecord};
}

std::string Text(const std::vector<uint8_t>& r, int offset) {
  return r.empty() ? "?" : std::string(reinterpret_cast<const char*>(r.data() + offset));
}

// The counter's steps from 0: the payment method of documents, the
// tickets of old data versions, the articles and the periodic invoicing of
// customers, then the scales (no file here), the statistics and the VAT
// rates, to the end of the counter.
TEST_F(UpgradeSteps, TheCounterStepsOnDocumentsTicketsAndCustomers) {
  // A ticket saved again updates its customer's running figures, as at
  // the program's start.
  RegisterPartyEffects();
  struct Unregister {
    ~Unregister() {
      PartyEffects::SetMajCumulsClient({});
      PartyEffects::SetMajCumulsFournisseur({});
    }
  } unregister;
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({}, 0);
    const auto piece = [&](uint8_t type, const char* prefixe, int32_t numero, const char* reglement,
                           const std::function<void(uint8_t*)>& more = nullptr) {
      db.Insert(CPiece::kTableId, [&](uint8_t* r) {
        r[CPiece::kTypePiece] = type;
        RecordPutText(r, CPiece::kPrefixePiece, 4, prefixe);
        RecordPut<int32_t>(r, CPiece::kNumeroPiece, numero);
        RecordPutText(r, CPiece::kCodeTiers, 11, "C1");
        RecordPutText(r, dict::Piece::CodeReglement.offset, dict::Piece::CodeReglement.width, reglement);
        if (more) more(r);
      });
    };
    const auto paiement = [&](const char* prefixe, int32_t numero, int32_t n, const char* mode) {
      Paiement(db, "C1", n, 0, 10, [&](uint8_t* r) {
        r[CPaiement::kTypePiece] = 23;
        RecordPutText(r, CPaiement::kPrefixePiece, 4, prefixe);
        RecordPut<int32_t>(r, CPaiement::kNumeroPiece, numero);
        RecordPutText(r, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, mode);
      });
    };
    piece(23, "FA", 1, "");
    paiement("FA", 1, 1, "CHEQUE1");
    piece(23, "FA", 2, "VIR");
    paiement("FA", 2, 2, "CB");
    piece(23, "FA", 3, "");
    // Register tickets: re-saved only up to data version 5179, with the
    // flag set and an amount remaining.
    struct Ticket {
      int32_t numero;
      uint8_t flag;
      uint32_t version;
    };
    for (const Ticket& t : {Ticket{1, 1, 5179}, Ticket{2, 1, 5180}, Ticket{3, 0, 5179}})
      piece(24, "TK", t.numero, "ESP", [&](uint8_t* r) {
        r[dict::Piece::SaisieTTC.offset] = t.flag;
        RecordPut<double>(r, CPiece::kResteAPayer, 50);
        RecordPut<uint32_t>(r, dict::Piece::VersionCreation.offset, t.version);
        RecordPut<uint32_t>(r, dict::Piece::HeureModif.offset, 0x01020304);
      });
    for (const char* code : {"C1", "C2"})
      db.Insert(CClient::kTableId, [&](uint8_t* r) { RecordPutText(r, 0, dict::Client::Code.width, code); });
    db.Insert(dict::FactPeriode::kTableId, [](uint8_t* r) {
      RecordPutText(r, dict::FactPeriode::CodeTiers.offset, dict::FactPeriode::CodeTiers.width, "C1");
    });
  }
  ASSERT_TRUE(Open());
  uint16_t counter = 0;
  Markers(counter);
  EXPECT_EQ(counter, 8);
  EXPECT_EQ(Text(LirePiece(23, "FA", 1), dict::Piece::CodeReglement.offset), "CHEQUE");
  EXPECT_EQ(Text(LirePiece(23, "FA", 2), dict::Piece::CodeReglement.offset), "VIR");
  EXPECT_EQ(Text(LirePiece(23, "FA", 3), dict::Piece::CodeReglement.offset), "");
  const auto saved = LirePiece(24, "TK", 1);
  EXPECT_EQ(Double(saved, CPiece::kResteAPayer), 0) << "saved again: nothing remains of a ticket without lines";
  EXPECT_EQ(Int(saved, dict::Piece::HeureModif.offset), 0x01020304);
  EXPECT_EQ(Double(LirePiece(24, "TK", 2), CPiece::kResteAPayer), 50);
  EXPECT_EQ(Double(LirePiece(24, "TK", 3), CPiece::kResteAPayer), 50);
  std::string marks;
  CClient clients;
  for (long pos = clients.GetFirst(0); pos >= 0; pos = clients.GetNext())
    marks += std::to_string(static_cast<const uint8_t*>(clients.GetBuffer())[dict::Client::AvecFactPeriodique.offset]);
  EXPECT_EQ(marks, "10");
}

// --- Statistics booked again ----------------------------------------------

// An older dossier whose customer, dashboard, day and article statistics
// are stale, with the invoices and tickets they are rebuilt from.
void StatsFixture(Stored& db) {
  namespace tb = dict::TableauBord;
  namespace ech = dict::StatEch;
  for (const auto& [code, famille] : {std::pair{"C1", "F1"}, {"C2", ""}})
    db.Insert(CClient::kTableId, [&](uint8_t* r) {
      RecordPutText(r, dict::Client::Code.offset, dict::Client::Code.width, code);
      RecordPutText(r, dict::Client::CodeFamille.offset, dict::Client::CodeFamille.width, famille);
    });
  for (const char* code : {"A1", "A2"})
    db.Insert(dict::Article::kTableId, [&](uint8_t* r) {
      RecordPutText(r, dict::Article::CodeArt.offset, dict::Article::CodeArt.width, code);
      RecordPutText(r, dict::Article::CodeFam.offset, dict::Article::CodeFam.width, "FAM");
      RecordPutText(r, dict::Article::CodeArtMaster.offset, dict::Article::CodeArtMaster.width, "G1");
    });
  // Stale figures: the net amounts of March, and of January the year before.
  struct Stat {
    int id, codeWidth, montants;
    const char* code;
  };
  for (const Stat& t : {Stat{dict::StatArt::kTableId, dict::StatArt::CodeArt.width, dict::StatArt::MontantTTCMois.offset, "A1"},
                        Stat{dict::StatFamArt::kTableId, dict::StatFamArt::Code.width,
                             dict::StatFamArt::TaxeTTCMontantVentes.offset, "FAM"},
                        Stat{dict::StatArtMaster::kTableId, dict::StatArtMaster::CodeArtMaster.width,
                             dict::StatArtMaster::TaxeTTCMontantVentes.offset, "G1"}})
    for (int annee : {2023, 2024})
      db.Insert(t.id, [&](uint8_t* r) {
        RecordPutText(r, 0, t.codeWidth, t.code);
        RecordPutText(r, t.codeWidth, 5, "D1");
        RecordPut<int16_t>(r, t.codeWidth + 5, static_cast<int16_t>(annee));
        RecordPut<double>(r, t.montants + 8 * (annee == 2024 ? 2 : 0), 77);
      });
  for (const auto& [code, annee] : {std::pair{"C9", 2020}, {"C1", 2024}})
    db.Insert(dict::StatCli::kTableId, [&](uint8_t* r) {
      RecordPutText(r, dict::StatCli::CodeClient.offset, dict::StatCli::CodeClient.width, code);
      RecordPut<int16_t>(r, dict::StatCli::Annee.offset, static_cast<int16_t>(annee));
      RecordPut<double>(r, dict::StatCli::TaxeHTCAMois.offset + 16, 500);
      RecordPut<int32_t>(r, dict::StatCli::NumeroPiecesMois.offset + 8, 9);
    });
  db.Insert(dict::StatFamCli::kTableId, [](uint8_t* r) {
    RecordPutText(r, dict::StatFamCli::CodeFamClient.offset, dict::StatFamCli::CodeFamClient.width, "F1");
    RecordPut<int16_t>(r, dict::StatFamCli::Annee.offset, 2024);
    RecordPut<double>(r, dict::StatFamCli::TaxeHTCAMois.offset, 500);
  });
  // The sales of 2024, and the purchases, which stay.
  for (int16_t kind : {20, 9})
    db.Insert(tb::kTableId, [&](uint8_t* r) {
      RecordPut<int16_t>(r, tb::Type.offset, kind);
      RecordPut<int16_t>(r, tb::Annee.offset, 2024);
      for (const auto& serie : {tb::MoisSerie, tb::MoisSerie2, tb::MoisSerie3})
        for (int m = 0; m < 12; ++m) RecordPut<double>(r, serie.At(m), 33);
    });
  // A day with a due total and one without.
  for (const auto& [jour, du] : {std::pair{EDate(2024, 5, 1), 30.0}, {EDate(2024, 5, 2), 0.0}})
    db.Insert(ech::kTableId, [&](uint8_t* r) {
      RecordPut<EDate>(r, ech::DateEch.offset, jour);
      RecordPut<double>(r, ech::TotalEch.offset, du);
      RecordPut<double>(r, ech::TaxeHTCA.offset, 99);
      RecordPut<double>(r, ech::TaxeTTCCA.offset, 99);
    });

  struct Doc {
    uint8_t type;
    const char* prefixe;
    const char* client;
    EDate date;
    double ht, ttc, marge;
    uint8_t transfert;
  };
  for (const Doc& d : {Doc{23, "FA", "C1", EDate(2024, 3, 15), 100, 120, 30, 0},
                       Doc{24, "TK", "C2", EDate(2024, 3, 20), 10, 12, 2, 0},
                       Doc{24, "TR", "C1", EDate(2024, 3, 20), 5, 6, 1, 23},  // carried into an invoice
                       Doc{23, "FZ", "ZZ", EDate(2024, 3, 15), 7, 8, 1, 0},   // no such customer
                       Doc{20, "DV", "C1", EDate(2024, 3, 15), 1000, 1200, 100, 0}})
    db.Insert(CPiece::kTableId, [&](uint8_t* r) {
      r[CPiece::kTypePiece] = d.type;
      RecordPutText(r, CPiece::kPrefixePiece, 4, d.prefixe);
      RecordPut<int32_t>(r, CPiece::kNumeroPiece, 1);
      RecordPutText(r, CPiece::kCodeTiers, 11, d.client);
      RecordPut<EDate>(r, CPiece::kDatePiece, d.date);
      RecordPut<double>(r, CPiece::kTotalHTNet, d.ht);
      RecordPut<double>(r, CPiece::kNetAPayerHorsPort, d.ttc);
      RecordPut<double>(r, CPiece::kMargeNette, d.marge);
      RecordPut<double>(r, CPiece::kTauxRemise, d.type == 23 ? 10 : 0);
      r[CPiece::kTypeTransfert] = d.transfert;
      r[CPiece::kSaisieTTC] = 1;
    });
  // Lines entered with prices including tax, whose stored net amount is
  // stale: the invoice's 10 % discount applies.
  struct Line {
    uint8_t type;
    const char* prefixe;
    uint8_t typeLigne;
    const char* article;
    double quantite, prix;
    EDate date;
  };
  double position = 0;
  for (const Line& l : {Line{23, "FA", 1, "A1", 2, 6, EDate(2024, 3, 15)},     // 10.8
                        Line{23, "FA", 2, "A1", 1, 50, EDate(2024, 3, 15)},    // a text line
                        Line{23, "FA", 1, "A2", 1, 100, EDate(2024, 3, 15)},   // no statistics of A2
                        Line{23, "XX", 1, "A1", 1, 500, EDate(2024, 3, 15)},   // no such invoice
                        Line{23, "XX", 1, "A1", 1, 500, EDate(2024, 3, 15)},
                        Line{24, "TK", 1, "A1", 1, 3, EDate(2024, 3, 20)},     // 3
                        Line{20, "DV", 1, "A1", 1, 1000, EDate(2024, 3, 15)}})  // a quote
    db.Insert(CLigne::kTableId, [&](uint8_t* r) {
      r[dict::Ligne::TypePiece.offset] = l.type;
      RecordPutText(r, dict::Ligne::Prefixe.offset, 4, l.prefixe);
      RecordPut<int32_t>(r, dict::Ligne::NumPiece.offset, 1);
      RecordPut<double>(r, dict::Ligne::Position.offset, ++position);
      r[CLigne::kTypeLigne] = l.typeLigne;
      RecordPutText(r, dict::Ligne::CodeArticle.offset, dict::Ligne::CodeArticle.width, l.article);
      RecordPutText(r, dict::Ligne::CodeDepot.offset, dict::Ligne::CodeDepot.width, "D1");
      RecordPut<EDate>(r, dict::Ligne::DatePiece.offset, l.date);
      r[CLigne::kSaisieTTC] = 1;
      RecordPut<double>(r, CLigne::kQuantite, l.quantite);
      RecordPut<double>(r, CLigne::kPxUnitTTC, l.prix);
      RecordPut<double>(r, CLigne::kMontantTTCNet, 999);
    });
  // A component of the invoice: 4 less 10 %.
  db.Insert(dict::LigneComp::kTableId, [](uint8_t* r) {
    r[dict::LigneComp::TypePiece.offset] = 23;
    RecordPutText(r, dict::LigneComp::Prefixe.offset, 4, "FA");
    RecordPut<int32_t>(r, dict::LigneComp::NumPiece.offset, 1);
    RecordPutText(r, dict::LigneComp::CodeArticle.offset, dict::LigneComp::CodeArticle.width, "A1");
    RecordPutText(r, dict::LigneComp::CodeDepot.offset, dict::LigneComp::CodeDepot.width, "D1");
    RecordPut<EDate>(r, dict::LigneComp::DatePiece.offset, EDate(2024, 3, 15));
    r[dict::LigneComp::SaisieTTC.offset] = 1;
    RecordPut<double>(r, dict::LigneComp::Quantite.offset, 1);
    RecordPut<double>(r, dict::LigneComp::PxUnitTTC.offset, 4);
    RecordPut<double>(r, dict::LigneComp::MontantTTCNet.offset, 999);
  });
}

// The stored records of the statistics tables the step rebuilds.
std::string StatsContents() {
  std::string all;
  for (const auto& [id, size] : {std::pair{dict::StatCli::kTableId, dict::StatCli::kSize},
                                 {dict::StatFamCli::kTableId, dict::StatFamCli::kSize},
                                 {dict::TableauBord::kTableId, dict::TableauBord::kSize},
                                 {dict::StatEch::kTableId, dict::StatEch::kSize},
                                 {dict::StatArt::kTableId, dict::StatArt::kSize},
                                 {dict::StatFamArt::kTableId, dict::StatFamArt::kSize},
                                 {dict::StatArtMaster::kTableId, dict::StatArtMaster::kSize}}) {
    GDataTable table(static_cast<int>(id));
    for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext())
      all.append(static_cast<const char*>(table.GetBuffer()), static_cast<size_t>(size));
  }
  return all;
}

TEST_F(UpgradeSteps, CustomerStatisticsAreBookedAgainFromTheInvoicesAndTickets) {
  namespace tb = dict::TableauBord;
  namespace ech = dict::StatEch;
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({}, 6, {0, 5.5, 20, 10});
    StatsFixture(db);
  }
  ASSERT_TRUE(Open());
  uint16_t counter = 0;
  Markers(counter);
  EXPECT_EQ(counter, 8);
  EXPECT_TRUE(m_messages.Messages().empty()) << "the VAT rates were there";

  for (int run = 0; run < 2; ++run) {  // a second run changes nothing
    SCOPED_TRACE(run);
    // Customers: the invoice of C1, the ticket of C2; C9's stale year gone.
    const auto client = [](const char* code) {
      GDataTable stats(dict::StatCli::kTableId);
      uint8_t cle[dict::StatCli::Annee.End()] = {};
      std::memcpy(cle, code, std::strlen(code));
      RecordPut<int16_t>(cle, dict::StatCli::Annee.offset, 2024);
      if (stats.GetEqual(0, cle, sizeof cle) < 0) return std::vector<double>{};
      const auto* r = static_cast<const uint8_t*>(stats.GetBuffer());
      return std::vector<double>{RecordGet<double>(r, dict::StatCli::TaxeHTCAMois.offset + 16),
                                 RecordGet<double>(r, dict::StatCli::TaxeTTCCAMois.offset + 16),
                                 RecordGet<double>(r, dict::StatCli::MargeMois.offset + 16),
                                 static_cast<double>(RecordGet<int32_t>(r, dict::StatCli::NumeroPiecesMois.offset + 8))};
    };
    EXPECT_EQ(client("C1"), (std::vector<double>{100, 120, 30, 1}));
    EXPECT_EQ(client("C2"), (std::vector<double>{10, 12, 2, 1}));
    {
      GDataTable stats(dict::StatCli::kTableId);
      long n = 0;
      for (long pos = stats.GetFirst(0); pos >= 0; pos = stats.GetNext()) ++n;
      EXPECT_EQ(n, 2);
      GDataTable familles(dict::StatFamCli::kTableId);
      ASSERT_GE(familles.GetFirst(0), 0);
      const auto* f = static_cast<const uint8_t*>(familles.GetBuffer());
      EXPECT_EQ(RecordGet<double>(f, dict::StatFamCli::TaxeHTCAMois.offset), 0);
      EXPECT_EQ(RecordGet<double>(f, dict::StatFamCli::TaxeHTCAMois.offset + 16), 100);
      EXPECT_EQ(RecordGet<int32_t>(f, dict::StatFamCli::NumeroPiecesMois.offset + 8), 1);
      EXPECT_LT(familles.GetNext(), 0);
    }
    // The dashboard's sales of March only; the purchases kept.
    {
      GDataTable tableau(tb::kTableId);
      for (int16_t kind : {20, 9}) {
        const int16_t cle[] = {kind, 2024};
        ASSERT_GE(tableau.GetEqual(0, cle, sizeof cle), 0);
        const auto* r = static_cast<const uint8_t*>(tableau.GetBuffer());
        for (int m = 0; m < 12; ++m) {
          const bool mars = m == 2;
          EXPECT_EQ(RecordGet<double>(r, tb::MoisSerie.At(m)), kind == 9 ? 33 : mars ? 110 : 0) << kind << " " << m;
          EXPECT_EQ(RecordGet<double>(r, tb::MoisSerie2.At(m)), kind == 9 ? 33 : mars ? 32 : 0);
          EXPECT_EQ(RecordGet<double>(r, tb::MoisSerie3.At(m)), kind == 9 ? 33 : mars ? 132 : 0);
        }
      }
    }
    // The days: the two documents' days, the due total's day without
    // turnover, the day that held only turnover gone.
    {
      GDataTable jours(ech::kTableId);
      std::vector<std::vector<double>> vus;
      for (long pos = jours.GetFirst(0); pos >= 0; pos = jours.GetNext()) {
        const auto* r = static_cast<const uint8_t*>(jours.GetBuffer());
        const EDate jour = RecordGet<EDate>(r, ech::DateEch.offset);
        vus.push_back({static_cast<double>(jour.GetMonth() * 100 + jour.GetDay()), RecordGet<double>(r, ech::TaxeHTCA.offset),
                       RecordGet<double>(r, ech::TaxeTTCCA.offset), RecordGet<double>(r, ech::TotalEch.offset)});
      }
      EXPECT_EQ(vus, (std::vector<std::vector<double>>{{315, 100, 120, 0}, {320, 10, 12, 0}, {501, 0, 0, 30}}));
    }
    // The net amounts: the article line, the ticket's and the component,
    // recomputed; nothing in 2023.
    struct Stat {
      int id, codeWidth, montants;
      const char* code;
    };
    for (const Stat& t :
         {Stat{dict::StatArt::kTableId, dict::StatArt::CodeArt.width, dict::StatArt::MontantTTCMois.offset, "A1"},
          Stat{dict::StatFamArt::kTableId, dict::StatFamArt::Code.width, dict::StatFamArt::TaxeTTCMontantVentes.offset, "FAM"},
          Stat{dict::StatArtMaster::kTableId, dict::StatArtMaster::CodeArtMaster.width,
               dict::StatArtMaster::TaxeTTCMontantVentes.offset, "G1"}}) {
      GDataTable stats(t.id);
      std::vector<double> mars;
      for (long pos = stats.GetFirst(0); pos >= 0; pos = stats.GetNext()) {
        const auto* r = static_cast<const uint8_t*>(stats.GetBuffer());
        double total = 0;
        for (int m = 0; m < 12; ++m) total += RecordGet<double>(r, t.montants + 8 * m);
        mars.push_back(std::round(RecordGet<double>(r, t.montants + 16) * 100) / 100);
        mars.push_back(std::round(total * 100) / 100);
      }
      EXPECT_EQ(mars, (std::vector<double>{0, 0, 17.4, 17.4})) << t.code;
    }
    if (run == 0) {
      const std::string first = StatsContents();
      EXPECT_TRUE(App().Run(CTralonApp::upgradeCounterFirst + 6));
      EXPECT_EQ(StatsContents(), first);
    }
  }
}

// A dossier without invoices or tickets ends with no customer statistics
// and zero figures.
TEST_F(UpgradeSteps, StatisticsOfADossierWithoutSales) {
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({}, 6, {0, 5.5, 20, 10});
    StatsFixture(db);
  }
  ASSERT_TRUE(Open());
  {
    GDataTable pieces(CPiece::kTableId);
    pieces.SetKeyRange(0, nullptr, 0, nullptr, 0);
    for (long pos = pieces.GetFirst(0); pos >= 0; pos = pieces.GetNext()) pieces.DeleteOne(pos);
  }
  EXPECT_TRUE(App().Run(CTralonApp::upgradeCounterFirst + 6));
  for (int id : {dict::StatCli::kTableId, dict::StatFamCli::kTableId}) EXPECT_LT(GDataTable(id).GetFirst(0), 0) << id;
  GDataTable tableau(dict::TableauBord::kTableId);
  const int16_t ventes[] = {20, 2024};
  ASSERT_GE(tableau.GetEqual(0, ventes, sizeof ventes), 0);
  for (int m = 0; m < 12; ++m)
    EXPECT_EQ(RecordGet<double>(static_cast<const uint8_t*>(tableau.GetBuffer()), dict::TableauBord::MoisSerie.At(m)), 0);
  GDataTable stats(dict::StatArt::kTableId);
  for (long pos = stats.GetFirst(0); pos >= 0; pos = stats.GetNext())
    for (int m = 0; m < 12; ++m)
      EXPECT_EQ(RecordGet<double>(static_cast<const uint8_t*>(stats.GetBuffer()), dict::StatArt::MontantTTCMois.At(m)), 0);
}

// The periodic invoicing of customers after their family's, the per-tariff
// bytes, the supplier contacts, the reorder quantities of the default
// depot and the previous-year turnover.
TEST_F(UpgradeSteps, PeriodicInvoicingTariffsContactsReorderAndTurnover) {
  ERegValue(ERegKey("Settings"), "TypeTiers Fourn").Set(1u);
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({2735}, 8);
    db.Insert(CDepot::kTableId, [](uint8_t* r) { RecordPutText(r, 0, CDepot::kCodeSize, "D1"); });
    const auto entree = [&](uint8_t genre, const char* code, uint8_t valeur) {
      db.Insert(dict::FactPeriode::kTableId, [&](uint8_t* r) {
        r[dict::FactPeriode::GenreTiers.offset] = genre;
        RecordPutText(r, dict::FactPeriode::CodeTiers.offset, dict::FactPeriode::CodeTiers.width, code);
        r[dict::FactPeriode::TypePiece.offset] = 23;
        r[dict::FactPeriode::PieceRecover.offset] = valeur;
      });
    };
    entree(1, "FAM", 1);
    entree(0, "C1", 0);  // of family FAM
    entree(0, "C2", 0);  // without a family
    db.Insert(CClient::kTableId, [](uint8_t* r) {
      RecordPutText(r, 0, dict::Client::Code.width, "C1");
      RecordPutText(r, dict::Client::CodeFamille.offset, dict::Client::CodeFamille.width, "FAM");
    });
    db.Insert(CClient::kTableId, [](uint8_t* r) { RecordPutText(r, 0, dict::Client::Code.width, "C2"); });
    db.Insert(dict::Article::kTableId, [](uint8_t* r) {
      RecordPutText(r, 0, dict::Article::CodeArt.width, "A1");
      r[dict::Article::CodeTVA0.offset] = 2;
      RecordPut<float>(r, dict::Article::StockMini.offset, 5);
      RecordPut<float>(r, dict::Article::SeuilReappro.offset, 2);
    });
    db.Insert(dict::Article::kTableId, [](uint8_t* r) { RecordPutText(r, 0, dict::Article::CodeArt.width, "A2"); });
    db.Insert(dict::Famille::kTableId, [](uint8_t* r) {
      RecordPutText(r, 0, dict::Famille::Code.width, "F1");
      r[dict::Famille::CodeTVA0.offset] = 3;
    });
    for (const auto& [kind, code] : {std::pair<uint8_t, const char*>{3, "T1"}, {0, "T2"}, {3, "T3"}})
      db.Insert(dict::Contacts::kTableId, [&](uint8_t* r) {
        r[dict::Contacts::TypeTiers.offset] = kind;
        RecordPutText(r, dict::Contacts::CodeTiers.offset, dict::Contacts::CodeTiers.width, code);
      });
  }
  ASSERT_TRUE(Open());
  EXPECT_EQ(Marker(2735), 1);
  EXPECT_EQ(Marker(dict::Societe::MAJReapproMultiDepot.offset), 1);
  EXPECT_EQ(ERegValue(ERegKey("Settings"), "TypeTiers Fourn").Get(1u), 0u);
  std::string entries;
  GDataTable periodes(dict::FactPeriode::kTableId);
  for (long pos = periodes.GetFirst(0); pos >= 0; pos = periodes.GetNext())
    entries += std::to_string(static_cast<const uint8_t*>(periodes.GetBuffer())[dict::FactPeriode::PieceRecover.offset]);
  EXPECT_EQ(entries, "101") << "C1 follows FAM, C2 stays";
  for (int id : {dict::Article::kTableId, dict::Famille::kTableId}) {
    GDataTable table(id);
    ASSERT_GE(table.GetFirst(0), 0);
    const int first = id == dict::Article::kTableId ? dict::Article::CodeTVA0.offset : dict::Famille::CodeTVA0.offset;
    const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
    EXPECT_EQ(std::vector<uint8_t>(r + first, r + first + 5), std::vector<uint8_t>(5, r[first])) << id;
    EXPECT_NE(r[first], 0);
  }
  std::string kinds;
  GDataTable contacts(dict::Contacts::kTableId);
  for (long pos = contacts.GetFirst(0); pos >= 0; pos = contacts.GetNext())
    kinds += std::to_string(static_cast<const uint8_t*>(contacts.GetBuffer())[dict::Contacts::TypeTiers.offset]);
  EXPECT_EQ(kinds, "022");
  CArtReappro reappros;
  EXPECT_GE(reappros.Find("A1", "D1"), 0);
  EXPECT_EQ(reappros.GetSeuilReappro("A1", "D1"), 2.0f);
  EXPECT_LT(reappros.Find("A2", "D1"), 0) << "three zero quantities make no record";

  // The previous-year turnover: the statistics of the calendar year before
  // today's.
  const auto stats = [](const char* code, int16_t year, double month) {
    GDataTable table(dict::StatCli::kTableId);
    table.InitBuffer();
    auto* r = static_cast<uint8_t*>(table.GetBuffer());
    RecordPutText(r, 0, dict::StatCli::CodeClient.width, code);
    RecordPut<int16_t>(r, dict::StatCli::Annee.offset, year);
    for (int m = 0; m < 12; ++m) RecordPut<double>(r, dict::StatCli::TaxeHTCAMois.offset + 8 * m, month * (m + 1));
    EXPECT_GE(table.Insert(), 0);
  };
  EDate today;
  today.Today();
  stats("C1", static_cast<int16_t>(today.GetYear() - 1), 1);
  stats("C1", static_cast<int16_t>(today.GetYear()), 100);
  stats("C2", 2023, 2);
  stats("C2", 2024, 1000);
  stats("C2", 2022, 1000);
  EXPECT_TRUE(App().Run(CTralonApp::upgradeMAJCAN1));
  CClient clients;
  ASSERT_GE(clients.GetFirst(0), 0);
  EXPECT_EQ(RecordGet<double>(static_cast<const uint8_t*>(clients.GetBuffer()), dict::Client::CAAnneePrecedente.offset),
            78);
  ASSERT_GE(clients.GetNext(), 0);
  clients.MajCAN1(EDate(2024, 3, 15));
  EXPECT_EQ(RecordGet<double>(static_cast<const uint8_t*>(clients.GetBuffer()), dict::Client::CAAnneePrecedente.offset),
            156);
}

// The register program runs, of the steps, only the kind of supplier
// contacts.
TEST_F(UpgradeSteps, TheRegisterProgramChangesOnlyTheSupplierContacts) {
  ERegValue(ERegKey("Settings"), "TypeTiers Fourn").Set(1u);
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({2735}, 8);
    db.Insert(dict::Contacts::kTableId, [](uint8_t* r) { r[dict::Contacts::TypeTiers.offset] = 3; });
    db.Insert(dict::Article::kTableId, [](uint8_t* r) {
      RecordPutText(r, 0, dict::Article::CodeArt.width, "A1");
      r[dict::Article::CodeTVA0.offset] = 2;
    });
  }
  App().SetFrontOffice(true);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Marker(2735), 0);
  GDataTable articles(dict::Article::kTableId);
  ASSERT_GE(articles.GetFirst(0), 0);
  EXPECT_EQ(static_cast<const uint8_t*>(articles.GetBuffer())[dict::Article::CodeTVA0.offset + 1], 0);
  GDataTable contacts(dict::Contacts::kTableId);
  ASSERT_GE(contacts.GetFirst(0), 0);
  EXPECT_EQ(static_cast<const uint8_t*>(contacts.GetBuffer())[dict::Contacts::TypeTiers.offset], 2);
  EXPECT_EQ(ERegValue(ERegKey("Settings"), "TypeTiers Fourn").Get(1u), 0u);
}

// Kit components: stored as lines in a flagged document, they become
// component lines of the kit line above them (the first ones, before any
// kit, of line 1); a kit line of another document gets one component line
// per component, its quantity times the line's.
TEST_F(UpgradeSteps, KitComponentsBecomeComponentLines) {
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({2662}, 8);
    for (const auto& [code, kind] : {std::pair<const char*, uint8_t>{"KIT", 1}, {"VIDE", 1}, {"X", 0}, {"Y", 0}})
      db.Insert(dict::Article::kTableId, [&](uint8_t* r) {
        RecordPutText(r, 0, dict::Article::CodeArt.width, code);
        RecordPutText(r, dict::Article::Designation.offset, dict::Article::Designation.width, code);
        r[dict::Article::TypeArt.offset] = kind;
      });
    for (const auto& [code, quantity] : {std::pair<const char*, double>{"X", 2}, {"Y", 0.5}})
      db.Insert(dict::Composant::kTableId, [&](uint8_t* r) {
        RecordPutText(r, dict::Composant::CodeCompose.offset, dict::Composant::CodeCompose.width, "KIT");
        RecordPutText(r, dict::Composant::CodeComposant.offset, dict::Composant::CodeComposant.width, code);
        RecordPut<double>(r, dict::Composant::Quantite.offset, quantity);
        static double position = 0;
        RecordPut<double>(r, dict::Composant::Position.offset, ++position);
      });
    for (int32_t numero : {1, 2})
      db.Insert(CPiece::kTableId, [&](uint8_t* r) {
        r[CPiece::kTypePiece] = 23;
        RecordPutText(r, CPiece::kPrefixePiece, 4, "FA");
        RecordPut<int32_t>(r, CPiece::kNumeroPiece, numero);
        RecordPutText(r, CPiece::kCodeTiers, 11, "C1");
        RecordPut<EDate>(r, CPiece::kDatePiece, EDate(2020, 5, 4));
        r[dict::Piece::LignesCompo.offset] = numero == 1;
      });
    const auto ligne = [&](int32_t numero, int32_t groupe, const char* article, double quantite, uint8_t composant) {
      db.Insert(dict::Ligne::kTableId, [&](uint8_t* r) {
        r[0] = 23;
        RecordPutText(r, 1, 4, "FA");
        RecordPut<int32_t>(r, 5, numero);
        RecordPut<int32_t>(r, dict::Ligne::Groupe.offset, groupe);
        RecordPut<double>(r, dict::Ligne::Position.offset, groupe);
        r[dict::Ligne::TypeLigne.offset] = 1;
        RecordPutText(r, dict::Ligne::CodeArticle.offset, dict::Ligne::CodeArticle.width, article);
        RecordPut<double>(r, dict::Ligne::Quantite.offset, quantite);
        r[dict::Ligne::AvecComposants.offset] = composant;
      });
    };
    ligne(1, 1, "Y", 5, 1);  // before any kit
    ligne(1, 2, "KIT", 1, 0);
    ligne(1, 3, "X", 2, 1);
    ligne(1, 4, "Y", 3, 1);
    ligne(2, 1, "KIT", 4, 0);
    ligne(2, 2, "VIDE", 1, 0);  // a kit without components
  }
  ASSERT_TRUE(Open());
  EXPECT_EQ(Marker(2662), 1);
  std::vector<std::string> lines, components;
  GDataTable stored(dict::Ligne::kTableId);
  for (long pos = stored.GetFirst(0); pos >= 0; pos = stored.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(stored.GetBuffer());
    lines.push_back(std::to_string(RecordGet<int32_t>(r, 5)) + ":" +
                    reinterpret_cast<const char*>(r + dict::Ligne::CodeArticle.offset));
  }
  GDataTable kits(dict::LigneComp::kTableId);
  for (long pos = kits.GetFirst(0); pos >= 0; pos = kits.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(kits.GetBuffer());
    components.push_back(std::to_string(RecordGet<int32_t>(r, 5)) + "/" +
                         std::to_string(RecordGet<int32_t>(r, dict::LigneComp::NumeroLigneParent.offset)) + "/" +
                         std::to_string(RecordGet<int16_t>(r, dict::LigneComp::NumComposant.offset)) + ":" +
                         reinterpret_cast<const char*>(r + dict::LigneComp::CodeArticle.offset) + " x" +
                         std::to_string(RecordGet<double>(r, dict::LigneComp::Quantite.offset)) + " " +
                         reinterpret_cast<const char*>(r + dict::LigneComp::CodeTiers.offset) + " " +
                         std::to_string(RecordGet<EDate>(r, dict::LigneComp::DatePiece.offset).GetYear()));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"1:KIT", "2:KIT", "2:VIDE"}));
  EXPECT_EQ(components, (std::vector<std::string>{"1/1/1:Y x5.000000 C1 2020", "1/2/1:X x2.000000 C1 2020",
                                                  "1/2/2:Y x3.000000 C1 2020", "2/1/1:X x8.000000 C1 2020",
                                                  "2/1/2:Y x2.000000 C1 2020"}));
}

// Lines without a valid delivery date get one, but for the kinds 2 and 3;
// their component lines are repaired whatever the line's kind. Once: the
// dossier's parameter says it ran.
TEST_F(UpgradeSteps, LinesAndComponentLinesGetADeliveryDate) {
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({}, 8);
    for (const auto& [groupe, kind] : {std::pair<int32_t, uint8_t>{1, 1}, {2, 2}, {3, 3}}) {
      db.Insert(dict::Ligne::kTableId, [&](uint8_t* r) {
        r[0] = 23;
        RecordPutText(r, 1, 4, "FA");
        RecordPut<int32_t>(r, 5, 1);
        RecordPut<int32_t>(r, dict::Ligne::Groupe.offset, groupe);
        RecordPut<double>(r, dict::Ligne::Position.offset, groupe);
        r[dict::Ligne::TypeLigne.offset] = kind;
        RecordPut<EDate>(r, dict::Ligne::DatePiece.offset, EDate(2020, 5, 4));
      });
    }
    db.Insert(dict::LigneComp::kTableId, [](uint8_t* r) {
      r[0] = 23;
      RecordPutText(r, 1, 4, "FA");
      RecordPut<int32_t>(r, 5, 1);
      RecordPut<int32_t>(r, dict::LigneComp::NumeroLigneParent.offset, 2);
      RecordPut<double>(r, dict::LigneComp::Position.offset, 2);
      RecordPut<int16_t>(r, dict::LigneComp::NumComposant.offset, 1);
      RecordPut<EDate>(r, dict::LigneComp::DatePiece.offset, EDate(2020, 6, 7));
    });
  }
  ASSERT_TRUE(Open());
  std::vector<bool> valid;
  GDataTable lines(dict::Ligne::kTableId);
  for (long pos = lines.GetFirst(0); pos >= 0; pos = lines.GetNext())
    valid.push_back(RecordGet<EDate>(static_cast<const uint8_t*>(lines.GetBuffer()), dict::Ligne::DateLivraison.offset)
                        .IsValid());
  EXPECT_EQ(valid, (std::vector<bool>{true, false, false}));
  GDataTable components(dict::LigneComp::kTableId);
  ASSERT_GE(components.GetFirst(0), 0);
  EXPECT_EQ(RecordGet<EDate>(static_cast<const uint8_t*>(components.GetBuffer()), dict::LigneComp::DateLivraison.offset),
            EDate(2020, 6, 7));
  EXPECT_EQ(EIniFile(m_path.c_str()).GetString("Maj", "DateLiv"), Chaine("1"));
}

// --- Upgrade 8.1 ------------------------------------------------------------

void Lien(Stored& db, uint8_t origine, const char* tiers, int32_t numPaiement, const char* prefixe, int32_t numero,
          double montant) {
  db.Insert(CEchLink::kTableId, [&](uint8_t* l) {
    l[CEchLink::kOrigine] = origine;
    RecordPutText(l, CEchLink::kCodeTiers, 11, tiers);
    RecordPut<int32_t>(l, CEchLink::kNumPaiement, numPaiement);
    RecordPut<double>(l, CEchLink::kPosPaiement, numPaiement);
    RecordPut<int32_t>(l, CEchLink::kNumEcheance, 1);
    RecordPut<double>(l, CEchLink::kPosEcheance, 1);
    RecordPutText(l, CEchLink::kPrefixePiece, 4, prefixe);
    RecordPut<int32_t>(l, CEchLink::kNumeroPiece, numero);
    RecordPut<double>(l, CEchLink::kMontant, montant);
    RecordPut<double>(l, CEchLink::kMontantDevise, montant);
  });
}

std::string Lire(const std::string& path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(UpgradeSteps, Upgrade81GivesDocumentsAndTheirLinesACurrency) {
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({2733}, 8);
    const auto document = [&](const char* prefixe, const char* devise, double taux) {
      db.Insert(CPiece::kTableId, [&](uint8_t* r) {
        r[CPiece::kTypePiece] = 20;
        RecordPutText(r, CPiece::kPrefixePiece, 4, prefixe);
        RecordPut<int32_t>(r, CPiece::kNumeroPiece, 1);
        RecordPutText(r, CPiece::kCodeDevise, 4, devise);
        RecordPut<double>(r, CPiece::kTauxDevise, taux);
      });
    };
    document("AA", "", 1);
    document("BB", "EUR", 0);
    for (const char* article : {"ART", ""})
      db.Insert(dict::Ligne::kTableId, [&](uint8_t* r) {
        r[0] = 20;
        RecordPutText(r, 1, 4, "AA");
        RecordPut<int32_t>(r, 5, 1);
        RecordPut<int32_t>(r, 9, *article ? 1 : 2);
        RecordPutText(r, dict::Ligne::CodeArticle.offset, dict::Ligne::CodeArticle.width, article);
      });
    // Already converted: left as it is, even with amounts paid that differ.
    Echeance(db, "AA", 1, "C1", 0, 100, 30, [](uint8_t* r) {
      r[CGEcheance::kTypePiece] = 20;
      RecordPut<double>(r, CGEcheance::kMontantRegleDevise, 0);
    });
    Echeance(db, "AA", 1, "C1", 0, 50, 50, [](uint8_t* r) {
      r[CGEcheance::kTypePiece] = 20;
      RecordPut<int32_t>(r, CGEcheance::kNumEcheance, 2);
      std::memset(r + CGEcheance::kCodeDeviseEcheance, 0, 9);
      std::memset(r + CGEcheance::kCodeDevisePiece, 0, 9);
      RecordPut<double>(r, CGEcheance::kMontantDevise, 0);
      RecordPut<double>(r, CGEcheance::kMontantRegleDevise, 0);
    });
  }
  ASSERT_TRUE(Open());
  EXPECT_EQ(Marker(2733), 1);
  CPiece pieces;
  ASSERT_GE(pieces.GetPiece(20, "AA", 1), 0);
  auto* d = static_cast<const uint8_t*>(pieces.GetBuffer());
  EXPECT_STREQ(reinterpret_cast<const char*>(d + CPiece::kCodeDevise), "EUR");
  EXPECT_EQ(RecordGet<double>(d, CPiece::kTauxDevise), 1);
  ASSERT_GE(pieces.GetPiece(20, "BB", 1), 0);
  EXPECT_EQ(RecordGet<double>(static_cast<const uint8_t*>(pieces.GetBuffer()), CPiece::kTauxDevise), 1.0);
  GDataTable lignes(dict::Ligne::kTableId);
  std::string vu;
  for (long pos = lignes.GetFirst(0); pos >= 0; pos = lignes.GetNext()) {
    const auto* r = static_cast<const char*>(lignes.GetBuffer());
    vu += std::string(r + dict::Ligne::CodeDevise.offset) + "/" + (r + dict::Ligne::CodeDepot.offset) + ";";
  }
  // The default depot of the company record the application keeps.
  const auto* societe = reinterpret_cast<const char*>(EAppServices::CurrentSocieteRecord());
  ASSERT_NE(societe, nullptr);
  const std::string depot = societe + dict::Societe::DepotDefaut.offset;
  EXPECT_FALSE(depot.empty());
  EXPECT_EQ(vu, "EUR/" + depot + ";/;");
  CGEcheance echeances;
  std::vector<std::string> lues;
  for (long pos = echeances.GetFirst(0); pos >= 0; pos = echeances.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(echeances.GetBuffer());
    lues.push_back(std::string(reinterpret_cast<const char*>(r + CGEcheance::kCodeDevisePiece)) + " " +
                   std::to_string(RecordGet<double>(r, CGEcheance::kMontantDevise)) + " " +
                   std::to_string(RecordGet<double>(r, CGEcheance::kMontantRegleDevise)));
  }
  EXPECT_EQ(lues, (std::vector<std::string>{"EUR 100.000000 0.000000", "EUR 50.000000 50.000000"}));
}

// Payments without a document: a customer payment matched with two due
// dates, one of them linked; a supplier payment whose other due date has
// lost its matching number (-1); a payment matched with nothing.
TEST_F(UpgradeSteps, Upgrade81ReconcilesThePaymentsWithoutADocument) {
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({2733}, 8);
    Paiement(db, "C1", 1, 12, 100);
    Echeance(db, "FA", 1, "C1", 12, 60, 60);
    Echeance(db, "FA", 2, "C1", 12, 40, 0);
    Lien(db, 0, "C1", 1, "FA", 1, 100);

    const auto fournisseur = [](uint8_t* r) { r[CGEcheance::kTypePiece] = 12, r[CGEcheance::kOrigine] = 2; };
    Paiement(db, "F1", 1, 12, 80, [](uint8_t* r) { r[CPaiement::kOrigine] = 2; });
    Echeance(db, "FF", 1, "F1", 12, 80, 80, fournisseur);
    Echeance(db, "FF", 2, "F1", -1, 50, 50, fournisseur);
    Lien(db, 2, "F1", 1, "FF", 1, 80);
    Lien(db, 2, "F1", 1, "FF", 2, 50);

    Paiement(db, "C9", 1, 30, 20);
  }
  ASSERT_TRUE(Open());
  // The customer payment: its linked due date settled, the link rewritten.
  EXPECT_EQ(Liens("C1", 1), std::vector<double>{60});
  EXPECT_EQ(Double(LireEcheance("FA", 1), CGEcheance::kMontantRegle), 60);
  EXPECT_EQ(Double(LireEcheance("FA", 2), CGEcheance::kMontantRegle), 0);
  const auto c1 = LirePaiement("C1", 1);
  EXPECT_EQ(Int(c1, CPaiement::kNumLettrage), 12);
  EXPECT_EQ(Double(c1, CPaiement::kMontantAffecte), 60);
  EXPECT_STREQ(reinterpret_cast<const char*>(c1.data() + dict::Paiement::CodeDevisePiece.offset), "EUR");
  // The supplier payment: the paid due date of number -1 it is linked to
  // is an orphan, found through the supplier's own links.
  CGEcheance echeances;
  uint8_t cle[CGEcheance::kTailleIdentite] = {12, 'F', 'F', 0, 0};
  RecordPut<int32_t>(cle, 5, 2);
  ASSERT_GE(echeances.GetEqual(0, cle, sizeof cle), 0);
  EXPECT_EQ(RecordGet<int32_t>(static_cast<const uint8_t*>(echeances.GetBuffer()), CGEcheance::kNumLettrage), 0);
  CPaiement paiements;
  uint8_t clePaiement[16] = {2, 'F', '1'};
  paiements.SetKeyRange(CPaiement::kCleNumero, clePaiement, 12, nullptr, 0);
  ASSERT_GE(paiements.GetFirst(CPaiement::kCleNumero), 0);
  const auto* f1 = static_cast<const uint8_t*>(paiements.GetBuffer());
  EXPECT_EQ(RecordGet<int32_t>(f1, CPaiement::kNumLettrage), 12);
  EXPECT_EQ(RecordGet<double>(f1, CPaiement::kMontantAffecte), 80);
  // The payment matched with nothing is unmatched and listed.
  EXPECT_EQ(Int(LirePaiement("C9", 1), CPaiement::kNumLettrage), 0);
  const std::string paye = EDate(2024, 1, 10).DateToString(EDate::formatFull).GetString();
  const std::string du = EDate(2024, 2, 15).DateToString(EDate::formatFull).GetString();
  EXPECT_EQ(Lire(m_app->GetPathFile().GetString() + std::string("/Paiements.log")),
            "Client C9 Paiement du " + paye + " : 20.00 EUR\n");
  // The due dates rewritten: the orphan, then the settled ones.
  EXPECT_EQ(Lire(m_app->GetPathFile().GetString() + std::string("/Echeances.log")),
            "Client C1 Echéance du " + du + " : 60.00 EUR\nClient F1 Echéance du " + du +
                " : 50.00 EUR\nClient F1 Echéance du " + du + " : 80.00 EUR\n");
}

// A payment without a document whose due dates are 0.01 off its amount:
// the cent goes to the first due date, whichever side it falls on, and the
// payment is allocated its whole amount.
TEST_F(UpgradeSteps, Upgrade81SettlesAResidueOfACent) {
  struct Case {
    double paiement, regle1, lien1;
    double regleFinal1, affecte;
  };
  for (const Case& c : {Case{100, 59.99, 59.99, 60, 100}, Case{99.99, 60, 60, 59.99, 99.99}}) {
    SCOPED_TRACE(c.paiement);
    // Each case in a dossier of its own.
    const std::string root = dossier_fixture::MakeRoot("dossier-test");
    const std::string path = dossier_fixture::CreateDossier(root);
    ASSERT_FALSE(path.empty());
    {
      Stored db(root + "/Societe/Fenk.0");
      ASSERT_TRUE(db.Ok());
      db.Company({2733}, 8);
      Paiement(db, "C5", 1, 14, c.paiement);
      Echeance(db, "FE", 1, "C5", 14, 60, c.regle1);
      Echeance(db, "FE", 2, "C5", 14, 40, 40);
      Lien(db, 0, "C5", 1, "FE", 1, c.lien1);
      Lien(db, 0, "C5", 1, "FE", 2, 40);
    }
    ASSERT_TRUE(m_app->OpenDossier(path.c_str()));
    const auto p = LirePaiement("C5", 1);
    EXPECT_EQ(Int(p, CPaiement::kNumLettrage), 14);
    EXPECT_DOUBLE_EQ(Double(p, CPaiement::kMontantAffecte), c.affecte);
    EXPECT_DOUBLE_EQ(Double(LireEcheance("FE", 1), CGEcheance::kMontantRegle), c.regleFinal1);
    EXPECT_DOUBLE_EQ(Double(LireEcheance("FE", 2), CGEcheance::kMontantRegle), 40);
    EXPECT_EQ(Liens("C5", 1), (std::vector<double>{60, 40}));
    m_app->CloseAllFiles();
    fs::remove_all(root);
  }
}

// The due dates of a payment's matching number are taken in the order of
// their amounts due; a negative amount due comes right after 0 for a
// positive payment and last for a negative one, equal ones in the order
// they were stored. The order shows in the log of the due dates that lose
// their matching number (linked but unpaid).
TEST_F(UpgradeSteps, Upgrade81TakesTheDueDatesInTheOrderOfTheirAmounts) {
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({2733}, 8);
    const auto candidats = [&](const char* tiers, const char* prefixe, double paiement, double apparie,
                               const std::vector<std::pair<double, int>>& montants) {
      Paiement(db, tiers, 1, 12, paiement);
      int numero = 1;
      for (const auto& [montant, jour] : montants) {
        const bool lie = numero == 1;
        Echeance(db, prefixe, numero, tiers, 12, montant, lie ? montant : 0, [&, jour = jour](uint8_t* r) {
          RecordPut<EDate>(r, CGEcheance::kDateEcheance, EDate(2024, 2, jour));
        });
        Lien(db, 0, tiers, 1, prefixe, numero, lie ? apparie : 0);
        ++numero;
      }
    };
    candidats("C7", "FA", 100, 50, {{50, 1}, {30, 16}, {-5, 2}, {0, 3}, {30, 15}, {-7, 4}});
    candidats("C8", "FB", -100, -50, {{-50, 1}, {30, 16}, {-5, 2}, {0, 3}});
  }
  // A link planted in the place of a log is not followed.
  const std::string planted = m_root + "/planted.txt";
  std::ofstream(planted) << "mine";
  std::filesystem::create_symlink(planted, m_data + "/Paiements.log");
  ASSERT_TRUE(Open());
  EXPECT_EQ(Lire(planted), "mine");
  const std::string log = Lire(m_app->GetPathFile().GetString() + std::string("/Echeances.log"));
  std::string ordre;
  for (size_t debut = 0; debut < log.size();) {
    const size_t fin = log.find('\n', debut);
    const std::string ligne = log.substr(debut, fin - debut);
    ordre += ligne.substr(7, 2) + " ";  // "Client C7 ..."
    ordre += ligne.substr(ligne.find(" : ") + 3) + ";";
    debut = fin + 1;
  }
  EXPECT_EQ(ordre,
            "C7 0.00 EUR;C7 -5.00 EUR;C7 -7.00 EUR;C7 30.00 EUR;C7 30.00 EUR;C7 50.00 EUR;"
            "C8 0.00 EUR;C8 30.00 EUR;C8 -50.00 EUR;C8 -5.00 EUR;")
      << log;
  // The two equal amounts in the order they were stored, not by date.
  const std::string seize = EDate(2024, 2, 16).DateToString(EDate::formatFull).GetString();
  const std::string quinze = EDate(2024, 2, 15).DateToString(EDate::formatFull).GetString();
  EXPECT_LT(log.find("C7 Echéance du " + seize), log.find("C7 Echéance du " + quinze)) << log;
}

class CurrencyFiles : public UpgradeSteps {
 protected:
  void SetUp() override {
    UpgradeSteps::SetUp();
    m_legacy = m_root + "/legacy";
    fs::create_directories(m_legacy);
    SpecialZelkPath::Set(0, m_legacy.c_str());
    {
      Stored db(m_data);
      ASSERT_TRUE(db.Ok());
      db.Company({}, 8);
      db.Insert(CDevises::kTableId, [](uint8_t* r) {
        RecordPutText(r, dict::Devises::Code.offset, 9, "USD");
        RecordPutText(r, dict::Devises::Libelle.offset, 41, "Dollar du dossier");
      });
      db.Insert(CHistDev::kTableId, [](uint8_t* r) {
        RecordPutText(r, 0, 9, "EUR");
        RecordPutText(r, 9, 9, "USD");
        RecordPut<EDate>(r, 18, EDate(2020, 1, 1));
        RecordPut<double>(r, 22, 1.2);
      });
    }
    ASSERT_TRUE(Open());
  }
  void TearDown() override {
    SpecialZelkPath::Reset();
    UpgradeSteps::TearDown();
  }
  // A legacy file of table `id` holding `codes` (currency codes).
  void Legacy(const char* name, int id, const std::vector<const char*>& codes) {
    ESchema* schema = ESchema::GetCurrent();
    EDataTable table(schema);
    ASSERT_TRUE(table.Open(schema->GetRubric(id), (m_legacy + "/" + name).c_str(), 0, false, nullptr));
    for (const char* code : codes) {
      table.InitBuffer();
      auto* r = static_cast<uint8_t*>(table.GetBuffer());
      if (id == CDevises::kTableId) {
        RecordPutText(r, 0, 9, code);
        RecordPutText(r, 9, 41, (std::string("Libellé ") + code).c_str());
      } else {
        RecordPutText(r, 0, 9, "EUR");
        RecordPutText(r, 9, 9, code);
        RecordPut<EDate>(r, 18, EDate(2021, 3, 4));
        RecordPut<double>(r, 22, 2);
      }
      ASSERT_GE(table.Insert(), 0);
    }
  }
  std::vector<std::string> Codes(int id, int offset) {
    GDataTable table(id);
    std::vector<std::string> codes;
    for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext())
      codes.emplace_back(static_cast<const char*>(table.GetBuffer()) + offset);
    return codes;
  }
  std::string m_legacy;
};

TEST_F(CurrencyFiles, TheLegacyFilesReplaceTheDossiersTogether) {
  Legacy("Devises.btr", CDevises::kTableId, {"CHF", "GBP"});
  Legacy("HistDev.btr", CHistDev::kTableId, {"CHF"});
  EXPECT_TRUE(App().CopierFichiersDevises());
  EXPECT_EQ(Codes(CDevises::kTableId, 0), (std::vector<std::string>{"CHF", "GBP"}));
  EXPECT_EQ(Codes(CDevises::kTableId, 9), (std::vector<std::string>{"Libellé CHF", "Libellé GBP"}));
  EXPECT_EQ(Codes(CHistDev::kTableId, 9), std::vector<std::string>{"CHF"});
}

TEST_F(CurrencyFiles, AMissingOrUnreadableFileChangesNothing) {
  const std::vector<std::string> devises = {"USD"}, historique = {"USD"};
  // Only the currencies: neither table is copied, and no history file is made.
  Legacy("Devises.btr", CDevises::kTableId, {"CHF"});
  EXPECT_FALSE(App().CopierFichiersDevises());
  EXPECT_FALSE(fs::exists(m_legacy + "/HistDev.btr"));
  // A history that is no record file.
  std::ofstream(m_legacy + "/HistDev.btr") << "not a record file";
  EXPECT_FALSE(App().CopierFichiersDevises());
  EXPECT_EQ(Codes(CDevises::kTableId, 0), devises);
  EXPECT_EQ(Codes(CHistDev::kTableId, 9), historique);
}

TEST_F(CurrencyFiles, AnEmptyLegacyHistoryLeavesTheDossiersHistory) {
  Legacy("Devises.btr", CDevises::kTableId, {"CHF"});
  Legacy("HistDev.btr", CHistDev::kTableId, {});
  EXPECT_TRUE(App().CopierFichiersDevises());
  EXPECT_EQ(Codes(CDevises::kTableId, 0), std::vector<std::string>{"CHF"});
  EXPECT_EQ(Codes(CHistDev::kTableId, 9), std::vector<std::string>{"USD"});
}

// --- An upgrade stopped half-way -------------------------------------------

// The stored records of the tables the link and statistics steps change,
// the markers and the counter.
std::string Contents() {
  std::string all = StatsContents();
  for (int id : {CPaiement::kTableId, CGEcheance::kTableId, CEchLink::kTableId}) {
    GDataTable table(id);
    const size_t size = id == CPaiement::kTableId   ? CPaiement::kTailleRecord
                        : id == CGEcheance::kTableId ? CGEcheance::kTailleRecord
                                                     : dict::EchLink::kSize;
    for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext())
      all.append(static_cast<const char*>(table.GetBuffer()), size);
  }
  GDataTable company(CSociete::kTableId);
  if (company.GetFirst(0) >= 0)
    for (int offset : kMarkers) all += static_cast<const char*>(company.GetBuffer())[offset];
  if (company.GetFirst(0) >= 0) all.append(static_cast<const char*>(company.GetBuffer()) + kCounter, 2);
  return all;
}

// Run by the parent test in a process of its own: opens the dossier named
// by the environment and dies in the middle of the step it names, once the
// step ran and before it is committed.
class KillingApp : public dossier_fixture::App {
 protected:
  bool RunUpgradeStep(int step) override {
    const bool done = CTralonApp::RunUpgradeStep(step);
    if (step == std::atoi(getenv("UPGRADE_CHILD_STEP"))) raise(SIGKILL);
    return done;
  }
};

TEST(UpgradeChild, DiesMidUpgrade) {
  const char* path = getenv("UPGRADE_CHILD_DOSSIER");
  if (!path || !getenv("UPGRADE_CHILD_STEP")) GTEST_SKIP() << "run by UpgradeSteps.AnInterruptedUpgradeEndsAsAnUninterruptedOne";
  EnsureQt();
  KillingApp app;
  app.OpenDossier(path);
  ADD_FAILURE() << "the child outlived its upgrade";
}

// A step whose marker cannot be written (here the company record gone when
// the step ends) is rolled back whole, and no step after it runs, marked or
// counted; the next opening runs them from that step on.
TEST_F(UpgradeSteps, AStepWhoseMarkerCannotBeWrittenIsUndoneAndTheLaterStepsWait) {
  {
    Stored db(m_data);
    ASSERT_TRUE(db.Ok());
    db.Company({2663, 2732, 2733}, 7);
    LinkFixture(db);
  }
  App().afterStep = [](int step) {
    if (step != CTralonApp::upgradeRelierPaiementsEcheances) return;
    GDataTable company(CSociete::kTableId);
    if (company.GetFirst(0) >= 0) company.DeleteOne();
  };
  ASSERT_TRUE(Open());
  uint16_t counter = 0;
  const std::vector<uint8_t> markers = Markers(counter);
  EXPECT_EQ(markers[2], 0);
  EXPECT_EQ(markers[3], 0);
  EXPECT_EQ(markers[4], 0);
  EXPECT_EQ(counter, 7);
  // The link step's changes went with its marker.
  EXPECT_EQ(Liens("C1", 1), std::vector<double>{5});
  EXPECT_EQ(Double(LireEcheance("FA", 1), CGEcheance::kMontantRegle), 0);
  EXPECT_EQ(Int(LirePaiement("C1", 2), CPaiement::kNumLettrage), 13);
  EXPECT_FALSE(GDataTable(CSociete::kTableId).IsInTransaction());

  m_app->CloseAllFiles();
  App().afterStep = nullptr;
  ASSERT_TRUE(Open());
  const std::vector<uint8_t> after = Markers(counter);
  EXPECT_EQ(after[2], 1);
  EXPECT_EQ(after[3], 1);
  EXPECT_EQ(after[4], 1);
  EXPECT_EQ(counter, 8);
}

TEST_F(UpgradeSteps, AnInterruptedUpgradeEndsAsAnUninterruptedOne) {
  struct Case {
    const char* name;
    std::function<void(Stored&)> fixture;
    int killedIn;
    // What is left of the step before the killed one, and of the killed one.
    std::function<void(Stored&)> left;
  };
  const Case cases[] = {
      {"the second link step",
       [](Stored& db) {
         db.Company({2663, 2732}, 8);
         LinkFixture(db);
       },
       CTralonApp::upgradeReconstruireLiensEcheancier,
       [](Stored& db) {
         EXPECT_EQ(db.Byte(CSociete::kTableId, 2663), 1);
         EXPECT_EQ(db.Byte(CSociete::kTableId, 2732), 0);
       }},
      {"the statistics step",
       [](Stored& db) {
         db.Company({}, 5, {0, 5.5, 20, 10});
         StatsFixture(db);
       },
       CTralonApp::upgradeCounterFirst + 6,
       [](Stored& db) { EXPECT_EQ(db.Byte(CSociete::kTableId, kCounter), 6); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto fixture = [&](const std::string& data) {
      Stored db(data);
      ASSERT_TRUE(db.Ok());
      c.fixture(db);
    };
    // The same dossier upgraded without a stop, then stopped, each in a
    // folder of its own.
    m_app->CloseAllFiles();
    const auto dossier = [&](std::string& root) {
      root = dossier_fixture::MakeRoot("dossier-test");
      const std::string path = dossier_fixture::CreateDossier(root);
      fixture(root + "/Societe/Fenk.0");
      return path;
    };
    std::string otherRoot, killedRoot;
    const std::string otherPath = dossier(otherRoot);
    ASSERT_FALSE(otherPath.empty());
    ASSERT_TRUE(m_app->OpenDossier(otherPath.c_str()));
    const std::string expected = Contents();
    m_app->CloseAllFiles();
    fs::remove_all(otherRoot);

    const std::string killedPath = dossier(killedRoot);
    ASSERT_FALSE(killedPath.empty());
    ScopedEnv child("UPGRADE_CHILD_DOSSIER", killedPath.c_str());
    ScopedEnv step("UPGRADE_CHILD_STEP", std::to_string(c.killedIn).c_str());
    // The child runs its one test whatever shard of the suite this process
    // runs, and writes no results over this process's.
    ScopedEnv shards("GTEST_TOTAL_SHARDS", nullptr), shard("GTEST_SHARD_INDEX", nullptr), output("GTEST_OUTPUT", nullptr);
    std::string self = fs::read_symlink("/proc/self/exe");
    std::string filter = "--gtest_filter=UpgradeChild.DiesMidUpgrade";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    {
      Stored db(killedRoot + "/Societe/Fenk.0");
      ASSERT_TRUE(db.Ok());
      c.left(db);
    }
    ASSERT_TRUE(m_app->OpenDossier(killedPath.c_str()));
    EXPECT_EQ(Contents(), expected);
    m_app->CloseAllFiles();
    fs::remove_all(killedRoot);
  }
}

}  // namespace
