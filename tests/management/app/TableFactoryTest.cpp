// The table factory and the link to an accounting dossier.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/mosgarn/EFolder.h"
#include "business/company/CUnite.h"
#include "tests/management/app/DossierFixture.h"

using dossier_fixture::Dossier;

namespace {

// The factory's table: every id with the class that carries its rules.
struct FactoryRow {
  uint32_t id;
  const char* name;
};
const FactoryRow kFactoryRows[] = {
    {2132, "CUnite"},          {1349, "CDepart"},       {1540, "CSociete"},       {1890, "CMemos"},
    {1991, "CPays"},           {2145, "CVilles"},       {4017, "CInfos"},         {7392, "CDevises"},
    {7933, "CTextes"},         {8859, "CEDEB"},         {8874, "CLDEB"},          {9034, "CNatTrans"},
    {10033, "CPostes"},        {12854, "CCompte"},      {13184, "CCodejal"},      {16290, "CEcriture"},
    {13357, "CDossier"},       {13908, "CDeptCom"},     {14086, "CNAF"},          {14565, "CConnexions"},
    {14631, "CHistUser"},      {14712, "CHistDev"},     {14949, "CJlEnvoiOxatis"}, {15431, "CCNC8"},
    {16473, "CRaccourcis"},    {16925, "CIDCaisse"},    {21606, "CArbreRepartition"}, {24224, "CEventLog"},
    {29011, "CHistoTransfertsCompta"}, {827, "CArtDepot"}, {1097, "CArtFourn"},   {1116, "CArticle"},
    {1324, "CComposant"},      {1362, "CDepot"},        {1379, "CFamille"},       {1878, "CLocalisation"},
    {2104, "CRemise"},         {7966, "CImages"},       {10013, "CGrilles"},      {10059, "CFamilleFourn"},
    {10246, "CLigGrilles"},    {14497, "CDescArt"},     {15023, "CPromo"},        {15037, "CPromItem"},
    {16654, "CGrilleTarifs"},  {16666, "CGTArtFam"},    {19410, "CNaturesOffres"}, {19744, "CArtMaster"},
    {20002, "CGamme1"},        {20009, "CGamme2"},      {20016, "CGamme3"},       {20023, "CCollection"},
    {21599, "CCombiGammes"},   {22613, "CDEEE"},        {26712, "CArtReappro"},   {27941, "CEcoMobilier"},
    {28045, "CBaremeEcoMobilier"}, {1161, "CBanque"},   {1190, "CClient"},        {1412, "CFormule"},
    {1427, "CFourn"},          {2118, "CRepresentant"}, {4761, "CFamCli"},        {14979, "CContacts"},
    {15321, "CCalendarEvents"}, {15824, "CStatut"},     {15832, "CStrat"},        {16020, "CAffaire"},
    {16045, "CHistAction"},    {16094, "CEtatAffaire"}, {16128, "CObjet"},        {16573, "CFidelite"},
    {16967, "CBonAchats"},     {17982, "CAvoirs"},      {19435, "CHistReportCFClient"}, {22765, "CAdresses"},
    {22766, "CAdressesTemp"},  {23737, "CCalendarReccurencePatterns"}, {24396, "CCalendarIndexes"},
    {27017, "CAbtDesc"},       {27023, "CAbtDescLigne"}, {27029, "CAbtUsage"},    {27035, "CAbtUsageLigne"},
    {27214, "CAbtHisto"},      {27635, "CCouponSupp"},  {27651, "CCouponArtFam"}, {1338, "CCondLiv"},
    {1522, "CFraisPort"},      {1765, "CGEcheance"},    {1818, "CLigne"},         {1902, "CModeRegl"},
    {1938, "CPaiement"},       {2005, "CPiece"},        {7980, "CPieceTxt"},      {8551, "CFPeriode"},
    {9006, "CModeTransport"},  {10596, "CEchLink"},     {10628, "CLigneComp"},    {13763, "CEcheance"},
    {15217, "CLigDesc"},       {16559, "CTypeMvtCaisse"}, {16600, "CFactPeriode"}, {16854, "CMvtCaisse"},
    {23213, "CGenererPaie"},   {24410, "CLiensPieces"}, {24520, "CDetailsEtatDevis"}, {27505, "CReservArt"},
    {2419, "CStatArt"},        {2738, "CStatCli"},      {7441, "CStatFrn"},       {9865, "CTableauBord"},
    {11246, "CStatFamArt"},    {11252, "CStatFamCli"},  {11258, "CStatFamFrn"},   {13050, "CCumul"},
    {20046, "CStatCollection"}, {21641, "CStatArtMaster"}, {25933, "CStatArt2"},
};
// The accounting dossier's tables, whose classes serve only while it is
// linked.
bool IsAccounting(uint32_t id) {
  return id == 10013 || id == 10033 || id == 10246 || id == 12854 || id == 13184 || id == 16290;
}
// Classes of the sources that the factory cannot give for their id: record
// sets that are not GDataTable objects, and the temporary copy of the
// addresses (a CAdresses in a file of its own, not the table 22766).
bool IsNotAFactoryClass(const std::string& name) {
  return name == "CInfos" || name == "CPieceTxt" || name == "CModeTransport" || name == "CAdressesTemp";
}

// The names of the classes defined in the sources' headers.
std::set<std::string> DefinedClasses() {
  std::set<std::string> names;
  const std::regex definition(R"(^class (C[A-Za-z0-9]+)( final)? *:)");
  for (const char* folder : {"business", "management", "data"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(TRALON_SOURCE) + "/" + folder)) {
      if (entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      std::string line;
      std::smatch match;
      while (std::getline(in, line))
        if (std::regex_search(line, match, definition)) names.insert(match[1]);
    }
  }
  return names;
}

std::string ClassName(const GDataTable& table) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(table).name(), nullptr, nullptr, &status);
  std::string result = status == 0 && name ? name : typeid(table).name();
  std::free(name);
  return result;
}

