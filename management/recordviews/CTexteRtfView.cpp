#include "management/recordviews/CTexteRtfView.h"

#include <QGridLayout>
#include <QSignalBlocker>
#include <algorithm>
#include <memory>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "data/GDataTable.h"
#include "dict/NaturesOffres.h"
#include "dict/Textes.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "management/referenceviews/RecordPageControls.h"
#include "ui/views/CFichiersDoc.h"

namespace {
constexpr int kMargeTexteRtfView = 10;
}  // namespace

CTexteRtfView::CTexteRtfView(const DFieldLayout& libelle, const DFieldLayout& identifiant, uint32_t texte,
                             QWidget* parent)
    : CFicheCodeView(IDD, kRightTextes, nullptr, false, {{"&Libellé :", IDC_LIBELLE, libelle}}, parent),
      m_identifiant(identifiant),
      m_variableTexte(texte) {
  SetKeyText(libelle.offset, libelle.width);
  SetNonCopie(identifiant);
  GetLibelleEdit()->setMaxLength(libelle.width - 1);
  m_texte = new ERichEditCtrl(this);
  SetOwnerWindow(m_texte, this);
  SetControlId(m_texte, IDC_TEXTE);
  // The format bar's commands reach the text.
  AddRichEdit(m_texte);
  Grid()->addWidget(m_texte, NextRow(), 0, 1, 2);
  Grid()->setRowStretch(NextRow(), 1);
  Grid()->setContentsMargins(kMargeTexteRtfView, kMargeTexteRtfView, kMargeTexteRtfView, kMargeTexteRtfView);
  m_nFirstControlId = IDC_LIBELLE;
}

Chaine CTexteRtfView::LireTexte(long position) const {
  if (position < 0) return Chaine();
  GDataTable records(static_cast<int>(GetTableId()));
  std::string rtf;
  if (records.RePos(position, true) != position || !records.GetBlobValue(m_variableTexte, rtf)) return Chaine();
  return Chaine(rtf.data(), static_cast<int>(rtf.size()));
}

void CTexteRtfView::ChargerTexte() {
  long position = GetPosition();
  // A copy shows the text of the record it copies.
  if (position == -1 && IsCopie() && GetDocument() && GetDocument()->GetTable())
    position = GetDocument()->GetTable()->GetCurrent();
  const QSignalBlocker blocker(m_texte);
  m_texte->SetRTF(LireTexte(position));
}

void CTexteRtfView::OnInitialUpdate() {
  CFicheCodeView::OnInitialUpdate();
  if (!GetTable()) return;
  if (GetPosition() == -1) {
    RecordPut<int32_t>(GetBuffer(), m_identifiant.offset, 0);
    EControl::SetOrigin(this, GetBuffer());
  }
  GetLibelleEdit()->setFocus();
}

void CTexteRtfView::UpdateControls() {
  CFicheCodeView::UpdateControls();
  if (!GetTable() || !GetBuffer()) return;
  // A save taken back keeps the text typed.
  if (!m_garder) ChargerTexte();
}

bool CTexteRtfView::Validate() {
  if (!CFicheCodeView::Validate()) return false;
  m_rtf = m_texte->toPlainText().isEmpty() ? Chaine() : m_texte->GetRTF();
  return true;
}

void CTexteRtfView::AfterSave() {
  // The text goes with the record just written, in its transaction.
  GDataTable* table = GetTable();
  const long position = GetPosition() != -1 ? GetPosition() : static_cast<long>(table->GetCurrent());
  GDataTable records(static_cast<int>(GetTableId()));
  m_texteEcrit = position >= 0 && records.RePos(position, true) == position &&
                 records.SetBlobValue(m_variableTexte, m_rtf.GetString(), static_cast<size_t>(m_rtf.GetLength())) &&
                 records.Update(position) == position;
}

bool CTexteRtfView::Save() {
  if (!IsModified() || GetLastAnswer() != kYes || !GetTable()) return CFicheCodeView::Save();
  m_texteEcrit = false;
  return SaveInOneTransaction([this] { return CFicheCodeView::Save(); }, [this] { return m_texteEcrit; }, m_garder);
}

CTextesStdView::CTextesStdView(QWidget* parent)
    : CTexteRtfView(dict::Textes::Libelle, dict::Textes::ID, dict::Textes::PieceRTF.id, parent) {}

CNaturesOffresView::CNaturesOffresView(QWidget* parent)
    : CTexteRtfView(dict::NaturesOffres::Libelle, dict::NaturesOffres::Ident, dict::NaturesOffres::RTF.id, parent) {}

bool CNaturesOffresView::Validate() {
  if (!CTexteRtfView::Validate()) return false;
  // The natures are told apart by their identifier, which no key keeps
  // unique: a new one takes the one after the highest.
  uint8_t* r = GetBuffer();
  if (GetPosition() == -1 && !RecordGet<int32_t>(r, dict::NaturesOffres::Ident.offset)) {
    GDataTable natures(dict::NaturesOffres::kTableId);
    int32_t plusHaut = 0;
    for (long p = natures.GetFirst(1); p >= 0; p = natures.GetNext())
      plusHaut = std::max(plusHaut, RecordGet<int32_t>(static_cast<const uint8_t*>(natures.GetBuffer()),
                                                       dict::NaturesOffres::Ident.offset));
    RecordPut<int32_t>(r, dict::NaturesOffres::Ident.offset, plusHaut + 1);
  }
  return true;
}
