#include "management/app/preferences/CNewPreferences.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>

#include "base/StringText.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/SystemHelpers.h"
#include "dict/Societe.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/EIniFile.h"
#include "framework/talquin/EPageConfigSMS.h"
#include "framework/qt/QtText.h"
#include "management/app/CTralonApp.h"
#include "business/catalogue/CGamme.h"
#include "business/catalogue/RecordBytes.h"
#include "management/app/preferences/CFuturNoPieceDlg.h"
#include "management/app/preferences/CNewPrefComptes.h"
#include "management/app/preferences/CNewPrefGammesGal.h"
#include "management/app/preferences/CNewPrefJournaux.h"
#include "management/app/preferences/CNewPrefDEB.h"
#include "management/app/preferences/CNewPrefDivers.h"
#include "management/app/preferences/CNewPrefDecimaux.h"
#include "management/app/preferences/CNewPrefFormats.h"
#include "management/app/preferences/CNewPrefGeneral.h"
#include "management/app/preferences/CNewPrefInternet.h"
#include "management/app/preferences/CNewPrefNumeros.h"
#include "management/app/preferences/CNewPrefPieces.h"
#include "management/app/preferences/CNewPrefTiers.h"
#include "management/app/preferences/CPrefFidelite.h"

namespace {

enum : unsigned { kRemiseEnRetardNewPreferences = 6136, kDecaissementEnRetard = 6141, kHT = 4911, kTTC = 4912, kCoefficientNewPreferences = 4674,
                  kLibellesImpossibles = 65368 };
// The journal codes and account numbers of the company record, in the
// order they are checked.
constexpr int kJournauxNewPreferences[] = {dict::Societe::CodeJournal.offset,  dict::Societe::CodeJournal3.offset,
                             dict::Societe::CodeJournal7.offset, dict::Societe::CodeJournal4.offset,
                             dict::Societe::CodeJournal6.offset, dict::Societe::CodeJournal2.offset,
                             dict::Societe::CodeJournal5.offset};
constexpr int kComptes[] = {
    dict::Societe::CodeImport.offset,     dict::Societe::RacineCompte20.offset, dict::Societe::Compte.offset,
    dict::Societe::RacineCompte6.offset,  dict::Societe::RacineCompte2.offset,  dict::Societe::RacineCompte19.offset,
    dict::Societe::RacineCompte8.offset,  dict::Societe::RacineCompte4.offset,  dict::Societe::RacineCompte13.offset,
    dict::Societe::RacineCompte12.offset, dict::Societe::RacineCompte3.offset,  dict::Societe::RacineCompte7.offset,
    dict::Societe::RacineCompte18.offset, dict::Societe::RacineCompte.offset,   dict::Societe::RacineCompte5.offset,
    dict::Societe::RacineCompte9.offset,  dict::Societe::RacineCompte10.offset, dict::Societe::RacineCompte11.offset,
    dict::Societe::RacineCompte15.offset, dict::Societe::RacineCompte14.offset, dict::Societe::RacineCompte16.offset,
    dict::Societe::RacineCompte17.offset, dict::Societe::RacineCompte21.offset, dict::Societe::RacineCompte23.offset,
    dict::Societe::RacineCompte24.offset, dict::Societe::RacineCompte25.offset, dict::Societe::RacineCompte22.offset};
// The dictionary items named after the tariffs, and after the labels of
// the formula variables.
constexpr uint32_t kItemsHT = 2335, kItemsTTC = 6199, kItemsCoefficient = 2341;
constexpr uint32_t kItemsVariables[3][2] = {{13758, 19736}, {13757, 19739}, {13759, 19742}};
// The item whose header lists the variant axes.
constexpr uint32_t kItemGammes = 21606;
// The sum of the lengths of the variant axes.
constexpr int kSommeGammes = 9;
constexpr int kMaxGammes = 3;

ModelChoiceResolver g_resolver = nullptr;

template <typename T>
T Lire(const uint8_t* record, int offset) {
  T value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

void MessageNewPreferences(QWidget* parent, const Chaine& text, int icon) {
  EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(), icon, 0);
}

// The counters of the numbering change log, in its order.
struct SLigneLog {
  const char* libelle;
  int offset;
};
const SLigneLog* LignesLog(size_t& count) {
  namespace s = dict::Societe;
  static const SLigneLog kLignes[] = {
      {"Devis", s::NumPiece.offset},
      {"BL/BR", s::BRBLCompteur.offset},
      {"Factures/Avoirs Client", s::ClientAvoirsFacturesCompteur.offset},
      {"Achats Fournisseurs", s::FacturesFournCompteurPiece.offset},
      {"Commandes Client", s::CdesClientCompteurPiece.offset},
      {"Commandes Fournisseurs", s::CdesFournCompteurPiece.offset},
      {"Entrées", s::CompteurEntreesStock.offset},
      {"Sorties", s::CompteurSortiesStock.offset},
      {"Bons de réception", s::NotesReceptionCompteurPiece.offset},
      {"Ordres de Fabrication", s::CompteurCdesManufacturing.offset},
      {"Transferts", s::CompteurTransfers.offset},
      {"Remise en Banque", s::PrefixeRemiseSuivant.offset},
      {"Inventaires", s::PrefixeNumeroInventaireSuivant.offset},
      {"Factures d'acompte", s::FacturesReglBasCompteur.offset},
      {"Décaissements", s::PrefixeDecaissement.offset},
  };
  count = std::size(kLignes);
  return kLignes;
}

// The precisions of the dictionary's categories, to put back.
std::vector<std::pair<Chaine, int>> LirePrecisions(DDicoHandler* dico) {
  std::vector<std::pair<Chaine, int>> out;
  for (int i = 0; dico; ++i) {
    const Chaine id = dico->GetCategoryID(i);
    if (id.IsEmpty()) break;
    out.emplace_back(id, dico->GetPrecision(id, 0));
  }
  return out;
}

}  // namespace

