#include "management/recordviews/CDlgModifVarPerso.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/fonsar/CFormat.h"
#include "framework/fonsar/CListFormat.h"
#include "framework/fonsar/CTreeFormat.h"
#include "framework/qt/QtText.h"

CDlgModifVarPerso::CDlgModifVarPerso(CListFormat& formats, int type, const Chaine& format, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(ToQString(Chaine("Format du champ")));
  auto* colonne = new QVBoxLayout(this);
  m_arbre = new CTreeFormat(this);
  m_arbre->setObjectName(QStringLiteral("ctl%1").arg(IDC_ARBRE));
  m_arbre->Init(&formats, CFormat::Categorie(type), 1);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  m_ok = boutons->button(QDialogButtonBox::Ok);
  m_ok->setObjectName(QStringLiteral("ctl1"));
  colonne->addWidget(m_arbre);
  colonne->addWidget(boutons);
  const CFormat* defaut = formats.GetDefault(type);
  if (!m_arbre->SelectFormat(format) && defaut) m_arbre->SelectFormat(defaut->name);
  const auto etat = [this] { m_ok->setEnabled(!m_arbre->GetSelectedIdentifier().IsEmpty()); };
  connect(m_arbre, &QTreeWidget::currentItemChanged, this, etat);
  connect(m_arbre, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
  connect(boutons, &QDialogButtonBox::accepted, this, &CDlgModifVarPerso::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  etat();
}

void CDlgModifVarPerso::accept() {
  const Chaine choisi = m_arbre->GetSelectedIdentifier();
  if (choisi.IsEmpty()) return;
  m_format = choisi;
  QDialog::accept();
}
