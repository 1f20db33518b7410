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

class EInetIStream;
class EInetOStream;

// Bounds of a file read: files come from users and other workstations.
struct EXMLLimits {
  size_t size = 8 << 20;     // bytes
  int depth = 256;           // elements nested in one another, the root included
  size_t elements = 500000;  // elements in all
  size_t attribute = 1 << 20;  // bytes of one attribute's value
  size_t text = 1 << 20;     // bytes of one text (UTF-8)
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
  // Reads the file `path` in place of the document, in the encoding its
  // declaration names: UTF-8 (also when it names none), ISO-8859-1 or
  // windows-1252 (UTF-16 and UTF-32 are told by their first bytes); a file
  // said to be UTF-8 whose bytes are not is taken as Windows-1252, as
  // earlier versions wrote it. False, the document then empty, when it
  // cannot be read, is no well-formed XML, names another encoding or passes
  // a bound; GetReadError then says which: the system's errno, EFBIG beyond
  // a bound, EBADMSG for what is not XML with one root element, names an
  // unknown encoding or has an element
  // naming an attribute twice.
  bool Read(const Chaine& path, const Limits& limits = Limits());
  // The same from the bytes of a stream, to its end; a stream that fails
  // gives its error (EInetStream::GetError).
  bool Read(EInetIStream& stream, const Limits& limits = Limits());
  int GetReadError() const { return m_readError; }
  // Writes the whole document to `path` in UTF-8, under a declaration that
  // names its encoding, through a new file put in place of the old one,
  // which stays whole when the write fails. A prefix that no declaration
  // of the document binds is bound on the root first, to a name of our
  // own ("urn:tralon:xml:" and the prefix), so that namespace-aware readers
  // take the file; reading asks for no binding. False for a document
  // without a root, or when the file cannot be written.
  bool Write(const Chaine& path) const;
  // Writes the document to a stream, as EXMLDoc writes its documents;
  // false for a document without a root or when the stream fails.
  bool Write(EInetOStream& stream) const;
  // The root element; null for an empty document.
  EXMLElement Data() const;

 private:
  // The document as the text Write puts in its file.
  std::string GetText() const;
  // Parses m_text in place of the document; the error, 0 when read.
  int Parse(const Limits& limits);

  std::unique_ptr<pugi::xml_document> m_document;
  // The text read, which the document's names and texts point into.
  std::string m_text;
  int m_readError = 0;
};
