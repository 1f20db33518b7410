// The upgrade "Mise à niveau 8.1" of a dossier written by an older version:
// every document, line, due date, payment and customer gets a currency
// code, payments their amount in the document currency, the due date a
// payment of a document is linked to matches that payment, the payments
// without a document are reconciled with the due dates of their matching
// number, and every currency has a rate in its history. Each pass leaves a
// record already in the new form as it is.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/NativePath.h"
#include "base/Path.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDescArt.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CDevises.h"
#include "business/company/CHistDev.h"
#include "business/company/CSociete.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Devises.h"
#include "dict/EchLink.h"
#include "dict/Famille.h"
#include "dict/Paiement.h"
#include "dict/HistDev.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDate.h"
#include "management/app/CTralonApp.h"
#include "management/app/UpgradeWindow.h"

namespace {

int Decimales() { return EAppServices::CurrentDecimals().amounts; }

double Arrondi(double value) {
  RoundToDecimals(value, Decimales());
  return value;
}

Chaine TexteTralonAppUpgrade81(const uint8_t* record, int offset, int size) {
  return Chaine(reinterpret_cast<const char*>(record + offset), size, true);
}

std::string Code(const uint8_t* record, int offset, int size) {
  return std::string(reinterpret_cast<const char*>(record + offset), strnlen(reinterpret_cast<const char*>(record + offset), static_cast<size_t>(size)));
}

void PutCode(uint8_t* record, int offset, int size, const std::string& code) {
  RecordPutText(record, offset, size, code.c_str());
}

double D(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }
void D(uint8_t* r, int offset, double value) { RecordPut<double>(r, offset, value); }
int32_t I(const uint8_t* r, int offset) { return RecordGet<int32_t>(r, offset); }
void I(uint8_t* r, int offset, int32_t value) { RecordPut<int32_t>(r, offset, value); }

constexpr int kTC = CGEcheance::kTailleCodeDevise;  // currency codes of due dates and payments
constexpr int kTT = CPaiement::kTailleCodeTiers;
constexpr int kDevisePiecePaiement = dict::Paiement::CodeDevisePiece.offset;

// A text log of the data folder, emptied when opened; one that cannot be
// created is not written.
class Journal {
 public:
  // A regular file of the dossier alone: a link planted in its place, a
  // FIFO or a device gets no log.
  explicit Journal(const Chaine& path) {
    const int fd = ::open(ToNativePath(path).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    struct stat st;
    if (fd < 0) return;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0 || !(m_file = ::fdopen(fd, "w")))
      ::close(fd);
  }
  ~Journal() {
    if (m_file) std::fclose(m_file);
  }
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;
  // "Client <party> <what> du <date> : <amount> <currency>".
  void Ligne(const char* quoi, const Chaine& tiers, const EDate& date, double montant, const Chaine& devise) {
    if (!m_file) return;
    const Chaine texte = FormatAmount(montant, Decimales(), false);
    std::fprintf(m_file, "Client %s %s du %s : %s %s\n", tiers.GetString(), quoi,
                 date.DateToString(EDate::formatFull).GetString(), texte.GetString(), devise.GetString());
  }

 private:
  FILE* m_file = nullptr;
};

void LogEcheance(Journal& journal, const uint8_t* e) {
  journal.Ligne("Echéance", TexteTralonAppUpgrade81(e, CGEcheance::kCodeTiers, kTT), RecordGet<EDate>(e, CGEcheance::kDateEcheance),
                D(e, CGEcheance::kMontant), TexteTralonAppUpgrade81(e, CGEcheance::kCodeDevisePiece, kTC));
}

void LogPaiement(Journal& journal, const uint8_t* p) {
  journal.Ligne("Paiement", TexteTralonAppUpgrade81(p, CPaiement::kCodeTiers, kTT), RecordGet<EDate>(p, CPaiement::kDatePaiement),
                D(p, CPaiement::kMontant), TexteTralonAppUpgrade81(p, CPaiement::kCodeDevise, kTC));
}

// The due date a link stands for: type 23 for a customer link, 12 for a
// supplier's, with the link's document and due-date identity. Read into
// `echeances`; its position or -1.
long EcheanceDuLien(CGEcheance& echeances, const uint8_t* lien, uint8_t type = 0) {
  uint8_t cle[CGEcheance::kTailleCle0] = {};
  cle[0] = type ? type : (lien[CEchLink::kOrigine] == 0 ? 23 : 12);
  std::memcpy(cle + CGEcheance::kPrefixePiece, lien + CEchLink::kPrefixePiece, 4);
  std::memcpy(cle + CGEcheance::kNumeroPiece, lien + CEchLink::kNumeroPiece, 4);
  std::memcpy(cle + CGEcheance::kNumEcheance, lien + CEchLink::kNumEcheance, 4);
  std::memcpy(cle + CGEcheance::kPosEcheance, lien + CEchLink::kPosEcheance, 8);
  return echeances.GetEqual(CGEcheance::kCleDocument, cle, sizeof cle);
}

// The positions of the records of the current walk of `table` on `key`:
// the records are then read again one by one, so that a change of their
// keys does not move the walk.
std::vector<long> Positions(GDataTable& table, int key) {
  std::vector<long> positions;
  for (long pos = table.GetFirst(key); pos >= 0; pos = table.GetNext()) positions.push_back(pos);
  return positions;
}

// The links of a payment: links key 0 on its first 24 bytes.
void RangeLiensPaiement(CEchLink& liens, const uint8_t* p) {
  uint8_t cle[CEchLink::kTailleClePaiement];
  cle[0] = p[CPaiement::kOrigine];
  std::memcpy(cle + CEchLink::kCodeTiers, p + CPaiement::kCodeTiers, kTT);
  std::memcpy(cle + CEchLink::kNumPaiement, p + CPaiement::kNumPaiement, 4);
  std::memcpy(cle + CEchLink::kPosPaiement, p + CPaiement::kPosPaiement, 8);
  liens.SetKeyRange(CEchLink::kCleLien, cle, sizeof cle, nullptr, 0);
}

}  // namespace

