#pragma once
// The furniture eco-participation declaration: for each eco-furniture code
// that passes the criteria, the units and the weight sold over a period in
// invoices and register tickets, printed as a report or written as the
// file of its eco-organisation (see EcoParticipationExport.h).
// User-interface thread.
#include <cstdint>
#include <memory>

#include "base/Chaine.h"
#include "business/catalogue/CEcoMobilier.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

struct SReport;

#pragma pack(push, 1)
// The criteria of the declaration, in the layout the report's options
// rubric shows them: empty bounds are open; organisation -1 is any.
struct SCriteresEcoMobilier {
  char codeDe[12];
  char codeA[12];
  EDate debut;
  EDate fin;
  char baremeDe[4];
  char baremeA[4];
  int16_t organisme;
};
#pragma pack(pop)
static_assert(sizeof(SCriteresEcoMobilier) == 42, "the criteria block is 42 bytes");

// The eco-furniture codes of the declaration: those the criteria given as
// the table's filter context let through.
class CDeclarationEcoMobilierPrint : public CEcoMobilier {
 public:
  bool IsInFilter() override;
};

class SPrintDeclarationEcoMobilier : public SPrintOption {
 public:
  enum { kOrganismeTous = -1 };
  enum { sectionDetail = 1 };
  // The sort key whose range the eco codes bound.
  static constexpr int kCleCode = 3;
  static constexpr const char kModele[] = "EcoParticipation!Dec";

  SPrintDeclarationEcoMobilier();
  ~SPrintDeclarationEcoMobilier() override;

  CDeclarationEcoMobilierPrint& Table() { return *m_table; }

  SCriteresEcoMobilier m_criteres{};
  int m_cleTri = kCleCode;
  // Set when the sort is key 3 and a highest code is given: the table is
  // read within the codes' range.
  bool m_rangeCodes = false;
  Chaine m_chemin;       // the export file; empty for the report
  int32_t m_ouvrir = 0;  // open the written file rather than say it is written
  int32_t m_detail = 0;  // one line per eco code and invoiced article

  // What the export says once it has run (the end or failure message), for
  // the caller to show; the lines written.
  Chaine m_message;
  int m_lignes = 0;
  bool m_ecrit = false;

 private:
  std::unique_ptr<CDeclarationEcoMobilierPrint> m_table;
};

// Plays the declaration into `handle`'s report, or without one builds the
// file of the organisation of the criteria and writes it to the provider's
// path (the message left in the provider). True when a play failed, the
// user cancelled the report or the file could not be written.
bool PlayDeclarationEcoMobilier(SReport* handle, SPrintDeclarationEcoMobilier& provider);
// The engine's call-back over the handle's provider.
int DeclarationEcoMobilierCallback(SReport* handle);
// The file's end: the written file opened by the desktop when the
// provider says so, else the message shown; a failure always shown.
void FinishExportEcoMobilier(SPrintDeclarationEcoMobilier& provider, QWidget* parent);
