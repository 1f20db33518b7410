#include "management/stock/CDlgSearchArtMvt.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "framework/qt/QtText.h"

namespace {

constexpr struct {
  CDlgSearchArtMvt::Critere critere;
  const char* texte;
} kCriteres[5] = {{CDlgSearchArtMvt::critCode, "&Code Article"},
                  {CDlgSearchArtMvt::critDesignation, "&Désignation"},
                  {CDlgSearchArtMvt::critFamille, "&Famille d'articles"},
                  {CDlgSearchArtMvt::critLocalisation, "&Localisation/Rayon"},
                  {CDlgSearchArtMvt::critCodeBarre, "Code &Barre"}};

}  // namespace

CDlgSearchArtMvt::CDlgSearchArtMvt(const Chaine& texte, Critere critere, QWidget* parent)
    : QDialog(parent), m_texte(new QLineEdit(this)) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  setWindowTitle(ToQString("Rechercher"));
  auto* layout = new QVBoxLayout(this);
  m_texte->setObjectName(QStringLiteral("ctl%1").arg(IDC_TEXTE));
  m_texte->setMaxLength(kTailleTexte);
  m_texte->setText(ToQString(texte));
  layout->addWidget(m_texte);
  for (int i = 0; i < 5; ++i) {
    m_boutons[i] = new QRadioButton(ToQString(kCriteres[i].texte), this);
    m_boutons[i]->setObjectName(QStringLiteral("ctl%1").arg(kCriteres[i].critere));
    m_boutons[i]->setChecked(kCriteres[i].critere == critere);
    layout->addWidget(m_boutons[i]);
  }
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(boutons);
}

Chaine CDlgSearchArtMvt::GetTexte() const { return FromQString(m_texte->text()); }

CDlgSearchArtMvt::Critere CDlgSearchArtMvt::GetCritere() const {
  for (int i = 0; i < 5; ++i)
    if (m_boutons[i]->isChecked()) return kCriteres[i].critere;
  return critCode;
}
