#pragma once
// COptionPrintDepots: the depots page of the report dialogs: all depots
// together, or a range of depots. Report dialogs add it only when the
// dossier has two depots or more (HasSeveralDepots). Its choice, kept as
// "Choix Depots" under the report key, switches the depot segment of the
// first page's sort prefix.
#include "reports/framework/CPrintDefaultPage.h"

class COptionPrintDepots : public CPrintDefaultPage {
 public:
  enum { IDD = 4763, IDC_FROM = 26241, IDC_TO = 26242, IDC_ALL = 28075 };
  enum { kChoiceCurrent = 0, kChoiceAll = 1, kChoiceRange = 2 };
  struct Range {
    char firstName[33] = {};
    char lastName[33] = {};
    char firstCode[5] = {};
    char lastCode[5] = {};
  };

  explicit COptionPrintDepots(QWidget* parent = nullptr);
  // True when the open dossier has two depots or more.
  static bool HasSeveralDepots();
  // The number of depots of the open dossier.
  static int DepotCount();

  // Called by the report dialog with its caption: reads the saved choice.
  void SetDepotKey(const Chaine& key);
  void OnInitDialog() override;
  int OnApplyPrintOptions() override;
  void OnAllDepots();

  int GetChoice() const { return m_choice; }
  // Sets the choice as the register page does (the current depot when one
  // register is chosen), the first page's sort prefix following it.
  void SetChoice(int choice);
  // The depot bounds the choice gives a report: the range's first and last
  // codes, the workstation's current depot as both, or both empty for all
  // depots together.
  void GetBounds(Chaine& first, Chaine& last) const;
  const Range& GetRange() const { return m_range; }
  QCheckBox* GetAllBox() const { return m_all; }
  QComboBox* GetFrom() const { return m_from; }
  QComboBox* GetTo() const { return m_to; }

 private:
  int m_choice = kChoiceAll;
  Range m_range;
  QCheckBox* m_all = nullptr;
  QComboBox* m_from = nullptr;
  QComboBox* m_to = nullptr;
};
