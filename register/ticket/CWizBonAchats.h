#pragma once
// The register's generation of vouchers: the shared generation with the
// register's default customer left out (it never gets vouchers).
#include "business/parties/CGenerationBonsAchat.h"
#include "register/settings/CRegisterSettings.h"

class CWizBonAchats : public CGenerationBonsAchat {
 public:
  explicit CWizBonAchats(const CRegisterSettings* settings)
      : CGenerationBonsAchat(settings ? settings->GetClientParDefaut() : Chaine()) {}
};
