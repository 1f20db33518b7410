#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "base/ELoc.h"
#include "business/company/CSociete.h"
#include "data/GDataTable.h"
#include "tests/business/catalogue/StationBeside.h"
#include "tests/business/company/CSocieteDuJour.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/data/TralonDossier.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/Engine.h"

namespace c_societe_numerotation_test {

namespace {

constexpr int kPieces = 2005, kLignes = 1818, kPaiements = 1938, kBonsAchat = 16967, kAvoirs = 17982,
              kAbtUsages = 27029, kEventLog = 24224;
constexpr uint32_t kTexteEvenement = 1009006;

template <typename T>
void Write(void* record, int offset, T value) {
  std::memcpy(static_cast<char*>(record) + offset, &value, sizeof value);
}

template <typename T>
T Read(const void* record, int offset) {
  T value;
  std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
  return value;
}

// Type, prefix and number at the start of a document header or line.
void Identite(void* record, uint8_t type, const char* prefix, int32_t number) {
  auto* r = static_cast<char*>(record);
  r[0] = static_cast<char>(type);
  std::memset(r + 1, 0, 4);
  std::memcpy(r + 1, prefix, std::strlen(prefix));
  Write(r, 5, number);
}

long AjouterPiece(uint8_t type, const char* prefix, int32_t number, const EDate& date = EDate(2024, 3, 1),
                  int16_t ticket = 0) {
  GDataTable pieces(kPieces);
  pieces.InitBuffer();
  Identite(pieces.GetBuffer(), type, prefix, number);
  Write(pieces.GetBuffer(), 9, date);
  Write(pieces.GetBuffer(), 9477, ticket);
  return pieces.Insert();
}

bool SupprimerPiece(uint8_t type, const char* prefix, int32_t number) {
  GDataTable pieces(kPieces);
  char key[9];
  Identite(key, type, prefix, number);
  return pieces.GetEqual(0, key, 9) >= 0 && pieces.DeleteOne(-1);
}

// The counter of a type as stored: prefix and number.
std::pair<std::string, int32_t> Compteur(uint8_t type) {
  CSociete stored;
  EXPECT_GE(stored.GetEqual(0, &CSociete::kNumero, 2), 0);
  const auto* r = static_cast<const char*>(stored.GetBuffer()) + CSociete::GetOffsetCompteur(type);
  return {std::string(r, strnlen(r, 4)), Read<int32_t>(r, 4)};
}

// What another workstation answers at once: `essai`, run in a process of
// its own on the dossier ('x' when it cannot open it).
char AutrePoste(const std::string& folder, const std::function<char()>& essai) {
  Pipe done;
  const pid_t pid = fork();
  if (pid == 0) {
    char answer = 'x';
    {
      TralonDossier other(folder, false);
      if (other.IsOpen()) answer = essai();
    }
    done.Send(answer);
    _exit(0);
  }
  const char answer = done.Receive();
  int status = 0;
  waitpid(pid, &status, 0);
  return answer;
}

// Whether another workstation can lock the company record at once.
char AutrePostePeutVerrouiller(const std::string& folder) {
  return AutrePoste(folder, [] {
    CSociete societe;
    const long pos = societe.GetEqual(0, &CSociete::kNumero, 2);
    return pos >= 0 && societe.Lock(pos, false) >= 0 ? 'L' : 'x';
  });
}

// Whether another workstation can take the document lines for its own use
// alone at once (no table object of this process holds them open).
char AutrePostePeutPrendreLesLignes(const std::string& folder) {
  return AutrePoste(folder, [] {
    GDataTable lignes(kLignes);
    return lignes.GetExclusiveCursor(false) ? 'E' : 'x';
  });
}

class Numerotation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_GE(m_societe.InitSociete(), 0);
    m_dossier.Messages().Clear();
  }
  // Sets the stored counter of a type.
  void Fixer(uint8_t type, const char* prefix, int32_t number) {
    char entry[8];
    std::memset(entry, 0, 4);
    std::memcpy(entry, prefix, std::strlen(prefix));
    Write(entry, 4, number);
    const long pos = m_societe.GetEqual(0, &CSociete::kNumero, 2);
    std::memcpy(static_cast<char*>(m_societe.GetBuffer()) + CSociete::GetOffsetCompteur(type), entry, 8);
    ASSERT_GE(m_societe.Update(pos), 0);
  }
  std::pair<std::string, int32_t> Suivant(uint8_t type, bool store = true) {
    char out[8] = {};
    EXPECT_TRUE(m_societe.GetNumeroPiece(nullptr, type, out, store, false));
    return {std::string(out, strnlen(out, 4)), Read<int32_t>(out, 4)};
  }
  const std::vector<ERecordedMessage>& Messages() { return m_dossier.Messages().Messages(); }

