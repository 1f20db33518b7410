// The program's reorganisation of an older dossier: records written at an
// older layout and data version, converted into the program's dictionary
// through the conversion steps.
#include "data/reorg/TralonReOrg.h"

#include <gtest/gtest.h>

#include "framework/quenti/EPasswordHash.h"
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/sDate.h"
#include "data/reorg/COXDIBExtractor.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ERubricReOrg.h"
#include "framework/orvasse/ESchema.h"

namespace {

enum {
  kPiece = 2005,
  kSociete = 1540,
  kPays = 1991,
  kClient = 1190,
  kFourn = 1427,
  kImages = 7966,
  kContacts = 14979,
  kAdresses = 22765,
  kDepot = 1362,
  kRepresentant = 2118,
};

template <class T>
void Put(void* record, int offset, T value) {
  std::memcpy(static_cast<char*>(record) + offset, &value, sizeof value);
}
template <class T>
T Get(const void* record, int offset) {
  T value;
  std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
  return value;
}
void PutText(void* record, int offset, const char* text) {
  std::strcpy(static_cast<char*>(record) + offset, text);
}
std::string Text(const void* record, int offset, int width) {
  const char* start = static_cast<const char*>(record) + offset;
  return std::string(start, strnlen(start, width));
}

// A dossier stored at the older layouts of the test dictionary and at data
// version `version`, then reorganised into the program's dictionary.
class OldDossier {
 public:
  explicit OldDossier(uint32_t version) {
    char name[] = "/tmp/tralonreorg-XXXXXX";
    m_folder = mkdtemp(name);
    m_ok = m_old.Load(OLD_DOSSIER_DIC);
    m_old.SetUserVersion(version);
    m_ok = m_ok && m_old.Save(0, (m_folder + "/tralon.dic").c_str(), 0) &&
           m_oldSchema.Open(&m_old, m_folder.c_str(), true);
  }
  ~OldDossier() {
    m_schema.Close();
    m_oldSchema.Close();
    std::filesystem::remove_all(m_folder);
  }
  bool IsOk() const { return m_ok; }

  // A record of table `id` at the old layout, filled by `fill`.
  bool Add(int id, const std::function<void(EDataTable&)>& fill) {
    EDataTable table(id, &m_oldSchema);
    table.InitBuffer();
    fill(table);
    return table.Insert() >= 0;
  }

  // Runs the program's reorganisation; then the dossier is open in the
  // program's dictionary.
  std::string Reorganise() {
    CloseOld();
    DDicoHandler program;
    if (!program.Load(TRALON_DIC)) return "no dictionary";
    program.SetUserVersion(8000);
    {
      TralonReOrg reorg(&program, true, nullptr, 0);
      reorg.SetFolderName(m_folder.c_str(), "");
      if (!reorg.Start(reorgNewDico)) return "not started";
      tagReOrgInfos infos;
      if (reorg.GetStatus(&infos) != reorgDone) return infos.error.GetString();
    }
    if (!m_dico.Load((m_folder + "/tralon.dic").c_str()) || !m_schema.Open(&m_dico, m_folder.c_str(), false))
      return "not opened again";
    return "";
  }
  ESchema* Schema() { return &m_schema; }
  const std::string& Folder() const { return m_folder; }
  // The old layout's schema closes, as a reorganisation wants it.
  void CloseOld() { m_oldSchema.Close(); }

 private:
  std::string m_folder;
  DDicoHandler m_old;
  ESchema m_oldSchema;
  DDicoHandler m_dico;
  ESchema m_schema;
  bool m_ok = false;
};

void AddDocument(OldDossier& dossier, uint8_t type, int32_t number) {
  ASSERT_TRUE(dossier.Add(kPiece, [&](EDataTable& t) {
    Put<uint8_t>(t.GetBuffer(), 0, type);
    PutText(t.GetBuffer(), 1, "F");
    Put<int32_t>(t.GetBuffer(), 5, number);
  }));
}

// The document type of document number `number` after the run.
int DocumentType(EDataTable& documents, int32_t number) {
  for (long pos = documents.GetFirst(0); pos >= 0; pos = documents.GetNext())
    if (Get<int32_t>(documents.GetBuffer(), 5) == number) return Get<uint8_t>(documents.GetBuffer(), 0);
  return -1;
}

}  // namespace

