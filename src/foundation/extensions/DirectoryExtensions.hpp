#pragma once
// Creates a chain of directories below a root.

#include <string>
#include <string_view>

namespace Tolvar::Extensions {

struct DirectoryExtensions {
    // For each non-empty piece of `path` split at '/', appends "/" + piece to `main` and creates that
    // directory when missing. `main` itself is neither tested nor created. File-system failures throw
    // std::filesystem::filesystem_error.
    static void CreatePath(std::string main, std::string_view path);
};

}  // namespace Tolvar::Extensions