namespace {

// What the passes share.
struct Contexte81 {
  std::string devSociete;
  std::string depotDefaut;
  CDevises devises;
  Journal echeances;
  Journal paiements;
  Contexte81(const Chaine& dossier)
      : echeances(CombinePath(dossier, "Echeances.log")), paiements(CombinePath(dossier, "Paiements.log")) {}
  // The flag of currency `code` that keeps a payment's stored amount in the
  // document currency.
  bool Garde(const std::string& code) {
    char cle[dict::Devises::Code.width] = {};
    std::strncpy(cle, code.c_str(), sizeof cle - 1);
    if (devises.GetEqual(0, cle, sizeof cle) < 0) return false;
    return I(static_cast<const uint8_t*>(devises.GetBuffer()), dict::Devises::DeviseIN.offset) != 0;
  }
};

// The register of the due dates a payment took: (document number, type
// prefix and due-date number) -> the position of the due date, 0 for one
// that was moved.
using Registre = std::map<std::pair<int32_t, std::string>, long>;

std::pair<int32_t, std::string> CleRegistre(const uint8_t* e) {
  Chaine texte;
  texte.Format("%d%s%ld", static_cast<int>(e[CGEcheance::kTypePiece]),
               TexteTralonAppUpgrade81(e, CGEcheance::kPrefixePiece, 4).GetString(), static_cast<long>(I(e, CGEcheance::kNumEcheance)));
  return {I(e, CGEcheance::kNumeroPiece), texte.GetString()};
}

// The due date `e` takes the payment's currency and amounts; so do the
// payment's allocated amounts.
void PrendrePaiement(uint8_t* e, uint8_t* p) {
  std::memcpy(e + CGEcheance::kCodeDeviseEcheance, p + CPaiement::kCodeDevise, kTC);
  D(e, CGEcheance::kMontantRegle, D(p, CPaiement::kMontant));
  D(e, CGEcheance::kMontant, D(p, CPaiement::kMontant));
  D(e, CGEcheance::kMontantRegleDevise, D(p, CPaiement::kMontantDevise));
  D(e, CGEcheance::kMontantDevise, D(p, CPaiement::kMontantDevise));
  D(p, CPaiement::kMontantAffecte, D(p, CPaiement::kMontant));
  D(p, CPaiement::kMontantAffecteDevise, D(p, CPaiement::kMontantDevise));
}

// Pass 1 for the payments of the document in `pieces`' buffer.
void PaiementsPiece(Contexte81& c, CPiece& pieces, CEchLink& liens, CGEcheance& echLien, CGEcheance& echAutre,
                    Registre& registre) {
  const int dec = Decimales();
  const uint8_t* d = static_cast<const uint8_t*>(pieces.GetBuffer());
  const uint8_t type = d[CPiece::kTypePiece];
  const std::string devPiece = Code(d, CPiece::kCodeDevise, CPiece::kTailleCodeDevise);
  CPaiement& paiements = *pieces.GetPaiements();
  pieces.SetKeyRangePaiements();
  if (paiements.GetFirst(CPaiement::kCleDocument) < 0) {
    // The payments stored without a document type.
    uint8_t cle[CPaiement::kTailleCleDocument] = {static_cast<uint8_t>(type < 19 ? 2 : 0), 0};
    std::memcpy(cle + 2, d + CPiece::kPrefixePiece, 8);
    paiements.SetKeyRange(CPaiement::kCleDocument, cle, sizeof cle, nullptr, 0);
  }
  for (long pos : Positions(paiements, CPaiement::kCleDocument)) {
    if (paiements.RePos(pos) < 0) continue;
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    paiements.RechercherEcheance(true);
    const long posLien = paiements.GetPosLien();
    const std::vector<uint8_t> copie(p, p + CPaiement::kTailleRecord);
    if (p[CPaiement::kTypePiece] == 0) p[CPaiement::kTypePiece] = type;
    if (p[CPaiement::kCodeDevise] == 0) PutCode(p, CPaiement::kCodeDevise, kTC, devPiece);
    PutCode(p, kDevisePiecePaiement, kTC, devPiece);
    const std::string devP = Code(p, CPaiement::kCodeDevise, kTC);
    const double taux = c.devises.GetTauxConversion(devP.c_str(), devPiece.c_str(),
                                                    RecordGet<EDate>(p, CPaiement::kDatePaiement), devP != devPiece);
    D(p, CPaiement::kTaux, taux);
    double garde = 0;
    if ((devP != devPiece || devP != c.devSociete) && c.Garde(devP)) garde = D(p, CPaiement::kMontantDevise);
    if (devP != c.devSociete) {
      double md = D(p, CPaiement::kMontantDevise);
      MultiplyRounded(D(p, CPaiement::kMontant), md, taux, dec);
      if (garde != 0 && garde != md) {
        md = garde;
        if (devP == devPiece) D(p, CPaiement::kMontant, garde);
      }
      D(p, CPaiement::kMontantDevise, md);
      if (Arrondi(D(p, CPaiement::kMontantAffecteDevise) - md) == 0)
        D(p, CPaiement::kMontantAffecte, D(p, CPaiement::kMontantAffecteDevise));
    } else {
      const double md = D(p, CPaiement::kMontant);
      D(p, CPaiement::kMontantDevise, md);
      double m = D(p, CPaiement::kMontant);
      DivideRounded(md, m, taux, dec);
      D(p, CPaiement::kMontant, m);
    }

    // Links.
    int n = 0;
    if (posLien >= 0 && liens.RePos(posLien) >= 0) {
      std::vector<uint8_t> lien(static_cast<const uint8_t*>(liens.GetBuffer()),
                                static_cast<const uint8_t*>(liens.GetBuffer()) + dict::EchLink::kSize);
      const long posE = EcheanceDuLien(echLien, lien.data());
      if (posE >= 0) {
        RangeLiensPaiement(liens, p);
        for (long l = liens.GetFirst(CEchLink::kCleLien); l >= 0; l = liens.GetNext()) ++n;
        liens.SetKeyRange(CEchLink::kCleLien, nullptr, 0, nullptr, 0);
        if (n >= 2) {
          // A payment of several due dates gets a number of its own.
          if (p[CPaiement::kTypePiece] != 0) {
            D(p, CPaiement::kMontantAffecte, D(p, CPaiement::kMontant));
            D(p, CPaiement::kMontantAffecteDevise, D(p, CPaiement::kMontantDevise));
            const std::vector<uint8_t> ancien(p, p + CPaiement::kTailleRecord);
            paiements.InitNumeroPaiement(false);
            if (paiements.Update(pos) < 0) {
              paiements.RePos(pos);
              continue;
            }
            p = static_cast<uint8_t*>(paiements.GetBuffer());
            if (echLien.RePos(posE) >= 0) {
              const auto* e = static_cast<const uint8_t*>(echLien.GetBuffer());
              RangeLiensPaiement(liens, ancien.data());
              liens.BeginDelete();
              for (long l = liens.GetFirst(CEchLink::kCleLien); l >= 0; l = liens.GetNext()) {
                const auto* k = static_cast<const uint8_t*>(liens.GetBuffer());
                if (k[CEchLink::kOrigine] == e[CGEcheance::kOrigine] &&
                    std::memcmp(k + CEchLink::kPrefixePiece, e + CGEcheance::kPrefixePiece, 4) == 0 &&
                    I(k, CEchLink::kNumeroPiece) == I(e, CGEcheance::kNumeroPiece))
                  liens.DeleteOne(l);
              }
              liens.EndDelete();
              liens.SetKeyRange(CEchLink::kCleLien, nullptr, 0, nullptr, 0);
              liens.CreerLien(p[CPaiement::kOrigine], p, e, true);
            }
          }
          continue;
        }
        // One link: it takes the payment's amounts, and so does its due date.
        if (liens.RePos(posLien) >= 0) {
          auto* l = static_cast<uint8_t*>(liens.GetBuffer());
          D(l, CEchLink::kMontant, D(p, CPaiement::kMontant));
          D(l, CEchLink::kMontantDevise, D(p, CPaiement::kMontantDevise));
          liens.Update(posLien);
        }
        const bool lue = echLien.RePos(posE) >= 0;
        auto* e = static_cast<uint8_t*>(echLien.GetBuffer());
        if (lue && !registre.count(CleRegistre(e))) {
          PrendrePaiement(e, p);
          echLien.Update(posE);
          LogEcheance(c.echeances, e);
          registre[CleRegistre(e)] = posE;
        } else {
          // Taken by another payment: the due date of the document's own
          // type, when it is another record, moves to this payment.
          const long posAutre = EcheanceDuLien(echAutre, lien.data(), type);
          auto* a = static_cast<uint8_t*>(echAutre.GetBuffer());
          const auto cle = posAutre >= 0 ? CleRegistre(a) : std::pair<int32_t, std::string>();
          const auto trouve = registre.find(cle);
          if (posAutre >= 0 && !(trouve != registre.end() && trouve->second == posAutre)) {
            PrendrePaiement(a, p);
            echAutre.NumeroterEcheance(type, false);
            I(a, CGEcheance::kNumLettrage, I(p, CPaiement::kNumLettrage));
            echAutre.SetTotalPiece(&pieces);
            if (echAutre.Insert() >= 0) {
              a = static_cast<uint8_t*>(echAutre.GetBuffer());
              liens.CreerLien(p[CPaiement::kOrigine], p, a, true);
              if (liens.RePos(posLien) >= 0) liens.DeleteOne(posLien);
              echAutre.DeleteOne(posAutre);
            }
            registre[cle] = 0;
          }
        }
      }
    }
    // Saved; a payment refused with its new document type is saved again
    // with the identity it had.
    paiements.SaveBuffer();
    if (paiements.Update(pos) < 0) {
      paiements.RePos(pos);
      paiements.RestoreBuffer();
      p = static_cast<uint8_t*>(paiements.GetBuffer());
      if (n == 0) {
        p[CPaiement::kTypePiece] = copie[CPaiement::kTypePiece];
        std::memcpy(p + CPaiement::kPrefixePiece, copie.data() + CPaiement::kPrefixePiece, 8);
      }
      if (paiements.Update(pos) < 0) paiements.RePos(pos);
    }
  }
}

// Pass 1: the documents, their lines, due dates and payments.
void Passe1(Contexte81& c, UpgradeWindow& fenetre) {
  const int dec = Decimales();
  CPiece pieces;
  CEchLink liens;
  CGEcheance echLien, echAutre;
  Registre registre;
  fenetre.Passe(" 1/6");
  fenetre.Etendue(pieces.GetNbDatas(false));
  for (long pos : Positions(pieces, 2)) {
    if (pieces.RePos(pos) < 0) continue;
    auto* d = static_cast<uint8_t*>(pieces.GetBuffer());
    bool change = false;
    if (d[CPiece::kCodeDevise] == 0) {
      PutCode(d, CPiece::kCodeDevise, CPiece::kTailleCodeDevise, c.devSociete);
      change = true;
    }
    const bool enDevise = pieces.IsEnDevise();
    if (!enDevise && D(d, CPiece::kTauxDevise) != 1.0) {
      D(d, CPiece::kTauxDevise, 1.0);
      change = true;
    }
    if (change) pieces.Update(pos);
    d = static_cast<uint8_t*>(pieces.GetBuffer());
    const std::string devPiece = Code(d, CPiece::kCodeDevise, CPiece::kTailleCodeDevise);
    const double tauxPiece = D(d, CPiece::kTauxDevise);

    // Lines, then component lines, without a currency.
    pieces.SetKeyRangeLignes();
    CLigne& lignes = *pieces.GetLignes();
    bool avecLignes = false;
    for (long l = lignes.GetFirst(CLigne::kCleLigne); l >= 0; l = lignes.GetNext()) {
      avecLignes = true;
      auto* r = static_cast<uint8_t*>(lignes.GetBuffer());
      if (r[CLigne::kCodeArticle] == 0 || r[CLigne::kCodeDevise] != 0) continue;
      PutCode(r, CLigne::kCodeDevise, dict::Ligne::CodeDevise.width, devPiece);
      PutCode(r, CLigne::kCodeDepot, CLigne::kTailleCodeDepot, c.depotDefaut);
      lignes.Update(l);
    }
    if (avecLignes) {
      CLigneComp& composants = *pieces.GetLignesComp();
      composants.SetKeyRange(CLigneComp::kCleComposant, d, CPiece::kTailleIdentite, nullptr, 0);
      for (long l = composants.GetFirst(CLigneComp::kCleComposant); l >= 0; l = composants.GetNext()) {
        auto* r = static_cast<uint8_t*>(composants.GetBuffer());
        if (r[CLigneComp::kCodeArticle] == 0 || r[dict::LigneComp::CodeDevise.offset] != 0) continue;
        PutCode(r, dict::LigneComp::CodeDevise.offset, dict::LigneComp::CodeDevise.width, devPiece);
        PutCode(r, CLigneComp::kCodeDepot, CLigneComp::kTailleCodeDepot, c.depotDefaut);
        composants.Update(l);
      }
    }

    // Due dates.
    CGEcheance& echeances = *pieces.GetEcheances();
    pieces.SetKeyRangeEcheances();
    for (long e = echeances.GetFirst(CGEcheance::kCleDocument); e >= 0; e = echeances.GetNext()) {
      auto* r = static_cast<uint8_t*>(echeances.GetBuffer());
      if (r[CGEcheance::kCodeDeviseEcheance] != 0 && D(r, CGEcheance::kMontantDevise) == D(r, CGEcheance::kMontant))
        continue;
      if (Arrondi(D(r, CGEcheance::kMontant) - D(r, CGEcheance::kMontantRegle)) == 0)
        D(r, CGEcheance::kMontantRegleDevise, D(r, CGEcheance::kMontantDevise));
      PutCode(r, CGEcheance::kCodeDeviseEcheance, kTC, devPiece);
      PutCode(r, CGEcheance::kCodeDevisePiece, kTC, devPiece);
      if (!enDevise) {
        D(r, CGEcheance::kMontantDevise, D(r, CGEcheance::kMontant));
        D(r, CGEcheance::kMontantRegleDevise, D(r, CGEcheance::kMontantRegle));
      } else {
        // In the document's currency at the document's rate; the amounts in
        // the company currency stay.
        double montant = D(r, CGEcheance::kMontantDevise), regle = D(r, CGEcheance::kMontantRegleDevise);
        MultiplyRounded(D(r, CGEcheance::kMontant), montant, tauxPiece, dec);
        MultiplyRounded(D(r, CGEcheance::kMontantRegle), regle, tauxPiece, dec);
        D(r, CGEcheance::kMontantDevise, montant);
        D(r, CGEcheance::kMontantRegleDevise, regle);
      }
      echeances.Update(e);
    }

    PaiementsPiece(c, pieces, liens, echLien, echAutre, registre);
    pieces.RePos(pos);
    d = static_cast<uint8_t*>(pieces.GetBuffer());
    fenetre.Montrer(pieces.GetTitrePiece(false), RecordGet<EDate>(d, CPiece::kDatePiece).DateToString(EDate::formatFull));
  }
}

}  // namespace

