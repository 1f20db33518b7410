#include "management/app/CInfosSociete.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "base/StringText.h"
#include "business/company/CInfos.h"
#include "data/EAppServices.h"
#include "data/reorg/TralonLoader.h"
#include "framework/mosgarn/EFolder.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/DialogLayout.h"
#include "framework/qt/QtText.h"
#include "management/app/CDossierAcces.h"
#include "management/app/CMainFrame.h"
#include "management/app/CSocietePages.h"
#include "management/app/CTralonApp.h"

namespace {

// The string texts, beside the record texts of the library's other files.
using ::Texte;

enum { kInfosNonEnregistrees = 61270, kMotDePasseNonEnregistre = 61271 };

constexpr long kInfosPosition = CDossierAcces::kInfosPosition;

Chaine NomSociete(const std::vector<uint8_t>& record) {
  return Chaine(reinterpret_cast<const char*>(record.data()) + infos::kNomSociete, infos::kNomSocieteSize, true);
}

void Say(QWidget* parent, unsigned id) {
  EAppServices::ShowTaskMessage(parent, Texte(id), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
}

}  // namespace

CInfosSociete::CInfosSociete(QWidget* parent) : QDialog(parent) {
  setObjectName("CInfosSociete");
  setWindowTitle(ToQString(Texte(kTitle)));
  if (EAppServices* app = EAppServices::Get()) m_dossier = app->GetDossierPath();
  CInfos stored;
  m_infos.assign(static_cast<size_t>(std::max(stored.GetSizeBuffer(), 0)), 0);
  if (stored.IsError() == 0 && stored.RePos(kInfosPosition) >= 0)
    std::memcpy(m_infos.data(), stored.GetBuffer(), m_infos.size());
  m_nomInitial = NomSociete(m_infos);

  m_tabs = new QTabWidget(this);
  m_identification = new CSocieteIndentPage(m_infos.data(), m_tabs);
  m_contact = new CSocieteContactPage(m_infos.data(), m_tabs);
  m_adresse = new CSocieteAdresse(m_infos.data(), m_tabs);
  m_securite = new CSocieteSecurite(m_infos.data(), m_dossier, m_tabs);
  m_proprietes = new CSocieteProprietes(m_infos.data(), m_dossier, m_tabs);
  for (CSocietePage* page : std::initializer_list<CSocietePage*>{m_identification, m_contact, m_adresse, m_securite,
                                                                 m_proprietes}) {
    m_tabs->addTab(page, ToQString(Texte(page->GetTemplateId())));
    SetLabelBuddies(page);
    SetTabOrderFromLayout(page);
  }
  EControl::SetOrigin(this, m_infos.data());

  // No Apply button: the changes are written at OK only.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ctl1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("ctl2");
  connect(buttons, &QDialogButtonBox::accepted, this, &CInfosSociete::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CInfosSociete::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  layout->addWidget(buttons);
  connect(m_tabs, &QTabWidget::currentChanged, this, &CInfosSociete::OnPageChanged);
  OnPageChanged(m_tabs->currentIndex());
}

CInfosSociete::~CInfosSociete() = default;

void CInfosSociete::OnPageChanged(int index) {
  if (m_restoringPage) return;
  // The security page is left only once its options hold together.
  if (m_currentPage >= 0 && index != m_currentPage && m_tabs->widget(m_currentPage) == m_securite &&
      !m_securite->CheckPassword()) {
    m_restoringPage = true;
    m_tabs->setCurrentIndex(m_currentPage);
    m_restoringPage = false;
    return;
  }
  m_currentPage = index;
  auto* page = static_cast<CSocietePage*>(m_tabs->widget(index));
  if (!page) return;
  if (page == m_identification) m_identificationShown = true;
  if (page == m_contact) m_contactShown = true;
  if (page == m_adresse) m_adresseShown = true;
  if (page == m_securite) m_securiteShown = true;
  page->OnSetActive();
}

bool CInfosSociete::WriteRecord() {
  CInfos infos;
  if (infos.IsError() != 0 || !infos.StartTransaction()) return false;
  long pos = infos.RePos(kInfosPosition);
  if (pos >= 0) {
    if (infos.Lock(pos, false) < 0) pos = -1;
    if (pos >= 0) {
      infos.ReceiveBuffer(m_infos.data());
      pos = infos.Update(pos);
    }
    infos.Unlock();
  } else {
    infos.ReceiveBuffer(m_infos.data());
    pos = infos.Insert();
  }
  if (pos < 0) {
    infos.AbortTransaction();
    return false;
  }
  return infos.CloseTransaction();
}

void CInfosSociete::accept() {
  // The dossier is this program's alone while its identity changes.
  CTralonApp* app = CTralonApp::GetApp();
  TralonLoader* loader = app ? app->GetDicoLoader() : nullptr;
  if (loader && !loader->SetExclusive(true)) return;
  const auto release = [loader] {
    if (loader) loader->SetExclusive(false);
  };
  char* r = reinterpret_cast<char*>(m_infos.data());
  if (m_adresseShown) m_adresse->GetCivilite().CopyToBuffer(r + infos::kCiviliteSociete, infos::kCiviliteSize);
  if (m_contactShown) m_contact->GetCivilite().CopyToBuffer(r + infos::kCiviliteContact, infos::kCiviliteSize);
  Chaine tva;
  if (m_identificationShown && m_identification->GetTvaIntra(tva))
    tva.CopyToBuffer(r + infos::kTvaIntra, infos::kTvaIntraSize);
  if (m_securiteShown && !m_securite->CheckPassword()) {
    release();
    m_tabs->setCurrentWidget(m_securite);
    return;
  }
  if (m_identificationShown)
    m_identification->GetStatut().CopyToBuffer(r + infos::kStatutLegal, infos::kStatutLegalSize);
  // A new password is one hash kept by the parameter file and by the
  // record, which is written with it in one transaction; when the record
  // cannot be written, the parameter file gets its former hash back.
  const bool passwordChanges = m_securiteShown && m_securite->ChangesTakeEffect();
  EFolder folder(m_dossier);
  const std::string previous = folder.GetPasswordHash();
  std::string hash;
  if (passwordChanges && (!m_securite->MakeHash(hash) || !folder.SetPasswordHash(hash))) {
    release();
    Say(this, kMotDePasseNonEnregistre);
    m_tabs->setCurrentWidget(m_securite);
    return;
  }
  std::vector<uint8_t> unchanged(m_infos);
  if (passwordChanges) CInfos::SetMotDePasse(m_infos.data(), hash);
  if (!WriteRecord()) {
    if (passwordChanges) {
      folder.SetPasswordHash(previous);
      std::copy(unchanged.begin(), unchanged.end(), m_infos.begin());
    }
    release();
    Say(this, kInfosNonEnregistrees);
    return;
  }
  if (passwordChanges) m_securite->OnSaved(hash);
  if (NomSociete(m_infos) != m_nomInitial && app && app->GetMainFrame()) app->GetMainFrame()->OnUpdateFrameTitle();
  release();
  // The dossier comes first among the recent ones.
  if (!m_dossier.IsEmpty()) ERegValue(ERegKey("Settings"), "LastDoc").Set(m_dossier);
  QDialog::accept();
}
