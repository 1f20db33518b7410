#include "management/referenceviews/CFamCliView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "ui/controls/CSmallCombos.h"
#include "dict/Client.h"
#include "dict/FamCli.h"
#include "dict/GrilleTarifs.h"
#include "dict/Remise.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/CFamAnalytique.h"
#include "management/referenceviews/CFamCliGeneral.h"
#include "management/referenceviews/CFamDEBPage.h"
#include "management/referenceviews/RecordPageControls.h"
#include "management/statpages/CCliStats.h"
#include "ui/browse/EEditTableCombos.h"
#include "ui/views/EPropertySheet.h"

namespace {
namespace FFamCliView = dict::FamCli;
using GFamCliView = IModifParams;

CFamTiersLayout Layout() {
  return {FFamCliView::Code, FFamCliView::Libelle, FFamCliView::RacineCompte, FFamCliView::DefautSociete, FFamCliView::DefautSociete6, FFamCliView::DefautSociete2,
          // Everything up to the auto-liquidation byte.
          FFamCliView::AutoLiquidation.End(), true, true,
          {{FFamCliView::TypeClient.offset, FFamCliView::TypeClient.width, GFamCliView::grpTypeClients},
           {FFamCliView::Tarif.offset, FFamCliView::Tarif.width, GFamCliView::grpTarif},
           {FFamCliView::CodeGrilleTarifs.offset, FFamCliView::CodeGrilleTarifs.width, GFamCliView::grpGrilleTarifs},
           {FFamCliView::Remise.offset, FFamCliView::Remise.width, GFamCliView::grpRemise},
           {FFamCliView::RemiseSupp.offset, FFamCliView::RemiseSupp.width, GFamCliView::grpRemiseSupp},
           {FFamCliView::RacineCompte.offset, FFamCliView::RacineCompte.width, GFamCliView::grpRacineCompte},
           {FFamCliView::CodeRemise.offset, FFamCliView::CodeRemise.width, GFamCliView::grpRemiseArticle},
           {FFamCliView::RelationClient.offset, FFamCliView::RelationClient.width, GFamCliView::grpRelationClient},
           {FFamCliView::Fidelite.offset, FFamCliView::Fidelite.width, GFamCliView::grpFidelite},
           {FFamCliView::RemiseTTC.offset, FFamCliView::RemiseTTC.width, GFamCliView::grpRemiseTTC},
           {FFamCliView::ModelesImpression.offset, FFamCliView::ModelesImpression.width, GFamCliView::grpModeles},
           {FFamCliView::NbExemplaires.offset, FFamCliView::NbExemplaires.width, GFamCliView::grpModeles},
           {FFamCliView::AutoLiquidation.offset, FFamCliView::AutoLiquidation.width, GFamCliView::grpAutoLiquidation}}};
}

// The intra-EU defaults of a customer family, in the order of the
// company's defaults they start from; without the accounting tables only
// the discount codes and price grids of the family have a list.
const CFamDEBFields kDEB{FFamCliView::DefautSociete,  FFamCliView::DefautSociete6, FFamCliView::DefautSociete2,
                         FFamCliView::DefautSociete3, FFamCliView::DefautSociete4, FFamCliView::DefautSociete5, true};

QGroupBox* Group(QWidget* page, const char* title, const std::vector<QRadioButton*>& buttons) {
  auto* box = new QGroupBox(ToQString(title), page);
  auto* layout = new QVBoxLayout(box);
  for (QRadioButton* button : buttons) {
    button->setParent(box);
    layout->addWidget(button);
  }
  return box;
}
}  // namespace

CFamCliView::CFamCliView(IStatistiquesFiche* statistiques, QWidget* parent)
    : CFamTiersView(IDD, Layout(), kRightFamCli, IModifParams::kindClients, dict::Client::kTableId, 4, statistiques,
                    parent) {}

CFamCliView::~CFamCliView() = default;

void CFamCliView::SetModeles(std::unique_ptr<IModelLibrary> library, CFamCliModeles::FamilleModeles familles) {
  m_library = std::move(library);
  m_familles = std::move(familles);
}

void CFamCliView::AjouterPages() {
  m_general = new CFamCliGeneral(*this, GetSheet());
  AjouterPage(m_general);
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (societe && societe[CSociete::kModeleParTiers]) {
    m_modeles = new CFamCliModeles(*this, m_library.get(), m_familles, GetSheet());
    AjouterPage(m_modeles);
  }
  AjouterStatistiques(new CFamCliStat(GetStatistiques(), "Fiche Familles Clients", GetSheet()));
  auto* deb = new CFamDEBPage(IDD_DEB, *this, kDEB, GetSheet());
  AjouterPage(deb);
  SetDEBPage(deb);
}

