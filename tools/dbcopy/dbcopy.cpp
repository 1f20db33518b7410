// tralon-dbcopy FROM TO: copies the dossier of data folder FROM into data
// folder TO. A data folder holding a connection file ("tralon.pg": host,
// port, dbname, user, service, schema; never a password) is served by
// PostgreSQL, any other one by its SQLite database "tralon.db". Every
// record, stored key and variable-length value is copied at its position in
// one transaction, then compared with the source; the target must hold no
// dossier yet.
#include <cstdio>
#include <string>

#include "framework/orvasse/EDbCopy.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tralon-dbcopy FROM-DATA-FOLDER TO-DATA-FOLDER\n");
    return 2;
  }
  EDbCopyCount count;
  std::string error;
  if (!EDbCopyFolder(Chaine(argv[1]), Chaine(argv[2]), &count, error)) {
    std::fprintf(stderr, "tralon-dbcopy: %s\n", error.c_str());
    return 1;
  }
  std::printf("%d tables, %lld records, %lld values copied and checked\n", count.tables,
              static_cast<long long>(count.records), static_cast<long long>(count.values));
  return 0;
}
