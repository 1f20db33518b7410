// The calculation self-test: its copy of the dossier, its random sales,
// the check of each document, the counts and the logs.
#include "register/ticket/selftest/CTestAutoCalcul.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "base/NumberText.h"
#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPiece.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFamCli.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Ligne.h"
#include "data/EAppServices.h"
#include "data/RandomData.h"
#include "dict/Piece.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "framework/wistral/EWistral.h"
#include "register/ticket/CTicket.h"

namespace test_auto_calcul {

namespace P = dict::Piece;

// The first document logged since the program started.
bool g_premierePiece = true;

const char* kSeparateurRecap = "\n\n=======================================\n";

double Secondes() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Chaine Texte(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset),
                static_cast<int>(strnlen(reinterpret_cast<const char*>(r + offset), static_cast<size_t>(taille))));
}

double Arrondi(double v) { return RoundToDigits(v, EAppServices::CurrentDecimals().amounts); }

// The codes of key 0 of a table, in table order.
std::vector<Chaine> Codes(GDataTable& table, int offset, int taille) {
  std::vector<Chaine> codes;
  table.SetReadLinks(false);
  for (long p = table.GetFirst(0); p >= 0; p = table.GetNext())
    codes.push_back(Texte(static_cast<const uint8_t*>(table.GetBuffer()), offset, taille));
  return codes;
}

const Chaine& Tirage(const std::vector<Chaine>& liste) {
  return liste[static_cast<size_t>(RandomInRange(0, static_cast<int>(liste.size()) - 1))];
}

// The run's own copy of the open dossier, current while it lives.
class CopieDossier {
 public:
  bool Ouvrir(ESchema& dossier) {
    if (!m_dossier.isValid() || !dossier.GetDatabase()) return false;
    const Chaine fichier = Chaine(m_dossier.path().toUtf8().constData()) + "/" + ESchema::kDatabaseFile;
    if (!dossier.GetDatabase()->Backup(fichier)) return false;
    if (!m_schema.Open(dossier.GetDico(), Chaine(m_dossier.path().toUtf8().constData()), false)) return false;
    m_avant = &dossier;
    ESchema::SetCurrent(&m_schema);
    return true;
  }
  ~CopieDossier() {
    if (!m_avant) return;
    ESchema::SetCurrent(m_avant);
    m_schema.Close();
  }

 private:
  QTemporaryDir m_dossier{QDir::tempPath() + "/tralon-testauto-XXXXXX"};
  ESchema m_schema;
  ESchema* m_avant = nullptr;
};

}  // namespace test_auto_calcul

namespace TA = test_auto_calcul;

CVersionPieces::CVersionPieces(uint32_t version) {
  ESchema* schema = ESchema::GetCurrent();
  DDicoHandler* dico = schema ? schema->GetDico() : nullptr;
  if (!dico) return;
  m_avant = dico->GetUserVersion();
  dico->SetUserVersion(version);
  m_change = true;
}

CVersionPieces::~CVersionPieces() {
  if (!m_change) return;
  if (ESchema* schema = ESchema::GetCurrent())
    if (DDicoHandler* dico = schema->GetDico()) dico->SetUserVersion(m_avant);
}

CTestAutoCalcul::CTestAutoCalcul(const CRegisterSettings* settings, const CIDCaisse* caisse)
    : m_settings(settings), m_caisse(caisse) {}

CTestAutoCalcul::~CTestAutoCalcul() = default;

Chaine CTestAutoCalcul::Chemin(const char* nom) const {
  Chaine dossier = SpecialZelkPath::Get(kDossierLogs);
  if (dossier.IsEmpty()) dossier = Chaine(QDir::tempPath().toUtf8().constData());
  return dossier + "/" + nom;
}

void CTestAutoCalcul::Ajouter(const Chaine& fichier, const Chaine& texte, bool depuisZero) {
  // A file that cannot be opened is left out of this write.
  FILE* f = std::fopen(fichier.GetString(), depuisZero ? "wb" : "ab");
  if (!f) return;
  std::fwrite(texte.GetString(), 1, static_cast<size_t>(texte.GetLength()), f);
  std::fclose(f);
}

