#include "management/referenceviews/CFamilleFournView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dict/FamilleFourn.h"
#include "dict/Fourn.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/CFamAnalytique.h"
#include "management/referenceviews/CFamDEBPage.h"
#include "management/referenceviews/RecordPageControls.h"
#include "management/statpages/CCliStats.h"
#include "ui/browse/EEditTableCombos.h"
#include "ui/views/EPropertySheet.h"

namespace {
namespace F = dict::FamilleFourn;
using G = IModifParams;

CFamTiersLayout Layout() {
  return {F::Code, F::Libelle, F::Compte, F::RegimeDefautDeclarationMontants, F::RegimeDefautDeclarationMontants2,
          F::NumeroPlaceDefautDeclaration,
          // Everything up to the auto-liquidation byte.
          F::LiquidationAuto.End(), false, false,
          {{F::Compte.offset, F::Compte.width, G::grpFrnRacineCompte},
           {F::Regime.offset, F::Regime.width, G::grpTypeFournisseurs},
           {F::LiquidationAuto.offset, F::LiquidationAuto.width, G::grpFrnAutoLiquidation}}};
}

const CFamDEBFields kDEB{F::RegimeDefautDeclarationMontants, F::RegimeDefautDeclarationMontants2,
                         F::NumeroPlaceDefautDeclaration,    F::NatureDefautDeclaration,
                         F::ConditionsDefautDeclaration,     F::ModeTransportDefautDeclaration};
}  // namespace

CFamilleFournView::CFamilleFournView(IStatistiquesFiche* statistiques, QWidget* parent)
    : CFamTiersView(IDD, Layout(), kRightFamFourn, IModifParams::kindFournisseurs, dict::Fourn::kTableId, 3,
                    statistiques, parent) {}

void CFamilleFournView::AjouterPages() {
  m_comptes = new CFamFrnComptes(*this, GetSheet());
  AjouterPage(m_comptes);
  AjouterStatistiques(new CFamFrnStat(GetStatistiques(), "Fiche Familles Fournisseurs", GetSheet()));
  auto* deb = new CFamDEBPage(IDD_DEB, *this, kDEB, GetSheet());
  AjouterPage(deb);
  SetDEBPage(deb);
}

CFamFrnComptes::CFamFrnComptes(CFichiersView& view, QWidget* parent)
    : CFamPage(CFamilleFournView::IDD_COMPTES, view, parent) {
  setWindowTitle(ToQString("Compte / Analytique"));
  const RecordSource record = [this] { return Record(); };
  auto* grid = new QGridLayout(this);
  auto* types = new QGroupBox(ToQString("Type "), this);
  auto* typesLayout = new QVBoxLayout(types);
  m_type = new RecordChoice(this, record, F::Regime.offset);
  typesLayout->addWidget(m_type->Add(IDC_NATIONAL, "&National", 0));
  typesLayout->addWidget(m_type->Add(IDC_UE, "&U.E.", 1));
  typesLayout->addWidget(m_type->Add(IDC_INTERNATIONAL, "&International", 2));
  grid->addWidget(types, 0, 0, 2, 1);
  auto* racine = new EEditNoCompta(IDC_RACINE, this);
  racine->SetBuffer(F::Compte.id, Record());
  grid->addWidget(new QLabel(ToQString("&Racine N° Compte :"), this), 0, 1);
  grid->addWidget(racine, 0, 2);
  auto* modes = new QGroupBox(ToQString("Générer un n° de compte à partir de la :"), this);
  auto* modesLayout = new QVBoxLayout(modes);
  m_modeCompte = new RecordChoice(this, record, F::TypeCompte.offset);
  QRadioButton* seule = m_modeCompte->Add(IDC_RACINE_SEULE, "Racine", 1);
  modesLayout->addWidget(seule);
  modesLayout->addWidget(m_modeCompte->Add(IDC_RACINE_CODE, "Racine + Code Fournisseur", 2));
  modesLayout->addWidget(m_modeCompte->Add(IDC_RACINE_RAISON, "Racine + Raison Sociale Fournisseur", 3));
  m_modeCompte->SetAutre(seule);
  grid->addWidget(modes, 1, 1, 1, 2);
  m_autoLiquidation = new RecordCheck(this, record, F::LiquidationAuto.offset, IDC_AUTOLIQUIDATION, "Auto-liquidation");
  grid->addWidget(m_autoLiquidation->Box(), 2, 0, 1, 3);
  m_analytique = new CFamAnalytique(this, record,
                                    {F::SwitchAnalytique,
                                     {&F::CodeAnalytique, &F::CodeAnalytique2, &F::CodeAnalytique3},
                                     {&F::CodeSection, &F::CodeSection2, &F::CodeSection3}});
  grid->addWidget(m_analytique->Box(), 3, 0, 1, 3);
  grid->setRowStretch(4, 1);
}

void CFamFrnComptes::OnSetActive() {
  m_type->Show();
  m_modeCompte->Show();
  m_autoLiquidation->Show();
  m_analytique->Show();
}
