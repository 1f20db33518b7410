#include "ui/browse/CSaisirCodeDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/CGrilleTarifs.h"
#include "business/catalogue/CPromo.h"
#include "business/catalogue/CRemise.h"
#include "business/company/CComptaTables.h"
#include "business/parties/CAbonnement.h"
#include "business/parties/CClient.h"
#include "business/parties/CCouponSupp.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CFourn.h"
#include "business/parties/CRepresentant.h"
#include "business/catalogue/CDepot.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "data/GTableClasses.h"
#include "data/TextHelpers.h"
#include "dict/Societe.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/wistral/EWistral.h"
#include "framework/qt/QtText.h"
#include "ui/browse/BrowseTables.h"
#include "ui/browse/BrowseText.h"

namespace {

using namespace browse_tables;

std::unique_ptr<GDataTable> TableSaisirCode(uint32_t table) {
  const GTableClasses::Maker make = GTableClasses::Find(table);
  return make ? make() : std::make_unique<GDataTable>(static_cast<int>(table));
}

// The wait cursor while the copy is written.
struct CurseurAttenteSaisirCode {
  CurseurAttenteSaisirCode() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CurseurAttenteSaisirCode() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

uint32_t CSaisirCodeDlg::CodeField(uint32_t tableId) {
  switch (tableId) {
    case kArticles: return dict::Article::CodeArt.id;
    case kClients: return dict::Client::Code.id;
    case kFamilles: return dict::Famille::Code.id;
    case kFourn: return dict::Fourn::Code.id;
    case kRemises: return dict::Remise::CodeRemise.id;
    case kRepresentants: return dict::Representant::Code.id;
    case kFamCli: return dict::FamCli::Code.id;
    case kPromos: return dict::Promo::CodePromo.id;
    case kGrilles: return dict::GrilleTarifs::CodeGrille.id;
    case kArtMaster: return dict::ArtMaster::CodeArtMaster.id;
    case kArbres: return dict::ArbreRepartition::Code.id;
    case kAbtDesc: return dict::AbtDesc::CodeAbtDesc.id;
    case kCoupons: return dict::CouponSupp::CodeCoupon.id;
    default: return 0;
  }
}

bool CSaisirCodeDlg::IsCopiable(uint32_t tableId) {
  if (!CodeField(tableId)) return false;
  if (!EAppServices::Get() || !EAppServices::Get()->IsFrontOffice()) return true;
  return tableId == kClients || tableId == kRemises || tableId == kRepresentants || tableId == kAbtDesc ||
         tableId == kCoupons;
}

int CSaisirCodeDlg::DroitCopie(uint32_t tableId) {
  // The rights the record views of the kinds ask before a change.
  switch (tableId) {
    case kArticles: return 50;
    case kClients: return 34;
    case kFamilles: return 68;
    case kFourn: return 42;
    case kRemises: return 80;
    case kRepresentants: return 55;
    case kFamCli: return 72;
    case kPromos: return 176;
    case kAbtDesc: return 297;
    case kCoupons: return 312;
    default: return 0;
  }
}

bool CSaisirCodeDlg::IsCodeAutomatique(uint32_t tableId) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return false;
  switch (tableId) {
    case kArticles: return societe[dict::Societe::ArticlesCodeAuto.offset] != 0;
    case kClients: return societe[dict::Societe::CodesClientAuto.offset] != 0;
    case kFourn: return societe[dict::Societe::FournsCodeAuto.offset] != 0;
    case kArtMaster: return societe[dict::Societe::GeneriquesCodeAuto.offset] != 0;
    default: return false;
  }
}

namespace {

// The field typed where the dossier makes the kind's codes.
EFieldDesc ChampNom(uint32_t tableId) {
  switch (tableId) {
    case kArticles: return FieldDesc(dict::Article::Designation);
    case kClients: return FieldDesc(dict::Client::Nom);
    case kFourn: return FieldDesc(dict::Fourn::Nom);
    case kArtMaster: return FieldDesc(dict::ArtMaster::Designation);
    default: return EFieldDesc{};
  }
}

}  // namespace

CSaisirCodeDlg::CSaisirCodeDlg(unsigned templateId, uint32_t tableId, const uint8_t* source, QWidget* parent)
    : GDialog(templateId, parent), m_tableId(tableId) {
  std::unique_ptr<GDataTable> table = TableSaisirCode(tableId);
  const int taille = std::max(table->GetSizeBuffer(), 0);
  if (source) m_source.assign(source, source + taille);
  const DVariable* code =
      table->GetRubric() ? table->GetRubric()->FindVariable(CodeField(tableId)) : nullptr;
  if (code) m_champ = FieldDesc(*code);
  if (table->GetRubric()) m_libelleType = table->GetRubric()->GetHeader();
  if (!m_source.empty() && m_champ.width > 0) m_codeSource = ReadFieldText(m_champ, m_source.data());
  m_automatique = IsCodeAutomatique(tableId) && ChampNom(tableId).width > 0;
  m_champSaisi = m_champ;
  if (m_automatique) m_champSaisi = ChampNom(tableId);

  m_layout = new QVBoxLayout(this);
  const unsigned groupe = !m_automatique ? IDS_GROUPE : tableId == kClients || tableId == kFourn ? IDS_SAISIR_NOM
                                                                                                  : IDS_SAISIR_DESIGNATION;
  m_groupe = new QGroupBox(ToQString(Text(groupe)), this);
  m_groupe->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_GROUPE)));
  auto* dansGroupe = new QVBoxLayout(m_groupe);
  m_edit = new QLineEdit(m_groupe);
  m_edit->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_CODE)));
  // The field's width, its terminating zero aside.
  if (m_champSaisi.width > 1) m_edit->setMaxLength(m_champSaisi.width - 1);
  dansGroupe->addWidget(m_edit);
  m_layout->addWidget(m_groupe);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  m_ok->setText(QStringLiteral("OK"));
  m_ok->setObjectName(QStringLiteral("ctl1"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ctl2"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  m_layout->addWidget(buttons);
  // Codes are typed in capitals, names as they come; OK while the edit
  // holds something.
  if (!m_automatique)
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
      if (text == text.toUpper()) return;
      const int curseur = m_edit->cursorPosition();
      m_edit->setText(text.toUpper());
      m_edit->setCursorPosition(curseur);
    });
  connect(m_edit, &QLineEdit::textChanged, this,
          [this](const QString& text) { m_ok->setEnabled(!text.trimmed().isEmpty()); });
  m_ok->setEnabled(false);
  // "%s %s": the caption, a blank, the source's code.
  setWindowTitle(ToQString(Text(IDS_TITRE)).trimmed() + u' ' + ToQString(m_codeSource));
}