bool CTestAutoCalcul::Lancer() {
  ESchema* dossier = ESchema::GetCurrent();
  if (!dossier) return false;
  m_dossier = dossier->GetPathFile();
  if (m_dossierReel) {
    // Only an administrator, who confirms it, tests the dossier itself.
    if (!EWistral::IsCurrentUserAdmin()) {
      if (m_message) m_message(Chaine("Seul un administrateur peut lancer les tests sur le dossier lui-même."));
      return false;
    }
    if (!m_confirmer || !m_confirmer(m_dossier)) return false;
    return Executer();
  }
  TA::CopieDossier copie;
  if (!copie.Ouvrir(*dossier)) {
    if (m_message) m_message(Chaine("La copie du dossier pour les tests n'a pas pu être faite."));
    return false;
  }
  return Executer();
}

bool CTestAutoCalcul::Initialiser() {
  m_graineUtilisee = m_graine ? m_graine : static_cast<unsigned>(std::time(nullptr));
  SeedRandom(m_graineUtilisee);
  CModeRegl modes;
  m_modes = TA::Codes(modes, CModeRegl::kCode, CModeRegl::kTailleCode);
  CArticle articles;
  m_articles = TA::Codes(articles, CArticle::kCodeArt, CArticle::kCodeArtSize);
  CClient clients;
  m_clients = TA::Codes(clients, CClient::kCode, CClient::kCodeSize);
  CFamCli famillesClients;
  m_famillesClients = TA::Codes(famillesClients, CFamCli::kCode, CFamCli::kCodeSize);
  CFamille famillesArticles;
  m_famillesArticles = TA::Codes(famillesArticles, CFamille::kCode, CFamille::kCodeSize);
  m_articlesExistants = static_cast<int>(m_articles.size());
  m_clientsExistants = static_cast<int>(m_clients.size());
  m_articlesCrees = m_clientsCrees = 0;
  // The rates the company defines (code 0 is the exempt one).
  m_codesTva.clear();
  m_codesTpf.clear();
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  for (int code = 1; code < CSociete::kNbTaux; ++code) {
    if (CSociete::GetTaux(societe, 0, code) != 0) m_codesTva.push_back(code);
    if (CSociete::GetTaux(societe, 1, code) != 0) m_codesTpf.push_back(code);
  }
  return true;
}

Chaine CTestAutoCalcul::CodeNouveau(GDataTable& table, int taille, int plusLong) {
  // A capital-first text not yet a code of the table's key 0.
  for (int essai = 0; essai < 100; ++essai) {
    Chaine code;
    RandomText(code, std::min(plusLong, taille - 1), 3, false);
    code.TrimRightChar(' ');
    if (code.GetLength() < 3) continue;
    std::vector<char> cle(static_cast<size_t>(taille), 0);
    std::memcpy(cle.data(), code.GetString(), static_cast<size_t>(code.GetLength()));
    if (table.GetEqual(0, cle.data(), taille) < 0) return code;
  }
  return Chaine();
}

