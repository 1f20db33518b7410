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
    IDD = 4456, IDC_LISTE = 25153, IDC_GROUPE = 25156, IDC_TEXTE = 25157, IDC_DATE = 25155, IDC_COCHE = 25158,
    IDC_AJOUTER = 25159, IDC_FORMAT = 25510, IDC_GROUPE_LISTE = 26802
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
