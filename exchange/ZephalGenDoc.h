#pragma once
// ZephalGenDoc: a document of the generating family. In output mode it
// writes itself to a stream as it is made (EXMLDoc): the root's start at
// construction, then each element as it is added, and the end of the root
// at EndDocument, so that a whole catalogue is never held as a tree. In
// input mode it reads a whole tree, as ZephalDoc does. A subclass
// registers its kinds in its constructor (AddElementKind), before
// anything is read or added; the registry is the document's own. The
// document is itself the element of its root: its WriteRecord and
// ReadRecord are those of its own header. Rubrics come from the dictionary
// given, or the open dossier's. One thread at a time.
#include <cstdint>
#include <memory>
#include <type_traits>

#include "base/Chaine.h"
#include "exchange/ZephalGenElement.h"
#include "exchange/ZephalRecordFields.h"

class DDicoHandler;
class EInetIStream;
class EInetOStream;
class EXMLDoc;
class EXMLReader;

class ZephalGenDoc : public ZephalGenElement {
 public:
  // Output mode: starts the document of that root on `stream`, which must
  // outlive the document.
  ZephalGenDoc(const Chaine& rootName, EInetOStream& stream, const DDicoHandler* dictionary = nullptr);
  // Input mode, an empty tree.
  explicit ZephalGenDoc(const DDicoHandler* dictionary = nullptr);
  ~ZephalGenDoc() override;

  bool IsOutput() const { return m_output != nullptr; }

  // Registers a kind whose element objects are T's, replacing one of the
  // same name (and, among the collections, one of the same collection).
  template <class T>
  void AddElementKind(const Chaine& name, const Chaine& collection, uint32_t dicoId) {
    static_assert(std::is_base_of_v<ZephalGenElement, T>, "an element of the generating family");
    m_kinds.Add(sGenNode{&ZephalCreate<ZephalGenElement, T>, name, collection, dicoId});
  }
  const sGenNode* FindKind(const Chaine& name, bool topLevel = false) const { return m_kinds.Find(name, topLevel); }
  const sGenNode* FindCollectionKind(const Chaine& collection) const { return m_kinds.FindCollection(collection); }
  const ZephalKinds<ZephalGenElement>& GetKinds() const { return m_kinds; }

  // Output mode: ends the root, after the last element; true when the
  // whole document reached the stream, else false with the stream's error
  // as the last error. Input mode: true, nothing done.
  bool EndDocument();
  // Input mode: as ZephalDoc::Read and ZephalDoc::ReadFromElement. False
  // in output mode.
  bool Read(EInetIStream& stream);
  bool ReadFromElement(const EXMLElement& element);

  int GetLastError() const { return m_lastError; }
  const Chaine& GetLastErrorText() const { return m_lastErrorText; }

  const DRubric* FindRubric(uint32_t id) const;
  ZephalFieldsCache& GetFieldsCache() { return m_fields; }

 private:
  void SetLastError(int code, const Chaine& text);

  std::unique_ptr<EXMLDoc> m_output;
  std::unique_ptr<EXMLReader> m_input;
  ZephalKinds<ZephalGenElement> m_kinds;
  int m_lastError = 0;
  Chaine m_lastErrorText;
  const DDicoHandler* m_dictionary;
  ZephalFieldsCache m_fields;
};
