#include "framework/qt/EAppMessages.h"

EAppMessages& EAppMessages::Instance() {
  static EAppMessages messages;
  return messages;
}

const char* EAppMessages::CartographyMessageName(ECartographyMessage message, bool answer) {
  static const char* const kRequests[] = {"WMU_ZELKGEOTEQ_OPEN", "WMU_ZELKGEOTEQ_PROFIL",
                                          "WMU_ZELKGEOTEQ_GEOLOC", "WMU_ZELKGEOTEQ_ECHELLE",
                                          "WMU_ZELKGEOTEQ_CLOSE", nullptr};
  static const char* const kAnswers[] = {"WMU_GEOTEQZELK_OPEN", "WMU_GEOTEQZELK_PROFIL",
                                         "WMU_GEOTEQZELK_GEOLOC", "WMU_GEOTEQZELK_ECHELLE",
                                         "WMU_GEOTEQZELK_CLOSE", "WMU_GEOTEQZELK_READY"};
  return answer ? kAnswers[message] : kRequests[message];
}

const char* EAppMessages::ValidateMessageName() { return "ZKTQValidate"; }
