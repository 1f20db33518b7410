#include "framework/ketrine/DDicoHandler.h"

#include <sys/stat.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "base/EArchive.h"
#include "base/NativePath.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/ketrine/DicoLimits.h"

// The compiled dictionary: the magic, the user version, then each table
// with its children in order (variables, keys and links, each after a tag
// byte giving its kind). Little-endian; texts in the archive's string form.
// From format 2 on, each item says whether it was created at run time, so
// that a dossier's own items are told from the program's when dictionaries
// are merged. From format 3 on, the file ends with the CRC-32 of every byte
// before it, so that a damaged file is told from one that was written so.
// From format 4 on, the categories of numeric fields follow the tables: the
// default precision, then each category's id, name and precision. From
// format 5 on, a variable with the flag 128 has its minimum and maximum
// (two doubles) after its default. From format 6 on, the categories are
// followed by the variables that belong to one: their count, then each
// variable's id and the index of its category. From format 7 on, they are
// followed by the items that belong to some macros only: their count, then
// each item's id and its macro names.
namespace {

constexpr char kMagic[8] = {'T', 'R', 'A', 'L', 'D', 'I', 'C', '\x07'};
constexpr size_t kFormatByte = sizeof(kMagic) - 1;
constexpr int kFormat = kMagic[kFormatByte];
constexpr int kFirstChecksummedFormat = 3;
constexpr int kFirstCategoriesFormat = 4;
constexpr int kFirstBoundsFormat = 5;
constexpr int kFirstVariableCategoryFormat = 6;
constexpr int kFirstMacrosFormat = 7;

bool IsPrecision(int precision) { return precision == DDico::kPrecisionNotSet || (precision >= 0 && precision <= DDico::kMaxPrecision); }

void PutCategories(EArchive& ar, const DDico& dico) {
  ar << static_cast<uint8_t>(dico.GetDefaultPrecision()) << static_cast<uint32_t>(dico.GetCategories().size());
  for (const DDico::Category& category : dico.GetCategories()) ar << category.id << category.name << category.precision;
}

// A double as its IEEE 754 bits, the low word first.
void PutDouble(EArchive& ar, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  ar << static_cast<uint32_t>(bits) << static_cast<uint32_t>(bits >> 32);
}

double GetDouble(EArchive& ar) {
  uint32_t low, high;
  ar >> low >> high;
  const uint64_t bits = (uint64_t{high} << 32) | low;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// CRC-32 (IEEE 802.3, reflected), as zip files and zlib compute it.
uint32_t Crc32(const uint8_t* data, size_t size) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// What makes a file refused; Load turns it into the load error.
struct Fault {
  Chaine what;
};

[[noreturn]] void Reject(const Chaine& what) { throw Fault{what}; }

Chaine Number(long long n) { return Chaine(std::to_string(n).c_str()); }

bool IsVariableKind(int kind) { return kind >= 12 && kind <= 21; }

// The variables of the tables written, in the order of the file.
template <class Visit>
void ForEachVariable(const DDico& dico, bool withTemporary, Visit visit) {
  for (int i = 0; i < dico.GetChildCount(); ++i) {
    const DDicoBase* table = dico.GetChild(i);
    if (!withTemporary && table->IsTemporary()) continue;
    for (int c = 0; c < table->GetChildCount(); ++c) {
      const DDicoBase* item = table->GetChild(c);
      if (IsVariableKind(item->GetKind()))
        visit(const_cast<DVariable*>(static_cast<const DVariable*>(item)));
    }
  }
}

// A variable naming a category the dictionary lacks has none in the file
// (Check refuses such a dictionary before it is written from sources).
void PutVariableCategories(EArchive& ar, const DDico& dico) {
  std::vector<std::pair<uint32_t, uint16_t>> entries;
  const auto& categories = dico.GetCategories();
  ForEachVariable(dico, false, [&](const DVariable* v) {
    if (v->GetCategory().IsEmpty()) return;
    for (size_t i = 0; i < categories.size(); ++i)
      if (categories[i].id == v->GetCategory()) entries.emplace_back(v->GetAccelerator(), static_cast<uint16_t>(i));
  });
  ar << static_cast<uint32_t>(entries.size());
  for (const auto& [id, index] : entries) ar << id << index;
}

// A name as it compares without case.
std::string Folded(const Chaine& name) {
  const unsigned char* upper = Chaine::UpperTable();
  std::string out(name.GetString(), name.GetLength());
  for (char& c : out) c = static_cast<char>(upper[static_cast<unsigned char>(c)]);
  return out;
}

bool ReadFlag(EArchive& ar, const char* what) {
  uint8_t b;
  ar >> b;
  if (b > 1) Reject(Chaine(what) + " is neither 0 nor 1");
  return b != 0;
}

void PutItemTexts(EArchive& ar, const DDicoBase& item) {
  ar << item.GetHeader() << item.GetNativeHeader() << item.GetNativeDescription() << item.GetCountry()
     << item.GetFlags() << static_cast<uint8_t>(item.GetInternalFlag(DDicoBase::internalCreated));
}

void GetItemTexts(EArchive& ar, DDicoBase& item, int format) {
  Chaine header, nativeHeader, description, country;
  uint32_t flags;
  ar >> header >> nativeHeader >> description >> country >> flags;
  if (format >= 2) item.SetInternalFlag(DDicoBase::internalCreated, ReadFlag(ar, "the created mark"));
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
      if (v->HasMinMax()) {
        PutDouble(ar, v->GetMin());
        PutDouble(ar, v->GetMax());
      }
    }
  }
}