void SetModelChoiceResolver(ModelChoiceResolver resolver) { g_resolver = resolver; }
ModelChoiceResolver GetModelChoiceResolver() { return g_resolver; }

CNewPreferences::CNewPreferences(const QString& title, QWidget* parent, CSociete& societe, DDicoHandler* dico)
    : CTreePropSheetEx(parent), m_societe(societe), m_dico(dico) {
  setObjectName(QStringLiteral("CNewPreferences"));
  setWindowTitle(title);
  // The whole record, to put back on Cancel.
  const auto* record = static_cast<const uint8_t*>(societe.GetBuffer());
  if (record) m_saved.assign(record, record + std::max(societe.GetSizeBuffer(), 0));

  SetTreeWidth(kLargeurArbre);
  m_articles = new CNewPrefArticles(static_cast<uint8_t*>(societe.GetBuffer()), &m_libelles);
  m_formats = new CNewPrefFormats;
  m_decimaux = new CNewPrefDecimaux;
  auto* buffer = static_cast<uint8_t*>(societe.GetBuffer());
  m_general = new CNewPrefGeneral(buffer);
  m_pieces = new CNewPrefPieces(buffer);
  m_devis = new CNewPrefDevis(buffer);
  m_tiers = new CNewPrefTiers(buffer);
  m_divers = new CNewPrefDivers(buffer);
  m_deb = new CNewPrefDEB(buffer);
  m_journaux = new CNewPrefJournaux(buffer);
  m_comptes = new CNewPrefComptes(buffer);
  m_numeros = new CNewPrefNumeros;
  m_fidelite = new CPrefFidelite(buffer);
  m_gammesGal = new CNewPrefGammesGal(buffer);
  if (buffer) m_lienCompta = RecordGet<uint64_t>(buffer, dict::Societe::CleBitDossierCompta.offset);
  m_internet = new CNewPrefInternet;
  m_proxyHttp = new CNewPrefConfigProxyHTTP;
  m_proxyFtp = new CNewPrefConfigProxyFTP;
  for (CNewPrefPage* page : std::initializer_list<CNewPrefPage*>{m_articles, m_formats, m_general, m_decimaux, m_pieces, m_devis, m_tiers, m_divers, m_deb, m_journaux, m_comptes,
                                                             m_numeros, m_fidelite, m_gammesGal, m_internet})
    AddPage(page);
  if (EPageConfigSMS::HasProviders()) {
    m_sms = new CNewPrefConfigSMS;
    AddPage(m_sms);
  }
  AddPage(m_proxyHttp);
  AddPage(m_proxyFtp);
  AdjustGammePages();
  m_decimaux->Init(dico);
  SetActivePage(m_pages.front());
}

CNewPreferences::~CNewPreferences() = default;

