#include "reports/accounting/ExportTransfert.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "business/accounting/CExportComptaExpert.h"
#include "business/accounting/TransfertCommun.h"
#include "business/company/CComptaTables.h"
#include "business/company/CDossier.h"
#include "business/company/CInfos.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Codejal.h"
#include "dict/Compte.h"
#include "dict/Societe.h"
#include "dict/TransEch.h"
#include "dict/Transfert.h"
#include "reports/accounting/AccountingText.h"
#include "reports/accounting/SPrintTransfert.h"

using namespace transfert_export;
using transfert_commun::Champ;
using transfert_commun::LireParCode;
using transfert_commun::Montant;

namespace {

namespace T = dict::Transfert;

template <size_t N>
void Copier(char (&champ)[N], const Chaine& texte) {
  std::memcpy(champ, texte.GetString(), std::min<size_t>(static_cast<size_t>(texte.GetLength()), N - 1));
}

// Whether `numero` begins with `racine` (an empty root begins every one).
bool Commence(const Chaine& numero, const Chaine& racine) {
  return std::strncmp(numero.GetString(), racine.GetString(), static_cast<size_t>(racine.GetLength())) == 0;
}

char TypeCompte(const Chaine& numero, const Chaine& clients, const Chaine& fournisseurs) {
  if (Commence(numero, clients)) return 'C';
  if (Commence(numero, fournisseurs)) return 'F';
  return 'G';
}

Chaine NomSociete() {
  CInfos infos;
  if (infos.GetNextPhysical(-1) < 0) return Chaine();
  return Champ(static_cast<const uint8_t*>(infos.GetBuffer()), dict::Infos::NomSociete);
}

Chaine Entier(int valeur) {
  Chaine texte;
  texte.Format("%i", valeur);
  return texte;
}

void Message(const ContexteTransfert& contexte, QWidget* parent, const Chaine& instruction, const Chaine& contenu) {
  if (contexte.journal) {
    contexte.journal(contenu.IsEmpty() ? instruction : instruction + "\n" + contenu);
    return;
  }
  EAppServices::ShowTaskMessage(parent, instruction, EAppServices::kTaskButtonOk, contenu,
                                EAppServices::kTaskIconError, 0);
}

Chaine Remplir(unsigned id, const Chaine& chemin) {
  Chaine texte;
  texte.Format(TexteTransfert(id).GetString(), chemin.GetString());
  return texte;
}

// The feed of one writer from the work tables of one transfer.
class Export {
 public:
  Export(const ContexteTransfert& contexte, CExportComptaExpert& writer)
      : m_contexte(contexte), m_writer(writer), m_ecritures(*contexte.provider->Ecritures()) {
    if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
      m_societe.assign(societe, societe + dict::Societe::kSize);
    else
      m_societe.assign(dict::Societe::kSize, 0);
    EAppServices* app = EAppServices::Get();
    m_dossierLie = app && app->IsLienComptaActif() && contexte.positionDossier != -1;
  }

  void Entetes(int package);
  void ComptesEtJournaux();
  void Ecritures();

 private:
  uint8_t* Ecriture() { return static_cast<uint8_t*>(m_ecritures.GetBuffer()); }
  Chaine Societe(const DFieldLayout& field) const { return Champ(m_societe.data(), field); }
  void ComptesLies();
  void ComptesDesEcritures();
  // `ecrire` of the value of `field` of the first entry, in the order of
  // `key`, and of every entry whose value differs from the one before.
  template <class Ecrire>
  void ParRupture(const DKeyLayout& key, const DFieldLayout& field, Ecrire ecrire);