  CompanyDossier m_dossier;
  CSocieteDuJour m_societe{EDate(2024, 3, 15)};
};

TEST_F(Numerotation, EveryDocumentTypeNumbersFromItsOwnCounter) {
  const struct {
    uint8_t type;
    const char* prefix;
  } types[] = {{9, "INV"}, {10, "CF"}, {11, "BR"}, {12, "AC"}, {13, "BE"}, {19, "FA"}, {20, "DV"}, {21, "CC"},
               {22, "BL"}, {23, "FC"}, {25, "BS"}, {26, "OF"}, {27, "BT"}, {2, ""},    {0, "RE"}, {255, "RE"}};
  for (const auto& t : types) {
    SCOPED_TRACE(static_cast<int>(t.type));
    const auto first = Suivant(t.type);
    EXPECT_EQ(first.first, t.prefix);
    EXPECT_EQ(Compteur(t.type), first);
    // A preview moves the buffer only.
    const auto preview = Suivant(t.type, false);
    EXPECT_EQ(preview.second, first.second + 1);
    EXPECT_EQ(Compteur(t.type), first);
    EXPECT_EQ(Suivant(t.type), preview);
  }
  // Remittances of types 0 and 255 share one counter.
  EXPECT_EQ(Compteur(0).second, 4);
  // Register tickets have no counter in the back office.
  char out[8] = {'x'};
  EXPECT_TRUE(m_societe.GetNumeroPiece(nullptr, 24, out, true, false));
  EXPECT_EQ(out[0], 'x');
  EXPECT_TRUE(Messages().empty());
}

TEST_F(Numerotation, CounterSkipsPastTheNumbersInUseWithItsPrefix) {
  Fixer(23, "FC", 120);
  ASSERT_GE(AjouterPiece(23, "XYZ", 500), 0);  // another prefix
  EXPECT_EQ(Suivant(23), std::make_pair(std::string("FC"), 121));
  ASSERT_GE(AjouterPiece(23, "FC", 135), 0);
  EXPECT_EQ(Suivant(23), std::make_pair(std::string("FC"), 136));
  EXPECT_EQ(Compteur(23).second, 136);
  // A line alone (its header lost) counts as well.
  GDataTable lignes(kLignes);
  lignes.InitBuffer();
  Identite(lignes.GetBuffer(), 23, "FC", 140);
  ASSERT_GE(lignes.Insert(), 0);
  EXPECT_EQ(Suivant(23).second, 141);
  // Setting the counter back below the numbers in use keeps them.
  char fixed[8] = {'F', 'C', 0, 0};
  Write(fixed, 4, int32_t{10});
  ASSERT_TRUE(m_societe.SetNumeroPiece(23, fixed, false));
  EXPECT_EQ(Compteur(23).second, 140);
  Write(fixed, 4, int32_t{1000});
  ASSERT_TRUE(m_societe.SetNumeroPiece(23, fixed, false));
  EXPECT_EQ(Compteur(23).second, 1000);
}

