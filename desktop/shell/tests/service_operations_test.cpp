/*
 * Drives the shell's service commands the way a page does, as JSON text handed to Bridge::handle,
 * and checks both the reply and what reached the platform. A Fixture wires a Bridge to a
 * FakePlatform that records dialogs, messages, titles and launched addresses. The bridge and the
 * service operations share one ApprovedPaths: a path chosen in a dialog is added to it, and
 * fs.read_text_file then accepts that path. The last test covers the download helpers, which need
 * no bridge.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/bridge.hpp"
#include "core/download_policy.hpp"
#include "core/service_operations.hpp"

namespace vantrel {
namespace {

class NoEvents final : public EventSink {
 public:
  void emit(std::string_view, const Json&) override {}
};

// Answers each dialog with `answer` and records what it was asked.
class FakePlatform final : public ShellPlatform {
 public:
  // Empty stands for a dialog the user cancelled.
  std::optional<std::string> answer;
  std::vector<FileDialogRequest> dialogs;
  std::vector<MessageRequest> messages;
  std::vector<std::string> titles, launched;

  std::optional<std::string> choose_file(const FileDialogRequest& request) override {
    dialogs.push_back(request);
    return answer;
  }
  void show_message(const MessageRequest& request) override { messages.push_back(request); }
  void set_window_title(std::string_view title) override { titles.emplace_back(title); }
  Status launch_uri(std::string_view url) override {
    launched.emplace_back(url);
    return Ok{};
  }
};

constexpr std::string_view kPage = "vantrel://app/index.html";

// Members are initialised in declaration order, so approved has to stand before bridge, whose
// initialiser passes it on. Both must receive the same object, or a path approved by a dialog
// would not be the one the tests look up.
struct Fixture {
  FakePlatform platform;
  std::shared_ptr<ApprovedPaths> approved = std::make_shared<ApprovedPaths>();
  NoEvents events;
  // This dispatcher handles no command itself, so a command that no registered service offers ends
  // as "unknown command".
  Bridge bridge{[](std::string_view, const Json&, EventSink&) { return std::optional<Result<Json>>(); },
                std::nullopt, "main", front_end_grants(), approved};

  explicit Fixture(std::span<const ShellService> services = kShellServices) {
    add_service_operations(bridge, services, platform, approved);
  }
  // Builds {"cmd": ..., "args": {...}} and dumps it to text, so the request also passes through
  // the bridge's own parsing. With no args given, the object is empty rather than absent.
  Result<Json> call(std::string_view cmd, Json::Object args = {}) {
    return bridge.handle(kPage, Json(Json::Object{{"cmd", std::string(cmd)}, {"args", std::move(args)}}).dump(),
                         events);
  }
};

TEST(ServiceOperations, APathChosenInADialogBecomesReadableAndWritable) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("vantrel-service-ops-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string chosen = (dir / "chosen.vantrel").string(), other = (dir / "other.vantrel").string();
  std::ofstream(chosen) << "chosen";
  std::ofstream(other) << "other";

  for (const char* dialog : {"dialog.open", "dialog.save"}) {
    // A new Fixture for each dialog command, so that the approval won through dialog.open cannot
    // carry over to dialog.save.
    Fixture f;
    EXPECT_FALSE(f.call("fs.read_text_file", {{"path", chosen}})) << dialog;
    f.platform.answer = std::nullopt;  // cancelled: nothing is approved
    // Cancelling is a success with an empty value, not an error.
    EXPECT_EQ(f.call(dialog).value(), Json()) << dialog;
    EXPECT_FALSE(f.approved->contains(chosen));
    f.platform.answer = chosen;
    EXPECT_EQ(f.call(dialog).value(), Json(chosen)) << dialog;
    EXPECT_EQ(f.call("fs.read_text_file", {{"path", chosen}}).value(), Json("chosen")) << dialog;
    // Approval covers the chosen file alone: other lies in the same folder and exists, yet stays
    // unreadable.
    EXPECT_FALSE(f.call("fs.read_text_file", {{"path", other}})) << dialog;
  }
  std::filesystem::remove_all(dir);
}

TEST(ServiceOperations, ReadsTheDialogArguments) {
  Fixture f;
  (void)f.call("dialog.open", {{"filters", Json::Array{Json::Object{{"name", "vantrel"},
                                                                    {"extensions", Json::Array{"vantrel", 3, "json"}}},
                                                      Json::Object{{"name", "no extensions"}}, "junk"}}});
  (void)f.call("dialog.save", {{"defaultPath", "untitled-architecture.vantrel"}, {"title", "Export"}});
  (void)f.call("dialog.save", {{"defaultPath", "/home/u/diagram.vantrel"}});
  (void)f.call("dialog.open", {{"defaultPath", "notes.vantrel"}, {"title", 7}});
  ASSERT_EQ(f.platform.dialogs.size(), 4u);
  const auto& open = f.platform.dialogs[0];
  EXPECT_EQ(open.kind, FileDialogKind::Open);
  EXPECT_EQ(open.title, "Open");
  // Of the three entries sent, the object without extensions and the string "junk" are dropped;
  // within the remaining one the number 3 is dropped as well.
  ASSERT_EQ(open.filters.size(), 1u);  // a filter without extensions is left out
  EXPECT_EQ(open.filters[0].name, "vantrel");
  EXPECT_EQ(open.filters[0].extensions, (std::vector<std::string>{"vantrel", "json"}));
  EXPECT_FALSE(open.selected_path || open.suggested_name);

  const auto& named = f.platform.dialogs[1];
  EXPECT_EQ(named.kind, FileDialogKind::Save);
  EXPECT_EQ(named.title, "Export");
  EXPECT_EQ(named.suggested_name, "untitled-architecture.vantrel");
  EXPECT_FALSE(named.selected_path);
  EXPECT_EQ(f.platform.dialogs[2].selected_path, "/home/u/diagram.vantrel");  // an absolute path starts on that file
  EXPECT_FALSE(f.platform.dialogs[2].suggested_name);
  // A bare name selects a file when opening, whereas the same kind of default path in a save
  // dialog above became suggested_name.
  EXPECT_EQ(f.platform.dialogs[3].selected_path, "notes.vantrel");
  EXPECT_EQ(f.platform.dialogs[3].title, "Open");  // a title that is no text is ignored
}

TEST(ServiceOperations, ReadsTheMessageArguments) {
  Fixture f;
  // An unknown kind such as "shout" and a missing one both fall back to Info.
  const std::pair<Json::Object, MessageKind> rows[] = {
      {{{"message", "m"}, {"kind", "error"}}, MessageKind::Error},
      {{{"message", "m"}, {"kind", "warning"}}, MessageKind::Warning},
      {{{"message", "m"}, {"kind", "info"}}, MessageKind::Info},
      {{{"message", "m"}, {"kind", "shout"}}, MessageKind::Info},
      {{{"message", "m"}}, MessageKind::Info},
  };
  for (const auto& [args, kind] : rows) {
    EXPECT_EQ(f.call("dialog.message", args).value(), Json());
    EXPECT_EQ(f.platform.messages.back().kind, kind);
  }
  (void)f.call("dialog.message", {{"title", "Couldn't open file"}, {"message", "That file isn't a valid vantrel document."}});
  EXPECT_EQ(f.platform.messages.back().title, "Couldn't open file");
  EXPECT_EQ(f.platform.messages.back().message, "That file isn't a valid vantrel document.");
  // The first row sent no title, so this is the default one.
  EXPECT_EQ(f.platform.messages[0].title, "vantrel");
}

TEST(ServiceOperations, TitlesTheWindowOnlyWithText) {
  Fixture f;
  EXPECT_EQ(f.call("window.set_title", {{"title", "a.vantrel — vantrel"}}).value(), Json());
  EXPECT_EQ(f.call("window.set_title").error().message, "a title is required");
  EXPECT_FALSE(f.call("window.set_title", {{"title", 3}}));
  // One title in the list shows that the two refused calls stopped before the platform.
  EXPECT_EQ(f.platform.titles, (std::vector<std::string>{"a.vantrel — vantrel"}));
}

TEST(ServiceOperations, OffersOnlyTheRegisteredServices) {
  const ShellService links_only[] = {ShellService::Link};
  Fixture f(links_only);
  EXPECT_EQ(f.call("dialog.open").error().message, "unknown command: \"dialog.open\"");
  EXPECT_EQ(f.call("fs.read_text_file", {{"path", "/x"}}).error().message, "unknown command: \"fs.read_text_file\"");
  EXPECT_TRUE(f.call("link.open_url", {{"url", "https://example.com/"}}));
  EXPECT_FALSE(f.call("link.open_url", {{"url", "file:///etc/passwd"}}));
  // The file address was refused before launch_uri, so it is absent here.
  EXPECT_EQ(f.platform.launched, (std::vector<std::string>{"https://example.com/"}));
  EXPECT_TRUE(f.call("window.set_title", {{"title", "t"}}));  // the window's own, whatever the services
}

TEST(DownloadPolicy, OffersThePagesNameAndReportsFailuresTheUserDidNotCause) {
  EXPECT_EQ(download_destination_request("diagram.png").suggested_name, "diagram.png");
  EXPECT_EQ(download_destination_request("diagram.png").kind, FileDialogKind::Save);
  // A cancelled download yields no message, whatever the error text says.
  EXPECT_FALSE(download_failure_message(true, "cancelled"));
  const auto failed = download_failure_message(false, "No space left on device");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->title, "Couldn't save the file");
  EXPECT_EQ(failed->message, "No space left on device");
  EXPECT_EQ(failed->kind, MessageKind::Error);
}

}  // namespace
}  // namespace vantrel
