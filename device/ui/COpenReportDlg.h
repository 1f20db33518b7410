#pragma once
// The open-template dialog: a tree of the template families and, under
// each, its templates' names; the user picks a template ("OK", or a double
// click on it), cancels, or asks for a new one ("&Nouveau").
#include <QDialog>

#include "base/Chaine.h"
#include "device/CDeviceReportList.h"

class QPushButton;
class QTreeView;
class CModeleTreeModel;

class COpenReportDlg : public QDialog {
 public:
  // Flags: kHideNew hides "&Nouveau", kUserOnly leaves the system
  // templates out.
  enum : unsigned long { kHideNew = 1, kUserOnly = 2 };
  // Results: those of MFC's buttons, and the "&Nouveau" button's number.
  enum { kResultOk = 1, kResultCancel = 2, kResultNew = 25021 };

  // Over the default folders, or the given ones. A non-empty caption
  // replaces the title.
  COpenReportDlg(unsigned long flags, const Chaine& caption, QWidget* parent = nullptr);
  COpenReportDlg(const CDeviceReportList::Folders& folders, unsigned long flags, const Chaine& caption,
                 QWidget* parent = nullptr);
  ~COpenReportDlg() override;

  // The template chosen with "OK".
  const Chaine& GetFamily() const { return m_family; }
  const Chaine& GetName() const { return m_name; }

  // Closing without a choice gives kResultCancel.
  void reject() override;

 private:
  void Setup();
  void OnOK();

  unsigned long m_flags;
  Chaine m_caption;
  CDeviceReportList m_list;
  CModeleTreeModel* m_model = nullptr;
  QTreeView* m_tree = nullptr;
  QPushButton* m_new = nullptr;
  Chaine m_family;
  Chaine m_name;
};

// Runs the dialog over the default folders, or the given ones: with "OK",
// `result` becomes the chosen template's path (empty when it is no longer
// found); otherwise it is left as it was. Returns kResultOk, kResultCancel
// or kResultNew.
unsigned ShowOpenReportDlg(Chaine& result, unsigned long flags, const Chaine& caption);
unsigned ShowOpenReportDlg(Chaine& result, const CDeviceReportList::Folders& folders, unsigned long flags,
                           const Chaine& caption);
