#pragma once
// ZephalGenElement: an element object of the generating family. Its
// document (ZephalGenDoc) either writes (output mode) or reads (input
// mode). In output mode each element goes to the stream as it is added:
// a record's fields are written (WriteRecord) before its children are
// added, and the records of one kind follow one another so that they share
// one collection element. An element's text is on the stream once it is
// closed, so a parent keeps only the object of the child it wrote last:
// adding a child deletes the objects of the children added before it
// (with theirs), and the memory of a document does not grow with its
// records. The pointer AddChild gives is valid until the next AddChild on
// the same element or on one above it. In input mode the document holds a
// tree, as in the tree family.
//
// The element objects belong to their parent, their XML elements to the
// document. One thread at a time.
#include <cstdint>
#include <span>

#include "base/Chaine.h"
#include "exchange/ZephalKinds.h"
#include "exchange/ZephalRecordFields.h"
#include "framework/nardel/EXMLDoc.h"
#include "framework/nardel/EXMLElement.h"

class DRubric;
class ZephalGenDoc;
class ZephalGenElement;

using sGenNode = ZephalKind<ZephalGenElement>;

class ZephalGenElement {
 public:
  ZephalGenElement() = default;
  virtual ~ZephalGenElement() = default;
  ZephalGenElement(const ZephalGenElement&) = delete;
  ZephalGenElement& operator=(const ZephalGenElement&) = delete;

  // The record of `size` bytes written into the element / read from it.
  virtual void WriteRecord(const void* record, int size) = 0;
  virtual void ReadRecord(void* record, int size) = 0;
  // Reads at least the fields whose bytes meet [from, to) (a key): the
  // whole record unless the kind can read a part.
  virtual void ReadRecordPart(void* record, int size, int from, int to) {
    (void)from;
    (void)to;
    ReadRecord(record, size);
  }

  // A new child element object of the kind of that name, its element
  // started under this one's (in the kind's collection element, the open
  // one or a new one, when the kind has one) with the attribute "n", its
  // number among this object's children of the kind. Null, nothing
  // written, when the document has no kind of that name or this element
  // is closed.
  ZephalGenElement* AddChild(const Chaine& kind);
  // Deletes every child object of the kind (in each, first its own
  // children of that kind); what was written stays.
  void RemoveChildren(const Chaine& kind);
  void RemoveAllChildren();
  // The number of children of the kind (in output mode: written); the
  // object at `index`, null past the end or once deleted.
  int GetChildCount(const Chaine& kind) const { return m_children.Count(kind); }
  ZephalGenElement* GetChild(const Chaine& kind, int index) const { return m_children.Get(kind, index); }

  // Input mode: takes `element` as its own and builds its children from
  // it (see ZephalParse.h); the number of child elements of `element`.
  int Parse(const EXMLElement& element);

  const EXMLGenElement& GetOutputElement() const { return m_output; }
  void SetOutputElement(const EXMLGenElement& element) { m_output = element; }
  const EXMLElement& GetElement() const { return m_element; }
  void SetElement(const EXMLElement& element) { m_element = element; }
  const DRubric* GetRubric() const { return m_rubric; }
  void SetRubric(const DRubric* rubric) { m_rubric = rubric; }
  ZephalGenDoc* GetDoc() const { return m_doc; }
  void SetDoc(ZephalGenDoc* doc) { m_doc = doc; }
  const ZephalExcluded& GetExcludedFields() const { return m_excluded; }

 protected:
  // The fields WriteRecord leaves out, added by a subclass's constructor.
  void AddExcludedField(uint32_t id) { m_excluded.Add(id); }
  void AddExcludedFields(std::span<const uint32_t> ids) { m_excluded.Add(ids); }

 private:
  ZephalGenElement* Adopt(const sGenNode& kind, const EXMLGenElement& output, const EXMLElement& element);

  EXMLGenElement m_output;
  EXMLElement m_element;
  const DRubric* m_rubric = nullptr;
  ZephalGenDoc* m_doc = nullptr;
  ZephalChildren<ZephalGenElement> m_children;
  ZephalExcluded m_excluded;
};