TEST_F(Numerotation, TablesKeptOverARunSeeWhatIsStoredMeanwhileAndAreGivenUpAfter) {
  Fixer(23, "FC", 120);
  {
    CSociete::GardeTablesNumerotation run(&m_societe);
    EXPECT_EQ(AutrePostePeutPrendreLesLignes(m_dossier.Folder()), 'x');  // held for the run
    EXPECT_EQ(Suivant(23), std::make_pair(std::string("FC"), 121));
    // Headers and lines stored meanwhile by other table objects.
    ASSERT_GE(AjouterPiece(23, "FC", 135), 0);
    EXPECT_EQ(Suivant(23).second, 136);
    GDataTable lignes(kLignes);
    lignes.InitBuffer();
    Identite(lignes.GetBuffer(), 23, "FC", 140);
    ASSERT_GE(lignes.Insert(), 0);
    {
      CSociete::GardeTablesNumerotation inner(&m_societe);
      EXPECT_EQ(Suivant(23).second, 141);
    }
    // The inner run's end leaves them to the outer one.
    EXPECT_EQ(AutrePostePeutPrendreLesLignes(m_dossier.Folder()), 'x');
    ASSERT_GE(AjouterPiece(23, "FC", 150), 0);
    EXPECT_EQ(Suivant(23).second, 151);
  }
  EXPECT_EQ(Compteur(23).second, 151);
  EXPECT_EQ(AutrePostePeutPrendreLesLignes(m_dossier.Folder()), 'E');
  EXPECT_TRUE(Messages().empty());
}

TEST_F(Numerotation, EveryDocumentTypeSkipsUsedNumbersAndTakesTheLastOneBack) {
  for (uint8_t type : {9, 10, 11, 12, 13, 19, 20, 21, 22, 23, 25, 26, 27}) {
    SCOPED_TRACE(static_cast<int>(type));
    Fixer(type, "P", 120);
    ASSERT_GE(AjouterPiece(type, "P", 135), 0);
    ASSERT_GE(AjouterPiece(type, "Q", 900), 0);  // another prefix
    const auto given = Suivant(type);
    EXPECT_EQ(given, std::make_pair(std::string("P"), 136));
    ASSERT_GE(AjouterPiece(type, "P", 136), 0);
    ASSERT_TRUE(SupprimerPiece(type, "P", 136));
    ASSERT_TRUE(m_societe.RendreNumeroPiece(type, "P", 136, false));
    EXPECT_EQ(Compteur(type), std::make_pair(std::string("P"), 135));
    EXPECT_EQ(Suivant(type).second, 136);
  }
}

TEST_F(Numerotation, NumberGivenBackOnlyWhenItWasTheLastOneGiven) {
  Fixer(23, "FC", 120);
  for (int n = 121; n <= 136; ++n) ASSERT_GE(AjouterPiece(23, "FC", Suivant(23).second), 0);
  // Not the last one: nothing comes back.
  ASSERT_TRUE(SupprimerPiece(23, "FC", 130));
  EXPECT_TRUE(m_societe.RendreNumeroPiece(23, "FC", 130, false));
  EXPECT_EQ(Compteur(23).second, 136);
  // The highest one comes back and is given again.
  ASSERT_TRUE(SupprimerPiece(23, "FC", 136));
  EXPECT_TRUE(m_societe.RendreNumeroPiece(23, "FC", 136, false));
  EXPECT_EQ(Compteur(23).second, 135);
  EXPECT_EQ(Suivant(23).second, 136);
  // 137 was given to a document not stored yet when 136 is deleted: 136
  // stays a gap, 137 is never given twice.
  EXPECT_EQ(Suivant(23).second, 137);
  ASSERT_TRUE(m_societe.RendreNumeroPiece(23, "FC", 136, false));
  EXPECT_EQ(Compteur(23).second, 137);
  EXPECT_EQ(Suivant(23).second, 138);
  // Another prefix does not take the counter over.
  ASSERT_TRUE(m_societe.RendreNumeroPiece(23, "XX", 5, false));
  EXPECT_EQ(Compteur(23), std::make_pair(std::string("FC"), 138));
}

TEST_F(Numerotation, OrderNumberCarryingAPaymentIsNotGivenBack) {
  Fixer(21, "CC", 51);
  GDataTable paiements(kPaiements);
  paiements.InitBuffer();
  Identite(static_cast<char*>(paiements.GetBuffer()) + 38, 21, "CC", 51);
  ASSERT_GE(paiements.Insert(), 0);
  EXPECT_TRUE(m_societe.RendreNumeroPiece(21, "CC", 51, false));
  EXPECT_EQ(Compteur(21).second, 51);
  // Without the payment it would have come back.
  ASSERT_TRUE(paiements.DeleteOne(-1));
  EXPECT_TRUE(m_societe.RendreNumeroPiece(21, "CC", 51, false));
  EXPECT_EQ(Compteur(21).second, 50);
}