void CNewPreferences::AddPage(CNewPrefPage* page) {
  m_pages.push_back(page);
  CTreePropSheetEx::AddPage(page, page->GetCaption());
}

void CNewPreferences::RenamePage(CNewPrefPage* page, const QString& caption) {
  page->SetCaption(caption);
  SetPageCaption(page, caption);
}

void CNewPreferences::RemovePage(CNewPrefPage* page) {
  if (GetActivePage() == page) SetActivePage(m_gammesGal);
  m_pages.erase(std::remove(m_pages.begin(), m_pages.end(), page), m_pages.end());
  CTreePropSheetEx::RemovePage(page);
}

void CNewPreferences::AdjustGammePages() {
  const auto* record = static_cast<const uint8_t*>(m_societe.GetBuffer());
  const size_t n = record ? std::min<size_t>(Lire<uint16_t>(record, CSociete::kNbGammes), kMaxGammes) : 0;
  auto* buffer = static_cast<uint8_t*>(m_societe.GetBuffer());
  while (m_gammes.size() < n) {
    auto* page = new CNewPrefGamme(static_cast<int>(m_gammes.size()) + 1, buffer);
    // After the variants page and the axes before it.
    const auto place = std::find(m_pages.begin(), m_pages.end(), m_gammesGal) + 1 +
                       static_cast<std::ptrdiff_t>(m_gammes.size());
    m_gammes.push_back(page);
    const size_t index = static_cast<size_t>(place - m_pages.begin());
    AddPage(page);
    std::rotate(m_pages.begin() + static_cast<std::ptrdiff_t>(index), m_pages.end() - 1, m_pages.end());
  }
  while (m_gammes.size() > n) {
    CNewPrefGamme* page = m_gammes.back();
    m_gammes.pop_back();
    RemovePage(page);
    delete page;
  }
  for (CNewPrefGamme* page : m_gammes) page->AdjustRange();
}

void CNewPreferences::SetActivePage(CNewPrefPage* page) { CTreePropSheetEx::SetActivePage(page); }

CNewPrefPage* CNewPreferences::GetActivePage() const {
  return dynamic_cast<CNewPrefPage*>(CTreePropSheetEx::GetActivePage());
}

void CNewPreferences::OnPageActivating(QWidget* page) {
  if (auto* pref = dynamic_cast<CNewPrefPage*>(page)) pref->EnsureInitialised();
}

Chaine CNewPreferences::FormatNumberChange(const Chaine& label, const void* oldEntry, const void* newEntry) {
  auto text = [](const void* entry) {
    const auto* e = static_cast<const uint8_t*>(entry);
    char prefix[CSociete::kTaillePrefixe] = {};
    std::memcpy(prefix, e, CSociete::kTaillePrefixe - 1);
    Chaine out;
    out.Format("%-3s%ld", prefix, static_cast<long>(Lire<int32_t>(e, CSociete::kTaillePrefixe)));
    return out;
  };
  Chaine line;
  line.FormatId(IDS_LIGNE_NUMEROTATION, label.GetString(), text(oldEntry).GetString(), text(newEntry).GetString());
  return line;
}

bool CNewPreferences::CheckGammes() {
  const auto* record = static_cast<const uint8_t*>(m_societe.GetBuffer());
  if (!record || Lire<uint16_t>(record, CSociete::kNbGammes) == 0) return true;
  for (CNewPrefGamme* page : m_gammes) {
    if (!page->IsInitialise() || page->IsLongueurValide()) continue;
    Chaine message;
    message.FormatId(IDS_LONGUEUR_GAMME, page->GetMin(), page->GetMax());
    SetActivePage(page);
    MessageNewPreferences(this, message, EAppServices::kTaskIconError);
    page->GetEditLongueur()->setFocus();
    return false;
  }
  int somme = 0;
  for (size_t i = 0; i < m_gammes.size(); ++i) {
    CNewPrefGamme* page = m_gammes[i];
    if (page->IsInitialise()) {
      page->ReadLongueur();
      somme += page->GetLongueur();
    } else {
      somme += Lire<uint16_t>(record, CSociete::kLgGamme + 2 * static_cast<int>(i));
    }
  }
  if (somme == kSommeGammes) return true;
  Chaine message;
  message.FormatId(IDS_SOMME_GAMMES, kSommeGammes);
  MessageNewPreferences(this, message, EAppServices::kTaskIconInformation);
  return false;
}

