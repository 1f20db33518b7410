#pragma once
// EXMLDoc: an XML document written to a stream while it is made, element
// by element, so that a document of any size is never held whole: only the
// chain of the elements still open (the root, its open child, that one's
// open child...) is kept. The text is UTF-8 with its declaration, one
// element a line, indented by two spaces a level (but inside an element
// holding a text, whose content stays as it is); "&", "<" and ">" (and
// '"', a tab, a line feed in attributes) go as references, a carriage
// return always as "&#13;" so that a reader gives it back, and the
// characters XML 1.0 forbids (the control characters but the tab, the line
// feed and the carriage return) are dropped. Names and texts are
// Windows-1252 on this side. One thread at a time.
//
// EXMLGenElement: an element of an EXMLDoc, a handle lent by the document.
// An element is open from its start until a sibling of it or of one of its
// ancestors starts, or the document ends; a closed element takes nothing
// more (what is asked of it is refused), and a handle stays safe to ask.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Chaine.h"
#include "framework/palvik/EVariant.h"

class EInetOStream;
class EXMLDoc;
class EXMLElement;

class EXMLGenElement {
 public:
  EXMLGenElement() = default;

  bool IsNull() const { return m_doc == nullptr; }
  bool IsOpen() const;
  // Starts a child of this element, after the end of its open child; null,
  // nothing written, for an element closed or holding a text, or for a
  // name that is no valid name (EXMLData::IsValidName).
  EXMLGenElement Add(const Chaine& name);
  // The open child of that name; Add when the open child has another name
  // or there is none. Consecutive calls with one name give one element.
  EXMLGenElement operator[](const Chaine& name);
  // An attribute, only right after the element's start (before any child
  // or text); false otherwise and for a name that is no valid name.
  bool SetAttribute(const Chaine& name, const EVariant& value);
  // The element's text: an element holds a text or children, not both.
  // False for a closed element or one that already has either; an empty
  // text leaves the element empty.
  bool SetValue(const EVariant& value);

 private:
  friend class EXMLDoc;
  EXMLGenElement(EXMLDoc* doc, size_t depth, uint64_t serial) : m_doc(doc), m_depth(depth), m_serial(serial) {}

  EXMLDoc* m_doc = nullptr;
  size_t m_depth = 0;
  uint64_t m_serial = 0;
};

class EXMLDoc {
 public:
  // Starts the document on `stream`: the declaration and the root's start.
  // A root name that is no valid name writes nothing: the document then
  // has no root and SendEndTag fails.
  EXMLDoc(const Chaine& rootName, EInetOStream& stream);
  // An unfinished document is left so: the stream has what was flushed.
  ~EXMLDoc() = default;
  EXMLDoc(const EXMLDoc&) = delete;
  EXMLDoc& operator=(const EXMLDoc&) = delete;

  // The root element; null without one.
  EXMLGenElement GetRoot();
  // Ends every open element, the root last, and hands the rest of the text
  // to the stream: true when the whole document reached it. Elements take
  // nothing more afterwards; a second call does nothing and answers again.
  bool SendEndTag();
  // The stream's failure (its errno and text), or EINVAL without a root;
  // 0 while the document is sound.
  int GetError() const;
  Chaine GetErrorText() const;

  // Writes the tree of `root` as a document of its own, in the form above.
  // False for a null root or when the stream fails.
  static bool WriteTree(const EXMLElement& root, EInetOStream& stream);

 private:
  friend class EXMLGenElement;
  struct Open {
    std::string name;  // UTF-8
    uint64_t serial = 0;
    bool startOpen = false;  // the start tag waits for attributes
    bool children = false;
    bool text = false;
  };

  EXMLDoc(EInetOStream& stream, std::string_view rootName);
  void Begin(std::string_view rootName);
  bool IsOpen(size_t depth, uint64_t serial) const;
  // Ends the open elements below the element at `depth`.
  void CloseBelow(size_t depth);
  void CloseTop();
  // A child of the element at `depth`, which must be open; `mixed`: after
  // a text too (a tree read from elsewhere may hold both).
  EXMLGenElement Start(size_t depth, std::string_view name, bool mixed = false);
  bool Attribute(size_t depth, std::string_view name, std::string_view value);
  // `mixed`: after children too.
  bool Text(size_t depth, std::string_view text, bool mixed);
  void Indent(size_t depth);
  void Put(std::string_view bytes);
  void Flush();

  EInetOStream& m_stream;
  std::vector<Open> m_open;  // entries kept for their names' storage
  size_t m_count = 0;        // elements open
  uint64_t m_serial = 0;
  std::string m_buffer;
  std::string m_scratch;
  bool m_rooted = false;
  bool m_ended = false;
};