TEST(TralonReOrg, DocumentTypesFollowEveryStepOfTheVersionsMissed) {
  struct Case {
    uint32_t version;
    uint8_t stored, converted;
  };
  const Case cases[] = {
      {250, 0, 20}, {250, 3, 23},  {250, 5, 5},                  // the oldest numbering
      {300, 3, 21}, {300, 1, 13},  {300, 8, 24}, {300, 6, 6},    // then the cash-sale cycle
      {3000, 24, 25}, {3000, 26, 24}, {3000, 3, 3},              // the cycle alone
      {7991, 24, 24}, {7991, 1, 1},                              // nothing any more
  };
  for (uint32_t version : {250u, 300u, 3000u, 7991u}) {
    SCOPED_TRACE(version);
    OldDossier dossier(version);
    ASSERT_TRUE(dossier.IsOk());
    int32_t number = 0;
    for (const Case& c : cases)
      if (c.version == version) AddDocument(dossier, c.stored, ++number);
    ASSERT_EQ(dossier.Reorganise(), "");
    EDataTable documents(kPiece, dossier.Schema());
    number = 0;
    for (const Case& c : cases) {
      if (c.version != version) continue;
      SCOPED_TRACE(int(c.stored));
      const int32_t n = ++number;
      EXPECT_EQ(DocumentType(documents, n), c.converted);
    }
    // Documents of data older than 5518 learn the version they came from.
    ASSERT_GE(documents.GetFirst(0), 0);
    EXPECT_EQ(Get<uint32_t>(documents.GetBuffer(), 3097), version < 5518 ? version : 0u);
  }
}

TEST(TralonReOrg, CompanyRecordGetsItsWordingsAccountsAndMainDepot) {
  OldDossier dossier(1000);
  ASSERT_TRUE(dossier.IsOk());
  ASSERT_TRUE(dossier.Add(kSociete, [](EDataTable& t) {
    PutText(t.GetBuffer(), 0, "Boutique");
    Put<uint8_t>(t.GetBuffer(), 40, 1);
    Put<double>(t.GetBuffer(), 41, 5.5);
    PutText(t.GetBuffer(), 49, "6371");
    PutText(t.GetBuffer(), 65, "4471");
  }));
  // Two inventories, the later one giving the main depot its stock dates.
  for (int32_t number : {1, 2})
    ASSERT_TRUE(dossier.Add(kPiece, [&](EDataTable& t) {
      Put<uint8_t>(t.GetBuffer(), 0, 9);
      PutText(t.GetBuffer(), 1, "INV");
      Put<int32_t>(t.GetBuffer(), 5, number);
      Put(t.GetBuffer(), 9, sDate(1, number * 3, 2020));
    }));
  ASSERT_EQ(dossier.Reorganise(), "");

  EDataTable company(kSociete, dossier.Schema());
  ASSERT_GE(company.GetFirst(0), 0);
  const void* r = company.GetBuffer();
  // The document wordings keep their trailing spaces.
  EXPECT_EQ(Text(r, 2471, 33), "Facture N° ");
  EXPECT_EQ(Text(r, 2504, 21), "Pièce d'origine ");
  EXPECT_EQ(Text(r, 2525, 21), "du ");
  EXPECT_EQ(Text(r, 2548, 31), "Règlement N° ");
  for (int offset : {2579, 2502, 2547, 2546}) EXPECT_EQ(Get<uint8_t>(r, offset), 1) << offset;
  EXPECT_EQ(Get<uint8_t>(r, 2593), 1);
  EXPECT_EQ(Get<uint8_t>(r, 2595), 3);
  EXPECT_EQ(Get<uint8_t>(r, 2599), 4);
  EXPECT_EQ(Get<uint8_t>(r, 2602), 3);
  // Accounts from the texts of the program.
  EXPECT_EQ(Text(r, 1532, 16), "665");
  EXPECT_EQ(Text(r, 1516, 16), "765");
  EXPECT_EQ(Text(r, 2452, 16), "709");
  EXPECT_EQ(Text(r, 2436, 16), "609");
  EXPECT_EQ(Text(r, 1548, 16), "609");
  EXPECT_EQ(Text(r, 1564, 16), "709");
  EXPECT_EQ(Text(r, 3588, 16), "60702");
  EXPECT_EQ(Text(r, 3588 + 16, 16), "70702");
  EXPECT_EQ(Text(r, 3588 + 9 * 32 + 16, 16), "70702");
  // Old fields read by name; a parafiscal tax whose fields the old layout
  // lacks keeps what the copy gave it.
  EXPECT_EQ(Get<uint8_t>(r, 3016), 1);
  EXPECT_EQ(Get<uint8_t>(r, 3017), 1);
  EXPECT_EQ(Get<double>(r, 786), 5.5);
  EXPECT_EQ(Text(r, 795, 16), "6371");
  EXPECT_EQ(Get<double>(r, 786 + 73), 0.0);
  EXPECT_EQ(Text(r, 795 + 73, 16), "");
  EXPECT_EQ(Text(r, 843 + 2 * 73, 16), "4471");
  EXPECT_EQ(Get<int16_t>(r, 3018), 2);
  EXPECT_EQ(Get<int16_t>(r, 3024), 3);
  EXPECT_EQ(Get<uint8_t>(r, 3372), 30);
  EXPECT_EQ(Get<uint8_t>(r, 3384), 1);

  EDataTable depots(kDepot, dossier.Schema());
  EXPECT_EQ(depots.GetNbDatas(true), 1);
  ASSERT_GE(depots.GetEqual(0, "1", 5), 0);
  EXPECT_EQ(Text(depots.GetBuffer(), 5, 33), "Dépôt principal");
  EXPECT_EQ(Get<uint8_t>(depots.GetBuffer(), 647), 1);
  EXPECT_EQ(Get<sDate>(depots.GetBuffer(), 648), sDate(1, 6, 2020));
  EXPECT_EQ(Text(depots.GetBuffer(), 652, 4), "INV");
  EXPECT_EQ(Get<int32_t>(depots.GetBuffer(), 656), 2);
  EXPECT_EQ(Get<uint8_t>(depots.GetBuffer(), 660), 0);
}

