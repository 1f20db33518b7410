#include "management/recordviews/CArtFrn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>

#include "base/EResources.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtReappro.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "dict/ArtFourn.h"
#include "dict/ArtReappro.h"
#include "dict/Article.h"
#include "dict/DEEE.h"
#include "dict/EcoMobilier.h"
#include "dict/Fourn.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CArtGrilles.h"
#include "management/recordviews/CArticleFiche.h"
#include "management/referenceviews/RecordPageControls.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/views/CFichiersView.h"

namespace {
namespace AArtFrn = dict::Article;
namespace FArtFrn = dict::ArtFourn;
namespace RArtFrn = dict::ArtReappro;
constexpr const char* kLayoutArtFrn = "Grilles/Article/FournisseursV2";
constexpr const char* kLayoutDepots = "Grilles/Article/Reappro";

Chaine CodeArticle(const uint8_t* record) {
  return Chaine(reinterpret_cast<const char*>(record + AArtFrn::CodeArt.offset), AArtFrn::CodeArt.width, true);
}

uint8_t* Ligne(EGrid* grid) { return static_cast<uint8_t*>(grid->GetBuffer()); }
}  // namespace

// --- the supplier grid ------------------------------------------------------------

bool PrendreEcoTaxeArtFourn(uint8_t* ligne, uint32_t column, const uint8_t* choisi) {
  if (column == FArtFrn::CodeDEEE.id) {
    std::memcpy(ligne + FArtFrn::CodeDEEE.offset, choisi + dict::DEEE::Code.offset, FArtFrn::CodeDEEE.width);
    GDataTable baremes(static_cast<int>(dict::DEEE::kTableId));
    if (baremes.GetEqual(0, ligne + FArtFrn::CodeDEEE.offset, FArtFrn::CodeDEEE.width) < 0)
      std::memset(ligne + FArtFrn::LibelleDEEE.offset, 0, FArtFrn::LibelleDEEE.width);
    else
      std::memcpy(ligne + FArtFrn::LibelleDEEE.offset,
                  static_cast<const uint8_t*>(baremes.GetBuffer()) + dict::DEEE::Libelle.offset, FArtFrn::LibelleDEEE.width);
  } else if (column == FArtFrn::IdEcoMobilier.id) {
    namespace E = dict::EcoMobilier;
    std::memcpy(ligne + FArtFrn::IdEcoMobilier.offset, choisi + E::Ident.offset, FArtFrn::IdEcoMobilier.width);
    GDataTable baremes(static_cast<int>(E::kTableId));
    if (RecordGet<int16_t>(ligne, FArtFrn::IdEcoMobilier.offset) == 0 ||
        baremes.GetEqual(0, ligne + FArtFrn::IdEcoMobilier.offset, FArtFrn::IdEcoMobilier.width) < 0) {
      std::memset(ligne + FArtFrn::CodeEcoMobilier.offset, 0, FArtFrn::CodeEcoMobilier.width);
      ligne[FArtFrn::TypeEcoMobilier.offset] = 0;
    } else {
      const auto* e = static_cast<const uint8_t*>(baremes.GetBuffer());
      std::memcpy(ligne + FArtFrn::CodeEcoMobilier.offset, e + E::CodeEcoMobilier.offset, FArtFrn::CodeEcoMobilier.width);
      ligne[FArtFrn::TypeEcoMobilier.offset] = e[E::Organisme.offset];
    }
  } else {
    return false;
  }
  return true;
}

void CGridFournMsg::BeforeInsertLine(const void*, const void*) {
  std::memcpy(Ligne(GetGrid()) + FArtFrn::CodeArticle.offset, m_page.m_fiche.Record() + AArtFrn::CodeArt.offset,
              FArtFrn::CodeArticle.width);
}

void CGridFournMsg::OnModifyControl(uint32_t, long) { SetModifyLine(true); }

