#ifndef PROCESSENTRY_H
#define PROCESSENTRY_H

#include <QString>

#include <functional>

// The program's main routine: registers the value types, builds the
// application object, gives up when another instance runs or the licence
// was declined, and runs the event loop.
int VORNIK_main(int &argc, char **argv);

namespace ProcessEntry {

// Runs body with every exception caught. An escaped exception is shown in a
// critical message box (through a fresh application object when none is
// left) and gives the status -1.
int runGuarded(int &argc, char **argv, const std::function<int(int &, char **)> &body);

// The texts the report shows.
QString errorTitle();
QString unexpectedErrorText();

} // namespace ProcessEntry

#endif // PROCESSENTRY_H
