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

#include "base/Chaine.h"
#include "exchange/ZephalGenElement.h"
#include "exchange/ZephalRecordFields.h"

class DDicoHandler;
class EInetIStream;
class EInetOStream;
class EXMLDoc;
class EXMLReader;

class ZephalGenDoc : public ZephalGenElement, public ZephalKinds<ZephalGenElement> {
 public:
  // Output mode: starts the document of that root on `stream`, which must
  // outlive the document.
  ZephalGenDoc(const Chaine& rootName, EInetOStream& stream, const DDicoHandler* dictionary = nullptr);
  // Input mode, an empty tree.
  explicit ZephalGenDoc(const DDicoHandler* dictionary = nullptr);
  ~ZephalGenDoc() override;

  bool IsOutput() const { return m_output != nullptr; }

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
  int m_lastError = 0;
  Chaine m_lastErrorText;
  const DDicoHandler* m_dictionary;
  ZephalFieldsCache m_fields;
};