CFamCliGeneral::CFamCliGeneral(CFichiersView& view, QWidget* parent)
    : CFamPage(CFamCliView::IDD_GENERAL, view, parent) {
  setWindowTitle(ToQString("Général"));
  const RecordSource record = [this] { return Record(); };
  auto* grid = new QGridLayout(this);
  m_type = new RecordChoice(this, record, FFamCliView::TypeClient.offset);
  std::vector<QRadioButton*> types = {m_type->Add(IDC_NATIONAL, "&National", 0), m_type->Add(IDC_UE, "&U.E.", 1),
                                      m_type->Add(IDC_INTERNATIONAL, "&International", 2),
                                      m_type->Add(IDC_EXONERE, "Exonération de &taxe", 3)};
  grid->addWidget(Group(this, "Type ", types), 0, 0, 2, 1);

  auto* racine = new EEditNoCompta(IDC_RACINE, this);
  racine->SetBuffer(FFamCliView::RacineCompte.id, Record());
  grid->addWidget(new QLabel(ToQString("&Racine N° Compte :"), this), 0, 1);
  grid->addWidget(racine, 0, 2);
  m_modeCompte = new RecordChoice(this, record, FFamCliView::ModeNoCompte.offset);
  std::vector<QRadioButton*> modes = {m_modeCompte->Add(IDC_RACINE_SEULE, "R&acine", 1),
                                      m_modeCompte->Add(IDC_RACINE_CODE, "Racine + Code Clie&nt", 2),
                                      m_modeCompte->Add(IDC_RACINE_RAISON, "Rac&ine + Raison Sociale Cl&ient", 3)};
  m_modeCompte->SetAutre(modes.front());
  grid->addWidget(Group(this, "Générer un n° de compte à partir de la :", modes), 1, 1, 1, 2);

  m_tarif = new RecordCombo(this, record, FFamCliView::Tarif.offset, FFamCliView::Tarif.width, IDC_TARIF);
  if (CSociete* societe = SocieteCourante()) societe->RemplirComboTarifs(m_tarif->Combo());
  grid->addWidget(new QLabel(ToQString("Tarif appliqué :"), this), 2, 0);
  grid->addWidget(m_tarif->Combo(), 2, 1);

  auto* remise = new EEdit(IDC_REMISE, this);
  remise->Bind(FieldDesc(FFamCliView::Remise));
  grid->addWidget(new QLabel(ToQString("&Remise :"), this), 3, 0);
  grid->addWidget(remise, 3, 1);
  m_remiseSupp = new EEdit(IDC_REMISE_SUPP, this);
  m_remiseSupp->Bind(FieldDesc(FFamCliView::RemiseSupp));
  grid->addWidget(new QLabel(ToQString("Remise &supplémentaire :"), this), 4, 0);
  grid->addWidget(m_remiseSupp, 4, 1);
  m_modeRemise = new RecordChoice(this, record, FFamCliView::RemiseTTC.offset);
  std::vector<QRadioButton*> remises = {m_modeRemise->Add(IDC_HT, "&HT", 0), m_modeRemise->Add(IDC_TTC, "&TTC", 1)};
  m_modeRemise->OnChange([this] { EnableRemise(); });
  grid->addWidget(Group(this, "", remises), 3, 2, 2, 1);

  auto* codeRemise = new GEditCombo(IDC_CODE_REMISE, this);
  codeRemise->Bind(FieldDesc(FFamCliView::CodeRemise));
  codeRemise->Init(dict::Remise::kTableId, dict::Remise::Key0.number, dict::Remise::Key1.number,
                   dict::Remise::CodeRemise.id);
  grid->addWidget(new QLabel(ToQString("Remise Article :"), this), 5, 0);
  grid->addWidget(codeRemise, 5, 1);
  auto* grilleTarifs = new GEditCombo(IDC_GRILLE_TARIFS, this);
  grilleTarifs->Bind(FieldDesc(FFamCliView::CodeGrilleTarifs));
  grilleTarifs->Init(dict::GrilleTarifs::kTableId, dict::GrilleTarifs::Key0.number,
                     dict::GrilleTarifs::Key1.number, dict::GrilleTarifs::CodeGrille.id);
  grid->addWidget(new QLabel(ToQString("Grille de tarifs :"), this), 6, 0);
  grid->addWidget(grilleTarifs, 6, 1);

  m_checks[0] = new RecordCheck(this, record, FFamCliView::RelationClient.offset, IDC_RELATION, "Acti&ver la Relation Client");
  m_checks[1] = new RecordCheck(this, record, FFamCliView::Fidelite.offset, IDC_FIDELITE, "Acti&ver la Fidélité");
  m_checks[2] = new RecordCheck(this, record, FFamCliView::AutoLiquidation.offset, IDC_AUTOLIQUIDATION,
                                "Gérer les pièces de vente en Auto-liquidation");
  for (int i = 0; i < 3; ++i) grid->addWidget(m_checks[i]->Box(), 7 + i, 0, 1, 3);
  m_analytique = new CFamAnalytique(this, record,
                                    {FFamCliView::SwitchAnalytique,
                                     {&FFamCliView::CodeAnalytique, &FFamCliView::CodeAnalytique2, &FFamCliView::CodeAnalytique3},
                                     {&FFamCliView::CodeSection, &FFamCliView::CodeSection2, &FFamCliView::CodeSection3}});
  m_checks[2]->OnChange([this] { m_analytique->Enable(); });
  grid->addWidget(m_analytique->Box(), 10, 0, 1, 3);
  grid->setRowStretch(11, 1);
}

void CFamCliGeneral::EnableRemise() {
  const uint8_t* record = Record();
  m_remiseSupp->setEnabled(!record || record[FFamCliView::RemiseTTC.offset] != 1);
}

void CFamCliGeneral::OnSetActive() {
  m_type->Show();
  m_modeCompte->Show();
  m_modeRemise->Show();
  m_tarif->Show();
  for (RecordCheck* check : m_checks) check->Show();
  m_analytique->Show();
  EnableRemise();
}