TEST(TralonReOrg, CountriesOfTheEuropeanUnionAreFlagged) {
  OldDossier dossier(5000);
  ASSERT_TRUE(dossier.IsOk());
  const char* codes[] = {"FR", "CH", "EL", "GB", "NO"};
  for (int16_t i = 0; i < 5; ++i)
    ASSERT_TRUE(dossier.Add(kPays, [&](EDataTable& t) {
      Put<int16_t>(t.GetBuffer(), 0, i + 1);
      PutText(t.GetBuffer(), 2, codes[i]);
    }));
  ASSERT_EQ(dossier.Reorganise(), "");
  EDataTable countries(kPays, dossier.Schema());
  const uint8_t expected[] = {1, 0, 1, 1, 0};
  for (int16_t i = 0; i < 5; ++i) {
    const int16_t id = i + 1;
    ASSERT_GE(countries.GetEqual(0, &id, 2), 0);
    EXPECT_EQ(Text(countries.GetBuffer(), 64, 3), codes[i]);
    EXPECT_EQ(Get<uint8_t>(countries.GetBuffer(), 67), expected[i]) << codes[i];
  }
}

TEST(TralonReOrg, InlineContactsBecomeContactRecordsOfTheirParty) {
  OldDossier dossier(3000);
  ASSERT_TRUE(dossier.IsOk());
  // A customer with one contact without a password, then one with
  // contacts 0 and 2, both with a password, and an invoicing address only.
  ASSERT_TRUE(dossier.Add(kClient, [](EDataTable& t) {
    PutText(t.GetBuffer(), 0, "C2");
    PutText(t.GetBuffer(), 11, "C2");
    PutText(t.GetBuffer(), 22, "Luc Petit");
  }));
  ASSERT_TRUE(dossier.Add(kClient, [](EDataTable& t) {
    void* r = t.GetBuffer();
    PutText(r, 0, "C1");
    PutText(r, 11, "C1");
    PutText(r, 22, "Anne Martin");
    PutText(r, 52, "Gérante");
    PutText(r, 92, "0611223344");
    PutText(r, 112, "anne@example.fr");
    PutText(r, 152, "secret-anne");
    PutText(r, 171, "Paul Roux");
    PutText(r, 201, "secret-paul");
    PutText(r, 220, "0699887766");
    PutText(r, 240, "3 rue des Lilas");
    PutText(r, 341, "69001");
    PutText(r, 351, "Lyon");
  }));
  // The supplier that follows takes no password of theirs.
  ASSERT_TRUE(dossier.Add(kFourn, [](EDataTable& t) {
    PutText(t.GetBuffer(), 0, "F1");
    PutText(t.GetBuffer(), 11, "F1");
    PutText(t.GetBuffer(), 22, "Marc Durand");
    PutText(t.GetBuffer(), 52, "secret-marc");
  }));
  ASSERT_EQ(dossier.Reorganise(), "");

  struct Expected {
    uint8_t kind;
    const char* party;
    const char* name;
    const char* mobile;
    const char* password;
    uint8_t main;
  };
  const Expected expected[] = {
      {0, "C1", "Anne Martin", "0611223344", "secret-anne", 1},
      {0, "C1", "Paul Roux", "0699887766", "secret-paul", 0},
      {0, "C2", "Luc Petit", "", "", 1},
      {2, "F1", "Marc Durand", "", "", 1},
  };
  EDataTable contacts(kContacts, dossier.Schema());
  EXPECT_EQ(contacts.GetNbDatas(true), 4);
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    uint8_t key[12] = {e.kind};
    std::strcpy(reinterpret_cast<char*>(key + 1), e.party);
    long pos = contacts.GetEqual(0, key, sizeof key);
    while (pos >= 0 && Text(contacts.GetBuffer(), 33, 82) != e.name) pos = contacts.GetNext();
    ASSERT_GE(pos, 0);
    const void* r = contacts.GetBuffer();
    EXPECT_EQ(Text(r, 272, 21), e.mobile);
    // The web password is kept only as its hash.
    EXPECT_EQ(Text(r, 453, 19), "");
    EXPECT_EQ(VerifyPassword(Text(r, 486, 128), e.password), *e.password != 0);
    EXPECT_EQ(Get<uint8_t>(r, 482), e.main);
    EXPECT_TRUE((Get<sDate>(r, 474)).IsValid());
  }
  // The first customer's function and e-mail address; its main contact
  // points at the one address it had.
  uint8_t main[13] = {0, 'C', '1', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  ASSERT_GE(contacts.GetEqual(8, main, sizeof main), 0);
  EXPECT_EQ(Text(contacts.GetBuffer(), 115, 33), "Gérante");
  EXPECT_EQ(Text(contacts.GetBuffer(), 293, 80), "anne@example.fr");
  EXPECT_EQ(Get<uint8_t>(contacts.GetBuffer(), 483), 1);
  EXPECT_EQ(Get<uint8_t>(contacts.GetBuffer(), 484), 1);
  EXPECT_EQ(Get<uint8_t>(contacts.GetBuffer(), 485), 0);

  EDataTable addresses(kAdresses, dossier.Schema());
  EXPECT_EQ(addresses.GetNbDatas(true), 1);
  ASSERT_GE(addresses.GetFirst(0), 0);
  EXPECT_EQ(Text(addresses.GetBuffer(), 1, 11), "C1");
  EXPECT_EQ(Text(addresses.GetBuffer(), 12, 101), "3 rue des Lilas");
  EXPECT_EQ(Text(addresses.GetBuffer(), 123, 33), "Lyon");
  EXPECT_EQ(Get<uint8_t>(addresses.GetBuffer(), 169), 1);
}

