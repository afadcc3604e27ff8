#pragma once

// Where tests write the windows and pages they render, for a look: one
// folder of the build (BOLETIM_PNG_DIR), never the source tree, the working
// folder or the temporary folder.

#include <QString>

namespace testsupport {

// The path of the picture `name` in the build's PNG folder, made when missing.
QString PngPath(const QString &name);

} // namespace testsupport
