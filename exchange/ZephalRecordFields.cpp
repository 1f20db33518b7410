#include "exchange/ZephalRecordFields.h"

#include <algorithm>

#include "base/NativePath.h"
#include "exchange/ZephalFieldText.h"
#include "framework/ketrine/DRubric.h"
#include "framework/ketrine/DVariable.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/nardel/EXMLData.h"
#include "framework/nardel/EXMLDoc.h"
#include "framework/nardel/EXMLElement.h"

namespace {

constexpr int16_t kTypeNeverWritten = 21;

// A text that other readers keep as it is only when told.
bool NeedsPreserve(const Chaine& text) {
  return text.FindChar('\n') >= 0 || text.Find("  ") >= 0 || text.FindChar('\t') >= 0;
}

// An empty field is an empty element of the output form.
Chaine OutputText(const DVariable& variable, const char* bytes) {
  return ZephalFieldIsEmpty(variable, bytes) ? Chaine() : ZephalFieldText(variable, bytes);
}

const char* Occurrence(const void* record, const ZephalRubricFields::Field& field, int i) {
  return static_cast<const char*>(record) + field.variable->GetOffset() + i * field.variable->GetSize();
}

// Which fields of a record were read, on the stack for most rubrics.
class SeenFields {
 public:
  explicit SeenFields(size_t count) {
    if (count > kOnStack) m_more.resize(count);
  }
  // Whether the field was seen before; it is from now on.
  bool Take(size_t i) {
    if (i < kOnStack) {
      const bool seen = m_bits[i / 64] >> (i % 64) & 1;
      m_bits[i / 64] |= uint64_t{1} << (i % 64);
      return seen;
    }
    const bool seen = m_more[i];
    m_more[i] = true;
    return seen;
  }

 private:
  static constexpr size_t kOnStack = 1024;
  uint64_t m_bits[kOnStack / 64] = {};
  std::vector<bool> m_more;
};

// The document's fields of the rubric, or those made for this call.
const ZephalRubricFields& FieldsOf(const DRubric& rubric, ZephalFieldsCache* cache,
                                   std::unique_ptr<ZephalRubricFields>& own) {
  if (cache) return cache->Get(rubric);
  own = std::make_unique<ZephalRubricFields>(rubric);
  return *own;
}

// Calls `write(field)` for each field of the record that an element
// writes: within the record's size, of a type written, not excluded.
template <class Write>
void ForEachWritten(const void* record, int size, const DRubric* rubric, bool element, const ZephalExcluded& excluded,
                    ZephalFieldsCache* cache, Write write) {
  if (!record || !rubric || !element) return;
  std::unique_ptr<ZephalRubricFields> own;
  for (const auto& field : FieldsOf(*rubric, cache, own).GetFields())
    if (field.end <= size && field.written && !excluded.Contains(field.id)) write(field);
}

}  // namespace

void ZephalExcluded::Add(uint32_t id) {
  const auto at = std::lower_bound(m_ids.begin(), m_ids.end(), id);
  if (at == m_ids.end() || *at != id) m_ids.insert(at, id);
}

void ZephalExcluded::Add(std::span<const uint32_t> ids) {
  m_ids.insert(m_ids.end(), ids.begin(), ids.end());
  std::sort(m_ids.begin(), m_ids.end());
  m_ids.erase(std::unique(m_ids.begin(), m_ids.end()), m_ids.end());
}

bool ZephalExcluded::Contains(uint32_t id) const { return std::binary_search(m_ids.begin(), m_ids.end(), id); }

ZephalRubricFields::ZephalRubricFields(const DRubric& rubric) {
  // The stored variables a field set binds, over a record of the rubric.
  std::vector<char> record(static_cast<size_t>(std::max(rubric.GetRecordSize(), 1)));
  EFieldSet set;
  set.Attach(&rubric, record.data(), rubric.GetRecordSize());
  m_fields.reserve(static_cast<size_t>(set.GetCount()));
  for (int i = 0; i < set.GetCount(); ++i) {
    const DVariable* variable = set.At(i).GetVariable();
    Field field;
    field.variable = variable;
    field.id = variable->GetAccelerator();
    field.occurrences = variable->GetRepetitions();
    field.end = variable->GetOffset() + variable->GetSize() * field.occurrences;
    field.written = variable->GetType() != kTypeNeverWritten && !variable->IsNeverExported();
    field.name = EXMLData::GenerateValidName(variable->GetName());
    field.nativeName = ToNativePath(field.name);
    if (field.occurrences > 1) field.group = Chaine("TAB") + field.name;
    field.nativeElement = field.occurrences > 1 ? ToNativePath(field.group) : field.nativeName;
    // A name met again (two fields of one element name) keeps the first.
    field.first = m_byName.emplace(field.nativeElement, static_cast<int>(m_fields.size())).second;
    m_fields.push_back(std::move(field));
  }
}

