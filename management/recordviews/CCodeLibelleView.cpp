#include "management/recordviews/CCodeLibelleView.h"

#include <QFontMetrics>

#include "dict/CNC8.h"
#include "dict/ModeTransport.h"
#include "dict/NAF.h"
#include "dict/NatTrans.h"
#include "framework/orvasse/controls/EEdit.h"
#include "management/recordviews/EEditMultiLigne.h"

namespace {

const CFicheCodeView::Champ& ChampCode(const CCodeLibelleView::Forme& forme) {
  // Read by the base constructor only.
  static thread_local CFicheCodeView::Champ champ{};
  champ = {"&Code :", CCodeLibelleView::IDC_CODE, forme.code};
  return champ;
}

}  // namespace

CCodeLibelleView::CCodeLibelleView(const Forme& forme, QWidget* parent)
    : CFicheCodeView(forme.templateId, forme.right, &ChampCode(forme), true,
                     forme.libelleMultiLigne
                         ? std::vector<Champ>{}
                         : std::vector<Champ>{{"&Libellé :", IDC_LIBELLE, forme.libelle}},
                     parent) {
  if (forme.libelleMultiLigne)
    m_libelle = AddMultiLigne({"&Libellé :", IDC_LIBELLE, forme.libelle});
  else
    m_libelle = GetEdit(IDC_LIBELLE);
  const DFieldLayout& titre = forme.titreCode ? forme.code : forme.libelle;
  SetKeyText(titre.offset, titre.width);
  SetNonCopie(forme.code);
  SetCodeMajuscules();
  // A dialog unit is a quarter of the average character's width.
  GetCodeEdit()->setFixedWidth(forme.largeurCode * QFontMetrics(GetCodeEdit()->font()).averageCharWidth() / 4 + 12);
  m_nFirstControlId = IDC_CODE;
}

void CCodeLibelleView::OnInitialUpdate() {
  CFicheCodeView::OnInitialUpdate();
  if (!GetTable()) return;
  (GetPosition() == -1 ? static_cast<QWidget*>(GetCodeEdit()) : m_libelle)->setFocus();
}

CNAFView::CNAFView(QWidget* parent)
    : CCodeLibelleView({IDD, kRightNAF, dict::NAF::CodeNAF, dict::NAF::LibelleNAF, 28, true, true}, parent) {}

void CNAFView::UpdateControls() {
  CCodeLibelleView::UpdateControls();
  // An activity code once stored is shown greyed.
  GetCodeEdit()->setReadOnly(false);
  GetCodeEdit()->setEnabled(GetPosition() == -1);
}

CNC8View::CNC8View(QWidget* parent)
    : CCodeLibelleView({IDD, kRightNC8, dict::CNC8::CodeNC, dict::CNC8::Libelle, 40, true, true}, parent) {}

CNatureTransactionView::CNatureTransactionView(QWidget* parent)
    : CCodeLibelleView(
          {IDD, kRightNatureTransaction, dict::NatTrans::Code, dict::NatTrans::Libelle, 14, true, false}, parent) {}

CModeTransportView::CModeTransportView(QWidget* parent)
    : CCodeLibelleView(
          {IDD, kRightModeTransport, dict::ModeTransport::Code, dict::ModeTransport::Libelle, 12, false, false},
          parent) {}
