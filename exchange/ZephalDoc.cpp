#include "exchange/ZephalDoc.h"

#include "framework/corvash/EInetStream.h"
#include "framework/nardel/EXMLDoc.h"

ZephalDoc::ZephalDoc(const DDicoHandler* dictionary) : m_dictionary(ZephalDictionary(dictionary)) { SetDoc(this); }

// The element objects go before the tree they point into.
ZephalDoc::~ZephalDoc() { RemoveAllChildren(); }

bool ZephalDoc::Create(const Chaine& rootName) {
  RemoveAllChildren();
  SetElement(EXMLElement());
  if (!m_tree.Create(rootName)) return false;
  SetElement(m_tree.Data());
  return true;
}

bool ZephalDoc::Read(EInetIStream& stream) {
  RemoveAllChildren();
  SetElement(EXMLElement());
  Chaine text;
  if (const int error = ZephalReadTree(m_tree, stream, text)) {
    SetLastError(error, text);
    return false;
  }
  Parse(m_tree.Data());
  return true;
}

bool ZephalDoc::ReadFromElement(const EXMLElement& element) {
  RemoveAllChildren();
  SetElement(EXMLElement());
  if (element.IsNull()) return false;
  Parse(element);
  return true;
}

bool ZephalDoc::Write(EInetOStream& stream) {
  if (GetElement().IsNull()) return false;
  if (EXMLDoc::WriteTree(GetElement(), stream)) return true;
  SetLastError(stream.GetError(), stream.GetErrorText());
  return false;
}

const DRubric* ZephalDoc::FindRubric(uint32_t id) const { return ZephalFindRubric(m_dictionary, id); }

void ZephalDoc::SetLastError(int code, const Chaine& text) {
  m_lastError = code;
  m_lastErrorText = text;
}
