#pragma once
// CSaveParamPrint: the saved values of a report window. It walks the
// window's numbered controls ("ctl<id>"), writes their values under the
// report's key, reads them back and puts the initial values back on
// reset. Value names: "<window text>-<id>", and "-<item>" more for the
// items of a check list.
#include <QPointer>
#include <map>
#include <set>
#include <vector>

#include "base/Chaine.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;

class CSaveParamPrint {
 public:
  // The currencies page keeps nothing.
  enum { kCurrencyPageId = 4397 };

  CSaveParamPrint();
  virtual ~CSaveParamPrint() = default;

  virtual bool HasSavedParameters(const Chaine& key) const;
  virtual void RestoreDialogParameters(QWidget* window, const Chaine& key, bool force);
  virtual void ResetDialogParameters(QWidget* window, const Chaine& key);
  virtual void SaveDialogParameters(QWidget* window, const Chaine& key);
  virtual bool IsControlSaved(QWidget* /*control*/) const { return true; }

  void SetSaveDisabled(bool disabled) { m_disabled = disabled; }
  bool IsSaveDisabled() const { return m_disabled; }
  bool IsSavingEnabled() const { return m_savingEnabled; }
  void SetSavingEnabled(bool enabled) { m_savingEnabled = enabled; }
  void AddNeverSaved(int id) { m_neverSaved.insert(id); }
  bool IsNeverSaved(int id) const { return m_neverSaved.count(id) != 0; }

  // The number of a control ("ctl<id>"); 0 for an unnumbered one.
  static int ControlId(const QWidget* control);
  // The number of a window: its template's.
  static unsigned WindowId(const QWidget* window);

 private:
  bool Skips(QWidget* window, const Chaine& key) const;
  std::vector<QWidget*> Controls(QWidget* window) const;

  bool m_disabled = false;
  bool m_restored = false;
  bool m_savingEnabled = false;
  std::map<QPointer<QLineEdit>, QString> m_edits;
  std::map<QPointer<QComboBox>, QString> m_combos;
  std::map<QPointer<QAbstractButton>, int> m_buttons;
  std::vector<QPointer<QListWidget>> m_checkLists;
  std::set<int> m_neverSaved;
};
