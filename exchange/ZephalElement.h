#pragma once
// ZephalElement: an element object of the tree family: one record of an
// exchanged document, bound to its element of the document's tree
// (EXMLReader), with the element objects of its own records (the contacts
// of a customer, the lines of a document) as children by kind. The
// document (ZephalDoc) registers the kinds; a subclass writes a record
// into its element (WriteRecord) and reads one from it (ReadRecord).
//
// The element objects belong to their parent: RemoveChildren,
// RemoveAllChildren or the parent's destruction deletes them. Their XML
// elements belong to the document's tree. One thread at a time.
#include <cstdint>

#include "base/Chaine.h"
#include "exchange/ZephalKinds.h"
#include "exchange/ZephalRecordFields.h"
#include "framework/nardel/EXMLElement.h"

class DRubric;
class ZephalDoc;
class ZephalElement;

using sNode = ZephalKind<ZephalElement>;

class ZephalElement {
 public:
  ZephalElement() = default;
  virtual ~ZephalElement() = default;
  ZephalElement(const ZephalElement&) = delete;
  ZephalElement& operator=(const ZephalElement&) = delete;

  // The record of `size` bytes written into the element / read from it.
  virtual void WriteRecord(const void* record, int size) = 0;
  virtual void ReadRecord(void* record, int size) = 0;

  // A new child element object of the kind of that name, its XML element
  // added to this one's (in the kind's collection element, added when
  // missing, when the kind has one) with the attribute "n", its number
  // among this object's children of the kind. The caller then writes its
  // record and adds its own children. Null, nothing added, when the
  // document has no kind of that name.
  ZephalElement* AddChild(const Chaine& kind);
  // Deletes every child object of the kind (in each, first its own
  // children of that kind); the XML stays.
  void RemoveChildren(const Chaine& kind);
  void RemoveAllChildren();
  // The number of child objects of the kind; the one at `index`, null past
  // the end.
  int GetChildCount(const Chaine& kind) const { return m_children.Count(kind); }
  ZephalElement* GetChild(const Chaine& kind, int index) const { return m_children.Get(kind, index); }

  // Takes `element` as its own and builds its children from it (see
  // ZephalParse.h); the number of child elements of `element`.
  int Parse(const EXMLElement& element);

  const EXMLElement& GetElement() const { return m_element; }
  void SetElement(const EXMLElement& element) { m_element = element; }
  const DRubric* GetRubric() const { return m_rubric; }
  void SetRubric(const DRubric* rubric) { m_rubric = rubric; }
  ZephalDoc* GetDoc() const { return m_doc; }
  void SetDoc(ZephalDoc* doc) { m_doc = doc; }
  const ZephalExcluded& GetExcludedFields() const { return m_excluded; }

 protected:
  // The fields WriteRecord leaves out, added by a subclass's constructor.
  void AddExcludedField(uint32_t id) { m_excluded.Add(id); }

 private:
  ZephalElement* Adopt(const sNode& kind, const EXMLElement& element);

  EXMLElement m_element;
  const DRubric* m_rubric = nullptr;
  ZephalDoc* m_doc = nullptr;
  ZephalChildren<ZephalElement> m_children;
  ZephalExcluded m_excluded;
};