bool CNewPreferences::CheckComptabilite() {
  auto* app = dynamic_cast<CTralonApp*>(EAppServices::Get());
  const auto* record = static_cast<const uint8_t*>(m_societe.GetBuffer());
  if (!app || !record) return true;
  auto text = [record](int offset, int size) {
    return Chaine(reinterpret_cast<const char*>(record) + offset, size - 1, true);
  };
  for (int offset : kJournauxNewPreferences)
    if (!app->CheckCodeJournal(text(offset, dict::Societe::CodeJournal.width), false)) {
      SetActivePage(m_journaux);
      return false;
    }
  for (int offset : kComptes)
    if (!app->CheckNumeroCompte(text(offset, dict::Societe::RacineCompte.width), true, false, true, Chaine())) {
      SetActivePage(m_comptes);
      return false;
    }
  return true;
}

bool CNewPreferences::CheckDEB() {
  const auto* record = static_cast<const uint8_t*>(m_societe.GetBuffer());
  if (!record || !m_deb || !m_deb->IsModifie()) return true;
  namespace s = dict::Societe;
  // Dispatches before arrivals, the regimes before the conditions.
  struct SControle {
    bool expedition;
    int offset;
    int edit;
    bool condition;
  };
  for (const SControle& c : {SControle{true, s::RegimeExpedition.offset, CNewPrefDEB::IDC_REGIME, false},
                             SControle{true, s::RegimeExpedition2.offset, CNewPrefDEB::IDC_AVOIRS, false},
                             SControle{false, s::DefautFamillesFournNouveau.offset, CNewPrefDEB::IDC_REGIME, false},
                             SControle{false, s::DefautFamillesFournNouveau5.offset, CNewPrefDEB::IDC_AVOIRS, false},
                             SControle{true, s::NumeroConditionLivraison2.offset, CNewPrefDEB::IDC_CONDITION, true},
                             SControle{false, s::NumeroConditionLivraison.offset, CNewPrefDEB::IDC_CONDITION, true}}) {
    const bool ok = c.condition ? CSociete::CheckConditionLivraisonDEB(this, Lire<int32_t>(record, c.offset))
                                : CSociete::CheckRegimeDEB(this, c.expedition, Lire<uint16_t>(record, c.offset));
    if (ok) continue;
    SetActivePage(m_deb);
    (c.expedition ? m_deb->GetExpedition() : m_deb->GetIntroduction())->setChecked(true);
    m_deb->ShowFlow(c.expedition);
    QLineEdit* edit = c.edit == CNewPrefDEB::IDC_REGIME   ? m_deb->GetRegime()
                      : c.edit == CNewPrefDEB::IDC_AVOIRS ? m_deb->GetAvoirs()
                                                          : m_deb->GetCondition();
    edit->setFocus();
    return false;
  }
  return true;
}

Chaine CNewPreferences::BuildNumberLog() const {
  Chaine log;
  if (!m_numeros || !m_numeros->IsInitialise()) return log;
  const auto* record = static_cast<const uint8_t*>(m_societe.GetBuffer());
  const std::vector<uint8_t>& initial = m_numeros->GetCompteursInitiaux();
  const auto& compteurs = CNewPrefNumeros::Compteurs();
  size_t count = 0;
  const SLigneLog* lignes = LignesLog(count);
  for (size_t i = 0; i < count; ++i) {
    for (size_t j = 0; j < compteurs.size(); ++j) {
      if (compteurs[j].offset != lignes[i].offset || initial.size() < 8 * (j + 1)) continue;
      const uint8_t* before = initial.data() + 8 * j;
      if (std::memcmp(before, record + lignes[i].offset, 8) != 0)
        log += FormatNumberChange(lignes[i].libelle, before, record + lignes[i].offset);
    }
  }
  return log;
}

bool CNewPreferences::WriteSociete(const Chaine& log, const std::vector<CNewPrefGamme*>& axes) {
  if (!m_societe.StartTransaction()) return false;
  bool ok = log.IsEmpty() || AddEventToLog("NUP", log, Chaine(), true);
  for (CNewPrefGamme* page : axes) ok = ok && page->SaveImage();
  ok = ok && m_societe.Update() >= 0;
  if (ok) return m_societe.CloseTransaction();
  m_societe.AbortTransaction();
  return false;
}