void CGridFournMsg::OnSetData(uint32_t column, EEditCombo* combo) {
  uint8_t* ligne = Ligne(GetGrid());
  EDataTable* table = combo ? combo->GetData() : nullptr;
  const auto* choisi = table ? static_cast<const uint8_t*>(table->GetBuffer()) : nullptr;
  if (!choisi) return;
  if (column == FArtFrn::CodeFournisseur.id) {
    std::memcpy(ligne + FArtFrn::CodeFournisseur.offset, choisi + dict::Fourn::Code.offset, FArtFrn::CodeFournisseur.width);
    const uint8_t* article = m_page.m_fiche.Record();
    float mini = 0, alerte = 0, multiple = RecordGet<float>(article, AArtFrn::MultipleReappro.offset);
    m_page.m_fiche.GetQtesDepotCourant(mini, alerte, multiple);
    if (!CArtFourn::PoserDefautsFournisseur(ligne, RecordGet<double>(article, AArtFrn::PxAchat.offset), multiple)) return;
    m_page.m_fiche.SetFlag(CArticleFiche::flagFournisseursModifies);
    m_page.Modified(CArtFrn::IDC_GRILLE);
  } else if (!PrendreEcoTaxeArtFourn(ligne, column, choisi)) {
    return;
  }
  SetModifyLine(true);
  GetGrid()->Redraw(0xFFFF, GetGrid()->GetFocusLine());
}

int CGridFournMsg::BeforeWriteLine() {
  CFourn fournisseurs;
  char cle[FArtFrn::CodeFournisseur.width] = {};
  std::memcpy(cle, Ligne(GetGrid()) + FArtFrn::CodeFournisseur.offset, sizeof cle);
  if (cle[0] && fournisseurs.GetEqual(0, cle, sizeof cle) >= 0) return 1;
  EAppServices::ShowTaskMessage(&m_page, Chaine(kFournisseurInconnu, FindResourceModule("recordviews")),
                                EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconWarning, 0);
  return 0;
}

void CGridFournMsg::AfterWriteLine() {
  std::vector<uint8_t> ligne(Ligne(GetGrid()), Ligne(GetGrid()) + GetGrid()->GetSizeBuffer());
  // The row that lost its flag is read again once the write is over.
  if (m_page.m_fiche.RegleFournisseurPrincipal(ligne.data()) >= 0) {
    EGrid* grid = GetGrid();
    QTimer::singleShot(0, m_page.m_window, [grid] { grid->Reset(0xFFFF, grid->GetLine(grid->GetFocusRow())); });
  }
  m_page.Modified(CArtFrn::IDC_GRILLE);
}

int CGridFournMsg::BeforeDeleteLine() {
  m_page.m_fiche.OubliePrincipal(Ligne(GetGrid()));
  return 1;
}

void CGridFournMsg::AfterDeleteLine() {
  m_page.m_fiche.SetFlag(CArticleFiche::flagFournisseursModifies);
  m_page.Modified(CArtFrn::IDC_GRILLE);
}

void CGridFournMsg::OnMenu(int, QPoint point) {
  MenuGrille(m_page.m_window, point, *GetGrid(), m_page.m_fiche.Record()[AArtFrn::CodeArt.offset] != 0,
             GetGrid()->GetNbRows() > 1, [this] { m_page.OnInserer(); }, [this] { m_page.OnSupprimer(); },
             [this] { m_page.OnProprietes(); });
}

EControl* CGridFournMsg::GetControl(uint32_t column, QWidget* parent) {
  // The article is the page's own.
  if (column == FArtFrn::CodeArticle.id) return EGridMsg::GetControl(column, parent);
  if (EControl* combo = ComboArtFourn(column, parent)) return combo;
  return EGridMsg::GetControl(column, parent);
}

EControl* ComboArtFourn(uint32_t column, QWidget* parent) {
  struct Lien {
    uint32_t column, table;
    int key1, key2;
    uint32_t variable, sortKey;
    EFieldDesc field;
  };
  const Lien liens[] = {
      {FArtFrn::CodeArticle.id, dict::Article::kTableId, dict::Article::Key0.number, dict::Article::Key5.number,
       dict::Article::CodeArt.id, 0, FieldDesc(FArtFrn::CodeArticle)},
      {FArtFrn::CodeFournisseur.id, dict::Fourn::kTableId, 0, 1, dict::Fourn::Code.id, 0, FieldDesc(FArtFrn::CodeFournisseur)},
      {FArtFrn::CodeDEEE.id, dict::DEEE::kTableId, 1, 1, dict::DEEE::Code.id, dict::DEEE::Libelle.id, FieldDesc(FArtFrn::CodeDEEE)},
      {FArtFrn::IdEcoMobilier.id, dict::EcoMobilier::kTableId, 1, 1, dict::EcoMobilier::Ident.id,
       dict::EcoMobilier::CodeEcoMobilier.id, FieldDesc(FArtFrn::IdEcoMobilier)},
  };
  for (const Lien& lien : liens) {
    if (lien.column != column) continue;
    auto* combo = new CComboSaisie(static_cast<int>(column), parent);
    combo->Bind(lien.field);
    if (!combo->Init(lien.table, lien.key1, lien.key2, lien.variable)) {
      delete combo;
      return nullptr;
    }
    if (lien.sortKey) combo->SetDefaultSortKey(lien.sortKey);
    return combo;
  }
  return nullptr;
}

