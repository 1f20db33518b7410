#include "management/app/CChoixTypePieceRegroupement.h"

#include <QCommandLinkButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <initializer_list>

#include "base/AppIdentity.h"
#include "base/Chaine.h"
#include "business/documents/TypePiece.h"
#include "framework/qt/QtText.h"

namespace {

constexpr unsigned kRegroupement = 63716, kChoisissez = 63717;

}  // namespace

CChoixTypePieceRegroupement::CChoixTypePieceRegroupement(QWidget* parent, bool vente)
    : QDialog(parent), m_default(vente ? TypePiece::kDevis : TypePiece::kCommandeFournisseur) {
  setObjectName(QStringLiteral("choixRegroupement"));
  setWindowTitle(ToQString(GetAppDisplayName()));
  auto* layout = new QVBoxLayout(this);
  auto* entete = new QHBoxLayout;
  auto* icone = new QLabel(this);
  icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  entete->addWidget(icone);
  auto* titre = new QLabel(QTexte(kRegroupement), this);
  QFont font = titre->font();
  font.setBold(true);
  titre->setFont(font);
  entete->addWidget(titre, 1);
  layout->addLayout(entete);
  layout->addWidget(new QLabel(QTexte(kChoisissez), this));
  const std::initializer_list<uint8_t> ventes = {TypePiece::kDevis, TypePiece::kCommandeClient,
                                                 TypePiece::kBonLivraison};
  const std::initializer_list<uint8_t> achats = {TypePiece::kCommandeFournisseur, TypePiece::kBonReception};
  for (uint8_t type : vente ? ventes : achats) {
    auto* button = new QCommandLinkButton(ToQString(TypePiece::GetNomPluriel(type)), this);
    button->setObjectName(QStringLiteral("ctl%1").arg(type));
    connect(button, &QAbstractButton::clicked, this, [this, type] { Choisir(type); });
    layout->addWidget(button);
    m_buttons[type] = button;
  }
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, [this] { Choisir(m_default); });
  connect(box, &QDialogButtonBox::rejected, this, [this] { Choisir(0); });
  m_buttons[m_default]->setFocus();
}

QAbstractButton* CChoixTypePieceRegroupement::GetButton(uint8_t type) const {
  const auto it = m_buttons.find(type);
  return it == m_buttons.end() ? nullptr : it->second;
}

void CChoixTypePieceRegroupement::Choisir(uint8_t type) {
  m_choisi = type;
  done(type ? QDialog::Accepted : QDialog::Rejected);
}

uint8_t CChoixTypePieceRegroupement::DoModal() {
  m_choisi = 0;
  exec();
  return m_choisi;
}