int ZephalRubricFields::Find(std::string_view nativeName, int expected) const {
  if (expected >= 0 && expected < static_cast<int>(m_fields.size()) && m_fields[expected].first &&
      m_fields[expected].nativeElement == nativeName)
    return expected;
  const auto found = m_byName.find(nativeName);
  return found == m_byName.end() ? -1 : found->second;
}

void WriteFieldText(EXMLElement element, const Chaine& name, const Chaine& text) {
  if (element.IsNull()) return;
  EXMLElement child = element.GetOrAdd(name);
  if (child.IsNull()) return;
  if (NeedsPreserve(text)) child.SetAttribute("xml", "space", EVariant("preserve"));
  child.SetValue(EVariant(text));
}

const ZephalRubricFields& ZephalFieldsCache::Get(const DRubric& rubric) {
  std::unique_ptr<ZephalRubricFields>& fields = m_rubrics[&rubric];
  if (!fields) fields = std::make_unique<ZephalRubricFields>(rubric);
  return *fields;
}

void WriteRecordFields(const void* record, int size, const DRubric* rubric, EXMLElement element,
                       const ZephalExcluded& excluded, ZephalFieldsCache* cache) {
  ForEachWritten(record, size, rubric, !element.IsNull(), excluded, cache, [&](const ZephalRubricFields::Field& field) {
    const DVariable& variable = *field.variable;
    if (field.occurrences == 1) {
      const char* bytes = Occurrence(record, field, 0);
      if (ZephalFieldIsEmpty(variable, bytes)) return;
      WriteFieldText(element, field.name, ZephalFieldText(variable, bytes));
      return;
    }
    EXMLElement group;
    for (int i = 0; i < field.occurrences; ++i) {
      const char* bytes = Occurrence(record, field, i);
      if (ZephalFieldIsEmpty(variable, bytes)) continue;
      if (group.IsNull()) group = element.GetOrAdd(field.group);
      EXMLElement entry = group.Add(field.name);
      entry.SetAttribute("idx", EVariant(i));
      entry.SetValue(EVariant(ZephalFieldText(variable, bytes)));
    }
  });
}

void WriteRecordFieldsGen(const void* record, int size, const DRubric* rubric, EXMLGenElement element,
                          const ZephalExcluded& excluded, ZephalFieldsCache* cache) {
  ForEachWritten(record, size, rubric, !element.IsNull(), excluded, cache, [&](const ZephalRubricFields::Field& field) {
    const DVariable& variable = *field.variable;
    if (field.occurrences == 1) {
      element[field.name].SetValue(EVariant(OutputText(variable, Occurrence(record, field, 0))));
      return;
    }
    EXMLGenElement group = element[field.group];
    for (int i = 0; i < field.occurrences; ++i) {
      EXMLGenElement entry = group.Add(field.name);
      entry.SetAttribute("idx", EVariant(i));
      entry.SetValue(EVariant(OutputText(variable, Occurrence(record, field, i))));
    }
  });
}

void ReadRecordFields(const EXMLElement& element, void* record, int size, const DRubric* rubric,
                      ZephalFieldsCache* cache, int from, int to) {
  if (!record || !rubric || element.IsNull()) return;
  std::unique_ptr<ZephalRubricFields> own;
  const ZephalRubricFields& fields = FieldsOf(*rubric, cache, own);
  // Only the first element of a name is read. A part of the record is
  // read once each of its fields was met.
  const auto dans = [&](const ZephalRubricFields::Field& field) {
    return field.end <= size && field.variable->GetOffset() < to && field.end > from;
  };
  int restants = -1;
  if (from > 0 || to < INT_MAX) {
    restants = 0;
    for (const auto& field : fields.GetFields()) restants += field.first && dans(field) ? 1 : 0;
    if (restants == 0) return;
  }
  SeenFields seen(fields.GetFields().size());
  int expected = 0;
  element.ForEachChildWhile(
      [&](const EXMLChild& child) {
        const int index = fields.Find(child.name, expected);
        if (index < 0 || seen.Take(static_cast<size_t>(index))) return true;
        expected = index + 1;
        const auto& field = fields.GetFields()[index];
        if (!dans(field)) return true;
        const DVariable& variable = *field.variable;
        char* bytes = static_cast<char*>(record) + variable.GetOffset();
        const bool suite = restants < 0 || --restants > 0;
        if (field.occurrences == 1) {
          ZephalSetFieldText(variable, bytes, FromNativePath(child.text));
          return suite;
        }
        child.element.ForEachChild(
            [&](const EXMLChild& entry) {
              int64_t idx = -1;
              if (entry.name != field.nativeName ||
                  !ZephalParseInteger(entry.element.GetAttribute("idx").AsChaine(), idx) || idx < 0 ||
                  idx >= field.occurrences)
                return;
              ZephalSetFieldText(variable, bytes + idx * variable.GetSize(), FromNativePath(entry.text));
            },
            true);
        return suite;
      },
      true);
}

void ReadRecordFieldsGen(const EXMLElement& element, void* record, int size, const DRubric* rubric,
                         ZephalFieldsCache* cache) {
  ReadRecordFields(element, record, size, rubric, cache);
}
