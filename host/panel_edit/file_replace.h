// A file's contents replaced in one step, or a new file made in one, as git's lockfile does it: the
// new bytes go to NAME.lock beside the file, are flushed to the disk, and
// the lock is renamed over the file, so that a crash or a full disk leaves
// the old file or the new one, whole, never a mix. The lock is made only
// where none is, so two saves of one file cannot mix either.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/text/outcome.h"

namespace gaugehost {

// Called once the new bytes are on the disk and before they replace the
// file; false stops there, as a crash would, but for the lock, which is
// removed. For tests, which look at both files at that moment.
using BeforeReplace = std::function<bool()>;

// Done once `path` holds `bytes`, else what failed (500), with the file as it was.
Completion ReplaceFileContents(const std::string& path, std::string_view bytes,
                               const BeforeReplace& beforeReplace = {});

// Done once a new file `path` holds `bytes`, made the same way; never over a
// file of that name, not even one made while the bytes were written (409),
// else what failed (500).
Completion CreateFileContents(const std::string& path, std::string_view bytes);

} // namespace gaugehost
