#include "management/recordviews/CDEEEView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cstring>

#include "business/catalogue/CEcoMobilier.h"
#include "business/catalogue/RecordBytes.h"
#include "data/GDataTable.h"
#include "dict/DEEE.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/EnregistrementAnnexes.h"
#include "management/referenceviews/RecordPageControls.h"

namespace {
namespace EDEEEView = dict::DEEE;
}  // namespace

CDEEEView::CDEEEView(QWidget* parent)
    : CFicheCodeView(IDD, kRight, nullptr, false,
                     {{"&Libellé :", IDC_LIBELLE, EDEEEView::Libelle}, {"Montant &TTC : ", IDC_MONTANT, EDEEEView::MontantContribution}},
                     parent) {
  SetKeyText(EDEEEView::Libelle.offset, EDEEEView::Libelle.width);
  SetNonCopie(EDEEEView::Code);
  SetIdentifiant(EDEEEView::Code);
  auto* groupe = new QGroupBox(ToQString("Description longue"), this);
  auto* layout = new QVBoxLayout(groupe);
  m_description = new ERichEditCtrl(groupe);
  SetOwnerWindow(m_description, this);
  SetControlId(m_description, IDC_DESCRIPTION);
  layout->addWidget(m_description);
  Grid()->addWidget(groupe, NextRow(), 0, 1, 2);
  Grid()->setRowStretch(NextRow(), 1);
  m_nFirstControlId = IDC_LIBELLE;
}

void CDEEEView::OnInitialUpdate() {
  CFicheCodeView::OnInitialUpdate();
  if (!GetTable()) return;
  if (GetPosition() == -1 && !IsCopie()) {
    uint8_t* r = GetBuffer();
    const Chaine texte = ListSearchText(*this);
    if (!texte.IsEmpty()) RecordPutText(r, EDEEEView::Libelle.offset, EDEEEView::Libelle.width, texte.GetString());
    // A scale already under the new record's identifier takes nothing.
    CDEEE scales;
    if (scales.GetEqual(0, r + EDEEEView::Code.offset, EDEEEView::Code.width) >= 0) {
      std::memset(r + EDEEEView::Code.offset, 0, EDEEEView::Code.width);
      std::memset(r + EDEEEView::Libelle.offset, 0, EDEEEView::Libelle.width);
    }
    EControl::SetOrigin(this, r);
    if (RecordGet<int16_t>(r, EDEEEView::Code.offset) || r[EDEEEView::Libelle.offset]) SetModified(true);
  }
  if (QWidget* libelle = GetEdit(IDC_LIBELLE)) libelle->setFocus();
}

void CDEEEView::ChargerDescription() {
  std::string rtf;
  CDEEE scales;
  if (GetPosition() != -1 && scales.GetEqual(0, GetBuffer() + EDEEEView::Code.offset, EDEEEView::Code.width) >= 0)
    scales.GetBlobValue(EDEEEView::Blob.id, rtf);
  const QSignalBlocker blocker(m_description);
  m_description->SetRTF(Chaine(rtf.data(), static_cast<int>(rtf.size())));
}

void CDEEEView::UpdateControls() {
  CFicheCodeView::UpdateControls();
  if (!GetTable()) return;
  NotifyChildren();
  ChargerDescription();
}

bool CDEEEView::Validate() {
  if (!CFicheCodeView::Validate()) return false;
  m_rtf = m_description->toPlainText().isEmpty() ? Chaine() : m_description->GetRTF();
  return true;
}

void CDEEEView::AfterSave() {
  // The description goes with the record just written, found again by its
  // identifier.
  CDEEE scales;
  const long position = scales.GetEqual(0, GetBuffer() + EDEEEView::Code.offset, EDEEEView::Code.width);
  m_descriptionEcrite = position >= 0 &&
                        scales.SetBlobValue(EDEEEView::Blob.id, m_rtf.GetString(), static_cast<size_t>(m_rtf.GetLength())) &&
                        scales.Update(position) == position;
}

bool CDEEEView::Save() {
  if (!IsModified() || GetLastAnswer() != kYes || !GetTable()) return CFicheCodeView::Save();
  m_descriptionEcrite = false;
  return EnregistrerAvecAnnexes(*this, [this] { return CFicheCodeView::Save(); },
                                [this] { return m_descriptionEcrite; });
}
