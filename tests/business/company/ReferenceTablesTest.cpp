// The small reference tables and the exchange-of-goods declarations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "business/company/CDepart.h"
#include "business/company/CDeptCom.h"
#include "business/company/CDossier.h"
#include "business/company/CEDEB.h"
#include "business/company/CInfos.h"
#include "business/company/CMemos.h"
#include "business/company/CSociete.h"
#include "business/company/CVilles.h"
#include "data/ErBuffer.h"
#include "data/ErFieldComposite.h"
#include "data/ErFieldLocal.h"
#include "tests/business/company/CompanyDossier.h"

namespace reference_tables_test {

namespace {

template <typename T>
void Write(void* record, int offset, T value) {
  std::memcpy(static_cast<char*>(record) + offset, &value, sizeof value);
}

class Tables : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_GE(m_societe.InitSociete(), 0);
    const long pos = m_societe.GetEqual(0, &CSociete::kNumero, 2);
    Write<int16_t>(m_societe.GetBuffer(), CSociete::kPaysSociete, 1);
    ASSERT_GE(m_societe.Update(pos), 0);
    m_dossier.App().SetSociete(&m_societe);
  }
  void TearDown() override { m_dossier.App().SetSociete(nullptr); }

  CompanyDossier m_dossier;
  CSociete m_societe;
};

TEST_F(Tables, DepartmentCodeLookedUpInTheBuffersCountry) {
  CDepart depts;
  for (int16_t country : {2, 1}) {
    depts.InitBuffer();
    Write(depts.GetBuffer(), CDepart::kPays, country);
    std::strcpy(static_cast<char*>(depts.GetBuffer()) + CDepart::kCode, "75");
    std::strcpy(static_cast<char*>(depts.GetBuffer()) + CDepart::kNom, country == 1 ? "Paris" : "Ailleurs");
    ASSERT_GE(depts.Insert(), 0);
  }
  depts.InitBuffer();  // a new department: the company's country
  int16_t country;
  std::memcpy(&country, static_cast<const char*>(depts.GetBuffer()) + CDepart::kPays, 2);
  EXPECT_EQ(country, 1);
  ASSERT_GE(depts.GetEqual(0, "75\0\0", 4), 0);
  EXPECT_STREQ(static_cast<const char*>(depts.GetBuffer()) + CDepart::kNom, "Paris");
  Write<int16_t>(depts.GetBuffer(), CDepart::kPays, 2);
  ASSERT_GE(depts.GetEqual(0, "75\0\0", 4), 0);
  EXPECT_STREQ(static_cast<const char*>(depts.GetBuffer()) + CDepart::kNom, "Ailleurs");
  Write<int16_t>(depts.GetBuffer(), CDepart::kPays, 3);
  EXPECT_EQ(depts.GetEqual(0, "75\0\0", 4), -1);
}

TEST_F(Tables, RepresentativeTerritory) {
  CDeptCom territory;
  for (const char* rep : {"R1", "R2", "R1"}) {
    static int n = 0;
    territory.InitBuffer();
    std::strcpy(static_cast<char*>(territory.GetBuffer()), rep);
    Chaine dept;
    dept.Format("%d", ++n);
    std::strcpy(static_cast<char*>(territory.GetBuffer()) + 7, dept.GetString());
    ASSERT_GE(territory.Insert(), 0);
  }
  territory.SetRangeRepresentant("R1");
  int count = 0;
  for (long p = territory.GetFirst(); p >= 0; p = territory.GetNext()) ++count;
  EXPECT_EQ(count, 2);
  CDeptComTemp copy;
  copy.InitBuffer();
  EXPECT_GE(copy.Insert(), 0);
}

