#include "management/referenceviews/CFamFraisApproche.h"

#include <QVBoxLayout>

#include "dict/Famille.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/CFraisApprocheGrille.h"
#include "management/referenceviews/EComboOperateur.h"

namespace {
namespace F = dict::Famille;
}  // namespace

CFamFraisApproche::CFamFraisApproche(CFichiersView& view, QWidget* parent) : CFamPage(IDD, view, parent) {
  setWindowTitle(ToQString("Frais d'approche"));
  auto* layout = new QVBoxLayout(this);
  m_grille = new CFraisApprocheGrille("Formule de calcul ", this, this);
  layout->addWidget(m_grille);
  layout->addStretch(1);
  for (int k = 0; k < 4; ++k) {
    EFieldDesc operande = FieldDesc(F::Operande0);
    operande.offset = F::Operande0.At(k);
    m_grille->Operande(k)->Bind(operande);
  }
  for (int k = 0; k < 6; ++k) m_grille->Operateur(k)->Bind(Record() + F::Operateur0.At(k));
  m_listening = true;
}

void CFamFraisApproche::OnSetActive() {
  for (int k = 0; k < 4; ++k) m_grille->Operande(k)->UpdateFromRecord();
  for (int k = 0; k < 6; ++k) m_grille->Operateur(k)->Refresh();
}

intptr_t CFamFraisApproche::ForwardModified(intptr_t wParam, intptr_t lParam) {
  return m_listening ? CFamPage::ForwardModified(wParam, lParam) : 0;
}