// Reads one table; what the archive holds is checked as far as it must be
// to build the items (values that do not fit their fields, variables named
// by id), the rest by Check once the dictionary is whole.
std::unique_ptr<DRubricTable> GetTable(EArchive& ar, int format) {
  uint32_t id, size, count;
  Chaine name, file;
  ar >> id >> name >> file >> size;
  const Chaine where = "table " + name + ": ";
  if (size == 0 || size > static_cast<uint32_t>(DICO_MAX_RECORD_SIZE))
    Reject(where + "record size " + Number(size) + " outside 1 to " + Number(DICO_MAX_RECORD_SIZE));
  auto table = std::make_unique<DRubricTable>(id, name);
  table->SetFileName(file);
  table->SetRecordSize(static_cast<int>(size));
  GetItemTexts(ar, *table, format);
  ar >> count;
  if (count > ar.GetRemaining()) Reject(where + "more items than the file holds");
  struct Pending {
    DKey* key;
    std::vector<uint32_t> vars;
  };
  std::vector<Pending> keys;
  std::vector<std::pair<DLink*, uint32_t>> links;
  std::unordered_map<uint32_t, DVariable*> variables;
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
      if (flags & ~static_cast<uint32_t>(DKey::keyDuplicates | DKey::keyModifiable | DKey::keyNullable |
                                          DKey::keyAutoIncrement))
        Reject(where + "unknown flags of key " + Number(number));
      key->SetNumber(number);
      key->SetKeyFlags(static_cast<int>(flags));
      Pending pending{key.get(), {}};
      for (uint16_t s = 0; s < segments; ++s) {
        uint32_t var;
        int32_t offset, length;
        uint16_t type;
        ar >> var >> offset >> length >> type;
        DKeySegment seg;
        seg.offset = offset;
        seg.length = length;
        seg.type = static_cast<int16_t>(type);
        seg.descending = ReadFlag(ar, "the descending mark of a segment");
        seg.noCase = ReadFlag(ar, "the case mark of a segment");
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
    } else if (IsVariableKind(kind)) {
      auto v = std::make_unique<DVariable>(itemId, itemName);
      GetItemTexts(ar, *v, format);
      uint16_t type, decimals, repetitions;
      int32_t offset, width;
      uint8_t storage;
      Chaine def;
      ar >> type >> offset >> width >> decimals >> repetitions >> storage >> def;
      if (repetitions == 0) Reject(where + "variable " + itemName + " has no occurrence");
      if (storage != DVariable::storageRecord && storage != DVariable::storageCalculated)
        Reject(where + "variable " + itemName + " has an unknown storage");
      v->SetType(static_cast<int16_t>(type));
      v->SetOffset(offset);
      v->SetSize(width);
      v->SetDecimals(decimals);
      v->SetRepetitions(repetitions);
      v->SetStorageKind(storage);
      v->SetDefault(def);
      if (v->HasMinMax()) {
        // Before the bounds were written, the flag had no meaning.
        if (format < kFirstBoundsFormat) Reject(where + "variable " + itemName + " has bounds before format 5");
        const double min = GetDouble(ar);
        v->SetMinMax(min, GetDouble(ar));
      }
      if (itemId) variables.emplace(itemId, v.get());
      item = std::move(v);
    } else {
      Reject(where + "unknown kind of item " + Number(kind));
    }
    table->AddChild(std::move(item));
  }
  auto variable = [&](uint32_t var, const char* user) -> DVariable* {
    if (!var) return nullptr;
    auto it = variables.find(var);
    if (it == variables.end()) Reject(where + user + " names variable " + Number(var) + ", not in the table");
    return it->second;
  };
  for (Pending& pending : keys)
    for (int s = 0; s < pending.key->GetNbSegments(); ++s)
      pending.key->SetSegmentVariable(s, variable(pending.vars[s], "a key"));
  for (auto& [link, var] : links) link->SetVariable(variable(var, "a link"));
  return table;
}

