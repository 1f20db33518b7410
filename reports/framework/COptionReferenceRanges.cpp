#include "reports/framework/COptionReferenceRanges.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cstring>

#include "business/catalogue/CEcoMobilier.h"
#include "data/EAppServices.h"
#include "dict/Depart.h"
#include "dict/Societe.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/EEditLibCombos.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionFournisseur.h"
#include "ui/browse/EEditTableCombos.h"
#include "ui/controls/EEditCombos.h"

namespace {

template <class Combo>
constexpr COptionRanges::ComboMaker M = &COptionRanges::Make<Combo>;

using P = CPrintDefaultPage;
using R = ReferenceRange;

// A code range on key 0 and a label range on key 1 of `table`.
std::vector<COptionRanges::Range> CodesAndLabels(uint32_t table, uint32_t code, COptionRanges::ComboMaker codeCombo,
                                                 const char* labelGroup, uint32_t label,
                                                 COptionRanges::ComboMaker labelCombo) {
  return {{25678, 25679, table, 0, code, "&Codes ", codeCombo}, {25680, 25681, table, 1, label, labelGroup, labelCombo}};
}

}  // namespace

const std::vector<ReferenceRangePage>& ReferenceRangePages() {
  static const std::vector<ReferenceRangePage> pages = {
      {R::Affaire, "COptionAffaire",
       {4520, "Affaires", 0, 0,
        CodesAndLabels(16020, 16028, M<EEditAffaire>, "&Libellés ", 16029, M<EEditLibAffaire>)}},
      {R::Banque, "COptionBanque",
       {4287, "Banques", 0, 0, CodesAndLabels(1161, 1166, M<EEditBanque>, "&Noms ", 23611, M<EEditLibBanque>)}},
      {R::CodesRemises, "COptionCodesRemises",
       {4288, "Codes remises", 0, 0,
        CodesAndLabels(2104, 2109, M<EEditRemise>, "&Libellés ", 2110, M<EEditLibRemise>)}},
      {R::CondLiv, "COptionCondLiv",
       {4294, "Conditions de livraisons", 0, 0,
        CodesAndLabels(1338, 1343, M<EEditCondLiv>, "&Libellés ", 1344, M<EEditLibCondLiv>)}},
      {R::Departements, "COptionDepartements",
       {4291, "Départements / Pays", 0, 0,
        {{25678, 25679, dict::Depart::kTableId, 0, 1354, "&Codes départements ", M<EEditDepart>},
         {25680, 25681, dict::Depart::kTableId, 1, 1355, "&Noms ", M<EEditLibDepart>},
         {25682, 25683, 1991, 1, 1997, "&Pays ", M<EEditPays>}}}},
      {R::Depots, "COptionDepots",
       {4759, "Dépôts", 0, 0, CodesAndLabels(1362, 1367, M<EEditDepot>, "&Libellés ", 1368, M<EEditLibDepot>)}},
      {R::Devises, "COptionDevises",
       {4388, "Devises", 0, 0, CodesAndLabels(7392, 7394, M<EEditDevises>, "&Libellés ", 7395, M<EEditLibDevises>)}},
      {R::FamCli, "COptionFamCli",
       {4285, "Familles clients", P::hasFilter, 0,
        CodesAndLabels(4761, 4771, M<EEditFamCliCode>, "&Libellés ", 4772, M<EEditFamCliLib>)}},
      {R::FamFrn, "COptionFamFrn",
       {4377, "Familles fournisseurs", P::hasFilter, 0,
        CodesAndLabels(10059, 10065, M<EEditFamFrnCode>, "&Libellés ", 10066, M<EEditFamFrnLib>)}},
      {R::FamilleArticle, "COptionFamilleArticle",
       {4201, "Familles d'articles", P::hasFilter, 1379,
        CodesAndLabels(1379, 1384, M<EEditCodeFam>, "&Libellés ", 1385, M<EEditLibFam>)}},
      // The loyalty schemes' labels alone: no print-selection box, no sort.
      {R::FicheFidelite, "COptionFicheFidelite",
       {4648, "Général", P::hasModel, 0, {{25680, 25681, 16573, 1, 16580, "&Libellés ", M<EEditLibFidelites>}}}},
      {R::FraisPort, "COptionFraisPort",
       {4295, "Frais de port", 0, 0,
        CodesAndLabels(1522, 1527, M<EEditFraisPort>, "&Libellés ", 1528, M<EEditLibFraisPort>)}},
      {R::Gammes, "COptionGammes",
       {4735, "Gammes", 0, 1116,
        {{27484, 27485, 20002, 0, 21372, "", M<EEditGamme1>, true, 27483},
         {27487, 27488, 20009, 0, 21364, "", M<EEditGamme2>, true, 27486},
         {27490, 27491, 20016, 0, 21357, "", M<EEditGamme3>, true, 27489}}}},
      {R::Localisations, "COptionLocalisations",
       {4293, "Localisations", 0, 0,
        CodesAndLabels(1878, 1883, M<EEditLocal>, "&Libellés ", 1884, M<EEditLibLocal>)}},
      {R::ModeTrans, "COptionModeTrans",
       {4376, "Modes de transport", 0, 0,
        CodesAndLabels(9006, 9012, M<EEditModeTrans>, "&Libellés ", 9013, M<EEditLibModeTrans>)}},
      {R::NAF, "COptionNAF",
       {4454, "Codes NAF", 0, 0, CodesAndLabels(14086, 14092, M<EEditNAF>, "&Libellés ", 14093, M<EEditLibNAF>)}},
      {R::NatureTrans, "COptionNatureTrans",
       {4375, "Natures de transactions", 0, 0,
        CodesAndLabels(9034, 9040, M<EEditNatureTrans>, "&Libellés ", 9041, M<EEditLibNatureTrans>)}},
      {R::NaturesOffres, "COptionNaturesOffres",
       {4286, "Général", P::hasSelection | P::hasModel, 0,
        {{25680, 25681, 19410, 1, 19417, "&Libellés ", M<EEditLibNaturesOffres>}}, true}},
      {R::Pays, "COptionPays",
       {4290, "Général", P::hasSelection | P::hasModel, 0, {{25680, 25681, 1991, 1, 1997, "&Noms ", M<EEditPays>}},
        true}},
      {R::PrintDEEE, "COptionPrintDEEE",
       {4755, "DEEE", 0, 0, {{27639, 27640, 22613, 1, 22620, "&Libellés", M<EEditDEEE>}}}},
      {R::PrintEcoMobilier, "COptionPrintEcoMobilier",
       {28234, "Eco-participation sur mobilier", 0, 0,
        {{27639, 27640, 27941, 3, 27947, "&Codes article", M<EEditEcoMobilier>, true, 28172},
         {25678, 25679, 28045, 1, 28052, "&Codes barème", M<EEditBaremeEcoMobilier>}}}},
      {R::PrintGrillesTarifs, "COptionPrintGrillesTarifs",
       {4589, "Grilles de tarifs", 0, 0,
        CodesAndLabels(16654, 16660, M<EEditCodeGT>, "&Libellés ", 16661, M<EEditLibGT>)}},
      {R::PrintNC8, "COptionPrintNC8", {4585, "NC8", 0, 0, {{25678, 25679, 15431, 0, 15437, "&Codes ", M<EEditNC8>}}}},
      // Both code bounds of the promotions start empty.
      {R::PrintPromotion, "COptionPrintPromotion",
       {4472, "Promotions", 0, 0,
        {{25678, 25679, 15023, 0, 15029, "&Codes ", M<EEditCodePromo>, false},
         {25680, 25681, 15023, 1, 15030, "&Libellés ", M<EEditLibPromo>}}}},
  };
  return pages;
}

