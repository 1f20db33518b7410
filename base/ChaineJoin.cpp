// Joining lists into one text; texts exchanged with Mac systems.
#include <string>

#include "base/Chaine.h"
#include "base/CodePage.h"

namespace {

Chaine Joined(const char* separator, int separatorLength, const PTableau<Chaine>& list, char quote) {
  std::string out;
  for (int i = 0; i < list.GetSize(); ++i) {
    if (i) out.append(separator, separatorLength);
    if (quote) {
      Chaine element(list[i]);
      element.Quote(quote);
      out.append(element.GetString(), element.GetLength());
    } else {
      out.append(list[i].GetString(), list[i].GetLength());
    }
  }
  return Chaine(out.data(), static_cast<int>(out.size()));
}

// Mac OS Roman 0x80 to 0xFF, in the form where 0xDB is the currency sign.
const char16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 0x80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 0x90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // 0xA0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // 0xB0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // 0xC0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // 0xD0
    0x00FF, 0x0178, 0x2044, 0x00A4, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // 0xE0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // 0xF0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

struct MacTables {
  unsigned char macToAnsi[256];
  unsigned char ansiToMac[256];

  MacTables() {
    for (int c = 0; c < 256; ++c) macToAnsi[c] = ansiToMac[c] = static_cast<unsigned char>(c);
    for (int c = 0x80; c < 256; ++c) macToAnsi[c] = ansiToMac[c] = ' ';
    for (int mac = 0x80; mac < 256; ++mac) {
      unsigned char ansi;
      if (UnicodeToCp1252(kMacRoman[mac - 0x80], &ansi)) {
        macToAnsi[mac] = ansi;
        ansiToMac[ansi] = static_cast<unsigned char>(mac);
      }
    }
    // Where the exchange with Mac systems departs from the published mapping.
    const unsigned char fromMac[][2] = {
        {0xAA, '/'},  {0xAD, '~'},  {0xB0, 'V'},  {0xB2, '#'},  {0xB3, '<'},  {0xB6, 'o'},
        {0xBD, 0x99}, {0xDA, 0x9B}, {0xDC, 0x89}, {0xDD, 0x8B}, {0xF5, 'i'},
        {0xB7, ' '},  {0xB8, ' '},  {0xB9, ' '},  {0xBA, ' '},  {0xC3, ' '},  {0xC5, ' '},
        {0xC6, ' '},  {0xD7, ' '},  {0xDE, ' '},  {0xDF, ' '},  {0xE4, ' '},  {0xF0, ' '},
        {0xF9, ' '},  {0xFA, ' '},  {0xFB, ' '},  {0xFD, ' '},  {0xFE, ' '},  {0xFF, ' '},
    };
    for (const auto& entry : fromMac) macToAnsi[entry[0]] = entry[1];
    // Ï keeps its own Mac letter (0xEC): Mac 0xCF is œ.
    const unsigned char toMac[][2] = {
        {0x80, 'E'},  {0x89, 0xDC}, {0x8A, 'S'},  {0x8B, 0xDD}, {0x8D, 'i'},  {0x8E, 'A'},
        {0x8F, 'A'},  {0x90, 'E'},  {0x99, 0xBD}, {0x9B, 0xDA}, {0x9E, 'z'},  {0xA6, '|'},
        {0xAD, '-'},  {0xB2, '2'},  {0xB3, '3'},  {0xB9, '1'},  {0xD0, 'A'},  {0xD7, 'x'},
        {0xDD, 'Y'},  {0xFD, 'y'},  {0x81, ' '},  {0x9A, ' '},  {0x9D, ' '},  {0xBC, ' '},
        {0xBD, ' '},  {0xBE, ' '},  {0xDE, ' '},  {0xF0, ' '},  {0xFE, ' '},
    };
    for (const auto& entry : toMac) ansiToMac[entry[0]] = entry[1];
  }
};

const MacTables& Tables() {
  static const MacTables tables;
  return tables;
}

}  // namespace

Chaine& Chaine::Join(char separator, const PTableau<Chaine>& list) {
  return *this = Joined(&separator, 1, list, 0);
}

Chaine& Chaine::Join(const Chaine& separator, const PTableau<Chaine>& list) {
  return *this = Joined(separator.GetString(), separator.GetLength(), list, 0);
}

Chaine& Chaine::JoinQuoted(char separator, const PTableau<Chaine>& list, char quote) {
  return *this = Joined(&separator, 1, list, quote);
}

Chaine& Chaine::JoinQuoted(const Chaine& separator, const PTableau<Chaine>& list, char quote) {
  return *this = Joined(separator.GetString(), separator.GetLength(), list, quote);
}

Chaine& Chaine::MacToAnsi() {
  MapBytes(*this, Tables().macToAnsi);
  return *this = ToCrLf();
}

Chaine& Chaine::AnsiToMac() {
  MapBytes(*this, Tables().ansiToMac);
  RemoveChar('\r');
  return *this;
}
