#include "reports/framework/CExportPropSheet.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "framework/qt/QtText.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionContact.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionReferenceRanges.h"

CExportPropSheet::CExportPropSheet(uint32_t dicoId, QWidget* parent) : QDialog(parent), m_dicoId(dicoId) {
  setObjectName(QStringLiteral("CExportPropSheet"));
  auto* layout = new QVBoxLayout(this);
  m_tabs = new QTabWidget(this);
  layout->addWidget(m_tabs, 1);
  switch (dicoId) {
    case kClients: m_client = new COptionClient(m_tabs); break;
    case kArticles: m_article = new COptionArticle(m_tabs); break;
    case kContacts: m_contact = new COptionContact(m_tabs); break;
    case kFamilles: m_famille = new COptionFamilleArticle(m_tabs); break;
    case kFournisseurs: m_fournisseur = new COptionFournisseur(m_tabs); break;
    case kArticlesGeneriques: m_articleMaster = new COptionArticleMaster(m_tabs); break;
    default: break;
  }
  if (CPrintDefaultPage* page = GetPage()) m_tabs->addTab(page, page->windowTitle());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CExportPropSheet::~CExportPropSheet() = default;

CPrintDefaultPage* CExportPropSheet::GetPage() const {
  if (m_client) return m_client;
  if (m_article) return m_article;
  if (m_contact) return m_contact;
  if (m_famille) return m_famille;
  if (m_fournisseur) return m_fournisseur;
  return m_articleMaster;
}

Chaine CExportPropSheet::Caption(uint32_t dicoId) {
  Chaine caption;
  switch (dicoId) {
    case kArticles: caption.LoadString(IDS_ARTICLES); break;
    case kClients: caption.LoadString(IDS_CLIENTS); break;
    case kFamilles: caption.LoadString(IDS_FAMILLES); break;
    case kFournisseurs: caption.LoadString(IDS_FOURNISSEURS); break;
    case kContacts: caption.LoadString(IDS_CONTACTS); break;
    case kArticlesGeneriques: {
      Chaine format;
      format.LoadString(IDS_ARTICLES_GENERIQUES);
      caption.Format(format.GetString(), FromQString(TableHeader(kArticlesGeneriques)).GetString());
      break;
    }
    default: break;
  }
  return caption;
}

void CExportPropSheet::OnInitDialog() {
  if (m_initialised) return;
  m_initialised = true;
  const Chaine caption = Caption(m_dicoId);
  if (!caption.IsEmpty()) setWindowTitle(ToQString(caption));
  // Shown as a report dialog shows its page: its choices are read back.
  if (CPrintDefaultPage* page = GetPage()) page->OnSetActive();
}

int CExportPropSheet::DoModal() {
  OnInitDialog();
  return exec();
}

void CExportPropSheet::OnOK() {
  if (CPrintDefaultPage* page = GetPage()) page->OnApplyPrintOptions();
  accept();
}
