// The program's dictionary loader: the dossier's labels kept across the
// merge into a newer dictionary, the reorganised byte, a dossier of the
// previous data version brought to the program's dictionary.
#include "data/reorg/TralonLoader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "data/reorg/TralonReOrgSteps.h"
#include "dict/Article.h"
#include "dict/NAF.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "tests/framework/orvasse/ReOrgDossier.h"

namespace {

// The program's dictionary at the new layout, as a file.
class ProgramDictionary {
 public:
  ProgramDictionary() { reorg::NewLayout(m_dico); }
  DDicoHandler& Dico() { return m_dico; }
  std::string Save() {
    m_dico.Save(0, Path().c_str(), 0);
    return Path();
  }
  std::string Path() const { return m_folder.Path() + "/tralon.dic"; }

 private:
  reorg::Folder m_folder;
  DDicoHandler m_dico;
};

// Gives the dossier's dictionary its user's labels.
void Relabel(const reorg::OldDossier& dossier, const char* header, const char* description, const char* axis) {
  DDicoHandler dico;
  ASSERT_TRUE(dico.Load(dossier.Dictionary().c_str()));
  dico.GetItem(reorg::kGamme2)->SetNativeHeader(header);
  dico.GetItem(reorg::kGamme2)->SetNativeDescription(description);
  dico.GetItem(reorg::kAxis2)->SetNativeDescription(axis);
  ASSERT_TRUE(dico.Save(0, nullptr, 0));
}

TEST(TralonLoader, UserLabelsSurviveTheMergeIntoTheProgramsDictionary) {
  reorg::OldDossier dossier(3);
  ASSERT_TRUE(dossier.IsOk());
  // A label on "Gamme2" (found by name) and only a description on an item
  // of the axis (found by id).
  Relabel(dossier, "Pointures", "Pointures du magasin", "Axe des pointures");
  ProgramDictionary program;
  program.Dico().SetUserVersion(0);  // a program that never numbered its data
  TralonLoader loader(dossier.Dictionary().c_str(), program.Save().c_str(), "", "");
  ESchema schema;
  DDicoHandler stored;
  ASSERT_TRUE(stored.Load(dossier.Dictionary().c_str()));
  stored.SetUserVersion(0);
  ASSERT_TRUE(stored.Save(0, nullptr, 0));
  ASSERT_EQ(loader.OpenSchema(&schema, 0), dlOk);
  EXPECT_TRUE(loader.TakeReorganised());
  EXPECT_FALSE(loader.TakeReorganised());
  // The merge took the program's defaults.
  EXPECT_EQ(loader.GetItem(reorg::kGamme2)->GetNativeHeader(), "Gamme 2");

  DDicoBase* gamme = loader.GetItem(reorg::kGamme2);
  loader.GetDico()->SetInternalFlag(DDicoBase::internalModified, true);
  const bool created = gamme->GetInternalFlag(DDicoBase::internalCreated);
  loader.ApplyRememberedLabels();
  EXPECT_EQ(gamme->GetNativeHeader(), "Pointures");
  EXPECT_EQ(gamme->GetNativeDescription(), "Pointures du magasin");
  EXPECT_EQ(loader.GetItem(reorg::kAxis2)->GetNativeHeader(), "Axe 2");
  EXPECT_EQ(loader.GetItem(reorg::kAxis2)->GetNativeDescription(), "Axe des pointures");
  EXPECT_EQ(gamme->GetInternalFlag(DDicoBase::internalCreated), created);
  EXPECT_FALSE(gamme->GetInternalFlag(DDicoBase::internalModified));
  EXPECT_TRUE(loader.GetDico()->GetInternalFlag(DDicoBase::internalModified));
  EXPECT_EQ(loader.GetUserVersion(), 1u);
  // Saved in the dossier.
  DDicoHandler saved;
  ASSERT_TRUE(saved.Load(dossier.Dictionary().c_str()));
  EXPECT_EQ(saved.GetItem(reorg::kGamme2)->GetNativeHeader(), "Pointures");
  EXPECT_EQ(saved.GetUserVersion(), 1u);
}

TEST(TralonLoader, SameLabelsAreNotRememberedAndNothingIsSaved) {
  reorg::OldDossier dossier(2);
  ASSERT_TRUE(dossier.IsOk());
  ProgramDictionary program;
  TralonLoader loader(dossier.Dictionary().c_str(), program.Save().c_str(), "", "");
  ESchema schema;
  ASSERT_EQ(loader.OpenSchema(&schema, 0), dlOk);
  EXPECT_TRUE(loader.TakeReorganised());
  // Nothing remembered: the dictionary file is not written again.
  std::filesystem::rename(dossier.Dictionary(), dossier.Dictionary() + ".kept");
  loader.ApplyRememberedLabels();
  EXPECT_FALSE(std::filesystem::exists(dossier.Dictionary()));
}

// After a failed opening: no schema, no reorganisation noted, the dossier's
// dictionary as it was (`before`) and its 12 customers still readable.
void ExpectNotOpenedAndUntouched(TralonLoader& loader, const ESchema& schema, const reorg::OldDossier& dossier,
                                 const std::string& before) {
  EXPECT_FALSE(schema.IsOpen());
  EXPECT_FALSE(loader.TakeReorganised());
  EXPECT_EQ(reorg::FileBytes(dossier.Dictionary()), before);
  DDicoHandler stored;
  ASSERT_TRUE(stored.Load(dossier.Dictionary().c_str()));
  ESchema check;
  ASSERT_TRUE(check.Open(&stored, dossier.Folder().c_str(), false));
  EXPECT_EQ(EDataTable(reorg::kClient, &check).GetNbDatas(false), 12);
}

TEST(TralonLoader, AFailedReorganisationFailsTheLoadingAndLeavesTheDossier) {
  reorg::OldDossier dossier(12);
  ASSERT_TRUE(dossier.IsOk());
  Relabel(dossier, "Pointures", "", "");
  const std::string before = reorg::FileBytes(dossier.Dictionary());
  // A code one character wide: "C1" and "C10" meet on the unique key.
  ProgramDictionary program;
  DRubricTable* client = program.Dico().GetDico()->FindRubric("Client");
  client->FindVariable(Chaine("Code"))->SetSize(2);
  client->GetKey(0)->SetSegmentVariable(0, client->FindVariable(Chaine("Code")));
  DKeySegment segment = client->GetKey(0)->GetSegment(0);
  segment.length = 2;
  client->DeleteChild(client->GetKey(0));
  auto key = std::make_unique<DKey>(1010, Chaine("Key"));
  key->AddSegment(segment);
  client->AddChild(std::move(key));
  TralonLoader loader(dossier.Dictionary().c_str(), program.Save().c_str(), "", "");
  ESchema schema;
  EXPECT_EQ(loader.OpenSchema(&schema, 0), -1);
  ExpectNotOpenedAndUntouched(loader, schema, dossier, before);
}

// The business libraries give the conversion the rules of their tables as
// they load; while one is missing, no reorganisation starts and the dossier
// stays as it was.
TEST(TralonLoader, NoReorganisationWithoutTheRulesOfTheBusinessTables) {
  TralonReOrgRules& rules = TralonReOrgSteps::Rules();
  ASSERT_TRUE(rules.IsComplete());
  const TralonReOrgRules given = rules;
  const std::function<void()> withouts[] = {
      [&] { rules.protectContactWebPassword = nullptr; },
      [&] { rules.protectRepresentantWebPassword = nullptr; },
      [&] { rules.createMainDepot = nullptr; },
  };
  for (const auto& without : withouts) {
    reorg::OldDossier dossier(12);
    ASSERT_TRUE(dossier.IsOk());
    const std::string before = reorg::FileBytes(dossier.Dictionary());
    ProgramDictionary program;
    TralonLoader loader(dossier.Dictionary().c_str(), program.Save().c_str(), "", "");
    without();
    ESchema schema;
    EXPECT_EQ(loader.OpenSchema(&schema, 0), -1);
    rules = given;
    ExpectNotOpenedAndUntouched(loader, schema, dossier, before);
  }
}

// The article record before it held the brand, the delivery charge and the
// web-shop referencing texts: the program's dictionary without them, at
// the data version before.
void PreviousArticleLayout(DDicoHandler& dico) {
  namespace A = dict::Article;
  auto* article = static_cast<DRubricTable*>(dico.GetItem(A::kTableId));
  for (const DFieldLayout* field :
       {&A::Marque, &A::bCollectionMarque, &A::FraisLivraisonTTC, &A::TexteWeb1, &A::TexteWeb2, &A::TexteWeb3})
    article->DeleteChild(dico.GetItem(field->id));
  article->SetRecordSize(A::TexteWeb1.offset);
  dico.SetUserVersion(dico.GetUserVersion() - 1);
}

TEST(TralonLoader, ArticlesOfThePreviousLayoutKeepTheirDataAndHaveNoReferencingYet) {
  namespace A = dict::Article;
  DDicoHandler program, previous;
  ASSERT_TRUE(program.Load(TRALON_DIC));
  ASSERT_TRUE(previous.Load(TRALON_DIC));
  PreviousArticleLayout(previous);
  ASSERT_EQ(static_cast<DRubricTable*>(previous.GetItem(A::kTableId))->GetRecordSize(), 3630);
  reorg::Folder folder, previousProgram;
  const std::string dossier = folder.Path() + "/tralon.dic";
  ASSERT_TRUE(previous.Save(0, dossier.c_str(), 0));
  {
    ESchema schema;
    ASSERT_TRUE(schema.Open(&previous, folder.Path().c_str(), true));
    EDataTable articles(A::kTableId, &schema);
    for (int n = 1; n <= 2; ++n) {
      articles.InitBuffer();
      auto* r = static_cast<uint8_t*>(articles.GetBuffer());
      RecordPutText(r, A::CodeArt.offset, A::CodeArt.width, ("ART" + std::to_string(n)).c_str());
      RecordPutText(r, A::Designation.offset, A::Designation.width, "Perceuse");
      RecordPut(r, A::PxAchat.offset, 12.5 * n);
      RecordPut<float>(r, A::Volume.offset, 0.25f);                                  // just before the new fields
      RecordPutText(r, A::CodeEcoMobilier.offset, A::CodeEcoMobilier.width, "ECO");  // just after them
      RecordPut<int16_t>(r, A::IdEcoMobilier.offset, static_cast<int16_t>(n));       // the record's last bytes
      ASSERT_GE(articles.Insert(), 0);
    }
  }

  {
    TralonLoader loader(dossier.c_str(), TRALON_DIC, "", "");
    ESchema schema;
    ASSERT_EQ(loader.OpenSchema(&schema, 0), dlOk);
    EXPECT_TRUE(loader.TakeReorganised());
    EXPECT_EQ(loader.GetUserVersion(), program.GetUserVersion());
    EDataTable articles(A::kTableId, &schema);
    EXPECT_EQ(articles.GetNbDatas(false), 2);
    int n = 0;
    for (long pos = articles.GetFirst(0); pos >= 0; pos = articles.GetNext()) {
      ++n;
      SCOPED_TRACE(n);
      const auto* r = static_cast<const uint8_t*>(articles.GetBuffer());
      EXPECT_EQ(reorg::GetString(r, A::CodeArt.offset, A::CodeArt.width), "ART" + std::to_string(n));
      EXPECT_EQ(reorg::GetString(r, A::Designation.offset, A::Designation.width), "Perceuse");
      EXPECT_EQ(RecordGet<double>(r, A::PxAchat.offset), 12.5 * n);
      EXPECT_EQ(RecordGet<float>(r, A::Volume.offset), 0.25f);
      EXPECT_EQ(reorg::GetString(r, A::CodeEcoMobilier.offset, A::CodeEcoMobilier.width), "ECO");
      EXPECT_EQ(RecordGet<int16_t>(r, A::IdEcoMobilier.offset), n);
      for (const DFieldLayout* field :
           {&A::Marque, &A::bCollectionMarque, &A::FraisLivraisonTTC, &A::TexteWeb1, &A::TexteWeb2, &A::TexteWeb3}) {
        SCOPED_TRACE(field->id);
        const std::string bytes(reinterpret_cast<const char*>(r) + field->offset, static_cast<size_t>(field->width));
        EXPECT_EQ(bytes, std::string(bytes.size(), '\0'));
      }
    }
    EXPECT_EQ(n, 2);
  }

  // The program of the previous version no longer takes the dossier, which
  // keeps the fields it would lose.
  const std::string older = previousProgram.Path() + "/tralon.dic";
  ASSERT_TRUE(previous.Save(0, older.c_str(), 0));
  TralonLoader again(dossier.c_str(), older.c_str(), "", "");
  ESchema refused;
  EXPECT_EQ(again.OpenSchema(&refused, 0), dlDossierNewer);
  EXPECT_FALSE(refused.IsOpen());
  DDicoHandler stored;
  ASSERT_TRUE(stored.Load(dossier.c_str()));
  EXPECT_EQ(static_cast<DRubricTable*>(stored.GetItem(A::kTableId))->GetRecordSize(), A::kSize);
}

// The activity codes before their labels had room for the whole
// nomenclature: labels of at most 100 characters, at the data version
// before.
void PreviousNafLayout(DDicoHandler& dico) {
  namespace N = dict::NAF;
  constexpr int kWidth = 101;
  auto* naf = static_cast<DRubricTable*>(dico.GetItem(N::kTableId));
  auto* label = static_cast<DVariable*>(dico.GetItem(N::LibelleNAF.id));
  label->SetSize(kWidth);
  label->SetDefault(Chaine(std::string(kWidth, '\0').data(), kWidth));
  DKey* byLabel = naf->GetKey(N::Key1.number);
  auto key = std::make_unique<DKey>(byLabel->GetAccelerator(), byLabel->GetName());
  key->SetNumber(byLabel->GetNumber());
  key->SetKeyFlags(byLabel->GetKeyFlags());
  DKeySegment segment = byLabel->GetSegment(0);
  segment.length = kWidth;
  key->AddSegment(segment);
  naf->DeleteChild(byLabel);
  naf->AddChild(std::move(key));
  naf->SetRecordSize(N::LibelleNAF.offset + kWidth);
  dico.SetUserVersion(dico.GetUserVersion() - 1);
}

// An older dossier's activity codes, one label cut to its field, move into
// the wider layout as they were stored, found again by code and by label.
TEST(TralonLoader, ActivityCodesOfThePreviousLayoutKeepTheirLabelsAsStored) {
  namespace N = dict::NAF;
  DDicoHandler program, previous;
  ASSERT_TRUE(program.Load(TRALON_DIC));
  ASSERT_TRUE(previous.Load(TRALON_DIC));
  PreviousNafLayout(previous);
  const std::vector<std::pair<std::string, std::string>> codes{
      {"0811Z",
       "Extraction de pierres ornementales et de construction, de calcaire industriel, de gypse, de craie\x85"},
      {"4711D", "Supermarch\xe9s"},
  };
  reorg::Folder folder;
  const std::string dossier = folder.Path() + "/tralon.dic";
  ASSERT_TRUE(previous.Save(0, dossier.c_str(), 0));
  {
    ESchema schema;
    ASSERT_TRUE(schema.Open(&previous, folder.Path().c_str(), true));
    EDataTable naf(N::kTableId, &schema);
    ASSERT_EQ(naf.GetSizeBuffer(), 107);
    for (const auto& [code, label] : codes) {
      naf.InitBuffer();
      auto* r = static_cast<uint8_t*>(naf.GetBuffer());
      RecordPutText(r, N::CodeNAF.offset, N::CodeNAF.width, code.c_str());
      RecordPutText(r, N::LibelleNAF.offset, 101, label.c_str());
      ASSERT_GE(naf.Insert(), 0);
    }
  }

  TralonLoader loader(dossier.c_str(), TRALON_DIC, "", "");
  ESchema schema;
  ASSERT_EQ(loader.OpenSchema(&schema, 0), dlOk);
  EXPECT_TRUE(loader.TakeReorganised());
  EXPECT_EQ(loader.GetUserVersion(), program.GetUserVersion());
  EDataTable naf(N::kTableId, &schema);
  EXPECT_EQ(naf.GetSizeBuffer(), N::kSize);
  EXPECT_EQ(naf.GetNbDatas(false), 2);
  for (const auto& [code, label] : codes) {
    SCOPED_TRACE(code);
    uint8_t key[N::Key1.length] = {};
    std::memcpy(key, label.data(), label.size());
    ASSERT_GE(naf.GetEqual(N::Key1.number, key, sizeof key), 0);
    const auto* r = static_cast<const uint8_t*>(naf.GetBuffer());
    EXPECT_EQ(reorg::GetString(r, N::CodeNAF.offset, N::CodeNAF.width), code);
    EXPECT_EQ(reorg::GetString(r, N::LibelleNAF.offset, N::LibelleNAF.width), label);
    const std::string rest(reinterpret_cast<const char*>(r) + N::LibelleNAF.offset + label.size(),
                           N::LibelleNAF.width - label.size());
    EXPECT_EQ(rest, std::string(rest.size(), '\0'));
  }
}

}  // namespace
