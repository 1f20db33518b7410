#include "reports/framework/COptionListePieces.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "framework/qt/QtText.h"

COptionListePiecesVente::COptionListePiecesVente(QWidget* parent)
    : COptionListePiecesVente(IDD, true, IDC_PARTIAL, "&Livrées partiellement", 21, 23, parent) {}

COptionListePiecesVente::COptionListePiecesVente(unsigned templateId, bool sales, int partialId,
                                                 const char* partialText, int partialType, int creditType,
                                                 QWidget* parent)
    : COptionPieceVente(templateId, sales, parent),
      m_partialId(partialId),
      m_partialType(partialType),
      m_creditType(creditType) {
  const int ids[4] = {IDC_PRINTED, IDC_TRANSFERRED, IDC_CREDIT_NOTES, partialId};
  const char* texts[4] = {"Imp&rimées", "&Transférées", "&Avoirs", partialText};
  auto* layout = new QVBoxLayout;
  for (int i = 0; i < 4; ++i) {
    m_boxes[i] = new QCheckBox(ToQString(Chaine(texts[i])), this);
    m_boxes[i]->setTristate(true);
    m_boxes[i]->setObjectName(QStringLiteral("ctl%1").arg(ids[i]));
    layout->addWidget(m_boxes[i]);
    const int id = ids[i];
    connect(m_boxes[i], &QCheckBox::clicked, this, [this, id] { OnStateBox(id); });
  }
  GetLayout()->insertLayout(0, layout);
}

QCheckBox* COptionListePiecesVente::StateBox(int id) const {
  const int ids[4] = {IDC_PRINTED, IDC_TRANSFERRED, IDC_CREDIT_NOTES, m_partialId};
  for (int i = 0; i < 4; ++i)
    if (ids[i] == id) return m_boxes[i];
  return nullptr;
}

void COptionListePiecesVente::SetListProvider(SListePiecesEtats* states) {
  m_states = states;
  if (!states) return;
  auto show = [](QCheckBox* box, int state) {
    box->setCheckState(state == 1 ? Qt::Checked : state == 0 ? Qt::Unchecked : Qt::PartiallyChecked);
  };
  show(StateBox(IDC_PRINTED), states->imprimees);
  show(StateBox(IDC_TRANSFERRED), states->transferees);
  show(StateBox(IDC_CREDIT_NOTES), states->avoirs);
  show(StateBox(m_partialId), states->partielles);
}

void COptionListePiecesVente::OnStateBox(int id) {
  if (!m_states) return;
  const int state = StateBox(id)->checkState() == Qt::Checked ? 1 : StateBox(id)->checkState() == Qt::Unchecked ? 0 : 2;
  if (id == IDC_PRINTED) m_states->imprimees = state;
  else if (id == IDC_TRANSFERRED) m_states->transferees = state;
  else if (id == IDC_CREDIT_NOTES) m_states->avoirs = state;
  else m_states->partielles = state;
}

void COptionListePiecesVente::OnSetActive() {
  const int type = m_states ? m_states->typePiece : 0;
  StateBox(m_partialId)->setEnabled(type == m_partialType);
  StateBox(IDC_CREDIT_NOTES)->setEnabled(type == m_creditType);
  COptionPieceVente::OnSetActive();
}

COptionListePiecesAchat::COptionListePiecesAchat(QWidget* parent)
    : COptionListePiecesVente(IDD, false, IDC_PARTIAL_RECEIPT, "Réceptionnés partiellement", 10, 12, parent) {}
