#include "management/editor/CPiecesGenereesDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/qt/QtText.h"
#include "management/editor/FactureDocOutils.h"
#include "reports/documents/PrintDocuments.h"

namespace {

QPushButton* Bouton(QWidget* parent, int id, const char* text) {
  auto* button = new QPushButton(ToQString(Chaine(text)), parent);
  button->setObjectName(QStringLiteral("ctl%1").arg(id));
  button->setEnabled(false);
  return button;
}

}  // namespace

CPiecesGenereesDlg::CPiecesGenereesDlg(QWidget* parent) : GDialog(IDD, parent) {
  m_pieces.SetReadLinks(false);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(ToQString(Chaine("Pièce(s) générée(s) ")), this);
  groupe->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUPE));
  auto* interieur = new QVBoxLayout(groupe);
  m_liste = new QListWidget(groupe);
  m_liste->setObjectName(QStringLiteral("ctl%1").arg(IDC_LISTE));
  interieur->addWidget(m_liste);
  layout->addWidget(groupe, 1);
  auto* boutons = new QHBoxLayout;
  m_imprimer = Bouton(this, IDC_IMPRIMER, "&Imprimer");
  m_modifier = Bouton(this, IDC_MODIFIER, "&Modifier");
  boutons->addStretch(1);
  boutons->addWidget(m_imprimer);
  boutons->addWidget(m_modifier);
  layout->addLayout(boutons);
  connect(m_liste, &QListWidget::itemChanged, this, &CPiecesGenereesDlg::OnCoche);
  connect(m_modifier, &QPushButton::clicked, this, &CPiecesGenereesDlg::OnModifier);
  connect(m_imprimer, &QPushButton::clicked, this, &CPiecesGenereesDlg::OnImprimer);
}

CPiecesGenereesDlg::~CPiecesGenereesDlg() {
  if (m_placement.HasKey()) m_placement.SaveWindowPlacement(this, m_titre);
}

Chaine CPiecesGenereesDlg::TexteEntree(const uint8_t* r, const Chaine& titre, bool stock) {
  if (stock) return titre;
  Chaine texte;
  texte.Format("%s   %s - %s", titre.GetString(),
               facture::Texte(r, CPiece::kCodeTiers, CPiece::kTailleCodeTiers).GetString(),
               facture::Texte(r, dict::Piece::NomTiers.offset, dict::Piece::NomTiers.width).GetString());
  return texte;
}

bool CPiecesGenereesDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  if (!m_titre.IsEmpty()) setWindowTitle(ToQString(m_titre));
  {
    const QSignalBlocker quiet(m_liste);
    for (const long position : m_positions ? *m_positions : std::vector<long>()) {
      if (m_pieces.RePos(position) < 0) continue;
      const auto* r = static_cast<const uint8_t*>(m_pieces.GetBuffer());
      auto* item = new QListWidgetItem(ToQString(TexteEntree(r, m_pieces.GetTitrePiece(false), m_stock)), m_liste);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
      item->setData(Qt::UserRole, static_cast<qlonglong>(position));
    }
  }
  // Wide enough for its title and each document's whole entry, unless a
  // size was kept; never wider than the screen.
  adjustSize();
  const int entrees = m_liste->sizeHintForColumn(0) + 2 * m_liste->frameWidth() + width() - m_liste->width();
  const int titre = fontMetrics().horizontalAdvance(windowTitle()) + 160;
  resize(std::max({width(), entrees, titre}), height());
  m_placement.Load(m_titre);
  m_placement.RestoreWindowPlacement(this, m_titre);
  GLayoutSettings::KeepOnScreen(this);
  if (m_liste->count() > 0) m_liste->setCurrentRow(0);
  return true;
}

void CPiecesGenereesDlg::OnCoche(QListWidgetItem* item) {
  if (item->checkState() == Qt::Checked)
    ++m_coches;
  else if (m_coches > 0)
    --m_coches;
  m_modifier->setEnabled(m_coches != 0);
  m_imprimer->setEnabled(m_coches != 0);
}

std::vector<long> CPiecesGenereesDlg::Cochees() const {
  std::vector<long> positions;
  for (int i = 0; i < m_liste->count(); ++i)
    if (const QListWidgetItem* item = m_liste->item(i); item->checkState() == Qt::Checked)
      positions.push_back(static_cast<long>(item->data(Qt::UserRole).toLongLong()));
  return positions;
}

void CPiecesGenereesDlg::OnModifier() {
  for (const long position : Cochees()) {
    if (position < 0 || m_pieces.RePos(position) < 0 || !m_ouvrir) continue;
    m_ouvrir(PieceIdentite::DepuisCle(static_cast<const uint8_t*>(m_pieces.GetBuffer())), m_stock);
  }
  reject();
}

void CPiecesGenereesDlg::OnImprimer() {
  const std::vector<long> cochees = Cochees();
  std::vector<int32_t> positions;
  for (const long position : cochees)
    if (m_pieces.RePos(position) >= 0) positions.push_back(static_cast<int32_t>(position));
  if (positions.empty()) return;
  if (PrintDocuments(this, static_cast<const uint8_t*>(m_pieces.GetBuffer()), &positions, nullptr, kPrintModeDialog))
    reject();
}
