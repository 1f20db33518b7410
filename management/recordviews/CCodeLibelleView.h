#pragma once
// CCodeLibelleView: what the code-and-label windows of the customs and
// activity codes share: the code, in capitals, typed once and fixed once
// the record exists, and its label; an empty code refused at the save; a
// copy opens with an empty code and the copied label.
//
// CNAFView (activity codes: the code edit disabled once the code exists),
// CNC8View (the combined-nomenclature customs codes), CNatureTransactionView
// (the transaction natures of the trade declaration, right 98) and
// CModeTransportView (its transport modes, right 98). The activity and
// customs codes need the right of their list's command.
#include "management/recordviews/CFicheCodeView.h"

class CCodeLibelleView : public CFicheCodeView {
 public:
  enum { IDC_CODE = 25262, IDC_LIBELLE = 25264 };
  struct Forme {
    unsigned templateId;
    int right;
    DFieldLayout code;
    DFieldLayout libelle;
    // The code edit's width, in dialog units.
    int largeurCode;
    bool libelleMultiLigne;
    // The window's title shows the code (else the label).
    bool titreCode;
  };

  // The label edit (a one-line EEdit or a multi-line EEditMultiLigne).
  QWidget* GetLibelle() const { return m_libelle; }

 protected:
  CCodeLibelleView(const Forme& forme, QWidget* parent);
  void OnInitialUpdate() override;

 private:
  QWidget* m_libelle;
};

class CNAFView : public CCodeLibelleView {
 public:
  enum { IDD = 4453 };
  // The command of the activity codes' list.
  static constexpr int kRightNAF = 20130;
  explicit CNAFView(QWidget* parent = nullptr);
  void UpdateControls() override;
};

class CNC8View : public CCodeLibelleView {
 public:
  enum { IDD = 4530 };
  // The command of the customs codes' list.
  static constexpr int kRightNC8 = 20208;
  explicit CNC8View(QWidget* parent = nullptr);
};

class CNatureTransactionView : public CCodeLibelleView {
 public:
  enum { IDD = 4326 };
  static constexpr int kRightNatureTransaction = 98;
  explicit CNatureTransactionView(QWidget* parent = nullptr);
};

class CModeTransportView : public CCodeLibelleView {
 public:
  enum { IDD = 4324 };
  static constexpr int kRightModeTransport = 98;
  explicit CModeTransportView(QWidget* parent = nullptr);
};