void GetCategories(EArchive& ar, DDico& dico) {
  uint8_t defaultPrecision;
  uint32_t count;
  ar >> defaultPrecision >> count;
  if (defaultPrecision > DDico::kMaxPrecision) Reject("default precision " + Number(defaultPrecision) + " out of range");
  dico.SetDefaultPrecision(defaultPrecision);
  if (count > ar.GetRemaining()) Reject("more categories than the file holds");
  for (uint32_t i = 0; i < count; ++i) {
    DDico::Category category;
    ar >> category.id >> category.name >> category.precision;
    if (category.id.IsEmpty()) Reject("a category has no id");
    if (!IsPrecision(category.precision))
      Reject("category " + category.id + ": precision " + Number(category.precision) + " out of range");
    if (dico.FindCategory(category.id)) Reject("category " + category.id + " given twice");
    dico.GetCategories().push_back(category);
  }
}

void GetVariableCategories(EArchive& ar, DDico& dico) {
  std::unordered_map<uint32_t, DVariable*> variables;
  ForEachVariable(dico, true, [&](DVariable* v) { variables.emplace(v->GetAccelerator(), v); });
  uint32_t count;
  ar >> count;
  if (count > variables.size()) Reject("more variables with a category than the tables hold");
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t id;
    uint16_t index;
    ar >> id >> index;
    const auto v = variables.find(id);
    if (v == variables.end()) Reject("a category is given to variable " + Number(id) + ", which no table holds");
    if (index >= dico.GetCategories().size())
      Reject("variable " + v->second->GetName() + ": category " + Number(index) + " out of range");
    if (!v->second->GetCategory().IsEmpty()) Reject("variable " + v->second->GetName() + ": category given twice");
    v->second->SetCategory(dico.GetCategories()[index].id);
  }
}

// Every table that is written and every item of it, in order.
template <class F>
void ForEachWrittenItem(const DDico& dico, F visit) {
  for (int i = 0; i < dico.GetChildCount(); ++i) {
    DDicoBase* table = dico.GetChild(i);
    if (table->IsTemporary()) continue;
    visit(table);
    for (int c = 0; c < table->GetChildCount(); ++c) visit(table->GetChild(c));
  }
}

void PutItemMacros(EArchive& ar, const DDico& dico) {
  std::vector<const DDicoBase*> items;
  ForEachWrittenItem(dico, [&](const DDicoBase* item) {
    if (!item->GetMacros().IsEmpty()) items.push_back(item);
  });
  ar << static_cast<uint32_t>(items.size());
  for (const DDicoBase* item : items) ar << item->GetAccelerator() << item->GetMacros();
}

void GetItemMacros(EArchive& ar, DDico& dico) {
  std::unordered_map<uint32_t, DDicoBase*> items;
  ForEachWrittenItem(dico, [&](DDicoBase* item) { items.emplace(item->GetAccelerator(), item); });
  uint32_t count;
  ar >> count;
  if (count > items.size()) Reject("more items with macros than the tables hold");
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t id;
    Chaine macros;
    ar >> id >> macros;
    const auto item = items.find(id);
    if (item == items.end()) Reject("macros are given to item " + Number(id) + ", which no table holds");
    if (macros.IsEmpty() || !item->second->GetMacros().IsEmpty())
      Reject("item " + item->second->GetName() + ": macros empty or given twice");
    item->second->SetMacros(macros);
  }
}