TEST(TralonReOrg, RepresentativesWebPasswordsAreKeptOnlyAsTheirHash) {
  OldDossier dossier(7994);
  ASSERT_TRUE(dossier.IsOk());
  const struct {
    const char* code;
    const char* password;
  } reps[] = {{"R1", "web-secret-19chars!"}, {"R2", ""}};  // 19 characters fill the field
  for (const auto& rep : reps)
    ASSERT_TRUE(dossier.Add(kRepresentant, [&](EDataTable& t) {
      std::memcpy(static_cast<char*>(t.GetBuffer()) + 714, rep.password, std::strlen(rep.password));
      PutText(t.GetBuffer(), 0, rep.code);
    }));
  ASSERT_EQ(dossier.Reorganise(), "");
  EDataTable table(kRepresentant, dossier.Schema());
  for (const auto& rep : reps) {
    SCOPED_TRACE(rep.code);
    char key[7] = {};
    std::strcpy(key, rep.code);
    ASSERT_GE(table.GetEqual(0, key, sizeof key), 0);
    const void* r = table.GetBuffer();
    EXPECT_EQ(Text(r, 714, 19), "");
    const std::string hash = Text(r, 1180, 128);
    EXPECT_EQ(hash.empty(), *rep.password == 0);
    if (*rep.password) {
      EXPECT_TRUE(VerifyPassword(hash, rep.password));
      EXPECT_FALSE(VerifyPassword(hash, "web-secret-19chars"));
    }
  }
}

namespace {

// A packed bitmap: the 40-byte header, then `rest` bytes of palette and
// pixels counting up.
std::vector<uint8_t> PackedBitmap(int32_t width, int32_t height, uint16_t bits, size_t rest) {
  std::vector<uint8_t> dib(40 + rest);
  Put<uint32_t>(dib.data(), 0, 40);
  Put<int32_t>(dib.data(), 4, width);
  Put<int32_t>(dib.data(), 8, height);
  Put<uint16_t>(dib.data(), 12, 1);
  Put<uint16_t>(dib.data(), 14, bits);
  for (size_t i = 40; i < dib.size(); ++i) dib[i] = static_cast<uint8_t>(i);
  return dib;
}

}  // namespace

