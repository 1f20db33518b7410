#pragma once
// The general page of the sales representatives' commissions: the sales
// period (the base's, kept as "Date Début" and "Date Fin" under the report
// key) and the collection period, kept apart with its period choice under
// the companion key: the report key followed by "Encaissement".
#include "reports/framework/COptionPeriode.h"

class COptionCommission : public COptionPeriode {
 public:
  enum { IDD = 4354, IDC_COLLECTION_GROUP = 28172, IDC_COLLECTION_PERIOD = 25822, IDC_COLLECTION_START = 25269,
         IDC_COLLECTION_END = 25273 };
  // The key of the collection period.
  static Chaine CollectionKey(const Chaine& key);

  explicit COptionCommission(QWidget* parent = nullptr);

  // Called by the commission dialog at its opening: binds both periods to
  // the provider's dates, read first from the report key (an empty key
  // reads and writes nothing).
  void SetPeriodes(EDate* salesStart, EDate* salesEnd, EDate* collectionStart, EDate* collectionEnd,
                   const Chaine& key);
  int OnApplyPrintOptions() override;

  EComboDefaultDate* GetCollectionCombo() const { return m_collectionPeriod; }
  CDateEdit* GetCollectionStartEdit() const { return m_collectionStartEdit; }
  CDateEdit* GetCollectionEndEdit() const { return m_collectionEndEdit; }

 private:
  EComboDefaultDate* m_collectionPeriod = nullptr;
  CDateEdit* m_collectionStartEdit = nullptr;
  CDateEdit* m_collectionEndEdit = nullptr;
  EDate* m_collectionStart = nullptr;
  EDate* m_collectionEnd = nullptr;
};
