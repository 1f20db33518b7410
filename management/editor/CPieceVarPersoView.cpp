#include "management/editor/CPieceVarPersoView.h"

#include <QContextMenuEvent>

#include "business/documents/CPiece.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "management/editor/CFactureDoc.h"

CPieceVarPersoView::CPieceVarPersoView(CFactureDoc* document, QWidget* parent)
    : CFacturePageOf<ERichEditFormView>(document, IDD, parent) {
  const CVarPersoEditor::Controles c =
      CVarPersoEditor::CreerControles(this, Chaine("Liste des champs personnalis\xE9s : "), IDC_GROUPE_LISTE);
  m_editeur = std::make_unique<CVarPersoEditor>(this, document->GetCopie().GetBuffer(), CPiece::kTableId,
                                                Chaine(kCleReglages), ID_AJOUTER_CHAMP, document->IsValidable());
  m_editeur->Attach(c.ajouter, c.format, c.groupe, c.liste, c.texte, c.date, c.coche);
}

CPieceVarPersoView::~CPieceVarPersoView() = default;

void CPieceVarPersoView::contextMenuEvent(QContextMenuEvent* event) {
  if (GetDocument()) GetDocument()->ShowContextMenu(this, event->globalPos());
}

void CPieceVarPersoView::OnActivateView(bool active, CFacturePage*) {
  if (active) m_editeur->Refresh();
}

bool CPieceVarPersoView::event(QEvent* event) {
  EWindowMessage* m = EWindowMessage::From(event);
  if (!m || !GetDocument()) return CFacturePageOf<ERichEditFormView>::event(event);
  switch (m->message) {
    case CVarPersoEditor::WM_VALEUR_MODIFIEE:
      m_editeur->OnValueModified();
      GetDocument()->SetModifiedFlag(true);
      return true;
    case CFactureDoc::WM_VALIDATION_CHANGED: {
      const bool validable = GetDocument()->IsValidable();
      for (QWidget* w : findChildren<QWidget*>()) w->setEnabled(validable);
      return true;
    }
    default:
      return CFacturePageOf<ERichEditFormView>::event(event);
  }
}
