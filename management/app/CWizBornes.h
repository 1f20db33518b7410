#pragma once
// A page of the classification wizards choosing a range of codes: "from"
// and "to", each a code combo with the name of its record under it, the
// upper one on the table's last record. Its buttons are Back and Finish;
// Finish asks for confirmation and hands the two codes to the sheet.
// User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "ui/wizard/CWizPropertyPage.h"

class GEditCombo;
class QLabel;

class CWizBornes : public CWizPropertyPage {
 public:
  // The controls' numbers and their captions' texts.
  struct Controls {
    int from, to, fromLabel, toLabel;
    unsigned fromText, toText;
  };

  GEditCombo* GetFrom() const { return m_from; }
  GEditCombo* GetTo() const { return m_to; }
  QLabel* GetFromLabel() const { return m_fromLabel; }
  QLabel* GetToLabel() const { return m_toLabel; }

  void OnSetActive() override;
  bool OnWizardFinish() override;

 protected:
  CWizBornes(unsigned templateId, unsigned titleId, const Controls& controls, int confirmIcon);

  // Binds both combos to their table and names the field shown under
  // them (`SetLabelField`): false when they cannot be bound; `key` the key
  // whose first and last records give the bounds.
  virtual bool InitCombos(int& key) = 0;
  // The two codes chosen, once confirmed.
  virtual void TakeRange(const Chaine& from, const Chaine& to) = 0;
  // What a code taken from the table answers (2132).
  virtual intptr_t ValueTakenAnswer() const { return -1; }

  bool OnInitDialog() override;
  bool event(QEvent* event) override;
  void SetLabelField(int offset, int width) {
    m_labelOffset = offset;
    m_labelWidth = width;
  }
  // Whether the lower combo starts on the table's first record.
  bool m_lowerOnFirst = true;

 private:
  void ShowLabel(GEditCombo* combo);

  int m_confirmIcon;
  GEditCombo* m_from = nullptr;
  GEditCombo* m_to = nullptr;
  QLabel* m_fromLabel = nullptr;
  QLabel* m_toLabel = nullptr;
  int m_labelOffset = 0, m_labelWidth = 0;
};
