// The model data of new dossiers: the reference files they are made from,
// and their reading without writing into the model's folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "TralonDossier.h"
#include "data/CModelData.h"
#include "framework/orvasse/EDataTable.h"
#include "tests/PrivateTmpdir.h"

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] const PrivateTmpdir& tmpdir = UsePrivateTmpdir("/tmp/tralon-model-test-XXXXXX");

constexpr int kPays = 1991;
constexpr int kDepart = 1349;
constexpr int kDevises = 7392;
constexpr int kVilles = 2145;
constexpr int kNaf = 14086;

// Every file of `folder` with its size and time of change.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Listing(const std::string& folder) {
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = {entry.file_size(), entry.last_write_time()};
  return files;
}

// The records of table `id`, by the text at `offset`: the record.
std::map<std::string, std::string> Records(ESchema& schema, int id, int offset) {
  EDataTable table(id, &schema);
  std::map<std::string, std::string> records;
  for (long at = table.GetFirst(); at >= 0; at = table.GetNext()) {
    const auto* record = static_cast<const char*>(table.GetBuffer());
    records[record + offset] = std::string(record, table.GetSizeBuffer());
  }
  return records;
}

int16_t Int16(const std::string& record, int offset) {
  int16_t value;
  std::memcpy(&value, record.data() + offset, sizeof value);
  return value;
}

TEST(ModelData, ShippedReferencesFillCountriesDepartmentsAndCurrencies) {
  TempFolder root;
  const std::string model = root.Path() + "/Modele";
  Chaine error;
  ASSERT_TRUE(CModelData::Build(model.c_str(), TRALON_DIC, MODEL_REFERENCES, &error)) << error.GetString();
  // Only the dictionary and the database: no lock file of the build.
  std::set<std::string> names;
  for (const auto& [name, file] : Listing(model)) names.insert(name);
  EXPECT_EQ(names, (std::set<std::string>{"tralon.db", "tralon.dic"}));

  CModelData::Reader reader;
  ASSERT_TRUE(reader.Open(model.c_str(), &error)) << error.GetString();
  ESchema& schema = reader.GetSchema();
  // Countries by ISO code: France is the company's default country 23.
  const auto pays = Records(schema, kPays, 64);
  EXPECT_EQ(pays.size(), 249u);
  ASSERT_TRUE(pays.count("FR"));
  EXPECT_EQ(Int16(pays.at("FR"), 0), 23);
  EXPECT_STREQ(pays.at("FR").c_str() + 2, "France");
  int members = 0;
  for (const auto& [iso, record] : pays) members += record[67];
  EXPECT_EQ(members, 27);
  EXPECT_EQ(pays.at("DE")[67], 1);
  EXPECT_EQ(pays.at("GB")[67], 0);
  EXPECT_EQ(pays.at("CH")[67], 0);
  // Accented names in the records' code page.
  EXPECT_STREQ(pays.at("EG").c_str() + 2, "Égypte");
  // The 101 departments, all French.
  const auto departs = Records(schema, kDepart, 0);
  EXPECT_EQ(departs.size(), 101u);
  for (const char* code : {"01", "2A", "2B", "95", "971", "976"}) EXPECT_TRUE(departs.count(code)) << code;
  for (const auto& [code, record] : departs) EXPECT_EQ(Int16(record, 39), 23) << code;
  EXPECT_STREQ(departs.at("13").c_str() + 4, "Bouches-du-Rhône");
  // The currencies, the euro with its sign.
  const auto devises = Records(schema, kDevises, 0);
  EXPECT_GT(devises.size(), 150u);
  ASSERT_TRUE(devises.count("EUR"));
  EXPECT_STREQ(devises.at("EUR").c_str() + 9, "Euro");
  EXPECT_STREQ(devises.at("EUR").c_str() + 122, "\x80");
  EXPECT_STREQ(devises.at("CHF").c_str() + 9, "Franc suisse");
  EXPECT_FALSE(devises.count("FRF"));
  // The postcodes of France, by town: a postcode can serve several towns
  // and a town several postcodes; overseas and Corsican departments.
  EDataTable villes(kVilles, &schema);
  std::multimap<std::string, std::string> towns;
  int notFrench = 0;
  for (long at = villes.GetFirst(); at >= 0; at = villes.GetNext()) {
    const std::string record(static_cast<const char*>(villes.GetBuffer()), villes.GetSizeBuffer());
    towns.emplace(record.c_str() + 10, record);
    notFrench += Int16(record, 43) != 23;
  }
  EXPECT_GT(towns.size(), 35000u);
  EXPECT_EQ(notFrench, 0);
  auto departmentOf = [&](const char* town, const char* postcode) {
    const auto [first, last] = towns.equal_range(town);
    for (auto it = first; it != last; ++it)
      if (it->second.compare(0, std::strlen(postcode) + 1, postcode, std::strlen(postcode) + 1) == 0)
        return std::string(it->second.c_str() + 45);
    return std::string("?");
  };
  EXPECT_EQ(departmentOf("BOURG-EN-BRESSE", "01000"), "01");
  EXPECT_EQ(departmentOf("AJACCIO", "20000"), "2A");
  EXPECT_EQ(departmentOf("BASTIA", "20200"), "2B");
  EXPECT_EQ(departmentOf("LES ABYMES", "97139"), "971");
  EXPECT_EQ(departmentOf("MAMOUDZOU", "97600"), "976");
  EXPECT_EQ(towns.count("PARIS"), 20u);
  // The NAF sub-classes, their code without its dot, every label whole:
  // one holding a ';', the longest ones.
  const auto naf = Records(schema, kNaf, 0);
  EXPECT_EQ(naf.size(), 732u);
  const std::map<std::string, std::string> labels{
      {"4711D", "Supermarch\xe9s"},
      {"1511Z", "Appr\xeat et tannage des cuirs ; pr\xe9paration et teinture des fourrures"},
      {"0811Z",
       "Extraction de pierres ornementales et de construction, de calcaire industriel, de gypse, de craie "
       "et d'ardoise"},
      {"8412Z",
       "Administration publique (tutelle) de la sant\xe9, de la formation, de la culture et des services "
       "sociaux, autre que s\xe9" "curit\xe9 sociale"},
  };
  for (const auto& [code, label] : labels) {
    ASSERT_TRUE(naf.count(code)) << code;
    EXPECT_EQ(naf.at(code).c_str() + 6, label) << code;
  }
  for (const auto& [code, record] : naf)
    EXPECT_EQ(std::string(record.c_str() + 6).find('\x85'), std::string::npos) << code;
}

