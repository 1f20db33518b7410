#pragma once
// The second dossier of the copy tests: a source data folder made from the
// program's dictionary (which a test may change before it is written),
// with its company record, beside the open dossier's company record.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "business/company/CSociete.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"

namespace copie_test {

inline void PutSociete(uint8_t* r, const char* devise, std::vector<uint16_t> gammes) {
  namespace S = dict::Societe;
  std::strncpy(reinterpret_cast<char*>(r + S::CodeDevise.offset), devise, S::CodeDevise.width - 1);
  const auto nb = static_cast<uint16_t>(gammes.size());
  std::memcpy(r + S::NbGammes.offset, &nb, 2);
  for (size_t i = 0; i < gammes.size() && i < 3; ++i) std::memcpy(r + S::LgGamme1.offset + 2 * i, &gammes[i], 2);
}

inline std::vector<char> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a copy must leave as it was in the source data folder `data`: its
// database file, or on the server the folder's files (what the server holds
// is read in read-only transactions, which the server itself keeps from
// writing).
inline std::vector<char> SourceBytes(const std::string& data) {
  if (!ESchema::IsServerFolder(data.c_str())) return FileBytes(data + "/" + ESchema::kDatabaseFile);
  std::vector<char> out = FileBytes(data + "/" + ESchema::kConnectionFile);
  const std::vector<char> dic = FileBytes(data + "/" + ESchema::kDictionaryFile);
  out.insert(out.end(), dic.begin(), dic.end());
  return out;
}

class CopieSource : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = "/tmp/copie-source-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern.data()));
    m_root = pattern;
    ASSERT_TRUE(m_cible.Load(TRALON_DIC));
    m_societeCible.assign(CSociete::kRecordSize, 0);
    PutSociete(m_societeCible.data(), "EUR", {3, 5});
  }
  void TearDown() override { std::filesystem::remove_all(m_root); }

  // Writes the source data folder: the program's dictionary as `changer`
  // leaves it, every table, and a company record when `devise` is given.
  std::string Source(const std::function<void(DDicoHandler&)>& changer = {}, const char* devise = "EUR",
                     std::vector<uint16_t> gammes = {3, 5}) {
    const std::string data = m_root + "/Source/Fenk.0";
    std::filesystem::create_directories(data);
    DDicoHandler dico;
    EXPECT_TRUE(dico.Load(TRALON_DIC));
    if (changer) changer(dico);
    EXPECT_TRUE(dico.Save(0, (data + "/tralon.dic").c_str(), 0));
    ESchema schema;
    EXPECT_TRUE(schema.Open(&dico, data.c_str(), true));
    if (devise) {
      EDataTable societe(CSociete::kTableId, &schema);
      societe.InitBuffer();
      PutSociete(static_cast<uint8_t*>(societe.GetBuffer()), devise, std::move(gammes));
      EXPECT_GE(societe.Insert(), 0);
    }
    schema.Close();
    return data;
  }

  std::string m_root;
  DDicoHandler m_cible;
  std::vector<uint8_t> m_societeCible;
};

}  // namespace copie_test
