#include "management/editor/CChoixTypePiece.h"

#include <QCommandLinkButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "business/documents/TypePiece.h"
#include "framework/qt/QtText.h"
#include "management/editor/CPieceEditorApp.h"

namespace {

constexpr unsigned kNouvellePieceVente = 6810, kChoisissezType = 6811, kNouvellePieceAchat = 6812;

}  // namespace

CChoixTypePieceDlg::CChoixTypePieceDlg(QWidget* parent, unsigned instruction, std::initializer_list<int> ids,
                                       int decalage)
    : QDialog(parent) {
  setWindowTitle(ToQString(CPieceEditorApp::Get().m_titre));
  auto* layout = new QVBoxLayout(this);
  auto* titre = new QLabel(QTexte(instruction), this);
  QFont font = titre->font();
  font.setBold(true);
  titre->setFont(font);
  layout->addWidget(titre);
  layout->addWidget(new QLabel(QTexte(kChoisissezType), this));
  for (int id : ids) {
    auto* button = new QCommandLinkButton(ToQString(TypePiece::GetNom(static_cast<uint8_t>(id - decalage))), this);
    button->setObjectName(QStringLiteral("ctl%1").arg(id));
    connect(button, &QAbstractButton::clicked, this, [this, id] { Choisir(id); });
    layout->addWidget(button);
    m_buttons[id] = button;
  }
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(box);
  m_buttons[IDOK] = box->button(QDialogButtonBox::Ok);
  m_buttons[IDCANCEL] = box->button(QDialogButtonBox::Cancel);
  connect(box, &QDialogButtonBox::accepted, this, [this] { Choisir(IDOK); });
  connect(box, &QDialogButtonBox::rejected, this, [this] { Choisir(IDCANCEL); });
}

void CChoixTypePieceDlg::SetDefaultButton(int id) {
  for (auto& [bid, button] : m_buttons)
    if (auto* push = qobject_cast<QPushButton*>(button)) push->setDefault(bid == id);
  m_default = id;
  if (QAbstractButton* button = GetButton(id)) button->setFocus();
}

QAbstractButton* CChoixTypePieceDlg::GetButton(int id) const {
  const auto it = m_buttons.find(id);
  return it == m_buttons.end() ? nullptr : it->second;
}

void CChoixTypePieceDlg::Choisir(int id) {
  m_selected = id;
  done(id == IDCANCEL ? QDialog::Rejected : QDialog::Accepted);
}

int CChoixTypePieceDlg::DoModal() {
  m_selected = IDCANCEL;
  exec();
  return m_selected;
}

CChoixTypePiece::CChoixTypePiece(QWidget* parent)
    : CChoixTypePieceDlg(parent, kNouvellePieceVente,
                         {TypePiece::kDevis, TypePiece::kCommandeClient, TypePiece::kBonLivraison, TypePiece::kFacture},
                         0) {}

CChoixPieceAchatDlg::CChoixPieceAchatDlg(QWidget* parent)
    : CChoixTypePieceDlg(parent, kNouvellePieceAchat,
                         {TypePiece::kCommandeFournisseur + kDecalage, TypePiece::kBonReception + kDecalage,
                          TypePiece::kFactureFournisseur + kDecalage},
                         kDecalage) {}

uint8_t TypeChoisi(int bouton, uint8_t courant, int decalage) {
  if (bouton == CChoixTypePieceDlg::IDCANCEL) return 0;
  if (bouton == CChoixTypePieceDlg::IDOK) return courant;
  return static_cast<uint8_t>(bouton - decalage);
}