TEST_F(Numerotation, CounterStopsAtTheMaximum) {
  const struct {
    int32_t counter;
    int32_t inUse;  // a stored invoice, 0 for none
    bool given;
  } cases[] = {
      {2147483645, 0, true},            // gives the maximum itself
      {2147483646, 0, false},           // the maximum reached
      {-5, 0, false},                   // past it, read unsigned
      {10, 2147483646, false},          // a document already at the maximum
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.counter);
    m_dossier.Messages().Clear();
    Fixer(23, "FC", c.counter);
    if (c.inUse) {
      ASSERT_GE(AjouterPiece(23, "FC", c.inUse), 0);
    }
    char out[8] = {};
    EXPECT_EQ(m_societe.GetNumeroPiece(nullptr, 23, out, true, false), c.given);
    if (c.given) {
      EXPECT_EQ(Read<int32_t>(out, 4), c.counter + 1);
      EXPECT_TRUE(Messages().empty());
      continue;
    }
    EXPECT_EQ(Compteur(23).second, c.counter);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(std::string(Messages()[0].content).find("maximum  2147483647,"), std::string::npos);
    EXPECT_EQ(Messages()[0].icon, EAppServices::kTaskIconError);
    EXPECT_FALSE(m_societe.IsInTransaction());
  }
  // The lock taken for the refused number was released.
  EXPECT_EQ(AutrePostePeutVerrouiller(m_dossier.Folder()), 'L');
}

TEST_F(Numerotation, BatchNumbersUnderTheCallersLock) {
  const long pos = m_societe.GetEqual(0, &CSociete::kNumero, 2);
  ASSERT_GE(m_societe.Lock(pos, true), 0);
  char out[8];
  for (int32_t expected : {1, 2, 3}) {
    ASSERT_TRUE(m_societe.GetNumeroPiece(nullptr, 22, out, true, true));
    EXPECT_EQ(Read<int32_t>(out, 4), expected);
  }
  EXPECT_EQ(Compteur(22).second, 3);
  EXPECT_EQ(AutrePostePeutVerrouiller(m_dossier.Folder()), 'x');  // still the batch's
  m_societe.Unlock();
  EXPECT_EQ(AutrePostePeutVerrouiller(m_dossier.Folder()), 'L');
}

TEST_F(Numerotation, VouchersAndSubscriptionUsagesPassTheStoredOnes) {
  const long pos = m_societe.GetEqual(0, &CSociete::kNumero, 2);
  Write(m_societe.GetBuffer(), 2917, int32_t{5});
  Write(m_societe.GetBuffer(), 2921, int32_t{60});
  Write(m_societe.GetBuffer(), 2925, int32_t{7});
  ASSERT_GE(m_societe.Update(pos), 0);
  GDataTable bons(kBonsAchat);
  for (auto [kind, number] : {std::pair<uint8_t, int32_t>{1, 9}, {2, 50}, {3, 70}}) {
    bons.InitBuffer();
    static_cast<uint8_t*>(bons.GetBuffer())[0] = kind;
    Write(bons.GetBuffer(), 1, number);
    ASSERT_GE(bons.Insert(), 0);
  }
  int32_t out = 0;
  ASSERT_TRUE(m_societe.GetNumeroBonAchat(1, out, true, false));
  EXPECT_EQ(out, 10);  // past voucher 9 of its kind
  ASSERT_TRUE(m_societe.GetNumeroBonAchat(2, out, true, false));
  EXPECT_EQ(out, 61);  // its counter is ahead
  ASSERT_TRUE(m_societe.GetNumeroBonAchat(3, out, true, false));
  EXPECT_EQ(out, 71);  // no counter: from the vouchers alone
  CSociete stored;
  ASSERT_GE(stored.GetEqual(0, &CSociete::kNumero, 2), 0);
  EXPECT_EQ(Read<int32_t>(stored.GetBuffer(), 2917), 10);
  EXPECT_EQ(Read<int32_t>(stored.GetBuffer(), 2921), 61);

  GDataTable avoirs(kAvoirs);
  avoirs.InitBuffer();
  Write(avoirs.GetBuffer(), 0, int32_t{20});
  ASSERT_GE(avoirs.Insert(), 0);
  ASSERT_TRUE(m_societe.GetNumeroAvoir(out, false, false));
  EXPECT_EQ(out, 21);
  ASSERT_GE(stored.GetEqual(0, &CSociete::kNumero, 2), 0);
  EXPECT_EQ(Read<int32_t>(stored.GetBuffer(), 2925), 7);  // a preview

  Write(m_societe.GetBuffer(), 2925, int32_t{2147483646});
  ASSERT_GE(m_societe.Update(pos), 0);
  EXPECT_FALSE(m_societe.GetNumeroAvoir(out, true, false));
  EXPECT_EQ(Messages().size(), 1u);

  EXPECT_EQ(m_societe.GetNumeroAbtUsage(), 1);  // 0 becomes 1
  m_societe.SetNumeroAbtUsage(40);
  EXPECT_EQ(Read<int32_t>(m_societe.GetBuffer(), CSociete::kNumAbtUsage), 39);
  ASSERT_GE(m_societe.Update(pos), 0);
  EXPECT_EQ(m_societe.GetNumeroAbtUsage(), 40);
  GDataTable usages(kAbtUsages);
  usages.InitBuffer();
  Write(usages.GetBuffer(), 0, int32_t{80});
  ASSERT_GE(usages.Insert(), 0);
  EXPECT_EQ(m_societe.GetNumeroAbtUsage(), 81);
}

