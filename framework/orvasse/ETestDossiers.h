#pragma once
// The dossiers that test programs create. Made from nothing, a dossier of
// the program's dictionary costs a table and its indexes for each of its
// tables. With TRALON_TEST_DOSSIERS naming a folder, the first dossier made
// for a set of tables is made there once as a template (an SQLite file; on
// PostgreSQL, with TRALON_TEST_ENGINE, a template database of the server),
// and each later dossier of the same tables starts as a copy of it. On
// PostgreSQL such a dossier is a database of its own, named after the test
// program (TRALON_TEST_OWNER), so that the program can drop what its
// dossiers hold on the server when a test ends.
#include <functional>
#include <string>
#include <vector>

#include "base/Chaine.h"

class DDicoHandler;

namespace ETestDossiers {

constexpr const char* kTemplatesVariable = "TRALON_TEST_DOSSIERS";
constexpr const char* kOwnerVariable = "TRALON_TEST_OWNER";
// The schema of a dossier copied from a template database.
constexpr const char* kSchema = "dossier";

// Makes the database of data folder `folder`, which holds neither a
// database nor a connection file, a copy of the empty dossier of the tables
// of `dico`; `create` makes a dossier from nothing in the folder it is
// given, for the template. False when the test templates are off or the
// copy could not be made: the caller then makes the dossier itself.
bool CopyTemplate(DDicoHandler& dico, const Chaine& folder, const std::function<bool(const Chaine&)>& create);

// The name of a new schema of a dossier on the server, made from nothing:
// the test program's own when it names itself.
std::string NewSchemaName();

// The databases and schemas of the server that the test program's dossiers
// hold now (none when the test dossiers do not go to a server).
std::vector<std::string> OnServer();
// Drops those of OnServer that are not in `kept`, with what they hold;
// the connections still on them are ended.
void DropOnServer(const std::vector<std::string>& kept);

// The server's session of the open dossier's connection in this process;
// 0 when the dossier is not on a server.
int CurrentSession();
// Ends session `session` of the server and waits until it is gone: the
// session of a process that was killed, and the locks it held, last until
// the server notices that the process went, a moment after.
void EndSession(int session);

}  // namespace ETestDossiers
