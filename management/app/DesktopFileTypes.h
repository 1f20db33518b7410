#pragma once
// The dossier files on the user's desktop: a shared-mime-info type for the
// dossier extension and a desktop entry of the program that opens them,
// both installed for the user under the data home ($XDG_DATA_HOME, else
// ~/.local/share), in "mime/packages" and "applications". Only files the
// program wrote itself (they carry its mark) are ever rewritten; a file of
// the same name written by someone else is left alone. When a file
// changed, the desktop's caches are refreshed by "update-mime-database"
// and "update-desktop-database", and the program made the type's default
// opener by "xdg-mime" when the user has none, each only when installed.
#include <string>
#include <vector>

struct DesktopFileTypes {
  std::string dataHome;     // empty: $XDG_DATA_HOME, else ~/.local/share
  std::string name;         // file names: "<name>.desktop", "<name>-dossier.xml"
  std::string displayName;  // the program's name shown
  std::string executable;   // absolute path of the program
  std::string extension;    // with its dot: ".fenk"
  std::string mimeType;     // "application/x-fenk"
  std::string comment;      // the type's description

  // What Install did to each file.
  enum Outcome { written, unchanged, notOurs, failed };
  struct Result {
    Outcome mime = failed;
    Outcome desktop = failed;
  };
  // Writes the two files (each as a whole, through a temporary file) and
  // runs the refresh tools found on the PATH when one changed.
  Result Install() const;

  // The contents written.
  std::string MimeXml() const;
  std::string DesktopEntry() const;
  // The data home used.
  std::string DataHome() const;
  // `path` quoted as an argument of a desktop entry's Exec key.
  static std::string QuoteExecArgument(const std::string& path);
};