CSaisirCodeDlg::~CSaisirCodeDlg() = default;

bool CSaisirCodeDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  m_edit->setFocus();
  return true;
}

void CSaisirCodeDlg::Refuser(unsigned id, const Chaine& detail, const Chaine& detail2) {
  Chaine texte = Text(id);
  if (!detail.IsEmpty() || !detail2.IsEmpty()) {
    Chaine format = texte;
    texte.Format(format.GetString(), detail.GetString(), detail2.GetString());
  }
  EAppServices::ShowTaskMessage(this, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  m_edit->setFocus();
}

void CSaisirCodeDlg::OnOK() {
  if (!IsCopiable(m_tableId) || m_champ.width <= 0 || m_source.empty()) return;
  if (const int droit = DroitCopie(m_tableId); droit && !EWistral::HasRight(droit)) {
    Refuser(IDS_PAS_LE_DROIT);
    return;
  }
  if (!AvantEcriture() || !UpdateData(true)) return;
  Chaine saisi = FromQString(m_automatique ? m_edit->text() : m_edit->text().toUpper());
  NormalizeBlanks(saisi);
  if (saisi.IsEmpty()) return;
  // What is typed as its field keeps it.
  std::vector<uint8_t> record(m_source.size(), 0);
  WriteFieldText(m_champSaisi, record.data(), saisi);
  saisi = ReadFieldText(m_champSaisi, record.data());
  Chaine code, nom;
  if (m_automatique) {
    nom = saisi;
  } else {
    code = saisi;
    std::unique_ptr<GDataTable> table = TableSaisirCode(m_tableId);
    if (table->GetEqual(0, record.data() + m_champ.offset, m_champ.width) >= 0) {
      Refuser(IDS_CODE_EXISTE);
      return;
    }
  }
  Chaine nouveau;
  const long position = Ecrire(code, nom, nouveau);
  if (position < 0) return;
  m_position = position;
  m_code = nouveau;
  QDialog::accept();
}

long CSaisirCodeDlg::Ecrire(const Chaine& code, const Chaine& nom, Chaine& nouveau) {
  if (m_tableId == kArticles) return EcrireArticle(code, nom, nouveau);
  CurseurAttenteSaisirCode attente;
  long position = -1;
  nouveau = code;
  switch (m_tableId) {
    case kClients: {
      CClient clients;
      position = clients.Dupliquer(m_codeSource, code, nom, this);
      if (position >= 0) nouveau = ReadFieldText(m_champ, static_cast<const uint8_t*>(clients.GetBuffer()));
      break;
    }
    case kFourn: {
      CFourn fournisseurs;
      position = fournisseurs.Dupliquer(m_codeSource, code, nom, this);
      if (position >= 0) nouveau = ReadFieldText(m_champ, static_cast<const uint8_t*>(fournisseurs.GetBuffer()));
      break;
    }
    case kArtMaster: {
      CArtMaster generiques;
      if (!nom.IsEmpty()) {
        // The code the dossier makes from the designation.
        generiques.InitBuffer();
        auto* r = static_cast<uint8_t*>(generiques.GetBuffer());
        WriteFieldText(m_champSaisi, r, nom);
        generiques.GenererCodeAuto();
        nouveau = ReadFieldText(m_champ, static_cast<const uint8_t*>(generiques.GetBuffer()));
      }
      position = nouveau.IsEmpty() ? -1 : generiques.Dupliquer(this, m_codeSource, nouveau, m_source.data());
      break;
    }
    case kFamilles: position = CFamille().Dupliquer(m_codeSource, code); break;
    case kRemises: position = CRemise().Dupliquer(m_codeSource, code); break;
    case kRepresentants: position = CRepresentant().Dupliquer(m_codeSource, code); break;
    case kFamCli: position = CFamCli().Dupliquer(m_codeSource, code); break;
    case kPromos: position = CPromo().Dupliquer(m_codeSource, code); break;
    case kGrilles: position = CGrilleTarifs().Dupliquer(m_codeSource, code); break;
    case kArbres: position = CArbreRepartition().Dupliquer(m_codeSource, code); break;
    case kAbtDesc: position = CAbtDesc().Dupliquer(m_codeSource, code); break;
    case kCoupons: position = CCouponSupp().Dupliquer(m_codeSource, code); break;
    default: break;
  }
  if (position < 0) Refuser(IDS_COPIE_REFUSEE, m_libelleType, nouveau.IsEmpty() ? nom : nouveau);
  return position;
}

long CSaisirCodeDlg::EcrireArticle(const Chaine& code, const Chaine& designation, Chaine& nouveau) {
  CurseurAttenteSaisirCode attente;
  CArticle articles;
  nouveau = code;
  if (!designation.IsEmpty()) {
    // The code the dossier makes from the designation.
    articles.InitBuffer();
    WriteFieldText(m_champSaisi, static_cast<uint8_t*>(articles.GetBuffer()), designation);
    articles.GenererCodeAuto();
    nouveau = ReadFieldText(m_champ, static_cast<const uint8_t*>(articles.GetBuffer()));
  }
  // The article, what hangs on it and its initial stock in each depot go
  // in together.
  if (nouveau.IsEmpty() || !articles.StartTransaction()) {
    Refuser(IDS_COPIE_REFUSEE, m_libelleType, nouveau.IsEmpty() ? designation : nouveau);
    return -1;
  }
  const long position = articles.Dupliquer(this, m_codeSource, nouveau, designation, 0, EDate(), true);
  bool ok = position >= 0;
  int depotEnEchec = 0;
  // A single initial stock goes to the one depot.
  std::vector<CLigne::QteInitialeDepot> unique;
  std::vector<CLigne::QteInitialeDepot>* lignes = m_qtesDepots;
  if (!lignes && m_qteInitiale != 0) {
    unique.push_back({static_cast<float>(m_qteInitiale), m_dateInitiale});
    lignes = &unique;
  }
  if (ok && lignes) {
    const auto* nouvel = static_cast<const uint8_t*>(articles.GetBuffer());
    const std::vector<uint8_t> fiche(nouvel, nouvel + articles.GetSizeBuffer());
    CLigne stock;
    ok = stock.CreerEntreesStockInitialDepots(fiche.data(), *lignes, nullptr, &depotEnEchec);
  }
  if (ok) ok = articles.CloseTransaction();
  if (!ok) {
    articles.AbortTransaction();
    if (depotEnEchec > 0)
      Refuser(IDS_STOCK_DEPOT, CDepot::GetCacheNom(depotEnEchec));
    else
      Refuser(IDS_COPIE_REFUSEE, m_libelleType, nouveau);
    return -1;
  }
  return position;
}
