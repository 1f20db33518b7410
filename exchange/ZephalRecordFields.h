#pragma once
// A record's fields as XML elements: one child element of the record's
// element per field of its rubric, in dictionary order, named after the
// field (EXMLData::GenerateValidName) and holding its text
// (ZephalFieldText.h). A field of several occurrences (an array) is a group
// element named "TAB" followed by the field's name, holding one element of
// the field's name per occurrence, with the attribute "idx" (0 for the
// first). Fields outside the record's `size` bytes are left alone.
//
// Two forms write: the tree form (WriteRecordFields) leaves the empty
// fields out and marks a text holding a line feed, two spaces in a row or
// a tab with xml:space="preserve"; the output form (WriteRecordFieldsGen)
// writes every field, empty ones as empty elements. Neither writes a field
// whose id is excluded, one of type id 21 nor a secret the dictionary
// marks as never exported (DVariable::IsNeverExported). Reading (either family) fills
// every field whose element it finds, the first of its name (of an array,
// every entry of the first group whose "idx" is an occurrence's, the last
// one winning), converted to Windows-1252 before it is cut to the field;
// an "idx" that is no number or no occurrence is ignored, and a field
// without an element keeps what the record held.
#include <climits>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Chaine.h"

class DRubric;
class DVariable;
class EXMLElement;
class EXMLGenElement;

// The dictionary ids of the fields an element class does not write.
class ZephalExcluded {
 public:
  void Add(uint32_t id);
  void Add(std::span<const uint32_t> ids);
  bool Contains(uint32_t id) const;
  bool IsEmpty() const { return m_ids.empty(); }
  // In increasing order.
  const std::vector<uint32_t>& GetIds() const { return m_ids; }

 private:
  std::vector<uint32_t> m_ids;  // sorted
};

// The fields of a rubric as the layer writes and reads them, made once.
class ZephalRubricFields {
 public:
  explicit ZephalRubricFields(const DRubric& rubric);

  struct Field {
    const DVariable* variable = nullptr;
    uint32_t id = 0;
    int end = 0;  // the offset after the field's last occurrence
    int occurrences = 1;
    bool written = true;  // type id 21 never is
    Chaine name;          // of the field's element, and of an entry
    Chaine group;         // "TAB" + name for an array, else empty
    std::string nativeName;  // UTF-8
    std::string nativeElement;  // of the field's element: its name, or the group's
    bool first = true;          // the first field of that element name
  };
  const std::vector<Field>& GetFields() const { return m_fields; }
  // The field an element of that name (UTF-8) carries: a plain field's
  // element or an array's group; -1 for none. `expected`: the field
  // looked at first, as elements mostly come in the fields' order.
  int Find(std::string_view nativeName, int expected = -1) const;

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::vector<Field> m_fields;
  std::unordered_map<std::string, int, Hash, std::equal_to<>> m_byName;
};

// The rubrics' fields a document met, each made at its first use.
class ZephalFieldsCache {
 public:
  const ZephalRubricFields& Get(const DRubric& rubric);

 private:
  std::unordered_map<const DRubric*, std::unique_ptr<ZephalRubricFields>> m_rubrics;
};

// `cache`: the document's; without one the rubric's fields are made for
// the call. A null rubric or element writes and reads nothing.
void WriteRecordFields(const void* record, int size, const DRubric* rubric, EXMLElement element,
                       const ZephalExcluded& excluded, ZephalFieldsCache* cache = nullptr);
void WriteRecordFieldsGen(const void* record, int size, const DRubric* rubric, EXMLGenElement element,
                          const ZephalExcluded& excluded, ZephalFieldsCache* cache = nullptr);
// Reads the fields of `element` into `record`; with `from` and `to`, only
// the fields whose bytes meet [from, to).
void ReadRecordFields(const EXMLElement& element, void* record, int size, const DRubric* rubric,
                      ZephalFieldsCache* cache = nullptr, int from = 0, int to = INT_MAX);
// One text field of the tree form: the first child of that name (added
// when missing), marked as ReadRecordFields and WriteRecordFields mark it,
// holding `text`. For a value the record buffer does not hold itself (a
// variable-length value behind a bare handle).
void WriteFieldText(EXMLElement element, const Chaine& name, const Chaine& text);
// The generating family reads its input tree the same way.
void ReadRecordFieldsGen(const EXMLElement& element, void* record, int size, const DRubric* rubric,
                         ZephalFieldsCache* cache = nullptr);
