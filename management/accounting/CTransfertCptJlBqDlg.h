#pragma once
// CTransfertCptJlBqDlg: the question a transfer asks when a bank line has
// no journal: the line's label (or its piece number), a combo of the
// treasury journals bound to the line's journal, "&Créer" to take the
// journal typed or chosen, "&Ne plus me demander" to stop asking for the
// rest of the run. User-interface thread.
#include <array>
#include <cstdint>

#include "business/accounting/CTransfertComptable.h"
#include "dict/Transfert.h"
#include "ui/GDialog.h"

class EEditCodejal;
class QLabel;

class CTransfertCptJlBqDlg : public GDialog {
 public:
  enum { IDD = 4488, IDC_MESSAGE = 27330, IDC_JOURNAL = 27331, IDOK = 1, IDCANCEL = 2 };

  CTransfertCptJlBqDlg(EcritureTransfert& ligne, QWidget* parent);

  EEditCodejal* GetJournal() const { return m_journal; }
  QLabel* GetMessage() const { return m_message; }

  // The question of a run's bank lines: this dialog over `parent`.
  static CTransfertComptable::QuestionJournalBanque Question(QWidget* parent);

 protected:
  // "&Créer": the journal in the combo becomes the line's, unless empty.
  void OnOK() override;

 private:
  EcritureTransfert& m_ligne;
  // The line laid out as an entry of the work table, for the combo's field.
  std::array<uint8_t, dict::Transfert::kSize> m_entree{};
  QLabel* m_message = nullptr;
  EEditCodejal* m_journal = nullptr;
};