namespace {

// A candidate due date of a payment, in the order of its sort amount.
struct Candidat {
  double tri;
  uint8_t cle[CGEcheance::kTailleCle0];
};

// The working state of one payment of pass 2.
struct Reconciliation {
  double A1 = 0, A2 = 0, S1 = 0, S2 = 0, G1 = 0, G2 = 0, orphelins = 0;
  bool change = false, abandon = false;
};

// Pass 2: the payments without a document.
class Passe2 {
 public:
  Passe2(Contexte81& c, UpgradeWindow& fenetre) : m_c(c), m_fenetre(fenetre) {}
  void Run();

 private:
  // The due date of key 0 `cle` read into m_echeances; its position or -1.
  long LireEcheance(const uint8_t* cle) { return m_echeances.GetEqual(CGEcheance::kCleDocument, cle, CGEcheance::kTailleCle0); }
  // The first link of the due date `e` on links key 1, with kind `origine`:
  // its payment number and position (0 and 0 without one).
  std::pair<int32_t, double> PremierLien(uint8_t origine, const uint8_t* e);
  void Traiter(long pos);
  // Step 9.
  void Cloturer(long pos);
  // The due date `f` loses its matching number and amounts paid.
  void Annuler(long posF, uint8_t* f);

  Contexte81& m_c;
  UpgradeWindow& m_fenetre;
  CPaiement m_paiements;
  CEchLink m_liens;
  CGEcheance m_echeances;
  std::set<std::pair<int32_t, std::string>> m_pieces;  // documents already given an allocation
};

std::pair<int32_t, double> Passe2::PremierLien(uint8_t origine, const uint8_t* e) {
  CEchLink liens;
  uint8_t cle[CEchLink::kTailleCleEcheance] = {origine};
  std::memcpy(cle + 1, e + CGEcheance::kCodeTiers, kTT);
  std::memcpy(cle + 12, e + CGEcheance::kPrefixePiece, 8);
  std::memcpy(cle + 20, e + CGEcheance::kNumEcheance, 12);
  if (liens.GetEqual(CEchLink::kCleEcheance, cle, sizeof cle) < 0) return {0, 0.0};
  const auto* l = static_cast<const uint8_t*>(liens.GetBuffer());
  return {I(l, CEchLink::kNumPaiement), D(l, CEchLink::kPosPaiement)};
}

void Passe2::Annuler(long posF, uint8_t* f) {
  I(f, CGEcheance::kNumLettrage, 0);
  D(f, CGEcheance::kMontantRegle, 0);
  D(f, CGEcheance::kMontantRegleDevise, 0);
  m_echeances.Update(posF);
  LogEcheance(m_c.echeances, f);
}

void Passe2::Run() {
  m_fenetre.Passe(" 2/6");
  m_fenetre.Etendue(m_paiements.GetNbDatas(false));
  for (long pos : Positions(m_paiements, CPaiement::kCleNumero)) {
    if (m_paiements.RePos(pos) < 0) continue;
    const auto* p = static_cast<const uint8_t*>(m_paiements.GetBuffer());
    m_fenetre.Montrer(TexteTralonAppUpgrade81(p, CPaiement::kCodeTiers, kTT),
                      RecordGet<EDate>(p, CPaiement::kDatePaiement).DateToString(EDate::formatFull) + " " +
                          TexteTralonAppUpgrade81(p, CPaiement::kLibelle, CPaiement::kTailleLibelle));
    if (p[CPaiement::kTypePiece] == 0 || (p[CPaiement::kPrefixePiece] == 0 && I(p, CPaiement::kNumeroPiece) == 0))
      Traiter(pos);
  }
}

void Passe2::Traiter(long pos) {
  const int dec = Decimales();
  auto* p = static_cast<uint8_t*>(m_paiements.GetBuffer());
  const uint8_t origine = p[CPaiement::kOrigine];
  m_paiements.RechercherEcheance(true);
  long posLien = m_paiements.GetPosLien();

  // 1. The document currency.
  if (I(p, CPaiement::kNumLettrage) != 0)
    PutCode(p, kDevisePiecePaiement, kTC, posLien >= 0 ? m_paiements.GetCacheDeviseEcheance() : "");
  if (p[kDevisePiecePaiement] == 0) std::memcpy(p + kDevisePiecePaiement, p + CPaiement::kCodeDevise, kTC);
  D(p, CPaiement::kTaux, 1.0);
  const std::string devP = Code(p, CPaiement::kCodeDevise, kTC);
  const std::string devPiece = Code(p, kDevisePiecePaiement, kTC);
  const bool etrangere = devPiece != devP;

  // 2. The amount pairs.
  if (!etrangere) {
    double garde = 0;
    if (devP != m_c.devSociete && m_c.Garde(devP)) garde = D(p, CPaiement::kMontantDevise);
    if (devP != m_c.devSociete) {
      double md = D(p, CPaiement::kMontantDevise);
      MultiplyRounded(D(p, CPaiement::kMontant), md, 1.0, dec);
      D(p, CPaiement::kMontantDevise, md);
      if (garde != 0 && garde != md) {
        D(p, CPaiement::kMontant, garde);
        D(p, CPaiement::kMontantDevise, garde);
      }
      if (Arrondi(D(p, CPaiement::kMontantAffecteDevise) - D(p, CPaiement::kMontantDevise)) == 0)
        D(p, CPaiement::kMontantAffecte, D(p, CPaiement::kMontantAffecteDevise));
    } else {
      D(p, CPaiement::kMontantDevise, D(p, CPaiement::kMontant));
      D(p, CPaiement::kMontant, Arrondi(D(p, CPaiement::kMontant)));
      if (Arrondi(D(p, CPaiement::kMontantAffecte)) != Arrondi(D(p, CPaiement::kMontantAffecteDevise)))
        D(p, CPaiement::kMontantAffecteDevise, D(p, CPaiement::kMontantAffecte));
    }
  } else if (devPiece != m_c.devSociete) {
    const double m = D(p, CPaiement::kMontant), a = D(p, CPaiement::kMontantAffecte);
    D(p, CPaiement::kMontant, D(p, CPaiement::kMontantDevise));
    D(p, CPaiement::kMontantDevise, m);
    D(p, CPaiement::kMontantAffecte, D(p, CPaiement::kMontantAffecteDevise));
    D(p, CPaiement::kMontantAffecteDevise, a);
  }

  // 3. The matched link, else the first link's document.
  if (posLien < 0 && m_liens.GetFirstLienPaiement(p) >= 0) {
    const auto* l = static_cast<const uint8_t*>(m_liens.GetBuffer());
    uint8_t cle[CGEcheance::kTailleIdentite] = {static_cast<uint8_t>(l[CEchLink::kOrigine] == 0 ? 23 : 12)};
    std::memcpy(cle + 1, l + CEchLink::kPrefixePiece, 8);
    m_liens.SetKeyRange(CEchLink::kCleLien, nullptr, 0, nullptr, 0);
    m_echeances.SetKeyRange(CGEcheance::kCleDocument, cle, sizeof cle, nullptr, 0);
    if (m_echeances.GetFirst(CGEcheance::kCleDocument) >= 0) {
      const auto* e = static_cast<const uint8_t*>(m_echeances.GetBuffer());
      if (D(e, CGEcheance::kReste) != 0) {
        I(p, CPaiement::kNumLettrage, I(e, CGEcheance::kNumLettrage));
        m_paiements.SaveBuffer();
        m_paiements.Update(pos);
        m_paiements.RestoreBuffer();
        p = static_cast<uint8_t*>(m_paiements.GetBuffer());
        m_paiements.RechercherEcheance(true);
        posLien = m_paiements.GetPosLien();
      }
    }
    m_echeances.SetKeyRange(CGEcheance::kCleDocument, nullptr, 0, nullptr, 0);
  }
  m_liens.SetKeyRange(CEchLink::kCleLien, nullptr, 0, nullptr, 0);
  if (posLien < 0 || m_liens.RePos(posLien) < 0 ||
      EcheanceDuLien(m_echeances, static_cast<const uint8_t*>(m_liens.GetBuffer())) < 0)
    return Cloturer(pos);
  const std::vector<uint8_t> E(static_cast<const uint8_t*>(m_echeances.GetBuffer()),
                               static_cast<const uint8_t*>(m_echeances.GetBuffer()) + CGEcheance::kTailleRecord);
  if (etrangere) {
    auto* l = static_cast<uint8_t*>(m_liens.GetBuffer());
    D(l, CEchLink::kMontant, D(p, CPaiement::kMontant));
    D(l, CEchLink::kMontantDevise, D(p, CPaiement::kMontantDevise));
    m_liens.Update(posLien);
  }

  // 4. The candidates: the due dates of the matching number of E.
  Reconciliation w;
  const double montantP = D(p, CPaiement::kMontant);
  std::vector<Candidat> candidats;
  {
    uint8_t cle[CGEcheance::kTailleCleLettrage] = {origine};
    std::memcpy(cle + 1, E.data() + CGEcheance::kCodeTiers, kTT);
    std::memcpy(cle + 12, E.data() + CGEcheance::kNumLettrage, 4);
    m_echeances.SetKeyRange(CGEcheance::kCleLettrage, cle, sizeof cle, nullptr, 0);
    for (long e = m_echeances.GetFirst(CGEcheance::kCleLettrage); e >= 0; e = m_echeances.GetNext()) {
      const auto* f = static_cast<const uint8_t*>(m_echeances.GetBuffer());
      Candidat candidat;
      const double montant = D(f, CGEcheance::kMontant);
      candidat.tri = montant >= 0 ? montant : montantP < 0 ? DBL_MAX : DBL_MIN;
      std::memcpy(candidat.cle, f, sizeof candidat.cle);
      candidats.push_back(candidat);
    }
    m_echeances.SetKeyRange(CGEcheance::kCleLettrage, nullptr, 0, nullptr, 0);
    std::stable_sort(candidats.begin(), candidats.end(),
                     [](const Candidat& a, const Candidat& b) { return a.tri < b.tri; });
  }
  w.G1 = montantP;
  w.G2 = D(p, CPaiement::kMontantDevise);

  // 5. Orphans: due dates of the party without a matching number (-1) but
  // paid. Their links are looked up under the payment's own kind.
  if (!etrangere) {
    uint8_t cle[CGEcheance::kTailleCleLettrage] = {origine};
    std::memcpy(cle + 1, p + CPaiement::kCodeTiers, kTT);
    I(cle, 12, -1);
    std::vector<long> orphelins;
    m_echeances.SetKeyRange(CGEcheance::kCleLettrage, cle, sizeof cle, nullptr, 0);
    for (long g : Positions(m_echeances, CGEcheance::kCleLettrage)) {
      if (m_echeances.RePos(g) < 0) continue;
      const auto* e = static_cast<const uint8_t*>(m_echeances.GetBuffer());
      const auto premier = PremierLien(origine, e);
      const bool lien = m_liens.IsLien(origine, p, e);
      const bool sansPremier = premier.first == 0 && premier.second == 0;
      const bool avecPremier = premier.first != 0 && premier.second != 0;
      if (D(e, CGEcheance::kMontantRegle) != 0 && ((lien && avecPremier) || (!lien && sansPremier))) {
        w.orphelins += D(e, CGEcheance::kMontant);
        orphelins.push_back(g);
      }
    }
    m_echeances.SetKeyRange(CGEcheance::kCleLettrage, nullptr, 0, nullptr, 0);
    w.orphelins = Arrondi(w.orphelins);
    if (w.orphelins != 0)
      for (long g : orphelins) {
        if (m_echeances.RePos(g) < 0) continue;
        auto* e = static_cast<uint8_t*>(m_echeances.GetBuffer());
        if (I(e, CGEcheance::kNumLettrage) == I(p, CPaiement::kNumLettrage)) continue;
        I(e, CGEcheance::kNumLettrage, 0);
        m_echeances.Update(g);
        LogEcheance(m_c.echeances, e);
      }
  }

  // 6. Allocation.
  const int32_t lettrageP = I(p, CPaiement::kNumLettrage);
  const double mdP = D(p, CPaiement::kMontantDevise);
  for (const Candidat& candidat : candidats) {
    if (w.abandon) break;
    const long posF = LireEcheance(candidat.cle);
    if (posF < 0) continue;
    auto* f = static_cast<uint8_t*>(m_echeances.GetBuffer());
    const auto premier = PremierLien(origine, f);
    const bool lie = m_liens.IsLien(origine, p, f);
    long posL = lie ? m_liens.GetCurrent() : -1;
    uint8_t* L = lie ? static_cast<uint8_t*>(m_liens.GetBuffer()) : nullptr;
    double Lm = L ? D(L, CEchLink::kMontant) : 0, Lmd = L ? D(L, CEchLink::kMontantDevise) : 0;
    const auto ecrireL = [&] {
      if (!L || m_liens.RePos(posL) < 0) return;
      L = static_cast<uint8_t*>(m_liens.GetBuffer());
      D(L, CEchLink::kMontant, Lm);
      D(L, CEchLink::kMontantDevise, Lmd);
      m_liens.Update(posL);
    };
    const auto supprimerL = [&] {
      if (L && m_liens.RePos(posL) >= 0) m_liens.DeleteOne(posL);
      L = nullptr;
      Lm = Lmd = 0;
    };
    const double montant = D(f, CGEcheance::kMontant), montantDev = D(f, CGEcheance::kMontantDevise);
    const double reste = D(f, CGEcheance::kReste), resteDev = D(f, CGEcheance::kResteDevise);
    const bool memeDevise = Code(f, CGEcheance::kCodeDevisePiece, kTC) == devPiece;

    // 6.1 Selection.
    bool reconcilier;
    if (D(f, CGEcheance::kMontantRegle) != 0 && memeDevise && I(f, CGEcheance::kNumLettrage) == lettrageP && lie)
      reconcilier = true;
    else if (I(f, CGEcheance::kNumLettrage) >= 0) {
      if (lie) {
        Annuler(posF, f);
        supprimerL();
      }
      continue;
    } else if (!lie) {
      reconcilier = premier.first == 0 && premier.second == 0;
    } else if (premier.first != 0 && premier.second != 0) {
      reconcilier = true;
    } else {
      Annuler(posF, f);
      supprimerL();
      continue;
    }
    if (!reconcilier) continue;

    // 6.2 The link against the due date.
    const double regle0 = D(f, CGEcheance::kMontantRegle);
    const bool solde = regle0 == montant;
    if (L && ((solde && Lm != montant) || (!solde && Lm != reste))) {
      if (regle0 < montant) {
        Lm = reste;
        Lmd = resteDev;
        w.S1 += reste;
        w.S2 += resteDev;
      } else {
        Lm = montantP - w.S1;
        Lmd = mdP - w.S2;
        w.S1 += montant;
        w.S2 += montantDev;
      }
      ecrireL();
      w.change = true;
    }

    // 6.3
    const auto cleDoc = std::make_pair(I(f, CGEcheance::kNumeroPiece),
                                       std::to_string(f[CGEcheance::kTypePiece]) +
                                           Code(f, CGEcheance::kPrefixePiece, 4));
    const bool touche = m_pieces.count(cleDoc) != 0;
    const double rem = montantP - w.A1;
    const double rem2 = Code(f, CGEcheance::kCodeDeviseEcheance, kTC) != devP ? rem : mdP - w.A2;
    const double x1 = Arrondi(w.S1 - rem), x2 = Arrondi(w.S1 - montantP);
    enum { choix, exact, reste7, totaux } etape = choix;
    if (!etrangere && x1 > 0 && regle0 == w.A1 && x2 != 0) {
      supprimerL();
      etape = totaux;
    }
    // 6.4 Choice.
    if (etape == choix) {
      if (touche || montantP == 0)
        etape = exact;
      else if (montantP > 0)
        etape = rem <= montant ? reste7 : exact;
      else
        etape = rem > montant ? reste7 : exact;
    }
    const auto croitre = [&](double de, double deDev) {
      D(f, CGEcheance::kMontantRegle, D(f, CGEcheance::kMontantRegle) + de);
      D(f, CGEcheance::kMontantRegleDevise, D(f, CGEcheance::kMontantRegleDevise) + deDev);
    };
    const auto surpaye = [&] { return D(f, CGEcheance::kMontant) < D(f, CGEcheance::kMontantRegle); };
    const auto corrigerSurpaye = [&] {
      if (!surpaye()) return;
      Lm -= D(f, CGEcheance::kMontantRegle) - montant;
      Lmd -= D(f, CGEcheance::kMontantRegleDevise) - montantDev;
      D(f, CGEcheance::kMontantRegle, montant);
      D(f, CGEcheance::kMontantRegleDevise, montantDev);
    };
    bool cloture = false;
    if (etape == exact) {
      // 6.5 Exact or partial settlement.
      if (Arrondi(montant - (montantP + regle0)) == 0) {
        if (reste > montantP && w.A1 >= 0) {
          Lm = rem;
          Lmd = rem2;
          if (candidat.tri > 1) {
            croitre(rem, rem2);
            if (surpaye()) {
              croitre(-rem, -rem2);
              w.S1 -= montant;
              if (etrangere) w.S2 -= montantDev;
              supprimerL();
            }
          }
        } else if (Arrondi(montant - regle0) == 0 && (etrangere || montant == w.orphelins)) {
          w.S1 -= montant;
          if (etrangere) w.S2 -= montantDev;
          if (!L)
            I(f, CGEcheance::kNumLettrage, 0);
          else
            supprimerL();
          LogEcheance(m_c.echeances, f);
        } else if (!etrangere) {
          if (montantP <= regle0) {
            if (w.A1 >= 0) {
              D(f, CGEcheance::kMontantRegle, rem);
              D(f, CGEcheance::kMontantRegleDevise, rem2);
            }
            Lm = D(f, CGEcheance::kMontantRegle);
            Lmd = D(f, CGEcheance::kMontantRegleDevise);
          } else {
            croitre(rem, rem2);
            Lm = rem;
            Lmd = rem2;
            corrigerSurpaye();
          }
        } else if (candidat.tri > 1 && w.A1 >= 0) {
          croitre(rem, rem2);
          Lm = rem;
          Lmd = rem2;
          corrigerSurpaye();
        } else if (montantP <= regle0) {
          D(f, CGEcheance::kMontantRegle, rem);
          D(f, CGEcheance::kMontantRegleDevise, rem2);
          Lm = rem;
          Lmd = rem2;
        }
      } else {
        const double de = montantP, deDev = Code(f, CGEcheance::kCodeDeviseEcheance, kTC) != devP ? montantP : mdP;
        if (montantP > 0)
          croitre(de, deDev);
        else
          croitre(-de, -deDev);
        Lm = de;
        Lmd = deDev;
      }
      cloture = true;
    } else if (etape == reste7) {
      // 6.7 Settlement with the rest of the payment.
      D(f, CGEcheance::kMontantRegle, rem);
      D(f, CGEcheance::kMontantRegleDevise, etrangere ? rem : mdP - w.A2);
      if (rem == 0 || D(f, CGEcheance::kMontantRegle) == 0) {
        if (!etrangere) w.abandon = true;
      } else {
        Lm = D(f, CGEcheance::kMontantRegle);
        Lmd = D(f, CGEcheance::kMontantRegleDevise);
        ecrireL();
      }
      LogEcheance(m_c.echeances, f);
      m_echeances.Update(posF);
    }
    if (cloture) {
      // 6.6 Closing the due date.
      if (I(f, CGEcheance::kNumLettrage) != lettrageP && (etrangere || montant != w.orphelins))
        I(f, CGEcheance::kNumLettrage, lettrageP);
      const double regle = D(f, CGEcheance::kMontantRegle);
      const bool trop = montant < regle || (etrangere && montant > regle && montant < 0 && regle < 0);
      if (trop) {
        const double ecart = montant - regle, ecartDev = montantDev - D(f, CGEcheance::kMontantRegleDevise);
        w.S1 += ecart;
        w.G1 += ecart;
        w.G2 += ecartDev;
        if (reste != 0) {
          Lm = reste;
          Lmd = resteDev;
        } else if (montant > 0) {
          Lm = ecart;
          Lmd = ecartDev;
        } else {
          Lm = montant;
          Lmd = montantDev;
        }
        if ((Lm < 0) != (montantP < 0) || montant < Lm) {
          Lm = montant;
          Lmd = montantDev;
        }
        D(f, CGEcheance::kMontantRegle, montant);
        D(f, CGEcheance::kMontantRegleDevise, montantDev);
      }
      LogEcheance(m_c.echeances, f);
      m_echeances.Update(posF);
      ecrireL();
    }
    // 6.8 Totals.
    w.G1 -= std::fabs(Lm);
    w.G2 -= std::fabs(Lmd);
    w.A1 += Lm;
    w.A2 += Lmd;
    if (!touche) m_pieces.insert(cleDoc);
  }

  if (m_paiements.RePos(pos, false) < 0) return;
  p = static_cast<uint8_t*>(m_paiements.GetBuffer());
  const auto liensDeP = [&](const std::function<void(long, uint8_t*)>& faire) {
    CEchLink liens;
    RangeLiensPaiement(liens, p);
    for (long l : Positions(liens, CEchLink::kCleLien))
      if (liens.RePos(l) >= 0) faire(l, static_cast<uint8_t*>(liens.GetBuffer())), liens.Update(l);
  };
  if (etrangere) {
    if (Arrondi(D(p, CPaiement::kMontantAffecte) - w.A1) != 0) {
      D(p, CPaiement::kMontantAffecte, w.A1);
      const double taux = m_c.devises.GetTauxConversion(devP.c_str(), devPiece.c_str(),
                                                        RecordGet<EDate>(p, CPaiement::kDatePaiement), true);
      double affDev = D(p, CPaiement::kMontantAffecteDevise);
      DivideRounded(w.A1, affDev, taux, dec);
      D(p, CPaiement::kMontantAffecteDevise, affDev);
    }
    if (D(p, CPaiement::kMontantDevise) != 0)
      D(p, CPaiement::kTaux, D(p, CPaiement::kMontant) / D(p, CPaiement::kMontantDevise));
    return Cloturer(pos);
  }

  // 7. Abandon: the reconciliation of the payment is undone.
  if (w.abandon) {
    for (const Candidat& candidat : candidats) {
      const long posF = LireEcheance(candidat.cle);
      if (posF < 0) continue;
      auto* f = static_cast<uint8_t*>(m_echeances.GetBuffer());
      const bool lie = m_liens.IsLien(origine, p, f);
      const long posL = lie ? m_liens.GetCurrent() : -1;
      const auto premier = PremierLien(origine, f);
      const bool annuler =
          (lie && D(f, CGEcheance::kMontantRegle) != 0 && Code(f, CGEcheance::kCodeDevisePiece, kTC) == devPiece &&
           I(f, CGEcheance::kNumLettrage) == lettrageP) ||
          (I(f, CGEcheance::kNumLettrage) < 0 &&
           (lie ? premier.first != 0 && premier.second != 0 : premier.first == 0 && premier.second == 0));
      if (!annuler) continue;
      Annuler(posF, f);
      if (lie && m_liens.RePos(posL) >= 0) m_liens.DeleteOne(posL);
    }
    I(p, CPaiement::kNumLettrage, 0);
    D(p, CPaiement::kMontantAffecte, 0);
    D(p, CPaiement::kMontantAffecteDevise, 0);
    w.S1 = 0;
    LogPaiement(m_c.paiements, p);
  }

  // 8. Allocated amounts and residue.
  const double m = D(p, CPaiement::kMontant), md = D(p, CPaiement::kMontantDevise);
  if (w.change || candidats.size() == 1) {
    D(p, CPaiement::kMontantAffecte, w.A1);
    D(p, CPaiement::kMontantAffecteDevise, w.A2);
  }
  const double a = Arrondi(w.S1 - D(p, CPaiement::kMontantAffecteDevise));
  const double b = Arrondi(w.S1 - D(p, CPaiement::kMontantAffecte));
  if ((a == 0) != (b == 0)) D(p, CPaiement::kMontantAffecte, D(p, CPaiement::kMontantAffecteDevise));
  w.G1 = Arrondi(w.G1);
  w.G2 = Arrondi(w.G2);
  if (w.G1 == 0 && w.G2 == 0) {
    if (D(p, CPaiement::kMontantAffecte) == 0) {
      D(p, CPaiement::kMontantAffecte, m);
      D(p, CPaiement::kMontantAffecteDevise, md);
    }
  } else if (std::fabs(w.G2) <= 0.01) {
    // A rounding residue: the first linked due date absorbs it.
    bool absorbe = w.G1 == 0;
    liensDeP([&](long, uint8_t* l) {
      D(l, CEchLink::kMontant, D(l, CEchLink::kMontantDevise));
      if (absorbe) return;
      const long posE = EcheanceDuLien(m_echeances, l);
      if (posE < 0) return;
      auto* e = static_cast<uint8_t*>(m_echeances.GetBuffer());
      D(e, CGEcheance::kMontant, D(e, CGEcheance::kMontant) + w.G2);
      D(e, CGEcheance::kMontantRegle, D(e, CGEcheance::kMontantRegle) + w.G2);
      D(l, CEchLink::kMontant, D(l, CEchLink::kMontant) + w.G2);
      if (Code(e, CGEcheance::kCodeDeviseEcheance, kTC) == Code(e, CGEcheance::kCodeDevisePiece, kTC)) {
        D(e, CGEcheance::kMontantDevise, D(e, CGEcheance::kMontantDevise) + w.G2);
        D(e, CGEcheance::kMontantRegleDevise, D(e, CGEcheance::kMontantRegleDevise) + w.G2);
      }
      LogEcheance(m_c.echeances, e);
      m_echeances.Update(posE);
      absorbe = true;
      w.G1 = 0;
    });
    if (std::fabs(D(p, CPaiement::kMontantAffecte) - m) <= 0.01) D(p, CPaiement::kMontantAffecte, m);
    if (std::fabs(D(p, CPaiement::kMontantAffecteDevise) - md) <= 0.01) D(p, CPaiement::kMontantAffecteDevise, md);
  } else if (D(p, CPaiement::kMontantAffecte) != w.A1 && Arrondi(D(p, CPaiement::kMontantAffecte)) > Arrondi(m) &&
             m > 0) {
    // Spread over the links in their order.
    double reste = m, resteDev = md;
    liensDeP([&](long, uint8_t* l) {
      const long posE = EcheanceDuLien(m_echeances, l);
      if (posE < 0) return;
      auto* e = static_cast<uint8_t*>(m_echeances.GetBuffer());
      const double du = D(e, CGEcheance::kMontant), duDev = D(e, CGEcheance::kMontantDevise);
      const double part = Arrondi(reste) > Arrondi(du) ? du : reste;
      const double partDev = Arrondi(reste) > Arrondi(du) ? duDev : resteDev;
      D(l, CEchLink::kMontant, part);
      D(l, CEchLink::kMontantDevise, partDev);
      D(e, CGEcheance::kMontantRegle, part);
      D(e, CGEcheance::kMontantRegleDevise, partDev);
      reste -= du;
      resteDev -= duDev;
      LogEcheance(m_c.echeances, e);
      m_echeances.Update(posE);
    });
  } else if (D(p, CPaiement::kMontantAffecte) != w.A1) {
    const double k = Arrondi(D(p, CPaiement::kMontantAffecte) - m);
    const double l = Arrondi(w.A1 - D(p, CPaiement::kMontantAffecte));
    if ((l == 0 && k != 0) || (l != 0 && k != 0 && std::fabs(l) == std::fabs(k))) {
      double somme = 0, sommeDev = 0;
      liensDeP([&](long, uint8_t* lien) {
        if (EcheanceDuLien(m_echeances, lien) < 0) return;
        const auto* e = static_cast<const uint8_t*>(m_echeances.GetBuffer());
        D(lien, CEchLink::kMontant, D(e, CGEcheance::kMontant));
        D(lien, CEchLink::kMontantDevise, D(e, CGEcheance::kMontantDevise));
        somme += D(e, CGEcheance::kMontant);
        sommeDev += D(e, CGEcheance::kMontantDevise);
      });
      D(p, CPaiement::kMontantAffecte, somme);
      D(p, CPaiement::kMontantAffecteDevise, sommeDev);
      if (devP != m_c.devSociete && std::fabs(m - somme) <= 0.01) {
        D(p, CPaiement::kMontant, somme);
        D(p, CPaiement::kMontantDevise, sommeDev);
      }
    }
  }
  Cloturer(pos);
}

void Passe2::Cloturer(long pos) {
  auto* p = static_cast<uint8_t*>(m_paiements.GetBuffer());
  if (D(p, CPaiement::kMontant) < D(p, CPaiement::kMontantAffecte)) {
    D(p, CPaiement::kMontantAffecte, D(p, CPaiement::kMontant));
    D(p, CPaiement::kMontantAffecteDevise, D(p, CPaiement::kMontantDevise));
  }
  if (I(p, CPaiement::kNumLettrage) != 0) {
    m_paiements.RechercherEcheance(true);
    if (m_paiements.GetPosLien() < 0) {
      I(p, CPaiement::kNumLettrage, 0);
      D(p, CPaiement::kMontantAffecte, 0);
      D(p, CPaiement::kMontantAffecteDevise, 0);
      LogPaiement(m_c.paiements, p);
    }
  } else {
    D(p, CPaiement::kMontantAffecte, 0);
    D(p, CPaiement::kMontantAffecteDevise, 0);
  }
  m_paiements.Update(pos);
}

}  // namespace

