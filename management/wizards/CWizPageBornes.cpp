#include "management/wizards/CWizPageBornes.h"

#include <QGridLayout>
#include <QLabel>

#include "dict/Article.h"
#include "dict/Collection.h"
#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/app/ClassementLot.h"
#include "ui/controls/EEditCombos.h"
#include "ui/controls/GEditCombo.h"

namespace {
constexpr unsigned kDuCodeBornes = 63827, kAuCodeBornes = 63828;  // "&Du code : ", "&Au code : "
}  // namespace

CWizPageBornes::CWizPageBornes(unsigned templateId, unsigned titre, unsigned sousTitre, Table table,
                               const Controles& c)
    : CWizPropertyPage(templateId, 0, titre, sousTitre), m_table(table) {
  using classement::Named;
  using classement::QText;
  auto* layout = new QGridLayout(this);
  m_from = new GEditCombo(c.from, this);
  m_to = new GEditCombo(c.to, this);
  m_fromLabel = Named(new QLabel, c.fromLabel);
  m_toLabel = Named(new QLabel, c.toLabel);
  auto* du = new QLabel(QText(kDuCodeBornes));
  auto* au = new QLabel(QText(kAuCodeBornes));
  du->setBuddy(m_from);
  au->setBuddy(m_to);
  layout->addWidget(du, 0, 0);
  layout->addWidget(m_from, 0, 1);
  layout->addWidget(m_fromLabel, 1, 1);
  layout->addWidget(au, 2, 0);
  layout->addWidget(m_to, 2, 1);
  layout->addWidget(m_toLabel, 3, 1);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(4, 1);
}

bool CWizPageBornes::OnInitDialog() {
  bool lies = false;
  switch (m_table) {
    case tArticles:
      m_offsetLibelle = dict::Article::Designation.offset, m_tailleLibelle = dict::Article::Designation.width;
      lies = InitComboArticle(*m_from) && InitComboArticleAtLast(*m_to);
      break;
    case tFamilles:
      m_offsetLibelle = dict::Famille::Libelle.offset, m_tailleLibelle = dict::Famille::Libelle.width;
      lies = InitComboFamille(*m_from) && InitComboFamilleAtLast(*m_to);
      break;
    case tFournisseurs:
      m_offsetLibelle = dict::Fourn::Nom.offset, m_tailleLibelle = dict::Fourn::Nom.width;
      lies = InitComboFourn(*m_from) && InitComboFournAtLast(*m_to);
      break;
    case tCollections:
      m_offsetLibelle = dict::Collection::Libelle.offset, m_tailleLibelle = dict::Collection::Libelle.width;
      lies = InitComboCollection(*m_from) && InitComboCollectionAtLast(*m_to);
      break;
  }
  if (lies) m_to->SetData(m_to->GetData()->GetLast(0));
  MontrerLibelle(m_from);
  MontrerLibelle(m_to);
  return CWizPropertyPage::OnInitDialog();
}

void CWizPageBornes::MontrerLibelle(GEditCombo* combo) {
  classement::ShowRecordText(*combo, *(combo == m_from ? m_fromLabel : m_toLabel), m_offsetLibelle, m_tailleLibelle);
}

bool CWizPageBornes::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    if (message->message == EEditCombo::WM_VALUE_FROM_TABLE) {
      if (message->wParam == GetControlId(m_from)) MontrerLibelle(m_from);
      if (message->wParam == GetControlId(m_to)) MontrerLibelle(m_to);
      message->result = -1;
      return true;
    }
  }
  return CWizPropertyPage::event(event);
}

Chaine CWizPageBornes::GetDe() const { return FromQString(m_from->text()); }
Chaine CWizPageBornes::GetA() const { return FromQString(m_to->text()); }

void CWizPageBornes::OnSetActive() { SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kNext); }
