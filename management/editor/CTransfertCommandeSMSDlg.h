#pragma once
// CTransfertCommandeSMSDlg: "SMS", the text of the SMS notice of an order
// transfer and the provider it goes through. The text is the same for
// every customer; each SMS then lists that customer's orders. OK needs a
// provider, its settings and a text. Resizable: the text grows with the
// window, which never gets smaller than at first display.
#include "base/Chaine.h"
#include "framework/talquin/ESMS.h"
#include "ui/GDialog.h"

class QComboBox;
class QPlainTextEdit;

class CTransfertCommandeSMSDlg : public GDialog {
 public:
  enum { IDD = 28121, IDC_FOURNISSEUR = 28230, IDC_TEXTE = 28228 };
  enum { IDS_CHOISIR = 61905, IDS_PARAMETRES = 61906, IDS_SAISIR = 61907 };

  CTransfertCommandeSMSDlg(const ESMSText& texte, const Chaine& fournisseur, QWidget* parent);

  ESMSText GetTexte() const;
  // The provider chosen; empty when none.
  Chaine GetFournisseur() const;
  QComboBox* GetFournisseurs() const { return m_fournisseurs; }
  QPlainTextEdit* GetEdition() const { return m_edition; }

 protected:
  void OnOK() override;
  void showEvent(QShowEvent* event) override;

 private:
  QComboBox* m_fournisseurs = nullptr;
  QPlainTextEdit* m_edition = nullptr;
  bool m_tailleFixee = false;
};