class Factory : public Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
  }
};

// An accounting dossier "Compta" whose fiscal year `year` of `software`
// holds every table; `changed` gets records one byte longer than the
// dictionary's.
std::string MakeAccountingDossier(const std::string& root, const char* software, uint32_t changed = 0) {
  const std::string folder = root + "/Compta";
  const std::string data = folder + "/" + software + ".3";
  std::filesystem::create_directories(data);
  DDicoHandler dico;
  if (!dico.Load(TRALON_DIC)) return std::string();
  if (changed) {
    auto* rubric = static_cast<DRubricTable*>(dico.GetItem(changed));
    rubric->SetRecordSize(rubric->GetRecordSize() + 1);
  }
  ESchema schema;
  if (!schema.Open(&dico, data.c_str(), true)) return std::string();
  if (changed) {
    GDataTable table(dico.GetDico()->FindRubric(static_cast<DRubricTable*>(dico.GetItem(changed))->GetName()),
                     (data + "/tralon.db").c_str(), 0, false);
    table.InitBuffer();
    if (table.Insert() < 0) return std::string();
  }
  return folder + "/Compta.fenk";
}

}  // namespace

TEST_F(Factory, EveryListedIdGivesATableOfThatId) {
  ASSERT_EQ(std::size(kFactoryRows), 118u);
  int checked = 0;
  for (const FactoryRow& row : kFactoryRows) {
    const uint32_t id = row.id;
    std::unique_ptr<GDataTable> table = m_app->AllocEData(id);
    ASSERT_NE(table, nullptr) << id;
    if (!ESchema::GetCurrent()->GetRubric(static_cast<int>(id))) {
      // Not in the dictionary yet: the caller sees
      // the table in error.
      EXPECT_NE(table->IsError(), 0) << id;
      continue;
    }
    EXPECT_EQ(table->IsError(), 0) << id;
    ASSERT_NE(table->GetRubric(), nullptr) << id;
    EXPECT_EQ(table->GetRubric()->GetAccelerator(), id);
    // The texts, the images and the memos read their blobs with each record.
    if (id == 7933 || id == 7966 || id == 1890) {
      EXPECT_TRUE(table->MustReadBlobs()) << id;
    }
    ++checked;
  }
  EXPECT_EQ(checked, 116);  // 13763 and 23213 are not in the dictionary yet
}

