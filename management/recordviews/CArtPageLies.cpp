#include "management/recordviews/CArtPageLies.h"

#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/EResources.h"
#include "business/catalogue/CArtLie.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "dict/ArtLie.h"
#include "dict/Article.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CArtGrilles.h"
#include "management/recordviews/CArticleFiche.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/EGridPropSheet.h"

namespace {
namespace LArtPageLies = dict::ArtLie;
namespace AArtPageLies = dict::Article;
constexpr const char* kLayoutArtPageLies = "Grilles/Article/ArtLies";

void Message(QWidget* parent, unsigned id, int icon) {
  EAppServices::ShowTaskMessage(parent, Chaine(id, FindResourceModule("recordviews")), EAppServices::kTaskButtonOk,
                                Chaine(), icon, 0);
}
}  // namespace

CGridArtLiesMsg::CGridArtLiesMsg(CArtPageLies& page) : m_page(page), m_articles(std::make_unique<CArticle>()) {
  m_articles->bSansCalcExtensions = true;
}

CGridArtLiesMsg::~CGridArtLiesMsg() = default;

void CGridArtLiesMsg::BeforeInsertLine(const void* previous, const void* next) {
  uint8_t* ligne = static_cast<uint8_t*>(GetGrid()->GetBuffer());
  std::memcpy(ligne + LArtPageLies::CodeArt.offset, m_page.m_fiche.Record() + AArtPageLies::CodeArt.offset, LArtPageLies::CodeArt.width);
  const auto* avant = static_cast<const uint8_t*>(previous);
  const auto* apres = static_cast<const uint8_t*>(next);
  if (apres && RecordGet<int32_t>(apres, LArtPageLies::Groupe.offset) == 0 && RecordGet<double>(apres, LArtPageLies::Position.offset) == 0)
    apres = nullptr;
  int32_t groupe = 1;
  double position = std::numeric_limits<double>::max();
  if (!apres) {
    if (avant) groupe = RecordGet<int32_t>(avant, LArtPageLies::Groupe.offset) + 1;
  } else {
    groupe = RecordGet<int32_t>(apres, LArtPageLies::Groupe.offset);
    const double suivante = RecordGet<double>(apres, LArtPageLies::Position.offset);
    position = avant && RecordGet<int32_t>(avant, LArtPageLies::Groupe.offset) == groupe
                   ? (RecordGet<double>(avant, LArtPageLies::Position.offset) + suivante) / 2
                   : suivante / 2;
  }
  RecordPut(ligne, LArtPageLies::Groupe.offset, groupe);
  RecordPut(ligne, LArtPageLies::Position.offset, position);
}

void CGridArtLiesMsg::OnSetData(uint32_t column, EEditCombo* combo) {
  if (column != LArtPageLies::CodeArtLie.id || !combo || !combo->GetData()) return;
  uint8_t* ligne = static_cast<uint8_t*>(GetGrid()->GetBuffer());
  std::memcpy(ligne + LArtPageLies::CodeArtLie.offset,
              static_cast<const uint8_t*>(combo->GetData()->GetBuffer()) + AArtPageLies::CodeArt.offset, LArtPageLies::CodeArtLie.width);
  bool redraw = false;
  if (RecordGet<float>(ligne, LArtPageLies::QteLiee.offset) == 0) {
    RecordPut(ligne, LArtPageLies::QteLiee.offset, 1.0f);
    redraw = true;
  }
  if (!ligne[LArtPageLies::bAutomatique.offset]) {
    ligne[LArtPageLies::bAutomatique.offset] = 1;
    redraw = true;
  }
  SetModifyLine(true);
  if (redraw) GetGrid()->Redraw(0xFFFF, GetGrid()->GetFocusLine());
}

void CGridArtLiesMsg::Annuler() {
  EGrid* grid = GetGrid();
  QTimer::singleShot(0, m_page.m_window, [grid] { grid->CancelCurrent(); });
}