TEST(ModelData, RefusedReferenceFileLeavesNoModel) {
  struct Case {
    const char* file;
    const char* text;
    const char* error;  // empty: accepted
  } cases[] = {
      {"Devises.csv", "Code;Libelle\n12345678;Huit\n", ""},
      {"Devises.csv", "Code;Libelle\n123456789;Neuf\n", "Devises.csv, ligne 2 : Code dépasse 8"},
      {"Pays.csv", "IDPays;Nom\n32767;Max\n-32768;Min\n", ""},
      {"Pays.csv", "IDPays;Nom\n32768;Trop\n", "ligne 2 : IDPays : \"32768\" n'est pas un entier"},
      {"Pays.csv", "IDPays;Nom\n1a;X\n", "ligne 2 : IDPays"},
      {"Pays.csv", "IDPays;Nom\n;X\n", "ligne 2 : IDPays"},
      {"Pays.csv", "# commentaire\n\nIDPays;Nom\n1;A;B\n", "ligne 4 : 3 valeurs au lieu de 2"},
      {"Pays.csv", "IDPays;Nom;Capitale\n", "ligne 1 : variable Capitale inconnue"},
      {"Pays.csv", "IDPays;Nom\n1;Ind\xe2\x82\xb9\n", "ligne 2 : caractère absent"},
      {"Pays.csv", "IDPays;Nom\n1;\xc3\n", "ligne 2 : caractère absent"},
      {"Pays.csv", "IDPays;Nom\n1;Un\n1;Deux\n", "ligne 3 : enregistrement refusé"},
      {"Pays.csv", "IDPays;Nom\n1;\"A ; \"\"B\"\"\"\n2;\"\"\n", ""},
      {"Pays.csv", "IDPays;Nom\n1;\"A ; B\n", "ligne 2 : valeur entre guillemets mal fermée"},
      {"Pays.csv", "IDPays;Nom\n1;\"A\"B\n", "ligne 2 : valeur entre guillemets"},
      {"Pays.csv", "IDPays;Nom\n\"1\";\"A\";\n", "ligne 2 : 3 valeurs au lieu de 2"},
      {"Pays.csv", "# rien\n", "Pays.csv : la ligne des variables manque"},
      {"Planetes.csv", "Nom\nMars\n", "Planetes.csv : aucune table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempFolder root;
    const std::string references = root.Path() + "/references";
    const std::string model = root.Path() + "/Modele";
    fs::create_directories(references);
    std::ofstream(references + "/" + c.file, std::ios::binary) << c.text;
    Chaine error;
    const bool built = CModelData::Build(model.c_str(), TRALON_DIC, references.c_str(), &error);
    if (!*c.error) {
      EXPECT_TRUE(built) << error.GetString();
      continue;
    }
    EXPECT_FALSE(built);
    EXPECT_NE(std::string(error.GetString()).find(c.error), std::string::npos) << error.GetString();
    EXPECT_FALSE(fs::exists(model));
  }
}

TEST(ModelData, ImportIsOneTransaction) {
  TralonDossier dossier;
  TempFolder references;
  // "Devises.csv" is read before "Pays.csv", which is refused.
  std::ofstream(references.Path() + "/Devises.csv") << "Code;Libelle\nEUR;Euro\n";
  std::ofstream(references.Path() + "/Pays.csv") << "IDPays;Nom\nxx;Nulle part\n";
  Chaine error;
  ASSERT_FALSE(CModelData::ImportReferences(*dossier.Schema(), references.Path().c_str(), &error));
  EXPECT_TRUE(Records(*dossier.Schema(), kDevises, 0).empty());
  // Nothing is left open: the tables take writes again.
  EDataTable devises(kDevises, &*dossier.Schema());
  EXPECT_FALSE(devises.IsInTransaction());
  devises.InitBuffer();
  std::strcpy(static_cast<char*>(devises.GetBuffer()), "USD");
  EXPECT_GE(devises.Insert(), 0);
}

TEST(ModelData, ReaderWritesNothingIntoAReadOnlyModel) {
  TempFolder root;
  const std::string model = root.Path() + "/Modele";
  ASSERT_TRUE(CModelData::Build(model.c_str(), TRALON_DIC, MODEL_REFERENCES));
  for (const auto& entry : fs::directory_iterator(model)) chmod(entry.path().c_str(), 0444);
  chmod(model.c_str(), 0555);
  const auto before = Listing(model);
  std::string copy;
  {
    CModelData::Reader reader;
    ASSERT_TRUE(reader.Open(model.c_str()));
    copy = reader.GetSchema().GetPathFile().GetString();
    EXPECT_EQ(Records(reader.GetSchema(), kPays, 64).size(), 249u);
    // Even a write goes to the copy.
    EDataTable pays(kPays, &reader.GetSchema());
    pays.InitBuffer();
    std::strcpy(static_cast<char*>(pays.GetBuffer()) + 2, "Atlantide");
    EXPECT_GE(pays.Insert(), 0);
  }
  EXPECT_EQ(Listing(model), before);
  EXPECT_FALSE(fs::exists(copy));
  chmod(model.c_str(), 0755);
  // A model that is not there is said.
  CModelData::Reader absent;
  Chaine error;
  EXPECT_FALSE(absent.Open((root.Path() + "/Absent").c_str(), &error));
  EXPECT_FALSE(error.IsEmpty());
}

}  // namespace