std::vector<CNewPrefGamme*> CNewPreferences::StoreGammes() {
  auto* record = static_cast<uint8_t*>(m_societe.GetBuffer());
  std::vector<CNewPrefGamme*> axes;
  m_garderGammes = m_gammesGal->IsInitialise() ? m_gammesGal->IsGerer()
                                               : Lire<uint16_t>(record, CSociete::kNbGammes) >= 1;
  if (!m_garderGammes) {
    RecordPut<uint16_t>(record, CSociete::kNbGammes, 0);
    return axes;
  }
  for (size_t i = 0; i < m_gammes.size(); ++i) {
    CNewPrefGamme* page = m_gammes[i];
    if (!page->IsModifie() || page->GetSingulier().IsEmpty() || page->GetPluriel().IsEmpty()) continue;
    page->ReadLongueur();
    RecordPut<uint16_t>(record, CSociete::kLgGamme + 2 * static_cast<int>(i), static_cast<uint16_t>(page->GetLongueur()));
    axes.push_back(page);
  }
  return axes;
}

namespace {

// A new header for dictionary item `id`; its description stays.
void SetEntete(DDicoHandler& dico, uint32_t id, const Chaine& header) {
  DDicoBase* item = dico.GetItem(id);
  if (!item) return;
  item->SetNativeHeader(header);
  item->SetInternalFlag(DDicoBase::internalModified, true);
}

}  // namespace

bool CNewPreferences::SetTextesArticles() {
  const auto* record = static_cast<const uint8_t*>(m_societe.GetBuffer());
  if (!m_dico || !record) return false;
  constexpr int kTaille = dict::Societe::NomTarif1.width;
  for (uint32_t i = 0; i < 5; ++i) {
    const Chaine nom(reinterpret_cast<const char*>(record) + dict::Societe::NomTarif1.offset + kTaille * i, kTaille - 1,
                     true);
    SetEntete(*m_dico, kItemsHT + i, nom + " " + Texte(kHT));
    SetEntete(*m_dico, kItemsTTC + i, nom + " " + Texte(kTTC));
    if (!nom.IsEmpty()) SetEntete(*m_dico, kItemsCoefficient + i, Texte(kCoefficientNewPreferences) + nom);
  }
  for (int i = 0; i < 3; ++i) {
    const Chaine libelle(m_libelles.variables[i], SLibellesArticles::kTailleVariable - 1, true);
    for (uint32_t id : kItemsVariables[i]) SetEntete(*m_dico, id, libelle);
  }
  CCollection::Renommer(Chaine(m_libelles.pluriel, SLibellesArticles::kTailleSousFamille - 1, true),
                         Chaine(m_libelles.singulier, SLibellesArticles::kTailleSousFamille - 1, true));
  if (m_dico->GetDico()) m_dico->GetDico()->SetInternalFlag(DDicoBase::internalModified, true);
  return true;
}

bool CNewPreferences::SetTextesGammes(const std::vector<CNewPrefGamme*>& axes) {
  auto* app = dynamic_cast<CTralonApp*>(EAppServices::Get());
  if (axes.empty() || !m_dico || !app) return false;
  for (CNewPrefGamme* page : axes)
    app->RenameVariantAxis(page->GetAxe() - 1, page->GetSingulier(), page->GetPluriel(), m_dico);
  SetEntete(*m_dico, kItemGammes, CGamme1::GetLibellesGammes());
  if (m_dico->GetDico()) m_dico->GetDico()->SetInternalFlag(DDicoBase::internalModified, true);
  return true;
}

bool CNewPreferences::SaveModelChoice(int type, int variant, const QComboBox* combo) {
  ESchema* schema = ESchema::GetCurrent();
  SModelChoice choice;
  if (!combo || !schema || !g_resolver || !g_resolver(type, variant == 1, choice) || choice.family.IsEmpty())
    return false;
  EIniFile ini(schema->GetPathFile() + "/Modeles.ini");
  return ini.WritePrivateProfileStringA(choice.family.GetString(), "Modele",
                                        FromQString(combo->currentText()).GetString());
}

