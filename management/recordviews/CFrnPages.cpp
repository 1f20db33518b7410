#include "management/recordviews/CFrnPages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHideEvent>
#include <QPushButton>
#include <QLabel>
#include <QVBoxLayout>
#include <cstring>
#include <vector>

#include "base/EResources.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtReappro.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "dict/ArtFourn.h"
#include "dict/Article.h"
#include "dict/Fourn.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "ui/controls/GEditCombo.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CArtFrn.h"
#include "management/recordviews/CArtGrilles.h"
#include "management/recordviews/RecordViewPages.h"
#include "ui/grid/EGridPropSheet.h"

namespace {
namespace LFrnPages = dict::ArtFourn;
namespace AFrnPages = dict::Article;

uint8_t* LigneFrnPages(EGrid* grid) { return static_cast<uint8_t*>(grid->GetBuffer()); }

// The stored part of an article-supplier row.
constexpr int kTailleLigneFrn = LFrnPages::LibelleDEEE.offset;
}  // namespace

// --- the article grid ------------------------------------------------------------

EGridArticlesMsg::EGridArticlesMsg(CFrnArticles& page) : m_page(page), m_articles(std::make_unique<CArticle>()) {}

EGridArticlesMsg::~EGridArticlesMsg() = default;

void EGridArticlesMsg::BeforeInsertLine(const void*, const void*) {
  std::memcpy(LigneFrnPages(GetGrid()) + LFrnPages::CodeFournisseur.offset, m_page.Record() + dict::Fourn::Code.offset,
              LFrnPages::CodeFournisseur.width);
}

void EGridArticlesMsg::OnSetFocuscontrol(QWidget*) { GetGrid()->SetFocusCol(LFrnPages::CodeArticle.id); }

void EGridArticlesMsg::OnModifyControl(uint32_t, long) { SetModifyLine(true); }

void EGridArticlesMsg::OnSetData(uint32_t column, EEditCombo* combo) {
  uint8_t* ligne = LigneFrnPages(GetGrid());
  EDataTable* table = combo ? combo->GetData() : nullptr;
  const auto* choisi = table ? static_cast<const uint8_t*>(table->GetBuffer()) : nullptr;
  if (!choisi) return;
  if (column == LFrnPages::CodeArticle.id) {
    std::memcpy(ligne + LFrnPages::CodeArticle.offset, choisi + AFrnPages::CodeArt.offset, LFrnPages::CodeArticle.width);
    char cle[LFrnPages::CodeArticle.width] = {};
    std::memcpy(cle, ligne + LFrnPages::CodeArticle.offset, sizeof cle - 1);
    // An unknown article leaves the line as typed.
    if (m_articles->GetEqual(0, cle, sizeof cle) < 0) return;
    const auto* article = static_cast<const uint8_t*>(m_articles->GetBuffer());
    std::memcpy(ligne + LFrnPages::PrixAchat.offset, article + AFrnPages::PxAchat.offset, LFrnPages::PrixAchat.width);
    float multiple = RecordGet<float>(article, AFrnPages::MultipleReappro.offset);
    // Beyond two depots the current depot's reorder multiple.
    if (const EAppServices* app = EAppServices::Get(); app && CDepot::GetNbCache() - 1 > 2)
      multiple = CArtReappro().GetMultipleReappro(Chaine(cle), app->GetCurrentDepot());
    RecordPut(ligne, LFrnPages::MultipleReappro.offset, multiple);
  } else if (!PrendreEcoTaxeArtFourn(ligne, column, choisi)) {
    return;
  }
  SetModifyLine(true);
  GetGrid()->Redraw(0xFFFF, GetGrid()->GetFocusLine());
}

