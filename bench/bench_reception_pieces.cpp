// The import of a received documents file ("Pieces.xml") of N invoices of
// 20 lines whose customers and articles all exist here, beside the same N
// invoices built in memory and saved through the working copy's save
// (CPiece::EnregistrerCopieTravail, then EnregistrerEntete), both keeping
// the invoices' numbers. The import's time holds the reading of the file
// and the matching of every customer, article and tax rate. Both sides run
// in alternating blocks of N documents (BENCH_ROUNDS rounds, 3 unless
// told), for N = 100 and 500; the files are written before the timing.
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/RegisterPartyEffects.h"
#include "exchange/pieces/ImportPieces.h"
#include "framework/orvasse/EDate.h"
#include "framework/quenti/SpecialZelkPath.h"

namespace {

constexpr int kClients = 500, kArticles = 20, kLignes = 20;

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// The file of invoices `premier` to `premier` + n - 1 (prefix "FC").
std::string Fichier(int premier, int n) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zelk_Zephal><Pieces>";
  for (int i = 0; i < n; ++i) {
    const int c = (premier + i) % kClients;
    xml += "<Piece><TypePiece>23</TypePiece><PrefixePiece>FC</PrefixePiece><NumeroPiece>" +
           std::to_string(premier + i) + "</NumeroPiece><DatePiece>2026-03-02</DatePiece><CodeTiers>C" +
           std::to_string(c) + "</CodeTiers><NomTiers>Client " + std::to_string(c) +
           "</NomTiers><CodeDevise>EUR</CodeDevise><TauxDevise>1</TauxDevise><TABTauxTVA><TauxTVA idx=\"1\">20</TauxTVA>"
           "</TABTauxTVA><Type>23</Type><Lignes>";
    for (int l = 0; l < kLignes; ++l)
      xml += "<Ligne><TypeLigne>1</TypeLigne><CodeArticle>A" + std::to_string(l % kArticles) +
             "</CodeArticle><Designation>Article " + std::to_string(l % kArticles) +
             "</Designation><Quantite>1</Quantite><PxUnitHT>10</PxUnitHT><CodeTVA>1</CodeTVA><CodeDepot>1</CodeDepot>"
             "</Ligne>";
    xml += "</Lignes></Piece>";
  }
  return xml + "</Pieces></Zelk_Zephal>\n";
}

// The same invoice built in memory and saved (prefix "FP").
void Enregistrer(CPiece& pieces, int numero) {
  const int c = numero % kClients;
  CPieceTemp copie;
  pieces.InitBuffer();
  uint8_t* e = R(pieces);
  e[CPiece::kTypePiece] = TypePiece::kFacture;
  std::memcpy(e + CPiece::kPrefixePiece, "FP", 2);
  RecordPut<int32_t>(e, CPiece::kNumeroPiece, numero);
  RecordPutText(e, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, ("C" + std::to_string(c)).c_str());
  RecordPutText(e, CPiece::kCodeDevise, CPiece::kTailleCodeDevise, "EUR");
  RecordPut<double>(e, CPiece::kTauxDevise, 1);
  RecordPut<EDate>(e, CPiece::kDatePiece, EDate(2026, 3, 2));
  pieces.CopierTauxTVA();
  std::memcpy(copie.GetBuffer(), e, CPiece::kTailleRecord);
  const long pos = copie.GDataTable::Insert();
  if (pos < 0) std::abort();
  copie.SetKeyRangeLignes();
  CLigne& lignes = *copie.GetLignes();
  lignes.SetEntete(R(copie));
  for (int l = 0; l < kLignes; ++l) {
    lignes.InitBuffer();
    uint8_t* b = R(lignes);
    std::memcpy(b, R(copie), CPiece::kTailleIdentite);
    RecordPut<int32_t>(b, CLigne::kGroupe, l + 1);
    RecordPut<double>(b, CLigne::kPosition, 1e300);
    b[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    RecordPutText(b, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, ("A" + std::to_string(l % kArticles)).c_str());
    RecordPutText(b, CLigne::kCodeDepot, 5, "1");
    RecordPut<double>(b, CLigne::kQuantite, 1);
    RecordPut<double>(b, CLigne::kPxUnitHT, 10);
    b[CLigne::kCodeTVA] = 1;
    if (lignes.Insert() < 0) std::abort();
    copie.MajTotauxLigne(&lignes, nullptr);
  }
  std::memcpy(R(pieces), R(copie), CPiece::kTailleRecord);
  pieces.SetNumeroDonne(true);
  const bool ok = pieces.EnregistrerCopieTravail(false, copie) && pieces.EnregistrerEntete() >= 0;
  pieces.SetNumeroDonne(false);
  if (!ok) {
    std::fprintf(stderr, "%s\n", pieces.GetErreurEnregistrement().GetString());
    std::abort();
  }
  copie.DeleteOne(pos);
}

}  // namespace

