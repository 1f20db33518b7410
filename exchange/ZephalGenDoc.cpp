#include "exchange/ZephalGenDoc.h"

#include "framework/corvash/EInetStream.h"
#include "framework/nardel/EXMLDoc.h"
#include "framework/nardel/EXMLReader.h"

ZephalGenDoc::ZephalGenDoc(const Chaine& rootName, EInetOStream& stream, const DDicoHandler* dictionary)
    : m_output(std::make_unique<EXMLDoc>(rootName, stream)), m_dictionary(ZephalDictionary(dictionary)) {
  SetDoc(this);
  SetOutputElement(m_output->GetRoot());
}

ZephalGenDoc::ZephalGenDoc(const DDicoHandler* dictionary)
    : m_input(std::make_unique<EXMLReader>()), m_dictionary(ZephalDictionary(dictionary)) {
  SetDoc(this);
}

// The element objects go before the document they point into.
ZephalGenDoc::~ZephalGenDoc() { RemoveAllChildren(); }

bool ZephalGenDoc::EndDocument() {
  if (!m_output || m_output->SendEndTag()) return true;
  SetLastError(m_output->GetError(), m_output->GetErrorText());
  return false;
}

bool ZephalGenDoc::Read(EInetIStream& stream) {
  if (!m_input) return false;
  RemoveAllChildren();
  SetElement(EXMLElement());
  Chaine text;
  if (const int error = ZephalReadTree(*m_input, stream, text)) {
    SetLastError(error, text);
    return false;
  }
  Parse(m_input->Data());
  return true;
}

bool ZephalGenDoc::ReadFromElement(const EXMLElement& element) {
  if (!m_input) return false;
  RemoveAllChildren();
  SetElement(EXMLElement());
  if (element.IsNull()) return false;
  Parse(element);
  return true;
}

const DRubric* ZephalGenDoc::FindRubric(uint32_t id) const { return ZephalFindRubric(m_dictionary, id); }

void ZephalGenDoc::SetLastError(int code, const Chaine& text) {
  m_lastError = code;
  m_lastErrorText = text;
}