bool CNewPreferences::SavePreferences() {
  auto* record = static_cast<uint8_t*>(m_societe.GetBuffer());
  ESchema* schema = ESchema::GetCurrent();
  if (!record || !schema) return false;

  // Intra-EU declaration, then the variant axes.
  if (!CheckDEB() || !CheckGammes()) return false;

  // The dictionary, then the exclusive use of the dossier.
  if (m_dico) m_dico->Lock(1);
  const bool wasExclusive = schema->IsExclusive();
  if (!wasExclusive && !schema->SetExclusive(true)) {
    if (m_dico) m_dico->UnLock(1);
    Chaine message;
    message.LoadString(IDS_EXCLUSIF);
    MessageNewPreferences(this, message, EAppServices::kTaskIconError);
    return false;
  }
  auto release = [&] {
    if (!wasExclusive) schema->SetExclusive(false);
    if (m_dico) m_dico->UnLock(1);
  };
  auto refuse = [&](CEditCompteur* edit) {
    if (edit) {
      SetActivePage(m_numeros);
      edit->setFocus();
      edit->selectAll();
    }
    release();
    return false;
  };

  // Every check first: a refusal writes nothing.
  if (m_numeros && m_numeros->IsInitialise()) {
    for (int type : {19, 20, 21, 22, 23, 24, 25, 26, 27, 9, 10, 11, 12, 13})
      if (!m_numeros->CheckNumero(type)) return refuse(m_numeros->GetDernierControle());
  }
  const Chaine log = BuildNumberLog();

  // Journal codes, then account numbers.
  if (!CheckComptabilite()) {
    release();
    return false;
  }

  // Register vouchers, then gift cheques.
  for (int kind : {1, 2})
    if (!m_fidelite->CheckNumero(this, kind)) {
      if (QLineEdit* edit = m_fidelite->GetEdit(kind)) {
        SetActivePage(m_fidelite);
        edit->setFocus();
        edit->selectAll();
      }
      release();
      return false;
    }

  // Bank remittances and disbursements against the payments.
  struct SRemise {
    uint8_t origine;
    int offset;
    unsigned message;
    int edit;
  };
  for (const SRemise& r : {SRemise{0, dict::Societe::PrefixeRemiseSuivant.offset, kRemiseEnRetardNewPreferences,
                                   CNewPrefNumeros::IDC_REMISE},
                           SRemise{2, dict::Societe::PrefixeDecaissement.offset, kDecaissementEnRetard,
                                   CNewPrefNumeros::IDC_DECAISSEMENT}}) {
    char prefix[CSociete::kTaillePrefixe] = {};
    uint32_t number = 0;
    if (!m_societe.GetDerniereRemise(r.origine, prefix, number)) continue;
    char ours[CSociete::kTaillePrefixe] = {};
    std::memcpy(ours, record + r.offset, CSociete::kTaillePrefixe - 1);
    if (std::strcmp(prefix, ours) != 0 || Lire<uint32_t>(record, r.offset + CSociete::kTaillePrefixe) >= number)
      continue;
    Chaine message;
    message.FormatId(r.message, prefix, static_cast<long>(number));
    MessageNewPreferences(this, message, EAppServices::kTaskIconError);
    return refuse(m_numeros && m_numeros->IsInitialise() ? m_numeros->GetEdit(r.edit) : nullptr);
  }

  // The writes. The decimals go to the dictionary first: put back when the
  // company record cannot be written.
  const auto precisions = LirePrecisions(m_dico);
  const bool decimales = m_decimaux && m_decimaux->IsModified();
  if (decimales && !m_decimaux->Appliquer()) {
    Chaine message;
    message.LoadString(IDS_DECIMALES_IMPOSSIBLES);
    MessageNewPreferences(this, message, EAppServices::kTaskIconError);
    return refuse(nullptr);
  }
  // The pages that were shown put their options into the record.
  if (m_general->IsInitialise()) m_general->Store();
  if (m_pieces->IsInitialise()) m_pieces->Store();
  const std::vector<CNewPrefGamme*> axes = StoreGammes();
  if (!WriteSociete(log, axes)) {
    if (decimales) {
      for (const auto& [id, precision] : precisions) m_dico->SetPrecision(id, precision == 255 ? -1 : precision);
      m_dico->Save(0, nullptr, 11);
    }
    Chaine message;
    message.LoadString(IDS_ECRITURE_IMPOSSIBLE);
    MessageNewPreferences(this, message, EAppServices::kTaskIconError);
    return refuse(nullptr);
  }
  auto* app = dynamic_cast<CTralonApp*>(EAppServices::Get());
  if (app) app->ReloadPrecisions();
  // The accounting dossier, linked again only when it changed.
  if (app && RecordGet<uint64_t>(record, dict::Societe::CleBitDossierCompta.offset) != m_lienCompta) {
    m_lienCompta = RecordGet<uint64_t>(record, dict::Societe::CleBitDossierCompta.offset);
    app->LinkAccountingDossier();
  }

  // The texts of the dictionary named after the tariffs, labels and axes.
  bool dicoModifie = m_articles->IsModifie() && SetTextesArticles();
  dicoModifie = SetTextesGammes(axes) || dicoModifie;
  if (m_garderGammes && m_gammesGal->IsInitialise())
    ERegKey(Chaine("Settings"))[CNewPrefGammesGal::kRemplissage].Set(static_cast<uint32_t>(m_gammesGal->GetRemplissage()));
  if (dicoModifie && m_dico && !m_dico->Save(16, nullptr, 11)) {
    Chaine message;
    message.LoadString(kLibellesImpossibles);
    MessageNewPreferences(this, message, EAppServices::kTaskIconError);
  }

  // Formats: a failure is told and the rest goes on.
  if (m_formats && m_formats->IsFormatsModifies() && !m_formats->Sauvegarder()) {
    Chaine message;
    message.LoadString(IDS_SAUVEGARDE_FORMATS);
    MessageNewPreferences(this, message, EAppServices::kTaskIconInformation);
  }

  // Print models, once the numbering page was shown.
  if (app && app->GetObjLib() && m_numeros && m_numeros->IsInitialise())
    for (const SModelePref& m : {SModelePref{20, 0, 25572}, SModelePref{20, 1, 25586}, SModelePref{23, 0, 25575},
                                 SModelePref{23, 1, 25590}, SModelePref{21, 0, 25573}, SModelePref{21, 1, 25587},
                                 SModelePref{22, 0, 25574}, SModelePref{22, 1, 25589}, SModelePref{10, 0, 25581},
                                 SModelePref{10, 1, 25623}, SModelePref{11, 0, 25576}, SModelePref{11, 1, 25591},
                                 SModelePref{12, 0, 25577}, SModelePref{12, 1, 25602}, SModelePref{13, 0, 25578},
                                 SModelePref{25, 0, 25579}, SModelePref{26, 0, 25580}, SModelePref{9, 0, 25584},
                                 SModelePref{27, 0, 25593}, SModelePref{19, 0, 25592}})
      if (const QComboBox* combo = m_numeros->GetCombo(m.combo); combo && combo->count() > 0)
        SaveModelChoice(m.type, m.variant, combo);

  if (m_general->IsInitialise()) m_general->StoreRegistry();
  if (m_divers->IsModifie()) m_divers->StoreRegistry();

  // The internet pages that were shown.
  for (CNewPrefPage* page : std::initializer_list<CNewPrefPage*>{m_proxyHttp, m_proxyFtp, m_sms})
    if (page && page->IsInitialise()) page->OnOK();

  release();
  m_societe.InitSociete();
  QDialog::accept();
  return true;
}

