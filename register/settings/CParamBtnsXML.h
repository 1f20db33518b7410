#pragma once
// CParamBtnsXML: the buttons of one pad in the button layout file: one
// CBouton for each "Bouton" child of its holder element (a "Famille", a
// "Rayon" under "Familles", "Rayons" or "Divers").
#include <memory>
#include <vector>

#include "framework/nardel/EXMLElement.h"
#include "register/settings/CBouton.h"

class CParamBtnsXML {
 public:
  CParamBtnsXML() = default;
  virtual ~CParamBtnsXML() = default;
  CParamBtnsXML(const CParamBtnsXML&) = delete;
  CParamBtnsXML& operator=(const CParamBtnsXML&) = delete;

  // Forgets the buttons held, attaches `holder` and builds one CBouton for
  // each of its "Bouton" children, in document order.
  void ReadFromElement(EXMLElement holder);
  // The number of buttons of that tag; 0 for any other tag than "Bouton".
  int GetNbBoutons(const Chaine& tag) const;
  // The button at `index`; null past the end and for another tag.
  CBouton* GetBouton(const Chaine& tag, int index) const;
  // Appends a "Bouton" child to the holder, its "n" the number of buttons
  // before it, and returns its CBouton; null without a holder.
  CBouton* AddBouton();
  // Forgets every CBouton; the XML stays.
  void RemoveBoutons() { m_boutons.clear(); }

  EXMLElement GetElement() const { return m_holder; }

 private:
  EXMLElement m_holder;
  std::vector<std::unique_ptr<CBouton>> m_boutons;
};
