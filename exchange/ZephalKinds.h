#pragma once
// What the two families of the element layer share: the kinds of elements
// a document registers, and the child element objects an element owns.
//
// A kind maps the XML element of one record to the class of its element
// object: the element's name, the name of the collection element that
// groups the records of the kind under their parent (empty: they sit
// directly under it) and the dictionary id of the record's rubric (0: no
// rubric). Names are looked up exactly as spelt: "Client" and "client" are
// two kinds.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/Chaine.h"
#include "base/NativePath.h"

class DDicoHandler;
class DRubric;
class EInetIStream;
class EXMLReader;

// The dictionary of a document: the one given, else the open dossier's
// (null without one).
const DDicoHandler* ZephalDictionary(const DDicoHandler* given);
// The rubric (a table or a record layout) of a dictionary id; null for
// none.
const DRubric* ZephalFindRubric(const DDicoHandler* dictionary, uint32_t id);
// A whole document read into `tree` within kZephalReadLimits: 0, or the
// error (the stream's, with its text, or EBADMSG, EFBIG).
int ZephalReadTree(EXMLReader& tree, EInetIStream& stream, Chaine& errorText);

// Texts in the order of the maps of the layer: ignoring case, then by
// bytes, so that only the same spelling finds a key.
struct ZephalNameOrder {
  bool operator()(const Chaine& a, const Chaine& b) const {
    const int order = a.CompareNoCase(b);
    return order != 0 ? order < 0 : a.Compare(b) < 0;
  }
};

template <class Element>
struct ZephalKind {
  Element* (*create)() = nullptr;  // a new element object of the kind's class
  Chaine name;
  Chaine collection;
  uint32_t dicoId = 0;
};

template <class Base, class T>
Base* ZephalCreate() {
  return new T();
}

// The kinds of one document, which the document classes of both families
// are: a subclass's constructor registers its kinds before anything is
// read or added.
template <class Element>
class ZephalKinds {
 public:
  using Kind = ZephalKind<Element>;

  // Registers a kind whose element objects are T's, replacing one of the
  // same name (and, among the collections, one of the same collection).
  template <class T>
  void AddElementKind(const Chaine& name, const Chaine& collection, uint32_t dicoId) {
    static_assert(std::is_base_of_v<Element, T>, "an element class of the document's family");
    Add(Kind{&ZephalCreate<Element, T>, name, collection, dicoId});
  }
  // The kind of that name; with `topLevel`, only one without collection.
  const Kind* FindKind(const Chaine& name, bool topLevel = false) const {
    const auto found = m_byName.find(name);
    return found == m_byName.end() || (topLevel && !found->second.collection.IsEmpty()) ? nullptr : &found->second;
  }
  const Kind* FindCollectionKind(const Chaine& collection) const {
    const auto found = m_byCollection.find(collection);
    return found == m_byCollection.end() ? nullptr : &found->second;
  }
  // What a name of a tree read (UTF-8) names: the kind of that name and
  // the kind whose collection it is, each null when none; one look-up
  // for both, as each element of a document is looked up.
  struct Named {
    const Kind* kind = nullptr;
    const Kind* collection = nullptr;
  };
  Named FindNative(std::string_view name) const {
    // Most elements are fields, told apart by their first byte and length
    // before any look-up.
    if (name.empty() || !(m_lengths[static_cast<unsigned char>(name[0])] >> LengthBit(name) & 1)) return Named();
    const auto found = m_native.find(name);
    return found == m_native.end() ? Named() : found->second;
  }

 private:
  void Add(const Kind& kind) {
    Kind& stored = m_byName[kind.name] = kind;
    Native(ToNativePath(kind.name)).kind = &stored;
    if (kind.collection.IsEmpty()) return;
    Kind& grouped = m_byCollection[kind.collection] = kind;
    Native(ToNativePath(kind.collection)).collection = &grouped;
  }
  static int LengthBit(std::string_view name) { return name.size() < 63 ? static_cast<int>(name.size()) : 63; }
  Named& Native(const std::string& name) {
    if (!name.empty()) m_lengths[static_cast<unsigned char>(name[0])] |= uint64_t{1} << LengthBit(name);
    return m_native[name];
  }

  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::map<Chaine, Kind, ZephalNameOrder> m_byName, m_byCollection;
  std::unordered_map<std::string, Named, Hash, std::equal_to<>> m_native;
  // By first byte, the lengths of the names (63: any longer one).
  uint64_t m_lengths[256] = {};
};

// The child element objects of an element, by kind name, each list in the
// order of creation. Removing a kind first removes, in each child, the
// children of the same kind (components of components go first). An
// element that no longer needs the objects of the children it wrote may
// Release them: their number still counts.
template <class Element>
class ZephalChildren {
 public:
  ZephalChildren() = default;
  ~ZephalChildren() { RemoveAll(); }
  ZephalChildren(const ZephalChildren&) = delete;
  ZephalChildren& operator=(const ZephalChildren&) = delete;

  // The child's number among those of its kind (0 for the first).
  int Add(const Chaine& kind, std::unique_ptr<Element> child) {
    Entry& entry = m_entries[kind];
    entry.held.push_back(std::move(child));
    return entry.released + static_cast<int>(entry.held.size()) - 1;
  }
  int Count(const Chaine& kind) const {
    const auto found = m_entries.find(kind);
    return found == m_entries.end() ? 0 : found->second.released + static_cast<int>(found->second.held.size());
  }
  // Null past the end and for a child released.
  Element* Get(const Chaine& kind, int index) const {
    const auto found = m_entries.find(kind);
    if (found == m_entries.end()) return nullptr;
    const int held = index - found->second.released;
    return held >= 0 && held < static_cast<int>(found->second.held.size()) ? found->second.held[held].get() : nullptr;
  }
  void Remove(const Chaine& kind) {
    const auto found = m_entries.find(kind);
    if (found == m_entries.end()) return;
    for (auto& child : found->second.held) {
      child->RemoveChildren(kind);
      child.reset();
    }
    m_entries.erase(found);
  }
  void RemoveAll() {
    while (!m_entries.empty()) Remove(Chaine(m_entries.begin()->first));
  }
  // Deletes the objects held; they keep counting.
  void Release() {
    for (auto& [kind, entry] : m_entries) {
      entry.released += static_cast<int>(entry.held.size());
      entry.held.clear();
    }
  }

 private:
  struct Entry {
    std::vector<std::unique_ptr<Element>> held;
    int released = 0;
  };
  std::map<Chaine, Entry, ZephalNameOrder> m_entries;
};