int main() {
  const int rounds = getenv("BENCH_ROUNDS") ? std::atoi(getenv("BENCH_ROUNDS")) : 3;
  char name[] = "/tmp/bench-reception-XXXXXX";
  const std::string folder = mkdtemp(name);
  DDicoHandler dico;
  ESchema schema;
  TestAppServices app;
  if (!bench::OpenDossier(dico, schema, app, folder)) return 1;
  RegisterPartyEffects();
  SpecialZelkPath::Set(exchange_pieces::kDossierLogs, folder.c_str());
  CSociete societe;
  if (societe.InitSociete() < 0) return 1;
  app.SetSociete(&societe);
  RecordPut<double>(R(societe), CSociete::kTableTVA + CSociete::kTailleTaux, 20.0);
  CDepot().ChargerCache();
  {
    CClient clients;
    for (int c = 0; c < kClients; ++c) {
      clients.InitBuffer();
      RecordPutText(R(clients), CClient::kCode, CClient::kCodeSize, ("C" + std::to_string(c)).c_str());
      RecordPutText(R(clients), CClient::kNom, CClient::kNomSize, ("Client " + std::to_string(c)).c_str());
      if (clients.Insert() < 0) return 1;
    }
    CArticle articles;
    for (int a = 0; a < kArticles; ++a) {
      articles.InitBuffer();
      RecordPutText(R(articles), CArticle::kCodeArt, CArticle::kCodeArtSize, ("A" + std::to_string(a)).c_str());
      RecordPutText(R(articles), CArticle::kDesignation, CArticle::kDesignationSize,
                    ("Article " + std::to_string(a)).c_str());
      if (articles.Insert() < 0) return 1;
    }
  }
  std::printf("import of N received invoices of %d lines / the same invoices built and saved\n", kLignes);
  int suivantImport = 1, suivantPlain = 1;
  for (const int n : {100, 500}) {
    // One file per block, written beforehand.
    std::vector<std::string> fichiers;
    for (int b = 0; b < rounds + 1; ++b) {
      const std::string path = folder + "/Pieces-" + std::to_string(n) + "-" + std::to_string(b) + ".xml";
      std::ofstream(path, std::ios::binary) << Fichier(suivantImport + b * n, n);
      fichiers.push_back(path);
    }
    size_t bloc = 0;
    CPiece pieces;
    const Alternated a = Alternate(
        rounds, n,
        [&] {
          ImportPiecesRun run;
          if (!ImportPiecesXmlFile(fichiers[bloc++].c_str(), "bench", nullptr, run) ||
              run.creees.size() != static_cast<size_t>(n))
            std::abort();
        },
        [&] {
          for (int i = 0; i < n; ++i) Enregistrer(pieces, suivantPlain++);
        });
    suivantImport += (rounds + 1) * n;
    std::printf("N=%4d  import %.3f ms/doc  plain %.3f ms/doc  ratio %.2f (%.2f-%.2f)\n", n, a.framework * 1e3,
                a.plain * 1e3, a.ratio, a.low, a.high);
  }
  app.SetSociete(nullptr);
  std::filesystem::remove_all(folder);
  return 0;
}
