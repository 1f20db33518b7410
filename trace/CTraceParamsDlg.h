#pragma once
// The level dialog: which categories of scopes to trace.
#include <QDialog>
#include <cstdint>

#include "base/Chaine.h"
#include "base/EAssociative.h"

class QListWidget;
class QPushButton;

class CTraceParamsDlg : public QDialog {
 public:
  // One line per category, sorted by name, all unticked; OK is enabled
  // while at least one line is ticked.
  explicit CTraceParamsDlg(const FAssociative<uint16_t, Chaine>& categories,
                           QWidget* parent = nullptr);

  // The bits of the ticked categories.
  uint16_t GetSelectedMask() const;

 private:
  void SetAllTicks(bool ticked);
  void UpdateOk();

  QListWidget* m_pList;
  QPushButton* m_pOk;
};