TEST(TralonReOrg, PicturesBecomeBitmapFilesAndMalformedOnesAreLeftOut) {
  OldDossier dossier(5000);
  ASSERT_TRUE(dossier.IsOk());
  std::vector<uint8_t> smallHeader = PackedBitmap(2, 2, 24, 16);
  Put<uint32_t>(smallHeader.data(), 0, 12);
  const struct {
    const char* code;
    std::vector<uint8_t> dib;
    bool converted;
  } pictures[] = {
      {"good", PackedBitmap(2, 2, 24, 16), true},
      {"header12", smallHeader, false},
      {"truncated", PackedBitmap(1000, 1000, 24, 100), false},
      {"empty", {}, false},
  };
  for (const auto& picture : pictures)
    ASSERT_TRUE(dossier.Add(kImages, [&](EDataTable& t) {
      PutText(t.GetBuffer(), 0, picture.code);
      if (!picture.dib.empty()) t.SetBlobValue(7974, picture.dib.data(), picture.dib.size());
    }));
  ASSERT_EQ(dossier.Reorganise(), "");

  EDataTable images(kImages, dossier.Schema());
  for (const auto& picture : pictures) {
    SCOPED_TRACE(picture.code);
    uint8_t key[33] = {};
    std::strcpy(reinterpret_cast<char*>(key), picture.code);
    ASSERT_GE(images.GetEqual(0, key, sizeof key), 0);
    EXPECT_EQ(Get<uint8_t>(images.GetBuffer(), 33), picture.converted ? 1 : 0);
    std::string image;
    EXPECT_EQ(images.GetBlobValue(1001690, image), picture.converted);
    if (!picture.converted) continue;
    reorg::COXDIBExtractor extractor;
    ASSERT_TRUE(extractor.Extract(picture.dib.data(), picture.dib.size()));
    const std::vector<uint8_t>& expected = extractor.GetFileImage();
    EXPECT_EQ(image, std::string(expected.begin(), expected.end()));
  }
}

TEST(TralonReOrg, ComponentsAreNumberedPerComposedArticle) {
  OldDossier dossier(2000);
  ASSERT_TRUE(dossier.IsOk());
  const char* rows[][2] = {{"A", "X"}, {"A", "Y"}, {"A", "Z"}, {"B", "X"}};
  for (const auto& row : rows)
    ASSERT_TRUE(dossier.Add(1324, [&](EDataTable& t) {
      PutText(t.GetBuffer(), 0, row[0]);
      PutText(t.GetBuffer(), 17, row[1]);
    }));
  ASSERT_EQ(dossier.Reorganise(), "");
  EDataTable components(1324, dossier.Schema());
  std::vector<std::string> numbered;
  for (long pos = components.GetFirst(1); pos >= 0; pos = components.GetNext()) {
    const void* r = components.GetBuffer();
    numbered.push_back(Text(r, 12, 17) + Text(r, 29, 17) + std::to_string(Get<int32_t>(r, 0)));
    EXPECT_EQ(Get<double>(r, 4), DBL_MAX);
  }
  std::sort(numbered.begin(), numbered.end());
  const std::vector<std::string> expected{"AX1", "AY2", "AZ3", "BX1"};
  EXPECT_EQ(numbered, expected);
}

TEST(TralonReOrg, EcoFurnitureNumbersBecomeTheirCategoryAndCode) {
  OldDossier dossier(7000);
  ASSERT_TRUE(dossier.IsOk());
  ASSERT_TRUE(dossier.Add(27941, [](EDataTable& t) {
    Put<int16_t>(t.GetBuffer(), 0, 5);
    PutText(t.GetBuffer(), 2, "ECO-CHAISE");
    Put<uint8_t>(t.GetBuffer(), 14, 2);
  }));
  for (int16_t number : {5, 9})
    ASSERT_TRUE(dossier.Add(1116, [&](EDataTable& t) {
      PutText(t.GetBuffer(), 0, ("ART" + std::to_string(number)).c_str());
      Put<int16_t>(t.GetBuffer(), 17, number);
    }));
  ASSERT_EQ(dossier.Reorganise(), "");
  EDataTable articles(1116, dossier.Schema());
  uint8_t code[17] = "ART5";
  ASSERT_GE(articles.GetEqual(0, code, sizeof code), 0);
  EXPECT_EQ(Text(articles.GetBuffer(), 2673, 12), "ECO-CHAISE");
  EXPECT_EQ(Get<uint8_t>(articles.GetBuffer(), 2685), 2);
  // An unknown number keeps what the copy made of it.
  std::memcpy(code, "ART9", 5);
  ASSERT_GE(articles.GetEqual(0, code, sizeof code), 0);
  EXPECT_EQ(Text(articles.GetBuffer(), 2673, 12), "9");
  EXPECT_EQ(Get<uint8_t>(articles.GetBuffer(), 2685), 0);
}

namespace {

class LevelsOf : public TralonReOrg {
 public:
  explicit LevelsOf(DDicoHandler* handler) : TralonReOrg(handler, true, nullptr, 0) {}
  using TralonReOrg::BeforeInsertOnReorg;
  using TralonReOrg::OnReorgDB;
};

}  // namespace

