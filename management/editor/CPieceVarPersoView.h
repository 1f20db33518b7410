#pragma once
// CPieceVarPersoView: the custom-fields tab of a document window: the
// custom fields of the documents table with their values in the working
// copy's header, edited there and stored when the document is validated.
#include <memory>

#include "management/editor/CFacturePage.h"
#include "management/recordviews/CVarPersoEditor.h"
#include "ui/views/ERichEditFormView.h"

class CPieceVarPersoView : public CFacturePageOf<ERichEditFormView> {
 public:
  enum {
    IDD = 4456, IDC_LISTE = CVarPersoEditor::IDC_LISTE, IDC_GROUPE = CVarPersoEditor::IDC_GROUPE,
    IDC_TEXTE = CVarPersoEditor::IDC_TEXTE, IDC_DATE = CVarPersoEditor::IDC_DATE, IDC_COCHE = CVarPersoEditor::IDC_COCHE,
    IDC_AJOUTER = CVarPersoEditor::IDC_AJOUTER, IDC_FORMAT = CVarPersoEditor::IDC_FORMAT, IDC_GROUPE_LISTE = 26802
  };
  static constexpr const char* kCleReglages = "VarPerso/Pi\xE8" "ce";
  enum { ID_AJOUTER_CHAMP = 2354 };

  CPieceVarPersoView(CFactureDoc* document, QWidget* parent);
  ~CPieceVarPersoView() override;

  void OnActivateView(bool active, CFacturePage* other) override;
  CVarPersoEditor& GetEditor() { return *m_editeur; }

 protected:
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  std::unique_ptr<CVarPersoEditor> m_editeur;
};
