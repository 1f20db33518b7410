// The table factory of the application and the link to the accounting
// dossier of the company.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/NativePath.h"
#include "base/Path.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/mosgarn/EFolder.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/ESqliteDatabase.h"
#include "management/app/CTralonApp.h"
#include "management/app/CUnite.h"
#include "business/company/CConnexions.h"
#include "business/company/CHistUser.h"
#include "business/company/CIDCaisse.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CBanque.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFactPeriode.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CFourn.h"
#include "business/parties/CStatut.h"

namespace {

// Marks of the factory's tables.
enum : uint8_t {
  kAccounting = 1,  // its class only while the accounting dossier is linked
  kReadBlobs = 2,   // its blob fields are read with each record
};

struct FactoryEntry {
  uint32_t id;
  uint8_t marks;
  std::unique_ptr<GDataTable> (*make)();  // null: no class of its own yet
};

template <class T>
std::unique_ptr<GDataTable> Make() {
  return std::make_unique<T>();
}

// Every table with rules of its own, sorted by dictionary id. The tables
// whose classes come with their subsystems are listed with their marks and
// yield a plain GDataTable until then.
const FactoryEntry kFactory[] = {
    {827, 0, nullptr},    {1097, 0, nullptr},   {1116, 0, nullptr},   {1161, 0, Make<CBanque>},
    {1190, 0, Make<CClient>},   {1324, 0, nullptr},   {1338, 0, nullptr},   {1349, 0, nullptr},
    {1362, 0, nullptr},   {1379, 0, nullptr},   {1412, 0, nullptr},   {1427, 0, Make<CFourn>},
    {1522, 0, nullptr},   {1540, 0, nullptr},   {1765, 0, nullptr},   {1818, 0, nullptr},
    {1878, 0, nullptr},   {1890, 0, nullptr},   {1902, 0, nullptr},   {1938, 0, nullptr},
    {1991, 0, nullptr},   {2005, 0, nullptr},   {2104, 0, nullptr},   {2118, 0, nullptr},
    {2132, 0, Make<CUnite>}, {2145, 0, nullptr}, {2419, 0, nullptr},  {2738, 0, nullptr},
    {4017, 0, nullptr},   {4761, 0, Make<CFamCli>},   {7392, 0, nullptr},   {7441, 0, nullptr},
    {7933, kReadBlobs, nullptr}, {7966, kReadBlobs, nullptr}, {7980, 0, nullptr}, {8551, 0, Make<CFPeriode>},
    {8859, 0, nullptr},   {8874, 0, nullptr},   {9006, 0, nullptr},   {9034, 0, nullptr},
    {9865, 0, nullptr},   {10013, kAccounting, nullptr}, {10033, kAccounting, nullptr}, {10059, 0, nullptr},
    {10246, kAccounting, nullptr}, {10596, 0, nullptr}, {10628, 0, nullptr}, {11246, 0, nullptr},
    {11252, 0, nullptr},  {11258, 0, nullptr},  {12854, kAccounting, nullptr}, {13050, 0, nullptr},
    {13184, kAccounting, nullptr}, {13357, 0, nullptr}, {13763, 0, nullptr}, {13908, 0, nullptr},
    {14086, 0, nullptr},  {14497, 0, nullptr},  {14565, 0, Make<CConnexions>},  {14631, 0, Make<CHistUser>},
    {14712, 0, nullptr},  {14949, 0, nullptr},  {14979, 0, Make<CContacts>},  {15023, 0, nullptr},
    {15037, 0, nullptr},  {15217, 0, nullptr},  {15321, 0, nullptr},  {15431, 0, nullptr},
    {15824, 0, Make<CStatut>},  {15832, 0, nullptr},  {16020, 0, nullptr},  {16045, 0, nullptr},
    {16094, 0, nullptr},  {16128, 0, nullptr},  {16290, kAccounting, nullptr}, {16473, 0, nullptr},
    {16559, 0, nullptr},  {16573, 0, nullptr},  {16600, 0, Make<CFactPeriode>},  {16654, 0, nullptr},
    {16666, 0, nullptr},  {16854, 0, nullptr},  {16925, 0, Make<CIDCaisse>},  {16967, 0, Make<CBonAchats>},
    {17982, 0, Make<CAvoirs>},  {19410, 0, nullptr},  {19435, 0, nullptr},  {19744, 0, nullptr},
    {20002, 0, nullptr},  {20009, 0, nullptr},  {20016, 0, nullptr},  {20023, 0, nullptr},
    {20046, 0, nullptr},  {21599, 0, nullptr},  {21606, 0, nullptr},  {21641, 0, nullptr},
    {22613, 0, nullptr},  {22765, 0, Make<CAdresses>},  {22766, 0, nullptr},  {23213, 0, nullptr},
    {23737, 0, nullptr},  {24224, 0, nullptr},  {24396, 0, nullptr},  {24410, 0, nullptr},
    {24520, 0, nullptr},  {25933, 0, nullptr},  {26712, 0, nullptr},  {27017, 0, nullptr},
    {27023, 0, nullptr},  {27029, 0, nullptr},  {27035, 0, nullptr},  {27214, 0, nullptr},
    {27505, 0, nullptr},  {27635, 0, nullptr},  {27651, 0, nullptr},  {27941, 0, nullptr},
    {28045, 0, nullptr},  {29011, 0, nullptr},
};

// The accounting dossier's tables, in the order they are checked.
constexpr uint32_t kAccountingTables[] = {12854, 13184, 13763, 16290, 13357, 13050, 10013, 10033, 10246};

// The accounting software's dossiers, newest first.
const char* const kAccountingSoftware[] = {"Veduva", "RizoreZ"};
// "The accounting dossier %1 does not match: table %2."
constexpr unsigned kAccountingMismatch = 61240;

}  // namespace

std::unique_ptr<GDataTable> CTralonApp::AllocEData(uint32_t id) {
  if (id == 0) return nullptr;
  const FactoryEntry* entry = std::lower_bound(std::begin(kFactory), std::end(kFactory), id,
                                               [](const FactoryEntry& e, uint32_t value) { return e.id < value; });
  std::unique_ptr<GDataTable> table;
  if (entry != std::end(kFactory) && entry->id == id && entry->make &&
      (!(entry->marks & kAccounting) || m_accountingLink != 0))
    table = entry->make();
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