class Chronologie : public Numerotation {
 protected:
  void SetUp() override {
    ELoc::SetFormatLCID(0x040C);  // dates as in France
    Numerotation::SetUp();
    ASSERT_GE(AjouterPiece(23, "FC", 135, EDate(2024, 3, 5)), 0);
    ASSERT_GE(AjouterPiece(19, "FA", 12, EDate(2024, 3, 8)), 0);
    ASSERT_GE(AjouterPiece(24, "A", 30042, EDate(2024, 3, 6), 42), 0);
  }
  void TearDown() override { ELoc::SetFormatLCID(m_lcid); }
  void Avertir(bool on) {
    const long pos = m_societe.GetEqual(0, &CSociete::kNumero, 2);
    static_cast<uint8_t*>(m_societe.GetBuffer())[CSociete::kChronoAvertissement] = on;
    ASSERT_GE(m_societe.Update(pos), 0);
  }
  const uint32_t m_lcid = ELoc::GetFormatLCID();
  // The document being numbered, in a header table's buffer.
  GDataTable m_document{kPieces};
  void Document(uint8_t type, const char* prefix, int32_t number, const EDate& date) {
    m_document.InitBuffer();
    Identite(m_document.GetBuffer(), type, prefix, number);
    Write(m_document.GetBuffer(), 9, date);
  }
  int Evenements() {
    GDataTable log(kEventLog);
    int count = 0;
    for (long p = log.GetFirst(0); p >= 0; p = log.GetNext()) ++count;
    return count;
  }
  bool DernierEvenementContient(const std::string& text) {
    GDataTable log(kEventLog);
    long last = -1;
    for (long p = log.GetFirst(0); p >= 0; p = log.GetNext()) last = p;
    if (last < 0 || log.RePos(last) < 0) return false;
    std::string stored;
    log.LoadBlobs();
    return log.GetBlobValue(kTexteEvenement, stored) && stored.find(text) != std::string::npos;
  }
};