TEST(TralonReOrg, LevelsAreSetOnlyBeforeTheConversionAndMissingRecordsAreRefused) {
  DDicoHandler program;
  ASSERT_TRUE(program.Load(TRALON_DIC));
  LevelsOf reorg(&program);
  EXPECT_TRUE(reorg.OnReorgDB(false, nullptr));
  EXPECT_EQ(reorg.GetTableLevel("Piece"), 0);
  EXPECT_TRUE(reorg.OnReorgDB(true, nullptr));
  const struct {
    const char* table;
    int level;
  } levels[] = {{"EcoMobilier", -2}, {"DescArt", -2},  {"Piece", -2},
                {"Contacts", -1},    {"Adresses", -1}, {"Article", -1},
                {"Depot", -1},       {"ArticleOffertFideli", -1}, {"SocieteCompta", -1},
                {"Client", 0}};
  for (const auto& l : levels) EXPECT_EQ(reorg.GetTableLevel(l.table), l.level) << l.table;

  ERubricReOrg withRubric(program.GetDico()->FindRubric("Pays"), nullptr, false);
  ERubricReOrg withoutRubric(nullptr, nullptr, true);
  SVersion version;
  EXPECT_EQ(reorg.BeforeInsertOnReorg(nullptr, &withRubric, &version), 200);
  EXPECT_EQ(reorg.BeforeInsertOnReorg(&withRubric, nullptr, &version), 200);
  EXPECT_EQ(reorg.BeforeInsertOnReorg(&withRubric, &withoutRubric, &version), 201);
}

TEST(TralonReOrg, ValuesHeldInlineMoveIntoTheirOwnTables) {
  OldDossier dossier(500);
  ASSERT_TRUE(dossier.IsOk());
  const std::string notes = "À livrer avant midi", description = "Chaise pliante";
  ASSERT_TRUE(dossier.Add(kPiece, [&](EDataTable& t) {
    Put<uint8_t>(t.GetBuffer(), 0, 13);
    PutText(t.GetBuffer(), 1, "F");
    Put<int32_t>(t.GetBuffer(), 5, 1);
    t.SetBlobValue(900005, notes.c_str(), notes.size() + 1);
  }));
  for (bool invoiced : {true, false})
    ASSERT_TRUE(dossier.Add(4761, [&](EDataTable& t) {
      void* r = t.GetBuffer();
      PutText(r, 0, invoiced ? "FAM1" : "FAM2");
      Put<uint8_t>(r, 7, invoiced);
      Put(r, 8, sDate(15, 1, 2020));
      Put(r, 12, sDate(31, 12, 2020));
      Put<uint8_t>(r, 16, 2);
      Put<uint8_t>(r, 18, 1);
      Put<uint8_t>(r, 21, 1);
      Put<uint8_t>(r, 24, 5);
      Put<uint8_t>(r, 25, 1);
      PutText(r, 26, "F");
      PutText(r, 28, "FA");
      Put<int32_t>(r, 32, 42);
      Put<uint8_t>(r, 36, 3);
      Put<uint8_t>(r, 37, 1);
    }));
  ASSERT_TRUE(dossier.Add(1116, [&](EDataTable& t) {
    PutText(t.GetBuffer(), 0, "ART1");
    t.SetBlobValue(900803, description.c_str(), description.size() + 1);
  }));
  for (int16_t card : {7, 8})
    ASSERT_TRUE(dossier.Add(16573, [&](EDataTable& t) {
      Put<int16_t>(t.GetBuffer(), 0, card);
      Put<uint8_t>(t.GetBuffer(), 2, 1);
      if (card == 7) PutText(t.GetBuffer(), 3, "CADEAU");
    }));
  ASSERT_EQ(dossier.Reorganise(), "");

  // The document's notes, under its identity.
  EDataTable texts(7980, dossier.Schema());
  EXPECT_EQ(texts.GetNbDatas(true), 1);
  const uint8_t identity[9] = {13, 'F', 0, 0, 0, 1, 0, 0, 0};
  ASSERT_GE(texts.GetEqual(0, identity, sizeof identity), 0);
  std::string stored;
  ASSERT_TRUE(texts.GetBlobValue(1001696, stored));
  EXPECT_EQ(stored, notes + '\0');

  // The periodic invoicing of the family that asked for it.
  EDataTable invoicing(16600, dossier.Schema());
  EXPECT_EQ(invoicing.GetNbDatas(true), 1);
  ASSERT_GE(invoicing.GetFirst(0), 0);
  const void* f = invoicing.GetBuffer();
  EXPECT_EQ(Get<uint8_t>(f, 0), 1);
  EXPECT_EQ(Text(f, 1, 11), "FAM1");
  EXPECT_EQ(Get<sDate>(f, 20), sDate(15, 1, 2020));
  EXPECT_EQ(Get<sDate>(f, 24), sDate(31, 12, 2020));
  EXPECT_EQ(Get<uint8_t>(f, 28), 2);
  const uint8_t week[7] = {0, 1, 0, 0, 1, 0, 0};
  EXPECT_EQ(std::memcmp(static_cast<const char*>(f) + 29, week, 7), 0);
  EXPECT_EQ(Get<uint8_t>(f, 36), 3);
  EXPECT_EQ(Get<uint8_t>(f, 37), 1);
  EXPECT_EQ(Get<uint8_t>(f, 39), 5);
  EXPECT_EQ(Get<uint8_t>(f, 40), 'F');
  EXPECT_EQ(Text(f, 41, 4), "FA");
  EXPECT_EQ(Get<int32_t>(f, 45), 42);
  EXPECT_EQ(Get<uint8_t>(f, 49), 1);

  // The article's description for the web, dated.
  EDataTable descriptions(14497, dossier.Schema());
  ASSERT_GE(descriptions.GetFirst(0), 0);
  EXPECT_EQ(Text(descriptions.GetBuffer(), 1, 17), "ART1");
  EXPECT_TRUE(Get<sDate>(descriptions.GetBuffer(), 18).IsValid());
  ASSERT_TRUE(descriptions.GetBlobValue(1002023, stored));
  EXPECT_EQ(stored, description + '\0');

  // The gift article of the card that named one.
  EDataTable gifts(28774, dossier.Schema());
  EXPECT_EQ(gifts.GetNbDatas(true), 1);
  ASSERT_GE(gifts.GetFirst(0), 0);
  EXPECT_EQ(Get<int16_t>(gifts.GetBuffer(), 0), 7);
  EXPECT_EQ(Text(gifts.GetBuffer(), 2, 17), "CADEAU");
  EDataTable cards(16573, dossier.Schema());
  ASSERT_GE(cards.GetFirst(0), 0);
  EXPECT_EQ(Get<int32_t>(cards.GetBuffer(), 35), 1);
}