int CGridArtLiesMsg::BeforeWriteLine() {
  uint8_t* ligne = static_cast<uint8_t*>(GetGrid()->GetBuffer());
  if (!ligne[LArtPageLies::CodeArt.offset]) {
    Message(&m_page, CArtPageLies::kValiderFiche, EAppServices::kTaskIconWarning);
    Annuler();
    return 0;
  }
  char lie[LArtPageLies::CodeArtLie.width] = {};
  std::memcpy(lie, ligne + LArtPageLies::CodeArtLie.offset, sizeof lie);
  lie[sizeof lie - 1] = 0;
  if (lie[0] && m_articles->GetEqual(0, lie, sizeof lie) < 0) {
    Message(&m_page, CArtPageLies::kCodeIncorrect, EAppServices::kTaskIconError);
    Annuler();
    return 0;
  }
  if (!lie[0] || std::strncmp(lie, reinterpret_cast<const char*>(ligne + LArtPageLies::CodeArt.offset), sizeof lie) == 0) {
    Annuler();
    return 0;
  }
  RecordPut(ligne, LArtPageLies::QteLiee.offset, std::fabs(RecordGet<float>(ligne, LArtPageLies::QteLiee.offset)));
  m_page.m_fiche.SetFlag(CArticleFiche::flagLiesModifies);
  m_page.GResizablePage::ForwardModified(CArtPageLies::IDC_GRILLE, 0);
  return 1;
}

void CGridArtLiesMsg::AfterDeleteLine() {
  m_page.m_fiche.SetFlag(CArticleFiche::flagLiesModifies);
  m_page.GResizablePage::ForwardModified(CArtPageLies::IDC_GRILLE, 0);
}

void CGridArtLiesMsg::OnMenu(int, QPoint point) {
  EGrid* grid = GetGrid();
  MenuGrille(m_page.m_window, point, *grid, m_page.m_fiche.Record()[AArtPageLies::CodeArt.offset] != 0, grid->GetNbRows() > 1,
             [grid] { grid->OnInsert(); }, [grid] { grid->OnDelete(); }, [this] { m_page.OnProprietes(); });
}

EControl* CGridArtLiesMsg::GetControl(uint32_t column, QWidget* parent) {
  if (column != LArtPageLies::CodeArtLie.id) return EGridMsg::GetControl(column, parent);
  auto* combo = new CComboSaisie(static_cast<int>(column), parent);
  combo->Bind(FieldDesc(LArtPageLies::CodeArtLie));
  if (!combo->Init(CArticle::kTableId, AArtPageLies::Key0.number, AArtPageLies::Key5.number, AArtPageLies::CodeArt.id)) {
    delete combo;
    return nullptr;
  }
  return combo;
}

CArtPageLies::CArtPageLies(CArticleFiche& fiche, QWidget* parent)
    : GResizablePage(IDD, parent),
      m_fiche(fiche),
      m_msg(std::make_unique<CGridArtLiesMsg>(*this)),
      m_grid(std::make_unique<EGrid>()) {
  setWindowTitle(ToQString("Articles Liés"));
  auto* layout = new QVBoxLayout(this);
  m_window = new EGridWnd(this);
  m_window->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  layout->addWidget(m_window, 1);
  CArtLieTemp& table = m_fiche.GetLies();
  m_grid->Init(m_window, m_msg.get(), &table);
  ChargerColonnes(m_layout, kLayoutArtPageLies, *m_grid, table,
                  {LArtPageLies::CodeArtLie.id, LArtPageLies::QteLiee.id, LArtPageLies::bParUnite.id, LArtPageLies::bOffert.id, LArtPageLies::bAutomatique.id},
                  {LArtPageLies::bParUnite.id, LArtPageLies::bOffert.id, LArtPageLies::bAutomatique.id});
  m_grid->SetModeEdit(true);
}

CArtPageLies::~CArtPageLies() = default;

void CArtPageLies::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  OnSetActive();
}

void CArtPageLies::hideEvent(QHideEvent* event) {
  m_grid->SaveCurrent(true);
  GResizablePage::hideEvent(event);
}

void CArtPageLies::OnSetActive() {
  m_fiche.ChargerLies();
  m_grid->Reset();
  m_grid->SetModeInsert(m_fiche.Record()[AArtPageLies::CodeArt.offset] != 0);
  m_fiche.SetFlag(CArticleFiche::flagLiesVu);
}

void CArtPageLies::OnProprietes() {
  EGridPropSheet sheet(&m_layout, m_grid.get(), this);
  sheet.exec();
}

void CArtPageLies::SaveLayout() {
  if (m_fiche.GetFlag(CArticleFiche::flagLiesVu)) m_layout.SaveGrid(ShapeOfGrid(*m_grid), 0);
}