int EGridArticlesMsg::BeforeWriteLine() {
  char cle[LFrnPages::CodeArticle.width] = {};
  std::memcpy(cle, LigneFrnPages(GetGrid()) + LFrnPages::CodeArticle.offset, sizeof cle - 1);
  if (cle[0] && m_articles->GetEqual(0, cle, sizeof cle) >= 0) return 1;
  EAppServices::ShowTaskMessage(m_page.m_window, Chaine(kArticleInconnu, FindResourceModule("recordviews")),
                                EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  return 0;
}

void EGridArticlesMsg::AfterWriteLine() { m_page.Modifie(); }

void EGridArticlesMsg::AfterDeleteLine() { m_page.Modifie(); }

void EGridArticlesMsg::OnMenu(int, QPoint point) {
  MenuGrille(m_page.m_window, point, *GetGrid(), m_page.Record()[dict::Fourn::Code.offset] != 0,
             GetGrid()->GetNbRows() > 1, [this] { m_page.OnInserer(); }, [this] { m_page.OnSupprimer(); },
             [this] { m_page.OnProprietes(); });
}

EControl* EGridArticlesMsg::GetControl(uint32_t column, QWidget* parent) {
  // The supplier is the page's own.
  if (column != LFrnPages::CodeFournisseur.id)
    if (EControl* combo = ComboArtFourn(column, parent)) return combo;
  return EGridMsg::GetControl(column, parent);
}

// --- the article page -------------------------------------------------------------

CFrnArticles::CFrnArticles(std::function<uint8_t*()> record, CArtFournTemp& table, QWidget* parent)
    : GResizablePage(IDD, parent),
      m_record(std::move(record)),
      m_table(table),
      m_msg(std::make_unique<EGridArticlesMsg>(*this)),
      m_grid(std::make_unique<EGrid>()) {
  setWindowTitle(ToQString("Articles"));
  auto* layout = new QVBoxLayout(this);
  m_window = new EGridWnd(this);
  m_window->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  layout->addWidget(m_window, 1);
  m_table.SetRangeArticles(GetCode(), GetCode());
  m_grid->Init(m_window, m_msg.get(), &m_table);
  ChargerColonnes(m_layout, kLayout, *m_grid, m_table,
                  {LFrnPages::CodeArticle.id, LFrnPages::PrixAchat.id, LFrnPages::MultipleReappro.id,
                   LFrnPages::DelaiFournisseur.id, LFrnPages::RefFournisseur.id, LFrnPages::CodeDEEE.id,
                   LFrnPages::IdEcoMobilier.id});
  m_grid->SetModeEdit(true);
}

CFrnArticles::~CFrnArticles() = default;

Chaine CFrnArticles::GetCode() const {
  const uint8_t* r = m_record();
  return r ? Chaine(reinterpret_cast<const char*>(r + dict::Fourn::Code.offset), dict::Fourn::Code.width, true) : Chaine();
}

void CFrnArticles::Modifie() {
  m_modifie = true;
  GResizablePage::ForwardModified(IDC_GRILLE, 0);
}

void CFrnArticles::Vider() {
  m_grid->SaveCurrent(false);
  m_table.SetKeyRange(nullptr);
  std::vector<long> lignes;
  for (long p = m_table.GetFirst(); p >= 0; p = m_table.GetNext()) lignes.push_back(p);
  for (long p : lignes)
    if (m_table.RePos(p) >= 0) m_table.GDataTable::DeleteOne(p);
  m_charge = m_modifie = false;
  m_table.SetRangeArticles(GetCode(), GetCode());
  if (m_vu) m_grid->Reset();
}

void CFrnArticles::OnSetActive() {
  const Chaine code = GetCode();
  if (!m_charge) {
    m_charge = true;
    // A supplier being made has no stored prices.
    CArtFourn stockes;
    stockes.SetRangeArticles(code, code);
    if (!code.IsEmpty() && m_table.GetFirst(CArtFourn::kCleFournisseur) < 0)
      for (long p = stockes.GetFirst(CArtFourn::kCleFournisseur); p >= 0; p = stockes.GetNext()) {
        m_table.InitBuffer();
        std::memcpy(m_table.GetBuffer(), stockes.GetBuffer(), kTailleLigneFrn);
        if (m_table.GDataTable::Insert() < 0) break;
      }
  }
  m_table.SetRangeArticles(code, code);
  m_grid->Reset();
  m_grid->SetModeInsert(!code.IsEmpty());
  m_vu = true;
}

bool CFrnArticles::Recoder() {
  const Chaine code = GetCode();
  m_table.SetKeyRange(nullptr);
  std::vector<long> lignes;
  for (long p = m_table.GetFirst(); p >= 0; p = m_table.GetNext())
    if (std::strncmp(static_cast<const char*>(m_table.GetBuffer()) + LFrnPages::CodeFournisseur.offset, code.GetString(),
                     LFrnPages::CodeFournisseur.width) != 0)
      lignes.push_back(p);
  bool ok = true;
  for (long p : lignes) {
    if (m_table.RePos(p) < 0) continue;
    RecordPutText(static_cast<uint8_t*>(m_table.GetBuffer()), LFrnPages::CodeFournisseur.offset,
                  LFrnPages::CodeFournisseur.width, code.GetString());
    if (m_table.GDataTable::Update(p) < 0) ok = false;
  }
  m_table.SetRangeArticles(code, code);
  if (m_vu) m_grid->Reset();
  m_grid->SetModeInsert(!code.IsEmpty());
  return ok;
}

bool CFrnArticles::Valider() { return !m_vu || m_grid->SaveCurrent(true); }

bool CFrnArticles::Ecrire(CArtFourn& prix, const std::function<long(GDataTable&)>& inserer) {
  const Chaine code = GetCode();
  GDataTable& stockes = prix;
  prix.SetRangeArticles(code, code);
  for (long p = prix.GetFirst(CArtFourn::kCleFournisseur); p >= 0; p = prix.GetFirst(CArtFourn::kCleFournisseur))
    if (!prix.GDataTable::DeleteOne(p)) return false;
  std::vector<std::vector<uint8_t>> lignes;
  m_table.SaveBuffer();
  m_table.SetRangeArticles(code, code);
  for (long p = m_table.GetFirst(CArtFourn::kCleFournisseur); p >= 0; p = m_table.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(m_table.GetBuffer());
    lignes.emplace_back(r, r + kTailleLigneFrn);
  }
  m_table.RestoreBuffer();
  for (const std::vector<uint8_t>& ligne : lignes) {
    stockes.InitBuffer();
    std::memcpy(stockes.GetBuffer(), ligne.data(), ligne.size());
    if (inserer(stockes) < 0) return false;
  }
  return true;
}

void CFrnArticles::SaveLayout() {
  if (m_vu) m_layout.SaveGrid(ShapeOfGrid(*m_grid), 0);
}

void CFrnArticles::Liberer() {
  m_vu = false;
  m_grid.reset();
}

void CFrnArticles::hideEvent(QHideEvent* event) {
  // A grid that loses its window writes the line in edition.
  if (m_vu && m_grid) m_grid->SaveCurrent(true);
  GResizablePage::hideEvent(event);
}

void CFrnArticles::OnInserer() { m_grid->OnInsert(); }

void CFrnArticles::OnSupprimer() { m_grid->OnDelete(); }

void CFrnArticles::OnProprietes() {
  EGridPropSheet sheet(&m_layout, m_grid.get(), this);
  sheet.exec();
}

// --- miscellaneous page --------------------------------------------------------

namespace {
namespace FDivers = dict::Fourn;
}  // namespace

CFrnDivers::CFrnDivers(CTiersLignes& fiche, QWidget* parent) : GResizablePage(IDD, parent), m_fiche(fiche) {
  setWindowTitle(ToQString("Divers"));
  auto* grid = new QGridLayout(this);
  m_etat = new QComboBox(this);
  m_etat->setObjectName(QStringLiteral("ctl%1").arg(IDC_ETAT));
  CFourn::RemplirComboEtat(m_etat, false, CFourn::etatActif);
  grid->addWidget(new QLabel(ToQString("Etat du fournisseur :"), this), 0, 0);
  grid->addWidget(m_etat, 0, 1);
  m_naf = ComboNaf(grid, this, 1, FDivers::CodeNAF, m_libelleNaf);
  m_siret = AddBoundEdit(grid, this, this, 2, 0, "Siret : ", IDC_SIRET, FDivers::Siret);
  grid->addWidget(new QLabel(ToQString("Dernière modification de la fiche :"), this), 3, 0);
  m_dateModif = new QLabel(this);
  m_dateModif->setObjectName(QStringLiteral("ctl%1").arg(IDC_DATE_MODIF));
  grid->addWidget(m_dateModif, 3, 1);
  grid->addWidget(new QLabel(ToQString("Dernière pièce d'achat :"), this), 4, 0);
  m_piece = BoutonDernierePiece(this, IDC_DERNIERE_PIECE, [this] { OuvrirDernier(); });
  m_datePiece = BoutonDernierePiece(this, IDC_DATE_DERNIERE_PIECE, [this] { OuvrirDernier(); });
  grid->addWidget(m_piece, 4, 1);
  grid->addWidget(m_datePiece, 4, 2);
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(5, 1);
}

bool CFrnDivers::event(QEvent* event) {
  if (IsNafChoisi(event)) {
    AfficherLibelleNaf(m_libelleNaf, m_fiche.Record(), FDivers::CodeNAF);
    ForwardModified(IDC_NAF, 0);
    return true;
  }
  return GResizablePage::event(event);
}

void CFrnDivers::OnSetActive() {
  const uint8_t* r = m_fiche.Record();
  if (!r) return;
  AfficherDernierePiece(m_piece, m_datePiece, r, FDivers::DateDerniereFacture, FDivers::PrefixeDerniereFacture,
                        FDivers::NumeroDerniereFacture);
  m_naf->UpdateFromRecord();
  m_siret->UpdateFromRecord();
  AfficherLibelleNaf(m_libelleNaf, r, FDivers::CodeNAF);
}

bool CFrnDivers::OuvrirDernier() {
  return OuvrirDernierePiece(this, kRightPieces, TypePiece::kFactureFournisseur, m_fiche.Record(),
                             FDivers::PrefixeDerniereFacture, FDivers::NumeroDerniereFacture);
}