bool CTestAutoCalcul::CreerArticle() {
  namespace A = dict::Article;
  CArticle articles;
  articles.SetReadLinks(false);
  const Chaine code = CodeNouveau(articles, CArticle::kCodeArtSize, 16);
  if (code.IsEmpty()) return false;
  articles.InitBuffer();
  auto* a = static_cast<uint8_t*>(articles.GetBuffer());
  code.CopyToBuffer(reinterpret_cast<char*>(a + A::CodeArt.offset), A::CodeArt.width, 0);
  Chaine designation;
  RandomText(designation, A::Designation.width - 1, 1, false);
  designation.CopyToBuffer(reinterpret_cast<char*>(a + A::Designation.offset), A::Designation.width, 0);
  const double base = RandomInRange(1, 10) <= 9 ? RandomDouble(100, 2)
                                                 : RoundToDigits(RandomDouble(100, 0) * RandomDouble(100, 0) * RandomDouble(10, 0), 2);
  const double taux = RandomDouble(100, 2);
  const double marge = RoundToDigits(base * taux / 100, 2);
  RecordPut<double>(a, A::PourcMarge0.offset, taux);
  RecordPut<double>(a, A::Marge0.offset, marge);
  RecordPut<double>(a, A::PxAchat.offset, base - marge);
  if (!m_codesTva.empty()) a[A::CodeTVA0.offset] = static_cast<uint8_t>(m_codesTva[static_cast<size_t>(RandomInRange(0, static_cast<int>(m_codesTva.size()) - 1))]);
  if (!m_codesTpf.empty() && RandomBool()) a[A::CodeTPF.offset] = static_cast<uint8_t>(m_codesTpf[static_cast<size_t>(RandomInRange(0, static_cast<int>(m_codesTpf.size()) - 1))]);
  if (RandomBool()) RecordPut<int16_t>(a, A::MethodeArrondi0.offset, static_cast<int16_t>(RandomInRange(0, 12)));
  if (RandomInRange(1, 10) == 1) RecordPut<double>(a, A::FraisApproche.offset, RandomDouble(base / 3, 2));
  if (!m_options.sansArticleNonRemisable)
    for (const auto& option : {A::Option4, A::Option5, A::Option6}) a[option.offset] = RandomBool() ? 1 : 0;
  RecordPut<float>(a, A::PrecisionUnique.offset, RandomFloat(10, 2));
  RecordPut<float>(a, A::PoidsNet.offset, RandomFloat(10, 3));
  RecordPut<float>(a, A::PoidsUnite.offset, RandomFloat(10, 3));
  RecordPut<float>(a, A::Colisage.offset, static_cast<float>(RandomInRange(0, 12)));
  a[A::UnitePoids.offset] = static_cast<uint8_t>(RandomInRange(0, 3));
  if (RandomBool() && !m_famillesArticles.empty()) {
    // A family, whose settings the article takes.
    const Chaine& famille = TA::Tirage(m_famillesArticles);
    CFamille familles;
    std::vector<char> cle(CFamille::kCodeSize, 0);
    std::memcpy(cle.data(), famille.GetString(), static_cast<size_t>(std::min(famille.GetLength(), CFamille::kCodeSize - 1)));
    if (familles.GetEqual(0, cle.data(), CFamille::kCodeSize) >= 0) {
      famille.CopyToBuffer(reinterpret_cast<char*>(a + A::CodeFam.offset), A::CodeFam.width, 0);
      CArticle::GroupesFamille groupes;
      groupes.set();
      groupes.reset(7);  // no supplier price record
      articles.AppliquerParamFamille(static_cast<const uint8_t*>(familles.GetBuffer()), nullptr, nullptr, groupes);
    }
  }
  if (ArticlePriceCalculator* calcul = articles.GetCalculPrix()) {
    if (RandomBool()) {
      RecordPut<double>(a, A::PxVenteTTC0.offset, base);
      calcul->CalcPxVenteHTFromTTC(0, true, false);
      calcul->CalcTarifFromCoeff(0, false, false, 1);
    } else {
      RecordPut<double>(a, A::PxVenteHT0.offset, base);
      calcul->CalcTarifFromCoeff(0, false, false, 2);
      calcul->ArrondirPxVente(0, 0, false);
    }
    calcul->CalcPrixRevientCourant(false);
    calcul->CalcFromMarge(0, false);
  } else {
    RecordPut<double>(a, A::PxVenteHT0.offset, base);
  }
  a[A::bActif.offset] = 1;
  if (articles.Insert() < 0) return false;
  m_articles.push_back(code);
  ++m_articlesCrees;
  return true;
}

