#include "management/editor/CGenererFA.h"

#include <QDialogButtonBox>
#include <algorithm>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/qt/QtText.h"
#include "management/editor/CPieceEditorApp.h"

CGenererFA::CGenererFA(QWidget* parent) : GDialog(IDD, parent) {
  setWindowTitle(QTexte(IDD));
  auto* layout = new QVBoxLayout(this);
  auto* question = new QLabel(QTexte(IDC_QUESTION), this);
  question->setObjectName(QStringLiteral("ctl%1").arg(IDC_QUESTION));
  question->setWordWrap(true);
  layout->addWidget(question);
  m_liste = new QListWidget(this);
  m_liste->setObjectName(QStringLiteral("ctl%1").arg(IDC_REGLEMENTS));
  layout->addWidget(m_liste);
  auto* box = new QDialogButtonBox(this);
  QPushButton* ok = box->addButton(ToQString(Chaine("&OK")), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("ctl1"));
  ok->setDefault(true);
  QPushButton* annuler = box->addButton(ToQString(Chaine("&Annuler")), QDialogButtonBox::RejectRole);
  annuler->setObjectName(QStringLiteral("ctl2"));
  layout->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CGenererFA::AjouterReglement(const Chaine& ligne) {
  m_lignes.push_back(ligne);
  m_resultats.push_back(1);
}

bool CGenererFA::OnInitDialog() {
  GDialog::OnInitDialog();
  m_liste->clear();
  for (const Chaine& ligne : m_lignes) {
    auto* item = new QListWidgetItem(ToQString(ligne), m_liste);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  return true;
}

void CGenererFA::OnOK() {
  for (int i = 0; i < m_liste->count() && i < static_cast<int>(m_resultats.size()); ++i)
    m_resultats[static_cast<size_t>(i)] = m_liste->item(i)->checkState() == Qt::Checked ? 1 : 0;
  GDialog::OnOK();
}

void CGenererFA::OnCancel() {
  std::fill(m_resultats.begin(), m_resultats.end(), 0);
  GDialog::OnCancel();
}

void CGenererFA::Choisir(QWidget* parent, std::vector<CPiece::ChoixAcompte>& choix) {
  CGenererFA dialogue(parent);
  for (const CPiece::ChoixAcompte& item : choix) dialogue.AjouterReglement(item.texte);
  dialogue.DoModal();
  const std::vector<int>& resultats = dialogue.GetResultats();
  for (size_t i = 0; i < choix.size() && i < resultats.size(); ++i) choix[i].coche = resultats[i] != 0;
}

CGenererFA::Choix::Choix() {
  CPiece::SetChoixFacturesAcompte(
      [](std::vector<CPiece::ChoixAcompte>& choix) { Choisir(CPieceEditorApp::Get().m_mainWindow, choix); });
}

CGenererFA::Choix::~Choix() { CPiece::SetChoixFacturesAcompte({}); }
