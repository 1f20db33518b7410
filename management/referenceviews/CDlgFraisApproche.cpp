#include "management/referenceviews/CDlgFraisApproche.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/EResources.h"
#include "data/EAppServices.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/CFraisApprocheGrille.h"
#include "management/referenceviews/EComboOperateur.h"

namespace {
constexpr int kModified = 2125;
constexpr int kOperandeWidth = 8, kDoubleType = 2, kOperandeDecimals = 2;
}  // namespace

CDlgFraisApproche::CDlgFraisApproche(CArticle& article, QWidget* parent) : GDialog(IDD, parent), m_formule(article) {
  Build();
}

CDlgFraisApproche::CDlgFraisApproche(ErFieldComposite* fields, QWidget* parent)
    : GDialog(IDD, parent), m_formule(fields) {
  Build();
}

void CDlgFraisApproche::Build() {
  setWindowTitle(ToQString("Frais d'approche"));
  auto* box = new CFraisApprocheGrille("Formule de calcul du prix de revient ", this, this);
  for (int k = 0; k < 4; ++k) m_edits[k] = box->Operande(k);
  for (int k = 0; k < 6; ++k) m_combos[k] = box->Operateur(k);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  buttons->button(QDialogButtonBox::Ok)->setText(ToQString("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(ToQString("Annuler"));
  buttons->button(QDialogButtonBox::Help)->setText(ToQString("Aide"));
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { OnHelp(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addWidget(buttons);
}

bool CDlgFraisApproche::OnInitDialog() {
  GDialog::OnInitDialog();
  if (!m_formule.IsBound()) return true;
  if (m_formule.DefautsSiVide()) m_modified = true;
  for (int k = 0; k < 4; ++k) {
    // Each operand is the origin of its edit: the fields of a set lie apart.
    m_edits[k]->Bind(EFieldDesc{kDoubleType, 0, kOperandeWidth, kOperandeDecimals});
    EControl::SetOrigin(m_edits[k], m_formule.Operande(k));
  }
  for (int k = 0; k < 6; ++k) m_combos[k]->Bind(m_formule.Operateur(k));
  return true;
}

bool CDlgFraisApproche::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event); message && message->message == kModified) {
    m_modified = true;
    message->result = 0;
    return true;
  }
  return GDialog::event(event);
}

void CDlgFraisApproche::OnOK() {
  Chaine message;
  if (!m_formule.Verifier(message)) {
    EAppServices::ShowTaskMessage(this, message, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return;
  }
  GDialog::OnOK();
}