bool CTestAutoCalcul::CreerClient() {
  namespace C = dict::Client;
  CClient clients;
  clients.SetReadLinks(false);
  const Chaine code = CodeNouveau(clients, CClient::kCodeSize, 10);
  if (code.IsEmpty()) return false;
  clients.InitBuffer();
  auto* c = static_cast<uint8_t*>(clients.GetBuffer());
  code.CopyToBuffer(reinterpret_cast<char*>(c + C::Code.offset), C::Code.width, 0);
  Chaine nom;
  RandomText(nom, C::Nom.width - 1, 1, false);
  nom.CopyToBuffer(reinterpret_cast<char*>(c + C::Nom.offset), C::Nom.width, 0);
  if (!m_modes.empty()) TA::Tirage(m_modes).Left(C::CodeModeRegl.width - 1).CopyToBuffer(reinterpret_cast<char*>(c + C::CodeModeRegl.offset), C::CodeModeRegl.width, 0);
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
    std::memcpy(c + C::CodeDevise.offset, societe + CSociete::kCodeDevise, std::min<size_t>(C::CodeDevise.width - 1, 3));
  if (!m_options.sansRemiseClient && RandomBool()) RecordPut<double>(c, C::Remise.offset, RandomDouble(30, 2));
  if (!m_options.sansRemiseSupplementaire && RandomInRange(1, 4) == 1) RecordPut<double>(c, C::RemiseSupp.offset, RandomDouble(20, 2));
  c[C::RemiseTTC.offset] = RandomBool() ? 1 : 0;
  c[C::TypeClient.offset] = static_cast<uint8_t>(RandomInRange(0, 1));
  if (RandomBool()) {
    // A loyalty card from today, its figures reset.
    c[CClient::kFidelite] = 1;
    Chaine carte;
    carte.SetUInt64(Random32());
    carte.CopyToBuffer(reinterpret_cast<char*>(c + C::CodeCarteFid.offset), C::CodeCarteFid.width, 0);
    EDate aujourdhui;
    aujourdhui.Today();
    RecordPut<EDate>(c, CClient::kDateDebutFidelite, aujourdhui);
    RecordPut<int16_t>(c, C::DureeFidelite.offset, 12);
    clients.RazFidelite(true);
  }
  if (RandomBool() && !m_famillesClients.empty()) {
    const Chaine& famille = TA::Tirage(m_famillesClients);
    CFamCli familles;
    std::vector<char> cle(CFamCli::kCodeSize, 0);
    std::memcpy(cle.data(), famille.GetString(), static_cast<size_t>(std::min(famille.GetLength(), CFamCli::kCodeSize - 1)));
    if (familles.GetEqual(0, cle.data(), CFamCli::kCodeSize) >= 0) {
      famille.CopyToBuffer(reinterpret_cast<char*>(c + CClient::kCodeFamille), CClient::kCodeFamilleSize, 0);
      clients.AppliquerFamille(familles.GetBuffer(), CClient::GroupesFamille{}, nullptr);
    }
  }
  if (clients.Insert() < 0) return false;
  m_clients.push_back(code);
  ++m_clientsCrees;
  // Its contact, with an address made from its code.
  CContacts contacts;
  contacts.InitBuffer();
  auto* k = static_cast<uint8_t*>(contacts.GetBuffer());
  k[CContacts::kTypeTiers] = 0;
  code.CopyToBuffer(reinterpret_cast<char*>(k + CContacts::kCodeTiers), CContacts::kCodeTiersSize, 0);
  nom.Left(CContacts::kNomSize - 1).CopyToBuffer(reinterpret_cast<char*>(k + CContacts::kNom), CContacts::kNomSize, 0);
  Chaine adresse = code;
  adresse.Replace(" ", "");
  adresse += "@testauto.invalid";
  adresse.Left(CContacts::kEMailSize - 1).CopyToBuffer(reinterpret_cast<char*>(k + CContacts::kEMail), CContacts::kEMailSize, 0);
  contacts.Insert();
  return true;
}

Chaine CTestAutoCalcul::TextePhase(bool termine, bool creation) const {
  Chaine texte, ligne;
  if (creation)
    texte = termine ? "Test terminé\n" : "Test interrompu par l'utilisateur\n";
  else
    texte = termine ? "Vérification des pièces terminée\n" : "Vérification des pièces interrompue par l'utilisateur\n";
  ligne.Format(creation ? "%d pièces ont été créées (%d avec le nouveau calcul, %d avec l'ancien)\n"
                        : "%d pièces ont été vérifiées (%d utilisent le nouveau calcul, %d utilisaient l'ancien)\n",
               m_traitees, m_nouveaux.total, m_anciens.total);
  texte += ligne;
  for (auto [c, nom] : {std::pair{&m_nouveaux, "le nouveau calcul"}, std::pair{&m_anciens, "l'ancien calcul"}}) {
    if (c->total == 0) continue;
    ligne.Format("Parmi les %d pièces avec %s, %d (%.2f%%) ont une erreur et %d (%.2f%%) sont suspectes\n", c->total,
                 nom, c->faux, 100.0 * c->faux / c->total, c->suspects, 100.0 * c->suspects / c->total);
    texte += ligne;
  }
  return texte;
}

