#include "management/stock/CListArtInventaire.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/Chaine.h"
#include "business/catalogue/CArtInventaire.h"
#include "framework/qt/QtText.h"
#include "management/editor/BoutonsDialogue.h"

namespace {

QString TexteListeInventaire(const std::vector<uint8_t>& r, int offset, int taille) {
  return ToQString(Chaine(reinterpret_cast<const char*>(r.data() + offset), taille, true));
}

}  // namespace

CListArtInventaire::CListArtInventaire(unsigned templateId, const std::vector<std::vector<uint8_t>>& listes,
                                       QWidget* parent)
    : GDialog(templateId, parent) {
  setWindowTitle(ToQString("Articles en cours d'inventaire"));
  const bool avecLignes = templateId == IDD_AVEC_LIGNES;
  auto* layout = new QVBoxLayout(this);
  auto* texte = new QLabel(
      avecLignes ? ToQString("Les articles listés ci-dessous sont actuellement en cours d'inventaire et ne "
                                     "peuvent pas être ajoutés dans le nouvel inventaire.")
                 : ToQString("Tous les articles sélectionnés sont actuellement en cours d'inventaire et ne "
                                     "peuvent pas être ajoutés dans le nouvel inventaire."),
      this);
  texte->setWordWrap(true);
  layout->addWidget(texte);
  m_liste = new QTreeWidget(this);
  m_liste->setObjectName(QStringLiteral("ctl%1").arg(IDC_LISTE));
  m_liste->setRootIsDecorated(false);
  m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_liste->setHeaderLabels({ToQString("Code article"), ToQString("Inventaire"),
                            ToQString("Dépôt")});
  for (const std::vector<uint8_t>& r : listes) {
    if (r.size() < static_cast<size_t>(CArtInventaire::kLibelle + CArtInventaire::kLibelleSize)) continue;
    new QTreeWidgetItem(m_liste, {TexteListeInventaire(r, CArtInventaire::kCodeArt, CArtInventaire::kCodeArtSize),
                                  TexteListeInventaire(r, CArtInventaire::kLibelle, CArtInventaire::kLibelleSize),
                                  TexteListeInventaire(r, CArtInventaire::kCodeDepot, CArtInventaire::kCodeDepotSize)});
  }
  for (int c = 0; c < 3; ++c) {
    m_liste->resizeColumnToContents(c);
    if (m_liste->columnWidth(c) < 80) m_liste->setColumnWidth(c, 80);
  }
  layout->addWidget(m_liste);
  if (avecLignes) {
    auto* question = new QLabel(ToQString("Souhaitez-vous poursuivre la création de l'inventaire en excluant "
                                                  "ces articles ? En cliquant sur Annuler, l'opération sera "
                                                  "interrompue."),
                                this);
    question->setWordWrap(true);
    layout->addWidget(question);
    layout->addWidget(BoutonsOkAnnuler(this));
    return;
  }
  layout->addWidget(new QLabel(ToQString("Que souhaitez-vous faire ?"), this));
  m_relancer = new QRadioButton(ToQString("&Relancer l'assistant de création d'un inventaire"), this);
  m_relancer->setObjectName(QStringLiteral("ctl%1").arg(IDC_RELANCER));
  m_vide = new QRadioButton(ToQString("Créer un nouvel inventaire &vide"), this);
  m_vide->setObjectName(QStringLiteral("ctl%1").arg(IDC_VIDE));
  auto* annuler = new QRadioButton(ToQString("&Annuler l'opération"), this);
  annuler->setObjectName(QStringLiteral("ctl%1").arg(IDC_ANNULER));
  m_relancer->setChecked(true);
  for (QRadioButton* r : {m_relancer, m_vide, annuler}) layout->addWidget(r);
  auto* boutons = new QDialogButtonBox(this);
  boutons->addButton(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ctl1"));
  QObject::connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(boutons);
}

void CListArtInventaire::OnOK() {
  if (m_relancer)
    m_choix = m_relancer->isChecked() ? choixRelancer : m_vide->isChecked() ? choixVide : choixAbandonner;
  else
    m_choix = choixPoursuivre;
  GDialog::OnOK();
}

void CListArtInventaire::OnCancel() {
  m_choix = choixAbandonner;
  GDialog::OnCancel();
}
