#include "editor/CPMParams.h"

#include <cstring>

CPMParams theParams;

void CPMParams::SplitTemplate(Chaine& family, Chaine& name) const {
  Chaine left, right;
  if (m_template.SplitAtChar(kTemplateSeparator, left, right)) {
    family = left;
    name = right;
  } else {
    family = m_template;
    name.Empty();
  }
}

Chaine NormaliserPays(const Chaine& code, bool ignoreCase) {
  static const struct {
    const char* from;
    const char* to;
  } kPays[] = {{"FR", "FRA"},  {"GP", "FRA"},  {"GLP", "FRA"}, {"GF", "FRA"},  {"GUF", "FRA"}, {"MQ", "FRA"},
               {"MTQ", "FRA"}, {"NC", "FRA"},  {"NCL", "FRA"}, {"PF", "FRA"},  {"PYF", "FRA"}, {"PM", "FRA"},
               {"SPM", "FRA"}, {"TF", "FRA"},  {"ATF", "FRA"}, {"RE", "FRA"},  {"REU", "FRA"}, {"WF", "FRA"},
               {"WLF", "FRA"}, {"YT", "FRA"},  {"MYT", "FRA"}, {"ES", "ESP"},  {"CH", "CHE"}};
  for (const auto& pays : kPays)
    if (ignoreCase ? code.CompareNoCase(pays.from) == 0 : std::strcmp(code.GetString(), pays.from) == 0)
      return Chaine(pays.to);
  return code;
}
