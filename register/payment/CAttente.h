#pragma once
// What the register's links with outside programs (the cash machine, the
// weighing scale) share: waiting without freezing the screen, and finding
// or starting the outside program.
//
// IAttente waits a number of milliseconds; CAttenteBoucle does it in a
// local event loop, so that the windows keep painting and a cancel can be
// seen. Tests put a clock of their own in its place.
//
// IProgrammes finds a running program by its executable name (in /proc) and
// starts one from its folder, directly (never through a shell, never with
// raised rights).
#include <QString>
#include <functional>

class IAttente {
 public:
  virtual ~IAttente() = default;
  virtual void Attendre(int milliseconds) = 0;
  // Waits until `fini` answers true, `milliseconds` at most: whether it
  // did. By default the whole time, then the answer.
  virtual bool AttendreFin(const std::function<bool()>& fini, int milliseconds) {
    Attendre(milliseconds);
    return fini();
  }
};

class CAttenteBoucle : public IAttente {
 public:
  void Attendre(int milliseconds) override;
  bool AttendreFin(const std::function<bool()>& fini, int milliseconds) override;
};

// Runs a local event loop until `done` answers true (checked every few
// milliseconds and at once) or `milliseconds` have passed: whether `done`
// answered true. A call made while another runs (from within its loop)
// returns false at once.
bool AttendreQue(const std::function<bool()>& done, int milliseconds);

class IProgrammes {
 public:
  virtual ~IProgrammes() = default;
  // Whether a process whose executable is named `name` runs (the case of
  // the name is ignored).
  virtual bool EstLance(const QString& name) = 0;
  // Starts `program` (a path) in `folder`; whether it started.
  virtual bool Lancer(const QString& program, const QString& folder) = 0;
};

class CProgrammesSysteme : public IProgrammes {
 public:
  bool EstLance(const QString& name) override;
  bool Lancer(const QString& program, const QString& folder) override;
};

// The file `name` in `folder`, found without regard to case: its path, or
// empty when there is none.
QString FichierSansCasse(const QString& folder, const QString& name);