// The fault of one variable, empty when none.
Chaine VariableFault(const DRubricTable& table, const DVariable& v) {
  const Chaine what = "variable " + v.GetName() + " ";
  if (!v.IsBufferOK()) return what + "has no field type " + Number(v.GetType());
  if (v.GetSize() <= 0 || v.GetSize() > DICO_MAX_RECORD_SIZE) return what + "has a width out of range";
  if (!v.IsDicoCalc()) {
    const int64_t end = int64_t{v.GetOffset()} + int64_t{v.GetSize()} * v.GetRepetitions();
    if (v.GetOffset() < 0 || end > table.GetRecordSize()) return what + "lies outside the record";
  }
  const Chaine& def = v.GetDefault();
  if (!def.IsEmpty() && def.GetLength() != v.GetSize()) return what + "has a default of another width";
  // A blob field holds a handle of the process, never a stored value.
  if (v.IsBlob())
    for (int i = 0; i < def.GetLength(); ++i)
      if (def.GetString()[i] != 0) return what + "is a blob with a default value";
  if (v.HasMinMax()) {
    if (!v.IsNumber()) return what + "has bounds but holds no number";
    if (!std::isfinite(v.GetMin()) || !std::isfinite(v.GetMax())) return what + "has a bound that is no number";
    if (v.GetMin() > v.GetMax()) return what + "has its minimum above its maximum";
  }
  if (!v.GetCategory().IsEmpty() && !v.IsNumber()) return what + "has a category but holds no number";
  return Chaine();
}

Chaine KeyFault(const DRubricTable& table, const DKey& key) {
  const Chaine what = "key " + Number(key.GetNumber()) + " ";
  if (key.GetNbSegments() == 0) return what + "has no segment";
  if (key.IsAutoIncrement() && (key.GetNbSegments() != 1 || key.GetSegment(0).length != 4 ||
                                DKey::OrderOf(key.GetSegment(0).type) != DSegmentOrder::signedInt))
    return what + "counts by itself but is not one 32-bit integer";
  int64_t length = 0;
  for (int s = 0; s < key.GetNbSegments(); ++s) {
    const DKeySegment& seg = key.GetSegment(s);
    length += seg.length;
    const Chaine segment = what + "segment " + Number(s + 1) + " ";
    if (!DKey::CanOrder(seg.type, seg.length))
      return segment + "of type " + Number(seg.type) + " cannot be ordered on " + Number(seg.length) + " bytes";
    if (seg.offset < 0 || int64_t{seg.offset} + seg.length > table.GetRecordSize())
      return segment + "lies outside the record";
    if (const DVariable* v = seg.variable) {
      if (v->GetParent() != &table || v->IsDicoCalc()) return segment + "names no stored variable of the table";
      if (seg.offset != v->GetOffset() || seg.length != v->GetSize() || seg.type != v->GetType())
        return segment + "differs from its variable " + v->GetName();
    }
    // Segments may overlap, but their bytes side by side must stay countable.
    if (length > DICO_MAX_RECORD_SIZE) return what + "is longer than a record may be";
  }
  return Chaine();
}

}  // namespace

Chaine DDicoHandler::CheckTable(const DRubricTable& table) {
  const Chaine where = "table " + table.GetName() + ": ";
  if (table.GetName().IsEmpty()) return "a table has no name";
  if (table.GetFileName().IsEmpty()) return where + "no file name";
  if (table.GetRecordSize() <= 0 || table.GetRecordSize() > DICO_MAX_RECORD_SIZE)
    return where + "record size " + Number(table.GetRecordSize()) + " outside 1 to " + Number(DICO_MAX_RECORD_SIZE);
  std::set<std::string> names;
  std::set<int> keys;
  for (int i = 0; i < table.GetChildCount(); ++i) {
    const DDicoBase* item = table.GetChild(i);
    Chaine fault;
    if (IsVariableKind(item->GetKind())) {
      if (!names.insert(Folded(item->GetName())).second) return where + "variable " + item->GetName() + " named twice";
      fault = VariableFault(table, *static_cast<const DVariable*>(item));
    } else if (item->GetKind() == DDicoBase::kindKey) {
      auto* key = static_cast<const DKey*>(item);
      if (!keys.insert(key->GetNumber()).second) return where + "key " + Number(key->GetNumber()) + " given twice";
      fault = KeyFault(table, *key);
    } else if (item->GetKind() == DDicoBase::kindLink) {
      const DVariable* v = static_cast<const DLink*>(item)->GetVariable();
      if (v && v->GetParent() != &table) fault = "link " + item->GetName() + " names a variable of another table";
    } else {
      fault = "an item of kind " + Number(item->GetKind()) + " has no place in a table";
    }
    if (!fault.IsEmpty()) return where + fault;
  }
  return Chaine();
}

