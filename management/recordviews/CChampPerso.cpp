#include "management/recordviews/CChampPerso.h"

#include <QPushButton>

#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "ui/views/CFichiersView.h"

CChampPerso::CChampPerso(unsigned templateId, void* record, uint32_t tableId, const Chaine& cle, int commandeAjout,
                         QWidget* parent)
    : GResizablePage(templateId, parent) {
  setWindowTitle(ToQString(Chaine("Champs personnalis\xE9s")));
  const CVarPersoEditor::Controles c =
      CVarPersoEditor::CreerControles(this, Chaine("Liste des champs personnalis\xE9s "), IDC_CADRE);
  m_editeur = std::make_unique<CVarPersoEditor>(this, record, tableId, cle, commandeAjout, true);
  m_editeur->Attach(nullptr, c.format, c.groupe, c.liste, c.texte, c.date, c.coche);
  connect(c.ajouter, &QPushButton::clicked, this, [this] { AjouterChamp(); });
}

CChampPerso::~CChampPerso() = default;

intptr_t CChampPerso::ForwardModified(intptr_t wParam, intptr_t lParam) {
  m_editeur->OnValueModified();
  return GResizablePage::ForwardModified(wParam, lParam);
}

void CChampPerso::AjouterChamp() {
  if (CFichiersView* vue = GetOwningView()) {
    if (!vue->QuerySave(true)) return;
    if (vue->IsModified() && vue->GetLastAnswer() == CFichiersView::kYes && !vue->Save()) return;
    vue->CloseFrame();
  }
  m_editeur->AddField();
}

bool CChampPerso::event(QEvent* event) {
  if (EWindowMessage* m = EWindowMessage::From(event); m && m->message == CFichiersView::WM_RECORD_CHANGED) {
    m_editeur->Refresh();
    m_editeur->OnSelectionChanged();
    return true;
  }
  return GResizablePage::event(event);
}
