#pragma once
// CDEBDoc: the exchange-of-goods declaration being made. It holds the
// workstation's lock "DecDEB", the header of the declaration (flow, next
// number of the flow, period, threshold, name and internal reference) and
// its lines, stored under that flow and number from the gathering on. The
// gathering reads the intra-EU invoices of the period (sales invoices for
// an expedition, supplier invoices for an introduction) and makes one line
// per article line not yet declared; validation stores the header, marks
// the source invoice lines as declared and counts the declaration in the
// company record, with its INTRACOM file written whole or not at all
// before it is committed. User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/company/CEDEB.h"
#include "exchange/declarations/Intracom.h"
#include "framework/orvasse/EDate.h"

class ELockFile;
class QWidget;

class CDEBDoc {
 public:
  enum : uint8_t { kIntroduction = 0, kExpedition = 1 };
  enum {
    kStringTitre = 4033,
    kStringVerrou = 4158,
    kStringVerrouPris = 4162,
    kStringValider = 4032,
    kStringGenererFichier = 4163,
    kStringRecherche = 5820,
    kStringNature = 4031,
    kStringTransport = 4030,
    kStringNomenclature = 4050,
    kStringConditions = 4029,
    kStringNiveau = 4028,
    kStringFiltreFichier = 4054,
    kStringFichierEchec = 29640,
    kStringEnregistrementEchec = 29641,
    kStringValeurTropGrande = 29642,
    kStringDroitRefuse = 29643,
  };
  // CLDEB's fields.
  static constexpr int kLigneNumero = dict::LDEB::NumeroLigne.offset;
  static constexpr int kLigneNomenclature = dict::LDEB::CCNC8.offset;
  static constexpr int kLigneValeur = dict::LDEB::MontantNetUnitesWhole.offset;
  static constexpr int kLigneValeurStat = dict::LDEB::Stat.offset;
  static constexpr int kLignePays = dict::LDEB::CPays.offset;
  static constexpr int kLigneRegime = dict::LDEB::Regime.offset;
  static constexpr int kLigneMasse = dict::LDEB::MassNetKilograms.offset;
  static constexpr int kLigneUnites = dict::LDEB::UnitesSupplementary.offset;
  static constexpr int kLigneNature = dict::LDEB::CNatTrans.offset;
  static constexpr int kLigneConditions = dict::LDEB::CCondLiv.offset;
  static constexpr int kLignePlace = dict::LDEB::AucunNumeroPlaceLivraison.offset;
  static constexpr int kLigneTransport = dict::LDEB::CModeTransport.offset;
  static constexpr int kLigneOrigine = dict::LDEB::PaysTermineZeroOrigine.offset;
  static constexpr int kLigneDepartement = dict::LDEB::DepartementTermineZeroSociete.offset;
  static constexpr int kLigneTVA = dict::LDEB::NumeroTVAUEIntra.offset;
  static constexpr int kLignePrefixe = dict::LDEB::PrefixeFactureSource.offset;
  static constexpr int kLigneNumeroSource = dict::LDEB::NumeroFactureSource.offset;
  static constexpr int kLigneArticle = dict::LDEB::Art.offset;
  static constexpr int kLigneGroupe = dict::LDEB::GroupeLigneSource.offset;
  static constexpr int kLignePosition = dict::LDEB::PositionLigneSource.offset;
  // The header's fields beside CEDEB's.
  static constexpr int kEnteteReference = dict::EDEB::ReferenceInterne.offset;
  static constexpr int kEnteteReferenceSize = dict::EDEB::ReferenceInterne.width;
  static constexpr int kEnteteNom = dict::EDEB::GInfos.offset;
  static constexpr int kEnteteNomSize = dict::EDEB::GInfos.width;
  static constexpr int kEnteteSeuil = dict::EDEB::HTCAExpeditionHT.offset;
  static constexpr int kEnteteCompteur = dict::EDEB::CompteurFichier.offset;

  // Weight units of a document line.
  enum { kGrammes = 0, kKilogrammes = 1, kTonnes = 2, kMilligrammes = 3 };
  // A weight in kilograms from its unit; below 0.5 kg it is 0, else it is
  // rounded to a whole kilogram.
  static double MasseKilogrammes(double poids, int unite);

  // Called for each invoice read with its date and caption; false stops
  // the gathering after that invoice.
  using Progression = std::function<bool(const EDate& date, const Chaine& description)>;

  CDEBDoc();
  ~CDEBDoc();
  CDEBDoc(const CDEBDoc&) = delete;
  CDEBDoc& operator=(const CDEBDoc&) = delete;

