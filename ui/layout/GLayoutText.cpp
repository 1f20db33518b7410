// The texts a layout stores its styles and columns in, read and written
// apart from any window or grid.
#include <cstdio>

#include "ui/layout/GLayoutSettings.h"

// --- names in stored texts ---------------------------------------------------

Chaine GLayoutSettings::EncodeName(const Chaine& text) {
  Chaine out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (c == ' ') out += "@";
    else if (c == '@') out += "%40";
    else if (c == '%') out += "%25";
    else out += Chaine(&c, 1);
  }
  return out;
}

Chaine GLayoutSettings::DecodeName(const Chaine& text) {
  Chaine out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (c == '@') {
      out += " ";
    } else if (c == '%' && i + 2 < text.GetLength() && text[i + 1] == '4' && text[i + 2] == '0') {
      out += "@";
      i += 2;
    } else if (c == '%' && i + 2 < text.GetLength() && text[i + 1] == '2' && text[i + 2] == '5') {
      out += "%";
      i += 2;
    } else {
      out += Chaine(&c, 1);
    }
  }
  return out;
}

bool GLayoutSettings::ParseStyle(const Chaine& text, GridStyleDef& style) {
  int bs, bc, back, fore, italic, underline, strike, charset, outp, clip, quality, pitch;
  long height, width, esc, orient, weight;
  char face[256] = {};
  if (std::sscanf(text.GetString(), "%d %d, %d %d, %ld %ld %ld %ld %ld %d %d %d %d %d %d %d %d %255s", &bs, &bc,
                  &back, &fore, &height, &width, &esc, &orient, &weight, &italic, &underline, &strike, &charset,
                  &outp, &clip, &quality, &pitch, face) != 18)
    return false;
  const Chaine faceName = DecodeName(face);
  if (faceName.GetLength() > 31) return false;
  style.bordersStyle = static_cast<uint32_t>(bs);
  style.bordersColor = static_cast<uint32_t>(bc);
  style.backColor = static_cast<uint32_t>(back);
  style.textColor = static_cast<uint32_t>(fore);
  style.font.height = static_cast<int32_t>(height);
  style.font.width = static_cast<int32_t>(width);
  style.font.escapement = static_cast<int32_t>(esc);
  style.font.orientation = static_cast<int32_t>(orient);
  style.font.weight = static_cast<int32_t>(weight);
  style.font.italic = static_cast<uint8_t>(italic);
  style.font.underline = static_cast<uint8_t>(underline);
  style.font.strikeOut = static_cast<uint8_t>(strike);
  style.font.charSet = static_cast<uint8_t>(charset);
  style.font.outPrecision = static_cast<uint8_t>(outp);
  style.font.clipPrecision = static_cast<uint8_t>(clip);
  style.font.quality = static_cast<uint8_t>(quality);
  style.font.pitchAndFamily = static_cast<uint8_t>(pitch);
  style.font.faceName = faceName;
  return true;
}

Chaine GLayoutSettings::FormatStyle(const GridStyleDef& style) {
  const ELogFont& f = style.font;
  Chaine text;
  text.Format("%d %d, %d %d, %ld %ld %ld %ld %ld %d %d %d %d %d %d %d %d %s", static_cast<int>(style.bordersStyle),
              static_cast<int>(style.bordersColor), static_cast<int>(style.backColor),
              static_cast<int>(style.textColor), static_cast<long>(f.height), static_cast<long>(f.width),
              static_cast<long>(f.escapement), static_cast<long>(f.orientation), static_cast<long>(f.weight),
              f.italic, f.underline, f.strikeOut, f.charSet, f.outPrecision, f.clipPrecision, f.quality,
              f.pitchAndFamily, EncodeName(f.faceName).GetString());
  return text;
}

Chaine GLayoutSettings::FormatColumn(uint32_t field, int width, uint32_t flags, unsigned linkCount) {
  Chaine text;
  text.Format("%u,%u,%u,%u,%ul", field, static_cast<unsigned>(width), flags, 4294967295u, linkCount);
  return text;
}

bool GLayoutSettings::ParseColumn(const Chaine& text, uint32_t& field, int& width, uint32_t& flags,
                                  int& linkCount) {
  unsigned f = 0, w = 0, fl = 0, unused = 0, links = 0;
  if (std::sscanf(text.GetString(), "%u,%u,%u,%u,%u", &f, &w, &fl, &unused, &links) != 5) return false;
  field = f;
  width = static_cast<int>(w);
  flags = fl;
  linkCount = static_cast<int>(links);
  return true;
}