TEST_F(Factory, EveryIdWhoseClassExistsGivesThatClass) {
  const std::set<std::string> defined = DefinedClasses();
  ASSERT_TRUE(defined.count("CPays"));
  int classes = 0;
  for (const FactoryRow& row : kFactoryRows) {
    std::unique_ptr<GDataTable> table = m_app->AllocEData(row.id);
    ASSERT_NE(table, nullptr) << row.id;
    const bool own = defined.count(row.name) && !IsNotAFactoryClass(row.name) && !IsAccounting(row.id);
    EXPECT_EQ(ClassName(*table), own ? std::string(row.name) : std::string("GDataTable")) << row.id;
    if (!own) {
      EXPECT_FALSE(table->MustReadBlobs() && row.id != 7933 && row.id != 7966) << row.id;
    }
    classes += own;
  }
  EXPECT_GE(classes, 80);
  EXPECT_NE(dynamic_cast<CUnite*>(m_app->AllocEData(2132).get()), nullptr);
}

TEST_F(Factory, IdZeroGivesNothingAndOtherIdsAPlainTable) {
  EXPECT_EQ(m_app->AllocEData(0), nullptr);
  std::unique_ptr<GDataTable> table = m_app->AllocEData(17678);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(typeid(*table), typeid(GDataTable));
  EXPECT_EQ(table->GetRubric()->GetAccelerator(), 17678u);
  // An id the dictionary lacks gives a table in error, for its caller.
  EXPECT_NE(m_app->AllocEData(99999)->IsError(), 0);
}

TEST_F(Factory, AnAccountingDossierIsLinkedThroughItsLastFiscalYear) {
  EXPECT_EQ(m_app->GetAccountingLink(), 0);
  const std::string path = MakeAccountingDossier(m_root, "RizoreZ");
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(m_app->LinkAccountingFolder(EFolder(path.c_str())));
  EXPECT_EQ(m_app->GetAccountingLink(), 1);
  EXPECT_TRUE(m_messages.Messages().empty());
  const std::vector<Chaine>& paths = ESchema::GetCurrent()->GetDataPaths();
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0], Chaine((m_root + "/Compta/RizoreZ.3").c_str()));
  // Relinking a dossier that names none takes the link off.
  m_app->LinkAccountingDossier();
  EXPECT_EQ(m_app->GetAccountingLink(), 0);
}

TEST_F(Factory, AnAccountingTableOfAnotherRecordLengthLeavesTheLinkOff) {
  const std::string path = MakeAccountingDossier(m_root, "Veduva", 10246);
  ASSERT_FALSE(path.empty());
  EXPECT_FALSE(m_app->CheckAccountingTable(10246));  // before its folder is known
  EXPECT_FALSE(m_app->LinkAccountingFolder(EFolder(path.c_str())));
  EXPECT_EQ(m_app->GetAccountingLink(), 0);
  EXPECT_TRUE(m_app->CheckAccountingTable(12854));
  EXPECT_FALSE(m_app->CheckAccountingTable(10246));
  EXPECT_TRUE(m_app->CheckAccountingTable(12856));  // a field, no table: nothing to check
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_NE(std::string(m_messages.Messages()[0].content.GetString()).find("LigGrilles"), std::string::npos);
}

TEST_F(Factory, AFolderWithoutFiscalYearIsNotLinked) {
  std::filesystem::create_directories(m_root + "/Vide");
  EXPECT_FALSE(m_app->LinkAccountingFolder(EFolder((m_root + "/Vide/Vide.fenk").c_str())));
  EXPECT_TRUE(ESchema::GetCurrent()->GetDataPaths().empty());
  EXPECT_TRUE(m_messages.Messages().empty());
}

// A table whose dossier is out of reach (its server gone, the dossier
// closed) has no record: a new record of any class, with or without the
// company's record, writes nothing anywhere.
TEST_F(Factory, ANewRecordOfATableThatDidNotOpenWritesNothing) {
  ESchema* schema = ESchema::GetCurrent();
  ASSERT_NE(schema, nullptr);
  EDataTable* societe = EAppServices::Get()->GetSociete();
  ASSERT_NE(EAppServices::CurrentSocieteRecord(), nullptr);
  ESchema::SetCurrent(nullptr);
  for (EDataTable* company : {societe, static_cast<EDataTable*>(nullptr)}) {
    EAppServices::Get()->SetSociete(company);
    for (const FactoryRow& row : kFactoryRows) {
      std::unique_ptr<GDataTable> table = m_app->AllocEData(row.id);
      ASSERT_NE(table, nullptr) << row.name;
      ASSERT_EQ(table->GetBuffer(), nullptr) << row.name;
      table->InitBuffer();
      EXPECT_EQ(table->GetBuffer(), nullptr) << row.name;
    }
  }
  EAppServices::Get()->SetSociete(societe);
  ESchema::SetCurrent(schema);
}
