// The INTRACOM file: its header and detail lines against golden files, the
// fields left blank on a simplified line, texts cut or blanked, and the
// refusals that leave no file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "exchange/declarations/Intracom.h"
#include "framework/quenti/ETextSink.h"

namespace {

std::string IntracomLire(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

intracom::Entete EnteteExemple(uint8_t flux) {
  intracom::Entete e;
  e.code = "A12";
  e.debutPeriode = EDate(2024, 12, 1);
  e.flux = flux;
  e.niveau = flux == intracom::kFluxIntroduction ? 3 : 1;
  e.dateDeclaration = EDate(2025, 1, 10);
  e.siret = "12345678900017";
  e.texte236 = "01 02 03 04 06";
  e.texte216 = "01 02 03 04 05";
  e.nom = "Dupont Jean-Marie-Alexandre";  // cut to 20
  return e;
}

intracom::Ligne LigneExemple(uint8_t flux, int32_t numero) {
  intracom::Ligne l;
  l.flux = flux;
  l.compteur = 7;
  l.numero = numero;
  l.siren = "123456789";
  l.departement = "75";
  l.modeTransport = 3;
  l.pays = "DE";
  l.nature = 11;
  l.valeur = 1234;
  l.conditions = "EXW";
  l.place = 1;
  l.regime = flux == intracom::kFluxIntroduction ? 11 : 21;
  l.nomenclature = "84713000";
  l.masse = 2000;
  l.valeurStatistique = 1357.4;
  l.unites = 3;
  l.paysOrigine = "CN";
  l.tva = "DE 123 456 789";
  l.date = EDate(2024, 12, 31);
  return l;
}

class Intracom : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "intracomXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  std::string Ecrire(const intracom::Entete& e, const std::vector<intracom::Ligne>& lignes, bool& ok) {
    const std::string path = m_dir + "/IntraCom.sdf";
    ETextSink sink;
    EXPECT_TRUE(sink.Open(Chaine(path.c_str())));
    ok = intracom::Ecrire(sink, e, lignes);
    return path;
  }
  std::string m_dir;
};

TEST_F(Intracom, EachFlowMatchesItsGoldenFile) {
  struct Cas {
    const char* golden;
    uint8_t flux;
    bool simplifiee;
  };
  for (const Cas& c : {Cas{"introduction.sdf", intracom::kFluxIntroduction, false},
                       Cas{"expedition-detaillee.sdf", intracom::kFluxExpedition, false},
                       Cas{"expedition-simplifiee.sdf", intracom::kFluxExpedition, true}}) {
    SCOPED_TRACE(c.golden);
    std::vector<intracom::Ligne> lignes;
    lignes.push_back(LigneExemple(c.flux, 1));
    // A second line: no transport mode, nature, place or department; a VAT
    // nomenclature holding a tab is written blank; a VAT number loses its
    // blanks; a value that rounds up.
    intracom::Ligne l2 = LigneExemple(c.flux, 2);
    l2.modeTransport = 0;
    l2.nature = 0;
    l2.place = 0;
    l2.departement = "";
    l2.tva = "FR 12";
    l2.nomenclature = "8471\t300";
    l2.valeur = 99.5;
    l2.masse = 0;
    l2.date = EDate(2025, 1, 1);
    lignes.push_back(l2);
    for (auto& l : lignes) l.simplifiee = c.simplifiee;
    bool ok = false;
    const std::string path = Ecrire(EnteteExemple(c.flux), lignes, ok);
    ASSERT_TRUE(ok);
    const std::string file = IntracomLire(path);
    EXPECT_EQ(file, IntracomLire(std::string(INTRACOM_GOLDEN) + c.golden));
    // Every line: 136 characters, then carriage return and line feed.
    size_t start = 0, lines = 0;
    for (size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2, ++lines)
      EXPECT_EQ(end - start, 136u) << "line " << lines + 1;
    EXPECT_EQ(start, file.size());
    EXPECT_EQ(lines, 3u);
  }
}

TEST_F(Intracom, SimplifiedLineKeepsOnlyItsFields) {
  intracom::Ligne l = LigneExemple(intracom::kFluxExpedition, 12);
  l.simplifiee = true;
  std::string line;
  ASSERT_TRUE(intracom::LigneDetail(l, line));
  // flow, counter, line number, SIREN, value, regime, marker 4, VAT number, date.
  const std::string expected = std::string(4, ' ') + "2 000007000012" + std::string(6, ' ') + "123456789" +
                               std::string(5 + 2 + 1 + 3 + 2, ' ') + "00000001234" + std::string(4, ' ') + "214" +
                               std::string(8 + 1 + 10 + 11 + 10 + 2 + 1, ' ') + "DE123456789   " + "  " + "122024" +
                               std::string(7, ' ');
  EXPECT_EQ(line, expected);
}

TEST_F(Intracom, SirenIsTheLastNineOfALongEnoughNumber) {
  EXPECT_EQ(std::string(intracom::SirenDeTVA("FR12123456789").GetString()), "123456789");
  EXPECT_EQ(std::string(intracom::SirenDeTVA("FR1212345678").GetString()), "");
  EXPECT_EQ(std::string(intracom::SirenDeTVA("").GetString()), "");
}

TEST_F(Intracom, NumberTooLargeForItsFieldLeavesNoFile) {
  struct Cas {
    const char* name;
    void (*change)(intracom::Ligne&);
  };
  for (const Cas& c : {Cas{"value", [](intracom::Ligne& l) { l.valeur = 1e11; }},
                       Cas{"mass", [](intracom::Ligne& l) { l.masse = 1e10; }},
                       Cas{"transport", [](intracom::Ligne& l) { l.modeTransport = 10; }},
                       Cas{"nature", [](intracom::Ligne& l) { l.nature = 100; }},
                       Cas{"regime", [](intracom::Ligne& l) { l.regime = 100; }},
                       Cas{"counter", [](intracom::Ligne& l) { l.compteur = 1000000; }}}) {
    SCOPED_TRACE(c.name);
    intracom::Ligne l = LigneExemple(intracom::kFluxIntroduction, 1);
    c.change(l);
    bool ok = true;
    const std::string path = Ecrire(EnteteExemple(intracom::kFluxIntroduction), {l}, ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), std::filesystem::directory_iterator()), 0);
  }
  // A negative value that fits keeps its sign before the zeros.
  intracom::Ligne l = LigneExemple(intracom::kFluxIntroduction, 1);
  l.valeur = -42;
  std::string line;
  ASSERT_TRUE(intracom::LigneDetail(l, line));
  EXPECT_EQ(line.substr(46, 11), "-0000000042");
}

}  // namespace