TEST_F(Tables, InformationTextInThreeLines) {
  const struct {
    const char* text;
    const char* lines[3];
  } cases[] = {
      {"1 rue A\r\nBat B\r\n75000", {"1 rue A", "Bat B", "75000"}},
      {"un\r\ndeux\r\ntrois\r\nquatre", {"un deux trois quatre", "", ""}},
      {"", {"", "", ""}},
  };
  CInfos infos;
  for (const auto& c : cases) {
    infos.InitBuffer();
    std::strcpy(static_cast<char*>(infos.GetBuffer()) + CInfos::kAdresse, c.text);
    infos.CalcExtensions();
    for (int i = 0; i < 3; ++i)
      EXPECT_STREQ(static_cast<const char*>(infos.GetBuffer()) + CInfos::kLignes[i], c.lines[i]) << c.text << i;
  }
  // Wrapped at 38 characters.
  infos.InitBuffer();
  std::strcpy(static_cast<char*>(infos.GetBuffer()) + CInfos::kAdresse,
              "Zone artisanale des Grands Champs, batiment 12\r\nA\r\nB\r\nC");
  infos.CalcExtensions();
  for (int offset : CInfos::kLignes) EXPECT_LE(std::strlen(static_cast<const char*>(infos.GetBuffer()) + offset), 38u);
  EXPECT_STREQ(static_cast<const char*>(infos.GetBuffer()) + CInfos::kLignes[0], "Zone artisanale des Grands Champs,");
  EXPECT_STREQ(static_cast<const char*>(infos.GetBuffer()) + CInfos::kLignes[1], "batiment 12 A B C");
}

TEST_F(Tables, MemoStoredReplacedAndDeleted) {
  CMemos memos;
  memos.InitBuffer();
  const std::string rtf = "{\\rtf1\\ansi Bon client}";
  ASSERT_TRUE(memos.SetBlobValue(CMemos::kVarCorps, rtf.data(), rtf.size()));
  const long pos = memos.Enregistrer(CMemos::memoClient, "C001", false);
  ASSERT_GE(pos, 0);
  EXPECT_EQ(memos.Enregistrer(CMemos::memoArticle, "C001", true), -1);  // none of that kind
  CMemos other;
  ASSERT_EQ(other.Find(CMemos::memoClient, "C001"), pos);
  EXPECT_EQ(std::string(static_cast<const char*>(other.GetBuffer()) + CMemos::kExtrait).rfind("Bon client", 0), 0u);
  EXPECT_EQ(other.Find(CMemos::memoFournisseur, "C001"), -1);

  memos.InitBuffer();
  const std::string rtf2 = "{\\rtf1\\ansi Mauvais payeur}";
  ASSERT_TRUE(memos.SetBlobValue(CMemos::kVarCorps, rtf2.data(), rtf2.size()));
  EXPECT_EQ(memos.Enregistrer(CMemos::memoClient, "C001", false), pos);
  ASSERT_EQ(other.Find(CMemos::memoClient, "C001"), pos);
  EXPECT_EQ(std::string(static_cast<const char*>(other.GetBuffer()) + CMemos::kExtrait).rfind("Mauvais payeur", 0), 0u);

  EXPECT_EQ(memos.Enregistrer(CMemos::memoClient, "C001", true), 1);
  EXPECT_EQ(other.Find(CMemos::memoClient, "C001"), -1);
}

TEST_F(Tables, AccountRootsAndRange) {
  CDossier dossier;
  dossier.InitBuffer();
  char* r = static_cast<char*>(dossier.GetBuffer());
  std::strcpy(r + CDossier::kPremierCompte, "401");
  std::strcpy(r + CDossier::kDernierCompte, "409");
  std::strcpy(r + CDossier::kRacine2, "40");
  const struct {
    const char* account;
    bool inRange, root1, root2;
  } cases[] = {
      {"401000", true, true, true}, {"409999", true, true, true}, {"400999", false, true, true},
      {"411000", false, true, false}, {"4", false, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dossier.IsCompteDansPlage(c.account), c.inRange) << c.account;
    EXPECT_EQ(dossier.IsCompteRacine1(c.account), c.root1) << c.account;  // empty root
    EXPECT_EQ(dossier.IsCompteRacine2(c.account), c.root2) << c.account;
  }
}

class CEDEBDuJour : public CEDEB {
 protected:
  EDate GetAujourdhui() const override { return EDate(2024, 3, 7); }
};

