#pragma once
// CBouton: one "Bouton" element of the button layout file, bound to its XML
// element, read into and written from an SBoutonCaisse.
#include <QFont>

#include "framework/nardel/EXMLElement.h"
#include "register/settings/SBoutonCaisse.h"

class CBouton {
 public:
  explicit CBouton(EXMLElement element) : m_element(element) {}
  virtual ~CBouton() = default;

  // Writes the button into its element. With a default button (the pad's
  // default style) the colours, font and picture flag equal to the
  // default's are left out, so that the button follows later changes of
  // that style; without one every attribute that has a value is written.
  // A button without code leaves an element stripped of everything.
  virtual void WriteElement(const SBoutonCaisse& button, const SBoutonCaisse* defaults = nullptr);
  // Reads the element into `button`; a missing attribute leaves the
  // caller's value.
  virtual void ReadElement(SBoutonCaisse& button) const;

  EXMLElement GetElement() const { return m_element; }

  // The fourteen "|"-separated fields of a font: height, width, escapement,
  // orientation, weight, italic, underline, strike-out, character set,
  // output precision, clip precision, quality, pitch and family, face.
  static Chaine PoliceText(const screen_store::LogFont& font);
  // The font of such a text: missing fields read as 0 and an empty face,
  // numbers out of range are clamped, the face cut to 31 characters.
  static screen_store::LogFont PoliceFromText(const Chaine& text);

  // The Qt font of a "Police" text, and the "Police" text of a Qt font
  // over the text it came from: an unchanged font gives back the same
  // fourteen fields, a changed one the fields Qt knows changed and the
  // others as they were (CBoutonPolice.cpp).
  static QFont FontFromPolice(const Chaine& text);
  static Chaine PoliceFromFont(const QFont& font, const Chaine& kept);

  // The text of a real, which RealFromText reads back to the same value.
  static Chaine RealText(float value);
  // 0 when the text holds no number.
  static float RealFromText(const Chaine& text);

 private:
  EXMLElement m_element;
};
