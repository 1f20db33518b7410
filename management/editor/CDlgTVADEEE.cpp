#include "management/editor/CDlgTVADEEE.h"

#include <QApplication>
#include <QPalette>
#include <QVBoxLayout>
#include <cstring>

#include "base/StringText.h"
#include "business/documents/CPiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "framework/qt/QtText.h"
#include "management/editor/BoutonsDialogue.h"
#include "ui/grid/CGridCtrl.h"

namespace {

constexpr unsigned kBase = 5974, kTaux = 5973, kMontant = 5975;
constexpr int kTypeDouble = 2, kTailleColonne = 10;

double Lire(const uint8_t* piece, int offset, int code) {
  double valeur;
  std::memcpy(&valeur, piece + offset + static_cast<int>(sizeof(double)) * code, sizeof valeur);
  return valeur;
}

}  // namespace

void EDataTauxEco::Remplir(const uint8_t* piece) {
  m_piece = piece;
  m_codes.clear();
  m_ligne.fill(0);
  if (!piece) return;
  // Code 0 (exempt) always; a zero rate between rated codes is skipped,
  // so that every rated code has its row.
  m_codes.push_back(0);
  for (int code = 1; code < CPiece::kNbCodesTaxe; ++code)
    if (Lire(piece, CPiece::kTauxTVA, code) != 0) m_codes.push_back(code);
}

void EDataTauxEco::LoadBuffer(int row) {
  if (!m_piece || row < 0 || row >= GetRowCount()) return;
  const int code = GetCode(row);
  m_ligne = {Lire(m_piece, m_offsets.base, code), Lire(m_piece, CPiece::kTauxTVA, code),
             Lire(m_piece, m_offsets.montant, code)};
}

EDataTauxDEEE::EDataTauxDEEE() : EDataTauxEco({CPiece::kMontantDEEE, CPiece::kTVADEEE}) {}

EDataTauxEcoMobilier::EDataTauxEcoMobilier() : EDataTauxEco({CPiece::kMontantEcoMobilier, CPiece::kTVAEcoMobilier}) {}

void CGridTauxData::SetRows(EDataTauxEco* rows) {
  beginResetModel();
  m_rows = rows;
  endResetModel();
}

Chaine CGridTauxData::GetColumnText(const CGridCol& column) const {
  if (!column.buffer) return CGridData::GetColumnText(column);
  double valeur;
  std::memcpy(&valeur, column.buffer, sizeof valeur);
  return FormatAmount(valeur, column.field.decimals, false);
}

int CGridTauxData::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !m_rows ? 0 : m_rows->GetRowCount();
}

QVariant CGridTauxData::data(const QModelIndex& index, int role) const {
  const CGridCol* column = GetColumn(index.column());
  if (!column || !index.isValid() || index.row() >= rowCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      m_rows->LoadBuffer(index.row());
      return ToQString(GetColumnText(*column));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
      return {};
  }
}

CDlgTVAEco::CDlgTVAEco(unsigned templateId, const char* titre, const char* nomLayout, const uint8_t* piece,
                       std::unique_ptr<EDataTauxEco> rows, QWidget* parent)
    : GDialog(templateId, parent), m_piece(piece), m_nomLayout(nomLayout), m_rows(std::move(rows)) {
  setWindowTitle(ToQString(Chaine(titre)));
  auto* layout = new QVBoxLayout(this);
  m_grid = new CGridCtrl(this);
  m_grid->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  layout->addWidget(m_grid);
  layout->addWidget(BoutonsOkAnnuler(this));
  // 268 by 158 dialog units.
  resize(402, 257);
}

CDlgTVAEco::~CDlgTVAEco() {
  m_grid->SetDataSource(nullptr);
}

bool CDlgTVAEco::OnInitDialog() {
  GDialog::OnInitDialog();
  m_rows->Remplir(m_piece);
  m_source.SetRows(m_rows.get());
  m_source.SetGrid(m_grid);
  m_grid->SetDataSource(&m_source);
  m_grid->SetLayout(&m_layout);
  m_layout.Load(m_nomLayout, m_grid);
  m_grid->setSelectionMode(QAbstractItemView::NoSelection);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  QPalette palette = m_grid->palette();
  palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Window));
  m_grid->setPalette(palette);
  const EAppServices::Decimals& decimales = EAppServices::CurrentDecimals();
  const double* ligne = m_rows->GetRowBuffer();
  const struct {
    unsigned titre;
    int decimales;
  } colonnes[] = {{kBase, decimales.amounts}, {kTaux, decimales.rates}, {kMontant, decimales.amounts}};
  for (int i = 0; i < 3; ++i) {
    uint32_t champ = 0, troisieme = 0;
    int largeur = 0, liens = 0;
    if (!m_layout.ReadColumn(i + 1, champ, troisieme, largeur, liens) || largeur <= 0) largeur = 100;
    m_source.AddBufferColumn(Texte(colonnes[i].titre), ligne + i, kTypeDouble, kTailleColonne, colonnes[i].decimales,
                             largeur, Qt::AlignRight);
  }
  m_grid->SetUp();
  return true;
}

CDlgTVADEEE::CDlgTVADEEE(const uint8_t* piece, QWidget* parent)
    : CDlgTVAEco(IDD, "Détail de la TVA DEEE", "Détail Taxes DEEE", piece, std::make_unique<EDataTauxDEEE>(),
                 parent) {}

CDlgTVAEcoMobilier::CDlgTVAEcoMobilier(const uint8_t* piece, QWidget* parent)
    : CDlgTVAEco(IDD, "Détail de la TVA de l'éco-participation sur mobilier", "Détail Taxes Eco-Mobilier", piece,
                 std::make_unique<EDataTauxEcoMobilier>(), parent) {}
