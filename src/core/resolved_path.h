#pragma once

#include <string>

#include "core/file_operations.h"

namespace ombrivale {

// The file that `path` names, with every symbolic link on the way followed:
// an absolute path without links. The image file, its journal and the
// questions about changes on disk all go by it, so that a file reached
// through a link and the same file reached by its own name are one image
// with one journal. A last component that is a link to a file that does not
// exist yet gives the place of that file, so that a file made there is the
// one the link points to. When a folder on the way does not exist or the
// links loop, `path` itself. Each look at a name (through `ops`) is made
// again when a signal interrupts it.
std::string ResolvedPath(const std::string& path, FileOperations& ops = SystemFileOperations());

}  // namespace ombrivale