bool CTestAutoCalcul::Executer() {
  m_resume.Empty();
  Initialiser();
  // The articles and customers asked for, sold in the random sales.
  if (m_options.creerArticles && m_options.nbArticles > 0) {
    for (int i = 0; i < m_options.nbArticles; ++i) CreerArticle();
    Chaine texte;
    texte.Format("%d articles créés\n\n", m_articlesCrees);
    m_resume += texte;
  }
  if (m_options.creerClients && m_options.nbClients > 0) {
    for (int i = 0; i < m_options.nbClients; ++i) CreerClient();
    Chaine texte;
    texte.Format("%d clients créés\n\n", m_clientsCrees);
    m_resume += texte;
  }
  m_ticket = std::make_unique<CTicket>(nullptr, m_settings, m_caisse);
  m_ticket->m_bImprimerEnTest = m_options.imprimerTickets;
  auto annule = [&] { return m_annuler && m_annuler(); };
  CPiece pieces;

  // The documents of the dossier.
  if (m_options.testerPiecesExistantes) {
    m_debut = TA::Secondes();
    m_traitees = 0;
    m_nouveaux = m_anciens = {};
    bool termine = true;
    for (long p = pieces.GetFirst(0); p >= 0; p = pieces.GetNext()) {
      if (annule()) {
        termine = false;
        break;
      }
      ++m_traitees;
      const long position = pieces.GetCurrent();
      const uint32_t version = RecordGet<uint32_t>(static_cast<const uint8_t*>(pieces.GetBuffer()), TA::P::VersionCreation.offset);
      EnregistrerResultat(ControlerPiece(pieces), version > kVersionAncienneCalcul);
      pieces.RePos(position);
    }
    const Chaine texte = TextePhase(termine, false);
    m_resume += texte + "\n\n";
    EcrireRecap(texte);
  }

  // Random sales.
  if (m_options.creerPieces && !m_articles.empty()) {
    m_debut = TA::Secondes();
    m_traitees = 0;
    m_nouveaux = m_anciens = {};
    bool termine = false;
    for (;;) {
      if (m_options.nbPieces > 0 && m_traitees >= m_options.nbPieces) {
        termine = true;
        break;
      }
      if (annule()) break;
      ++m_traitees;
      const bool ancien = m_options.modeCalcul == 1 || (m_options.modeCalcul == 2 && RandomBool());
      long position;
      {
        std::unique_ptr<CVersionPieces> version;
        if (ancien) version = std::make_unique<CVersionPieces>(kVersionAncienneCalcul);
        position = CreerTicketAleatoire();
      }
      if (position < 0 || !pieces.RePosPiece(position)) continue;
      ++m_creees;
      const uint32_t v = RecordGet<uint32_t>(static_cast<const uint8_t*>(pieces.GetBuffer()), TA::P::VersionCreation.offset);
      if (!EnregistrerResultat(ControlerPiece(pieces), v > kVersionAncienneCalcul)) {
        pieces.RePosPiece(position);
        pieces.DeleteOne(position);
      }
    }
    const Chaine texte = TextePhase(termine, true);
    EcrireRecap(texte);
    m_resume += texte;
  }
  m_ticket.reset();
  if (m_message) m_message(m_resume);
  return true;
}

