// LoadDemo (not yet built: leaves the frame store empty).
#include "demo/loader.h"

#include "shell/program.h"

namespace korvane {

void LoadDemo(Program& p, const std::string& demoName) {
  p.shell.ModuleName = "LoadDemo module";
  p.store.DemoName = demoName;
}

}  // namespace korvane
