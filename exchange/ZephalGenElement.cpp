#include "exchange/ZephalGenElement.h"

#include <memory>

#include "exchange/ZephalGenDoc.h"
#include "exchange/ZephalParse.h"
#include "framework/nardel/EXMLData.h"

ZephalGenElement* ZephalGenElement::AddChild(const Chaine& kindName) {
  const sGenNode* kind = m_doc ? m_doc->FindKind(kindName) : nullptr;
  if (!kind || !EXMLData::IsValidName(kind->name) ||
      (!kind->collection.IsEmpty() && !EXMLData::IsValidName(kind->collection)))
    return nullptr;
  const EVariant number(static_cast<int64_t>(GetChildCount(kind->name)));
  if (m_doc->IsOutput()) {
    EXMLGenElement own = m_output;
    if (!own.IsOpen()) return nullptr;
    // The children written before are closed on the stream.
    m_children.Release();
    EXMLGenElement parent = kind->collection.IsEmpty() ? own : own[kind->collection];
    EXMLGenElement element = parent.Add(kind->name);
    if (element.IsNull()) return nullptr;
    element.SetAttribute("n", number);
    return Adopt(*kind, element, EXMLElement());
  }
  if (m_element.IsNull()) return nullptr;
  EXMLElement own = m_element;
  EXMLElement parent = kind->collection.IsEmpty() ? own : own.GetOrAdd(kind->collection);
  EXMLElement element = parent.Add(kind->name);
  element.SetAttribute("n", number);
  return Adopt(*kind, EXMLGenElement(), element);
}

void ZephalGenElement::RemoveChildren(const Chaine& kind) { m_children.Remove(kind); }

void ZephalGenElement::RemoveAllChildren() { m_children.RemoveAll(); }

int ZephalGenElement::Parse(const EXMLElement& element) {
  m_element = element;
  if (!m_doc) return element.Size();
  const ZephalRubricFields* fields = m_rubric ? &m_doc->GetFieldsCache().Get(*m_rubric) : nullptr;
  return ZephalParse(element, *m_doc, fields, [this](const sGenNode& kind, const EXMLElement& xml) {
    return Adopt(kind, EXMLGenElement(), xml);
  });
}

ZephalGenElement* ZephalGenElement::Adopt(const sGenNode& kind, const EXMLGenElement& output,
                                          const EXMLElement& element) {
  std::unique_ptr<ZephalGenElement> child(kind.create());
  ZephalGenElement* made = child.get();
  made->SetDoc(m_doc);
  made->SetOutputElement(output);
  made->SetElement(element);
  made->SetRubric(kind.dicoId ? m_doc->FindRubric(kind.dicoId) : nullptr);
  m_children.Add(kind.name, std::move(child));
  return made;
}