int CTestAutoCalcul::ControlerPiece(CPiece& pieces) {
  // The amounts as stored, not as a read computes them again.
  GDataTable stockee(CPiece::kTableId);
  stockee.SetReadLinks(false);
  const long position = pieces.GetCurrent();
  const auto* r = static_cast<const uint8_t*>(position >= 0 && stockee.RePos(position) >= 0 ? stockee.GetBuffer()
                                                                                              : pieces.GetBuffer());
  double g = RecordGet<double>(r, TA::P::TotalTTCBrut.offset);
  // The amount still due, which is the net to pay before any payment.
  double n = RecordGet<double>(r, TA::P::ResteAPayer.offset);
  const bool regle = r[TA::P::CodeReglement.offset] != 0;
  double remise = 0;
  if (r[TA::P::RemiseTTC.offset])
    remise = RecordGet<double>(r, TA::P::MontantRemiseTTC.offset);
  else if (RecordGet<double>(r, TA::P::MontantRemise.offset) != 0 || RecordGet<double>(r, TA::P::MontantRemiseSupp.offset) != 0)
    g = RecordGet<double>(r, TA::P::NetAPayerHorsPort.offset);
  g = TA::Arrondi(g);
  if (regle) {
    // Paid, nothing is due: the net to pay as the document model computes it.
    pieces.ResumerReglements(pieces.IsEnDevise());
    n = pieces.CalcMargeNetAPayer();
  }
  n = TA::Arrondi(n);
  const double ecart = TA::Arrondi((g - remise) - n);
  const bool complexe = RecordGet<double>(r, TA::P::TauxEscompte.offset) != 0 || RecordGet<double>(r, TA::P::FraisPortHT.offset) != 0 ||
                        RecordGet<double>(r, TA::P::MontantRemiseSupp.offset) != 0 || g > 1000000;
  const bool nouveau = RecordGet<uint32_t>(r, TA::P::VersionCreation.offset) > kVersionAncienneCalcul;
  const Chaine titre = pieces.GetTitrePiece(false);
  if (m_options.fichierLog != 0) {
    Chaine ligne;
    if (TA::g_premierePiece)
      ligne = "N° Pièce\tNew ?\tRéglée ?\tRendu Monnaie\tTiers\tTiers.bRemiseTTC\tTotalBrutTTC\tMontant Remise TTC\t"
              "BrutTTC-Remise TTC\tNetAPayer avant regt\tEcart\tErreur\tComplexe\n";
    Chaine valeurs;
    valeurs.Format("%s\t%s\t%s\t%.5f\t%s\t%s\t%.5f\t%.5f\t%.5f\t%.5f\t%.5f\t%s\t%s\n", titre.GetString(),
                   nouveau ? "New" : "Old", regle ? "Oui" : "Non", RecordGet<double>(r, TA::P::RenduMonnaie.offset),
                   TA::Texte(r, CPiece::kCodeTiers, CPiece::kTailleCodeTiers).GetString(),
                   r[TA::P::RemiseTTC.offset] ? "Oui" : "Non", RecordGet<double>(r, TA::P::TotalTTCBrut.offset), remise,
                   g - remise, n, ecart, ecart != 0 ? "Erreur !" : "OK", complexe ? "Oui" : "Non");
    Ajouter(Chemin("AutomaticTesting.txt"), ligne + valeurs, TA::g_premierePiece && m_options.fichierLog == 2);
    if (ecart != 0) {
      Chaine texte, fin;
      texte.Format("Ecart de %5.2f€ sur la pièce %s\n", ecart, titre.GetString());
      texte += m_journal;
      fin.Format("\nNet à payer: %5.2f, RemiseTTC: %5.2f€\n\n", n, RecordGet<double>(r, TA::P::MontantRemiseGlobal.offset));
      texte += fin;
      if (m_options.messageDetaille && !m_journal.IsEmpty() && m_message) m_message(texte);
      Ajouter(Chemin("Errors.txt"),
              Chaine(TA::g_premierePiece ? "**************************************************\n\n" : "---------------\n") +
                  texte,
              false);
    }
  }
  TA::g_premierePiece = false;
  if (ecart == 0) return 0;
  return complexe ? 1 : 2;
}

bool CTestAutoCalcul::EnregistrerResultat(int resultat, bool nouveau) {
  Compteurs& c = nouveau ? m_nouveaux : m_anciens;
  ++c.total;
  if (resultat == 0) ++c.corrects;
  if (resultat == 1) ++c.suspects;
  if (resultat == 2) ++c.faux;
  if (m_options.conserverPieces == 2) return false;
  return m_options.conserverPieces == 0 || resultat != 0;
}

