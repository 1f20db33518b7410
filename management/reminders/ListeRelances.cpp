#include "management/reminders/ListeRelances.h"

#include <QDate>
#include <QString>
#include <cstring>

#include "business/parties/CFamCli.h"
#include "business/parties/CRepresentant.h"
#include "business/parties/RelancesAvancees.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"

namespace {

constexpr int kListeRelancesParametre = 5;

// A line of the program's texts written in UTF-8.
void EcrireListeRelances(std::ostream& out, const Chaine& line) { out << ToQString(line).toUtf8().toStdString() << '\n'; }

// The window's upper bounds: the last value of each table in its order.
void BorneListeRelances(GDataTable& table, int key, int offset, int width, char* to, size_t size) {
  std::memset(to, 0, size);
  if (table.GetLast(key) < 0) return;
  const Chaine value(static_cast<const char*>(table.GetBuffer()) + offset, width, true);
  std::strncpy(to, value.GetString(), size - 1);
}

}  // namespace

int ListerRelances(const Chaine& texte, std::ostream& sortie, std::ostream& erreurs) {
  const QString q = ToQString(texte).trimmed();
  QDate date = QDate::fromString(q, Qt::ISODate);
  if (!date.isValid()) date = QDate::fromString(q, QStringLiteral("dd/MM/yyyy"));
  if (!date.isValid()) {
    EcrireListeRelances(erreurs, Chaine("Date de référence invalide : \"") + texte + "\" (attendue : JJ/MM/AAAA)");
    return kListeRelancesParametre;
  }
  CriteresRelance criteres = CriteresRelance::Defaut();
  criteres.dateReference = EDate(date.year(), date.month(), date.day());
  CClient clients;
  CFamCli familles;
  CRepresentant representants;
  BorneListeRelances(clients, 0, CClient::kCode, CClient::kCodeSize, criteres.codeA, sizeof criteres.codeA);
  BorneListeRelances(clients, 1, CClient::kNom, CClient::kNomSize, criteres.nomA, sizeof criteres.nomA);
  BorneListeRelances(familles, 0, CFamCli::kCode, 6, criteres.familleA, sizeof criteres.familleA);
  BorneListeRelances(representants, 0, CRepresentant::kCode, 6, criteres.representantA,
                     sizeof criteres.representantA);
  criteres.Valider();
  const ResultatRelances resultat = SelectionnerRelances(criteres);
  const int decimales = EAppServices::CurrentDecimals().amounts;
  for (const ClientARelancer& c : resultat.clients) {
    Chaine montant;
    montant.Format("%.*f", decimales, c.montant);
    Chaine line;
    line.Format("%s\t%s\t%d\t%s\t%d", c.code.GetString(), c.nom.GetString(), c.nombre, montant.GetString(), c.niveau);
    EcrireListeRelances(sortie, line);
  }
  Chaine total;
  total.Format("%d client(s) à relancer", static_cast<int>(resultat.clients.size()));
  EcrireListeRelances(sortie, total);
  for (const Chaine& nom : resultat.sansTaux) EcrireListeRelances(erreurs, Chaine("Devise sans taux, client laissé : ") + nom);
  return 0;
}
