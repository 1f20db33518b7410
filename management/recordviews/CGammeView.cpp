#include "management/recordviews/CGammeView.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QVBoxLayout>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/referenceviews/CArtImage.h"
#include "management/referenceviews/EnregistrementAnnexes.h"
#include "management/referenceviews/RecordPageControls.h"
#include "ui/controls/CWndImage.h"

namespace {
// The three axis tables share one layout.
namespace GammeG = dict::Gamme1;
static_assert(dict::Gamme2::Code.offset == GammeG::Code.offset && dict::Gamme3::Code.width == GammeG::Code.width &&
              dict::Gamme2::Libelle.offset == GammeG::Libelle.offset && dict::Gamme3::Libelle.width == GammeG::Libelle.width);
constexpr int kPrefixeGammeView = 9;
constexpr unsigned kNoRightGammeView = 5805;
// The commands of the three axes' lists.
constexpr int kListesAxes[] = {20410, 20411, 20412};
const CFicheCodeView::Champ kCodeGammeView{"&Code :", CGammeView::IDC_CODE, GammeG::Code};
}  // namespace

CGammeView::CGammeView(QWidget* parent)
    : CFicheCodeView(IDD, 0, &kCodeGammeView, true, {{"&Libellé :", IDC_LIBELLE, GammeG::Libelle}}, parent) {
  SetKeyText(GammeG::Code.offset, GammeG::Code.width);
  SetNonCopie(GammeG::Code);
  m_images = std::make_unique<CImages>();
  auto* groupe = new QGroupBox(ToQString("Image : "), this);
  auto* layout = new QVBoxLayout(groupe);
  m_image = new CArtImage([this]() -> CImages& { return *m_images; }, groupe, [this] {
    // A picture chosen or removed: the value is changed, or the stored
    // picture comes back when it may not be.
    if (AccepterChangement()) m_imageModifiee = true;
  });
  m_image->GetImageWnd()->setObjectName(QStringLiteral("ctl%1").arg(IDC_IMAGE));
  layout->addWidget(m_image);
  Grid()->addWidget(groupe, NextRow(), 0, 1, 2);
  Grid()->setRowStretch(NextRow(), 1);
}

CGammeView::~CGammeView() = default;

int CGammeView::RightAxe(int axe) { return axe >= 1 && axe <= 3 ? kListesAxes[axe - 1] : 0; }

Chaine CGammeView::GetCodeImage() {
  const uint8_t* r = GetBuffer();
  Chaine code;
  if (!r || !GetAxe() || !r[GammeG::Code.offset]) return code;
  code.Format("%d%s", GetAxe(), Chaine(reinterpret_cast<const char*>(r + GammeG::Code.offset), GammeG::Code.width, true).GetString());
  return code;
}

void CGammeView::ChargerImage() {
  LireImage(*m_images, CImages::imageValeurAxe, GetPosition() == -1 ? Chaine() : GetCodeImage());
  m_imageModifiee = false;
  m_image->Refresh();
}

void CGammeView::UpdateControls() {
  CFicheCodeView::UpdateControls();
  if (!GetTable() || !GetBuffer()) return;
  // A save taken back keeps the picture chosen.
  if (!m_garder) ChargerImage();
}

bool CGammeView::Validate() {
  if (!CFicheCodeView::Validate()) return false;
  uint8_t* r = GetBuffer();
  RecordPutText(r, dict::Gamme1::CodeImage.offset, dict::Gamme1::CodeImage.width, GetCodeImage().GetString());
  return true;
}

void CGammeView::AfterSave() {
  m_imageEcrite = !m_imageModifiee || EcrireImage(*m_images, CImages::imageValeurAxe, GetCodeImage());
}

bool CGammeView::Save() {
  if (!IsModified() || GetLastAnswer() != kYes || !GetTable()) return CFicheCodeView::Save();
  m_imageEcrite = false;
  const bool saved =
      SaveInOneTransaction([this] { return CFicheCodeView::Save(); }, [this] { return m_imageEcrite; }, m_garder);
  if (saved) m_imageModifiee = false;
  return saved;
}

int CGammeView::GetAxe() const {
  switch (GetTableId()) {
    case dict::Gamme1::kTableId: return 1;
    case dict::Gamme2::kTableId: return 2;
    case dict::Gamme3::kTableId: return 3;
    default: return 0;
  }
}

void CGammeView::OnInitialUpdate() {
  CFicheCodeView::OnInitialUpdate();
  if (!GetTable()) return;
  EEdit* code = GetCodeEdit();
  // The code as long as the company's codes of this axis.
  const int axe = GetAxe();
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord(); societe && axe) {
    const int longueur = RecordGet<int16_t>(societe, CSociete::kLgGamme + 2 * (axe - 1));
    if (longueur > 0 && longueur < GammeG::Code.width) code->setMaxLength(longueur);
  }
  if (GetPosition() == -1 && !IsModified()) {
    const Chaine recherche = ListSearchText(*this);
    if (!recherche.IsEmpty()) {
      uint8_t* r = GetBuffer();
      RecordPutText(r, GammeG::Libelle.offset, GammeG::Libelle.width, recherche.GetString());
      RecordPutText(r, GammeG::Code.offset, GammeG::Code.width, recherche.Left(kPrefixeGammeView).GetString());
      GDataTable valeurs(static_cast<int>(GetTableId()));
      char key[GammeG::Code.width] = {};
      std::memcpy(key, r + GammeG::Code.offset, sizeof key);
      if (valeurs.GetEqual(0, key, sizeof key) >= 0) {
        std::memset(r + GammeG::Code.offset, 0, GammeG::Code.width);
        std::memset(r + GammeG::Libelle.offset, 0, GammeG::Libelle.width);
      }
      if (r[GammeG::Code.offset] || r[GammeG::Libelle.offset]) {
        EControl::SetOrigin(this, r);
        SetModified(true);
      }
    }
  }
  m_nFirstControlId = IDC_CODE;
  code->setFocus();
}

bool CGammeView::CanModify() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const int axes = societe ? RecordGet<int16_t>(societe, CSociete::kNbGammes) : 0;
  if (GetAxe() > 0 && axes >= GetAxe()) {
    if (EWistral::HasRight(RightAxe(GetAxe()))) return true;
    ShowError(kNoRightGammeView);
    return false;
  }
  Chaine text;
  text.LoadString(kAxeInutilise);
  EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconInformation,
                                0);
  return false;
}