long CTestAutoCalcul::CreerTicketAleatoire() {
  m_journal.Empty();
  const Chaine client = m_clients.empty() ? Chaine() : TA::Tirage(m_clients);
  m_ticket->DemarrerTicket(client.IsEmpty() ? nullptr : client.GetString());
  if (!m_ticket->IsTicketEnCours()) return -1;
  const int lignes = RandomBool() ? 1 : RandomInRange(1, 15) * RandomInRange(1, 10) * RandomInRange(1, 10) / 18 + 1;
  Chaine texte;
  texte.Format("Ticket sur %d lignes\n", lignes);
  m_journal += texte;
  CPieceTemp& piece = m_ticket->GetPiece();
  for (int i = 1; i <= lignes; ++i) {
    const Chaine& code = TA::Tirage(m_articles);
    const bool offert = RandomInRange(1, 20) == 1;
    // The quantity and the price the ticket draws.
    m_ticket->AjouterArticle(code, 0, false, offert ? 1 : 0, 0, 0, 0);
    texte.Format("Ligne %d: code %s, offert: %s", i, code.GetString(), offert ? "Oui" : "Non");
    m_journal += texte;
    if (m_ticket->m_bTestQuantite) {
      texte.Format(", qté: %0.2f", m_ticket->m_dTestQuantite);
      m_journal += texte;
    }
    if (m_ticket->m_bTestPrix) {
      texte.Format(", PU: %0.2f", m_ticket->m_dTestPrix);
      m_journal += texte;
    }
    if (!m_options.sansRemiseLigne && RandomInRange(1, 11) == 1) {
      // The last line of the sale.
      piece.SetKeyRangeLignes();
      CLigne& l = *piece.GetLignes();
      if (l.GetLast(CLigne::kCleLigne) >= 0) {
        const auto* r = static_cast<const uint8_t*>(l.GetBuffer());
        std::vector<uint8_t> cle(r, r + CLigne::kTailleCle);
        if (RandomBool()) {
          const double taux = RandomDouble(40, 2);
          texte.Format(", Remise %0.2f%%", taux);
          m_journal += texte;
          m_ticket->ChangerRemiseLigne(cle.data(), taux);
        } else {
          const double prix = RecordGet<double>(r, r[dict::Ligne::SaisieTTC.offset] ? dict::Ligne::PxUnitTTC.offset
                                                                                     : dict::Ligne::PxUnitHT.offset);
          const double montant = RandomDouble(prix / 2, 2);
          texte.Format(", Remise %5.2f€ / %5.2f€", montant, prix);
          m_journal += texte;
          m_ticket->ChangerRemiseLigneMontant(cle.data(), montant, nullptr);
        }
      }
    }
    m_journal += "\n";
  }
  const Chaine mode = m_modes.empty() ? Chaine() : TA::Tirage(m_modes).Left(6);
  piece.CalcTotaux();
  piece.CalcResteAPayer();
  {
    const auto* e = static_cast<const uint8_t*>(piece.GetBuffer());
    const uint8_t regime = e[TA::P::RegimeTaxe.offset];
    texte.Format("\n Tiers: %s, Type %d, NationaleLike: %s, RemiseTTC: %s, Remise: %5.2f%%, RemiseSup: %5.2f%%\n",
                 TA::Texte(e, CPiece::kCodeTiers, CPiece::kTailleCodeTiers).GetString(), regime,
                 regime == 0 || (regime == 1 && e[TA::P::RegimeTaxe.offset + 1] == 0) ? "Oui" : "Non",
                 e[TA::P::RemiseTTC.offset] ? "Oui" : "Non", RecordGet<double>(e, TA::P::TauxRemise.offset),
                 RecordGet<double>(e, TA::P::TauxRemiseSupp.offset));
    m_journal += texte;
    texte.Format("TicketTTC: %s\n", e[TA::P::TVAPortTicket.offset] ? "Oui" : "Non");
    m_journal += texte;
  }
  if (!m_options.sansRemisePied && RandomInRange(1, 4) == 1) RemisePiedAleatoire();
  m_ticket->m_bImprimerEnTest = m_options.imprimerTickets;
  // Paid with the drawn mode on a coin toss, else saved as it is; a sale
  // with nothing to pay takes no payment and is saved as it is too.
  if (!m_options.imprimerTickets && RandomBool() && !mode.IsEmpty()) {
    const long position = m_ticket->ReglerParTouche(0, mode.GetString());
    if (position >= 0 || !m_ticket->IsTicketEnCours()) return position;
    m_journal += "Règlement refusé : pièce enregistrée sans règlement\n";
  }
  m_ticket->MAJPiedTicket();
  return m_ticket->EnregistrerPiece(true, false, false);
}

