#pragma once
// The lookup combos of the reference lists' range pages: one type per
// table and key, with nothing of their own beyond their type (their owner
// binds them to the table, the key and the field they show).
#include "ui/controls/EEditComboScoped.h"
#include "ui/controls/GEditCombo.h"

#define TRALON_REFERENCE_COMBO(name)                          \
  class name : public GEditCombo {                            \
   public:                                                    \
    name(int id, QWidget* parent) : GEditCombo(id, parent) {} \
  };

TRALON_REFERENCE_COMBO(EEditLibAffaire)
TRALON_REFERENCE_COMBO(EEditLibBanque)
TRALON_REFERENCE_COMBO(EEditLibRemise)
TRALON_REFERENCE_COMBO(EEditLibCondLiv)
TRALON_REFERENCE_COMBO(EEditLibDepot)
TRALON_REFERENCE_COMBO(EEditLibDevises)
TRALON_REFERENCE_COMBO(EEditFamCliLib)
TRALON_REFERENCE_COMBO(EEditFamFrnLib)
TRALON_REFERENCE_COMBO(EEditLibFam)
TRALON_REFERENCE_COMBO(EEditLibFraisPort)
TRALON_REFERENCE_COMBO(EEditLibLocal)
TRALON_REFERENCE_COMBO(EEditLibModeTrans)
TRALON_REFERENCE_COMBO(EEditLibNAF)
TRALON_REFERENCE_COMBO(EEditLibNatureTrans)
TRALON_REFERENCE_COMBO(EEditDEEE)
TRALON_REFERENCE_COMBO(EEditEcoMobilier)
TRALON_REFERENCE_COMBO(EEditBaremeEcoMobilier)
TRALON_REFERENCE_COMBO(EEditCodeGT)
TRALON_REFERENCE_COMBO(EEditLibGT)
TRALON_REFERENCE_COMBO(EEditCodePromo)
TRALON_REFERENCE_COMBO(EEditLibPromo)

#undef TRALON_REFERENCE_COMBO

// Department names, looked up in the company's country like the codes.
class EEditLibDepart : public EEditComboDepart {
 public:
  using EEditComboDepart::EEditComboDepart;
};
