#include "management/editor/CAjoutComEtatDevisDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/qt/QtText.h"
#include "ui/controls/ComboChoix.h"

namespace {

Chaine Couper(const Chaine& texte) {
  return texte.GetLength() > CAjoutComEtatDevisDlg::kTailleMax ? texte.Left(CAjoutComEtatDevisDlg::kTailleMax)
                                                                : texte;
}

}  // namespace

CAjoutComEtatDevisDlg::CAjoutComEtatDevisDlg(QWidget* parent) : GDialog(IDD, parent) {
  setWindowTitle(ToQString(Chaine("Commentaire Etat du devis")));
  auto* layout = new QVBoxLayout(this);
  m_combo = new QComboBox(this);
  m_combo->setObjectName(QStringLiteral("ctl%1").arg(IDC_COMMENTAIRE));
  m_combo->setEditable(true);
  m_combo->setInsertPolicy(QComboBox::NoInsert);
  m_combo->lineEdit()->setMaxLength(kTailleMax);
  layout->addWidget(m_combo);
  auto* box = new QDialogButtonBox(this);
  QPushButton* ok = box->addButton(QDialogButtonBox::Ok);
  ok->setObjectName(QStringLiteral("ctl1"));
  QPushButton* ignorer = box->addButton(ToQString(Chaine("Ignorer")), QDialogButtonBox::RejectRole);
  ignorer->setObjectName(QStringLiteral("ctl2"));
  layout->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_combo, &QComboBox::editTextChanged, this, [this](const QString& text) { OnEditChange(text); });
  connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int index) { OnSelChange(index); });
}

bool CAjoutComEtatDevisDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  m_filling = true;
  ComboChoix choix(m_combo);
  m_combo->setCurrentIndex(-1);
  m_comments.RemplirCombo(&choix, Couper(m_commentaire).GetString());
  // An empty comment selects nothing (the combo would take its first entry).
  if (m_commentaire.IsEmpty()) m_combo->setCurrentIndex(-1);
  if (m_combo->currentIndex() < 0) m_combo->setEditText(QString());
  m_filling = false;
  return true;
}

void CAjoutComEtatDevisDlg::OnEditChange(const QString& text) {
  if (m_filling) return;
  m_commentaire = Couper(FromQString(text));
}

void CAjoutComEtatDevisDlg::OnSelChange(int index) {
  if (m_filling || index < 0) return;
  const int donnee = m_combo->itemData(index).toInt();
  if (donnee == -1) {
    m_commentaire = m_commentaireInitial;
    return;
  }
  if (m_comments.RePos(donnee) >= 0) {
    const char* r = static_cast<const char*>(m_comments.GetBuffer());
    m_commentaire = Chaine(r + CDetailsEtatDevis::kCommentaire, CDetailsEtatDevis::kTailleCommentaire, true);
  }
}

void CAjoutComEtatDevisDlg::OnOK() {
  if (!m_commentaire.IsEmpty()) m_comments.Ajouter(m_commentaire.GetString());
  GDialog::OnOK();
}