void CTestAutoCalcul::RemisePiedAleatoire() {
  CPieceTemp& piece = m_ticket->GetPiece();
  const int decimales = EAppServices::CurrentDecimals().amounts;
  ESchema* schema = ESchema::GetCurrent();
  const uint32_t version = schema && schema->GetDico() ? schema->GetDico()->GetUserVersion() : 0;
  const bool enValeur = version > kVersionAncienneCalcul || version == 5677;
  const int tours = RandomInRange(1, 4) == 1 ? 1 : RandomInRange(2, 5);
  Chaine texte;
  for (int tour = 0; tour < tours; ++tour) {
    m_journal += "\nRemise en pied:";
    auto* e = static_cast<uint8_t*>(piece.GetBuffer());
    RecordPut<double>(e, TA::P::MontantRemiseSupp.offset, 0);
    RecordPut<double>(e, TA::P::TauxRemiseSupp.offset, 0);
    e[TA::P::RemiseSuppEnMontant.offset] = 0;
    e[TA::P::RemiseEnMontant.offset] = 0;
    e[TA::P::RemiseTTCEnMontant.offset] = 0;
    const int genre = RandomInRange(0, 2);
    if (genre < 2) {
      const double taux = RandomDouble(25, 2);
      e[TA::P::RemiseTTC.offset] = genre == 1 ? 1 : 0;
      RecordPut<double>(e, TA::P::TauxRemise.offset, taux);
      const double montant = genre == 1 ? piece.CalcRemise(false, true) : piece.CalcRemise(true, true);
      texte.Format(genre == 1 ? " TTC en %%: %5.2f%%, soit %5.2f€\n" : " HT en %%: %5.2f%%, soit %5.2f€\n", taux, montant);
      m_journal += texte;
    } else {
      const double plafond = (RecordGet<double>(e, TA::P::NetAPayer.offset) -
                              RecordGet<double>(e, TA::P::TotalTTCNonRemisable.offset)) / 3;
      double montant = plafond > 0 ? RandomDouble(plafond, 3) : 0;
      if (enValeur) {
        montant = RoundToDigits(montant, decimales);
        e[TA::P::RemiseTTCEnMontant.offset] = 1;
      }
      e[TA::P::RemiseTTC.offset] = 1;
      RecordPut<double>(e, TA::P::MontantRemiseTTC.offset, montant);
      piece.CalcTauxRemise();
      texte.Format(" TTC en valeur: %5.2f€, soit %5.2f%%\n", montant, RecordGet<double>(e, TA::P::TauxRemise.offset));
      m_journal += texte;
      if (enValeur) {
        m_journal += " Remise en valeur => RecalculLignes()\n";
        piece.RecalculLignes(nullptr, nullptr, false, true, 1, true);
      }
    }
    piece.CalcTotaux();
    piece.CalcResteAPayer();
    piece.GDataTable::Update(piece.GetCurrent());
  }
}

void CTestAutoCalcul::EcrireRecap(const Chaine& resultat) {
  const Chaine fichier = Chemin("recap.txt");
  const bool existe = std::filesystem::exists(fichier.GetString());
  const double duree = TA::Secondes() - m_debut;
  const bool creation = m_options.creerPieces;
  Chaine texte, ligne;
  if (existe) texte = TA::kSeparateurRecap;
  ligne.Format("Dossier %s, durée du test %5.2fs pour %d pièces (%0.3fs / pièce %s)\n", m_dossier.GetString(), duree,
               m_traitees, m_traitees ? duree / m_traitees : 0.0, creation ? "créée" : "vérifiée");
  texte += ligne;
  ligne.Format("Graine des tirages: %u\n", m_graineUtilisee);
  texte += ligne;
  if (creation) {
    ligne.Format("Conditions du test:\n\tArticles: %d existant, %d créés\n\tClients: %d existant, %d créés\n",
                 m_articlesExistants, m_articlesCrees, m_clientsExistants, m_clientsCrees);
    texte += ligne;
  }
  texte += Chaine("Résultat: ") + resultat + "\n";
  Ajouter(fichier, texte, false);
  m_nouveaux = m_anciens = {};
}
