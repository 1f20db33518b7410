#pragma once
// The period combos that fill a start and an end date: "Toutes" (bound to
// a table), "Aujourd'hui", "Hier", "Douze derniers mois", "Année en cours",
// the last twelve months (item data: the month number), "Personnalisée",
// and "Dernier Inventaire" when offered. EComboDefaultMonth leaves out the
// first three and gives months: both dates fall on the 1st.
#include <QComboBox>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

class GDateEdit;

class EComboDefaultDate : public QComboBox {
 public:
  EComboDefaultDate(int id, QWidget* parent);
  // As wide as its longest entry: a layout never squeezes it below that.
  QSize minimumSizeHint() const override;
  // Qt's size as its entries give it, from the first time it is asked: Qt
  // makes the popup when it is told to follow the entries, which a combo
  // on a page not shown never needs.
  QSize sizeHint() const override;

  // The chooser of a date range: the entries, the saved choice under
  // `registryPath` (null: nothing saved or restored), "Toutes" over the
  // table of dictionary id `tableId` (0: no "Toutes") within the range
  // given, and "Dernier Inventaire" when `withLastInventory` and the
  // dossier has a single depot with a valid inventory date. The saved
  // entry is selected and, once the caller's own initialisation is over
  // (posted), applied. Choosing an entry writes its dates into `start` and
  // `end`, shows them in the edits and tells the parent (2125, posted).
  // Today is the clock's unless SetToday gave it.
  void Init(GDateEdit* startEdit, GDateEdit* endEdit, EDate* start, EDate* end, const Chaine* registryPath,
            int tableId, long rangeStart, long rangeEnd, int rangeMode, bool withLastInventory);
  void SetToday(const EDate& today) { m_fixedToday = today; }
  // The dates of the current entry; false (dates unchanged) without dates
  // or without a selection.
  bool AppliquerPeriode();
  // A new entry chosen: applied, then the parent told.
  virtual void OnSelChange();
  // The dates of "Toutes": the first and last record of the table within
  // its range; each non-zero argument replaces the stored one.
  virtual void CalcPeriodeToutes(long rangeStart = 0, long rangeEnd = 0, int rangeMode = 0);
  // Saves the choice and the caller's dates under the registry path; the
  // destruction saves the choice with the dates last applied or typed.
  void SaveChoice();
  ~EComboDefaultDate() override;
  void SetSave(bool save) { m_save = save; }
  // The saved form of a date, "dd/mm/yyyy" whatever the user's locale, and
  // its strict reading: false (date unchanged) for any other text or a day
  // that does not exist.
  static Chaine DateEnTexte(const EDate& date);
  static bool TexteEnDate(const Chaine& text, EDate& date);
  void SetNotifyAfterInit(bool notify) { m_notifyAfterInit = notify; }

  int GetCurrentPeriod() const { return m_period; }
  void SetCurrentPeriod(int period) { m_period = period; }
  bool OffersInventory() const { return m_offersInventory; }
  const EDate& GetInventoryDate() const { return m_inventory; }
  // Shows entry `index` without running its period logic.
  void ShowPeriod(int index);

 protected:
  // The last inventory date of the default depot when the dossier has a
  // single depot; an invalid date otherwise.
  virtual EDate LireDernierInventaire() const;
  EDate Today() const;

  bool m_skipLeading = false;
  // Set by Init: the combo applies its periods itself.
  bool m_full = false;
  bool m_hasToutes = false;
  bool m_notifyAfterInit = true;
  bool m_save = true;
  bool m_firstApplication = true;
  bool m_hasRegistry = false;
  Chaine m_registryPath;
  int m_tableId = 0;
  long m_rangeStart = 0, m_rangeEnd = 0;
  int m_rangeMode = 0;
  EDate m_fixedToday;
  // The dates last applied or shown in the edits: what the destruction
  // saves (the caller's dates may be gone by then).
  EDate m_lastStart, m_lastEnd;
  GDateEdit* m_startEdit = nullptr;
  GDateEdit* m_endEdit = nullptr;
  EDate* m_start = nullptr;
  EDate* m_end = nullptr;
  EDate m_today;
  EDate m_inventory;
  int m_period = -1;
  bool m_offersInventory = false;
  bool m_filling = false;
  mutable bool m_suitEntrees = false;
  // The entries of the last twelve months from m_premierMois, in the
  // locale m_lcidMois.
  std::vector<std::pair<QString, QVariant>> m_mois;
  EDate m_premierMois;
  uint32_t m_lcidMois = 0;
  // The edits followed since the last Init (Init may be called again).
  std::vector<QMetaObject::Connection> m_editLinks;
  GDateEdit* m_linkedStart = nullptr;
  GDateEdit* m_linkedEnd = nullptr;
  // What the entries shown were made of, and how many they were.
  struct SSourceEntrees {
    bool toutes = false, sansPremieres = false, inventaire = false;
    EDate premierMois;
    uint32_t lcid = 0;
    uint16_t langue = 0;
    bool operator==(const SSourceEntrees&) const = default;
  };
  SSourceEntrees m_sourceEntrees;
  int m_nombreEntrees = 0;
  bool m_entreesFaites = false;
};

class EComboDefaultMonth : public EComboDefaultDate {
 public:
  enum { kDouzeMois = 0, kAnnee = 1, kPersonnalisee = 14 };
  EComboDefaultMonth(int id, QWidget* parent);
  // A new choice: the dates of the period, on the 1st of their months.
  void OnSelchange();
  void OnSelChange() override { OnSelchange(); }
};