void CTralonApp::MiseANiveau81() {
  Contexte81 c(GetPathFile());
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (societe) {
    c.devSociete = Code(societe, CSociete::kCodeDevise, CSociete::kTailleCodeDevise);
    c.depotDefaut = Code(societe, dict::Societe::DepotDefaut.offset, dict::Societe::DepotDefaut.width);
  }
  UpgradeWindow fenetre("Mise à niveau 8.1", false);
  Passe1(c, fenetre);
  Passe2(c, fenetre).Run();

  // 3: every currency with a rate has a rate in its history.
  fenetre.Passe(" 3/6");
  {
    CDevises devises;
    CHistDev historique;
    fenetre.Etendue(devises.GetNbDatas(false));
    EDate aujourdhui;
    aujourdhui.Today();
    for (long pos = devises.GetFirst(0); pos >= 0; pos = devises.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(devises.GetBuffer());
      const std::string code = Code(r, dict::Devises::Code.offset, dict::Devises::Code.width);
      const double taux = D(r, dict::Devises::TauxCourant.offset);
      historique.SetRangeDevise(code.c_str());
      if (historique.GetFirst(0) < 0 && taux != 0) {
        historique.InitBuffer();
        auto* h = static_cast<uint8_t*>(historique.GetBuffer());
        PutCode(h, dict::HistDev::DeviseDossier.offset, dict::HistDev::DeviseDossier.width, c.devSociete);
        PutCode(h, dict::HistDev::Devise.offset, dict::HistDev::Devise.width, code);
        RecordPut<EDate>(h, dict::HistDev::Date.offset, aujourdhui);
        D(h, dict::HistDev::Taux.offset, taux);
        historique.Insert();
      }
      fenetre.Montrer(code.c_str(), TexteTralonAppUpgrade81(r, dict::Devises::Libelle.offset, dict::Devises::Libelle.width));
    }
  }

  // 4: the articles' stored mode, pictures and texts.
  fenetre.Passe(" 4/6");
  {
    CArticle articles;
    CImages images;
    CDescArt textes;
    fenetre.Etendue(articles.GetNbDatas(false));
    for (long pos = articles.GetFirst(0); pos >= 0; pos = articles.GetNext()) {
      auto* r = static_cast<uint8_t*>(articles.GetBuffer());
      const Chaine code = TexteTralonAppUpgrade81(r, dict::Article::CodeArt.offset, dict::Article::CodeArt.width);
      if (r[dict::Article::Option1.offset] != r[dict::Article::bActif.offset]) {
        r[dict::Article::Option1.offset] = r[dict::Article::bActif.offset];
        articles.Update(pos);
      }
      if (images.Find(4, code) >= 0 &&
          !RecordGet<EDate>(static_cast<const uint8_t*>(images.GetBuffer()), CImages::kDate).IsValid())
        images.Enregistrer(4, code);
      if (textes.Find(CDescArt::texteArticle, code) >= 0 &&
          !RecordGet<EDate>(static_cast<const uint8_t*>(textes.GetBuffer()), CDescArt::kDate).IsValid())
        textes.Enregistrer(CDescArt::texteArticle, code, true);
      r = static_cast<uint8_t*>(articles.GetBuffer());
      fenetre.Montrer(code, TexteTralonAppUpgrade81(r, dict::Article::Designation.offset, dict::Article::Designation.width));
    }
  }

  // 5: the families' stored mode.
  fenetre.Passe(" 5/6");
  {
    CFamille familles;
    fenetre.Etendue(familles.GetNbDatas(false));
    for (long pos = familles.GetFirst(0); pos >= 0; pos = familles.GetNext()) {
      auto* r = static_cast<uint8_t*>(familles.GetBuffer());
      if (r[dict::Famille::Option1.offset] != r[dict::Famille::Statut2.offset]) {
        r[dict::Famille::Option1.offset] = r[dict::Famille::Statut2.offset];
        familles.Update(pos);
      }
      fenetre.Montrer(TexteTralonAppUpgrade81(r, dict::Famille::Code.offset, dict::Famille::Code.width),
                      TexteTralonAppUpgrade81(r, dict::Famille::Libelle.offset, dict::Famille::Libelle.width));
    }
  }

  // 6: customers without a currency take the company's.
  fenetre.Passe(" 6/6");
  {
    CClient clients;
    fenetre.Etendue(clients.GetNbDatas(false));
    for (long pos = clients.GetFirst(0); pos >= 0; pos = clients.GetNext()) {
      auto* r = static_cast<uint8_t*>(clients.GetBuffer());
      if (r[dict::Client::CodeDevise.offset] == 0) {
        PutCode(r, dict::Client::CodeDevise.offset, dict::Client::CodeDevise.width, c.devSociete);
        clients.Update(pos);
      }
      fenetre.Montrer(TexteTralonAppUpgrade81(r, dict::Client::Code.offset, dict::Client::Code.width),
                      TexteTralonAppUpgrade81(r, dict::Client::Nom.offset, dict::Client::Nom.width));
    }
  }
}