const COptionRanges::Page& ReferenceRangeLayout(ReferenceRange page) {
  return ReferenceRangePages()[static_cast<size_t>(page)].layout;
}

// --- COptionDepartements -----------------------------------------------------------

COptionDepartements::COptionDepartements(QWidget* parent)
    : COptionRanges(ReferenceRangeLayout(ReferenceRange::Departements), parent) {}

void COptionDepartements::OnInitDialog() {
  if (IsInitialised()) return;
  if (const uint8_t* company = EAppServices::CurrentSocieteRecord())
    std::memcpy(&m_country, company + dict::Societe::PaysSociete.offset, sizeof m_country);
  COptionRanges::OnInitDialog();
}

void COptionDepartements::InitRange(int range) {
  if (range == rangeCountry) {
    COptionRanges::InitRange(range);
    return;
  }
  // The departments of the company's country, from its first to its last.
  auto* from = static_cast<EEditComboCountry*>(GetFrom(range));
  auto* to = static_cast<EEditComboCountry*>(GetTo(range));
  if (range == rangeCode) {
    InitComboDepart(from);
    InitComboDepartAtLast(to);
  } else {
    InitComboDepartBySecondKey(from);
    InitComboDepartBySecondKeyAtLast(to);
  }
  from->m_country = &m_country;
  to->m_country = &m_country;
}

// --- COptionFraisPort --------------------------------------------------------------

COptionFraisPort::COptionFraisPort(QWidget* parent)
    : COptionRanges(ReferenceRangeLayout(ReferenceRange::FraisPort), parent) {
  m_exclude = new QCheckBox(ToQString(Chaine("Exclure les pièces non rattachées à une fiche frais de port")), this);
  m_exclude->setObjectName(QStringLiteral("ctl%1").arg(IDC_EXCLUDE));
  m_exclude->hide();
  GetLayout()->addWidget(m_exclude);
}

