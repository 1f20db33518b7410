#include "framework/ketrine/DDicoHandler.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/EArchive.h"
#include "base/NativePath.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"

// The compiled dictionary: the magic, the user version, then each table
// with its children in order (variables, keys and links, each after a tag
// byte giving its kind). Little-endian; texts in the archive's string form.
// From format 2 on, each item says whether it was created at run time, so
// that a dossier's own items are told from the program's when dictionaries
// are merged.
namespace {

const char kMagic[8] = {'T', 'R', 'A', 'L', 'D', 'I', 'C', '\x02'};
constexpr size_t kFormatByte = sizeof(kMagic) - 1;

void PutItemTexts(EArchive& ar, const DDicoBase& item) {
  ar << item.GetHeader() << item.GetNativeHeader() << item.GetNativeDescription() << item.GetCountry()
     << item.GetFlags() << static_cast<uint8_t>(item.GetInternalFlag(DDicoBase::internalCreated));
}

void GetItemTexts(EArchive& ar, DDicoBase& item, int format) {
  Chaine header, nativeHeader, description, country;
  uint32_t flags;
  ar >> header >> nativeHeader >> description >> country >> flags;
  if (format >= 2) {
    uint8_t created;
    ar >> created;
    item.SetInternalFlag(DDicoBase::internalCreated, created != 0);
  }
  item.SetHeader(header);
  item.SetNativeHeader(nativeHeader);
  item.SetNativeDescription(description);
  item.SetCountry(country);
  item.SetFlags(flags);
}

void PutTable(EArchive& ar, const DRubricTable& table) {
  ar << table.GetAccelerator() << table.GetName() << table.GetFileName()
     << static_cast<uint32_t>(table.GetRecordSize());
  PutItemTexts(ar, table);
  ar << static_cast<uint32_t>(table.GetChildCount());
  for (int i = 0; i < table.GetChildCount(); ++i) {
    const DDicoBase* item = table.GetChild(i);
    ar << static_cast<uint8_t>(item->GetKind()) << item->GetAccelerator() << item->GetName();
    PutItemTexts(ar, *item);
    if (item->GetKind() == DDicoBase::kindKey) {
      auto* key = static_cast<const DKey*>(item);
      ar << static_cast<uint16_t>(key->GetNumber()) << static_cast<uint32_t>(key->GetKeyFlags())
         << static_cast<uint16_t>(key->GetNbSegments());
      for (int s = 0; s < key->GetNbSegments(); ++s) {
        const DKeySegment& seg = key->GetSegment(s);
        ar << (seg.variable ? seg.variable->GetAccelerator() : 0u) << static_cast<int32_t>(seg.offset)
           << static_cast<int32_t>(seg.length) << static_cast<uint16_t>(seg.type)
           << static_cast<uint8_t>(seg.descending) << static_cast<uint8_t>(seg.noCase);
      }
    } else if (item->GetKind() == DDicoBase::kindLink) {
      auto* link = static_cast<const DLink*>(item);
      ar << (link->GetVariable() ? link->GetVariable()->GetAccelerator() : 0u) << link->GetLinkedTableId()
         << static_cast<uint16_t>(link->GetLinkedKeyNumber());
    } else {
      auto* v = static_cast<const DVariable*>(item);
      ar << static_cast<uint16_t>(v->GetType()) << static_cast<int32_t>(v->GetOffset())
         << static_cast<int32_t>(v->GetSize()) << static_cast<uint16_t>(v->GetDecimals())
         << static_cast<uint16_t>(v->GetRepetitions()) << static_cast<uint8_t>(v->GetStorageKind())
         << v->GetDefault();
    }
  }
}

std::unique_ptr<DRubricTable> GetTable(EArchive& ar, int format) {
  uint32_t id, size, count;
  Chaine name, file;
  ar >> id >> name >> file >> size;
  auto table = std::make_unique<DRubricTable>(id, name);
  table->SetFileName(file);
  table->SetRecordSize(static_cast<int>(size));
  GetItemTexts(ar, *table, format);
  ar >> count;
  struct Pending {
    DKey* key;
    std::vector<uint32_t> vars;
  };
  std::vector<Pending> keys;
  std::vector<std::pair<DLink*, uint32_t>> links;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t kind;
    uint32_t itemId;
    Chaine itemName;
    ar >> kind >> itemId >> itemName;
    std::unique_ptr<DDicoBase> item;
    if (kind == DDicoBase::kindKey) {
      auto key = std::make_unique<DKey>(itemId, itemName);
      GetItemTexts(ar, *key, format);
      uint16_t number, segments;
      uint32_t flags;
      ar >> number >> flags >> segments;
      key->SetNumber(number);
      key->SetKeyFlags(static_cast<int>(flags));
      Pending pending{key.get(), {}};
      for (uint16_t s = 0; s < segments; ++s) {
        uint32_t var;
        int32_t offset, length;
        uint16_t type;
        uint8_t descending, noCase;
        ar >> var >> offset >> length >> type >> descending >> noCase;
        DKeySegment seg;
        seg.offset = offset;
        seg.length = length;
        seg.type = static_cast<int16_t>(type);
        seg.descending = descending;
        seg.noCase = noCase;
        key->AddSegment(seg);
        pending.vars.push_back(var);
      }
      keys.push_back(std::move(pending));
      item = std::move(key);
    } else if (kind == DDicoBase::kindLink) {
      auto link = std::make_unique<DLink>(itemId, itemName);
      GetItemTexts(ar, *link, format);
      uint32_t var, linked;
      uint16_t key;
      ar >> var >> linked >> key;
      link->SetLinkedTable(linked, key);
      links.emplace_back(link.get(), var);
      item = std::move(link);
    } else if (kind >= 12 && kind <= 21) {
      auto v = std::make_unique<DVariable>(itemId, itemName);
      GetItemTexts(ar, *v, format);
      uint16_t type, decimals, repetitions;
      int32_t offset, width;
      uint8_t storage;
      Chaine def;
      ar >> type >> offset >> width >> decimals >> repetitions >> storage >> def;
      v->SetType(static_cast<int16_t>(type));
      v->SetOffset(offset);
      v->SetSize(width);
      v->SetDecimals(decimals);
      v->SetRepetitions(repetitions);
      v->SetStorageKind(storage);
      v->SetDefault(def);
      item = std::move(v);
    } else {
      EArchiveException::Throw(EArchiveException::badClass);
    }
    table->AddChild(std::move(item));
  }
  for (Pending& pending : keys)
    for (int s = 0; s < pending.key->GetNbSegments(); ++s)
      if (pending.vars[s]) pending.key->SetSegmentVariable(s, table->FindVariable(pending.vars[s]));
  for (auto& [link, var] : links) link->SetVariable(var ? table->FindVariable(var) : nullptr);
  return table;
}

}  // namespace

