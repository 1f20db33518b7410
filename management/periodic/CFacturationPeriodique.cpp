#include "management/periodic/CFacturationPeriodique.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CStatut.h"
#include "data/EAppServices.h"
#include "dict/FPeriode.h"
#include "framework/ketrine/DKey.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/EKeyCodec.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "management/periodic/CChangerDateFactPerDlg.h"
#include "management/periodic/PeriodiqueTextes.h"
#include "ui/controls/IProgressDlg.h"

namespace {

namespace QP = dict::FPeriode;
using FP = CFactPeriode;

constexpr int kCleEcheancierTiers = 1;
constexpr int kCleQueue = 0;
constexpr int kTailleCleQueue = QP::CodeClient.width + 4 + 1 + 4 + 4;

uint8_t* RecordFP(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// A code padded with zeros to the width of its field.
void CopierCodeFP(uint8_t* to, const char* from, int width) {
  std::memset(to, 0, static_cast<size_t>(width));
  std::strncpy(reinterpret_cast<char*>(to), from, static_cast<size_t>(width - 1));
}

// The queue's key of a customer, a date and a template document (type,
// prefix, number as the schedule entry holds them from its byte 40).
void CleQueue(uint8_t (&cle)[kTailleCleQueue], const char* client, const EDate& date, const uint8_t* modele) {
  std::memset(cle, 0, sizeof cle);
  CopierCodeFP(cle, client, QP::CodeClient.width);
  std::memcpy(cle + QP::CodeClient.width, &date, 4);
  std::memcpy(cle + QP::CodeClient.width + 4, modele, 9);
}

// The template of a queued invoice: type, prefix and number apart, so that
// no two templates share an entry of the amount cache.
using CleModeleFP = std::tuple<uint8_t, std::string, int32_t>;

CleModeleFP ModeleFile(const uint8_t* r) {
  return {r[QP::TypePieceModele.offset],
          std::string(reinterpret_cast<const char*>(r + QP::PrefixePieceModele.offset),
                      strnlen(reinterpret_cast<const char*>(r + QP::PrefixePieceModele.offset),
                              QP::PrefixePieceModele.width)),
          RecordGet<int32_t>(r, QP::NumeroPieceModele.offset)};
}

Chaine CodeFile(const uint8_t* r) {
  return Chaine(reinterpret_cast<const char*>(r + QP::CodeClient.offset), QP::CodeClient.width, true);
}

long LireClientFP(EDataTable& clients, const char* code) {
  char cle[CClient::kCodeSize];
  CopierCodeFP(reinterpret_cast<uint8_t*>(cle), code, CClient::kCodeSize);
  return clients.GetEqual(0, cle, CClient::kCodeSize);
}

int QuestionFP(QWidget* parent, const Chaine& texte, const Chaine& contenu, int buttons) {
  return EAppServices::ShowTaskMessage(parent, texte, buttons, contenu, EAppServices::kTaskIconInformation, 0);
}

// The tables of the copies of templates: the customers (without their
// addresses and contacts), the templates (without their links) and one
// header table for every invoice, whose tables are opened once.
struct TablesCopieFP {
  TablesCopieFP() {
    clients.SetGererAdresses(false);
    clients.SetChargerContacts(false);
    modele.SetReadLinks(false);
  }
  CClient clients;
  CPiece modele;
  CPiece cible;
};

QPushButton* BoutonFP(QWidget* parent, int id, const char* texte) {
  auto* bouton = new QPushButton(ToQString(Chaine(texte)), parent);
  bouton->setObjectName(QStringLiteral("ctl%1").arg(id));
  return bouton;
}

}  // namespace

CFacturationPeriodique::CFacturationPeriodique(QWidget* parent) : GDialog(IDD, parent) {
  m_pieces.SetReadLinks(false);
  m_echeancier.SetReadLinks(false);
  setWindowTitle(ToQString(Chaine("Génération de factures périodiques")));
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  auto* corps = new QHBoxLayout;
  m_liste = new QListWidget(this);
  m_liste->setObjectName(QStringLiteral("ctl%1").arg(IDC_LISTE));
  m_liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_liste->setMinimumSize(460, 260);
  QFont fixe = m_liste->font();
  fixe.setFamily(QStringLiteral("monospace"));
  fixe.setStyleHint(QFont::TypeWriter);
  m_liste->setFont(fixe);
  corps->addWidget(m_liste, 1);
  auto* colonne = new QVBoxLayout;
  m_tout = BoutonFP(this, IDC_TOUT, "Sélectionner &tout");
  m_rien = BoutonFP(this, IDC_RIEN, "&Désélectionner tout");
  m_supprimer = BoutonFP(this, IDC_SUPPRIMER, "&Supprimer");
  colonne->addWidget(m_tout);
  colonne->addWidget(m_rien);
  colonne->addWidget(m_supprimer);
  colonne->addStretch(1);
  corps->addLayout(colonne);
  layout->addLayout(corps, 1);
  auto* boutons = new QDialogButtonBox(this);
  m_ok = boutons->addButton(ToQString(Chaine("OK")), QDialogButtonBox::AcceptRole);
  m_ok->setObjectName(QStringLiteral("ctl1"));
  m_ok->setDefault(true);
  QPushButton* annuler = boutons->addButton(ToQString(Chaine("Annuler")), QDialogButtonBox::RejectRole);
  annuler->setObjectName(QStringLiteral("ctl2"));
  QPushButton* aide = boutons->addButton(ToQString(Chaine("Aide")), QDialogButtonBox::HelpRole);
  aide->setObjectName(QStringLiteral("ctl%1").arg(IDC_AIDE));
  layout->addWidget(boutons);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(boutons, &QDialogButtonBox::helpRequested, this, [this] { OnHelp(); });
  connect(m_tout, &QPushButton::clicked, this, &CFacturationPeriodique::OnTout);
  connect(m_rien, &QPushButton::clicked, this, &CFacturationPeriodique::OnRien);
  connect(m_supprimer, &QPushButton::clicked, this, &CFacturationPeriodique::OnSupprimer);
  connect(m_liste, &QListWidget::itemChanged, this, &CFacturationPeriodique::OnCoche);
  connect(m_liste, &QListWidget::itemSelectionChanged, this, &CFacturationPeriodique::OnSelection);
}

CFacturationPeriodique::~CFacturationPeriodique() = default;

bool CFacturationPeriodique::IsClientEnSommeil(const uint8_t* client) {
  return RecordGet<int16_t>(client, CClient::kStatut) == CStatut::statutInactif;
}

// --- preparation ------------------------------------------------------------

// A preparation's queue: a table, or a forecast's list in memory.
class CFacturationPeriodique::File {
 public:
  virtual ~File() = default;
  // The queued invoice of the whole key `cle`: its position, or -1.
  virtual long Trouver(const uint8_t* cle, int taille) = 0;
  // A blank record to fill, then queued: its position (above 0), or -1.
  virtual uint8_t* Nouvelle() = 0;
  virtual long Ajouter() = 0;
  // The table whose transaction holds an entry's queued dates when the
  // schedule is kept (null: nothing to hold).
  virtual EDataTable* Transaction() = 0;
};

class CFacturationPeriodique::FileTable : public File {
 public:
  explicit FileTable(GDataTable& table) : m_table(table) {}
  long Trouver(const uint8_t* cle, int taille) override { return m_table.GetEqual(kCleQueue, cle, taille); }
  uint8_t* Nouvelle() override {
    m_table.InitBuffer();
    return RecordFP(m_table);
  }
  long Ajouter() override { return m_table.Insert(); }
  EDataTable* Transaction() override { return &m_table; }

