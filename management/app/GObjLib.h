#pragma once
// GObjLib: the application's model library, made when a dossier is opened
// and used by every report dialog.
#include "framework/plandor/ObjLib.h"

class GObjLib : public ObjLib {
 public:
  using ObjLib::ObjLib;
  ~GObjLib() override;
};
