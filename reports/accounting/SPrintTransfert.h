#pragma once
// SPrintTransfert: the report provider of one accounting transfer. It owns
// the transfer's period, its four work tables (entries, due dates,
// payments, analytic lines), the grid lines of the linked accounting
// dossier while its preview runs, and shares the history record of the
// transfer. The transfer dialog fills the work tables; the preview prints
// them and the export hands them to a package's writer.
// User-interface thread.
#include <cstdint>
#include <memory>

#include "business/accounting/CTransfertComptable.h"
#include "business/company/CComptaTables.h"
#include "business/company/CHistoTransfertsCompta.h"
#include "business/company/CTransfertTables.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

class SPrintTransfert : public SPrintOption {
 public:
  // Empty period, a new empty history, no work table yet.
  SPrintTransfert();
  // The same, the history holding a copy of the history record `record`
  // and the period its period.
  explicit SPrintTransfert(const uint8_t* record);
  // The work tables go first (entries, analytic lines, due dates,
  // payments), then the grid lines.
  ~SPrintTransfert() override;

  // New work tables, temporary files made for the run: false, with none
  // kept, when one cannot be made.
  bool CreerTablesTravail();
  // The transfer's own tables in place of the work tables (a transfer
  // into the linked accounting dossier writes into that dossier's).
  void SetTablesTravail(std::unique_ptr<CTransfert> ecritures, std::unique_ptr<CTransEch> echeances,
                        std::unique_ptr<CTransReg> reglements, std::unique_ptr<CTransAna> analytiques);

  CTransfert* Ecritures() const { return m_ecritures.get(); }
  CTransEch* Echeances() const { return m_echeances.get(); }
  CTransReg* Reglements() const { return m_reglements.get(); }
  CTransAna* Analytiques() const { return m_analytiques.get(); }
  // The tables as the transfer's run takes them.
  CTransfertComptable::TablesTravail TablesTravail() const;

  // The grid lines of the linked accounting dossier (null until the
  // preview made them).
  CLigGrilles* Grilles() const { return m_grilles.get(); }
  void SetGrilles(std::unique_ptr<CLigGrilles> grilles) { m_grilles = std::move(grilles); }

  const std::shared_ptr<CHistoTransfertsCompta>& Historique() const { return m_histo; }

  EDate m_debut;
  EDate m_fin;
  // The transfer goes to the linked accounting dossier (copied from the
  // dialog before a report runs).
  uint8_t m_dossierLie = 0;

 private:
  std::unique_ptr<CTransfert> m_ecritures;
  std::unique_ptr<CTransEch> m_echeances;
  std::unique_ptr<CTransReg> m_reglements;
  std::unique_ptr<CTransAna> m_analytiques;
  std::unique_ptr<CLigGrilles> m_grilles;
  std::shared_ptr<CHistoTransfertsCompta> m_histo;
};
