#pragma once
// CDlgModifVarPerso: the choice of a custom field's display format among
// the application's formats of its kind, the current one selected (else the
// kind's default). OK only while a format is selected; a double click on a
// format is OK. User-interface thread.
#include <QDialog>

#include "base/Chaine.h"

class CListFormat;
class CTreeFormat;
class QPushButton;

class CDlgModifVarPerso : public QDialog {
 public:
  enum { IDD = 4141, IDC_ARBRE = 25154 };

  CDlgModifVarPerso(CListFormat& formats, int type, const Chaine& format, QWidget* parent = nullptr);

  // The format chosen; valid after OK.
  const Chaine& GetFormat() const { return m_format; }
  CTreeFormat* GetTree() const { return m_arbre; }

  void accept() override;

 private:
  CTreeFormat* m_arbre;
  QPushButton* m_ok;
  Chaine m_format;
};
