#pragma once
// EDynFolders: the kinds of dossier files the workstation's programs
// declare: per program, its rows (application name, file extension, name
// shown) and its dictionary name. A program declares its defaults at
// start-up; they stay suspended (not offered) until its session resumes
// them, and are deleted when it ends. User-interface thread.
#include <vector>

#include "base/Chaine.h"

class EDynFolders {
 public:
  struct Application {
    Chaine name;
    Chaine extension;  // with its dot
    Chaine displayName;
  };
  struct Defaults {
    Chaine program;
    std::vector<Application> applications;
    bool flag = false;
    Chaine dictionary;
  };

  // Declares (or replaces) the rows of `program`, suspended.
  static void SetDefaultParams(const Chaine& program, const std::vector<Application>& applications, bool flag,
                               const Chaine& dictionary);
  static void ResumeDefaults();
  static void DeleteDefaults();
  // The declared defaults; empty while suspended.
  static std::vector<Defaults> GetDefaults();
  // The declared application whose extension ends `path` (no case); null
  // when none or while suspended.
  static const Application* FindApplication(const Chaine& path);
};
