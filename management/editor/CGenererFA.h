#pragma once
// CGenererFA "Générer des factures d'acomptes": the down payments of a
// document being saved that may each become a down-payment invoice, all
// ticked; the save goes on with those the user keeps ticked (Cancel keeps
// none). The save gives each payment's line ("mode label : amount").
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CPiece.h"
#include "ui/GDialog.h"

class QListWidget;

class CGenererFA : public GDialog {
 public:
  enum { IDD = 4491, IDC_QUESTION = 26414, IDC_REGLEMENTS = 26415 };
  explicit CGenererFA(QWidget* parent = nullptr);

  // Appends one payment's line, ticked.
  void AjouterReglement(const Chaine& ligne);
  int DoModal() { return exec(); }
  // After the dialog, per payment in the order added: 1 ticked, 0 not.
  const std::vector<int>& GetResultats() const { return m_resultats; }
  QListWidget* GetListe() const { return m_liste; }

  // While it lives, the saves of documents ask through this dialog, shown
  // over the main window; other saves give every down payment its
  // invoice.
  class Choix {
   public:
    Choix();
    ~Choix();
    Choix(const Choix&) = delete;
    Choix& operator=(const Choix&) = delete;
  };
  // The save's down payments put to the user.
  static void Choisir(QWidget* parent, std::vector<CPiece::ChoixAcompte>& choix);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  QListWidget* m_liste;
  std::vector<Chaine> m_lignes;
  std::vector<int> m_resultats;
};
