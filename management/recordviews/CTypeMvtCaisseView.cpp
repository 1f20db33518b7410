#include "management/recordviews/CTypeMvtCaisseView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CTypeMvtCaisse.h"
#include "dict/TypeMvtCaisse.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"

namespace {
namespace TypeT = dict::TypeMvtCaisse;
}  // namespace

CTypeMvtCaisseView::CTypeMvtCaisseView(QWidget* parent)
    : CFicheCodeView(IDD, kRightTypesMvtCaisse, nullptr, false, {{"&Libellé :", IDC_LIBELLE, TypeT::Libelle}}, parent) {
  SetKeyText(TypeT::Libelle.offset, TypeT::Libelle.width);
  SetNonCopie(TypeT::IdType);
  GetLibelleEdit()->setMaxLength(TypeT::Libelle.width - 1);
  m_genre = new QComboBox(this);
  m_genre->setObjectName(QStringLiteral("ctl%1").arg(IDC_GENRE));
  CTypeMvtCaisse::RemplirComboGenres(m_genre);
  AddRow("&Type :", m_genre);
  m_banque = new QCheckBox(ToQString("&A remettre en banque"), this);
  m_banque->setObjectName(QStringLiteral("ctl%1").arg(IDC_BANQUE));
  AddRow("", m_banque, Qt::AlignLeft);
  connect(m_genre, &QComboBox::activated, this, &CTypeMvtCaisseView::OnGenre);
  connect(m_banque, &QCheckBox::toggled, this, [this](bool on) {
    if (!m_filling && AccepterChangement()) GetBuffer()[TypeT::Paiement.offset] = on ? 1 : 0;
  });
  m_nFirstControlId = IDC_LIBELLE;
}

void CTypeMvtCaisseView::OnInitialUpdate() {
  // The default types exist before the first is shown.
  { CTypeMvtCaisse defauts(true); }
  CFicheCodeView::OnInitialUpdate();
  if (!GetTable()) return;
  uint8_t* r = GetBuffer();
  // A new type is money in. The float and difference types the table
  // keeps for the till stay of their kind.
  if (GetPosition() == -1) {
    if (r[TypeT::Genre.offset] == CTypeMvtCaisse::gInitialisation) r[TypeT::Genre.offset] = CTypeMvtCaisse::gEntree;
    RecordPut<int32_t>(r, TypeT::IdType.offset, 0);
  }
  UpdateControls();
  GetLibelleEdit()->setFocus();
}

void CTypeMvtCaisseView::UpdateControls() {
  CFicheCodeView::UpdateControls();
  const uint8_t* r = GetBuffer();
  if (!r) return;
  m_filling = true;
  const uint8_t genre = r[TypeT::Genre.offset];
  const bool choisi = genre == CTypeMvtCaisse::gEntree || genre == CTypeMvtCaisse::gSortie;
  m_genre->setPlaceholderText(choisi ? QString() : ToQString(CTypeMvtCaisse::GetLibelleGenre(genre)));
  m_genre->setCurrentIndex(choisi ? m_genre->findData(int{genre}) : -1);
  m_genre->setEnabled(choisi);
  m_banque->setChecked(r[TypeT::Paiement.offset] != 0);
  m_banque->setEnabled(genre == CTypeMvtCaisse::gSortie);
  m_filling = false;
}

void CTypeMvtCaisseView::OnGenre(int index) {
  if (m_filling || !AccepterChangement()) return;
  uint8_t* r = GetBuffer();
  const int genre = m_genre->itemData(index).toInt();
  r[TypeT::Genre.offset] = static_cast<uint8_t>(genre);
  // Money in is never deposited.
  if (genre == CTypeMvtCaisse::gEntree) r[TypeT::Paiement.offset] = 0;
  m_filling = true;
  m_banque->setChecked(r[TypeT::Paiement.offset] != 0);
  m_banque->setEnabled(genre == CTypeMvtCaisse::gSortie);
  m_filling = false;
}

bool CTypeMvtCaisseView::Validate() {
  if (!GetBuffer()[TypeT::Libelle.offset]) {
    GetLibelleEdit()->setFocus();
    ShowError(kLibelleVide);
    return false;
  }
  return CFicheCodeView::Validate();
}
