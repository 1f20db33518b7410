#pragma once
// Element names of the XML layer.
#include "base/Chaine.h"

class EXMLData {
 public:
  // The element name made of `text`: letters of Windows-1252 (accented ones
  // included), digits, "_", "-" and "." stay; every other byte becomes "_"
  // and its two hexadecimal digits ("/dev/ttyUSB0" gives "_2Fdev_2FttyUSB0"),
  // so that texts differing by such a byte keep different names; a name
  // that would begin with a digit, "-" or "." takes a leading "_"; the empty
  // text gives "_". A name made here comes back unchanged, and no accent is
  // ever added. Texts holding "_" followed by two digits may share a name
  // with the text those digits stand for.
  static Chaine GenerateValidName(const Chaine& text);
  // Whether `name` is a name GenerateValidName leaves as it is.
  static bool IsValidName(const Chaine& name);
  // The part of a qualified name after its prefix ("ns:local" gives
  // "local"); a name without prefix as it is.
  static Chaine LocalPartFromQualifiedName(const Chaine& name);
};
