#include "exchange/ZephalElement.h"

#include <memory>

#include "exchange/ZephalDoc.h"
#include "exchange/ZephalParse.h"
#include "framework/nardel/EXMLData.h"

ZephalElement* ZephalElement::AddChild(const Chaine& kindName) {
  const sNode* kind = m_doc ? m_doc->FindKind(kindName) : nullptr;
  if (!kind || m_element.IsNull() || !EXMLData::IsValidName(kind->name) ||
      (!kind->collection.IsEmpty() && !EXMLData::IsValidName(kind->collection)))
    return nullptr;
  EXMLElement parent = m_element;
  if (!kind->collection.IsEmpty()) {
    if (!parent.Exist(kind->collection)) parent.Add(kind->collection);
    parent = parent.Sub(kind->collection, -1);
  }
  EXMLElement element = parent.Add(kind->name);
  element.SetAttribute("n", EVariant(static_cast<int64_t>(GetChildCount(kind->name))));
  return Adopt(*kind, element);
}

void ZephalElement::RemoveChildren(const Chaine& kind) { m_children.Remove(kind); }

void ZephalElement::RemoveAllChildren() { m_children.RemoveAll(); }

int ZephalElement::Parse(const EXMLElement& element) {
  m_element = element;
  if (!m_doc) return element.Size();
  const ZephalRubricFields* fields = m_rubric ? &m_doc->GetFieldsCache().Get(*m_rubric) : nullptr;
  return ZephalParse(element, *m_doc, fields,
                     [this](const sNode& kind, const EXMLElement& xml) { return Adopt(kind, xml); });
}

ZephalElement* ZephalElement::Adopt(const sNode& kind, const EXMLElement& element) {
  std::unique_ptr<ZephalElement> child(kind.create());
  ZephalElement* made = child.get();
  made->SetDoc(m_doc);
  made->SetElement(element);
  made->SetRubric(kind.dicoId ? m_doc->FindRubric(kind.dicoId) : nullptr);
  m_children.Add(kind.name, std::move(child));
  return made;
}
