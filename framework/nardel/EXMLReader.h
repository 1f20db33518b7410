#pragma once
// EXMLReader: an XML document held in memory, read from and written to a
// file whole. Its elements are reached from its root (Data). Not copied;
// one thread at a time.
#include <cstddef>
#include <memory>
#include <string>

#include "base/Chaine.h"
#include "framework/nardel/EXMLElement.h"

namespace pugi {
class xml_document;
}

// Bounds of a file read: files come from users and other workstations.
struct EXMLLimits {
  size_t size = 8 << 20;     // bytes
  int depth = 256;           // elements nested in one another, the root included
  size_t elements = 500000;  // elements in all
  size_t attribute = 1 << 20;  // bytes of one attribute's value
};

class EXMLReader {
 public:
  using Limits = EXMLLimits;

  // An empty document, without a root.
  EXMLReader();
  virtual ~EXMLReader();
  EXMLReader(const EXMLReader&) = delete;
  EXMLReader& operator=(const EXMLReader&) = delete;

  // Starts a new document whose root is `rootName`; false, and the
  // document empty, when the name is no valid name.
  bool Create(const Chaine& rootName);
  // Reads the file `path` (any encoding its declaration names, UTF-8 when it
  // names none; a file that is no UTF-8 nor UTF-16 or UTF-32 with its
  // byte-order mark is taken as Windows-1252, as earlier versions wrote
  // it) in place of the document. False, the document then empty,
  // when it cannot be read, is no well-formed XML or passes a bound;
  // GetReadError then says which: the system's errno, EFBIG beyond a bound,
  // EBADMSG for what is not XML with one root element or has an element
  // naming an attribute twice.
  bool Read(const Chaine& path, const Limits& limits = Limits());
  int GetReadError() const { return m_readError; }
  // Writes the whole document to `path` in UTF-8, under a declaration that
  // names its encoding, through a new file put in place of the old one,
  // which stays whole when the write fails. A prefix that no declaration
  // of the document binds is bound on the root first, to a name of our
  // own ("urn:tralon:xml:" and the prefix), so that namespace-aware readers
  // take the file; reading asks for no binding. False for a document
  // without a root, or when the file cannot be written.
  bool Write(const Chaine& path) const;
  // The root element; null for an empty document.
  EXMLElement Data() const;

 private:
  // The document as the text Write puts in its file.
  std::string GetText() const;

  std::unique_ptr<pugi::xml_document> m_document;
  // The text read, which the document's names and texts point into.
  std::string m_text;
  int m_readError = 0;
};
