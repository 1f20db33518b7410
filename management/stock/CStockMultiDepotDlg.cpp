#include "management/stock/CStockMultiDepotDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <cstring>

#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "management/stock/CStockFigures.h"
#include "management/stock/CStockGridMsg.h"
#include "ui/layout/GGridWnd.h"

// The rows' titles are the depots' names; a quantity typed previews the
// row's effect.
class CStockMultiDepotDlg::Msg : public EGridMsg {
 public:
  explicit Msg(CStockMultiDepotDlg& dialogue) : m_dialogue(dialogue) {}
  Chaine GetTitleLine(long line) override {
    const int entree = static_cast<int>(line) + 1;
    if (line < 0 || entree >= CDepot::GetNbCache()) return Chaine();
    return Chaine(reinterpret_cast<const char*>(CDepot::GetCacheEntry(entree) + CDepot::kCacheLibelle));
  }
  void OnModifyControl(uint32_t column, long) override {
    if (column == CStockGridMsg::colQuantite) m_dialogue.OnQuantite(m_grid->GetFocusLine());
  }
  void OnSetFocusLine(long line, uint32_t column) override {
    EGridMsg::OnSetFocusLine(line, column);
    m_dialogue.AfficherFigures(line);
  }

 private:
  CStockMultiDepotDlg& m_dialogue;
};

CStockMultiDepotDlg::CStockMultiDepotDlg(const Chaine& titre, const uint8_t* entete, const uint8_t* article,
                                         bool stockReel, QWidget* parent)
    : QDialog(parent),
      m_entete(entete, entete + CPiece::kTailleRecord),
      m_taille(CLigne::kTailleRecord),
      m_msg(std::make_unique<Msg>(*this)),
      m_grille(std::make_unique<EGrid>()),
      m_fenetre(new GGridWnd(this)),
      m_figures(new CStockFigures(this)) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  setWindowTitle(ToQString(titre));
  m_articles.SetReadLinks(false);
  char cle[CArticle::kCodeArtSize] = {};
  std::strncpy(cle, reinterpret_cast<const char*>(article + CArticle::kCodeArt), sizeof cle - 1);
  m_articles.GetEqual(0, cle, sizeof cle);
  const auto* a = static_cast<const uint8_t*>(m_articles.GetBuffer());
  const uint8_t type = entete[CPiece::kTypePiece];
  const bool inventaire = type == TypePiece::kInventaire;

  auto* layout = new QVBoxLayout(this);
  for (const auto& [id, offset, taille] : {std::tuple{IDC_CODE, CArticle::kCodeArt, CArticle::kCodeArtSize},
                                           std::tuple{IDC_DESIGNATION, CArticle::kDesignation,
                                                      CArticle::kDesignationSize}}) {
    auto* libelle = new QLabel(ToQString(Chaine(reinterpret_cast<const char*>(a + offset), taille, true)), this);
    libelle->setObjectName(QStringLiteral("ctl%1").arg(id));
    QFont police = libelle->font();
    police.setBold(true);
    libelle->setFont(police);
    layout->addWidget(libelle);
  }
  layout->addWidget(m_figures);
  m_fenetre->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  layout->addWidget(m_fenetre, 1);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(boutons);

  // One row per depot, filled from the article for the document.
  m_nbLignes = std::max(0, CDepot::GetNbCache() - 1);
  m_lignes.assign(static_cast<size_t>(m_nbLignes) * m_taille, 0);
  CLigne lignes;
  lignes.SetEntete(m_entete.data());
  for (int i = 0; i < m_nbLignes; ++i) {
    lignes.InitBuffer();
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    std::memcpy(l, entete, CPiece::kTailleIdentite);
    l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    std::memcpy(l + CLigne::kCodeArticle, a + CArticle::kCodeArt, CLigne::kTailleCodeArticle - 1);
    std::memcpy(l + CLigne::kCodeDepot, CDepot::GetCacheEntry(i + 1) + CDepot::kCacheCode, CLigne::kTailleCodeDepot - 1);
    lignes.RechargerArticle(m_articles, type);
    if (inventaire && stockReel) RecordPut<double>(l, CLigne::kQuantite, RecordGet<double>(l, CLigne::kStockTheorique));
    if (inventaire)
      RecordPut<double>(l, CLigne::kEcartInventaire,
                        RecordGet<double>(l, CLigne::kQuantite) - RecordGet<double>(l, CLigne::kStockTheorique));
    std::memcpy(GetLigne(i), l, static_cast<size_t>(m_taille));
  }

  m_grille->Init(m_fenetre, m_msg.get(), m_lignes.data(), m_taille, m_nbLignes);
  std::vector<uint32_t> colonnes;
  if (inventaire) colonnes = {CStockGridMsg::colStockTheorique, CStockGridMsg::colEcart};
  colonnes.push_back(CStockGridMsg::colQuantite);
  if (!inventaire) colonnes.push_back(CStockGridMsg::colPxRevient);
  colonnes.push_back(CStockGridMsg::colLibelle);
  Chaine cle2 = "Mouvements de Stock Multi Depot";
  if (inventaire) cle2 += " Inventaire";
  m_layout.Load(cle2, m_grille.get());
  for (const uint32_t c : colonnes) m_grille->AddCol(c, Chaine(), 80);
  m_grille->SetLengthTitle(EGrid::titleSelector, 140);
  m_grille->SetModeEdit(true, true);
  m_grille->Reset();
  m_grille->SetFocus(0, CStockGridMsg::colQuantite);
  AfficherFigures(0);
}

CStockMultiDepotDlg::~CStockMultiDepotDlg() = default;

QString CStockMultiDepotDlg::GetTexteFigure(int index) const { return m_figures->GetTexte(index); }

void CStockMultiDepotDlg::AfficherFigures(long ligne) {
  if (ligne < 0 || ligne >= m_nbLignes) return;
  // The row in edition is the grid's buffer.
  const uint8_t* l = ligne == m_grille->GetFocusLine() ? static_cast<const uint8_t*>(m_grille->GetBuffer())
                                                        : GetLigne(static_cast<int>(ligne));
  m_figures->Afficher(CStockGridMsg::CalcFigures(m_articles, l, m_entete[CPiece::kTypePiece], true));
}

void CStockMultiDepotDlg::OnQuantite(long ligne) {
  auto* l = static_cast<uint8_t*>(m_grille->GetBuffer());
  RecordPut<double>(l, CLigne::kEcartInventaire,
                    RecordGet<double>(l, CLigne::kQuantite) - RecordGet<double>(l, CLigne::kStockTheorique));
  m_grille->Redraw(0xFFFF, ligne);
  AfficherFigures(ligne);
}

void CStockMultiDepotDlg::accept() {
  m_grille->SaveCurrent();
  m_resultat.clear();
  for (int i = m_nbLignes - 1; i >= 0; --i) {
    const uint8_t* l = GetLigne(i);
    if (RecordGet<double>(l, CLigne::kQuantite) != 0) m_resultat.emplace_back(l, l + m_taille);
  }
  QDialog::accept();
}
