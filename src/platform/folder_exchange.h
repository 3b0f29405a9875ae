// A folder of pages put in place as a whole: the new set is written into a hidden folder beside
// the earlier one, given the earlier folder's owner, mode and attributes, and the two are
// exchanged in one step (renameat2 RENAME_EXCHANGE), so that the folder shows all the earlier
// pages or all the new ones, whenever the run is stopped, even by SIGKILL.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dotdrill::staging {

// The hidden folder, made beside `folder`, that the commit will exchange with it, when it can:
// `folder` is a folder itself (not a link to one), holds nothing but entries `accepted` takes
// (the earlier pages), is not where the process works, belongs to this user (or the process is
// root, who can give the new one the same owner), and its file system exchanges names. Nothing
// otherwise: the pages are then put in place one by one.
std::optional<std::string> MakeExchangeFolder(const std::string& folder,
                                              const std::function<bool(std::string_view name)>& accepted);

// Whether the file system of `directory` exchanges names in one step: tried on two empty files
// of this run's own made there, exchanged and removed.
bool ExchangesNamesIn(const std::string& directory);

// Exchanges the names of `a` and `b` in one step; errno on failure, 0 on success.
int ExchangeNames(const std::string& a, const std::string& b);

// Removes the earlier pages, exchanged out to `old`: what `accepted` takes, then the folder when
// that empties it.
void RemoveExchangedOut(const std::string& old, const std::function<bool(std::string_view name)>& accepted);

}  // namespace dotdrill::staging
