#include "management/editor/CPieceVarPersoView.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "business/documents/CPiece.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/editor/CFactureDoc.h"
#include "ui/controls/CDateEdit.h"

CPieceVarPersoView::CPieceVarPersoView(CFactureDoc* document, QWidget* parent)
    : CFacturePageOf<ERichEditFormView>(document, IDD, parent) {
  auto* grille = new QGridLayout(this);
  auto* titre = new QLabel(ToQString(Chaine("Liste des champs personnalis\xE9s : ")), this);
  titre->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUPE_LISTE));
  auto* liste = new QTreeWidget(this);
  liste->setObjectName(QStringLiteral("ctl%1").arg(IDC_LISTE));
  liste->setRootIsDecorated(false);
  auto* groupe = new QLabel(ToQString(Chaine("Libell\xE9 ")), this);
  groupe->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUPE));
  auto* texte = new EEdit(IDC_TEXTE, this);
  auto* date = new CDateEdit(IDC_DATE, this);
  auto* coche = new QCheckBox(this);
  coche->setObjectName(QStringLiteral("ctl%1").arg(IDC_COCHE));
  auto* ajouter = new QPushButton(ToQString(Chaine("&Ajouter un champ...")), this);
  ajouter->setObjectName(QStringLiteral("ctl%1").arg(IDC_AJOUTER));
  auto* format = new QPushButton(ToQString(Chaine("&Format du champ...")), this);
  format->setObjectName(QStringLiteral("ctl%1").arg(IDC_FORMAT));
  grille->addWidget(titre, 0, 0, 1, 2);
  grille->addWidget(liste, 1, 0, 1, 2);
  grille->addWidget(groupe, 2, 0);
  grille->addWidget(texte, 2, 1);
  grille->addWidget(date, 3, 1);
  grille->addWidget(coche, 4, 1);
  grille->addWidget(format, 5, 0);
  grille->addWidget(ajouter, 5, 1);
  grille->setRowStretch(1, 1);
  m_editeur = std::make_unique<CVarPersoEditor>(this, document->GetCopie().GetBuffer(), CPiece::kTableId,
                                                Chaine(kCleReglages), ID_AJOUTER_CHAMP, document->IsValidable());
  m_editeur->Attach(ajouter, format, groupe, liste, texte, date, coche);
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
