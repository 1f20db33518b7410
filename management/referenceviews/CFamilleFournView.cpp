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
namespace FFamilleFournView = dict::FamilleFourn;
using GFamilleFournView = IModifParams;

CFamTiersLayout LayoutFamilleFournView() {
  return {FFamilleFournView::Code, FFamilleFournView::Libelle, FFamilleFournView::Compte, FFamilleFournView::RegimeDefautDeclarationMontants, FFamilleFournView::RegimeDefautDeclarationMontants2,
          FFamilleFournView::NumeroPlaceDefautDeclaration,
          // Everything up to the auto-liquidation byte.
          FFamilleFournView::LiquidationAuto.End(), false, false,
          {{FFamilleFournView::Compte.offset, FFamilleFournView::Compte.width, GFamilleFournView::grpFrnRacineCompte},
           {FFamilleFournView::Regime.offset, FFamilleFournView::Regime.width, GFamilleFournView::grpTypeFournisseurs},
           {FFamilleFournView::LiquidationAuto.offset, FFamilleFournView::LiquidationAuto.width, GFamilleFournView::grpFrnAutoLiquidation}}};
}

const CFamDEBFields kDEBFamilleFourn{FFamilleFournView::RegimeDefautDeclarationMontants, FFamilleFournView::RegimeDefautDeclarationMontants2,
                         FFamilleFournView::NumeroPlaceDefautDeclaration,    FFamilleFournView::NatureDefautDeclaration,
                         FFamilleFournView::ConditionsDefautDeclaration,     FFamilleFournView::ModeTransportDefautDeclaration};
}  // namespace

CFamilleFournView::CFamilleFournView(IStatistiquesFiche* statistiques, QWidget* parent)
    : CFamTiersView(IDD, LayoutFamilleFournView(), kRightFamFourn, IModifParams::kindFournisseurs, dict::Fourn::kTableId, 3,
                    statistiques, parent) {}

void CFamilleFournView::AjouterPages() {
  m_comptes = new CFamFrnComptes(*this, GetSheet());
  AjouterPage(m_comptes);
  AjouterStatistiques(new CFamFrnStat(GetStatistiques(), "Fiche Familles Fournisseurs", GetSheet()));
  auto* deb = new CFamDEBPage(IDD_DEB, *this, kDEBFamilleFourn, GetSheet());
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
  m_type = new RecordChoice(this, record, FFamilleFournView::Regime.offset);
  typesLayout->addWidget(m_type->Add(IDC_NATIONAL, "&National", 0));
  typesLayout->addWidget(m_type->Add(IDC_UE, "&U.E.", 1));
  typesLayout->addWidget(m_type->Add(IDC_INTERNATIONAL, "&International", 2));
  grid->addWidget(types, 0, 0, 2, 1);
  auto* racine = new EEditNoCompta(IDC_RACINE, this);
  racine->SetBuffer(FFamilleFournView::Compte.id, Record());
  grid->addWidget(new QLabel(ToQString("&Racine N° Compte :"), this), 0, 1);
  grid->addWidget(racine, 0, 2);
  auto* modes = new QGroupBox(ToQString("Générer un n° de compte à partir de la :"), this);
  auto* modesLayout = new QVBoxLayout(modes);
  m_modeCompte = new RecordChoice(this, record, FFamilleFournView::TypeCompte.offset);
  QRadioButton* seule = m_modeCompte->Add(IDC_RACINE_SEULE, "Racine", 1);
  modesLayout->addWidget(seule);
  modesLayout->addWidget(m_modeCompte->Add(IDC_RACINE_CODE, "Racine + Code Fournisseur", 2));
  modesLayout->addWidget(m_modeCompte->Add(IDC_RACINE_RAISON, "Racine + Raison Sociale Fournisseur", 3));
  m_modeCompte->SetAutre(seule);
  grid->addWidget(modes, 1, 1, 1, 2);
  m_autoLiquidation = new RecordCheck(this, record, FFamilleFournView::LiquidationAuto.offset, IDC_AUTOLIQUIDATION, "Auto-liquidation");
  grid->addWidget(m_autoLiquidation->Box(), 2, 0, 1, 3);
  m_analytique = new CFamAnalytique(this, record,
                                    {FFamilleFournView::SwitchAnalytique,
                                     {&FFamilleFournView::CodeAnalytique, &FFamilleFournView::CodeAnalytique2, &FFamilleFournView::CodeAnalytique3},
                                     {&FFamilleFournView::CodeSection, &FFamilleFournView::CodeSection2, &FFamilleFournView::CodeSection3}});
  grid->addWidget(m_analytique->Box(), 3, 0, 1, 3);
  grid->setRowStretch(4, 1);
}

void CFamFrnComptes::OnSetActive() {
  m_type->Show();
  m_modeCompte->Show();
  m_autoLiquidation->Show();
  m_analytique->Show();
}
