#pragma once
// Where the save dialog starts and which path a choice in it saves to.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialog_requests.hpp"

namespace vantrel {

// Points the save dialog at `path`: a bare name is offered in the chooser's own folder, a path
// starts in its folder (a relative one taken from `working_dir`, as the command line gave it).
void start_save_dialog_at(FileDialogRequest& request, std::string_view path, std::string_view working_dir);

struct SaveChoice {
  std::string path;
  // The extension was added and a file of that name exists: the chooser asked about the name the
  // user typed, not this one.
  bool ask_to_replace = false;
};

// A chosen name without an extension gets the first one the dialog's filters offer, so the file
// shows in the open dialog and is taken from the command line.
SaveChoice settle_save_choice(std::string_view chosen, const std::vector<FileFilter>& filters,
                              const std::function<bool(const std::string&)>& exists);

// The question asked before replacing `path`.
ConfirmRequest replace_question(std::string_view path);

}  // namespace vantrel
