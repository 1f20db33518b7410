#pragma once
// CChampPerso: the custom-field page of the record views of articles,
// customers, suppliers and sales representatives: the table's custom
// fields with their values in the view's record, edited there (the view
// becomes modified and saves them with the record), a display format per
// field, and the add command, which closes the record window first.
#include <memory>

#include "base/Chaine.h"
#include "management/recordviews/CVarPersoEditor.h"
#include "ui/views/GResizablePage.h"

class CChampPerso : public GResizablePage {
 public:
  enum { IDC_CADRE = 25502 };

  // `templateId` the page's template, `record` the view's record (laid out
  // as table `tableId`), `cle` the settings key ("VarPerso/Client"...),
  // `commandeAjout` the add command of the table.
  CChampPerso(unsigned templateId, void* record, uint32_t tableId, const Chaine& cle, int commandeAjout,
              QWidget* parent);
  ~CChampPerso() override;

  CVarPersoEditor& GetEditor() { return *m_editeur; }
  // A value changed: the line shows it and the view hears of it (2125).
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;
  // "&Ajouter un champ...": the record saved when the user wants it (Cancel
  // keeps the window and its changes), the window closed, the command
  // sent to the main window.
  void AjouterChamp();

 protected:
  bool event(QEvent* event) override;

 private:
  std::unique_ptr<CVarPersoEditor> m_editeur;
};
