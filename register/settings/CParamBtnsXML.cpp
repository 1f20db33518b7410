#include "register/settings/CParamBtnsXML.h"

#include "framework/palvik/EVariant.h"

namespace {
constexpr const char* kTag = "Bouton";
}

void CParamBtnsXML::ReadFromElement(EXMLElement holder) {
  m_boutons.clear();
  m_holder = holder;
  for (int i = 0; i < holder.Size(); ++i) {
    const EXMLElement child = holder[i];
    if (child.GetName() == kTag) m_boutons.push_back(std::make_unique<CBouton>(child));
  }
}

int CParamBtnsXML::GetNbBoutons(const Chaine& tag) const {
  return tag == kTag ? static_cast<int>(m_boutons.size()) : 0;
}

CBouton* CParamBtnsXML::GetBouton(const Chaine& tag, int index) const {
  if (tag != kTag || index < 0 || index >= static_cast<int>(m_boutons.size())) return nullptr;
  return m_boutons[index].get();
}

CBouton* CParamBtnsXML::AddBouton() {
  EXMLElement element = m_holder.Add(kTag);
  if (element.IsNull()) return nullptr;
  element.SetAttribute("n", EVariant(static_cast<int64_t>(m_boutons.size())));
  m_boutons.push_back(std::make_unique<CBouton>(element));
  return m_boutons.back().get();
}