TEST(TralonReOrg, FrenchBankIdentitiesBecomeIbans) {
  OldDossier dossier(4000);
  ASSERT_TRUE(dossier.IsOk());
  ASSERT_TRUE(dossier.Add(1161, [](EDataTable& t) {
    void* r = t.GetBuffer();
    PutText(r, 0, "B1");
    PutText(r, 7, "30006");
    PutText(r, 13, "00001");
    PutText(r, 19, "12345678901");
    PutText(r, 31, "89");
    PutText(r, 34, "Banque du Centre");
    PutText(r, 67, "2 place Bellecour");
  }));
  ASSERT_TRUE(dossier.Add(1161, [](EDataTable& t) { PutText(t.GetBuffer(), 0, "B2"); }));
  ASSERT_EQ(dossier.Reorganise(), "");
  EDataTable banks(1161, dossier.Schema());
  char code[7] = "B1";
  ASSERT_GE(banks.GetEqual(0, code, sizeof code), 0);
  const void* r = banks.GetBuffer();
  EXPECT_EQ(Text(r, 325, 3) + Text(r, 328, 3) + Text(r, 331, 31), "FR7630006000011234567890189");
  EXPECT_EQ(Text(r, 362, 33), "Banque du Centre");
  EXPECT_EQ(Text(r, 395, 63), "2 place Bellecour");
  // Without bank details, no IBAN.
  std::memcpy(code, "B2", 3);
  ASSERT_GE(banks.GetEqual(0, code, sizeof code), 0);
  EXPECT_EQ(Text(banks.GetBuffer(), 325, 37), "");
}

namespace {

// Converts documents through the program's steps and refuses the second,
// in the middle of a transaction of its own on another table.
class RefusingReOrg : public TralonReOrg {
 public:
  explicit RefusingReOrg(DDicoHandler* handler) : TralonReOrg(handler, true, nullptr, 0) {}
  bool began = false;  // the hook's transaction was open when it refused

 protected:
  int BeforeInsertOnReorg(ERubricReOrg* newRecord, ERubricReOrg* oldRecord, SVersion* version) override {
    const int result = TralonReOrg::BeforeInsertOnReorg(newRecord, oldRecord, version);
    if (result != 0 || newRecord->GetRubric()->GetName() != "Piece" || ++m_documents < 2) return result;
    ERubricReOrg* countries = GetOtherTable("Pays", true);
    m_countries.reset(countries ? countries->AllocEData() : nullptr);
    began = m_countries && m_countries->StartTransaction();
    return 1;
  }

 private:
  int m_documents = 0;
  std::unique_ptr<EDataTable> m_countries;
};

}  // namespace