  const ContexteTransfert& m_contexte;
  CExportComptaExpert& m_writer;
  CTransfert& m_ecritures;
  std::vector<uint8_t> m_societe;
  bool m_dossierLie = false;
};

void Export::Entetes(int package) {
  using O = CExportComptaExpert;
  if (package == kPackageCoalaExpert) m_writer.FixerOption(O::kOptionNomDossier, NomSociete());
  if (package != kPackageSisco && package != kPackagePGI) return;
  m_writer.FixerOption(O::kOptionTexte1, m_contexte.texte1);
  m_writer.FixerOption(O::kOptionTexte2, m_contexte.texte2);
  m_writer.FixerOption(O::kOptionLongueurComptes, Entier(m_contexte.numero));
  m_writer.FixerOption(O::kOptionDecimalesPrix, Entier(EAppServices::CurrentDecimals().unitPrices));
  m_writer.FixerOption(O::kOptionDevise, Societe(dict::Societe::CodeDevise));
  if (package == kPackagePGI) m_writer.FixerOption(O::kOptionNomDossier, NomSociete());
}

void Export::ComptesEtJournaux() {
  if (m_dossierLie)
    ComptesLies();
  else
    ComptesDesEcritures();
}

void Export::ComptesLies() {
  Chaine clients, fournisseurs;
  if (CDossier* dossier = m_contexte.dossier; dossier && dossier->RePos(m_contexte.positionDossier) >= 0) {
    const auto* d = static_cast<const uint8_t*>(dossier->GetBuffer());
    clients = Chaine(reinterpret_cast<const char*>(d) + CDossier::kRacine1, CDossier::kTailleCompte, true);
    fournisseurs = Chaine(reinterpret_cast<const char*>(d) + CDossier::kRacine2, CDossier::kTailleCompte, true);
  }
  CCompte comptes;
  for (long p = comptes.GetFirst(dict::Compte::Key0.number); p >= 0; p = comptes.GetNext()) {
    CompteExport compte{};
    const Chaine numero = Champ(comptes, dict::Compte::NumeroCompte);
    Copier(compte.numero, numero);
    Copier(compte.libelle, Champ(comptes, dict::Compte::Intitule));
    compte.type = TypeCompte(numero, clients, fournisseurs);
    m_writer.EcrireCompte(compte);
  }
  CCodejal journaux;
  for (long p = journaux.GetFirst(dict::Codejal::Key0.number); p >= 0; p = journaux.GetNext()) {
    JournalExport journal{};
    std::memcpy(&journal.type, static_cast<const uint8_t*>(journaux.GetBuffer()) + dict::Codejal::TypeJournal.offset,
                sizeof journal.type);
    Copier(journal.code, Champ(journaux, dict::Codejal::CodeJournal));
    Copier(journal.libelle, Champ(journaux, dict::Codejal::LibelleJournal));
    Copier(journal.compte, Champ(journaux, dict::Codejal::CompteJournal));
    m_writer.EcrireJournal(journal);
  }
}

void Export::ComptesDesEcritures() {
  const Chaine clients = Societe(dict::Societe::RacineCompte8), fournisseurs = Societe(dict::Societe::RacineCompte7);
  static_assert(dict::Societe::RacineCompte8.offset == CSociete::kRacineCompteClient &&
                    dict::Societe::RacineCompte7.offset == CSociete::kRacineCompteFourn,
                "the company's customer and supplier roots");
  ParRupture(T::Key2, T::NumeroCompte, [&](const Chaine& numero) {
    CompteExport compte{};
    Copier(compte.numero, numero);
    Copier(compte.libelle, Champ(Ecriture(), T::LibelleCompte));
    compte.type = TypeCompte(numero, clients, fournisseurs);
    m_writer.EcrireCompte(compte);
  });
  ParRupture(T::Key1, T::CodeJournal, [&](const Chaine& code) {
    JournalExport journal{};
    journal.type = TypeJournal(m_societe.data(), code);
    Copier(journal.code, code);
    m_writer.EcrireJournal(journal);
  });
}

template <class Ecrire>
void Export::ParRupture(const DKeyLayout& key, const DFieldLayout& field, Ecrire ecrire) {
  bool premier = true;
  Chaine precedent;
  // The key's first segment is the field, or on key 2 the bytes of the
  // origin before it.
  const int avant = key.number == T::Key2.number ? entree_compta::kTailleOrigineCle : 0;
  transfert_commun::ParValeurCle(m_ecritures, key.number, T::Origine.offset, avant, field.offset, field.width,
                                 [&](const uint8_t* r) {
                                   const Chaine valeur = Champ(r, field);
                                   if (!premier && valeur == precedent) return;
                                   premier = false;
                                   precedent = valeur;
                                   ecrire(valeur);
                                 });
}

void Export::Ecritures() {
  CTransEch* echeances = m_contexte.provider->Echeances();
  std::unique_ptr<CCodejal> journaux;
  if (m_dossierLie) journaux = std::make_unique<CCodejal>();
  const auto decimales = EAppServices::CurrentDecimals();
  m_ecritures.SetKeyRange(T::Key1.number, nullptr, 0, nullptr, 0);
  for (long p = m_ecritures.GetFirst(); p >= 0; p = m_ecritures.GetNext()) {
    const uint8_t* e = Ecriture();
    EcritureExport ecriture{};
    const Chaine code = Champ(e, T::CodeJournal);
    Copier(ecriture.journal, code);
    ecriture.typeJournal = TypeJournal(m_societe.data(), code);
    if (journaux && LireParCode(*journaux, dict::Codejal::Key0, code))
      Copier(ecriture.libelleJournal, Champ(*journaux, dict::Codejal::LibelleJournal));
    std::memcpy(&ecriture.date, e + T::DateEcriture.offset, sizeof ecriture.date);
    Copier(ecriture.compte, Champ(e, T::NumeroCompte));
    Copier(ecriture.piece, Champ(e, T::NumeroPiece));
    Copier(ecriture.libelle, Champ(e, T::LibelleEntree));
    ecriture.debit = RoundedToDecimals(Montant(e, T::Debit.offset), decimales.amounts);
    ecriture.credit = RoundedToDecimals(Montant(e, T::Credit.offset), decimales.amounts);
    Copier(ecriture.nomCompte, Champ(e, T::LibelleCompte));
    Copier(ecriture.devise, Champ(e, T::CodeDevise));
    ecriture.quantite = Montant(e, T::Quantite.offset);
    ecriture.quantite2 = Montant(e, T::Quantite2.offset);
    // The entry's own first due date; none when it has none.
    if (echeances) {
      int32_t numero = 0;
      std::memcpy(&numero, e + T::ID.offset, sizeof numero);
      echeances->SetKeyRange(dict::TransEch::Key0.number, &numero, sizeof numero, nullptr, 0);
      if (echeances->GetFirst() >= 0)
        std::memcpy(&ecriture.echeance,
                    static_cast<const uint8_t*>(echeances->GetBuffer()) + dict::TransEch::DateEcheance.offset,
                    sizeof ecriture.echeance);
    }
    ecriture.decimalesMontant = static_cast<uint8_t>(decimales.amounts);
    ecriture.decimalesQuantite = static_cast<uint8_t>(decimales.quantities);
    m_writer.EcrireEcriture(ecriture);
  }
}

}  // namespace

