#include "management/wizards/CWizPageBornes.h"

#include "dict/Article.h"
#include "dict/Collection.h"
#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "ui/controls/EEditCombos.h"
#include "ui/controls/GEditCombo.h"

namespace {
constexpr unsigned kDuCodeBornes = 63827, kAuCodeBornes = 63828;  // "&Du code : ", "&Au code : "
}  // namespace

CWizPageBornes::CWizPageBornes(unsigned templateId, unsigned titre, unsigned sousTitre, Table table,
                               const Controles& c)
    : CWizBornes(templateId, titre, {c.from, c.to, c.fromLabel, c.toLabel, kDuCodeBornes, kAuCodeBornes},
                 EAppServices::kTaskIconInformation),
      m_table(table) {
  m_lowerOnFirst = false;
  Chaine texte;
  if (sousTitre) texte.LoadString(sousTitre);
  setProperty("headerSubtitle", ToQString(texte));
  setSubTitle(ToQString(texte));
}

bool CWizPageBornes::InitCombos(int& key) {
  key = 0;
  switch (m_table) {
    case tArticles:
      SetLabelField(dict::Article::Designation.offset, dict::Article::Designation.width);
      return InitComboArticle(*GetFrom()) && InitComboArticleAtLast(*GetTo());
    case tFamilles:
      SetLabelField(dict::Famille::Libelle.offset, dict::Famille::Libelle.width);
      return InitComboFamille(*GetFrom()) && InitComboFamilleAtLast(*GetTo());
    case tFournisseurs:
      SetLabelField(dict::Fourn::Nom.offset, dict::Fourn::Nom.width);
      return InitComboFourn(*GetFrom()) && InitComboFournAtLast(*GetTo());
    case tCollections:
      SetLabelField(dict::Collection::Libelle.offset, dict::Collection::Libelle.width);
      return InitComboCollection(*GetFrom()) && InitComboCollectionAtLast(*GetTo());
  }
  return false;
}

Chaine CWizPageBornes::GetDe() const { return FromQString(GetFrom()->text()); }
Chaine CWizPageBornes::GetA() const { return FromQString(GetTo()->text()); }

void CWizPageBornes::OnSetActive() { SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kNext); }
