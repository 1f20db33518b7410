#pragma once
// CMajDonneesDemo: moves every date of the open dossier by a number of days
// or years, to bring a demonstration dossier up to date. An administrator
// only, after a confirmation; all tables in one transaction; the dossier
// keeps a count of the shifts made, so that the same shift runs once.
#include <cstdint>
#include <functional>

#include "base/Chaine.h"
#include "ui/GDialog.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class EDate;

class CDemoDateShift {
 public:
  // The tables whose dates are moved, in order.
  static const uint32_t kTables[];
  static const int kTableCount;

  // The amount when the unit changes (division towards zero).
  static int YearsToDays(int years) { return years * 365; }
  static int DaysToYears(int days) { return days / 365; }

  // The shifts made so far in the open dossier (0 when none).
  static long GetShiftCount();

  // Moves a date by `months` months, else by `days` days; an empty or
  // invalid date stays as it is.
  static void MoveDate(EDate& date, int months, int days);
  // The label of a document line with its date moved, when it is an
  // "origin document" or "subtotal" label; the label as it is otherwise.
  static Chaine MoveLabel(const Chaine& label, int months, int days);

  enum Result { kShifted, kAlreadyShifted, kFailed, kCancelled };
  // Moves every date by `amount` years (`years`) or days, in one
  // transaction, provided the dossier's shift count is still
  // `expectedCount`. `progress` (table index, table title, records done,
  // records of the table) may cancel by returning false. Nothing is moved
  // unless kShifted is returned.
  using Progress = std::function<bool(int, const Chaine&, long, long)>;
  static Result Run(bool years, int amount, long expectedCount, const Progress& progress);
};

class CMajDonneesDemo : public GDialog {
 public:
  enum {
    ctlYears = 28108,
    ctlDays = 28107,
    ctlAmount = 28110,
    ctlProgress = 28109,
    ctlLabel = 26662,
  };
  explicit CMajDonneesDemo(QWidget* parent = nullptr);

  bool IsYears() const { return m_years; }
  int GetAmount() const { return m_amount; }
  // The unit switch of the radio buttons.
  void SetUnit(bool years);

 protected:
  void DoDataExchange(EDataExchange& dx) override;
  void OnOK() override;

 private:
  bool m_years = true;
  int m_amount = 1;
  long m_shiftCount = 0;
  Chaine m_labelText;
  QRadioButton* m_yearsButton;
  QRadioButton* m_daysButton;
  QLineEdit* m_amountEdit;
  QProgressBar* m_progress;
  QLabel* m_label;
};
