// The table factory of the application and the link to the accounting
// dossier of the company.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/NativePath.h"
#include "base/Path.h"
#include "data/GDataTable.h"
#include "data/GTableClasses.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/mosgarn/EFolder.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/ESqliteDatabase.h"
#include "management/app/CTralonApp.h"
#include "management/app/CUnite.h"

namespace {

// Marks of the factory's tables.
enum : uint8_t {
  kAccounting = 1,  // its class only while the accounting dossier is linked
  kReadBlobs = 2,   // its blob fields are read with each record
};

struct FactoryEntry {
  uint32_t id;
  uint8_t marks;
};

// Every table with rules of its own, sorted by dictionary id. Each class
// registers itself for its id where it is defined (TRALON_TABLE_CLASS); an
// id whose class has not registered yields a plain GDataTable.
const FactoryEntry kFactory[] = {
    {827, 0},    {1097, 0},   {1116, 0},   {1161, 0},   {1190, 0},   {1324, 0},   {1338, 0},
    {1349, 0},   {1362, 0},   {1379, 0},   {1412, 0},   {1427, 0},   {1522, 0},   {1540, 0},
    {1765, 0},   {1818, 0},   {1878, 0},   {1890, 0},   {1902, 0},   {1938, 0},   {1991, 0},
    {2005, 0},   {2104, 0},   {2118, 0},   {2132, 0},   {2145, 0},   {2419, 0},   {2738, 0},
    {4017, 0},   {4761, 0},   {7392, 0},   {7441, 0},   {7933, kReadBlobs}, {7966, kReadBlobs},
    {7980, 0},   {8551, 0},   {8859, 0},   {8874, 0},   {9006, 0},   {9034, 0},   {9865, 0},
    {10013, kAccounting}, {10033, kAccounting}, {10059, 0}, {10246, kAccounting}, {10596, 0},
    {10628, 0},  {11246, 0},  {11252, 0},  {11258, 0},  {12854, kAccounting}, {13050, 0},
    {13184, kAccounting}, {13357, 0}, {13763, 0}, {13908, 0}, {14086, 0}, {14497, 0}, {14565, 0},
    {14631, 0},  {14712, 0},  {14949, 0},  {14979, 0},  {15023, 0},  {15037, 0},  {15217, 0},
    {15321, 0},  {15431, 0},  {15824, 0},  {15832, 0},  {16020, 0},  {16045, 0},  {16094, 0},
    {16128, 0},  {16290, kAccounting}, {16473, 0}, {16559, 0}, {16573, 0}, {16600, 0}, {16654, 0},
    {16666, 0},  {16854, 0},  {16925, 0},  {16967, 0},  {17982, 0},  {19410, 0},  {19435, 0},
    {19744, 0},  {20002, 0},  {20009, 0},  {20016, 0},  {20023, 0},  {20046, 0},  {21599, 0},
    {21606, 0},  {21641, 0},  {22613, 0},  {22765, 0},  {22766, 0},  {23213, 0},  {23737, 0},
    {24224, 0},  {24396, 0},  {24410, 0},  {24520, 0},  {25933, 0},  {26712, 0},  {27017, 0},
    {27023, 0},  {27029, 0},  {27035, 0},  {27214, 0},  {27505, 0},  {27635, 0},  {27651, 0},
    {27941, 0},  {28045, 0},  {29011, 0},
};

// The accounting dossier's tables, in the order they are checked.
constexpr uint32_t kAccountingTables[] = {12854, 13184, 13763, 16290, 13357, 13050, 10013, 10033, 10246};

// The accounting software's dossiers, newest first.
const char* const kAccountingSoftware[] = {"Veduva", "RizoreZ"};
// "The accounting dossier %1 does not match: table %2."
constexpr unsigned kAccountingMismatch = 61240;

}  // namespace

TRALON_TABLE_CLASS_ID(CUnite, CUnite::kDicoId);

std::unique_ptr<GDataTable> CTralonApp::AllocEData(uint32_t id) {
  if (id == 0) return nullptr;
  const FactoryEntry* entry = std::lower_bound(std::begin(kFactory), std::end(kFactory), id,
                                               [](const FactoryEntry& e, uint32_t value) { return e.id < value; });
  std::unique_ptr<GDataTable> table;
  if (entry != std::end(kFactory) && entry->id == id && (!(entry->marks & kAccounting) || m_accountingLink != 0)) {
    if (GTableClasses::Maker make = GTableClasses::Find(id)) table = make();
  }
  if (!table) table = std::make_unique<GDataTable>(static_cast<int>(id));
  if (entry != std::end(kFactory) && entry->id == id && (entry->marks & kReadBlobs)) table->ReadBlobs(true);
  return table;
}

void CTralonApp::LinkAccountingDossier() {
  // The company record names its accounting dossier by identity; the list
  // of the accounting software's dossiers that would give its folder
  // (LinkAccountingFolder) does not exist on this machine, so the link
  // stays off.
  m_accountingLink = 0;
}

bool CTralonApp::LinkAccountingFolder(const EFolder& folder) {
  m_accountingLink = 0;
  ESchema* schema = ESchema::GetCurrent();
  if (!schema || !schema->IsOpen()) return false;
  Chaine data;
  bool found = false;
  for (const char* software : kAccountingSoftware) {
    const int last = folder.GetLastExercice(software);
    if (last >= 0 && folder.GetExerciceDirPath(software, last, data)) {
      found = true;
      break;
    }
  }
  if (!found) return false;
  schema->InsertPath(data, true);
  for (uint32_t id : kAccountingTables) {
    if (CheckAccountingTable(id)) continue;
    Chaine text;
    text.LoadString(kAccountingMismatch);
    Chaine table = std::to_string(id).c_str();
    if (DRubricTable* rubric = schema->GetRubric(static_cast<int>(id))) table = rubric->GetName();
    text.Replace("%1", folder.GetPath());
    text.Replace("%2", table);
    EAppServices::ShowTaskMessage(nullptr, text, kTaskButtonOk, Chaine(), kTaskIconWarning, 0);
    return false;
  }
  m_accountingLink = 1;
  return true;
}

bool CTralonApp::CheckAccountingTable(uint32_t id) {
  ESchema* schema = ESchema::GetCurrent();
  DRubricTable* rubric = schema ? schema->GetRubric(static_cast<int>(id)) : nullptr;
  if (!rubric) return true;  // nothing to check
  for (const Chaine& folder : schema->GetDataPaths()) {
    const Chaine path = CombinePath(folder, ESchema::kDatabaseFile);
    if (!path.FileExists()) continue;
    std::unique_ptr<ESqliteDatabase> database = ESqliteDatabase::Open(path);
    if (!database || !database->TableExists(rubric->GetFileName())) continue;
    std::unique_ptr<EDbTable> table = database->OpenTable(rubric->GetFileName(), {}, false);
    const int length = table ? table->GetRecordLength() : -1;
    return length == 0 || length == rubric->GetRecordSize();
  }
  return false;
}

std::unique_ptr<GDataTable> CTralonApp::OpenAccountingTable(uint32_t id) {
  ESchema* schema = ESchema::GetCurrent();
  DRubricTable* rubric = schema ? schema->GetRubric(static_cast<int>(id)) : nullptr;
  if (!rubric || m_accountingLink == 0) return nullptr;
  for (const Chaine& folder : schema->GetDataPaths()) {
    const Chaine path = CombinePath(folder, ESchema::kDatabaseFile);
    if (!path.FileExists()) continue;
    auto table = std::make_unique<GDataTable>(rubric, path, 0, false);
    if (table->IsError() == 0) return table;
  }
  return nullptr;
}