// --- the depot grid ------------------------------------------------------------------

Chaine CGridArtReapproMsg::GetTitleLine(long line) {
  EDataTable* table = GetGrid()->GetData();
  if (!table || line < 0) return Chaine();
  table->SaveBuffer();
  Chaine titre;
  if (table->RePos(line) >= 0) {
    const Chaine depot(reinterpret_cast<const char*>(static_cast<const uint8_t*>(table->GetBuffer()) +
                                                     RArtFrn::CodeDepot.offset),
                       RArtFrn::CodeDepot.width, true);
    if (!depot.IsEmpty()) {
      titre = CDepot::GetNomDepot(depot);
      if (titre.IsEmpty()) titre = depot;
    }
  }
  table->RestoreBuffer();
  return titre;
}

int CGridArtReapproMsg::BeforeWriteLine() {
  m_page.m_fiche.SetFlag(CArticleFiche::flagReapproModifie);
  return 1;
}

void CGridArtReapproMsg::AfterWriteLine() { m_page.Modified(CArtFrn::IDC_DEPOTS); }

// --- the page ------------------------------------------------------------------------

CArtFrn::CArtFrn(CArticleFiche& fiche, QWidget* parent)
    : GResizablePage(CArticleFiche::IsMultiDepots() ? IDD_DEPOTS : IDD, parent),
      m_fiche(fiche),
      m_msg(std::make_unique<CGridFournMsg>(*this)),
      m_grid(std::make_unique<EGrid>()) {
  setWindowTitle(ToQString("Fournisseurs"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(ToQString("&TVA Achat :"), this));
  m_tva = new QComboBox(this);
  m_tva->setObjectName(QStringLiteral("ctl%1").arg(IDC_TVA));
  if (auto* societe = dynamic_cast<CSociete*>(EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr))
    societe->RemplirComboTVA(m_tva);
  connect(m_tva, &QComboBox::activated, this, [this](int index) {
    m_fiche.Record()[AArtFrn::TVAAchat.offset] = static_cast<uint8_t>(m_tva->itemData(index).toInt());
    Modified(IDC_TVA);
  });
  top->addWidget(m_tva);
  top->addStretch(1);
  layout->addLayout(top);
  // The eco-taxes of the purchase documents: the supplier's scales, or the
  // article's.
  AddRecordChecks(this, [this] { return m_fiche.Record(); },
                  {{AArtFrn::Octet1215, IDC_DEEE_FOURNISSEUR, "&Utiliser le barème DEEE du fournisseur"},
                   {AArtFrn::Octet2407, IDC_ECO_MOBILIER_FOURNISSEUR, "&Utiliser l'éco-participation sur mobilier du fournisseur"}},
                  m_ecoTaxes);
  for (RecordCheck* eco : m_ecoTaxes) layout->addWidget(eco->Box());

  m_window = new EGridWnd(this);
  m_window->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  layout->addWidget(m_window, 1);
  CArtFournTemp& table = m_fiche.GetFournisseurs();
  table.SetRangeArticle(CodeArticle(m_fiche.Record()));
  m_grid->Init(m_window, m_msg.get(), &table);
  ChargerColonnes(m_layout, kLayoutArtFrn, *m_grid, table,
                  {FArtFrn::Principal.id, FArtFrn::CodeFournisseur.id, FArtFrn::PrixAchat.id, FArtFrn::MultipleReappro.id,
                   FArtFrn::DelaiFournisseur.id, FArtFrn::RefFournisseur.id, FArtFrn::CodeDEEE.id, FArtFrn::IdEcoMobilier.id},
                  {FArtFrn::Principal.id});
  m_grid->SetModeEdit(true);

  auto* reappro = new QGroupBox(ToQString("Réapprovisionnement "), this);
  auto* grille = new QGridLayout(reappro);
  if (CArtReapproTemp* depots = m_fiche.GetReappro()) {
    m_depotsMsg = std::make_unique<CGridArtReapproMsg>(*this);
    m_depots = std::make_unique<EGrid>();
    m_depotsWindow = new EGridWnd(reappro);
    m_depotsWindow->setObjectName(QStringLiteral("ctl%1").arg(IDC_DEPOTS));
    grille->addWidget(m_depotsWindow, 0, 0);
    m_depots->Init(m_depotsWindow, m_depotsMsg.get(), depots);
    ChargerColonnes(m_depotsLayout, kLayoutDepots, *m_depots, *depots,
                    {RArtFrn::StockMaxi.id, RArtFrn::SeuilReappro.id, RArtFrn::MultipleReappro.id});
    m_depots->SetLengthTitle(EGrid::titleSelector, 140);
    m_depots->SetModeEdit(true);
    m_depots->SetModeInsert(false);
    m_multipleDepot = new QCheckBox(
        ToQString("Utiliser le multiple de réapprovisionnement du dépôt concerné (Ignorer celui du fournisseur)"),
        reappro);
    m_multipleDepot->setObjectName(QStringLiteral("ctl%1").arg(IDC_MULTIPLE_DEPOT));
    connect(m_multipleDepot, &QCheckBox::clicked, this, [this](bool on) {
      m_fiche.Record()[AArtFrn::MultipleDepot.offset] = on;
      Modified(IDC_MULTIPLE_DEPOT);
    });
    grille->addWidget(m_multipleDepot, 1, 0);
  } else {
    const char* labels[] = {"Stoc&k minimum :", "&Stock d'alerte :", "Multiple de &réappro. :"};
    const int ids[] = {IDC_MINI, IDC_ALERTE, IDC_MULTIPLE};
    const DFieldLayout* champs[] = {&AArtFrn::StockMini, &AArtFrn::SeuilReappro, &AArtFrn::MultipleReappro};
    for (int k = 0; k < 3; ++k) {
      auto* edit = new EEdit(ids[k], reappro);
      edit->Bind(FieldDesc(*champs[k]));
      auto* label = new QLabel(ToQString(labels[k]), reappro);
      label->setBuddy(edit);
      grille->addWidget(label, k, 0);
      grille->addWidget(edit, k, 1);
      if (ids[k] == IDC_ALERTE) m_alerte = edit;
    }
  }
  layout->addWidget(reappro);
}

CArtFrn::~CArtFrn() = default;

void CArtFrn::Modified(int id) { GResizablePage::ForwardModified(id, 0); }

void CArtFrn::ShowTVA() {
  const int index = m_tva->findData(m_fiche.Record()[AArtFrn::TVAAchat.offset]);
  m_tva->setCurrentIndex(index);
  if (m_multipleDepot) m_multipleDepot->setChecked(m_fiche.Record()[AArtFrn::MultipleDepot.offset] != 0);
}

void CArtFrn::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  OnSetActive();
}