int GetExportKind(int package) {
  switch (package) {
    case 1: return 6;
    case 2: return 7;
    case 3: return 0;
    case 4: return 1;
    case 5: return 2;
    case 6: return 3;
    case 7: return 4;
    case 8: return 5;
    case 9: return 9;
    case 10: return 10;
    case 11: return 8;
    case 12: return 11;
    default: return 7;
  }
}

int32_t TypeJournal(const uint8_t* societe, const Chaine& code) {
  namespace S = dict::Societe;
  auto journal = [&](const DFieldLayout& field) { return societe ? Champ(societe, field) : Chaine(); };
  const struct {
    Chaine societe;
    const char* defaut;
    int32_t type;
  } regles[] = {
      {journal(S::CodeJournal), "AC", 0},  {journal(S::CodeJournal2), "VE", 1}, {journal(S::CodeJournal5), "CA", 2},
      {journal(S::CodeJournal3), "BQ", 2}, {journal(S::CodeJournal6), "OD", 3}, {journal(S::CodeJournal4), nullptr, 5},
      {journal(S::CodeJournal7), nullptr, 5},
  };
  for (const auto& r : regles)
    if (code == r.societe || (r.defaut && code == r.defaut)) return r.type;
  return 0;
}

bool ExportTransferTables(const ContexteTransfert& contexte, const Chaine& chemin, int package, QWidget* parent) {
  int erreur = 0;
  std::unique_ptr<CExportComptaExpert> writer =
      contexte.provider && contexte.provider->Ecritures()
          ? OuvrirExportCompta(GetExportKind(package), chemin, contexte.debut, contexte.fin, erreur)
          : nullptr;
  if (!writer) {
    if ((package == kPackageSisco || package == kPackagePGI) && erreur == CExportComptaExpert::kNomFichier)
      Message(contexte, parent, TexteTransfert(package == kPackageSisco ? kNomFichierSisco : kNomFichierPGI),
              TexteTransfert(kExport));
    else
      Message(contexte, parent, Remplir(kWriterAbsent, chemin), Chaine());
    return false;
  }
  Export feed(contexte, *writer);
  feed.Entetes(package);
  feed.ComptesEtJournaux();
  feed.Ecritures();
  if (!writer->Terminer()) {
    // Nothing is left under the file's name; the file it replaced is whole.
    Chaine fichier = chemin;
    if (const Chaine raison = writer->RaisonEchec(); !raison.IsEmpty()) {
      fichier += "\n";
      fichier += raison;
    }
    Message(contexte, parent, Remplir(kFichierIncomplet, fichier), Chaine());
    return false;
  }
  return true;
}
