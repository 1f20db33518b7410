#include "management/periodic/CChangerDateFactPerDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "ui/controls/CDateEdit.h"

namespace {

constexpr const char* kTexteChangerDate =
    "pour toutes les factures à générer ayant une date strictement inférieure à la dernère date de facture (%s) "
    "présente dans le dossier.";

}  // namespace

CChangerDateFactPerDlg::CChangerDateFactPerDlg(QWidget* parent) : GDialog(IDD, parent) {
  m_pieces.SetReadLinks(false);
  setWindowTitle(ToQString(Chaine("Saisir une nouvelle date...")));
  auto* layout = new QVBoxLayout(this);
  auto* grille = new QGridLayout;
  auto* libelle = new QLabel(ToQString(Chaine("&Date :")), this);
  m_edit = new GDateEdit(IDC_DATE, this);
  m_edit->setObjectName(QStringLiteral("ctl%1").arg(IDC_DATE));
  libelle->setBuddy(m_edit);
  grille->addWidget(libelle, 0, 0);
  grille->addWidget(m_edit, 0, 1);
  m_texte = new QLabel(ToQString(Chaine(kTexteChangerDate)), this);
  m_texte->setObjectName(QStringLiteral("ctl%1").arg(IDC_TEXTE));
  m_texte->setWordWrap(true);
  m_texte->setMinimumWidth(360);
  grille->addWidget(m_texte, 1, 0, 1, 2);
  layout->addLayout(grille);
  auto* boutons = new QDialogButtonBox(this);
  QPushButton* ok = boutons->addButton(ToQString(Chaine("OK")), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("ctl1"));
  ok->setDefault(true);
  QPushButton* annuler = boutons->addButton(ToQString(Chaine("Annuler")), QDialogButtonBox::RejectRole);
  annuler->setObjectName(QStringLiteral("ctl2"));
  layout->addWidget(boutons);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

EDate CChangerDateFactPerDlg::GetDateDerniereFacture() const {
  if (!m_derniere) return EDate();
  return RecordGet<EDate>(static_cast<const uint8_t*>(m_pieces.GetBuffer()), CPiece::kDatePiece);
}

bool CChangerDateFactPerDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  const uint8_t type = TypePiece::kFacture;
  m_pieces.SetKeyRange(0, &type, 1, &type, 1);
  m_derniere = m_pieces.GetLast(0) >= 0;
  Chaine texte(kTexteChangerDate);
  if (m_derniere) {
    const EDate date = GetDateDerniereFacture();
    texte.Replace(Chaine("%s"), date.DateToString());
    m_edit->SetDate(date);
  } else {
    m_edit->SetDate(EDate());
  }
  m_texte->setText(ToQString(texte));
  return true;
}

void CChangerDateFactPerDlg::OnOK() {
  const EDate date = m_edit->GetDate();
  if (!date.IsValid()) {
    m_edit->setFocus();
    return;
  }
  auto* societe = dynamic_cast<CSociete*>(EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr);
  if (societe && !societe->CheckChronologiePiece(this, TypePiece::kFacture, date, Chaine("NEW"), &m_pieces, false))
    return;
  m_date = date;
  GDialog::OnOK();
}
