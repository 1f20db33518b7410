#include "ui/browse/CSaisirCodeArt.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/ELoc.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "ui/browse/BrowseText.h"
#include "ui/controls/CDateEdit.h"

CSaisirCodeArt::CSaisirCodeArt(uint32_t tableId, const uint8_t* source, uint8_t genre, QWidget* parent)
    : CSaisirCodeDlg(IDD, tableId, source, parent) {
  auto* zone = new QWidget(this);
  auto* form = new QFormLayout(zone);
  form->setContentsMargins(0, 0, 0, 0);
  m_lblQuantite = new QLabel(ToQString(Text(IDS_QUANTITE)), zone);
  m_lblQuantite->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_LBL_QUANTITE)));
  m_quantite = new QLineEdit(zone);
  m_quantite->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_QUANTITE)));
  m_quantite->setMaxLength(10);
  m_lblQuantite->setBuddy(m_quantite);
  m_lblDate = new QLabel(ToQString(Text(IDS_DATE)), zone);
  m_lblDate->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_LBL_DATE)));
  m_date = new CDateEdit(IDC_DATE, zone);
  m_lblDate->setBuddy(m_date);
  form->addRow(m_lblQuantite, m_quantite);
  form->addRow(m_lblDate, m_date);
  GetLayout()->insertWidget(1, zone);
  EDate aujourdhui;
  aujourdhui.Today();
  m_dateInitiale = CDepot::GetDateMiniPiece(aujourdhui, Chaine());
  m_date->SetDate(m_dateInitiale);
  const int decimales = EAppServices::Get() ? EAppServices::Get()->GetDecimals().quantities : 3;
  m_quantite->setText(ToQString(ELoc::FormatNumber(0, decimales, false)));
  if (genre == CArticle::typeForfait || genre == CArticle::typeHorsStock) zone->hide();
}

CSaisirCodeArt::~CSaisirCodeArt() = default;

bool CSaisirCodeArt::AvantEcriture() {
  if (m_quantite->isHidden()) {
    m_qteInitiale = 0;
    return true;
  }
  double quantite = 0;
  const Chaine texte = FromQString(m_quantite->text().trimmed());
  if (!texte.IsEmpty() && !ELoc::ParseNumber(texte, &quantite)) {
    EAppServices::ShowTaskMessage(this, Text(IDS_QUANTITE_INVALIDE), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    m_quantite->setFocus();
    return false;
  }
  m_qteInitiale = quantite;
  m_dateInitiale = m_date->GetDate();
  return true;
}