Chaine DDicoHandler::Check(const DDico& dico) {
  std::set<std::string> names, files;
  std::set<uint32_t> ids;
  for (int i = 0; i < dico.GetChildCount(); ++i) {
    const DDicoBase* item = dico.GetChild(i);
    if (item->GetKind() != DDicoBase::kindTable) return "an item of kind " + Number(item->GetKind()) + " is no table";
    auto* table = static_cast<const DRubricTable*>(item);
    const Chaine fault = CheckTable(*table);
    if (!fault.IsEmpty()) return fault;
    if (!names.insert(Folded(table->GetName())).second) return "table " + table->GetName() + " named twice";
    if (!files.insert(Folded(table->GetFileName())).second)
      return "table " + table->GetName() + ": file name " + table->GetFileName() + " taken by another table";
    std::vector<const DDicoBase*> todo{table};
    for (int c = 0; c < table->GetChildCount(); ++c) {
      const DDicoBase* child = table->GetChild(c);
      todo.push_back(child);
      if (!IsVariableKind(child->GetKind())) continue;
      const Chaine& category = static_cast<const DVariable*>(child)->GetCategory();
      if (!category.IsEmpty() && !dico.FindCategory(category))
        return "table " + table->GetName() + ": " + child->GetName() + " names category " + category +
               ", which the dictionary does not hold";
    }
    for (const DDicoBase* one : todo) {
      // Keys may go without an id: nothing finds a key by its id.
      if (one->GetAccelerator() == 0 && one->GetKind() == DDicoBase::kindKey) continue;
      if (one->GetAccelerator() == 0) return "table " + table->GetName() + ": " + one->GetName() + " has no id";
      if (!ids.insert(one->GetAccelerator()).second)
        return "table " + table->GetName() + ": id " + Number(one->GetAccelerator()) + " used twice";
    }
  }
  return Chaine();
}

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
  // Only a regular file: a folder or a device is no dictionary, and the
  // stream's own reads would throw or never end on them.
  const std::string native = ToNativePath(path);
  struct stat st;
  const bool regular = ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  std::vector<uint8_t> bytes;
  std::ifstream in;
  if (regular) {
    in.open(native, std::ios::binary);
    bytes.resize(static_cast<size_t>(st.st_size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  if (!regular || !in.is_open() || in.gcount() != static_cast<std::streamsize>(bytes.size())) {
    m_items.clear();
    m_maxId = 0;
    m_dico = std::make_unique<DDico>();
    m_dico->m_handler = this;
    return Refuse(path, "cannot be read");
  }
  if (!LoadBuffer(bytes.data(), bytes.size(), path)) return false;
  m_path = path;
  return true;
}

bool DDicoHandler::Refuse(const Chaine& name, const Chaine& what) {
  m_loadError = name + ": " + what;
  return false;
}

bool DDicoHandler::LoadBuffer(const void* data, size_t size, const Chaine& name) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_items.clear();
  m_maxId = 0;
  m_dico = std::make_unique<DDico>();
  m_dico->m_handler = this;
  const auto* begin = static_cast<const uint8_t*>(data);
  if (size < sizeof(kMagic) || std::memcmp(begin, kMagic, kFormatByte) != 0 || begin[kFormatByte] < 1)
    return Refuse(name, "not a compiled dictionary");
  const int format = begin[kFormatByte];
  if (format > kFormat)
    return Refuse(name, "format " + Number(format) + " is newer than this program reads (" + Number(kFormat) + ")");
  size_t body = size;
  if (format >= kFirstChecksummedFormat) {
    if (size < sizeof(kMagic) + 4) return Refuse(name, "the file ends early");
    body = size - 4;
    uint32_t stored = 0;
    for (int i = 3; i >= 0; --i) stored = (stored << 8) | begin[body + i];
    if (Crc32(begin, body) != stored) return Refuse(name, "the checksum does not match: the file is damaged");
  }
  std::vector<uint8_t> bytes(begin + sizeof(kMagic), begin + body);
  auto dico = std::make_unique<DDico>();
  uint32_t version;
  try {
    EArchive ar(EArchive::load, bytes);
    uint32_t count;
    ar >> version >> count;
    if (count > ar.GetRemaining()) Reject("more tables than the file holds");
    for (uint32_t i = 0; i < count; ++i) dico->AddChild(GetTable(ar, format));
    if (format >= kFirstCategoriesFormat) GetCategories(ar, *dico);
    if (format >= kFirstVariableCategoryFormat) GetVariableCategories(ar, *dico);
    if (format >= kFirstMacrosFormat) GetItemMacros(ar, *dico);
    if (ar.GetRemaining() != 0) Reject("bytes after the last table");
    const Chaine fault = Check(*dico);
    if (!fault.IsEmpty()) Reject(fault);
  } catch (const EArchiveException& e) {
    return Refuse(name, e.m_cause == EArchiveException::endOfFile ? "the file ends early" : "malformed");
  } catch (const Fault& fault) {
    return Refuse(name, fault.what);
  }
  m_loadError.Empty();
  m_userVersion = version;
  m_dico = std::move(dico);
  IndexTree();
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

void DDicoHandler::SaveBuffer(std::vector<uint8_t>& bytes) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  bytes.clear();
  EArchive ar(EArchive::store, bytes);
  ar.Write(kMagic, sizeof(kMagic));
  uint32_t count = 0;
  for (int i = 0; i < m_dico->GetChildCount(); ++i)
    if (!m_dico->GetChild(i)->IsTemporary()) ++count;
  ar << m_userVersion << count;
  for (int i = 0; i < m_dico->GetChildCount(); ++i)
    if (!m_dico->GetChild(i)->IsTemporary()) PutTable(ar, *m_dico->GetRubric(i));
  PutCategories(ar, *m_dico);
  PutVariableCategories(ar, *m_dico);
  PutItemMacros(ar, *m_dico);
  ar << Crc32(bytes.data(), bytes.size());
}

bool DDicoHandler::Save(int, const char* path, int) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  Chaine target = path ? Chaine(path) : m_path;
  if (target.IsEmpty()) return false;
  std::vector<uint8_t> bytes;
  SaveBuffer(bytes);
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

Chaine DDicoHandler::GetCategoryID(int index) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const auto& categories = m_dico->GetCategories();
  return index >= 0 && static_cast<size_t>(index) < categories.size() ? categories[index].id : Chaine();
}