TEST(TralonReOrg, AFailedRunIsRolledBackBeforeTheLauncherGoes) {
  OldDossier dossier(500);
  ASSERT_TRUE(dossier.IsOk());
  for (int32_t number = 1; number <= 3; ++number) AddDocument(dossier, 1, number);
  dossier.CloseOld();
  DDicoHandler program;
  ASSERT_TRUE(program.Load(TRALON_DIC));
  program.SetUserVersion(8000);
  RefusingReOrg reorg(&program);
  reorg.SetFolderName(dossier.Folder().c_str(), "");
  ASSERT_TRUE(reorg.Start(reorgNewDico));
  ASSERT_EQ(reorg.GetStatus(nullptr), reorgFailed);
  ASSERT_TRUE(reorg.began);
  // Another program writes at once, while the launcher still exists.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dossier.Folder() + "/tralon.db").c_str(), &db), SQLITE_OK);
  sqlite3_busy_timeout(db, 0);
  EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE; ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// A dossier of data version 8001, whose entries work table named the entry
// line's fields otherwise and left some of them undescribed, and whose
// company record counted the document label's two flags in the label: the
// entries keep every byte, the company its flags.
TEST(TralonReOrg, EntriesAndTheDocumentLabelsFlagsKeepTheirBytes) {
  char name[] = "/tmp/tralonreorg-XXXXXX";
  const std::string folder = mkdtemp(name);
  DDicoHandler old;
  ASSERT_TRUE(old.Load(TRALON_DIC));
  old.SetUserVersion(8001);
  DRubricTable* entries = old.GetDico()->FindRubric("Transfert");
  DRubricTable* company = old.GetDico()->FindRubric("Societe");
  ASSERT_TRUE(entries && company);
  for (const auto& [now, before] : std::vector<std::pair<const char*, const char*>>{
           {"DateEcriture", "Date23"}, {"NumeroPiece", "NumeroCompteSecond"}, {"Quantite", "Double203"},
           {"Quantite2", "Double211"}})
    entries->FindVariable(now)->SetName(before);
  for (const char* added : {"DateTransfert", "DateSeconde", "TauxDevise", "NumeroPaiement", "PositionLigne"})
    ASSERT_TRUE(entries->DeleteChild(entries->FindVariable(added))) << added;
  DVariable* label = company->FindVariable("Libelle");
  label->SetSize(33);
  label->SetDefault(Chaine(std::string(33, '\0').data(), 33));
  for (const char* added : {"NumeroPieceLibelle", "NomTiersLibelle"})
    ASSERT_TRUE(company->DeleteChild(company->FindVariable(added))) << added;
  std::vector<uint8_t> entry(280);
  {
    ESchema schema;
    ASSERT_TRUE(old.Save(0, (folder + "/tralon.dic").c_str(), 0) && schema.Open(&old, folder.c_str(), true));
    EDataTable table(5303, &schema);
    table.InitBuffer();
    for (size_t i = 4; i < 256; ++i) entry[i] = static_cast<uint8_t>(i);
    std::memcpy(table.GetBuffer(), entry.data(), entry.size());
    ASSERT_GE(table.Insert(), 0);
    EDataTable societe(kSociete, &schema);
    societe.InitBuffer();
    PutText(societe.GetBuffer(), 2471, "Vente ");
    Put<uint8_t>(societe.GetBuffer(), 2502, 1);
    Put<uint8_t>(societe.GetBuffer(), 2503, 1);
    ASSERT_GE(societe.Insert(), 0);
    schema.Close();
  }
  DDicoHandler program;
  ASSERT_TRUE(program.Load(TRALON_DIC));
  {
    TralonReOrg reorg(&program, true, nullptr, 0);
    reorg.SetFolderName(folder.c_str(), "");
    ASSERT_TRUE(reorg.Start(reorgNewDico));
    tagReOrgInfos infos;
    ASSERT_EQ(reorg.GetStatus(&infos), reorgDone) << infos.error.GetString();
  }
  DDicoHandler dico;
  ESchema schema;
  ASSERT_TRUE(dico.Load((folder + "/tralon.dic").c_str()) && schema.Open(&dico, folder.c_str(), false));
  EDataTable table(5303, &schema);
  ASSERT_GE(table.GetFirst(0), 0);
  EXPECT_EQ(std::memcmp(static_cast<const uint8_t*>(table.GetBuffer()) + 4, entry.data() + 4, 252), 0);
  EDataTable societe(kSociete, &schema);
  ASSERT_GE(societe.GetFirst(0), 0);
  EXPECT_EQ(Text(societe.GetBuffer(), 2471, 31), "Vente ");
  EXPECT_EQ(Get<uint8_t>(societe.GetBuffer(), 2502), 1);
  EXPECT_EQ(Get<uint8_t>(societe.GetBuffer(), 2503), 1);
  schema.Close();
  std::filesystem::remove_all(folder);
}
