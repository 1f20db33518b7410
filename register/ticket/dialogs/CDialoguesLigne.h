#pragma once
// The small form dialogs through which the cashier edits what a ticket
// line says: the designation of the selected lines, a comment line, the
// comment of a payment, and the dimensions that an article's price formula
// uses. They hold the text or the values; the caller decides what to do
// with them after OK. A text longer than its limit is refused with the
// framework's length message and the dialog stays open.
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "base/Chaine.h"
#include "register/touch/CCaisseDialog.h"
#include "register/touch/TactileControls.h"

// Return or Enter in a single-line edit is OK, the dialog's default.
template <class Base>
class AvecOkParDefaut : public Base {
 public:
  using Base::Base;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      event->accept();
      this->accept();
      return;
    }
    Base::keyPressEvent(event);
  }
};

// A multi-line text with the on-screen keyboard.
class CTactileTextEdit : public TactileControl<QPlainTextEdit, true, false> {
 public:
  explicit CTactileTextEdit(QWidget* parent = nullptr) : TactileControl(parent) {}
};

// "Modification désignation": the new designation of the articles named.
class CDesignationDlg : public CCaisseDialog {
  Q_OBJECT

 public:
  enum : int { IDD = 4542, IDC_ARTICLES = 26536, IDC_DESIGNATION = 4561 };
  static constexpr int kLongueurMax = 80;

  CDesignationDlg(const Chaine& articles, QWidget* parent);

  Chaine m_strDesignation;
  Chaine m_strArticles;

 protected:
  void DoDataExchange(EDataExchange& dx) override;
};

// "Insertion d'un commentaire": a comment line, new or changed.
class CInsertionCommentaire : public CCaisseDialog {
  Q_OBJECT

 public:
  enum : int { IDD = 4553, IDC_COMMENTAIRE = 26367 };
  static constexpr int kLongueurMax = 80;

  explicit CInsertionCommentaire(QWidget* parent);

  Chaine m_strCommentaire;

 protected:
  void DoDataExchange(EDataExchange& dx) override;
};

// "Commentaire sur règlement": the comment of a payment, as long as the
// payment's stored comment field holds.
class CSaisieCommentaire : public AvecOkParDefaut<CCaisseDialog> {
  Q_OBJECT

 public:
  enum : int { IDD = 4643, IDC_COMMENTAIRE = 4558 };

  explicit CSaisieCommentaire(QWidget* parent);

  Chaine m_strCommentaire;
  // The stored size of the payment comment, its terminating zero included.
  int32_t m_nLongueurMax;

 protected:
  void DoDataExchange(EDataExchange& dx) override;
};

// "Saisie des dimensions": width, length and height of a ticket line,
// typed straight into the line's record buffer, the formula's A, B and C.
class CFormulaDlg : public AvecOkParDefaut<CCaisseDialog> {
  Q_OBJECT

 public:
  enum : int {
    IDD = 4713,
    IDC_LABEL_LARGEUR = 27470, IDC_LABEL_LONGUEUR = 27471, IDC_LABEL_HAUTEUR = 27473,
    IDC_LARGEUR = 26005, IDC_LONGUEUR = 26006, IDC_HAUTEUR = 26007,
  };

  // `buffer`: the line's record; not owned, it must outlive the dialog.
  CFormulaDlg(QWidget* parent, void* buffer);

  ETactileEdit* GetEdit(int id) const;

 protected:
  bool OnInitDialog() override;

 private:
  void* m_pBuffer;
};