Chaine DDicoHandler::GetCategoryDisplayName(const Chaine& id) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const DDico::Category* category = m_dico->FindCategory(id);
  return category ? category->name : Chaine();
}

int DDicoHandler::GetPrecision(const Chaine& id, int) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const DDico::Category* category = m_dico->FindCategory(id);
  return category ? category->precision : static_cast<int>(DDico::kPrecisionNotSet);
}

bool DDicoHandler::SetPrecision(const Chaine& id, int precision) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  DDico::Category* category = m_dico->FindCategory(id);
  if (precision == -1) precision = DDico::kPrecisionNotSet;
  if (!category || !IsPrecision(precision)) return false;
  category->precision = static_cast<uint8_t>(precision);
  return true;
}

int DDicoHandler::GetDefaultPrecision() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_dico->GetDefaultPrecision();
}

int DDicoHandler::GetShownPrecision(const Chaine& id) const {
  const int precision = GetPrecision(id, 0);
  return precision == DDico::kPrecisionNotSet ? GetDefaultPrecision() : precision;
}

void DDicoHandler::AddMissingCategories(const DDicoHandler& other) {
  if (&other == this) return;
  std::scoped_lock lock(m_mutex, other.m_mutex);
  for (const DDico::Category& category : other.m_dico->GetCategories())
    if (!m_dico->FindCategory(category.id)) m_dico->GetCategories().push_back(category);
}