 private:
  GDataTable& m_table;
};

// The lines by their stored key: the order and the uniqueness the list's
// table gives them. The key's customer comes first, of a fixed width in its
// stored form: the lines are kept by customer, then by the rest of their
// key, so that a look-up searches among the lines of one customer. Each
// line is added with the key last looked up (the preparation looks a key
// up before it queues its line).
class CFacturationPeriodique::FileMemoire : public File {
 public:
  explicit FileMemoire(const DKey& cle) : m_cle(cle) {
    const uint8_t vide[QP::CodeClient.width] = {};
    bool exact = true;
    EKeyCodec::EncodePrefix(m_cle, vide, sizeof vide, m_valeur, exact);
    m_largeurClient = m_valeur.size();
  }
  long Trouver(const uint8_t* cle, int taille) override {
    bool exact = true;
    EKeyCodec::EncodePrefix(m_cle, cle, taille, m_valeur, exact);
    const std::string_view valeur(m_valeur);
    const std::string_view client = valeur.substr(0, std::min(m_largeurClient, valeur.size()));
    if (m_client == m_clients.end() || m_client->first != client)
      m_client = m_clients.try_emplace(std::string(client)).first;
    m_reste = valeur.substr(client.size());
    m_place = m_client->second.lower_bound(m_reste);
    return m_place != m_client->second.end() && m_place->first == m_reste ? 1 : -1;
  }
  uint8_t* Nouvelle() override {
    m_ligne.fill(0);
    return m_ligne.data();
  }
  long Ajouter() override {
    m_place = m_client->second.emplace_hint(m_place, std::string(m_reste), m_ligne);
    return ++m_nombre;
  }
  EDataTable* Transaction() override { return nullptr; }
  Prevision Resultat() const {
    Prevision lignes;
    lignes.reserve(static_cast<size_t>(m_nombre));
    for (const auto& [client, parCle] : m_clients)
      for (const auto& [cle, ligne] : parCle) lignes.push_back(ligne);
    return lignes;
  }

