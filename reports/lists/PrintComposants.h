#pragma once
// The print of the articles short of stock for an assembly (components) or
// a dismantling (composed articles): the work table the availability
// check filled (kind 0, the article code, the quantity to produce, the
// quantity needed, the depot), read in key order and never changed; for
// each article still in the catalogue its reorder figures for the quantity
// needed (the quantity to produce when none is given) and, with a depot,
// its stock there. The depot shown is the first row's when the dossier has
// several depots and the row names one, else the application's current
// depot. User-interface thread.
#include <cstdint>
#include <functional>

#include "reports/framework/CDlgPrintDefault.h"
#include "reports/framework/SPrintOption.h"

class CTQtemp;

// The provider: a link to the caller's work table and the dismantling
// flag, which is also the options structure handed to the report.
class SPrintComposant : public SPrintOption {
 public:
  enum { kStringAssemblage = 5546, kStringDesassemblage = 5566, kStringTitle = 5552 };
  SPrintComposant(CTQtemp& shortages, bool dismantling);
  CTQtemp& Shortages() const { return m_shortages; }
  bool IsDismantling() const { return m_options.dismantling != 0; }
  const void* Options() const { return &m_options; }
  static constexpr int kOptionsSize = 1;

 private:
  CTQtemp& m_shortages;
  struct {
    uint8_t dismantling;
  } m_options;
};

// The single-page dialog of the print.
class PrintComposants : public CDlgPrintDefault {
 public:
  enum { IDD = 4459, kStringCaption = 4459, kStringCaptionDismantling = 5565 };
  explicit PrintComposants(SPrintComposant* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;

 private:
  SPrintComposant* m_composants;
};

// The engine's run: 0 when played to the end, 1 when a section was
// refused (the report is then not ended).
int PrintComposantsCallback(SReport* handle);

// How the dialog is run: modally by default; tests answer in its place
// with the output command.
using PrintComposantsRunner = std::function<int(PrintComposants& dialog)>;
// The print of `shortages` for an assembly or a dismantling: the dialog,
// then the report for the output it ended with; false when nothing was
// printed (cancelled or refused). The work table stays the caller's.
bool RunPrintComposants(CTQtemp& shortages, bool dismantling, QWidget* parent = nullptr,
                        const PrintComposantsRunner& runner = {});