void CNewPreferences::CancelPreferences() {
  auto* record = static_cast<uint8_t*>(m_societe.GetBuffer());
  if (record && !m_saved.empty()) std::memcpy(record, m_saved.data(), m_saved.size());
  // The formats changed on the page are the application's: read again.
  if (m_formats && m_formats->IsFormatsModifies()) m_formats->Recharger();
  QDialog::reject();
}

void CNewPreferences::accept() { SavePreferences(); }

void CNewPreferences::reject() { CancelPreferences(); }

bool ModifierPreferences(CTralonApp& app, QWidget* parent) {
  // The command's own rule: a dossier open.
  ESchema* schema = ESchema::GetCurrent();
  auto* societe = dynamic_cast<CSociete*>(app.GetSociete());
  if (!app.IsDossierOpen() || !schema || !societe) return false;
  if (ERegKey(Chaine("Préférences"))["Futurs No Pièces"].Get(0u) != 0) CFuturNoPieceDlg(parent, *societe).exec();
  if (!app.CheckDossierSetup()) return false;
  if (societe->InitSociete() < 0) return false;
  Chaine title;
  title.LoadString(CNewPreferences::IDS_TITRE);
  CNewPreferences sheet(ToQString(title), parent, *societe, schema->GetDico());
  return sheet.exec() == QDialog::Accepted;
}