TEST_F(Tables, DeclarationsNumberedPerFlowWithTheirPeriod) {
  CEDEBDuJour deb;
  EXPECT_EQ(deb.ProchainNumero(0), 1);
  for (int32_t number : {1, 2, 3}) {
    deb.InitBuffer();
    Write<int32_t>(deb.GetBuffer(), CEDEB::kNumero, number);
    ASSERT_GE(deb.Insert(), 0);
  }
  EXPECT_EQ(deb.ProchainNumero(0), 4);
  EXPECT_EQ(deb.ProchainNumero(1), 1);

  deb.InitBuffer();
  const char* r = static_cast<const char*>(deb.GetBuffer());
  EDate date;
  std::memcpy(&date, r + CEDEB::kPeriode, sizeof date);
  EXPECT_EQ(date, EDate(2024, 3, 7));
  int16_t niveau;
  std::memcpy(&niveau, r + CEDEB::kNiveau, 2);
  EXPECT_EQ(niveau, 3);
  ASSERT_GE(deb.GetEqual(0, "\x00\x01\x00\x00\x00", 5), 0);
  EXPECT_STREQ(r + CEDEB::kMois, "03");
  EXPECT_EQ(std::string(r + CEDEB::kAnnee, 2), "24");
}

TEST_F(Tables, NewCityInTheCompanysCountry) {
  CVilles villes;
  villes.InitBuffer();
  int16_t country;
  std::memcpy(&country, static_cast<const char*>(villes.GetBuffer()) + CVilles::kPays, 2);
  EXPECT_EQ(country, 1);
  std::strcpy(static_cast<char*>(villes.GetBuffer()) + CVilles::kCode, "75001");
  ASSERT_GE(villes.Insert(), 0);
  EXPECT_TRUE(villes.Existe("75001", 1));
  EXPECT_FALSE(villes.Existe("75001", 2));
  EXPECT_FALSE(villes.Existe("75002", 1));
}

// An imported row of postcodes: its fields by variable name, null ones
// left out.
ErFieldComposite LigneVille(const char* code, const char* pays, const char* nom) {
  ErFieldComposite row;
  for (const auto& [name, text] : {std::pair{"CodePostal", code}, {"Pays", pays}, {"NomVille", nom}}) {
    if (!text) continue;
    ErFieldLocal field(0, 40, 0);
    field.SetName(name);
    field.GetBuffer()->SetText(text);
    row.AddField(field);
  }
  return row;
}

// The import engine's drive of one row; `cle`: the key that finds the
// postcode to update (-1: every row creates one).
bool ImporterVille(CVilles& villes, EVillesAuxImport& options, ErFieldComposite row, int cle = -1) {
  if (!villes.InitImporte(row, &options)) return false;
  if (cle >= 0) options.SetSeekKey(cle, sizeof(int16_t) + CVilles::kTailleCode);
  const bool ok = villes.OnImporte(row, &options);
  villes.EndImporte(&options);
  return ok;
}

TEST_F(Tables, ImportedPostcodesTakeTheImportsCountryWhenCreated) {
  CVilles villes;
  EVillesAuxImport options;
  EXPECT_EQ(options.PaysDefaut, 1);  // the company's
  options.PaysDefaut = 7;
  // A new postcode takes the chosen country, whatever the row says.
  ASSERT_TRUE(ImporterVille(villes, options, LigneVille("1000", "5", "BRUXELLES")));
  ASSERT_TRUE(ImporterVille(villes, options, LigneVille("1200", nullptr, "GENEVE")));
  EXPECT_TRUE(villes.Existe("1000", 7));
  EXPECT_TRUE(villes.Existe("1200", 7));
  EXPECT_FALSE(villes.Existe("1000", 5));
  EXPECT_EQ(options.m_nCounters[0], 2);
  // A postcode found by its key keeps the engine's copy of the row.
  villes.InitBuffer();
  std::strcpy(static_cast<char*>(villes.GetBuffer()) + CVilles::kCode, "75001");
  ASSERT_GE(villes.Insert(), 0);
  EVillesAuxImport update;
  update.PaysDefaut = 9;
  ASSERT_TRUE(ImporterVille(villes, update, LigneVille("75001", nullptr, "PARIS"), 0));
  EXPECT_EQ(update.m_nCounters[1], 1);
  EXPECT_TRUE(villes.Existe("75001", 1));
  EXPECT_STREQ(static_cast<const char*>(villes.GetBuffer()) + CVilles::kNom, "PARIS");
  EXPECT_FALSE(villes.Existe("75001", 9));
}

}  // namespace

}  // namespace reference_tables_test
