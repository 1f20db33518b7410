#include "management/recordviews/CChampPerso.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "ui/controls/CDateEdit.h"
#include "ui/views/CFichiersView.h"

namespace {

void Nommer(QWidget* w, int id) { w->setObjectName(QStringLiteral("ctl%1").arg(id)); }

}  // namespace

CChampPerso::CChampPerso(unsigned templateId, void* record, uint32_t tableId, const Chaine& cle, int commandeAjout,
                         QWidget* parent)
    : GResizablePage(templateId, parent) {
  setWindowTitle(ToQString(Chaine("Champs personnalis\xE9s")));
  auto* grille = new QGridLayout(this);
  auto* cadre = new QLabel(ToQString(Chaine("Liste des champs personnalis\xE9s ")), this);
  Nommer(cadre, IDC_CADRE);
  auto* liste = new QTreeWidget(this);
  Nommer(liste, IDC_LISTE);
  liste->setRootIsDecorated(false);
  auto* groupe = new QLabel(this);
  Nommer(groupe, IDC_GROUPE);
  auto* texte = new EEdit(IDC_TEXTE, this);
  auto* date = new CDateEdit(IDC_DATE, this);
  auto* coche = new QCheckBox(this);
  Nommer(coche, IDC_COCHE);
  auto* format = new QPushButton(ToQString(Chaine("&Format du champ...")), this);
  Nommer(format, IDC_FORMAT);
  auto* ajouter = new QPushButton(ToQString(Chaine("&Ajouter un champ...")), this);
  Nommer(ajouter, IDC_AJOUTER);
  grille->addWidget(cadre, 0, 0, 1, 2);
  grille->addWidget(liste, 1, 0, 1, 2);
  grille->addWidget(groupe, 2, 0);
  grille->addWidget(texte, 2, 1);
  grille->addWidget(date, 3, 1);
  grille->addWidget(coche, 4, 1);
  grille->addWidget(format, 5, 0);
  grille->addWidget(ajouter, 5, 1);
  grille->setRowStretch(1, 1);
  m_editeur = std::make_unique<CVarPersoEditor>(this, record, tableId, cle, commandeAjout, true);
  m_editeur->Attach(nullptr, format, groupe, liste, texte, date, coche);
  connect(ajouter, &QPushButton::clicked, this, [this] { AjouterChamp(); });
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