DDicoHandler::DDicoHandler() : m_dico(std::make_unique<DDico>()) {
  m_dico->m_handler = this;
  if (const char* country = std::getenv("cdCountry")) m_country = country;
}

DDicoHandler::~DDicoHandler() = default;

void DDicoHandler::Register(DDicoBase* item) {
  if (item->GetAccelerator() == 0) return;
  m_items[item->GetAccelerator()] = item;
  if (item->GetAccelerator() > m_maxId) m_maxId = item->GetAccelerator();
}

void DDicoHandler::Unregister(DDicoBase* item) {
  auto it = m_items.find(item->GetAccelerator());
  if (it != m_items.end() && it->second == item) m_items.erase(it);
}

uint32_t DDicoHandler::NewId() { return ++m_maxId; }

DDicoBase* DDicoHandler::GetItem(uint32_t id) const {
  auto it = m_items.find(id);
  return it == m_items.end() ? nullptr : it->second;
}

bool DDicoHandler::Load(const Chaine& path) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  std::ifstream in(ToNativePath(path), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto dico = std::make_unique<DDico>();
  m_items.clear();
  m_maxId = 0;
  m_dico = std::make_unique<DDico>();
  m_dico->m_handler = this;
  if (!in.good() && !in.eof()) return false;
  if (bytes.size() < sizeof(kMagic) || std::memcmp(bytes.data(), kMagic, kFormatByte) != 0 ||
      bytes[kFormatByte] < 1 || bytes[kFormatByte] > kMagic[kFormatByte])
    return false;
  const int format = bytes[kFormatByte];
  try {
    EArchive ar(EArchive::load, bytes);
    char magic[sizeof(kMagic)];
    ar.ReadExactly(magic, sizeof(magic));
    uint32_t version, count;
    ar >> version >> count;
    for (uint32_t i = 0; i < count; ++i) dico->AddChild(GetTable(ar, format));
    m_userVersion = version;
  } catch (const EArchiveException&) {
    return false;
  }
  m_dico = std::move(dico);
  IndexTree();
  m_path = path;
  return true;
}

// Indexes the tree now that it has its handler.
void DDicoHandler::IndexTree() {
  m_items.clear();
  m_maxId = 0;
  m_dico->m_handler = this;
  for (int i = 0; i < m_dico->GetChildCount(); ++i) {
    std::vector<DDicoBase*> todo{m_dico->GetChild(i)};
    while (!todo.empty()) {
      DDicoBase* item = todo.back();
      todo.pop_back();
      item->m_handler = this;
      Register(item);
      for (auto& c : item->m_children) todo.push_back(c.get());
    }
  }
}

void DDicoHandler::Adopt(DDicoHandler& other) {
  if (&other == this) return;
  std::scoped_lock lock(m_mutex, other.m_mutex);
  m_dico = std::move(other.m_dico);
  m_userVersion = other.m_userVersion;
  IndexTree();
  other.m_dico = std::make_unique<DDico>();
  other.IndexTree();
  other.m_userVersion = 0;
}

bool DDicoHandler::Save(int, const char* path, int) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  Chaine target = path ? Chaine(path) : m_path;
  if (target.IsEmpty()) return false;
  std::vector<uint8_t> bytes;
  EArchive ar(EArchive::store, bytes);
  ar.Write(kMagic, sizeof(kMagic));
  uint32_t count = 0;
  for (int i = 0; i < m_dico->GetChildCount(); ++i)
    if (!m_dico->GetChild(i)->IsTemporary()) ++count;
  ar << m_userVersion << count;
  for (int i = 0; i < m_dico->GetChildCount(); ++i)
    if (!m_dico->GetChild(i)->IsTemporary()) PutTable(ar, *m_dico->GetRubric(i));
  // Written beside the target and renamed over it, so that a failure never
  // leaves a half-written dictionary.
  const std::string native = ToNativePath(target);
  const std::string temporary = native + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out.good()) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), native.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
