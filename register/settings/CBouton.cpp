#include "register/settings/CBouton.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "framework/palvik/EVariant.h"

namespace {

// A decimal number of the text, clamped to [low, high]; 0 when there is none.
int64_t Field(const char* begin, const char* end, int64_t low, int64_t high) {
  while (begin < end && *begin == ' ') ++begin;
  if (begin < end && *begin == '+') ++begin;
  int64_t value = 0;
  const auto [ptr, error] = std::from_chars(begin, end, value);
  if (error == std::errc::result_out_of_range) return ptr > begin && *begin == '-' ? low : high;
  if (error != std::errc()) return 0;
  return value < low ? low : value > high ? high : value;
}

void SetOrRemove(EXMLElement& element, const char* name, bool write, const EVariant& value) {
  if (write)
    element.SetAttribute(name, value);
  else
    element.RemoveAttribute(name);
}

}  // namespace

Chaine CBouton::PoliceText(const screen_store::LogFont& f) {
  Chaine text;
  const Chaine face(f.faceName, static_cast<int>(strnlen(f.faceName, sizeof f.faceName)));
  text.Format("%d|%d|%d|%d|%d|%u|%u|%u|%u|%u|%u|%u|%u|%s", f.height, f.width, f.escapement, f.orientation, f.weight,
              unsigned{f.italic}, unsigned{f.underline}, unsigned{f.strikeOut}, unsigned{f.charSet},
              unsigned{f.outPrecision}, unsigned{f.clipPrecision}, unsigned{f.quality}, unsigned{f.pitchAndFamily},
              face);
  return text;
}

screen_store::LogFont CBouton::PoliceFromText(const Chaine& text) {
  screen_store::LogFont f;
  int32_t* ints[] = {&f.height, &f.width, &f.escapement, &f.orientation, &f.weight};
  uint8_t* bytes[] = {&f.italic, &f.underline, &f.strikeOut, &f.charSet, &f.outPrecision, &f.clipPrecision,
                      &f.quality, &f.pitchAndFamily};
  const char* p = text.GetString();
  const char* end = p + text.GetLength();
  for (int field = 0; field < 13 && p <= end; ++field) {
    const char* bar = static_cast<const char*>(std::memchr(p, '|', end - p));
    const char* stop = bar ? bar : end;
    if (field < 5)
      *ints[field] = static_cast<int32_t>(
          Field(p, stop, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    else
      *bytes[field - 5] = static_cast<uint8_t>(Field(p, stop, 0, 255));
    if (!bar) return f;
    p = bar + 1;
  }
  // The face is the rest, cut to fit its field.
  const size_t length = std::min<size_t>(end - p, sizeof f.faceName - 1);
  std::memcpy(f.faceName, p, length);
  return f;
}

Chaine CBouton::RealText(float value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? Chaine(buffer, static_cast<int>(end - buffer)) : Chaine("0");
}

float CBouton::RealFromText(const Chaine& text) {
  Chaine copy = text;
  copy.TrimLeftChars(" \t");
  copy.TrimRightChars(" \t");
  // Another writer may have used a decimal comma.
  copy.ReplaceChar(',', '.');
  const char* begin = copy.GetString();
  if (*begin == '+') ++begin;
  float value = 0;
  const auto [ptr, error] = std::from_chars(begin, copy.GetString() + copy.GetLength(), value);
  return error == std::errc() ? value : 0.0f;
}

void CBouton::WriteElement(const SBoutonCaisse& b, const SBoutonCaisse* d) {
  if (b.code.IsEmpty()) {
    m_element.RemoveAll();
    return;
  }
  m_element.SetAttribute("Code", b.code);
  SetOrRemove(m_element, "Couleur", !d || d->faceColour != b.faceColour, EVariant(int64_t{b.faceColour}));
  SetOrRemove(m_element, "Police", !d || std::memcmp(&d->font, &b.font, sizeof b.font) != 0, PoliceText(b.font));
  SetOrRemove(m_element, "CouleurPolice", !d || d->captionColour != b.captionColour,
              EVariant(int64_t{b.captionColour}));
  SetOrRemove(m_element, "bImage", !d || d->pictureShown != b.pictureShown, EVariant(b.pictureShown));
  SetOrRemove(m_element, "FichierImage", !b.pictureFile.IsEmpty(), b.pictureFile);
  SetOrRemove(m_element, "Left", b.left != 0, RealText(b.left));
  SetOrRemove(m_element, "Right", b.right != 0, RealText(b.right));
  SetOrRemove(m_element, "Top", b.top != 0, RealText(b.top));
  SetOrRemove(m_element, "Bottom", b.bottom != 0, RealText(b.bottom));
  m_element.SetAttribute("MasquerTxt", EVariant(b.captionHidden));
  SetOrRemove(m_element, "Donnee", !b.data.IsEmpty(), b.data);
}

void CBouton::ReadElement(SBoutonCaisse& b) const {
  const EXMLElement& e = m_element;
  if (e.HasAttribute("Code")) b.code = e.GetAttribute("Code").AsChaine();
  if (e.HasAttribute("Couleur")) b.faceColour = static_cast<uint32_t>(e.GetAttribute("Couleur").AsInt64());
  if (e.HasAttribute("Police")) b.font = PoliceFromText(e.GetAttribute("Police").AsChaine());
  if (e.HasAttribute("CouleurPolice"))
    b.captionColour = static_cast<uint32_t>(e.GetAttribute("CouleurPolice").AsInt64());
  if (e.HasAttribute("bImage")) b.pictureShown = e.GetAttribute("bImage").AsBool();
  if (e.HasAttribute("FichierImage")) b.pictureFile = e.GetAttribute("FichierImage").AsChaine();
  if (e.HasAttribute("Left")) b.left = RealFromText(e.GetAttribute("Left").AsChaine());
  if (e.HasAttribute("Right")) b.right = RealFromText(e.GetAttribute("Right").AsChaine());
  if (e.HasAttribute("Top")) b.top = RealFromText(e.GetAttribute("Top").AsChaine());
  if (e.HasAttribute("Bottom")) b.bottom = RealFromText(e.GetAttribute("Bottom").AsChaine());
  if (e.HasAttribute("MasquerTxt")) b.captionHidden = e.GetAttribute("MasquerTxt").AsBool();
  if (e.HasAttribute("Donnee")) b.data = e.GetAttribute("Donnee").AsChaine();
}