void CArtFrn::hideEvent(QHideEvent* event) {
  m_grid->SaveCurrent(true);
  if (m_depots) m_depots->SaveCurrent(true);
  GResizablePage::hideEvent(event);
}

void CArtFrn::OnSetActive() {
  m_fiche.ChargerFournisseurs();
  m_fiche.SetFlag(CArticleFiche::flagFournisseursCharges);
  m_fiche.GetFournisseurs().SetRangeArticle(CodeArticle(m_fiche.Record()));
  m_grid->Reset();
  if (m_depots) {
    m_fiche.ChargerReappro();
    m_fiche.SetFlag(CArticleFiche::flagReapproCharge);
    m_depots->Reset();
  }
  // Rows are inserted only once the article has a code.
  m_grid->SetModeInsert(m_fiche.Record()[AArtFrn::CodeArt.offset] != 0);
  for (RecordCheck* eco : m_ecoTaxes) eco->Show();
  ShowTVA();
}

void CArtFrn::OnInserer() { m_grid->OnInsert(); }

void CArtFrn::OnSupprimer() { m_grid->OnDelete(); }

void CArtFrn::OnProprietes() {
  EGridPropSheet sheet(&m_layout, m_grid.get(), this);
  sheet.exec();
}

void CArtFrn::SaveLayouts() {
  if (!m_fiche.GetFlag(CArticleFiche::flagFournisseursCharges)) return;
  m_layout.SaveGrid(ShapeOfGrid(*m_grid), 0);
  if (m_depots && m_fiche.GetFlag(CArticleFiche::flagReapproCharge))
    m_depotsLayout.SaveGrid(ShapeOfGrid(*m_depots), 0);
}
