#pragma once
// CAboutDlg: the editor's about box: its icon, its name and version, OK.
#include <QDialog>

class CAboutDlg : public QDialog {
 public:
  enum { IDD = 100 };
  explicit CAboutDlg(QWidget* parent = nullptr);
};
