// A minimal host: starts the runtime with the Qt bindings, hands one of its own objects to
// Python as the variable "thermostat", runs a script that connects the object's signal and
// calls its slot, and reads back what the script collected.
#include "Tarnwick.h"
#include "TarnwickFullset.h"
#include "Thermostat.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
  QApplication app(argc, argv);

  // CaptureOutput (the default) sends Python's output to the pythonStdOut and pythonStdErr
  // signals instead of this process's streams: connect them to see prints and tracebacks.
  Tarnwick::init(Tarnwick::CaptureOutput);
  Tarnwick_Fullset::init();
  Tarnwick* runtime = Tarnwick::self();
  QObject::connect(runtime, &Tarnwick::pythonStdOut, [](const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
  });
  QObject::connect(runtime, &Tarnwick::pythonStdErr, [](const QString& text) {
    std::fputs(text.toUtf8().constData(), stderr);
  });

  Thermostat thermostat;
  TarnwickObjectPtr main = runtime->getMainModule();
  main.addObject("thermostat", &thermostat);
  main.evalScript("changes = []\n"
                  "thermostat.targetChanged.connect(changes.append)\n"
                  "thermostat.setTarget(21)\n"
                  "thermostat.target += 1\n"
                  "print('Python saw the target change to', changes)\n");
  if (runtime->hadError()) {
    return 1;
  }

  const QVariantList changes = main.getVariable("changes").toList();
  std::printf("the host reads back %lld changes; the target is now %d\n", static_cast<long long>(changes.size()),
              thermostat.target());
  const bool ok = changes == QVariantList{21, 22} && thermostat.target() == 22;
  Tarnwick::cleanup();
  return ok ? 0 : 1;
}