  // The declaration window's document of this process, null when none.
  static CDEBDoc* GetOuvert();

  // Takes the lock "DecDEB": false, with message 4162, when another
  // workstation holds it. Then a new declaration of `flux`.
  bool OnNewDocument(QWidget* parent, uint8_t flux = kIntroduction);
  bool IsVerrouille() const { return m_verrou != nullptr; }

  // A new header: dated today, level 3 (1 for an expedition below the
  // threshold), the name of the company identity, the next number of its
  // flow; its lines are those stored under that flow and number.
  void NouvelleDeclaration(uint8_t flux);
  CEDEB& Entete() { return m_entete; }
  CLDEB& Lignes() { return m_lignes; }
  uint8_t GetFlux() const;
  int32_t GetNumero() const;
  bool IsSeuilAtteint() const;
  // A simplified declaration: an expedition below the threshold.
  bool IsSimplifiee() const { return GetFlux() == kExpedition && !IsSeuilAtteint(); }
  // The flow (radios "Introduction", "Expédition"): the threshold below it
  // for an expedition, the level 3 for an introduction 1 below the
  // threshold; the number of the new flow.
  void SetFlux(uint8_t flux);
  void SetSeuil(bool atteint);
  void SetPeriode(const EDate& debut, const EDate& fin);
  void SetDateDeclaration(const EDate& date);
  void SetNom(const Chaine& nom);
  void SetReference(const Chaine& reference);
  // The next number of each flow, read again.
  void LireProchainsNumeros();
  int32_t GetProchainNumero(uint8_t flux) const { return m_prochain[flux ? 1 : 0]; }

  bool IsModified() const { return m_modifie; }
  void SetModified(bool modifie = true) { m_modifie = modifie; }
  // The window's title: 4033, with " *" once modified.
  Chaine GetTitre() const;

  // Gathers the lines of the period's intra-EU invoices into the current
  // declaration (after deleting its lines with `effacer`), in one
  // transaction; the lines made until `progression` stops stay. The number
  // of lines made; -1 when they could not be stored (none are then).
  long RechercherLignes(bool effacer, const Progression& progression = {});
  // The lines of the current declaration, numbered 1, 2, 3... in key order.
  bool RenumeroterLignes();
  // Deletes the lines of the current, unvalidated declaration.
  bool SupprimerLignes();
  // Whether the current declaration has a line.
  bool HasLignes();
  // The lines of the current declaration in key order (copies of records).
  std::vector<std::vector<uint8_t>> LireLignes();

  // The checks of a line before it is written (regime allowed for the
  // flow, nature, transport mode, nomenclature and delivery terms known),
  // in that order, the first refusal shown; then a negative value under
  // regime 25 is made positive.
  static bool ControlerLigne(QWidget* parent, uint8_t flux, uint8_t* ligne);
  // A line a new line follows: its flow, number and the number after it.
  void InitialiserLigne(uint8_t* ligne, const uint8_t* precedente) const;
  // A negative value under another regime than 25: the warning picture.
  static bool IsAvertissement(const uint8_t* ligne);

  // The INTRACOM file of the current declaration at `chemin` (temporary
  // then renamed; the company's counter as it is now). False with message.
  bool GenererFichierIntracom(QWidget* parent, const Chaine& chemin);
  // The file of the validated declaration (flow, number) as it was written
  // at its validation.
  static bool EcrireFichierDeclaration(QWidget* parent, uint8_t flux, int32_t numero, const Chaine& chemin);

  // The validation: with `fichier` (null: none asked) its INTRACOM file;
  // the header stored, the source invoice lines marked as declared and the
  // company's counter counted in one transaction committed once the file
  // is complete. False, nothing validated nor marked, when the file or the
  // records could not be written (the message shown). After a validation
  // a new declaration of the same flow begins.
  bool Valider(QWidget* parent, const Chaine* fichier);

 private:
  struct SDefautsDEB;
  static bool PreparerFichier(QWidget* parent, int32_t compteur, intracom::Entete& entete,
                       std::vector<intracom::Ligne>& lignes, uint8_t flux, int32_t numero, const uint8_t* header);
  static bool EcrireFichier(QWidget* parent, const Chaine& chemin, const intracom::Entete& entete,
                            const std::vector<intracom::Ligne>& lignes);

  std::unique_ptr<ELockFile> m_verrou;
  CEDEB m_entete;
  CLDEB m_lignes;
  int32_t m_prochain[2] = {1, 1};
  bool m_modifie = false;
};