void COptionFraisPort::OnInitDialog() {
  if (IsInitialised()) return;
  COptionRanges::OnInitDialog();
  m_exclude->setVisible(m_showExclusion);
}

// --- COptionGammes -----------------------------------------------------------------

COptionGammes::COptionGammes(QWidget* parent) : COptionRanges(ReferenceRangeLayout(ReferenceRange::Gammes), parent) {}

DRubricTable* COptionGammes::GetDicoTable() const {
  if (GetDialog()) return GetDialog()->GetTable();
  ESchema* schema = ESchema::GetCurrent();
  DDicoHandler* handler = schema ? schema->GetDico() : nullptr;
  return handler ? dynamic_cast<DRubricTable*>(handler->GetItem(1116)) : nullptr;
}

void COptionGammes::OnInitDialog() {
  if (IsInitialised()) return;
  COptionRanges::OnInitDialog();
  const int axes = AxesInUse();
  for (int axis = 0; axis < GetRangeCount(); ++axis) {
    GetGroup(axis)->setTitle(TableHeader(GetRange(axis).table));
    GetGroup(axis)->setVisible(axis < axes);
  }
}

// --- COptionPrintEcoMobilier -------------------------------------------------------

COptionPrintEcoMobilier::COptionPrintEcoMobilier(QWidget* parent)
    : COptionRanges(ReferenceRangeLayout(ReferenceRange::PrintEcoMobilier), parent) {
  m_organisation = new QComboBox(this);
  m_organisation->setObjectName(QStringLiteral("ctl%1").arg(IDC_ORGANISATION));
  m_organisationLabel = new QLabel(ToQString(Chaine("Code organisme :")), this);
  m_organisationLabel->setObjectName(QStringLiteral("ctl%1").arg(IDC_ORGANISATION_LABEL));
  m_organisationLabel->setBuddy(m_organisation);
  auto* row = new QHBoxLayout;
  row->addWidget(m_organisationLabel);
  row->addWidget(m_organisation, 1);
  GetLayout()->insertLayout(1, row);
}

void COptionPrintEcoMobilier::OnInitDialog() {
  if (IsInitialised()) return;
  COptionRanges::OnInitDialog();
  ComboChoix choice(m_organisation);
  CBaremeEcoMobilier::RemplirComboOrganisme(&choice);
  GetGroup(rangeArticleCode)->setVisible(!m_hideArticleCodes);
  if (m_fixedOrganisation >= 0) {
    m_organisation->setCurrentIndex(m_fixedOrganisation);
    m_organisation->hide();
    m_organisationLabel->hide();
  }
}

// --- General pages -----------------------------------------------------------------

namespace {

constexpr unsigned kKeySortControls = P::hasSelection | P::hasFixedSort | P::hasModel;

}  // namespace

COptionFicheCodeRemise::COptionFicheCodeRemise(QWidget* parent)
    : COptionDefault(IDD, ToQString(Chaine("Général")), P::hasSelection | P::hasDynamicSort | P::hasAscending | P::hasModel,
                     parent) {}

COptionFicheCodeNAF::COptionFicheCodeNAF(QWidget* parent)
    : COptionDefault(IDD, ToQString(Chaine("Général")), kKeySortControls, parent) {}

COptionFicheDEEE::COptionFicheDEEE(QWidget* parent)
    : COptionDefault(IDD, ToQString(Chaine("Général")), kKeySortControls, parent) {}

COptionFicheEcoMobilier::COptionFicheEcoMobilier(QWidget* parent)
    : COptionDefault(IDD, ToQString(Chaine("Général")), kKeySortControls, parent) {}

COptionFicheNC8::COptionFicheNC8(QWidget* parent)
    : COptionDefault(IDD, ToQString(Chaine("Général")), kKeySortControls, parent) {}

COptionFichePromos::COptionFichePromos(QWidget* parent)
    : COptionDefault(IDD, ToQString(Chaine("Général")), P::hasSelection | P::hasDynamicSort | P::hasAscending | P::hasModel,
                     parent) {}

COptionFicheGrillesTarifs::COptionFicheGrillesTarifs(QWidget* parent)
    : COptionDefault(IDD, ToQString(Chaine("Général")), P::hasSelection | P::hasAscending | P::hasModel, parent) {
  m_box = new QCheckBox(ToQString(Chaine("Famille article puis par code article")), this);
  m_box->setObjectName(QStringLiteral("ctl%1").arg(IDC_BY_FAMILY));
  GetLayout()->addWidget(m_box);
}

void COptionFicheGrillesTarifs::OnInitDialog() {
  if (IsInitialised()) return;
  COptionDefault::OnInitDialog();
  m_box->setEnabled(m_byFamily != nullptr);
  if (!m_byFamily) return;
  m_box->setChecked(*m_byFamily != 0);
  connect(m_box, &QCheckBox::toggled, this, [this](bool on) { *m_byFamily = on ? 1 : 0; });
}