 private:
  using Lignes = std::map<std::string, Prevision::value_type, std::less<>>;
  const DKey& m_cle;
  size_t m_largeurClient = 0;
  std::map<std::string, Lignes, std::less<>> m_clients;
  std::map<std::string, Lignes, std::less<>>::iterator m_client = m_clients.end();
  Lignes::iterator m_place;
  std::string_view m_reste;
  long m_nombre = 0;
  std::string m_valeur;
  Prevision::value_type m_ligne{};
};

long CFacturationPeriodique::PrepareDueInvoices(GDataTable* queue, EDate limite, const Chaine& premier,
                                                const Chaine& dernier, bool garderEcheancier,
                                                IProgressDlg* progression) {
  FileTable file(queue ? *queue : m_queue);
  return Preparer(file, limite, premier, dernier, garderEcheancier, progression);
}

long CFacturationPeriodique::Preparer(File& file, EDate limite, const Chaine& premier, const Chaine& dernier,
                                      bool garderEcheancier, IProgressDlg* progression) {
  if (!limite.IsValid()) limite.Today();
  uint8_t debut[1 + FP::kCodeTiersSize] = {FP::genreClient};
  uint8_t fin[1 + FP::kCodeTiersSize] = {FP::genreClient};
  const bool bornes = !dernier.IsEmpty();
  if (bornes) {
    CopierCodeFP(debut + 1, premier.GetString(), FP::kCodeTiersSize);
    CopierCodeFP(fin + 1, dernier.GetString(), FP::kCodeTiersSize);
  }
  CFactPeriode& ecriture = m_echeancier;
  // The entries first: the walk must not see its own writes. The records
  // the walk read are kept: a forecast, which writes none, works on them;
  // a preparation reads again, in its transaction, only the entries they
  // show due.
  std::vector<long> entrees;
  std::vector<uint8_t> lues;
  const size_t taille = static_cast<size_t>(ecriture.GetSizeBuffer());
  {
    // The stored fields only: not the frequency's text, which nothing here
    // reads.
    GDataTable lecture(CFactPeriode::kTableId);
    lecture.SetReadLinks(false);
    lecture.SetKeyRange(kCleEcheancierTiers, debut, bornes ? sizeof debut : 1, fin, bornes ? sizeof fin : 1);
    for (long pos = lecture.GetFirst(kCleEcheancierTiers); pos >= 0; pos = lecture.GetNext()) {
      entrees.push_back(pos);
      lues.insert(lues.end(), RecordFP(lecture), RecordFP(lecture) + taille);
    }
  }
  if (progression) progression->ShowProgress(true, static_cast<int32_t>(entrees.size()));
  // The customers' stored status and family only.
  GDataTable clients(CClient::kTableId);
  clients.SetReadLinks(false);
  Chaine clientLu;
  // The entry as stored, read in its transaction, for its write.
  std::vector<uint8_t> stockee;
  long resultat = 0;
  for (size_t i = 0; i < entrees.size(); ++i) {
    const long position = entrees[i];
    if (progression && progression->IsCancelled()) break;
    if (progression) progression->StepIt();
    const uint8_t* lue = lues.data() + i * taille;
    EDate prochaine = RecordGet<EDate>(lue, FP::kDateProchaine);
    if (!prochaine.IsValid() || prochaine > limite) continue;
    // The entry's queued dates and its moved schedule go together; the
    // entry and its customer are read in the same transaction.
    EDataTable* transaction = garderEcheancier ? file.Transaction() : &ecriture;
    if (transaction && !transaction->StartTransaction()) return -1;
    // An entry left ends its transaction, which wrote nothing.
    auto laisser = [transaction] {
      if (transaction) transaction->AbortTransaction();
    };
    if (garderEcheancier) {
      std::memcpy(RecordFP(ecriture), lue, taille);
    } else if (ecriture.RePos(position) < 0) {
      laisser();
      continue;
    }
    uint8_t* e = RecordFP(ecriture);
    if (!garderEcheancier) stockee.assign(e, e + FP::kStoredSize);
    prochaine = RecordGet<EDate>(e, FP::kDateProchaine);
    if (!prochaine.IsValid() || prochaine > limite) {
      laisser();
      continue;
    }
    const Chaine code(reinterpret_cast<const char*>(e + FP::kCodeTiers), FP::kCodeTiersSize, true);
    // A forecast writes nothing: the customer of the entry before, still
    // in the buffer, is not read again.
    if (!(garderEcheancier && !clientLu.IsEmpty() && code == clientLu)) {
      clientLu = Chaine();
      if (LireClientFP(clients, code.GetString()) < 0) {
        laisser();
        continue;
      }
      clientLu = code;
    }
    const uint8_t* fiche = RecordFP(clients);
    // A dormant customer's entries wait, their dates kept.
    if (IsClientEnSommeil(fiche)) {
      laisser();
      continue;
    }
    // A forecast writes nothing of the dossier: not even the alert that
    // a moved date would close.
    if (garderEcheancier) e[FP::kAlerteOuverte] = 0;
    bool ok = true;
    bool deplace = false;
    long derniere = 0;
    while (prochaine.IsValid() && prochaine <= limite) {
      uint8_t cle[kTailleCleQueue];
      CleQueue(cle, code.GetString(), prochaine, e + FP::kTypePiece);
      if (const long dejaLa = file.Trouver(cle, sizeof cle); dejaLa >= 0) {
        derniere = dejaLa;
        break;
      }
      uint8_t* q = file.Nouvelle();
      std::memcpy(q + QP::CodeClient.offset, cle, QP::CodeClient.width);
      std::memcpy(q + QP::CodeFamClientHeure.offset, fiche + CClient::kCodeFamille,
                  std::min<int>(QP::CodeFamClientHeure.width, CClient::kCodeFamilleSize));
      q[QP::CodeFamClientHeure.offset + QP::CodeFamClientHeure.width - 1] = 0;
      q[QP::Selectionne.offset] = 1;
      RecordPut(q, QP::DateFacture.offset, prochaine);
      std::memcpy(q + QP::TypePieceModele.offset, e + FP::kTypePiece, 9);
      q[QP::EnteteTakeModeleClient.offset] = e[dict::FactPeriode::PieceRecover.offset];
      q[QP::PxMAJLignes.offset] = e[dict::FactPeriode::PxMAJ.offset];
      q[QP::VentesPromotionsApply.offset] = e[dict::FactPeriode::Promotions.offset];
      derniere = file.Ajouter();
      if (derniere < 0) {
        ok = false;
        break;
      }
      RecordPut(e, FP::kDateDerniere, prochaine);
      const bool suivante = ecriture.CalculerProchaineDate(true);
      deplace = true;
      const EDate apres = RecordGet<EDate>(e, FP::kDateProchaine);
      // A rule that found no later date stops here (never the same date
      // twice).
      if (!suivante || !(apres > prochaine)) break;
      prochaine = apres;
    }
    if (ok && deplace && !garderEcheancier) ok = ecriture.UpdateLu(position, stockee.data()) >= 0;
    if (!ok || (transaction && !transaction->CloseTransaction())) {
      if (transaction) transaction->AbortTransaction();
      if (progression) progression->ShowProgress(false, 0);
      return -1;
    }
    if (derniere > 0 || resultat == 0) resultat = derniere;
  }
  if (progression) progression->ShowProgress(false, 0);
  return resultat;
}

bool CFacturationPeriodique::PrevoirFactures(Prevision& lignes, EDate limite, const Chaine& premier,
                                             const Chaine& dernier) {
  lignes.clear();
  const DKey* cle = m_queue.GetKeyDesc(kCleQueue);
  if (!cle) return false;
  FileMemoire file(*cle);
  {
    // The entries and their customers read on one view of the dossier,
    // without taking the engine's read lock for each record.
    ESchema* schema = ESchema::GetCurrent();
    const EDbReadSnapshot vue(schema ? schema->GetDatabase() : nullptr);
    if (Preparer(file, limite, premier, dernier, true, nullptr) == -1) return false;
  }
  lignes = file.Resultat();
  std::vector<uint8_t*> records;
  records.reserve(lignes.size());
  for (Prevision::value_type& l : lignes) records.push_back(l.data());
  Simuler(records, true, nullptr);
  return true;
}

bool CFacturationPeriodique::RecalculerDates() {
  CFactPeriode& ecriture = m_echeancier;
  const uint8_t genre = FP::genreClient;
  std::vector<long> entrees;
  {
    CFactPeriode lecture;
    lecture.SetReadLinks(false);
    lecture.SetKeyRange(kCleEcheancierTiers, &genre, 1, &genre, 1);
    for (long pos = lecture.GetFirst(kCleEcheancierTiers); pos >= 0; pos = lecture.GetNext()) entrees.push_back(pos);
  }
  if (!ecriture.StartTransaction()) return false;
  for (const long position : entrees) {
    if (ecriture.RePos(position) < 0 || (ecriture.CalculerProchaineDate(false), ecriture.Update(position) < 0)) {
      ecriture.AbortTransaction();
      return false;
    }
  }
  if (ecriture.CloseTransaction()) return true;
  ecriture.AbortTransaction();
  return false;
}

// --- generation -------------------------------------------------------------

bool CFacturationPeriodique::ConstruireEntete(const uint8_t* fiche, const uint8_t* q, CPiece& modele, CPiece& cible) {
  cible.InitBuffer();
  cible.CopierTauxTVA();
  auto* t = static_cast<uint8_t*>(cible.GetBuffer());
  const auto* s = static_cast<const uint8_t*>(modele.GetBuffer());
  t[CPiece::kTypePiece] = TypePiece::kFacture;
  RecordPut(t, CPiece::kDatePiece, RecordGet<EDate>(q, QP::DateFacture.offset));
  CopierCodeFP(t + CPiece::kCodeTiers, reinterpret_cast<const char*>(fiche + CClient::kCode), CPiece::kTailleCodeTiers);
  // A customer other than the template's is read again by the copy, which
  // fills the header from its record: filled here only when the copy keeps
  // the template's party or its header.
  const bool copieRemplit = !q[QP::EnteteTakeModeleClient.offset] &&
                            Chaine(reinterpret_cast<const char*>(t + CPiece::kCodeTiers), CPiece::kTailleCodeTiers, true) !=
                                Chaine(reinterpret_cast<const char*>(s + CPiece::kCodeTiers), CPiece::kTailleCodeTiers, true);
  if (!copieRemplit) cible.InitTiersClient(fiche);
  if (q[QP::EnteteTakeModeleClient.offset]) {
    // The template's header instead of the customer record's: its billing
    // and delivery addresses and its shipping costs.
    std::memcpy(t + CPiece::kAdresse1, s + CPiece::kAdresse1, CPiece::kTailleAdresse);
    std::memcpy(t + CPiece::kAdresse2, s + CPiece::kAdresse2, CPiece::kTailleAdresse);
    std::memcpy(t + CPiece::kCodeFraisPort, s + CPiece::kCodeFraisPort, CPiece::kTailleCodeFraisPort);
    std::memcpy(t + CPiece::kFraisPortHT, s + CPiece::kFraisPortHT, sizeof(double));
  }
  return true;
}

long CFacturationPeriodique::CreerFacture(CPiece& modele, CPiece::CopiePiece& c) { return modele.CopierPiece(c); }

bool CFacturationPeriodique::PreparerCopie(const uint8_t* fiche, const uint8_t* q, CPiece& modele, CPiece& cible,
                                           bool simulation, CPiece::CopiePiece& c) {
  char prefixe[CPiece::kTaillePrefixe + 1] = {};
  std::memcpy(prefixe, q + QP::PrefixePieceModele.offset, CPiece::kTaillePrefixe);
  if (modele.GetPiece(q[QP::TypePieceModele.offset], prefixe, RecordGet<int32_t>(q, QP::NumeroPieceModele.offset)) < 0)
    return false;
  ConstruireEntete(fiche, q, modele, cible);
  c.mode = 0;
  c.cible = &cible;
  c.changerTiers = q[QP::EnteteTakeModeleClient.offset] == 0;
  c.dateCible = true;
  c.lignesTexte = true;
  c.tarifsArticles = q[QP::PxMAJLignes.offset] != 0;
  c.promotions = q[QP::VentesPromotionsApply.offset] != 0;
  c.numeroter = !simulation;
  c.simulation = simulation;
  c.contexte = "PER";
  c.parent = simulation ? nullptr : this;
  return true;
}

std::vector<bool> CFacturationPeriodique::Simuler(const std::vector<uint8_t*>& lignes, bool clientsLus,
                                                  IProgressDlg* progression) {
  std::vector<bool> prix(lignes.size(), false);
  if (progression) progression->ShowProgress(true, static_cast<int32_t>(lignes.size()));
  std::map<CleModeleFP, double> montants;
  auto dernierConnu = montants.end();
  uint8_t dernierModele[9] = {};
  TablesCopieFP tables;
  CClient& clients = tables.clients;
  CPiece& modele = tables.modele;
  CPiece& cible = tables.cible;
  // A simulation saves nothing: its customers stay as read, so the lines
  // of one customer (they follow each other in the list's order) read it
  // once.
  Chaine clientLu;
  for (size_t i = 0; i < lignes.size(); ++i) {
    if (progression && progression->IsCancelled()) break;
    uint8_t* q = lignes[i];
    if (!q[QP::Selectionne.offset]) continue;
    // The template of the line before (its bytes the same) is not looked
    // up again.
    const uint8_t* modeleOctets = q + QP::TypePieceModele.offset;
    const bool memeModele = dernierConnu != montants.end() && std::memcmp(modeleOctets, dernierModele, 9) == 0;
    auto connu = memeModele ? dernierConnu : montants.find(ModeleFile(q));
    const bool copie = connu == montants.end();
    if (copie || !clientsLus) {
      const Chaine code = CodeFile(q);
      if (clientLu.IsEmpty() || code != clientLu) {
        clientLu = Chaine();
        if (LireClientFP(clients, code.GetString()) < 0) continue;
        clientLu = code;
      }
    }
    if (copie) {
      CPiece::CopiePiece c;
      if (!PreparerCopie(RecordFP(clients), q, modele, cible, true, c)) continue;
      // A savepoint that is always rolled back.
      if (!modele.StartTransaction()) break;
      const long position = CreerFacture(modele, c);
      modele.AbortTransaction();
      if (position < 0) continue;
      connu = montants.emplace(ModeleFile(q), RecordGet<double>(static_cast<uint8_t*>(cible.GetBuffer()), CPiece::kNetAPayer)).first;
    }
    RecordPut<double>(q, QP::FoundTotalFactureMontant.offset, connu->second);
    dernierConnu = connu;
    std::memcpy(dernierModele, modeleOctets, 9);
    prix[i] = true;
    if (progression) progression->StepIt();
  }
  if (progression) progression->ShowProgress(false, 0);
  return prix;
}

int CFacturationPeriodique::GenerateInvoicesFromPeriodicEntries(GDataTable* queue, bool simulation,
                                                                IProgressDlg* progression) {
  GDataTable& file = queue ? *queue : m_queue;
  m_creees.clear();
  std::vector<long> lignes;
  file.SetKeyRange(kCleQueue, nullptr, 0, nullptr, 0);
  for (long pos = file.GetFirst(kCleQueue); pos >= 0; pos = file.GetNext()) lignes.push_back(pos);
  if (simulation) {
    // The lines priced in memory, then their amounts written, in one
    // transaction of its own database for a temporary list.
    std::vector<std::vector<uint8_t>> records;
    std::vector<long> positions;
    for (const long ligne : lignes) {
      if (file.RePos(ligne) < 0) continue;
      records.emplace_back(RecordFP(file), RecordFP(file) + QP::kSize);
      positions.push_back(ligne);
    }
    std::vector<uint8_t*> pointeurs;
    for (std::vector<uint8_t>& r : records) pointeurs.push_back(r.data());
    const std::vector<bool> prix = Simuler(pointeurs, false, progression);
    const bool groupee = file.IsTemporaryFile() && file.StartTransaction();
    for (size_t i = 0; i < records.size(); ++i) {
      if (!prix[i] || file.RePos(positions[i]) < 0) continue;
      RecordPut<double>(RecordFP(file), QP::FoundTotalFactureMontant.offset,
                        RecordGet<double>(records[i].data(), QP::FoundTotalFactureMontant.offset));
      file.Update(positions[i]);
    }
    if (groupee && !file.CloseTransaction()) file.AbortTransaction();
    return 0;
  }
  if (progression) progression->ShowProgress(true, static_cast<int32_t>(lignes.size()));
  TablesCopieFP tables;
  CClient& clients = tables.clients;
  CPiece& modele = tables.modele;
  CPiece& cible = tables.cible;
  // The tables the numbering reads are opened once for the run.
  CSociete::GardeTablesNumerotation garde(
      dynamic_cast<CSociete*>(EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr));
  for (const long ligne : lignes) {
    if (progression && progression->IsCancelled()) break;
    if (file.RePos(ligne) < 0) continue;
    uint8_t* q = RecordFP(file);
    if (!q[QP::Selectionne.offset]) continue;
    const Chaine code = CodeFile(q);
    if (LireClientFP(clients, code.GetString()) < 0) continue;
    CPiece::CopiePiece c;
    if (!PreparerCopie(RecordFP(clients), q, modele, cible, false, c)) continue;
    // One transaction for the invoice and its queue line's removal.
    if (!modele.StartTransaction()) break;
    const long position = CreerFacture(modele, c);
    // The copy changed the queue's buffer through nothing: it is read
    // again before it goes.
    const bool fait = position >= 0 && file.DeleteOne(ligne) && modele.CloseTransaction();
    if (fait) {
      m_creees.push_back(position);
    } else {
      modele.AbortTransaction();
      if (file.RePos(ligne) >= 0) q = RecordFP(file);
      Chaine message;
      message.Format(TextePeriodique(kFactureNonCreee).GetString(),
                     RecordGet<EDate>(q, QP::DateFacture.offset).DateToString().GetString(), code.GetString());
      EAppServices::ShowTaskMessage(this, message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                    0);
    }
    if (progression) progression->StepIt();
  }
  if (progression) progression->ShowProgress(false, 0);
  return static_cast<int>(m_creees.size());
}

// --- the dialog -------------------------------------------------------------

bool CFacturationPeriodique::OnInitDialog() {
  GDialog::OnInitDialog();
  CClient clients;
  clients.SetGererAdresses(false);
  clients.SetChargerContacts(false);
  CPiece modeles;
  modeles.SetReadLinks(false);
  m_coches = 0;
  {
    const QSignalBlocker calme(m_liste);
    m_liste->clear();
    std::vector<long> lignes;
    m_queue.SetKeyRange(kCleQueue, nullptr, 0, nullptr, 0);
    for (long pos = m_queue.GetFirst(kCleQueue); pos >= 0; pos = m_queue.GetNext()) lignes.push_back(pos);
    m_queue.BeginDelete();
    for (const long ligne : lignes) {
      if (m_queue.RePos(ligne) < 0) continue;
      const uint8_t* q = RecordFP(m_queue);
      const Chaine code = CodeFile(q);
      const CleModeleFP modele = ModeleFile(q);
      const bool client = LireClientFP(clients, code.GetString()) >= 0 && !IsClientEnSommeil(RecordFP(clients));
      if (!client || modeles.GetPiece(std::get<0>(modele), std::get<1>(modele).c_str(), std::get<2>(modele)) < 0) {
        m_queue.DeleteOne(ligne);
        continue;
      }
      const EDate date = RecordGet<EDate>(q, QP::DateFacture.offset);
      Chaine texte;
      texte.Format("%02d/%02d/%04d   %-10s - %s", date.GetDay(), date.GetMonth(), date.GetYear(), code.GetString(),
                   Chaine(reinterpret_cast<const char*>(RecordFP(clients) + CClient::kNom), CClient::kNomSize, true)
                       .GetString());
      auto* item = new QListWidgetItem(ToQString(texte), m_liste);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(q[QP::Selectionne.offset] ? Qt::Checked : Qt::Unchecked);
      item->setData(Qt::UserRole, static_cast<qlonglong>(ligne));
      if (q[QP::Selectionne.offset]) ++m_coches;
    }
    m_queue.EndDelete();
  }
  m_surlignees = 0;
  if (m_liste->count() > 0) m_liste->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  m_supprimer->setEnabled(false);
  m_tout->setEnabled(m_liste->count() > 0 && m_coches != m_liste->count());
  m_rien->setEnabled(m_coches > 0);
  m_ok->setEnabled(m_coches > 0);
  return true;
}

void CFacturationPeriodique::EcrireSelection(QListWidgetItem* item) {
  const long ligne = static_cast<long>(item->data(Qt::UserRole).toLongLong());
  if (m_queue.RePos(ligne) < 0) return;
  uint8_t* q = RecordFP(m_queue);
  const uint8_t coche = item->checkState() == Qt::Checked ? 1 : 0;
  if (q[QP::Selectionne.offset] == coche) return;
  q[QP::Selectionne.offset] = coche;
  m_queue.Update(ligne);
}

void CFacturationPeriodique::MajBoutons() {
  m_coches = 0;
  for (int i = 0; i < m_liste->count(); ++i)
    if (m_liste->item(i)->checkState() == Qt::Checked) ++m_coches;
  m_surlignees = static_cast<int>(m_liste->selectedItems().size());
  const int lignes = m_liste->count();
  m_tout->setEnabled(lignes > 0 && m_coches != lignes);
  m_rien->setEnabled(m_coches > 0);
  m_supprimer->setEnabled(m_surlignees > 0);
  m_ok->setEnabled(m_coches > 0);
}

void CFacturationPeriodique::OnCoche(QListWidgetItem* item) {
  if (!item) return;
  EcrireSelection(item);
  MajBoutons();
}

void CFacturationPeriodique::OnSelection() { MajBoutons(); }

void CFacturationPeriodique::OnTout() { CocherTout(true); }

void CFacturationPeriodique::OnRien() { CocherTout(false); }

void CFacturationPeriodique::CocherTout(bool coche) {
  {
    const QSignalBlocker calme(m_liste);
    for (int i = 0; i < m_liste->count(); ++i) {
      m_liste->item(i)->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
      m_liste->item(i)->setSelected(coche);
      EcrireSelection(m_liste->item(i));
    }
  }
  MajBoutons();
}

void CFacturationPeriodique::OnSupprimer() {
  const QList<QListWidgetItem*> surlignees = m_liste->selectedItems();
  if (surlignees.isEmpty()) return;
  if (QuestionFP(this, TextePeriodique(kConfirmerSuppression), FromQString(windowTitle()),
                 EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo) != EAppServices::kIdYes)
    return;
  {
    const QSignalBlocker calme(m_liste);
    if (!m_queue.StartTransaction()) return;
    bool ok = true;
    for (QListWidgetItem* item : surlignees)
      ok = ok && m_queue.DeleteOne(static_cast<long>(item->data(Qt::UserRole).toLongLong()));
    if (!ok || !m_queue.CloseTransaction()) {
      m_queue.AbortTransaction();
      return;
    }
    for (QListWidgetItem* item : surlignees) delete item;
  }
  m_liste->scrollToTop();
  MajBoutons();
}

void CFacturationPeriodique::OnOK() {
  QListWidgetItem* premiere = nullptr;
  for (int i = 0; i < m_liste->count() && !premiere; ++i)
    if (m_liste->item(i)->checkState() == Qt::Checked) premiere = m_liste->item(i);
  if (!premiere) return;
  if (m_queue.RePos(static_cast<long>(premiere->data(Qt::UserRole).toLongLong())) < 0) return;
  const EDate date = RecordGet<EDate>(RecordFP(m_queue), QP::DateFacture.offset);
  auto* societe = dynamic_cast<CSociete*>(EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr);
  if (societe && !societe->CheckChronologiePiece(this, TypePiece::kFacture, date, Chaine("NEW"), &m_pieces, false)) {
    CChangerDateFactPerDlg changer(this);
    if (changer.DoModal() != QDialog::Accepted) return;
    const EDate derniere = changer.GetDateDerniereFacture();
    // Every checked invoice dated before the dossier's last one, in one
    // transaction: a refused date leaves them all as they were.
    if (!m_queue.StartTransaction()) return;
    bool ok = true;
    for (int i = 0; i < m_liste->count() && ok; ++i) {
      QListWidgetItem* item = m_liste->item(i);
      if (item->checkState() != Qt::Checked) continue;
      const long ligne = static_cast<long>(item->data(Qt::UserRole).toLongLong());
      if (m_queue.RePos(ligne) < 0) continue;
      uint8_t* q = RecordFP(m_queue);
      if (!(RecordGet<EDate>(q, QP::DateFacture.offset) < derniere)) continue;
      RecordPut(q, QP::DateFacture.offset, changer.m_date);
      ok = m_queue.Update(ligne) >= 0;
    }
    if (!ok || !m_queue.CloseTransaction()) {
      m_queue.AbortTransaction();
      return;
    }
  }
  if (QuestionFP(this, TextePeriodique(kConfirmerGeneration), FromQString(windowTitle()),
                 EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo) == EAppServices::kIdNo)
    return;
  GDialog::OnOK();
}