TEST_F(Chronologie, EarlierDateIsRefusedAskedOrLogged) {
  const EDate le3(2024, 3, 3);
  // ChronoAvertissement 0: the error.
  EXPECT_FALSE(m_societe.CheckChronologiePiece(nullptr, 23, le3, "FAC", nullptr, false));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(std::string(Messages()[0].content),
            "La date du 03/03/2024 est inférieure à la pièce : N° FC  135 du 05/03/2024 enregistrée dans votre "
            "dossier...\n(cf l'aide en ligne pour plus de détails).");
  EXPECT_EQ(Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_TRUE(m_societe.CheckChronologiePiece(nullptr, 23, EDate(2024, 3, 5), "FAC", nullptr, false));
  EXPECT_TRUE(m_societe.CheckChronologiePiece(nullptr, 22, le3, "FAC", nullptr, false));  // not checked
  EXPECT_FALSE(m_societe.CheckChronologiePiece(nullptr, 23, le3, "FAC", nullptr, true));  // silent, no table

  // Set: the question, No refuses.
  Avertir(true);
  m_dossier.Messages().Clear();
  m_dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  m_dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_FALSE(m_societe.CheckChronologiePiece(nullptr, 23, le3, "FAC", nullptr, false));
  EXPECT_TRUE(m_societe.CheckChronologiePiece(nullptr, 23, le3, "FAC", nullptr, false));
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(std::string(Messages()[0].content).rfind("Attention !\n\nLa date de la facture est inf", 0), 0u);
  EXPECT_EQ(Messages()[0].buttons, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo);

  // Silent: logged under the name, accepted.
  Document(23, "FC", 136, le3);
  const int before = Evenements();
  m_dossier.Messages().Clear();
  EXPECT_TRUE(m_societe.CheckChronologiePiece(nullptr, 23, le3, "Import", &m_document, true));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Evenements(), before + 1);
  EXPECT_TRUE(DernierEvenementContient("Erreur de chronologie, La date de la pièce : N° FC  136 du 03/03/2024 est "
                                       "inférieure à celle de la dernière pièce : N° FC  135 du 05/03/2024"));
}

TEST_F(Chronologie, RunKeepingItsTablesSeesALaterInvoiceStoredMeanwhile) {
  Avertir(false);
  CSociete::GardeTablesNumerotation run(&m_societe);
  const EDate le7(2024, 3, 7);
  EXPECT_TRUE(m_societe.CheckChronologiePiece(nullptr, 23, le7, "FAC", nullptr, false));
  ASSERT_GE(AjouterPiece(23, "FC", 136, EDate(2024, 3, 9)), 0);
  EXPECT_FALSE(m_societe.CheckChronologiePiece(nullptr, 23, le7, "FAC", nullptr, false));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(std::string(Messages()[0].content).find("N° FC  136 du 09/03/2024"), std::string::npos);
}

TEST_F(Chronologie, DownPaymentInvoicesAndTicketsFollowTheirOwnLast) {
  Avertir(false);
  // A down-payment invoice after the last invoice but before the last
  // down-payment invoice.
  EXPECT_FALSE(m_societe.CheckChronologiePiece(nullptr, 19, EDate(2024, 3, 7), "FAC", nullptr, false));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(std::string(Messages()[0].content).find("N° FA  12 du 08/03/2024"), std::string::npos);
  // The last down-payment invoice itself, at its own date.
  Document(19, "FA", 12, EDate(2024, 3, 8));
  EXPECT_TRUE(m_societe.CheckChronologiePiece(nullptr, 19, EDate(2024, 3, 8), "FAC", &m_document, false));
  // Tickets: the sequence of the last ticket in the message.
  m_dossier.Messages().Clear();
  EXPECT_FALSE(m_societe.CheckChronologiePiece(nullptr, 24, EDate(2024, 3, 4), "TIC", nullptr, false));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(std::string(Messages()[0].content),
            "La date du 04/03/2024 est inférieure à celle du ticket N° 42 du 06/03/2024 enregistré dans votre "
            "dossier...\n(cf l'aide en ligne pour plus de détails).");
  // A late invoice numbered by a batch: numbered, the break logged.
  m_dossier.Messages().Clear();
  const int before = Evenements();
  Document(23, "", 0, EDate(2024, 3, 1));
  ASSERT_TRUE(m_societe.NumeroterPiece(nullptr, &m_document, "Import", false));
  EXPECT_EQ(Read<int32_t>(m_document.GetBuffer(), 5), 136);
  EXPECT_EQ(std::string(static_cast<const char*>(m_document.GetBuffer()) + 1), "FC");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Evenements(), before + 1);
}

