#pragma once
// CFamDEBPage: the page "D.E.B." of the customer and supplier family record
// views: the regime codes of sales and of credit notes, the
// delivery-condition number (0 to 2, with its spin), the transaction
// nature, the delivery condition and the transport mode that the members'
// intra-EU declarations take by default. The two families lay these fields
// out at different places (CFamDEBFields).
#include "framework/ketrine/DLayout.h"
#include "management/referenceviews/CFamPage.h"

class EEdit;
class QSpinBox;

struct CFamDEBFields {
  DFieldLayout regime, regimeAvoirs, numero, nature, condition, transport;
  // The lists of the nature, condition and transport open only while the
  // accounting tables may be used.
  bool listesComptables = false;
};

class CFamDEBPage : public CFamPage {
 public:
  enum {
    IDC_REGIME = 25813, IDC_AVOIRS = 26374, IDC_NUMERO = 25690, IDC_SPIN = 26782, IDC_NATURE = 25812,
    IDC_CONDITION = 25687, IDC_TRANSPORT = 25694
  };

  CFamDEBPage(unsigned templateId, CFichiersView& view, const CFamDEBFields& fields, QWidget* parent = nullptr);

  void OnSetActive() override;
  // "N°:" typed: its whole number into the record when it differs.
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;

  EEdit* GetRegime() const { return m_regime; }
  EEdit* GetAvoirs() const { return m_avoirs; }
  EEdit* GetNumero() const { return m_numero; }
  QSpinBox* GetSpin() const { return m_spin; }

 private:
  CFamDEBFields m_fields;
  EEdit* m_regime = nullptr;
  EEdit* m_avoirs = nullptr;
  EEdit* m_numero = nullptr;
  QSpinBox* m_spin = nullptr;
};