// One workstation numbering invoices: each number taken is stored at once
// with its document; every third document is deleted again and its number
// given back. 'k' when every document could be stored under its number.
char NumeroterFactures(int count) {
  CSociete societe;
  bool ok = true;
  for (int i = 0; i < count && ok; ++i) {
    char out[8];
    ok = societe.GetNumeroPiece(nullptr, 23, out, true, false) && AjouterPiece(23, out, Read<int32_t>(out, 4)) >= 0;
    if (ok && i % 3 == 2)
      ok = SupprimerPiece(23, out, Read<int32_t>(out, 4)) &&
           societe.RendreNumeroPiece(23, out, Read<int32_t>(out, 4), false);
  }
  return ok ? 'k' : 'x';
}

// Two stations numbering invoices beside each other, each storing its
// document under the number: the second waits for the first's end, then
// takes the next number, or the first's own when that one rolled back.
TEST_F(Numerotation, StationsNumberingBesideEachOtherTakeNumbersInTurnAndARollbackGivesItsBack) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  const auto numeroter = [](CSociete& societe, int32_t& numero) {
    char out[8];
    if (!societe.GetNumeroPiece(nullptr, 23, out, true, false)) return false;
    numero = Read<int32_t>(out, 4);
    return AjouterPiece(23, out, numero) >= 0;
  };
  const auto stockee = [](int32_t numero) {
    GDataTable pieces(kPieces);
    char key[9];
    Identite(key, 23, Compteur(23).first.c_str(), numero);
    return pieces.GetEqual(0, key, 9) >= 0;
  };
  for (const bool validee : {true, false}) {
    SCOPED_TRACE(validee ? "the first committed" : "the first rolled back");
    const int32_t avant = Compteur(23).second;
    StationBeside other(m_dossier.Folder(), {[&] {
                          CSociete theirs;
                          int32_t numero = 0;
                          const bool ok = theirs.StartConcurrentTransaction() && numeroter(theirs, numero);
                          return theirs.CloseTransaction() && ok;
                        }});
    ASSERT_TRUE(other.IsReady());
    CSociete mine;
    ASSERT_TRUE(mine.StartConcurrentTransaction());
    int32_t numero = 0;
    ASSERT_TRUE(numeroter(mine, numero));
    EXPECT_EQ(numero, avant + 1);
    other.Next();
    EXPECT_FALSE(other.Done(1, std::chrono::milliseconds(300)));
    ASSERT_TRUE(validee ? mine.CloseTransaction() : mine.AbortTransaction());
    EXPECT_FALSE(mine.IsInTransaction());
    EXPECT_TRUE(other.Done(1));
    EXPECT_EQ(Compteur(23).second, validee ? avant + 2 : avant + 1);
    EXPECT_EQ(stockee(avant + 1), true);
    EXPECT_EQ(stockee(avant + 2), validee);
  }
}

TEST_F(Numerotation, TwoWorkstationsNeverGetTheSameNumber) {
  constexpr int kCount = 60;
  Pipe go, done;
  const pid_t pid = fork();
  if (pid == 0) {
    char answer = 'x';
    {
      TralonDossier other(m_dossier.Folder(), false);
      go.Receive();
      if (other.IsOpen()) answer = NumeroterFactures(kCount);
    }
    done.Send(answer);
    _exit(0);
  }
  ASSERT_GT(pid, 0);
  go.Send('g');
  const char mine = NumeroterFactures(kCount);
  const char theirs = done.Receive();
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(mine, 'k');
  EXPECT_EQ(theirs, 'k');
  // Two thirds of the documents stay, each under its own number, and the
  // counter holds the highest.
  GDataTable pieces(kPieces);
  const uint8_t facture = 23;
  pieces.SetKeyRange(0, &facture, 1, nullptr, 0);
  std::set<int32_t> numbers;
  for (long p = pieces.GetFirst(); p >= 0; p = pieces.GetNext())
    numbers.insert(Read<int32_t>(pieces.GetBuffer(), 5));
  EXPECT_EQ(numbers.size(), 2u * kCount * 2 / 3);
  ASSERT_FALSE(numbers.empty());
  EXPECT_GE(Compteur(23).second, *numbers.rbegin());
}

}  // namespace

}  // namespace c_societe_numerotation_test
